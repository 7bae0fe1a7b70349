// Characters of UTF-8 text as the String methods and text input count them: a byte that
// starts no valid sequence, or a sequence cut short, is a character of its own.

#include <gtest/gtest.h>

#include "player/avm1/Utf8.h"

using namespace quorlin::avm1;

TEST(Utf8, CodePointsAgreeWithLengthAndCodeAt) {
    struct TCase {
        const char* Name;
        std::string Text;
        std::vector<uint32_t> Codes;
    };
    const std::vector<TCase> cases = {
        {"empty", "", {}},
        {"ascii", "a^-z", {'a', '^', '-', 'z'}},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
        {"stray continuation byte", "a\x80" "b", {'a', 0x80, 'b'}},
        {"sequence cut short by the end", "a\xE2\x82", {'a', 0xE2, 0x82}},
        {"sequence broken by ascii", "\xC3" "A", {0xC3, 'A'}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Utf8CodePoints(c.Text), c.Codes) << c.Name;
        ASSERT_EQ(Utf8Length(c.Text), c.Codes.size()) << c.Name;
        for (size_t i = 0; i < c.Codes.size(); ++i) EXPECT_EQ(Utf8CodeAt(c.Text, i), c.Codes[i]) << c.Name << " at " << i;
    }
}
