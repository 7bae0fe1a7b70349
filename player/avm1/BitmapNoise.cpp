#include "player/avm1/BitmapNoise.h"

#include <algorithm>
#include <cmath>

namespace quorlin::avm1 {

namespace {

constexpr int kShifts[4] = {16, 8, 0, 24};  // red, green, blue, alpha: the bits 1, 2, 4, 8

// A well-mixed 32-bit value for a key and a seed.
uint32_t Hash(uint32_t seed, uint32_t key) {
    uint32_t x = seed * 0x9E3779B9u + key * 0x85EBCA6Bu + 0x632BE5ABu;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// The straight colour of chosen channels' values; the others 0, or 255 for alpha.
uint32_t Compose(const std::array<uint32_t, 4>& values, uint32_t channels, bool gray) {
    uint32_t argb = (channels & 8 ? values[3] : 255u) << 24;
    if (gray) return argb | values[0] * 0x010101u;
    for (int c = 0; c < 3; ++c)
        if (channels & (1u << c)) argb |= values[size_t(c)] << kShifts[c];
    return argb;
}

// One octave's lattice: gradients at whole coordinates, wrapping at the periods when they
// are not 0, so that a stitched picture's edges meet.
class TGradientLattice {
public:
    TGradientLattice(uint32_t seed, int64_t periodX, int64_t periodY) : FSeed(seed), FPeriodX(periodX), FPeriodY(periodY) {}

    // Smooth noise within about -1 to 1, 0 at every lattice point.
    double At(double x, double y) const {
        const double fx = std::floor(x), fy = std::floor(y);
        const int64_t ix = int64_t(fx), iy = int64_t(fy);
        const double dx = x - fx, dy = y - fy;
        const double u = Fade(dx), v = Fade(dy);
        const double top = Lerp(Dot(ix, iy, dx, dy), Dot(ix + 1, iy, dx - 1, dy), u);
        const double bottom = Lerp(Dot(ix, iy + 1, dx, dy - 1), Dot(ix + 1, iy + 1, dx - 1, dy - 1), u);
        return Lerp(top, bottom, v);
    }

private:
    static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
    static int64_t Wrap(int64_t v, int64_t period) { return period > 0 ? ((v % period) + period) % period : v; }

    double Dot(int64_t ix, int64_t iy, double dx, double dy) const {
        const uint32_t h = Hash(Hash(FSeed, uint32_t(Wrap(ix, FPeriodX))), uint32_t(Wrap(iy, FPeriodY))) & 7;
        constexpr double kGradients[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        return kGradients[h][0] * dx + kGradients[h][1] * dy;
    }

    uint32_t FSeed;
    int64_t FPeriodX, FPeriodY;
};

struct TOctave {
    double ScaleX, ScaleY;  // lattice cells per pixel
    int64_t PeriodX, PeriodY;
    double OffsetX, OffsetY;
    double Amplitude;
};

// Cells per pixel for a feature size; a stitched octave rounds to whole cells across the
// side, which is then its period. A size that is not a positive number has no features.
void Frequency(double base, int octave, int side, bool stitch, double& scale, int64_t& period) {
    scale = std::isfinite(base) && base > 0 ? std::ldexp(1.0, octave) / base : 0;
    period = 0;
    if (!stitch || scale == 0) return;
    const double cells = std::max(1.0, std::round(std::min(scale * side, 1e9)));
    scale = cells / side;
    period = int64_t(cells);
}

}  // namespace

void Noise(TBitmapSurface& target, int32_t seed, int low, int high, uint32_t channels, bool gray) {
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    if (low > high) std::swap(low, high);
    const uint32_t span = uint32_t(high - low + 1);
    uint32_t index = 0;
    for (int y = 0; y < target.Height(); ++y) {
        uint32_t* row = target.Row(y);
        for (int x = 0; x < target.Width(); ++x, ++index) {
            std::array<uint32_t, 4> values{};
            for (uint32_t c = 0; c < 4; ++c) values[c] = uint32_t(low) + Hash(uint32_t(seed), index * 4 + c) % span;
            row[x] = target.Store(Compose(values, channels, gray));
        }
    }
    target.Touch();
}

void PerlinNoise(TBitmapSurface& target, const TPerlinOptions& options) {
    const int octaves = std::clamp(options.Octaves, 0, 32);
    std::vector<TOctave> plan;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        TOctave o{};
        Frequency(options.BaseX, i, target.Width(), options.Stitch, o.ScaleX, o.PeriodX);
        Frequency(options.BaseY, i, target.Height(), options.Stitch, o.ScaleY, o.PeriodY);
        if (size_t(i) < options.Offsets.size()) {
            o.OffsetX = std::isfinite(options.Offsets[size_t(i)][0]) ? options.Offsets[size_t(i)][0] : 0;
            o.OffsetY = std::isfinite(options.Offsets[size_t(i)][1]) ? options.Offsets[size_t(i)][1] : 0;
        }
        o.Amplitude = std::ldexp(1.0, -i);
        total += o.Amplitude;
        plan.push_back(o);
    }
    // Each channel has lattices of its own, so that red, green, blue and alpha differ.
    std::vector<TGradientLattice> lattices;
    for (uint32_t c = 0; c < 4; ++c)
        for (size_t i = 0; i < plan.size(); ++i)
            lattices.emplace_back(Hash(uint32_t(options.Seed), uint32_t(c * 64 + i)), plan[i].PeriodX, plan[i].PeriodY);
    const bool wanted[4] = {options.Gray || (options.Channels & 1) != 0, !options.Gray && (options.Channels & 2) != 0,
                            !options.Gray && (options.Channels & 4) != 0, (options.Channels & 8) != 0};
    for (int y = 0; y < target.Height(); ++y) {
        uint32_t* row = target.Row(y);
        for (int x = 0; x < target.Width(); ++x) {
            std::array<uint32_t, 4> values{};
            for (size_t c = 0; c < 4; ++c) {
                if (!wanted[c]) continue;
                double sum = 0;
                for (size_t i = 0; i < plan.size(); ++i) {
                    const TOctave& o = plan[i];
                    const double n = lattices[c * plan.size() + i].At((x + o.OffsetX) * o.ScaleX, (y + o.OffsetY) * o.ScaleY);
                    sum += o.Amplitude * (options.Fractal ? n : std::fabs(n));
                }
                double level = total > 0 ? sum / total : 0;
                if (options.Fractal) level = (level + 1) / 2;
                values[c] = uint32_t(std::lround(std::clamp(level, 0.0, 1.0) * 255));
            }
            row[x] = target.Store(Compose(values, options.Channels, options.Gray));
        }
    }
    target.Touch();
}

uint32_t PixelDissolve(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                       uint32_t seed, int64_t count, uint32_t fill) {
    const bool self = &source == &target;
    // Filling a surface's own pixels leaves them where they are: the point does not count.
    const TPixelTransfer t = self ? ClipTransfer(target, target, rect, rect.X, rect.Y)
                                  : ClipTransfer(source, target, rect, toX, toY);
    if (t.Empty()) return seed;
    const uint64_t pixels = uint64_t(t.Width) * uint64_t(t.Height);
    if (count < 0) count = int64_t(pixels / 30);
    const uint64_t wanted = std::min<uint64_t>(uint64_t(count), pixels);
    // A linear congruential step modulo a power of two at least the pixel count has a full
    // period; steps past the count are passed over, so each pixel comes once per period.
    uint64_t period = 4;
    while (period < pixels) period <<= 1;
    uint64_t state = seed & (period - 1);
    const uint32_t fillWord = target.Store(fill);
    for (uint64_t done = 0; done < wanted;) {
        state = (state * 1664525u + 1013904223u) & (period - 1);
        if (state >= pixels) continue;
        const int i = int(state % uint64_t(t.Width)), j = int(state / uint64_t(t.Width));
        const int fromX = t.FromX + i, fromY = t.FromY + j;
        uint32_t& to = target.Row(t.ToY + j)[t.ToX + i];
        if (self) to = fillWord;
        else to = target.Transparent() ? source.Row(fromY)[fromX] : target.Store(source.GetArgb(fromX, fromY));
        ++done;
    }
    if (wanted) target.Touch();
    return uint32_t(state);
}

}  // namespace quorlin::avm1
