#pragma once
// The pixels of a script's BitmapData, shared with what shows them (an attached bitmap,
// a bitmap fill). Pixels are 32-bit words, alpha in the top byte and red, green, blue
// below it, each colour premultiplied by alpha: the renderer's own layout, so drawing one
// is a copy. A colour that a script writes is premultiplied when stored and divided back
// when read, so a translucent colour reads back as near as 8 bits keep it. An opaque
// surface keeps every pixel's alpha at 255. Coordinates outside the surface read 0 and
// write nothing. Revision changes with every write, so a viewer knows to copy again.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorlin::avm1 {

class TBitmapSurface {
public:
    // The largest side a script may ask for, as Flash 8 players allow.
    static constexpr int kMaxSide = 2880;

    // All pixels fillArgb; the size must be within 1 .. kMaxSide (the caller checks).
    TBitmapSurface(int width, int height, bool transparent, uint32_t fillArgb);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Transparent() const { return FTransparent; }
    bool Disposed() const { return FPixels.empty(); }
    uint64_t Revision() const { return FRevision; }
    size_t Bytes() const { return FPixels.size() * 4; }
    const uint32_t* Pixels() const { return FPixels.data(); }
    uint32_t* Row(int y) { return FPixels.data() + size_t(y) * size_t(FWidth); }
    const uint32_t* Row(int y) const { return FPixels.data() + size_t(y) * size_t(FWidth); }
    // After writing through Row: the viewers' copies are stale.
    void Touch() { ++FRevision; }

    // Straight (not premultiplied) ARGB, 0 outside.
    uint32_t GetArgb(int x, int y) const;
    void SetArgb(int x, int y, uint32_t argb);
    // Sets the colour and keeps the pixel's alpha.
    void SetRgb(int x, int y, uint32_t rgb);
    // The rectangle (clipped) filled with one colour.
    void FillRect(int x, int y, int width, int height, uint32_t argb);
    // The 4-connected area of the colour at (x, y) painted with argb.
    void FloodFill(int x, int y, uint32_t argb);
    // The source's rectangle (clipped to both) copied to (toX, toY); with mergeAlpha the
    // source is composed over what is here, else its pixels replace these (an opaque
    // surface keeps alpha 255 either way). The source may be this surface.
    void CopyPixels(const TBitmapSurface& source, int x, int y, int width, int height, int toX, int toY,
                    bool mergeAlpha);
    // Frees the pixels: the size reads 0 and nothing draws from it any more.
    void Dispose();

    // A stored word for a straight colour, as this surface stores it.
    uint32_t Store(uint32_t argb) const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < FWidth && y < FHeight; }

    int FWidth;
    int FHeight;
    bool FTransparent;
    std::vector<uint32_t> FPixels;
    uint64_t FRevision = 1;
};

}  // namespace quorlin::avm1
