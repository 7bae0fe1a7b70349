#pragma once
// A stage of busy artwork beside the clock: a full-stage gradient backdrop, overlapping
// translucent discs and polygons in radial and linear gradients, outlined and open
// strokes, and a bitmap scaled up and turned. Laid out on a 1920 x 1080 stage and drawn
// at any output size, from a fixed seed so that every run draws the same frame.

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "player/render/Renderer.h"

namespace quorlin::bench {

using namespace quorlin::render;

inline const TColor kArtBackground{0x20, 0x20, 0x28, 255};

class TArtScene {
public:
    static constexpr float kStageWidth = 1920, kStageHeight = 1080;

    TArtScene() {
        AddBackdrop();
        for (int i = 0; i < 28; ++i) AddDisc();
        for (int i = 0; i < 14; ++i) AddPolygon();
        AddPicture();
        for (int i = 0; i < 6; ++i) AddWave(i);
    }

    // The items for an output of this size, the stage scaled to fill it.
    std::vector<TDrawItem> Frame(int32_t width, int32_t height) const {
        const geom::TMatrix toPixels = geom::TMatrix::Scale(width / (kStageWidth * kTwips), height / (kStageHeight * kTwips));
        std::vector<TDrawItem> items;
        for (size_t i = 0; i < FShapes.size(); ++i) {
            TDrawItem item;
            item.Shape = FShapes[i].get();
            item.Matrix = toPixels;
            item.Key = i + 1;
            items.push_back(item);
        }
        return items;
    }

private:
    static constexpr float kTwips = 20;

    // A small linear congruential generator: the same numbers on every platform.
    float Random(float lo, float hi) {
        FSeed = FSeed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(FSeed >> 8) / float(1u << 24);
    }
    uint8_t Channel() { return uint8_t(Random(0, 255.99f)); }
    TColor Colour(uint8_t alpha) { return TColor{Channel(), Channel(), Channel(), alpha}; }

    static geom::TPointF Tw(float x, float y) { return geom::TPointF{x * kTwips, y * kTwips}; }

    // The gradient square (32768 units) onto a box of this size in stage pixels, turned.
    static geom::TMatrix Square(float cx, float cy, float sx, float sy, float degrees) {
        return Concat(geom::TMatrix::Translate(cx * kTwips, cy * kTwips),
                      Concat(geom::TMatrix::Rotate(degrees),
                             geom::TMatrix::Scale(sx * kTwips / 32768.0, sy * kTwips / 32768.0)));
    }

    static void Polygon(TShape& shape, const std::vector<geom::TPointF>& pixels, uint16_t fill, uint16_t line) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            const geom::TPointF a = pixels[i], b = pixels[(i + 1) % pixels.size()];
            TShapeEdge e;
            e.From = Tw(a.X, a.Y);
            e.To = Tw(b.X, b.Y);
            e.Fill1 = fill;
            e.Line = line;
            shape.Edges.push_back(e);
        }
    }

    static void Circle(TShape& shape, float cx, float cy, float r, uint16_t fill, uint16_t line) {
        const double step = std::numbers::pi / 4, controlRadius = r / std::cos(step / 2);
        for (int i = 0; i < 8; ++i) {
            const double a0 = i * step, a1 = a0 + step, am = a0 + step / 2;
            TShapeEdge e;
            e.Curved = true;
            e.From = Tw(float(cx + r * std::cos(a0)), float(cy + r * std::sin(a0)));
            e.Control = Tw(float(cx + controlRadius * std::cos(am)), float(cy + controlRadius * std::sin(am)));
            e.To = Tw(float(cx + r * std::cos(a1)), float(cy + r * std::sin(a1)));
            e.Fill1 = fill;
            e.Line = line;
            shape.Edges.push_back(e);
        }
    }

    TShape& NewShape() { return *FShapes.emplace_back(std::make_unique<TShape>()); }

    void AddBackdrop() {
        TShape& s = NewShape();
        s.Fills.push_back(TGradientFill{TGradientFill::TKind::Linear, Square(960, 540, 2200, 2200, 30),
                                        {{0, TColor{16, 24, 64, 255}}, {128, TColor{70, 30, 90, 255}},
                                         {255, TColor{20, 80, 90, 255}}}});
        Polygon(s, {{0, 0}, {kStageWidth, 0}, {kStageWidth, kStageHeight}, {0, kStageHeight}}, 1, 0);
    }

    void AddDisc() {
        TShape& s = NewShape();
        const float cx = Random(0, kStageWidth), cy = Random(0, kStageHeight), r = Random(60, 320);
        s.Fills.push_back(TGradientFill{TGradientFill::TKind::Radial, Square(cx - r / 3, cy - r / 4, 2.6f * r, 2.6f * r, 0),
                                        {{0, Colour(230)}, {140, Colour(150)}, {255, Colour(40)}}});
        uint16_t line = 0;
        if (Random(0, 1) < 0.5f) {
            s.Lines.push_back(TLineStyle{uint16_t(Random(1, 8) * kTwips), Colour(uint8_t(Random(120, 255)))});
            line = 1;
        }
        Circle(s, cx, cy, r, 1, line);
    }

    void AddPolygon() {
        TShape& s = NewShape();
        const float cx = Random(0, kStageWidth), cy = Random(0, kStageHeight), r = Random(80, 360);
        const int corners = int(Random(3, 9));
        const float turn = Random(0, 360);
        std::vector<geom::TPointF> points;
        for (int k = 0; k < corners * 2; ++k) {  // a star: every other corner pulled in
            const double a = (turn + 180.0 * k / corners) * std::numbers::pi / 180.0;
            const float radius = k % 2 ? r * Random(0.45f, 0.8f) : r;
            points.push_back({float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a))});
        }
        s.Fills.push_back(TGradientFill{TGradientFill::TKind::Linear, Square(cx, cy, 2 * r, 2 * r, turn),
                                        {{0, Colour(200)}, {255, Colour(90)}}});
        s.Lines.push_back(TLineStyle{uint16_t(Random(2, 14) * kTwips), Colour(uint8_t(Random(160, 255)))});
        Polygon(s, points, 1, 1);
    }

    // A 320 x 200 picture of soft bands, shown 2.6 times its size and turned.
    void AddPicture() {
        auto bitmap = std::make_shared<TPixmap>(320, 200);
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 320; ++x) {
                const double u = x / 320.0, v = y / 200.0;
                const TColor c{uint8_t(128 + 120 * std::sin(6 * u + 2 * v)), uint8_t(128 + 120 * std::cos(5 * v - 3 * u)),
                               uint8_t(128 + 120 * std::sin(4 * (u + v))), 255};
                bitmap->SetPixel(x, y, PackPremultiplied(c));
            }
        TShape& s = NewShape();
        const geom::TMatrix place = Concat(geom::TMatrix::Translate(1100 * kTwips, 380 * kTwips),
                                           Concat(geom::TMatrix::Rotate(-12), geom::TMatrix::Scale(2.6 * kTwips, 2.6 * kTwips)));
        s.Fills.push_back(TBitmapFill{bitmap, place, false, true});
        std::vector<geom::TPointF> corners;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {320.0, 0.0}, {320.0, 200.0}, {0.0, 200.0}}) {
            const geom::TPointF p = place.Apply(geom::TPointF{float(x), float(y)});
            corners.push_back({p.X / kTwips, p.Y / kTwips});
        }
        Polygon(s, corners, 1, 0);
    }

    // An open curve across the stage, stroked only.
    void AddWave(int index) {
        TShape& s = NewShape();
        s.Lines.push_back(TLineStyle{uint16_t((2 + 3 * index) * kTwips), Colour(uint8_t(Random(140, 230)))});
        const float base = 120 + 160 * index, height = Random(40, 140), phase = Random(0, 6);
        geom::TPointF previous{0, base + height * std::sin(phase)};
        for (int k = 1; k <= 96; ++k) {
            const float x = kStageWidth * k / 96;
            const geom::TPointF p{x, float(base + height * std::sin(phase + x / 150))};
            TShapeEdge e;
            e.From = Tw(previous.X, previous.Y);
            e.To = Tw(p.X, p.Y);
            e.Line = 1;
            s.Edges.push_back(e);
            previous = p;
        }
    }

    uint32_t FSeed = 20261213;
    std::vector<std::unique_ptr<TShape>> FShapes;
};

}  // namespace quorlin::bench
