#pragma once
// The character and paragraph format of text in a text field, with the fields a script's
// TextFormat has. Every field may be unset: a format read from a range of text leaves
// unset what differs within it, and one applied changes only what it sets. Sizes and
// margins are in pixels, as scripts give them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::runtime {

class TStyleSheet;

struct TTextFormat {
    std::optional<std::string> Font;
    std::optional<double> Size;
    std::optional<uint32_t> Color;  // 0xRRGGBB
    std::optional<bool> Bold, Italic, Underline;
    std::optional<std::string> Url, Target;
    std::optional<uint8_t> Align;  // swf::TextAlign
    std::optional<double> LeftMargin, RightMargin, Indent, Leading;
    // The whole paragraph's indent past the left margin, and whether it is a list item:
    // a bullet before its first line, every line of its text indented past the bullet.
    std::optional<double> BlockIndent;
    std::optional<bool> Bullet;
    // Pixels added after each character.
    std::optional<double> LetterSpacing;

    // This format with the fields other sets put over it.
    TTextFormat Over(const TTextFormat& other) const;
    // This format with every field unset where other differs (or leaves it unset).
    TTextFormat Common(const TTextFormat& other) const;
    bool operator==(const TTextFormat&) const = default;
};

// Text in one format; a field's text is a list of them. Line breaks are '\r'.
struct TTextRun {
    std::string Text;  // UTF-8
    TTextFormat Format;
    bool operator==(const TTextRun&) const = default;
};

// The runs an HTML text makes over a base format: p (align), br, font (face, size,
// color, letterspacing), b, i, u, a (href, target), li (a bulleted paragraph), textformat (leftmargin,
// rightmargin, indent, blockindent, leading) and the entities &lt; &gt; &amp; &quot; &apos; &nbsp; and &#...;. Other tags
// are dropped, their text kept. A paragraph's end and br are line breaks.
// With a style sheet, an element also takes the style named by its tag ("p"), a link
// that of "a:link", and then the one named by its class attribute (".note"); its own attributes go over both, as an
// inline style goes over a sheet's. Any tag with a style holds its text in that format,
// a block one (p and li, or display: block) stands as a paragraph of its own, and one
// with display: none hides its text.
std::vector<TTextRun> ParseHtml(const std::string& html, const TTextFormat& base, const TStyleSheet* sheet = nullptr);
// The HTML text with its white space condensed, as a field with condenseWhite takes it:
// each run of spaces, tabs and line breaks outside the tags becomes one space, and a run
// where a line starts or ends (the text's ends, next to p, br or li) goes altogether.
std::string CondenseHtmlWhite(const std::string& html);
// The runs as HTML in the form a text field gives its htmlText: each paragraph a P with
// its alignment (an LI if bulleted), neighbouring runs of one face, size, colour and link in
// one FONT with its A, and B, I, U around each run.
std::string FormatHtml(const std::vector<TTextRun>& runs);

}  // namespace quorlin::runtime
