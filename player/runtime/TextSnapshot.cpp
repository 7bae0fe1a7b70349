// TextSnapshot: the characters of the static texts a clip holds, as MovieClip's
// getTextSnapshot takes them (its own texts, in depth order, each text's records in
// order), read back by their code in the texts' fonts, with a selection scripts set,
// and where each character lies in the clip for hitTestTextNearPos. The selection is
// not drawn.

#include "player/avm1/Array.h"
#include "player/avm1/BuiltinSupport.h"
#include "player/avm1/Utf8.h"
#include "player/runtime/ClipObject.h"
#include "player/runtime/Movie.h"
#include "player/runtime/Player.h"
#include "player/runtime/SpriteInstance.h"
#include "player/runtime/TextFieldObject.h"
#include "player/runtime/TransformParts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::runtime {

using avm1::TArgs;
using avm1::TMachine;
using avm1::TObject;
using avm1::TValue;

namespace {

// Where a character lies in the clip, in pixels: the box of its cell (its advance wide,
// from the font's ascent above the baseline to its descent below) and its centre.
struct TCharacterBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Measured = false;  // its font carries metrics; without them nothing hits it
    double CentreX() const { return (Left + Right) / 2; }
    double CentreY() const { return (Top + Bottom) / 2; }
};

// What getTextRunInfo tells of a character: its font's name, its colour (0xAARRGGBB),
// its height and where its glyph stands in the clip (pixels), and the corners of its cell.
struct TCharacterRun {
    std::string Font;
    uint32_t Color = 0xFF000000u;
    double Height = 0;
    geom::TMatrix Matrix;
    std::array<std::pair<double, double>, 4> Corners{};
};

class TTextSnapshot : public TObject {
public:
    explicit TTextSnapshot(TObject* proto) : TObject(proto) {}

    std::vector<uint32_t> Codes;
    std::vector<bool> LineStarts;  // a character that begins a line after the first
    std::vector<bool> Selected;
    std::vector<TCharacterBox> Boxes;
    std::vector<TCharacterRun> Runs;
};

// A character cell in the text's twips, mapped into the clip and given in pixels.
TCharacterBox CellInClip(const geom::TMatrix& toClip, double left, double right, double top, double bottom) {
    TCharacterBox box{1e300, 1e300, -1e300, -1e300, true};
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
        double cx, cy;
        toClip.Apply(x, y, cx, cy);
        box.Left = std::min(box.Left, cx / 20);
        box.Right = std::max(box.Right, cx / 20);
        box.Top = std::min(box.Top, cy / 20);
        box.Bottom = std::max(box.Bottom, cy / 20);
    }
    return box;
}

// A character's run: its glyph's origin (the pen on the baseline) and its cell's corners
// from the top left round clockwise, in the clip's pixels.
TCharacterRun RunInClip(const geom::TMatrix& toClip, const TFontDef& font, uint32_t color, double height, double left,
                        double right, double top, double bottom, double baseline) {
    TCharacterRun run;
    run.Font = font.Font.Name;
    run.Color = color;
    run.Height = height / 20;
    run.Matrix = geom::Concat(toClip, geom::TMatrix::Translate(left, baseline));
    run.Matrix.Tx /= 20;
    run.Matrix.Ty /= 20;
    const std::pair<double, double> corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (size_t i = 0; i < 4; ++i) {
        toClip.Apply(corners[i].first, corners[i].second, run.Corners[i].first, run.Corners[i].second);
        run.Corners[i].first /= 20;
        run.Corners[i].second /= 20;
    }
    return run;
}

// The characters of one static text: each glyph's code in its record's font, a glyph
// without one passed over; a record that moves down starts a line. Records carry their
// font, height, colour and offsets over to the next, and each glyph moves the pen by its
// advance.
void ReadText(const TMovie& movie, const swf::TDefineText& text, const geom::TMatrix& toClip, TTextSnapshot& into) {
    const TFontDef* font = nullptr;
    std::optional<int> lastY;
    bool lineStart = false;
    double penX = 0, baseline = 0, height = 0;
    uint32_t color = 0xFF000000u;
    for (const swf::TTextRecord& record : text.Records) {
        if (record.Color)
            color = uint32_t(record.Color->A) << 24 | uint32_t(record.Color->R) << 16 | uint32_t(record.Color->G) << 8 |
                    record.Color->B;
        if (record.FontId) {
            const TCharacter* c = movie.Character(*record.FontId);
            font = c ? c->Font() : nullptr;
            height = record.Height;
        }
        if (record.XOffset) penX = *record.XOffset;
        if (record.YOffset) {
            if (lastY && *record.YOffset != *lastY) lineStart = true;
            lastY = *record.YOffset;
            baseline = *record.YOffset;
        }
        for (const swf::TGlyphEntry& glyph : record.Glyphs) {
            const double left = penX;
            penX += glyph.Advance;
            const std::optional<uint16_t> code = font && glyph.Index <= 0xFFFF ? font->Code(uint16_t(glyph.Index)) : std::nullopt;
            if (!code) continue;
            into.LineStarts.push_back(lineStart && !into.Codes.empty());
            into.Codes.push_back(*code);
            const double top = baseline - font->Ascent(height), bottom = baseline + font->Descent(height);
            TCharacterBox box = CellInClip(toClip, left, penX, top, bottom);
            box.Measured = font->Font.Layout.has_value();
            into.Boxes.push_back(box);
            into.Runs.push_back(RunInClip(toClip, *font, color, height, left, penX, top, bottom, baseline));
            lineStart = false;
        }
    }
}

// hitTestTextNearPos: with no distance, the character whose cell holds the point; with
// one, the character whose centre is nearest the point and no farther than it; -1 when
// none is, or when the text's fonts carry no metrics.
double CharacterNear(const TTextSnapshot& s, double x, double y, double maxDistance) {
    if (std::isnan(x) || std::isnan(y)) return -1;
    if (!(maxDistance > 0)) {
        for (size_t i = 0; i < s.Boxes.size(); ++i) {
            const TCharacterBox& b = s.Boxes[i];
            if (b.Measured && x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom) return double(i);
        }
        return -1;
    }
    double best = -1, bestDistance = maxDistance;
    for (size_t i = 0; i < s.Boxes.size(); ++i) {
        const TCharacterBox& b = s.Boxes[i];
        const double distance = std::hypot(x - b.CentreX(), y - b.CentreY());
        // Of two equally near characters, the first wins.
        if (b.Measured && distance <= maxDistance && (best < 0 || distance < bestDistance)) {
            best = double(i);
            bestDistance = distance;
        }
    }
    return best;
}

TTextSnapshot* SnapshotOf(const TValue& self) { return dynamic_cast<TTextSnapshot*>(self.ObjectOrNull()); }

// A [start, end) range of characters from a script's numbers, clamped to the text.
std::pair<size_t, size_t> Range(TMachine& m, TArgs args, size_t count) {
    auto index = [&](size_t i, double fallback) {
        const double v = avm1::IntegerArg(m, args, i, fallback);
        return size_t(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, double(count)));
    };
    const size_t start = index(0, 0), end = index(1, double(count));
    return {start, std::max(start, end)};
}

// The characters of a range, or of its selected part; a line's start brings a new line
// when line endings are asked for.
std::string Text(const TTextSnapshot& s, size_t start, size_t end, bool lineEndings, bool selectedOnly) {
    std::string text;
    for (size_t i = start; i < end; ++i) {
        if (selectedOnly && !s.Selected[i]) continue;
        if (lineEndings && s.LineStarts[i] && !text.empty()) text += '\n';
        text += avm1::Utf8Encode(s.Codes[i]);
    }
    return text;
}

// One character's run object. The corners are given only where the font carries its
// metrics, as only an embedded font's outline bounds the character.
TValue RunInfo(TMachine& m, const TTextSnapshot& s, size_t i) {
    const TCharacterRun& run = s.Runs[i];
    TObject* o = m.NewObject();
    auto set = [&](const char* name, TValue v) { o->Define(name, std::move(v)); };
    set("indexInRun", TValue(double(i)));
    set("selected", TValue(bool(s.Selected[i])));
    set("font", TValue(run.Font));
    set("color", TValue(double(run.Color)));
    set("height", TValue(run.Height));
    const geom::TMatrix& t = run.Matrix;
    const std::pair<const char*, double> matrix[] = {{"matrix_a", t.A}, {"matrix_b", t.B},   {"matrix_c", t.C},
                                                     {"matrix_d", t.D}, {"matrix_tx", t.Tx}, {"matrix_ty", t.Ty}};
    for (const auto& [name, value] : matrix) set(name, TValue(value));
    if (s.Boxes[i].Measured) {
        static constexpr const char* kCorners[4][2] = {
            {"corner0x", "corner0y"}, {"corner1x", "corner1y"}, {"corner2x", "corner2y"}, {"corner3x", "corner3y"}};
        for (size_t c = 0; c < 4; ++c) {
            set(kCorners[c][0], TValue(run.Corners[c].first));
            set(kCorners[c][1], TValue(run.Corners[c].second));
        }
    }
    return TValue(o);
}

uint32_t Folded(uint32_t code) { return code < 0x80 ? uint32_t(std::tolower(int(code))) : code; }

void InstallMethods(TMachine& m, TObject* proto) {
    m.DefineMethod(proto, "getCount", [](TMachine&, const TValue& self, TArgs) {
        TTextSnapshot* s = SnapshotOf(self);
        return s ? TValue(double(s->Codes.size())) : TValue();
    });
    m.DefineMethod(proto, "getText", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        const auto [start, end] = Range(m, args, s->Codes.size());
        return TValue(Text(*s, start, end, m.ToBoolean(avm1::Arg(args, 2)), false));
    });
    // findText(from, text, caseSensitive): where text next begins at or after from, or -1.
    m.DefineMethod(proto, "findText", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        const double from = avm1::IntegerArg(m, args, 0, 0);
        const std::string needle = m.ToString(avm1::Arg(args, 1));
        const bool caseSensitive = m.ToBoolean(avm1::Arg(args, 2));
        std::vector<uint32_t> codes;
        for (size_t i = 0, n = avm1::Utf8Length(needle); i < n; ++i) codes.push_back(avm1::Utf8CodeAt(needle, i));
        const size_t count = s->Codes.size();
        if (codes.empty() || std::isnan(from) || codes.size() > count) return TValue(-1.0);
        m.ChargeElements(count * codes.size());
        for (size_t i = size_t(std::clamp(from, 0.0, double(count))); i + codes.size() <= count; ++i) {
            size_t k = 0;
            while (k < codes.size() && (caseSensitive ? s->Codes[i + k] == codes[k]
                                                      : Folded(s->Codes[i + k]) == Folded(codes[k])))
                ++k;
            if (k == codes.size()) return TValue(double(i));
        }
        return TValue(-1.0);
    });
    m.DefineMethod(proto, "setSelected", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        const auto [start, end] = Range(m, args, s->Codes.size());
        const bool select = m.ToBoolean(avm1::Arg(args, 2));
        std::fill(s->Selected.begin() + std::ptrdiff_t(start), s->Selected.begin() + std::ptrdiff_t(end), select);
        return TValue();
    });
    // Whether any character of the range is selected.
    m.DefineMethod(proto, "getSelected", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        const auto [start, end] = Range(m, args, s->Codes.size());
        return TValue(std::any_of(s->Selected.begin() + std::ptrdiff_t(start),
                                  s->Selected.begin() + std::ptrdiff_t(end), [](bool b) { return b; }));
    });
    m.DefineMethod(proto, "getSelectedText", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        return TValue(Text(*s, 0, s->Codes.size(), m.ToBoolean(avm1::Arg(args, 0)), true));
    });
    m.DefineMethod(proto, "hitTestTextNearPos", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        m.ChargeElements(s->Boxes.size());
        return TValue(CharacterNear(*s, m.ToNumber(avm1::Arg(args, 0)), m.ToNumber(avm1::Arg(args, 1)),
                                    args.size() > 2 ? m.ToNumber(args[2]) : 0.0));
    });
    // getTextRunInfo(begin, end): an object for each character of the range, which counts
    // as getText's does (end is one past the last).
    m.DefineMethod(proto, "getTextRunInfo", [](TMachine& m, const TValue& self, TArgs args) {
        TTextSnapshot* s = SnapshotOf(self);
        if (!s) return TValue();
        const auto [start, end] = Range(m, args, s->Codes.size());
        m.ChargeElements((end - start) * 24);
        std::vector<TValue> items;
        for (size_t i = start; i < end; ++i) items.push_back(RunInfo(m, *s, i));
        return TValue(m.NewArray(std::move(items)));
    });
    // The selection is not drawn, so its colour changes nothing that shows.
    m.DefineMethod(proto, "setSelectColor", [](TMachine&, const TValue&, TArgs) { return TValue(); });
}

}  // namespace

void InstallTextSnapshot(TMachine& m) {
    TObject* proto = m.NewObject();
    InstallMethods(m, proto);
    m.DefineMethod(m.MovieClipPrototype(), "getTextSnapshot", [proto](TMachine& m, const TValue& self, TArgs) {
        auto* clip = dynamic_cast<TRuntimeClip*>(self.ObjectOrNull());
        TSpriteInstance* sprite = clip && clip->Object() ? clip->Object()->AsSprite() : nullptr;
        if (!sprite) return TValue();
        auto* snapshot = m.Heap().Make<TTextSnapshot>(proto);
        for (const auto& [depth, child] : sprite->Children())
            if (const swf::TDefineText* text = child->Character().Text())
                ReadText(sprite->Player().Movie(), *text, geom::Concat(child->Matrix(), MatrixFromSwf(text->Matrix)),
                         *snapshot);
        snapshot->Selected.assign(snapshot->Codes.size(), false);
        m.Account(snapshot->Codes.size() * (sizeof(uint32_t) + 1 + sizeof(TCharacterBox) + sizeof(TCharacterRun)));
        return TValue(snapshot);
    });
}

}  // namespace quorlin::runtime
