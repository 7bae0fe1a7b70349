#include "player/avm1/BitmapChannels.h"

#include <algorithm>
#include <vector>

namespace quorlin::avm1 {

namespace {

// Red, green, blue and alpha, as the terms and multipliers list them.
constexpr int kShifts[4] = {16, 8, 0, 24};

uint32_t ChannelOf(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// The target's pixels in the rectangle, each replaced by what mix makes of it (straight
// colours in and out); a pixel mix leaves alone is not stored again.
template <class TMix>
void ForEachPixel(TBitmapSurface& target, TPixelRect rect, TMix mix) {
    const int64_t x0 = std::max(rect.X, 0), y0 = std::max(rect.Y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(rect.X) + std::max(rect.Width, 0), target.Width());
    const int64_t y1 = std::min<int64_t>(int64_t(rect.Y) + std::max(rect.Height, 0), target.Height());
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            const uint32_t before = target.GetArgb(int(x), int(y)), after = mix(before);
            if (after != before) target.Row(int(y))[x] = target.Store(after);
        }
    target.Touch();
}

// The source's pixels of the transfer, each mixed into the target's pixel it lands on.
// A surface that reads itself reads it as it was before the call.
template <class TMix>
void ForEachTransfer(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                     TMix mix) {
    const TPixelTransfer t = ClipTransfer(source, target, rect, toX, toY);
    if (t.Empty()) return;
    std::vector<uint32_t> before;
    if (&source == &target) {
        before.reserve(size_t(t.Width) * size_t(t.Height));
        for (int j = 0; j < t.Height; ++j)
            for (int i = 0; i < t.Width; ++i) before.push_back(source.GetArgb(t.FromX + i, t.FromY + j));
    }
    for (int j = 0; j < t.Height; ++j)
        for (int i = 0; i < t.Width; ++i) {
            const uint32_t from = before.empty() ? source.GetArgb(t.FromX + i, t.FromY + j)
                                                 : before[size_t(j) * size_t(t.Width) + size_t(i)];
            const int x = t.ToX + i, y = t.ToY + j;
            const uint32_t was = target.GetArgb(x, y), now = mix(from, was);
            if (now != was) target.Row(y)[x] = target.Store(now);
        }
    target.Touch();
}

bool Passes(TThresholdTest test, uint32_t value, uint32_t threshold) {
    switch (test) {
    case TThresholdTest::Less: return value < threshold;
    case TThresholdTest::LessOrEqual: return value <= threshold;
    case TThresholdTest::Greater: return value > threshold;
    case TThresholdTest::GreaterOrEqual: return value >= threshold;
    case TThresholdTest::Equal: return value == threshold;
    case TThresholdTest::NotEqual: return value != threshold;
    }
    return false;
}

}  // namespace

TPixelTransfer ClipTransfer(const TBitmapSurface& source, const TBitmapSurface& target, TPixelRect rect, int toX,
                            int toY) {
    int64_t sx = rect.X, sy = rect.Y, w = std::max(rect.Width, 0), h = std::max(rect.Height, 0), dx = toX, dy = toY;
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min({w, int64_t(source.Width()) - sx, int64_t(target.Width()) - dx});
    h = std::min({h, int64_t(source.Height()) - sy, int64_t(target.Height()) - dy});
    if (w <= 0 || h <= 0) return {};
    return TPixelTransfer{int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
}

int ChannelShift(uint32_t channel) {
    switch (channel) {
    case 1: return 16;
    case 2: return 8;
    case 4: return 0;
    case 8: return 24;
    default: return -1;
    }
}

void TransformColours(TBitmapSurface& target, TPixelRect rect, const TChannelTerms& terms) {
    ForEachPixel(target, rect, [&terms](uint32_t argb) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const int64_t v = (int64_t(ChannelOf(argb, kShifts[c])) * terms.Multiply[c] >> 8) + terms.Add[c];
            out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << kShifts[c];
        }
        return out;
    });
}

void CopyChannel(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                 uint32_t sourceChannel, uint32_t targetChannel) {
    const int from = ChannelShift(sourceChannel), to = ChannelShift(targetChannel);
    if (from < 0 || to < 0) return;
    ForEachTransfer(target, source, rect, toX, toY, [from, to](uint32_t src, uint32_t dst) {
        return (dst & ~(0xFFu << to)) | ChannelOf(src, from) << to;
    });
}

void Merge(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
           std::array<int, 4> multipliers) {
    for (int& m : multipliers) m = std::clamp(m, 0, 256);
    ForEachTransfer(target, source, rect, toX, toY, [&multipliers](uint32_t src, uint32_t dst) {
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t m = uint32_t(multipliers[c]);
            out |= (ChannelOf(src, kShifts[c]) * m + ChannelOf(dst, kShifts[c]) * (256 - m)) / 256 << kShifts[c];
        }
        return out;
    });
}

void PaletteMap(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                const TPaletteTables& tables) {
    ForEachTransfer(target, source, rect, toX, toY, [&tables](uint32_t src, uint32_t) {
        uint32_t sum = 0;
        for (int c = 0; c < 4; ++c) sum += tables[size_t(c)][ChannelOf(src, kShifts[c])];
        return sum;
    });
}

uint32_t Threshold(TBitmapSurface& target, const TBitmapSurface& source, TPixelRect rect, int toX, int toY,
                   TThresholdTest test, uint32_t threshold, uint32_t color, uint32_t mask, bool copySource) {
    uint32_t passed = 0;
    ForEachTransfer(target, source, rect, toX, toY, [&](uint32_t src, uint32_t dst) {
        if (Passes(test, src & mask, threshold & mask)) {
            ++passed;
            return color;
        }
        return copySource ? src : dst;
    });
    return passed;
}

void Scroll(TBitmapSurface& target, int dx, int dy) {
    target.CopyPixels(target, 0, 0, target.Width(), target.Height(), dx, dy, false);
}

}  // namespace quorlin::avm1
