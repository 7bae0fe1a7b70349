#include "player/render/Path.h"

namespace quorlin::render {

void TPath::MoveTo(geom::TPointF p) {
    FContours.push_back(TContour{uint32_t(FPoints.size()), 0, false});
    Append(p);
}

void TPath::LineTo(geom::TPointF p) {
    if (!HasCurrent()) MoveTo(geom::TPointF{});
    Append(p);
}

void TPath::QuadTo(geom::TPointF control, geom::TPointF p, float tolerance) {
    if (!HasCurrent()) MoveTo(geom::TPointF{});
    thread_local std::vector<geom::TPointF> points;
    points.clear();
    FlattenQuad(Current(), control, p, tolerance, points);
    for (geom::TPointF q : points) Append(q);
}

void TPath::Close() {
    if (HasCurrent()) FContours.back().Closed = true;
}

void TPath::Append(geom::TPointF p) {
    FPoints.push_back(p);
    FContours.back().Count++;
    FBounds.Add(p.X, p.Y);
}

}  // namespace quorlin::render
