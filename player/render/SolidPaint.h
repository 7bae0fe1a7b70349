#pragma once

#include "player/render/Color.h"
#include "player/render/Paint.h"

namespace quorlin::render {

class TSolidPaint : public TPaint {
public:
    explicit TSolidPaint(TColor color) : FPixel(PackPremultiplied(color)) {}

    void BlendRow(int32_t y, int32_t x0, int32_t x1, const uint8_t* coverage,
                  uint32_t* dst) const override;
    void BlendSpan(int32_t y, int32_t x0, int32_t x1, uint8_t coverage, uint32_t* dst) const override;
    bool IsOpaque() const override { return (FPixel >> 24) == 255; }

private:
    uint32_t FPixel;
    mutable std::vector<uint8_t> FSpanCoverage;
};

}  // namespace quorlin::render
