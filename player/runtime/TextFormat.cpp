#include "player/runtime/TextFormat.h"

#include "player/avm1/Utf8.h"
#include "player/runtime/StyleSheet.h"
#include "player/swf/EditText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace quorlin::runtime {

namespace {

template <class T>
void Put(std::optional<T>& to, const std::optional<T>& from) {
    if (from) to = from;
}

template <class T>
void Keep(std::optional<T>& mine, const std::optional<T>& other) {
    if (mine != other) mine.reset();
}

// Calls visit(mine, theirs) on each pair of like fields of two formats.
template <typename TVisit>
void PairFields(TTextFormat& mine, const TTextFormat& theirs, TVisit visit) {
    visit(mine.Font, theirs.Font);
    visit(mine.Size, theirs.Size);
    visit(mine.Color, theirs.Color);
    visit(mine.Bold, theirs.Bold);
    visit(mine.Italic, theirs.Italic);
    visit(mine.Underline, theirs.Underline);
    visit(mine.Url, theirs.Url);
    visit(mine.Target, theirs.Target);
    visit(mine.Align, theirs.Align);
    visit(mine.LeftMargin, theirs.LeftMargin);
    visit(mine.RightMargin, theirs.RightMargin);
    visit(mine.Indent, theirs.Indent);
    visit(mine.Leading, theirs.Leading);
    visit(mine.BlockIndent, theirs.BlockIndent);
    visit(mine.Bullet, theirs.Bullet);
    visit(mine.LetterSpacing, theirs.LetterSpacing);
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// name="value", name='value' or name=value pairs of a tag's inside, names lowered.
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& inside) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    while (i < inside.size()) {
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        size_t start = i;
        while (i < inside.size() && inside[i] != '=' && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        std::string name = Lower(inside.substr(start, i - start));
        while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            while (i < inside.size() && std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                start = i;
                while (i < inside.size() && inside[i] != quote) ++i;
                value = inside.substr(start, i - start);
                if (i < inside.size()) ++i;
            } else {
                start = i;
                while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i]))) ++i;
                value = inside.substr(start, i - start);
            }
        }
        if (!name.empty()) out.emplace_back(name, value);
    }
    return out;
}

std::optional<uint8_t> AlignOf(const std::string& value) {
    const std::string v = Lower(value);
    if (v == "left") return swf::TextAlign::Left;
    if (v == "right") return swf::TextAlign::Right;
    if (v == "center") return swf::TextAlign::Center;
    if (v == "justify") return swf::TextAlign::Justify;
    return std::nullopt;
}

std::optional<uint32_t> ColorOf(const std::string& value) {
    if (value.size() < 2 || value[0] != '#') return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(value.c_str() + 1, &end, 16);
    if (*end) return std::nullopt;
    return uint32_t(v & 0xFFFFFF);
}

std::string Entity(const std::string& name) {
    if (name == "lt") return "<";
    if (name == "gt") return ">";
    if (name == "amp") return "&";
    if (name == "quot") return "\"";
    if (name == "apos") return "'";
    if (name == "nbsp") return avm1::Utf8Encode(0xA0);
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char* end = nullptr;
        const unsigned long code = std::strtoul(name.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
        if (!*end && code > 0 && code <= 0x10FFFF) return avm1::Utf8Encode(uint32_t(code));
    }
    return "";
}

class THtmlReader {
public:
    THtmlReader(const TTextFormat& base, const TStyleSheet* sheet) : FSheet(sheet) { FStack.push_back({"", base}); }

    std::vector<TTextRun> Read(const std::string& html) {
        size_t i = 0;
        while (i < html.size()) {
            if (html[i] == '<') {
                const size_t close = html.find('>', i);
                if (close == std::string::npos) break;  // an unfinished tag ends the text
                Tag(html.substr(i + 1, close - i - 1));
                i = close + 1;
            } else if (html[i] == '&') {
                const size_t semi = html.find(';', i);
                const std::string text =
                    semi != std::string::npos && semi - i <= 10 ? Entity(html.substr(i + 1, semi - i - 1)) : "";
                if (text.empty()) {
                    Add("&");
                    ++i;
                } else {
                    Add(text);
                    i = semi + 1;
                }
            } else {
                const size_t next = html.find_first_of("<&", i);
                Add(html.substr(i, next == std::string::npos ? std::string::npos : next - i));
                i = next == std::string::npos ? html.size() : next;
            }
        }
        return std::move(FRuns);
    }

private:
    struct TOpen {
        std::string Name;
        TTextFormat Format;
        bool Block = false;   // breaks the line where it ends
        bool Hidden = false;  // its text, and all within it, is not shown
    };

    void Add(const std::string& text) {
        if (text.empty() || FStack.back().Hidden) return;
        const TTextFormat& f = FStack.back().Format;
        if (!FRuns.empty() && FRuns.back().Format == f)
            FRuns.back().Text += text;
        else
            FRuns.push_back({text, f});
    }

    void Break() { Add("\r"); }

    void Tag(const std::string& inside) {
        if (inside.empty()) return;
        const bool closing = inside[0] == '/';
        const std::string body = closing ? inside.substr(1) : inside;
        size_t nameEnd = 0;
        while (nameEnd < body.size() && !std::isspace(static_cast<unsigned char>(body[nameEnd])) && body[nameEnd] != '/')
            ++nameEnd;
        const std::string name = Lower(body.substr(0, nameEnd));
        if (name == "br" || name == "sbr") {
            Break();
            return;
        }
        if (closing) {
            // A paragraph's break keeps the paragraph's format.
            size_t open = 0;
            for (size_t k = FStack.size(); k-- > 1 && !open;)
                if (FStack[k].Name == name) open = k;
            if (open ? FStack[open].Block : (name == "p" || name == "li")) {
                if (open) std::swap(FStack.back(), FStack[open]);  // break in the closing element's format
                Break();
                if (open) std::swap(FStack.back(), FStack[open]);
            }
            if (open) FStack.resize(open);
            return;
        }
        TTextFormat f = FStack.back().Format;
        for (const auto& [key, value] : Attributes(body.substr(nameEnd))) {
            if (name == "p" && key == "align") {
                if (auto a = AlignOf(value)) f.Align = a;
            } else if (name == "font") {
                if (key == "face") f.Font = value;
                if (key == "letterspacing" && !value.empty()) f.LetterSpacing = std::atof(value.c_str());
                if (key == "color")
                    if (auto c = ColorOf(value)) f.Color = c;
                if (key == "size" && !value.empty()) {
                    const double size = std::atof(value.c_str());
                    // +n and -n change the size in effect.
                    if (value[0] == '+' || value[0] == '-') f.Size = f.Size.value_or(12) + size;
                    else if (size > 0) f.Size = size;
                }
            } else if (name == "a") {
                if (key == "href") f.Url = value;
                if (key == "target") f.Target = value;
            } else if (name == "textformat") {
                const double v = std::atof(value.c_str());
                if (key == "leftmargin") f.LeftMargin = v;
                if (key == "rightmargin") f.RightMargin = v;
                if (key == "indent") f.Indent = v;
                if (key == "leading") f.Leading = v;
                if (key == "blockindent") f.BlockIndent = v;
            }
        }
        if (name == "b") f.Bold = true;
        if (name == "i") f.Italic = true;
        if (name == "u") f.Underline = true;
        if (name == "li") f.Bullet = true;
        bool container = name == "p" || name == "font" || name == "a" || name == "b" || name == "i" ||
                         name == "u" || name == "li" || name == "textformat" || name == "span";
        TOpen element{name, f, name == "p" || name == "li", FStack.back().Hidden};
        if (FSheet && Styled(element, body.substr(nameEnd), body.substr(0, nameEnd))) container = true;
        // A new paragraph starts on a line of its own.
        if (element.Block && !element.Hidden && !FRuns.empty() && FRuns.back().Text.back() != '\r') Break();
        if (container && body.back() != '/') FStack.push_back(std::move(element));
    }

    // Puts the sheet's styles for the element's tag and class under the format its own
    // attributes gave; says whether the sheet had a style for it.
    bool Styled(TOpen& element, const std::string& attributes, const std::string& writtenName) {
        const TStyleSheet::TStyle* byTag = FSheet->Find(element.Name);
        if (!byTag && writtenName != element.Name) byTag = FSheet->Find(writtenName);
        // A link not under the pointer, which is what a picture shows, takes a:link too.
        const TStyleSheet::TStyle* byState = element.Name == "a" ? FSheet->Find("a:link") : nullptr;
        const TStyleSheet::TStyle* byClass = nullptr;
        for (const auto& [key, value] : Attributes(attributes))
            if (key == "class" && !value.empty()) byClass = FSheet->Find("." + value);
        if (!byTag && !byState && !byClass) return false;
        const TTextFormat& outer = FStack.back().Format;
        TTextFormat styled = outer;
        for (const TStyleSheet::TStyle* style : {byTag, byState, byClass}) {
            if (!style) continue;
            const TStyleFormat s = FormatOfStyle(*style);
            styled = styled.Over(s.Format);
            if (s.Display) {
                element.Block = *s.Display == TDisplay::Block;
                element.Hidden = FStack.back().Hidden || *s.Display == TDisplay::None;
            }
        }
        // What the element's attributes set (they differ from the enclosing format) stays.
        TTextFormat own = element.Format;
        PairFields(own, outer, [](auto& mine, const auto& theirs) {
            if (mine == theirs) mine.reset();
        });
        element.Format = styled.Over(own);
        return true;
    }

    const TStyleSheet* FSheet;
    std::vector<TOpen> FStack;
    std::vector<TTextRun> FRuns;
};

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

const char* AlignName(uint8_t align) {
    switch (align) {
        case swf::TextAlign::Right: return "RIGHT";
        case swf::TextAlign::Center: return "CENTER";
        case swf::TextAlign::Justify: return "JUSTIFY";
        default: return "LEFT";
    }
}

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

TTextFormat TTextFormat::Over(const TTextFormat& o) const {
    TTextFormat f = *this;
    PairFields(f, o, [](auto& mine, const auto& theirs) { Put(mine, theirs); });
    return f;
}

TTextFormat TTextFormat::Common(const TTextFormat& o) const {
    TTextFormat f = *this;
    PairFields(f, o, [](auto& mine, const auto& theirs) { Keep(mine, theirs); });
    return f;
}

std::vector<TTextRun> ParseHtml(const std::string& html, const TTextFormat& base, const TStyleSheet* sheet) {
    std::vector<TTextRun> runs = THtmlReader(base, sheet).Read(html);
    // The break that closes the last paragraph makes no empty line of its own.
    if (!runs.empty() && !runs.back().Text.empty() && runs.back().Text.back() == '\r') {
        runs.back().Text.pop_back();
        if (runs.back().Text.empty()) runs.pop_back();
    }
    return runs;
}

namespace {

// The attributes that one FONT element of htmlText carries; kerning is not kept by this
// player's formats, so it is always the default.
std::string FontOpening(const TTextFormat& f) {
    char color[8];
    std::snprintf(color, sizeof color, "%06X", unsigned(f.Color.value_or(0)));
    return "<FONT FACE=\"" + Escape(f.Font.value_or("")) + "\" SIZE=\"" + Number(f.Size.value_or(12)) + "\" COLOR=\"#" +
           color + "\" LETTERSPACING=\"" + Number(f.LetterSpacing.value_or(0)) + "\" KERNING=\"0\">";
}

bool SameFont(const TTextFormat& a, const TTextFormat& b) {
    return a.Font == b.Font && a.Size == b.Size && a.Color == b.Color && a.LetterSpacing == b.LetterSpacing;
}

bool SameLink(const TTextFormat& a, const TTextFormat& b) { return a.Url == b.Url && a.Target == b.Target; }

bool IsLink(const TTextFormat& f) { return f.Url && !f.Url->empty(); }

}  // namespace

std::string FormatHtml(const std::vector<TTextRun>& runs) {
    std::string out;
    bool open = false;
    const char* closing = "</P>";
    // The FONT (and A) element still open in the paragraph, so that neighbouring runs in
    // the same face, size and colour share one, as a Flash player writes them.
    std::optional<TTextFormat> font;
    auto closeFont = [&]() {
        if (!font) return;
        if (IsLink(*font)) out += "</A>";
        out += "</FONT>";
        font.reset();
    };
    auto openParagraph = [&](const TTextFormat& f) {
        if (f.Bullet.value_or(false)) {
            out += "<LI>";
            closing = "</LI>";
        } else {
            out += std::string("<P ALIGN=\"") + AlignName(f.Align.value_or(swf::TextAlign::Left)) + "\">";
            closing = "</P>";
        }
        open = true;
    };
    auto piece = [&](const TTextFormat& f, const std::string& text) {
        if (!open) openParagraph(f);
        if (text.empty()) return;
        if (font && !(SameFont(*font, f) && SameLink(*font, f))) closeFont();
        if (!font) {
            out += FontOpening(f);
            if (IsLink(f)) out += "<A HREF=\"" + Escape(*f.Url) + "\" TARGET=\"" + Escape(f.Target.value_or("")) + "\">";
            font = f;
        }
        std::string inner = Escape(text);
        if (f.Underline.value_or(false)) inner = "<U>" + inner + "</U>";
        if (f.Italic.value_or(false)) inner = "<I>" + inner + "</I>";
        if (f.Bold.value_or(false)) inner = "<B>" + inner + "</B>";
        out += inner;
    };
    for (const TTextRun& run : runs) {
        size_t start = 0;
        for (;;) {
            const size_t br = run.Text.find_first_of("\r\n", start);
            piece(run.Format, run.Text.substr(start, br == std::string::npos ? std::string::npos : br - start));
            if (br == std::string::npos) break;
            closeFont();
            out += closing;
            open = false;
            start = br + 1;
        }
    }
    if (!open && !runs.empty()) openParagraph(runs.back().Format);
    closeFont();
    if (open) out += closing;
    return out;
}

}  // namespace quorlin::runtime
