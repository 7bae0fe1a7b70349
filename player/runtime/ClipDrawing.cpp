// The drawing API of a movie clip: the machine's calls, in pixels, made edits of the
// sprite's drawing in twips.
#include "player/runtime/ClipObject.h"

#include "player/runtime/SpriteInstance.h"

namespace quorlin::runtime {

namespace {

constexpr double kTwipsPerPixel = 20.0;

}  // namespace

void TRuntimeClip::Draw(const std::function<void(TDrawing&)>& edit) {
    TSpriteInstance* sprite = Sprite();
    if (sprite && !sprite->Removed()) sprite->EditDrawing(edit);
}

void TRuntimeClip::DrawMoveTo(double x, double y) {
    Draw([&](TDrawing& d) { d.MoveTo(x * kTwipsPerPixel, y * kTwipsPerPixel); });
}

void TRuntimeClip::DrawLineTo(double x, double y) {
    Draw([&](TDrawing& d) { d.LineTo(x * kTwipsPerPixel, y * kTwipsPerPixel); });
}

void TRuntimeClip::DrawCurveTo(double controlX, double controlY, double x, double y) {
    Draw([&](TDrawing& d) {
        d.CurveTo(controlX * kTwipsPerPixel, controlY * kTwipsPerPixel, x * kTwipsPerPixel, y * kTwipsPerPixel);
    });
}

void TRuntimeClip::DrawBeginFill(const std::optional<swf::TFillStyle>& fill) {
    Draw([&](TDrawing& d) { d.BeginFill(fill); });
}

void TRuntimeClip::DrawEndFill() {
    Draw([](TDrawing& d) { d.EndFill(); });
}

void TRuntimeClip::DrawLineStyle(const std::optional<avm1::TDrawLine>& line) {
    Draw([&](TDrawing& d) {
        if (!line) return d.SetLine(std::nullopt);
        d.SetLine(line->Style, TLineLook{line->Cap, line->Join, line->MiterLimit, std::nullopt});
    });
}

void TRuntimeClip::DrawLineFill(const std::optional<swf::TFillStyle>& fill) {
    Draw([&](TDrawing& d) { d.SetLineFill(fill); });
}

void TRuntimeClip::DrawClear() {
    Draw([](TDrawing& d) { d.Clear(); });
}

}  // namespace quorlin::runtime
