#include "player/render/Stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorlin::render {

namespace {
float PenRadius(float width) { return std::max(width, kHairlineWidth) * 0.5f; }
}  // namespace

TRect TStroker::Bounds(const TPath& path, float width, const TStrokeStyle& style) {
    if (path.IsEmpty() || !std::isfinite(width)) return TRect{};
    TBoundsF b = path.Bounds();
    // A square cap reaches a corner's distance, a miter as far as its limit lets it.
    float reach = style.Join == TLineJoin::Miter ? std::max(style.MiterLimit, 1.0f) : 1.0f;
    if (style.Cap == TLineCap::Square || style.LastCap() == TLineCap::Square) reach = std::max(reach, std::numbers::sqrt2_v<float>);
    b.Grow(PenRadius(width) * reach + 1.0f);
    return PixelBounds(b);
}

void TStroker::Draw(TPixmap& target, const TPath& path, float width, const TPaint& paint,
                    const TRect& clip, const TStrokeStyle& style, const TRect* band) {
    TRect area = Intersect(Intersect(clip, target.Bounds()), Bounds(path, width, style));
    if (area.IsEmpty()) return;
    const TRect drawn = band ? Intersect(area, *band) : area;
    if (drawn.IsEmpty()) return;
    FWidth = target.Width();
    FHeight = target.Height();
    FMask.Reset(drawn);
    float radius = PenRadius(width);
    const auto& pts = path.Points();
    // Piece by piece, each piece's sweep covers its own box: a fat pen over many segments
    // would sweep the stroke's area over and over. Past a few times that area the
    // outline is built once instead, every piece wound the same way so that the
    // non-zero rule gives their union, and swept once.
    double side = 2.0 * radius + 3.0;
    double pieces = 2.0 * double(pts.size()) + 1.0;
    FOnePass = pieces * side * side > 4.0 * double(area.Area()) + 65536.0;
    if (FOnePass) FRasterizer.Reset(FWidth, FHeight);
    const bool allRound =
        style.Cap == TLineCap::Round && style.LastCap() == TLineCap::Round && style.Join == TLineJoin::Round;
    // How far a cap or join reaches from its point: a miter as far as its limit lets it.
    const float pointReach =
        radius * std::max(style.Join == TLineJoin::Miter ? std::max(style.MiterLimit, 1.0f) : 1.0f, 1.5f);
    for (const auto& c : path.Contours()) {
        const geom::TPointF* cp = pts.data() + c.First;
        uint32_t count = c.Count;
        bool closed = c.Closed && count > 1;
        // An open line back at its first point turns there as at any corner.
        if (!closed && !style.NoClose && count > 2 && cp[0] == cp[count - 1]) {
            closed = true;
            --count;
        }
        for (uint32_t i = 0; i < count; ++i) {
            geom::TPointF p = cp[i];
            if (MissesRows(p.Y, p.Y, pointReach)) {
                // its cap or join lies wholly outside the rows drawn
            } else if (allRound || count == 1)
                AddDisc(p, radius);  // a lone point shows as a dot whatever its caps
            else if (!closed && i == 0)
                AddCap(p, cp[1], radius, style.Cap);
            else if (!closed && i + 1 == count)
                AddCap(p, cp[i - 1], radius, style.LastCap());
            else
                AddJoin(cp[i == 0 ? count - 1 : i - 1], p, cp[i + 1 == count ? 0 : i + 1], radius, style);
            if (i + 1 < count && !MissesRows(p.Y, cp[i + 1].Y, radius)) AddBar(p, cp[i + 1], radius);
        }
        if (closed && !MissesRows(cp[count - 1].Y, cp[0].Y, radius)) AddBar(cp[count - 1], cp[0], radius);
    }
    if (FOnePass) FRasterizer.Fill(FMask, TFillRule::NonZero);
    FMask.Paint(target, paint);
}

// Rows are scan-converted independently, so a piece wholly above or below the mask adds
// nothing to any of its rows, in either way of joining the pieces.
bool TStroker::MissesRows(float y0, float y1, float radius) const {
    const float reach = radius + 2.0f;
    const TRect& b = FMask.Bounds();
    return std::max(y0, y1) + reach < float(b.Y0) || std::min(y0, y1) - reach > float(b.Y1);
}

void TStroker::BeginPiece() {
    if (!FOnePass) FRasterizer.Reset(FWidth, FHeight);
}

void TStroker::EndPiece() {
    if (!FOnePass) FRasterizer.Fill(FMask, TFillRule::NonZero);
}

// A polygon of n sides whose area equals the disc's, so small dots keep their weight.
void TStroker::AddDisc(geom::TPointF centre, float radius) {
    TBoundsF b;
    b.Add(centre.X, centre.Y);
    b.Grow(radius + 1);
    if (Intersect(PixelBounds(b), FMask.Bounds()).IsEmpty()) return;
    float ratio = std::clamp(1.0f - kFlattenTolerance / radius, -1.0f, 1.0f);
    double step = 2.0 * std::acos(ratio);
    int n = step > 0 ? int(std::ceil(2.0 * std::numbers::pi / step)) : 8;
    n = std::clamp(n, 8, 256);
    double r = radius * std::sqrt(2.0 * std::numbers::pi / (n * std::sin(2.0 * std::numbers::pi / n)));
    BeginPiece();
    geom::TPointF first{float(centre.X + r), centre.Y};
    geom::TPointF previous = first;
    // Clockwise on screen, as every bar runs: in one pass their windings add up.
    for (int k = 1; k < n; ++k) {
        double a = -2.0 * std::numbers::pi * k / n;
        geom::TPointF p{float(centre.X + r * std::cos(a)), float(centre.Y + r * std::sin(a))};
        FRasterizer.AddLine(previous, p);
        previous = p;
    }
    FRasterizer.AddLine(previous, first);
    EndPiece();
}

void TStroker::AddBar(geom::TPointF a, geom::TPointF b, float radius) {
    double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-6) || !std::isfinite(length)) return;
    float nx = float(-dy / length * radius), ny = float(dx / length * radius);
    geom::TPointF p0{a.X + nx, a.Y + ny}, p1{b.X + nx, b.Y + ny};
    geom::TPointF p2{b.X - nx, b.Y - ny}, p3{a.X - nx, a.Y - ny};
    BeginPiece();
    FRasterizer.AddLine(p0, p1);
    FRasterizer.AddLine(p1, p2);
    FRasterizer.AddLine(p2, p3);
    FRasterizer.AddLine(p3, p0);
    EndPiece();
}

void TStroker::AddPolygon(const geom::TPointF* points, int n) {
    double area = 0;
    for (int k = 0; k < n; ++k) {
        const geom::TPointF a = points[k], b = points[(k + 1) % n];
        area += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    if (!(std::fabs(area) > 1e-9)) return;
    BeginPiece();
    // The same way round as the bars and discs, so that in one pass their windings add up.
    for (int k = 0; k < n; ++k) {
        const int from = area < 0 ? k : n - k, to = area < 0 ? k + 1 : n - k - 1;
        FRasterizer.AddLine(points[from % n], points[to % n]);
    }
    EndPiece();
}

void TStroker::AddCap(geom::TPointF end, geom::TPointF neighbour, float radius, TLineCap cap) {
    if (cap == TLineCap::None) return;
    if (cap == TLineCap::Round) {
        AddDisc(end, radius);
        return;
    }
    const double dx = double(end.X) - neighbour.X, dy = double(end.Y) - neighbour.Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-6) || !std::isfinite(length)) return;
    // Half a pen further on, as wide as the pen.
    const float ux = float(dx / length * radius), uy = float(dy / length * radius);
    const geom::TPointF square[4] = {{end.X - uy, end.Y + ux}, {end.X - uy + ux, end.Y + ux + uy},
                                     {end.X + uy + ux, end.Y - ux + uy}, {end.X + uy, end.Y - ux}};
    AddPolygon(square, 4);
}

void TStroker::AddJoin(geom::TPointF in, geom::TPointF corner, geom::TPointF out, float radius,
                       const TStrokeStyle& style) {
    if (style.Join == TLineJoin::Round) {
        AddDisc(corner, radius);
        return;
    }
    const double ax = double(corner.X) - in.X, ay = double(corner.Y) - in.Y;
    const double bx = double(out.X) - corner.X, by = double(out.Y) - corner.Y;
    const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    if (!(la > 1e-6) || !(lb > 1e-6) || !std::isfinite(la + lb)) return;
    // The outer side of the turn is where the two bars leave a notch.
    const double turn = ax * by - ay * bx, side = turn > 0 ? -1.0 : 1.0;
    const double n1x = -ay / la * side, n1y = ax / la * side, n2x = -by / lb * side, n2y = bx / lb * side;
    const geom::TPointF p1{float(corner.X + n1x * radius), float(corner.Y + n1y * radius)};
    const geom::TPointF p2{float(corner.X + n2x * radius), float(corner.Y + n2y * radius)};
    if (style.Join == TLineJoin::Miter) {
        // The tip lies along the bisector of the outer normals, 1 / cos(half the angle) out.
        const double mx = n1x + n2x, my = n1y + n2y, ml = std::sqrt(mx * mx + my * my);
        const double cosine = ml > 1e-9 ? (mx * n1x + my * n1y) / ml : 0;
        if (cosine > 1e-9 && 1 / cosine <= std::max(style.MiterLimit, 1.0f)) {
            const double reach = radius / cosine / ml;
            const geom::TPointF tip{float(corner.X + mx * reach), float(corner.Y + my * reach)};
            const geom::TPointF kite[4] = {corner, p1, tip, p2};
            AddPolygon(kite, 4);
            return;
        }
    }
    const geom::TPointF bevel[3] = {corner, p1, p2};
    AddPolygon(bevel, 3);
}

}  // namespace quorlin::render
