#include "player/runtime/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "player/swf/EditText.h"

namespace quorlin::runtime {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The text with its /* ... */ comments gone; nullopt when one never closes.
std::optional<std::string> WithoutComments(const std::string& css) {
    std::string out;
    for (size_t i = 0; i < css.size();) {
        if (css.compare(i, 2, "/*") == 0) {
            const size_t end = css.find("*/", i + 2);
            if (end == std::string::npos) return std::nullopt;
            out += ' ';
            i = end + 2;
        } else {
            out += css[i++];
        }
    }
    return out;
}

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = s.find(by, from)) != std::string::npos; from = at + 1) parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    return parts;
}

// A value's quotes are no part of it: fontFamily: "Courier New" names the font Courier New.
std::string Unquoted(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The declarations of a rule's body; nullopt when one has no colon or no name.
std::optional<TStyleSheet::TStyle> ParseBody(const std::string& body) {
    TStyleSheet::TStyle style;
    for (const std::string& part : Split(body, ';')) {
        const std::string declaration = Trim(part);
        if (declaration.empty()) continue;
        const size_t colon = declaration.find(':');
        if (colon == std::string::npos) return std::nullopt;
        const std::string name = Trim(declaration.substr(0, colon));
        if (name.empty()) return std::nullopt;
        style.emplace_back(ScriptPropertyName(name), Unquoted(Trim(declaration.substr(colon + 1))));
    }
    return style;
}

void Merge(TStyleSheet::TStyle& into, const TStyleSheet::TStyle& from) {
    for (const auto& [name, value] : from) {
        auto it = std::find_if(into.begin(), into.end(), [&](const auto& p) { return p.first == name; });
        if (it != into.end()) it->second = value;
        else into.emplace_back(name, value);
    }
}

}  // namespace

std::string ScriptPropertyName(const std::string& cssName) {
    std::string out;
    bool upper = false;
    for (char c : cssName) {
        if (c == '-') {
            upper = !out.empty();
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

bool TStyleSheet::ParseCss(const std::string& css) {
    const std::optional<std::string> text = WithoutComments(css);
    if (!text) return false;
    std::vector<std::pair<std::string, TStyle>> rules;
    for (size_t at = 0;;) {
        while (at < text->size() && IsSpace((*text)[at])) ++at;
        if (at == text->size()) break;
        const size_t open = text->find_first_of("{}", at);
        if (open == std::string::npos || (*text)[open] != '{') return false;
        const size_t close = text->find_first_of("{}", open + 1);
        if (close == std::string::npos || (*text)[close] != '}') return false;
        const std::optional<TStyle> style = ParseBody(text->substr(open + 1, close - open - 1));
        if (!style) return false;
        for (const std::string& selector : Split(text->substr(at, open - at), ',')) {
            const std::string name = Trim(selector);
            if (name.empty()) return false;
            rules.emplace_back(name, *style);
        }
        at = close + 1;
    }
    for (auto& [name, style] : rules) {
        auto it = std::find_if(FStyles.begin(), FStyles.end(), [&](const auto& s) { return s.first == name; });
        if (it != FStyles.end()) Merge(it->second, style);
        else FStyles.emplace_back(name, std::move(style));
    }
    return true;
}

const TStyleSheet::TStyle* TStyleSheet::Find(const std::string& name) const {
    for (const auto& [n, style] : FStyles)
        if (n == name) return &style;
    return nullptr;
}

void TStyleSheet::Set(const std::string& name, TStyle style) {
    for (auto& [n, s] : FStyles)
        if (n == name) {
            s = std::move(style);
            return;
        }
    FStyles.emplace_back(name, std::move(style));
}

void TStyleSheet::Remove(const std::string& name) {
    std::erase_if(FStyles, [&](const auto& s) { return s.first == name; });
}

std::vector<std::string> TStyleSheet::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, style] : FStyles) names.push_back(name);
    return names;
}

size_t TStyleSheet::Size() const {
    size_t size = 0;
    for (const auto& [name, style] : FStyles) {
        size += name.size() + sizeof(std::pair<std::string, TStyle>);
        for (const auto& [p, v] : style) size += p.size() + v.size() + sizeof(std::pair<std::string, std::string>);
    }
    return size;
}

namespace {

std::optional<double> LeadingNumber(const std::string& value) {
    const char* begin = value.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    return end != begin && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<uint32_t> HexColor(const std::string& value) {
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(value.c_str() + 1, &end, 16);
    return *end == '\0' ? std::optional<uint32_t>(uint32_t(rgb)) : std::nullopt;
}

std::string FirstFamily(const std::string& families) {
    const std::string first = Unquoted(Trim(families.substr(0, families.find(','))));
    static const std::pair<std::string_view, std::string_view> generic[] = {
        {"mono", "_typewriter"}, {"sans-serif", "_sans"}, {"serif", "_serif"}};
    for (const auto& [css, device] : generic)
        if (first == css) return std::string(device);
    return first;
}

}  // namespace

TStyleFormat FormatOfStyle(const TStyleSheet::TStyle& style) {
    TStyleFormat out;
    TTextFormat& f = out.Format;
    auto flag = [](const std::string& value, const char* on, const char* off, std::optional<bool>& field) {
        if (value == on || value == off) field = value == on;
    };
    for (const auto& [name, value] : style) {
        if (name == "color") {
            if (auto c = HexColor(value)) f.Color = *c;
        } else if (name == "fontFamily") {
            if (std::string face = FirstFamily(value); !face.empty()) f.Font = face;
        } else if (name == "fontSize") {
            if (auto d = LeadingNumber(value); d && *d > 0) f.Size = *d;
        } else if (name == "fontWeight") {
            flag(value, "bold", "normal", f.Bold);
        } else if (name == "fontStyle") {
            flag(value, "italic", "normal", f.Italic);
        } else if (name == "textDecoration") {
            flag(value, "underline", "none", f.Underline);
        } else if (name == "textAlign") {
            if (value == "left") f.Align = swf::TextAlign::Left;
            else if (value == "right") f.Align = swf::TextAlign::Right;
            else if (value == "center") f.Align = swf::TextAlign::Center;
            else if (value == "justify") f.Align = swf::TextAlign::Justify;
        } else if (name == "marginLeft" || name == "marginRight" || name == "textIndent" || name == "leading" ||
                   name == "letterSpacing") {
            const std::optional<double> d = LeadingNumber(value);
            if (!d) continue;
            if (name == "marginLeft") f.LeftMargin = std::max(0.0, *d);
            else if (name == "marginRight") f.RightMargin = std::max(0.0, *d);
            else if (name == "textIndent") f.Indent = *d;
            else if (name == "leading") f.Leading = *d;
            else f.LetterSpacing = *d;
        } else if (name == "display") {
            if (value == "inline") out.Display = TDisplay::Inline;
            else if (value == "block") out.Display = TDisplay::Block;
            else if (value == "none") out.Display = TDisplay::None;
        }
    }
    return out;
}

}  // namespace quorlin::runtime
