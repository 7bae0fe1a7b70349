#include "player/runtime/EditText.h"

#include "player/avm1/AsciiCase.h"
#include "player/runtime/Player.h"
#include "player/runtime/TextDrawing.h"

#include <algorithm>
#include <cmath>

namespace quorlin::runtime {

namespace {

constexpr const char* kDeviceFace = "Times New Roman";

// Each character of the runs with its format.
struct TChar {
    std::string Text;
    const TTextFormat* Format;
};

// Characters of UTF-8 text: the bytes that do not continue a sequence.
size_t CountChars(const std::string& text) {
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

std::vector<TChar> Explode(const std::vector<TTextRun>& runs) {
    std::vector<TChar> out;
    for (const TTextRun& run : runs)
        for (size_t i = 0; i < run.Text.size();) {
            size_t n = 1;
            while (i + n < run.Text.size() && (static_cast<uint8_t>(run.Text[i + n]) & 0xC0) == 0x80) ++n;
            out.push_back({run.Text.substr(i, n), &run.Format});
            i += n;
        }
    return out;
}

std::vector<TTextRun> Merge(const std::vector<std::pair<std::string, TTextFormat>>& chars) {
    std::vector<TTextRun> runs;
    for (const auto& [text, format] : chars) {
        if (!runs.empty() && runs.back().Format == format)
            runs.back().Text += text;
        else
            runs.push_back({text, format});
    }
    return runs;
}

bool SameFace(const std::string& a, const std::string& b) {
    return avm1::SameIgnoringAsciiCase(a, b);
}

swf::TRgba Rgb(uint32_t color) {
    return swf::TRgba{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), 255};
}

const TFontDef* FontOf(const TMovie& movie, const swf::TDefineEditText& def) {
    uint16_t id = def.FontId.value_or(0);
    if (!def.FontId && def.FontClass) id = movie.Exported(*def.FontClass);
    const TCharacter* c = id ? movie.Character(id) : nullptr;
    return c ? c->Font() : nullptr;
}

}  // namespace

const TCharacter& TEditText::ScriptCharacter() {
    static const TCharacter character = [] {
        TCharacter c;
        swf::TDefineEditText def;
        def.ReadOnly = true;  // a dynamic text
        c.Definition = def;
        return c;
    }();
    return character;
}

TEditText::TEditText(TPlayer& player, const TCharacter& character, TSpriteInstance* parent, int depth)
    : TDisplayObject(player, character, parent, depth) {
    static const swf::TDefineEditText kEmpty;
    const swf::TDefineEditText& def = character.EditText() ? *character.EditText() : kEmpty;
    FBox.Include(def.Bounds.XMin, def.Bounds.YMin);
    FBox.Include(def.Bounds.XMax, def.Bounds.YMax);
    FLook.Border = FLook.Background = def.Border;
    FLook.WordWrap = def.WordWrap;
    FLook.Multiline = def.Multiline;
    FLook.Password = def.Password;
    FLook.EmbedFonts = def.UseOutlines;
    FLook.AutoSize = def.AutoSize ? "left" : "none";
    FLook.MaxChars = def.MaxLength.value_or(0);
    const TFontDef* font = FontOf(player.Movie(), def);
    FNewFormat.Font = font ? font->Font.Name : kDeviceFace;
    FNewFormat.Size = def.FontId || def.FontClass ? def.FontHeight / 20.0 : 12.0;
    FNewFormat.Color = def.TextColor ? uint32_t(def.TextColor->R) << 16 | uint32_t(def.TextColor->G) << 8 |
                                           def.TextColor->B
                                     : 0;
    FNewFormat.Bold = font && font->Font.Bold();
    FNewFormat.Italic = font && font->Font.Italic();
    FNewFormat.Underline = false;
    FNewFormat.Url = FNewFormat.Target = "";
    const swf::TEditTextLayout layout = def.Layout.value_or(swf::TEditTextLayout{});
    FNewFormat.Align = layout.Align;
    FNewFormat.LeftMargin = layout.LeftMargin / 20.0;
    FNewFormat.RightMargin = layout.RightMargin / 20.0;
    FNewFormat.Indent = layout.Indent / 20.0;
    FNewFormat.Leading = layout.Leading / 20.0;
    FNewFormat.BlockIndent = 0;
    FNewFormat.Bullet = false;
    FHtml = def.Html;
    FInput = !def.ReadOnly;
    FSelectable = !def.NoSelect;
    FVariable = def.VariableName;
    const std::string initial = def.InitialText.value_or("");
    FRuns = FHtml ? ParseHtml(initial, FNewFormat) : std::vector<TTextRun>{{initial, FNewFormat}};
    if (FHtml) FHtmlSource = initial;
    Relayout();
}

void TEditText::SetBox(const TBounds& box) {
    FBox = box;
    Relayout();
}

std::string TEditText::Text() const {
    std::string text;
    for (const TTextRun& run : FRuns) text += run.Text;
    return text;
}

void TEditText::SetText(const std::string& text) {
    // Line feeds become the field's breaks, as a Flash player stores them.
    std::string stored = text;
    std::replace(stored.begin(), stored.end(), '\n', '\r');
    SetRuns({{stored, FNewFormat}});
    WriteVariable();
}

std::string TEditText::HtmlText() const {
    if (FHtml && FStyleSheet && FHtmlSource) return *FHtmlSource;
    return FHtml ? FormatHtml(FRuns) : Text();
}

void TEditText::SetHtmlText(const std::string& html) {
    if (!FHtml) return SetText(html);
    SetRunsFromHtml(html);
    WriteVariable();
}

void TEditText::SetRunsFromHtml(const std::string& html) {
    SetRuns(ParseHtml(FCondenseWhite ? CondenseHtmlWhite(html) : html, FNewFormat, FStyleSheet.get()));
    FHtmlSource = html;
}

void TEditText::SetStyleSheet(std::shared_ptr<const TStyleSheet> sheet) {
    FStyleSheet = std::move(sheet);
    // Without a sheet the text keeps the formats the last one gave it.
    if (!FStyleSheet) FHtmlSource.reset();
    if (FStyleSheet && FHtml && FHtmlSource) {
        const std::string source = *FHtmlSource;
        SetRunsFromHtml(source);
    }
}

void TEditText::SetHtml(bool html) {
    if (FHtml == html) return;
    FHtml = html;
    Relayout();
}

size_t TEditText::Length() const {
    size_t n = 0;
    for (const TTextRun& run : FRuns) n += CountChars(run.Text);
    return n;
}

TTextFormat TEditText::Format(size_t begin, size_t end) const {
    const std::vector<TChar> chars = Explode(FRuns);
    if (chars.empty()) return FNewFormat;
    begin = std::min(begin, chars.size() - 1);
    end = std::clamp(end, begin + 1, chars.size());
    TTextFormat f = *chars[begin].Format;
    for (size_t i = begin + 1; i < end; ++i) f = f.Common(*chars[i].Format);
    return f;
}

void TEditText::ApplyFormat(const TTextFormat& format, size_t begin, size_t end) {
    std::vector<std::pair<std::string, TTextFormat>> chars;
    for (const TChar& c : Explode(FRuns)) chars.emplace_back(c.Text, *c.Format);
    end = std::min(end, chars.size());
    for (size_t i = begin; i < end; ++i) chars[i].second = chars[i].second.Over(format);
    SetRuns(Merge(chars));
}

void TEditText::SetNewFormat(const TTextFormat& format) { FNewFormat = FNewFormat.Over(format); }

void TEditText::SetLook(const TLook& look) {
    FLook = look;
    Relayout();
}

void TEditText::SetTextColor(uint32_t color) {
    TTextFormat f;
    f.Color = color & 0xFFFFFF;
    FNewFormat = FNewFormat.Over(f);
    ApplyFormat(f, 0, SIZE_MAX);
}

void TEditText::SetScroll(int line) {
    const int scroll = std::clamp(line, 1, MaxScroll());
    if (scroll == FScroll) return;
    FScroll = scroll;
    Redraw();
}

int TEditText::MaxScroll() const {
    // The first line from which the rest all fit in the box.
    const double room = FBox.Height() - 2 * kTextGutter;
    const auto& lines = FLayout.Lines;
    int first = int(lines.size());
    while (first > 1) {
        const TTextLine& top = lines[size_t(first - 2)];
        const TTextLine& last = lines.back();
        if (last.Baseline + last.Descent - (top.Baseline - top.Ascent) > room + 0.5) break;
        --first;
    }
    return std::max(1, first);
}

int TEditText::MaxHScroll() const {
    const double overflow = FLayout.TextWidth - (FBox.Width() - 2 * kTextGutter);
    return overflow > 0 ? int(std::ceil(overflow / 20)) : 0;
}

void TEditText::SetHScroll(int pixels) {
    const int scroll = std::clamp(pixels, 0, MaxHScroll());
    if (scroll == FHScroll) return;
    FHScroll = scroll;
    Redraw();
}

int TEditText::BottomScroll() const {
    const double room = FBox.Height() - 2 * kTextGutter;
    const auto& lines = FLayout.Lines;
    if (lines.empty()) return 1;
    const double top = lines[size_t(FScroll - 1)].Baseline - lines[size_t(FScroll - 1)].Ascent;
    size_t last = size_t(FScroll);
    while (last < lines.size() && lines[last].Baseline + lines[last].Descent - top <= room + 0.5) ++last;
    return int(last);
}

void TEditText::SetVariable(const std::string& name) {
    FVariable = name;
    FShown.reset();
    Refresh();
}

void TEditText::Refresh() {
    if (FVariable.empty() || !Parent() || Removed()) return;
    const std::optional<std::string> value = Player().Scripts().BoundVariable(*Parent(), FVariable);
    if (!value) {
        // An undefined variable takes the field's text, once.
        if (!FShown) WriteVariable();
        return;
    }
    if (value == FShown) return;
    FShown = value;
    std::string stored = *value;
    std::replace(stored.begin(), stored.end(), '\n', '\r');
    if (FHtml) SetRunsFromHtml(stored);
    else SetRuns({{stored, FNewFormat}});
}

void TEditText::WriteVariable() {
    if (FVariable.empty() || !Parent() || Removed()) return;
    FShown = HtmlText();
    Player().Scripts().SetBoundVariable(*Parent(), FVariable, *FShown);
}

void TEditText::SetRuns(std::vector<TTextRun> runs) {
    FRuns = std::move(runs);
    FHtmlSource.reset();
    const size_t length = Length();
    FAnchor = std::min(FAnchor, length);
    FCaret = std::min(FCaret, length);
    Relayout();
}

void TEditText::SetInput(bool input) {
    if (FInput == input) return;
    FInput = input;
    Redraw();
}

void TEditText::SetSelectable(bool selectable) { FSelectable = selectable; }

void TEditText::Select(size_t anchor, size_t caret) {
    const size_t length = Length();
    anchor = std::min(anchor, length);
    caret = std::min(caret, length);
    if (anchor == FAnchor && caret == FCaret) return;
    FAnchor = anchor;
    FCaret = caret;
    if (FFocused) Redraw();
}

void TEditText::SetFocused(bool focused) {
    if (FFocused == focused) return;
    FFocused = focused;
    Redraw();
}

void TEditText::ReplaceText(size_t begin, size_t end, const std::string& text, const TTextFormat& format) {
    std::vector<std::pair<std::string, TTextFormat>> chars;
    for (const TChar& c : Explode(FRuns)) chars.emplace_back(c.Text, *c.Format);
    end = std::min(end, chars.size());
    begin = std::min(begin, end);
    std::string stored = text;
    std::replace(stored.begin(), stored.end(), '\n', '\r');
    std::vector<std::pair<std::string, TTextFormat>> added;
    for (const TChar& c : Explode({{stored, format}})) added.emplace_back(c.Text, format);
    chars.erase(chars.begin() + std::ptrdiff_t(begin), chars.begin() + std::ptrdiff_t(end));
    chars.insert(chars.begin() + std::ptrdiff_t(begin), added.begin(), added.end());
    FAnchor = FCaret = begin + added.size();
    SetRuns(Merge(chars));
    WriteVariable();
}

double TEditText::ScrollShift() const {
    const auto& lines = FLayout.Lines;
    if (lines.empty()) return 0;
    const TTextLine& first = lines[size_t(std::clamp(FScroll, 1, int(lines.size())) - 1)];
    return first.Baseline - first.Ascent - kTextGutter;
}

size_t TEditText::LineOf(size_t index) const {
    const auto& lines = FLayout.Lines;
    for (size_t i = 0; i < lines.size(); ++i)
        if (index < lines[i].End || (i + 1 < lines.size() ? index < lines[i + 1].Begin : true)) return i;
    return lines.empty() ? 0 : lines.size() - 1;
}

double TEditText::CaretX(const TTextLine& line, size_t index) const {
    for (const TPlacedGlyph& g : line.Glyphs)
        if (g.Index >= index) return g.X;
    if (!line.Glyphs.empty()) return line.Glyphs.back().X + line.Glyphs.back().Width;
    // An empty line: where its paragraph's alignment would start the text.
    const uint8_t align = FNewFormat.Align.value_or(swf::TextAlign::Left);
    if (align == swf::TextAlign::Right) return FBox.Width() - kTextGutter;
    if (align == swf::TextAlign::Center) return FBox.Width() / 2;
    return kTextGutter +
           (FNewFormat.LeftMargin.value_or(0) + FNewFormat.BlockIndent.value_or(0) + FNewFormat.Indent.value_or(0)) * 20;
}

size_t TEditText::IndexAt(double x, double y) const {
    const auto& lines = FLayout.Lines;
    if (lines.empty()) return 0;
    // The line the point's height falls on, the first or last one beyond them.
    const double shift = ScrollShift();
    const double ly = y - FBox.YMin + shift;
    size_t at = size_t(std::clamp(FScroll, 1, int(lines.size())) - 1);
    while (at + 1 < lines.size() && ly > lines[at].Baseline + lines[at].Descent) ++at;
    const TTextLine& line = lines[at];
    const double lx = x - FBox.XMin + HScroll() * 20.0;
    for (const TPlacedGlyph& g : line.Glyphs)
        if (lx < g.X + g.Width / 2) return g.Index;
    return line.End;
}

const TFontDef* TEditText::ResolveFont(const TTextFormat& format) const {
    if (!FLook.EmbedFonts) return nullptr;
    if (!FFontsListed) {
        auto& self = const_cast<TEditText&>(*this);
        for (const auto& [id, c] : Player().Movie().Characters())
            if (const TFontDef* font = c.Font(); font && !font->DeviceOnly()) self.FFonts.push_back(font);
        self.FFontsListed = true;
    }
    const std::string face = format.Font.value_or("");
    const TFontDef* named = nullptr;
    for (const TFontDef* font : FFonts) {
        if (!SameFace(font->Font.Name, face)) continue;
        if (font->Font.Bold() == format.Bold.value_or(false) && font->Font.Italic() == format.Italic.value_or(false))
            return font;
        if (!named) named = font;
    }
    return named;
}

void TEditText::Relayout() {
    std::vector<TTextRun> shown = FRuns;
    if (FLook.Password)
        for (TTextRun& run : shown) run.Text = std::string(CountChars(run.Text), '*');
    TLayoutBox box{FBox.Width(), FLook.WordWrap, FLook.Multiline};
    FLayout = LayOutText(shown, box, [this](const TTextFormat& f) { return ResolveFont(f); });
    if (FLook.AutoSize != "none" && !FBox.Empty) {
        const double height = FLayout.TextHeight + 2 * kTextGutter;
        FBox.YMax = FBox.YMin + height;
        if (!FLook.WordWrap) {
            const double width = FLayout.TextWidth + 2 * kTextGutter;
            // The field moves so that its right edge or its middle stays where it was.
            double shift = 0;
            if (FLook.AutoSize == "right") shift = FBox.Width() - width;
            else if (FLook.AutoSize == "center") shift = (FBox.Width() - width) / 2;
            FBox.XMax = FBox.XMin + width;
            if (shift != 0) {
                geom::TMatrix m = Matrix();
                m.Tx += m.A * shift;
                m.Ty += m.B * shift;
                SetMatrix(m);
            }
            // The lines were placed in the old width: once more in the new one.
            FLayout = LayOutText(shown, TLayoutBox{FBox.Width(), false, FLook.Multiline},
                                 [this](const TTextFormat& f) { return ResolveFont(f); });
        }
    }
    FScroll = std::clamp(FScroll, 1, MaxScroll());
    Redraw();
}

bool TEditText::DrawsPastBox() const {
    const auto& lines = FLayout.Lines;
    if (FBox.Empty || lines.empty()) return false;
    const double width = FBox.Width(), height = FBox.Height();
    // The lines Redraw draws: from the scroll on, as many as fit, and the first always.
    const size_t first = size_t(std::clamp(FScroll, 1, int(lines.size())) - 1);
    const double shift = ScrollShift(), room = height - kTextGutter;
    const double hshift = HScroll() * 20.0;
    auto past = [&](const TPlacedGlyph& g) { return g.X - hshift < 0 || g.X - hshift + g.Width > width; };
    for (size_t i = first; i < lines.size(); ++i) {
        const TTextLine& line = lines[i];
        if (i > first && line.Baseline + line.Descent - shift > room + 0.5) break;
        if (line.Baseline - line.Ascent - shift < 0 || line.Baseline + line.Descent - shift > height) return true;
        if (line.Bullet && past(*line.Bullet)) return true;
        if (std::any_of(line.Glyphs.begin(), line.Glyphs.end(), past)) return true;
    }
    return false;
}

void TEditText::Redraw() {
    FDrawing.Clear();
    const double x0 = FBox.XMin, y0 = FBox.YMin, x1 = FBox.XMax, y1 = FBox.YMax;
    if (!FBox.Empty && FLook.Background) {
        swf::TFillStyle fill;
        fill.Color = Rgb(FLook.BackgroundColor);
        FDrawing.BeginFill(fill);
        FDrawing.MoveTo(x0, y0);
        FDrawing.LineTo(x1, y0);
        FDrawing.LineTo(x1, y1);
        FDrawing.LineTo(x0, y1);
        FDrawing.EndFill();
    }
    if (!FBox.Empty && FLook.Border) {
        // A frame of one pixel just inside the box: an outline and a hole in one fill.
        swf::TFillStyle fill;
        fill.Color = Rgb(FLook.BorderColor);
        FDrawing.BeginFill(fill);
        for (const double inset : {0.0, 20.0}) {
            FDrawing.MoveTo(x0 + inset, y0 + inset);
            FDrawing.LineTo(x1 - inset, y0 + inset);
            FDrawing.LineTo(x1 - inset, y1 - inset);
            FDrawing.LineTo(x0 + inset, y1 - inset);
        }
        FDrawing.EndFill();
    }
    FBoxOnly = FDrawing;
    FDeviceText = false;
    if (FFocused && SelectionBegin() < SelectionEnd()) DrawSelection();
    const auto& lines = FLayout.Lines;
    if (!lines.empty()) {
        const size_t first = size_t(std::clamp(FScroll, 1, int(lines.size())) - 1);
        const double shift = ScrollShift(), hshift = HScroll() * 20.0;
        const double room = FBox.Height() - kTextGutter;
        const double textX = FBox.XMin - hshift;  // the text, hscroll pixels to the left
        for (size_t i = first; i < lines.size(); ++i) {
            const TTextLine& line = lines[i];
            if (i > first && line.Baseline + line.Descent - shift > room + 0.5) break;
            const double baseline = y0 + line.Baseline - shift;
            if (const std::optional<TPlacedGlyph>& b = line.Bullet) {
                if (b->Font) DrawGlyph(FDrawing, *b->Font, b->Glyph, textX + b->X, baseline, b->Height, {}, Rgb(b->Color));
                else DrawDeviceGlyph(FDrawing, b->Device, b->Glyph, textX + b->X, baseline, b->Height, {}, Rgb(b->Color));
                FDeviceText |= !b->Font;
            }
            for (const TPlacedGlyph& g : line.Glyphs) {
                const bool selected = FFocused && g.Index >= SelectionBegin() && g.Index < SelectionEnd();
                const swf::TRgba color = Rgb(selected ? 0xFFFFFF : g.Color);
                if (g.Font) DrawGlyph(FDrawing, *g.Font, g.Glyph, textX + g.X, baseline, g.Height, {}, color);
                else DrawDeviceGlyph(FDrawing, g.Device, g.Glyph, textX + g.X, baseline, g.Height, {}, color);
                FDeviceText |= !g.Font;
                if (g.Underline) {
                    swf::TFillStyle fill;
                    fill.Color = color;
                    const double top = baseline + std::max(20.0, g.Height / 16);
                    FDrawing.BeginFill(fill);
                    FDrawing.MoveTo(textX + g.X, top);
                    FDrawing.LineTo(textX + g.X + g.Width, top);
                    FDrawing.LineTo(textX + g.X + g.Width, top + 20);
                    FDrawing.LineTo(textX + g.X, top + 20);
                    FDrawing.EndFill();
                }
            }
        }
    }
    if (FFocused && FInput && FAnchor == FCaret) DrawCaret();
    Changed();
}

// Each visible line's part of the selection: a black box from its ascent to its descent.
void TEditText::DrawSelection() {
    const auto& lines = FLayout.Lines;
    const size_t first = size_t(std::clamp(FScroll, 1, int(lines.size())) - 1);
    const double shift = ScrollShift(), room = FBox.Height() - kTextGutter;
    const size_t begin = SelectionBegin(), end = SelectionEnd();
    swf::TFillStyle fill;
    fill.Color = Rgb(0x000000);
    for (size_t i = first; i < lines.size(); ++i) {
        const TTextLine& line = lines[i];
        if (i > first && line.Baseline + line.Descent - shift > room + 0.5) break;
        double left = 0, right = 0;
        bool any = false;
        for (const TPlacedGlyph& g : line.Glyphs) {
            if (g.Index < begin || g.Index >= end) continue;
            left = any ? std::min(left, g.X) : g.X;
            right = any ? std::max(right, g.X + g.Width) : g.X + g.Width;
            any = true;
        }
        if (!any) continue;
        const double top = FBox.YMin + line.Baseline - line.Ascent - shift;
        const double bottom = FBox.YMin + line.Baseline + line.Descent - shift;
        const double x0 = FBox.XMin - HScroll() * 20.0;
        FDrawing.BeginFill(fill);
        FDrawing.MoveTo(x0 + left, top);
        FDrawing.LineTo(x0 + right, top);
        FDrawing.LineTo(x0 + right, bottom);
        FDrawing.LineTo(x0 + left, bottom);
        FDrawing.EndFill();
    }
}

// A line of one pixel, black, as tall as the caret's line. It does not blink: a still
// frame shows it, the same whenever it is drawn.
void TEditText::DrawCaret() {
    const auto& lines = FLayout.Lines;
    if (lines.empty()) return;
    const size_t at = LineOf(FCaret);
    if (at + 1 < size_t(FScroll) || at + 1 > size_t(BottomScroll())) return;
    const TTextLine& line = lines[at];
    const double shift = ScrollShift();
    const double x = FBox.XMin + std::min(CaretX(line, FCaret) - HScroll() * 20.0, FBox.Width() - kTextGutter / 2);
    const double top = FBox.YMin + line.Baseline - line.Ascent - shift;
    const double bottom = FBox.YMin + line.Baseline + line.Descent - shift;
    swf::TFillStyle fill;
    fill.Color = Rgb(0x000000);
    FDrawing.BeginFill(fill);
    FDrawing.MoveTo(x, top);
    FDrawing.LineTo(x + 20, top);
    FDrawing.LineTo(x + 20, bottom);
    FDrawing.LineTo(x, bottom);
    FDrawing.EndFill();
}

}  // namespace quorlin::runtime
