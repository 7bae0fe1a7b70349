/*
 * Reads and writes colour settings as text. ParseColor first strips leading and trailing blanks
 * and control characters. It then accepts either "#" followed by exactly six hex digits, which
 * goes through RgbToColorref, or an integer, which is cast straight to TColorRef. FormatColor
 * always writes the "#rrggbb" form in lowercase, going through ColorrefToRgb. On any failure
 * ParseColor returns false and leaves color as it was.
 */
#include "saver/settings/ColorText.h"

#include <cstdio>

#include "common/text/ColorOrder.h"

namespace quorlin {

namespace {

// Returns -1 for any character that is not a hex digit, which callers treat as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Blanks and control characters: everything up to and including the space.
std::string TrimControls(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
    return text.substr(first, last - first);
}

// Checking against limit after each digit keeps value at most limit * 16 + 15, so it cannot
// overflow uint64. On failure value may hold a partial result, which callers then ignore.
bool ParseHexDigits(const std::string& digits, uint64_t limit, uint64_t& value) {
    if (digits.empty()) return false;
    value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > limit) return false;
    }
    return true;
}

// A sign goes only with decimal digits; hexadecimal takes all 32 bits ($FFFFFFFF is -1).
bool ParseColorInteger(const std::string& text, int32_t& result) {
    // Example: "$FF" gives 255, and "0xFFFFFFFF" gives -1. Text with a prefix never reaches the
    // decimal path, so "0x-1" fails.
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        const std::string p = prefix;
        if (text.compare(0, p.size(), p) == 0) {
            uint64_t value = 0;
            if (!ParseHexDigits(text.substr(p.size()), 0xFFFFFFFFull, value)) return false;
            result = static_cast<int32_t>(static_cast<uint32_t>(value));
            return true;
        }
    }
    size_t i = 0;
    bool negative = false;
    // text[0] is read without a check because ParseColor only calls this with non-empty text.
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return false;
    // The negative limit is one larger so that "-2147483648" is accepted while "2147483648" fails.
    const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
        if (magnitude > limit) return false;
    }
    // The magnitude is negated in 64 bits because negating 0x80000000 as a 32-bit value would
    // overflow.
    result = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

}  // namespace

bool ParseColor(const std::string& text, TColorRef& color) {
    const std::string trimmed = TrimControls(text);
    if (!trimmed.empty() && trimmed[0] == '#') {
        const std::string digits = trimmed.substr(1);
        uint64_t rgb = 0;
        // Only six digits are accepted, so the short form "#fff" fails.
        if (digits.size() != 6 || !ParseHexDigits(digits, 0xFFFFFFull, rgb)) return false;
        color = RgbToColorref(static_cast<uint32_t>(rgb));
        return true;
    }
    if (trimmed.empty()) return false;
    int32_t value = 0;
    if (!ParseColorInteger(trimmed, value)) return false;
    color = static_cast<TColorRef>(value);
    return true;
}

std::string FormatColor(TColorRef color) {
    // The buffer holds '#', six digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(ColorrefToRgb(color)));
    return text;
}

}  // namespace quorlin
