#include "player/runtime/TextLayout.h"

#include "player/swf/EditText.h"

#include <algorithm>
#include <optional>

namespace quorlin::runtime {

namespace {

// A device font's advance and extent, as a share of the size: no outlines to measure.
constexpr double kDeviceAdvance = 0.5, kDeviceSpace = 0.25, kDeviceAscent = 0.9, kDeviceDescent = 0.22;

double AscentOf(const TPlacedGlyph& g) {
    return g.Font ? g.Font->Ascent(g.Height) : g.Device ? g.Device.Ascent(g.Height) : g.Height * kDeviceAscent;
}

double DescentOf(const TPlacedGlyph& g) {
    return g.Font ? g.Font->Descent(g.Height) : g.Device ? g.Device.Descent(g.Height) : g.Height * kDeviceDescent;
}

struct TChar {
    uint32_t Code = 0;
    const TTextFormat* Format = nullptr;
    size_t Index = 0;
};

struct TParagraphLook {
    uint8_t Align = swf::TextAlign::Left;
    // twips; the left margin takes in the block indent and a list item's bullet
    double LeftMargin = 0, RightMargin = 0, Indent = 0, Leading = 0;
    std::optional<TPlacedGlyph> Bullet;  // X from the box's left
};

// A glyph with the line height it needs.
struct TMeasured {
    TPlacedGlyph Glyph;
    double Ascent = 0, Descent = 0;
};

class TLayouter {
public:
    TLayouter(const TLayoutBox& box, const TFontResolver& fonts) : FBox(box), FFonts(fonts) {}

    // start: the index of the paragraph's first character, where an empty one stands.
    void Paragraph(const std::vector<TChar>& chars, const TTextFormat& first, size_t start) {
        const TParagraphLook look = LookOf(first, start);
        const double inner = FBox.Width - 2 * kTextGutter - look.LeftMargin - look.RightMargin;
        bool firstLine = true;
        TTextLine line;
        NewLine(line, first, start);
        size_t lastSpace = SIZE_MAX;  // glyph index in line after which it may break
        double x = look.Indent;
        uint32_t previous = 0;
        const TFontDef* previousFont = nullptr;
        TDeviceFace previousDevice;
        uint16_t previousGlyph = 0;
        for (const TChar& c : chars) {
            const std::optional<TMeasured> measured = Measure(c.Code, *c.Format, c.Index);
            // A character the font lacks takes no room and draws nothing.
            if (!measured) continue;
            TPlacedGlyph g = measured->Glyph;
            g.Space = c.Code == ' ';
            const double ascent = measured->Ascent, descent = measured->Descent;
            const TFontDef* font = g.Font;
            if (font && font == previousFont) x += font->Kerning(uint16_t(previous), uint16_t(c.Code), g.Height);
            if (!font && g.Device && !previousFont && previousDevice == g.Device)
                x += g.Device.Kerning(previousGlyph, g.Glyph, g.Height);
            const double limit = inner - (firstLine ? look.Indent : 0);
            if (FBox.WordWrap && !line.Glyphs.empty() && c.Code != ' ' && x + g.Width - (firstLine ? look.Indent : 0) > limit) {
                // Back to the last space, or break the word where it overflows.
                std::vector<TPlacedGlyph> carried;
                if (lastSpace != SIZE_MAX) {
                    carried.assign(line.Glyphs.begin() + std::ptrdiff_t(lastSpace + 1), line.Glyphs.end());
                    line.End = line.Glyphs[lastSpace].Index;
                    line.Glyphs.resize(lastSpace);  // the space itself goes
                } 
                Finish(line, look, firstLine, false);
                firstLine = false;
                NewLine(line, first, carried.empty() ? c.Index : carried.front().Index);
                x = 0;
                lastSpace = SIZE_MAX;
                const double shift = carried.empty() ? 0 : carried.front().X;
                for (TPlacedGlyph& k : carried) {
                    k.X -= shift;
                    x = k.X + k.Width;
                    Grow(line, k, AscentOf(k), DescentOf(k));
                    line.Glyphs.push_back(k);
                    line.End = k.Index + 1;
                }
            }
            g.X = x;
            x += g.Width;
            if (c.Code == ' ') lastSpace = line.Glyphs.size();
            Grow(line, g, ascent, descent);
            line.Glyphs.push_back(g);
            line.End = c.Index + 1;
            previous = c.Code;
            previousFont = font;
            previousDevice = g.Device;
            previousGlyph = g.Glyph;
        }
        Finish(line, look, firstLine, true);
    }

    TTextLayout Take() {
        FLayout.TextHeight = FY;
        return std::move(FLayout);
    }

private:
    // The glyph of a character in a format, placed at 0, and the height its line needs;
    // none where the character's embedded or device font lacks it.
    std::optional<TMeasured> Measure(uint32_t code, const TTextFormat& f, size_t index) const {
        std::optional<TMeasured> m = MeasureGlyph(code, f, index);
        // Letter spacing widens each character's advance by its pixels (narrows, below zero).
        if (m && f.LetterSpacing) m->Glyph.Width += *f.LetterSpacing * 20;
        return m;
    }

    std::optional<TMeasured> MeasureGlyph(uint32_t code, const TTextFormat& f, size_t index) const {
        const double size = f.Size.value_or(12) * 20;
        const TFontDef* font = FFonts ? FFonts(f) : nullptr;
        TMeasured m;
        TPlacedGlyph& g = m.Glyph;
        g.Height = size;
        g.Color = f.Color.value_or(0);
        g.Underline = f.Underline.value_or(false);
        g.Index = index;
        if (font) {
            const std::optional<uint16_t> glyph = code <= 0xFFFF ? font->Glyph(uint16_t(code)) : std::nullopt;
            if (!glyph) return std::nullopt;
            g.Font = font;
            g.Glyph = *glyph;
            g.Width = font->Advance(*glyph, size);
            m.Ascent = font->Ascent(size);
            m.Descent = font->Descent(size);
            return m;
        }
        const TDeviceFace device = DeviceFace(f.Font.value_or(""), f.Bold.value_or(false), f.Italic.value_or(false));
        if (device) {
            const std::optional<uint16_t> glyph = device.Glyph(code);
            if (!glyph) return std::nullopt;
            g.Device = device;
            g.Glyph = *glyph;
            g.Width = device.Advance(*glyph, size);
            m.Ascent = device.Ascent(size);
            m.Descent = device.Descent(size);
            return m;
        }
        g.Width = size * (code == ' ' ? kDeviceSpace : kDeviceAdvance);
        m.Ascent = size * kDeviceAscent;
        m.Descent = size * kDeviceDescent;
        return m;
    }

    // A list item's bullet stands at the paragraph's left edge, in its first format, and
    // its text is indented by the bullet and a space: the reference leaves the bullet's
    // room to the player, and this keeps it as tight as a typed bullet would be.
    TParagraphLook LookOf(const TTextFormat& f, size_t start) const {
        TParagraphLook look{f.Align.value_or(swf::TextAlign::Left),
                            (f.LeftMargin.value_or(0) + f.BlockIndent.value_or(0)) * 20, f.RightMargin.value_or(0) * 20,
                            f.Indent.value_or(0) * 20, f.Leading.value_or(0) * 20, std::nullopt};
        if (!f.Bullet.value_or(false)) return look;
        const std::optional<TMeasured> bullet = Measure(0x2022, f, start);
        const std::optional<TMeasured> space = Measure(' ', f, start);
        const double room = (bullet ? bullet->Glyph.Width : 0) + (space ? space->Glyph.Width : 0);
        if (bullet) {
            look.Bullet = bullet->Glyph;
            look.Bullet->X = kTextGutter + look.LeftMargin;
        }
        look.LeftMargin += room;
        return look;
    }

    void NewLine(TTextLine& line, const TTextFormat& first, size_t begin) {
        line = {};
        line.Begin = line.End = begin;
        // An empty line is as tall as its paragraph's font.
        const double size = first.Size.value_or(12) * 20;
        const TFontDef* font = FFonts ? FFonts(first) : nullptr;
        const TDeviceFace device = font ? TDeviceFace{}
                                        : DeviceFace(first.Font.value_or(""), first.Bold.value_or(false),
                                                     first.Italic.value_or(false));
        line.Ascent = font ? font->Ascent(size) : device ? device.Ascent(size) : size * kDeviceAscent;
        line.Descent = font ? font->Descent(size) : device ? device.Descent(size) : size * kDeviceDescent;
        FLineEmpty = true;
    }

    void Grow(TTextLine& line, const TPlacedGlyph&, double ascent, double descent) {
        if (FLineEmpty) {
            line.Ascent = ascent;
            line.Descent = descent;
            FLineEmpty = false;
        }
        line.Ascent = std::max(line.Ascent, ascent);
        line.Descent = std::max(line.Descent, descent);
    }

    // last: the paragraph's last line, which justified text leaves as it is.
    void Finish(TTextLine& line, const TParagraphLook& look, bool firstLine, bool last) {
        // Trailing spaces take no room at the end of a line.
        double width = 0;
        for (const TPlacedGlyph& g : line.Glyphs) width = std::max(width, g.X + g.Width);
        const double start = line.Glyphs.empty() ? 0 : line.Glyphs.front().X;
        line.Width = width - start;
        const double inner = FBox.Width - 2 * kTextGutter - look.LeftMargin - look.RightMargin -
                             (firstLine ? look.Indent : 0);
        double offset = kTextGutter + look.LeftMargin + (firstLine ? look.Indent : 0) - start;
        if (look.Align == swf::TextAlign::Right) offset += std::max(0.0, inner - line.Width);
        if (look.Align == swf::TextAlign::Center) offset += std::max(0.0, inner - line.Width) / 2;
        for (TPlacedGlyph& g : line.Glyphs) g.X += offset;
        if (look.Align == swf::TextAlign::Justify && !last) Justify(line, inner - line.Width);
        if (firstLine) line.Bullet = look.Bullet;
        line.Leading = look.Leading;
        if (!FLayout.Lines.empty()) FY += FLayout.Lines.back().Leading;
        line.Baseline = kTextGutter + FY + line.Ascent;
        FY += line.Ascent + line.Descent;
        FLayout.TextWidth = std::max(FLayout.TextWidth, line.Width + look.LeftMargin + look.RightMargin +
                                                            (firstLine ? look.Indent : 0));
        FLayout.Lines.push_back(std::move(line));
    }

    // A wrapped line of justified text spread to fill its width: the room left over shared
    // out among its spaces, each word moved on by the shares of the spaces before it.
    static void Justify(TTextLine& line, double room) {
        size_t spaces = 0;
        for (const TPlacedGlyph& g : line.Glyphs) spaces += g.Space;
        if (spaces == 0 || !(room > 0)) return;
        const double share = room / double(spaces);
        double shift = 0;
        for (TPlacedGlyph& g : line.Glyphs) {
            g.X += shift;
            if (g.Space) shift += share;
        }
    }

    TLayoutBox FBox;
    const TFontResolver& FFonts;
    TTextLayout FLayout;
    double FY = 0;
    bool FLineEmpty = true;
};

// The code point at i, which moves past it; a byte that starts no valid sequence is itself.
uint32_t NextCode(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b = byte(i);
    const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length <= 1 || i + length > s.size()) return byte(i++);
    uint32_t code = b & (0xFF >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return byte(i++);
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    i += length;
    return code;
}

}  // namespace

TTextLayout LayOutText(const std::vector<TTextRun>& runs, const TLayoutBox& box, const TFontResolver& fonts) {
    TLayouter layouter(box, fonts);
    std::vector<TChar> paragraph;
    static const TTextFormat kNone;
    const TTextFormat* first = runs.empty() ? &kNone : &runs.front().Format;
    size_t index = 0, start = 0;
    for (const TTextRun& run : runs) {
        for (size_t i = 0; i < run.Text.size(); ++index) {
            const uint32_t code = NextCode(run.Text, i);
            if (code == '\r' || code == '\n') {
                // A field of one line shows its text on one line.
                if (!box.Multiline) continue;
                layouter.Paragraph(paragraph, *first, start);
                paragraph.clear();
                first = &run.Format;
                start = index + 1;
                continue;
            }
            if (paragraph.empty()) first = &run.Format;
            paragraph.push_back({code, &run.Format, index});
        }
    }
    layouter.Paragraph(paragraph, *first, start);
    return layouter.Take();
}

}  // namespace quorlin::runtime
