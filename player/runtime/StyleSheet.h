#pragma once
// The styles of a TextField.StyleSheet: named styles (a tag such as "p", a class such as
// ".note"), each a list of properties in script form (fontSize for CSS's font-size) with
// their values as text, in the order they were first given.

#include <optional>
#include <string>

#include "player/runtime/TextFormat.h"
#include <utility>
#include <vector>

namespace quorlin::runtime {

class TStyleSheet {
public:
    using TStyle = std::vector<std::pair<std::string, std::string>>;

    // Adds the styles of a CSS text, each property over the same one of a style already
    // there. False, with nothing changed, for text that is not a list of "selectors
    // { property: value; ... }" rules.
    bool ParseCss(const std::string& css);

    const TStyle* Find(const std::string& name) const;
    // The style in place of the one of that name, or a new one at the end.
    void Set(const std::string& name, TStyle style);
    void Remove(const std::string& name);
    void Clear() { FStyles.clear(); }
    std::vector<std::string> Names() const;
    // The text the styles take up, for the memory a sheet accounts for.
    size_t Size() const;

private:
    std::vector<std::pair<std::string, TStyle>> FStyles;
};

// "font-size" as scripts name it, "fontSize"; a name with no hyphen stays as it is.
std::string ScriptPropertyName(const std::string& cssName);

// How an element of styled HTML text stands in its text: in the line (inline), as a
// paragraph of its own (block), or not at all (none).
enum class TDisplay { Inline, Block, None };

// What a style does to the text of an element it applies to: the format it sets and,
// when it says, how the element is displayed. Properties and values that text cannot
// take set nothing: colours only as #RRGGBB, sizes and lengths by the number they start
// with (px and pt alike), a font family's first name with mono, sans-serif and serif as
// the device fonts _typewriter, _sans and _serif.
struct TStyleFormat {
    TTextFormat Format;
    std::optional<TDisplay> Display;
};
TStyleFormat FormatOfStyle(const TStyleSheet::TStyle& style);

}  // namespace quorlin::runtime
