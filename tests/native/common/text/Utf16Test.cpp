#include "common/text/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlin {
namespace {

// Text from each plane and width: ASCII, two-, three- and four-byte UTF-8, the last a
// surrogate pair in UTF-16.
TEST(Utf16, WellFormedTextSurvivesTheRoundTripBothWays) {
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBFz";
    const std::u16string utf16 = u"A\u00E9\u20AC\U0001F600\U0010FFFFz";
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    EXPECT_EQ(Utf8ToUtf16(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

// Each ill-formed part becomes one U+FFFD and the text around it is kept.
TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"byte that starts nothing", "a\xFFz\xC0", u"a\uFFFDz\uFFFD"},
        {"sequence cut by the end", "a\xE2\x82", u"a\uFFFD"},
        {"sequence cut by ASCII", "\xF0\x9F\x98z", u"\uFFFDz"},
        {"overlong slash", "\xC0\xAF/", u"\uFFFD\uFFFD/"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"valid after invalid", "\xE2\x28\xC3\xA9", u"\uFFFD(\u00E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    const char16_t lowFirst[] = {u'a', 0xDC00, 0xD800, u'b', 0};
    EXPECT_EQ(Utf16ToUtf8(lowFirst), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
    const char16_t highAtEnd[] = {u'x', 0xD83D, 0};
    EXPECT_EQ(Utf16ToUtf8(highAtEnd), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quorlin
