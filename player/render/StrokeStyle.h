#pragma once
// How a stroke ends and turns: the caps at the open ends of a line and the joins where
// its segments meet. Round both is what every line of a file's first shape versions has.

#include <cstdint>

namespace quorlin::render {

enum class TLineCap : uint8_t { Round, None, Square };
enum class TLineJoin : uint8_t { Round, Bevel, Miter };

struct TStrokeStyle {
    TLineCap Cap = TLineCap::Round;
    TLineJoin Join = TLineJoin::Round;
    // A miter longer than this many half widths is cut off as a bevel.
    float MiterLimit = 3;

    bool operator==(const TStrokeStyle&) const = default;
};

}  // namespace quorlin::render
