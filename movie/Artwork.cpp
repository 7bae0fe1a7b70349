#include "movie/Artwork.h"

#include "movie/Layout.h"
#include "movie/PathBuilder.h"
#include "movie/Trig.h"

#include <cmath>

namespace quorlin::movie {

using swf::TFillStyle;
using swf::TGradientRecord;
using swf::TMatrix;
using swf::TRgba;

namespace {

// Gradients live in a square of 32768 twips about their origin; this maps that square to
// `size` pixels, turned by `degrees` and centred on (x, y). A linear gradient does not vary
// across its direction, but its square still spans the whole shape that way: fixed-point
// renderers lose precision on points far outside the square.
TMatrix GradientMatrix(double sizeX, double sizeY, double degrees, double x, double y) {
    auto [c, s] = CosSinDeg(degrees);
    double kx = sizeX * 20.0 / 32768.0, ky = sizeY * 20.0 / 32768.0;
    TMatrix m;
    m.ScaleX = swf::ToFixed16(kx * c);
    m.RotateSkew0 = swf::ToFixed16(kx * s);
    m.RotateSkew1 = swf::ToFixed16(-ky * s);
    m.ScaleY = swf::ToFixed16(ky * c);
    m.TranslateX = Twips(x);
    m.TranslateY = Twips(y);
    return m;
}

TFillStyle GradientFill(uint8_t type, TMatrix m, std::vector<TGradientRecord> records) {
    TFillStyle f;
    f.Type = type;
    f.Matrix = m;
    f.Gradient.Records = std::move(records);
    return f;
}

}  // namespace

swf::TDefineShape HandShape() {
    // The outline runs inside the bar by half its stroke, so the stroked hand stays in it.
    constexpr double kLine = 0.8, kIn = kLine / 2;
    constexpr double kHub = kHandHalfWidth - kIn;  // the round boss about the pivot
    constexpr double kBulb = 3.2;                 // the counterweight's radius
    // Where the blade (3 px from the axis) and the tail (1.6 px) meet the boss, as angles
    // on it; the points follow from them so that arcs start exactly where edges end.
    constexpr double kBladeDeg = -33.557, kNeckDeg = 63.612;
    const auto [bc, bs] = CosSinDeg(kBladeDeg);
    const auto [nc, ns] = CosSinDeg(kNeckDeg);
    const double bladeX = kHub * bc, bladeY = kHub * bs, neckX = kHub * nc, neckY = kHub * ns;
    const double bladeDeg = kBladeDeg, neckDeg = kNeckDeg;
    const double tipY = kHandTop + kIn, bulbY = kHandBottom - kIn - kBulb;

    // Clockwise on screen from the tip: down the right edge, round the boss, along the
    // tail to its counterweight, and back up the left edge.
    TPathBuilder p;
    p.MoveTo(0, tipY, 0, 1, 1)
        .LineTo(1.2, tipY + 7)
        .LineTo(bladeX, bladeY - 24)
        .LineTo(bladeX, bladeY)
        .ArcTo(0, 0, kHub, kHub, bladeDeg, neckDeg)
        .LineTo(neckX, bulbY - 6)
        .QuadTo(neckX, bulbY - 2.5, kBulb, bulbY - 1)
        .LineTo(kBulb, bulbY)
        .ArcTo(0, bulbY, kBulb, kBulb, 0, 180)
        .LineTo(-kBulb, bulbY - 1)
        .QuadTo(-neckX, bulbY - 2.5, -neckX, bulbY - 6)
        .LineTo(-neckX, neckY)
        .ArcTo(0, 0, kHub, kHub, 180 - neckDeg, 180 - bladeDeg)
        .LineTo(-bladeX, bladeY - 24)
        .LineTo(-1.2, tipY + 7)
        .LineTo(0, tipY);

    swf::TDefineShape s;
    s.Version = 3;
    s.Id = Id::HandShape;
    // Lit from the left: a brushed-metal bevel across the bar.
    s.Styles.Fills = {GradientFill(swf::FillType::LinearGradient, GradientMatrix(2 * kHandHalfWidth, kHandBottom - kHandTop + 2, 0, 0, (kHandTop + kHandBottom) / 2),
                                   {{0, {255, 255, 255, 255}}, {110, {228, 231, 236, 255}}, {255, {150, 156, 168, 255}}})};
    s.Styles.Lines = {{uint16_t(Twips(kLine)), {28, 30, 36, 255}}};
    s.Records = p.Records();
    s.Bounds = p.Bounds(kLine);
    return s;
}

swf::TDefineShape GlassDiscShape() {
    constexpr double kRim = 1.5;
    const double cx = kGlassCentreX, cy = kGlassCentreY;
    const double rx = kGlassRadiusX - kRim / 2, ry = kGlassRadiusY - kRim / 2;
    TPathBuilder p;
    p.MoveTo(cx + rx, cy, 0, 1, 1).ArcTo(cx, cy, rx, ry, 0, 360);

    swf::TDefineShape s;
    s.Version = 3;
    s.Id = Id::GlassDisc;
    // Clear in the middle, deepening to a blue-grey edge like a domed crystal.
    s.Styles.Fills = {GradientFill(swf::FillType::RadialGradient, GradientMatrix(2 * rx, 2 * ry, 0, cx, cy),
                                   {{0, {255, 255, 255, 40}},
                                    {150, {214, 228, 255, 110}},
                                    {225, {160, 186, 232, 200}},
                                    {255, {86, 104, 150, 255}}})};
    s.Styles.Lines = {{uint16_t(Twips(kRim)), {236, 242, 255, 255}}};
    s.Records = p.Records();
    s.Bounds = p.Bounds(kRim);
    return s;
}

swf::TDefineShape GlassHighlightShape() {
    // A crescent of reflected light along the upper left of the rim.
    const double cx = kGlassCentreX, cy = kGlassCentreY;
    const double rx = kGlassRadiusX * 0.92, ry = kGlassRadiusY * 0.92;
    constexpr double kFrom = 192, kTo = 298, kMid = (kFrom + kTo) / 2;
    auto point = [&](double deg, double k) {
        auto [c, s] = CosSinDeg(deg);
        return std::pair{cx + rx * k * c, cy + ry * k * s};
    };
    auto [sx, sy] = point(kFrom, 1);
    auto [qx, qy] = point(kMid, 0.42);
    TPathBuilder p;
    p.MoveTo(sx, sy, 0, 1, {}).ArcTo(cx, cy, rx, ry, kFrom, kTo).QuadTo(qx, qy, sx, sy);

    auto [gx, gy] = point(kMid, 0.78);
    swf::TDefineShape s;
    s.Version = 3;
    s.Id = Id::GlassHighlight;
    s.Styles.Fills = {GradientFill(swf::FillType::LinearGradient,
                                   GradientMatrix(0.55 * (rx + ry) / 2, 1.1 * (rx + ry), kMid, gx, gy),
                                   {{0, {255, 255, 255, 0}}, {160, {255, 255, 255, 150}}, {255, {255, 255, 255, 255}}})};
    s.Records = p.Records();
    s.Bounds = p.Bounds(0);
    return s;
}

swf::TDefineShape BadgeShape() {
    const double w = kBadgeWidth, h = kBadgeHeight;
    TPathBuilder p;
    p.MoveTo(0, 0, 0, 1, {}).LineTo(w, 0).LineTo(w, h).LineTo(0, h).LineTo(0, 0);

    TFillStyle bitmap;
    bitmap.Type = swf::FillType::ClippedBitmap;
    bitmap.BitmapId = Id::BadgeBitmap;
    bitmap.Matrix.ScaleX = bitmap.Matrix.ScaleY = 20 << 16;  // one bitmap pixel is 20 twips
    swf::TDefineShape s;
    s.Version = 3;
    s.Id = Id::BadgeShape;
    s.Styles.Fills = {bitmap};
    s.Records = p.Records();
    s.Bounds = p.Bounds(0);
    return s;
}

}  // namespace quorlin::movie
