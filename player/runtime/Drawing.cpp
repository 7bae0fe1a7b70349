#include "player/runtime/Drawing.h"

#include "player/runtime/ShapeHit.h"

#include <algorithm>
#include <cmath>

namespace quorlin::runtime {

namespace {

// Drawn coordinates are kept within what the renderer's floats place to the twip.
constexpr double kMaxCoordinate = 1e8;

}  // namespace

std::optional<TDrawing::TPoint> TDrawing::ToPoint(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    // As a Flash player keeps them: to the twip.
    return TPoint{int32_t(std::lround(std::clamp(x, -kMaxCoordinate, kMaxCoordinate))),
                  int32_t(std::lround(std::clamp(y, -kMaxCoordinate, kMaxCoordinate)))};
}

void TDrawing::AddEdge(TPoint to, std::optional<TPoint> control, bool withLine) {
    const uint32_t line = withLine ? FLine : 0;
    if ((FFill || line) && FEdges.size() < kMaxEdges) {
        swf::TShapeEdge e;
        e.X0 = FPen.X;
        e.Y0 = FPen.Y;
        e.X1 = to.X;
        e.Y1 = to.Y;
        if (control) {
            e.Curved = true;
            e.ControlX = control->X;
            e.ControlY = control->Y;
        }
        e.FillStyle1 = FFill;
        e.LineStyle = line;
        FEdges.push_back(e);
        ++FRevision;
    }
    FPen = to;
}

std::optional<swf::TShapeEdge> TDrawing::ClosingEdge() const {
    if (!FFill || FPen == FOutlineStart) return std::nullopt;
    swf::TShapeEdge e;
    e.X0 = FPen.X;
    e.Y0 = FPen.Y;
    e.X1 = FOutlineStart.X;
    e.Y1 = FOutlineStart.Y;
    e.FillStyle1 = FFill;
    return e;
}

void TDrawing::CloseOutline() {
    if (ClosingEdge()) AddEdge(FOutlineStart, std::nullopt, false);
}

void TDrawing::MoveTo(double x, double y) {
    const std::optional<TPoint> p = ToPoint(x, y);
    if (!p) return;
    CloseOutline();
    FPen = *p;
    FOutlineStart = *p;
}

void TDrawing::LineTo(double x, double y) {
    if (const std::optional<TPoint> p = ToPoint(x, y)) AddEdge(*p, std::nullopt, true);
}

void TDrawing::CurveTo(double controlX, double controlY, double x, double y) {
    const std::optional<TPoint> control = ToPoint(controlX, controlY), p = ToPoint(x, y);
    if (control && p) AddEdge(*p, control, true);
}

void TDrawing::BeginFill(const std::optional<swf::TFillStyle>& fill) {
    EndFill();
    if (!fill) return;
    FStyles.Fills.push_back(*fill);
    FFill = uint32_t(FStyles.Fills.size());
    FOutlineStart = FPen;
}

void TDrawing::EndFill() {
    CloseOutline();
    FFill = 0;
}

void TDrawing::SetLine(const std::optional<swf::TLineStyle>& line, const TLineLook& look) {
    if (!line) {
        FLine = 0;
        return;
    }
    FStyles.Lines.push_back(*line);
    FLineLooks.push_back(look);
    FLine = uint32_t(FStyles.Lines.size());
}

void TDrawing::SetLineFill(const std::optional<swf::TFillStyle>& fill) {
    if (!FLine) return;
    FStyles.Lines.push_back(FStyles.Lines[FLine - 1]);
    TLineLook look = FLineLooks[FLine - 1];
    look.Fill = fill;
    FLineLooks.push_back(std::move(look));
    FLine = uint32_t(FStyles.Lines.size());
}

void TDrawing::Clear() {
    if (!FEdges.empty() || !FBitmapFills.empty()) FRevision = Revision() + 1;
    FBitmapFills.clear();
    FStyles = {};
    FLineLooks.clear();
    FEdges.clear();
    FPen = FOutlineStart = {};
    FFill = FLine = 0;
}

std::vector<swf::TShapeEdge> TDrawing::Edges() const {
    std::vector<swf::TShapeEdge> edges = FEdges;
    if (const std::optional<swf::TShapeEdge> closing = ClosingEdge()) edges.push_back(*closing);
    return edges;
}

TBounds TDrawing::Bounds() const {
    TBounds b;
    for (const swf::TShapeEdge& e : FEdges) {
        const double pen = e.LineStyle ? FStyles.Lines[e.LineStyle - 1].Width / 2.0 : 0;
        TBounds edge;
        edge.Include(e.X0, e.Y0);
        edge.Include(e.X1, e.Y1);
        if (e.Curved) edge.Include(e.ControlX, e.ControlY);
        edge.Include(edge.XMin - pen, edge.YMin - pen);
        edge.Include(edge.XMax + pen, edge.YMax + pen);
        b.Include(edge);
    }
    return b;
}

bool TDrawing::FillContains(double x, double y) const { return EdgesContain(Edges(), x, y, true); }

}  // namespace quorlin::runtime
