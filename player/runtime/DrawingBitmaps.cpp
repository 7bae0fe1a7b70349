// The fills of a drawing that show a script's bitmap: the fill style stands in the style
// list as a bitmap fill of no character, and the surface beside it.
#include "player/runtime/Drawing.h"

namespace quorlin::runtime {

void TDrawing::BeginBitmapFill(TScriptBitmapFill fill) {
    swf::TFillStyle style;
    style.Type = fill.Repeat ? (fill.Smooth ? swf::FillType::RepeatingBitmap : swf::FillType::RepeatingBitmapHard)
                             : (fill.Smooth ? swf::FillType::ClippedBitmap : swf::FillType::ClippedBitmapHard);
    style.BitmapId = 0xFFFF;  // no character: the renderer takes the surface
    BeginFill(style);
    const uint64_t base = fill.Surface ? fill.Surface->Revision() : 0;
    FBitmapFills[FFill] = {std::move(fill), base};
}

const TScriptBitmapFill* TDrawing::ScriptBitmap(uint32_t fill) const {
    auto it = FBitmapFills.find(fill);
    return it == FBitmapFills.end() ? nullptr : &it->second.first;
}

uint64_t TDrawing::Revision() const {
    uint64_t revision = FRevision;
    for (const auto& [index, entry] : FBitmapFills)
        if (entry.first.Surface) revision += entry.first.Surface->Revision() - entry.second;
    return revision;
}

}  // namespace quorlin::runtime
