/*
 * Wraps one FreeType face read from memory, answering glyph lookups, advances, kerning and
 * outlines in unscaled font units. Outlines come from FreeType's outline walk, with bold and
 * italic applied to the loaded outline, and are cached per glyph and style. Each public call takes
 * the face's mutex, because the face and the cache are shared.
 */
#include "player/fonts/DeviceFont.h"

#include "player/fonts/FontError.h"
#include "player/fonts/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <cmath>
#include <mutex>

namespace quorlin::fonts {

namespace {

// A FreeType library instance and a face of it, released in that order.
struct TLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct TFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using TLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, TLibraryDeleter>;
using TFacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, TFaceDeleter>;

// FreeType's outline walk into our segments; cubic curves (of OpenType's CFF outlines)
// become two quadratic ones each, close enough at the sizes text is shown.
struct TWalk {
    // The outline that receives the segments; X and Y track the current point, which the cubic
    // split needs as its start.
    TGlyphOutline* Out;
    double X = 0, Y = 0;

    void Quad(double cx, double cy, double x, double y) {
        Out->Segments.push_back({TOutlineSegment::Quad, x, y, cx, cy});
        X = x;
        Y = y;
    }

    // Each callback returns 0 so that the walk continues.
    static int MoveTo(const FT_Vector* to, void* user) {
        auto* w = static_cast<TWalk*>(user);
        w->X = double(to->x);
        w->Y = double(to->y);
        w->Out->Segments.push_back({TOutlineSegment::Move, w->X, w->Y});
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user) {
        auto* w = static_cast<TWalk*>(user);
        w->X = double(to->x);
        w->Y = double(to->y);
        w->Out->Segments.push_back({TOutlineSegment::Line, w->X, w->Y});
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        static_cast<TWalk*>(user)->Quad(double(control->x), double(control->y), double(to->x), double(to->y));
        return 0;
    }
    static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* w = static_cast<TWalk*>(user);
        const double x0 = w->X, y0 = w->Y, x3 = double(to->x), y3 = double(to->y);
        const double x1 = double(c1->x), y1 = double(c1->y), x2 = double(c2->x), y2 = double(c2->y);
        // Split at the middle, then give each half the quadratic control that matches its
        // ends' tangents on average.
        const double ax = (x0 + x1) / 2, ay = (y0 + y1) / 2, bx = (x1 + x2) / 2, by = (y1 + y2) / 2;
        const double cx = (x2 + x3) / 2, cy = (y2 + y3) / 2, abx = (ax + bx) / 2, aby = (ay + by) / 2;
        const double bcx = (bx + cx) / 2, bcy = (by + cy) / 2, mx = (abx + bcx) / 2, my = (aby + bcy) / 2;
        // Each quadratic control averages the two tangent estimates of its half: for the cubic
        // (0,0),(0,3),(3,3),(3,0) the middle is (1.5,2.25), and the two quadratics get controls
        // (0.1875,2.25) and (2.8125,2.25).
        w->Quad((3 * (ax + abx) - x0 - mx) / 4, (3 * (ay + aby) - y0 - my) / 4, mx, my);
        w->Quad((3 * (bcx + cx) - mx - x3) / 4, (3 * (bcy + cy) - my - y3) / 4, x3, y3);
        return 0;
    }
};

std::string FreeTypeError(const std::string& what, FT_Error error) {
    return what + " (FreeType error " + std::to_string(int(error)) + ")";
}

}  // namespace

// Members are destroyed in reverse order, so the face goes before its library and both go before
// the bytes they read.
struct TDeviceFont::TFace {
    std::vector<uint8_t> Bytes;  // FreeType reads the face from them while it lives
    TLibrary Library;
    TFacePtr Face;
    TGlyphCache Cache;
    std::mutex Lock;

    explicit TFace(size_t cacheBytes) : Cache(cacheBytes) {}
};

TDeviceFont::TDeviceFont(std::string name, std::vector<uint8_t> bytes, size_t cacheBytes)
    : FName(std::move(name)), FFace(std::make_unique<TFace>(cacheBytes)) {
    FFace->Bytes = std::move(bytes);
    FT_Library library = nullptr;
    // Each font starts its own FreeType library; if any later step throws, the members already set
    // are released along with FFace.
    if (FT_Error e = FT_Init_FreeType(&library)) throw EFontError(FreeTypeError("FreeType does not start", e));
    FFace->Library.reset(library);
    FT_Face face = nullptr;
    if (FT_Error e = FT_New_Memory_Face(library, FFace->Bytes.data(), FT_Long(FFace->Bytes.size()), 0, &face))
        throw EFontError(FreeTypeError("the device font " + FName + " is not a font FreeType reads", e));
    FFace->Face.reset(face);
    // Bitmap-only faces, and faces with zero units per em, are refused, because outlines and units
    // per em are what every later answer rests on.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        throw EFontError("the device font " + FName + " has no outlines");
    // Selects the Unicode charmap so that Glyph takes Unicode code points.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    FUnitsPerEm = face->units_per_EM;
    FAscent = face->ascender;
    // Descent is stored as a positive number, and the line gap is what the face's line height
    // leaves over: ascender 1900, descender -500 and height 2500 give a gap of 100, never less
    // than 0.
    FDescent = -double(face->descender);
    FLineGap = std::max(0.0, double(face->height) - FAscent - FDescent);
}

TDeviceFont::~TDeviceFont() = default;

uint32_t TDeviceFont::Glyph(uint32_t code) const {
    std::lock_guard lock(FFace->Lock);
    return FT_Get_Char_Index(FFace->Face.get(), code);
}

double TDeviceFont::Advance(uint32_t glyph, TGlyphStyle style) const {
    std::lock_guard lock(FFace->Lock);
    FT_Fixed advance = 0;
    // A failed lookup gives an advance of 0; a bold glyph is widened by the same strength that
    // Load adds to its outline horizontally.
    if (FT_Get_Advance(FFace->Face.get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance)) return 0;
    return double(advance) + (style.Bold ? BoldStrength() : 0);
}

double TDeviceFont::Kerning(uint32_t left, uint32_t right) const {
    std::lock_guard lock(FFace->Lock);
    FT_Face face = FFace->Face.get();
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{0, 0};
    // Unscaled kerning is in font units; a face without kerning data, or a failed lookup, gives 0.
    if (FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &k)) return 0;
    return double(k.x);
}

std::shared_ptr<const TGlyphOutline> TDeviceFont::Outline(uint32_t glyph, TGlyphStyle style) const {
    std::lock_guard lock(FFace->Lock);
    // The glyph index sits above two style bits, so glyph 5 in bold italic gives key 23 and each
    // style of a glyph is cached separately.
    const uint64_t key = uint64_t(glyph) << 2 | (style.Bold ? 1 : 0) | (style.Italic ? 2 : 0);
    if (auto kept = FFace->Cache.Find(key)) return kept;
    auto outline = Load(glyph, style);
    // Empty outlines for missing or failed glyphs are cached too, so they are not loaded again.
    FFace->Cache.Put(key, outline);
    return outline;
}

// Outline calls this with Lock held; it loads into the face's single glyph slot, which each later
// load overwrites.
std::shared_ptr<const TGlyphOutline> TDeviceFont::Load(uint32_t glyph, TGlyphStyle style) const {
    auto outline = std::make_shared<TGlyphOutline>();
    FT_Face face = FFace->Face.get();
    if (glyph >= uint32_t(face->num_glyphs)) return outline;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return outline;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return outline;
    FT_Outline* o = &face->glyph->outline;
    // Emboldening is horizontal only, by BoldStrength font units, since the outline is unscaled.
    if (style.Bold) FT_Outline_EmboldenXY(o, FT_Pos(BoldStrength()), 0);
    if (style.Italic) {
        // The 16.16 matrix keeps y and shifts x by kItalicSlant times y, so a positive slant leans
        // glyphs to the right.
        const FT_Matrix slant{0x10000, FT_Fixed(kItalicSlant * 0x10000), 0, 0x10000};
        FT_Outline_Transform(o, &slant);
    }
    // The last two fields, shift and delta, are 0, so points reach the callbacks in font units
    // unchanged.
    static const FT_Outline_Funcs kFuncs{&TWalk::MoveTo, &TWalk::LineTo, &TWalk::ConicTo, &TWalk::CubicTo, 0, 0};
    TWalk walk{outline.get()};
    // A failed walk leaves an empty outline rather than a partial one, and shrink_to_fit trims
    // spare capacity from what the cache keeps.
    if (FT_Outline_Decompose(o, &kFuncs, &walk)) outline->Segments.clear();
    outline->Segments.shrink_to_fit();
    return outline;
}

// Read under the lock, because Outline changes the cache.
size_t TDeviceFont::CachedBytes() const {
    std::lock_guard lock(FFace->Lock);
    return FFace->Cache.Bytes();
}

size_t TDeviceFont::CachedGlyphs() const {
    std::lock_guard lock(FFace->Lock);
    return FFace->Cache.Count();
}

}  // namespace quorlin::fonts
