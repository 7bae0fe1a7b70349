#include "player/avm1/BitmapSurface.h"

#include <algorithm>
#include <utility>

namespace quorlin::avm1 {

namespace {

uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(argb >> 16 & 0xFF) << 16 | mul(argb >> 8 & 0xFF) << 8 | mul(argb & 0xFF);
}

uint32_t Unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | div(p >> 16 & 0xFF) << 16 | div(p >> 8 & 0xFF) << 8 | div(p & 0xFF);
}

// Premultiplied source over premultiplied destination.
uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t inv = 255 - (src >> 24);
    if (inv == 0) return src;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = src >> shift & 0xFF, d = dst >> shift & 0xFF;
        out |= std::min<uint32_t>(255, s + (d * inv + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

TBitmapSurface::TBitmapSurface(int width, int height, bool transparent, uint32_t fillArgb)
    : FWidth(width), FHeight(height), FTransparent(transparent) {
    FPixels.assign(size_t(width) * size_t(height), Store(fillArgb));
}

uint32_t TBitmapSurface::Store(uint32_t argb) const {
    return FTransparent ? Premultiply(argb) : (argb | 0xFF000000u);
}

uint32_t TBitmapSurface::GetArgb(int x, int y) const {
    return Inside(x, y) ? Unpremultiply(Row(y)[x]) : 0;
}

void TBitmapSurface::SetArgb(int x, int y, uint32_t argb) {
    if (!Inside(x, y)) return;
    Row(y)[x] = Store(argb);
    Touch();
}

void TBitmapSurface::SetRgb(int x, int y, uint32_t rgb) {
    if (!Inside(x, y)) return;
    const uint32_t alpha = Row(y)[x] & 0xFF000000u;
    Row(y)[x] = Store(alpha | (rgb & 0xFFFFFF));
    Touch();
}

void TBitmapSurface::FillRect(int x, int y, int width, int height, uint32_t argb) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(x) + std::max(width, 0), FWidth));
    const int y1 = int(std::min<int64_t>(int64_t(y) + std::max(height, 0), FHeight));
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t word = Store(argb);
    for (int row = y0; row < y1; ++row) std::fill(Row(row) + x0, Row(row) + x1, word);
    Touch();
}

void TBitmapSurface::FloodFill(int x, int y, uint32_t argb) {
    if (!Inside(x, y)) return;
    const uint32_t from = Row(y)[x], to = Store(argb);
    if (from == to) return;
    // Spans of a row, filled whole, their neighbours above and below queued: the stack
    // holds at most a few entries for every pixel filled.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        auto [px, py] = pending.back();
        pending.pop_back();
        uint32_t* row = Row(py);
        if (row[px] != from) continue;
        int left = px, right = px;
        while (left > 0 && row[left - 1] == from) --left;
        while (right + 1 < FWidth && row[right + 1] == from) ++right;
        std::fill(row + left, row + right + 1, to);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= FHeight) continue;
            const uint32_t* next = Row(ny);
            for (int i = left; i <= right; ++i)
                if (next[i] == from && (i == left || next[i - 1] != from)) pending.emplace_back(i, ny);
        }
    }
    Touch();
}

void TBitmapSurface::CopyPixels(const TBitmapSurface& source, int x, int y, int width, int height, int toX,
                                int toY, bool mergeAlpha) {
    // Clip the source rectangle to the source, then the target to this surface.
    int64_t sx = x, sy = y, w = std::max(width, 0), h = std::max(height, 0), dx = toX, dy = toY;
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min({w, int64_t(source.FWidth) - sx, int64_t(FWidth) - dx});
    h = std::min({h, int64_t(source.FHeight) - sy, int64_t(FHeight) - dy});
    if (w <= 0 || h <= 0) return;
    // Rows go through a copy, so that a surface copied onto itself reads what was there.
    std::vector<uint32_t> line(size_t(w), 0);
    const bool down = &source == this && dy > sy;
    for (int64_t i = 0; i < h; ++i) {
        const int64_t r = down ? h - 1 - i : i;
        const uint32_t* from = source.Row(int(sy + r)) + sx;
        std::copy(from, from + w, line.begin());
        uint32_t* to = Row(int(dy + r)) + dx;
        for (int64_t c = 0; c < w; ++c) {
            uint32_t p = mergeAlpha ? Over(line[size_t(c)], to[c]) : line[size_t(c)];
            to[c] = FTransparent ? p : Store(Unpremultiply(p));
        }
    }
    Touch();
}

void TBitmapSurface::Dispose() {
    FPixels.clear();
    FPixels.shrink_to_fit();
    FWidth = FHeight = 0;
    Touch();
}

}  // namespace quorlin::avm1
