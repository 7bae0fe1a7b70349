#pragma once
// A small font for the text tests: 'S' a full EM square, 'T' a triangle with its apex at
// the middle of the top, and a space, each one EM wide (layout in the font's EM units), sitting on the baseline (the
// outlines run from y = -EM to 0). Header only, so the format tests need no other library.

#include "player/swf/Font.h"

#include <cstdint>
#include <vector>

namespace quorlin::testsupport {

inline std::vector<swf::TShapeRecord> Polygon(const std::vector<std::pair<int32_t, int32_t>>& points) {
    std::vector<swf::TShapeRecord> records;
    swf::TStyleChange start;
    start.MoveTo = points.front();
    start.FillStyle1 = 1;
    records.push_back(start);
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& from = points[i];
        const auto& to = points[(i + 1) % points.size()];
        records.push_back(swf::TStraightEdge{to.first - from.first, to.second - from.second});
    }
    return records;
}

// Glyph 0 'S', 1 'T', 2 ' '; version 3 scales the outlines by 20 as DefineFont3 does.
inline swf::TDefineFont SquareTriangleFont(uint16_t id, int version = 2, bool layout = true) {
    const int32_t em = version == 3 ? 20480 : 1024;
    swf::TDefineFont f;
    f.Version = version;
    f.Id = id;
    if (version > 1) f.Name = "Blocks";
    f.Glyphs = {Polygon({{0, -em}, {em, -em}, {em, 0}, {0, 0}}), Polygon({{em / 2, -em}, {em, 0}, {0, 0}}), {}};
    if (version > 1) f.Codes = {'S', 'T', ' '};
    if (version > 1 && layout) {
        swf::TFontLayout l;
        l.Ascent = uint16_t(em);
        l.Descent = uint16_t(em / 4);
        l.Leading = 0;
        l.Advances = {int16_t(em), int16_t(em), int16_t(em)};
        l.Bounds = {{0, em, -em, 0}, {0, em, -em, 0}, {}};
        f.Layout = l;
    }
    return f;
}

}  // namespace quorlin::testsupport
