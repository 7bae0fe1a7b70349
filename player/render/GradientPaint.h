#pragma once
// Linear and radial gradients, with their spread, and radial ones with a focal point. The
// matrix maps the gradient square into pixels (the fill's matrix followed by the shape's).
// Padded ones without a focal point go through the span loops' look-ups; the others find
// each pixel's ramp index themselves, the spread applied before the look-up.

#include "player/render/Gradient.h"
#include "player/geom/Matrix.h"
#include "player/render/Paint.h"

namespace quorlin::render {

class TLinearGradientPaint : public TShaderPaint {
public:
    // Raises RenderError for a singular matrix; callers skip such fills before.
    TLinearGradientPaint(const TGradientRamp& ramp, const geom::TMatrix& gradientToPixels,
                         TGradientSpread spread = TGradientSpread::Pad);

protected:
    void ShadeRun(int32_t y, int32_t x0, int32_t count, uint32_t* out) const override;

private:
    TGradientRamp FRamp;
    geom::TMatrix FPixelsToGradient;
    TGradientSpread FSpread;
};

class TRadialGradientPaint : public TShaderPaint {
public:
    // focal: the focal point along the square's x axis, -1..1 of the radius (held to it).
    TRadialGradientPaint(const TGradientRamp& ramp, const geom::TMatrix& gradientToPixels,
                         TGradientSpread spread = TGradientSpread::Pad, float focal = 0);

protected:
    void ShadeRun(int32_t y, int32_t x0, int32_t count, uint32_t* out) const override;

private:
    TGradientRamp FRamp;
    geom::TMatrix FPixelsToGradient;
    TGradientSpread FSpread;
    double FFocal;
};

// Pixels to gradient units scaled so that the square spans -1..1.
geom::TMatrix GradientInverse(const geom::TMatrix& gradientToPixels);

// A focal gradient's position of the point (u, v) in the unit circle's terms: 0 at the
// focal point (f, 0), 1 on the circle, along the ray from the focal point through it.
double FocalPosition(double u, double v, double f);

}  // namespace quorlin::render
