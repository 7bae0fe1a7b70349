#include "player/render/Pixmap.h"

#include <algorithm>
#include <string>

namespace quorlin::render {

namespace {
int32_t CheckedSize(int32_t value, int32_t limit, const char* what) {
    if (value < 1 || value > limit)
        throw RenderError(std::string("Pixmap ") + what + " " + std::to_string(value) +
                          " is outside 1.." + std::to_string(limit));
    return value;
}
}  // namespace

TPixmap::TPixmap(int32_t width, int32_t height)
    : FWidth(CheckedSize(width, kMaxWidth, "width")),
      FHeight(CheckedSize(height, kMaxHeight, "height")),
      FPixels(size_t(FWidth) * size_t(FHeight), 0u) {}

namespace {

// count copies of pixel from p on. A long run goes through the string store instruction,
// which the processor may write without first fetching each cache line it overwrites:
// about a fifth quicker than vector stores over a frame that is not in the cache.
void FillWords(uint32_t* p, size_t count, uint32_t pixel) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (count >= 1024) {
        asm volatile("rep stosl" : "+D"(p), "+c"(count) : "a"(pixel) : "memory");
        return;
    }
#endif
    std::fill(p, p + count, pixel);
}

}  // namespace

void TPixmap::Fill(const TRect& rect, uint32_t pixel) {
    TRect r = Intersect(rect, Bounds());
    if (r.IsEmpty()) return;
    // Whole rows lie one after the other: one run.
    if (r.X0 == 0 && r.X1 == FWidth) return FillWords(Row(r.Y0), size_t(FWidth) * size_t(r.Height()), pixel);
    for (int32_t y = r.Y0; y < r.Y1; ++y) FillWords(Row(y) + r.X0, size_t(r.Width()), pixel);
}

}  // namespace quorlin::render
