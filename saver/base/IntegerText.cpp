/*
 * Converts text to 32- or 64-bit signed integers through one parser that takes leading spaces, an
 * optional sign, an optional hex prefix and then digits. The Try functions return false on bad
 * text and leave their output unchanged. StrToInt and StrToInt64 instead raise EConvertError
 * naming the text. Both widths take $ and 0x as hex prefixes. Only the 32-bit form also takes a
 * bare x.
 */
#include "saver/base/IntegerText.h"

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"

#include <cctype>
#include <limits>

namespace quorlin {

namespace {

enum class HexPrefixes { DollarXAnd0x, DollarAnd0x };

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses the shared grammar into a magnitude; the caller checks the range of its width.
// Returns false for any text that is not a number of that grammar.
bool ParseInteger(const std::string& text, HexPrefixes prefixes, unsigned bits, int64_t& result) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    } else if (prefixes == HexPrefixes::DollarXAnd0x && i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    }
    // An empty text, or a sign or prefix with no digit after it, is rejected here.
    if (i >= text.size()) return false;

    const uint64_t unsignedLimit = bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        // Any character that is not a digit of the base fails the whole text, a trailing space
        // included.
        int digit = hex ? HexDigitValue(text[i]) : (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : -1);
        if (digit < 0) return false;
        const unsigned base = hex ? 16 : 10;
        // Checked before multiplying. For 32 bits the limit is 4294967295, so $FFFFFFFF passes and
        // $100000000 fails.
        if (magnitude > (unsignedLimit - digit) / base) return false;
        magnitude = magnitude * base + digit;
    }

    if (hex) {
        // Hexadecimal fills the whole width: the top bit is the sign.
        int64_t value;
        if (bits == 64) {
            value = static_cast<int64_t>(magnitude);
        } else {
            // For 32 bits, $FFFFFFFF becomes -1 and $80000000 becomes -2147483648. A minus sign
            // then negates that value.
            value = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
        }
        result = negative ? -value : value;
        return true;
    }
    const uint64_t positiveLimit = (uint64_t{1} << (bits - 1)) - 1;
    if (negative) {
        if (magnitude > positiveLimit + 1) return false;
        // Only the negative limit itself takes this path. For 32 bits, -2147483648 gives the int64
        // minimum shifted right by 32, which is -2147483648.
        result = magnitude == positiveLimit + 1 ? std::numeric_limits<int64_t>::min() >> (64 - bits)
                                                : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude > positiveLimit) return false;
        result = static_cast<int64_t>(magnitude);
    }
    return true;
}

[[noreturn]] void RaiseNotInteger(const std::string& text) {
    throw EConvertError(FormatText("'%s' is not a valid integer value", {text}));
}

}  // namespace

bool TryStrToInt(const std::string& text, int32_t& value) {
    int64_t wide = 0;
    if (!ParseInteger(text, HexPrefixes::DollarXAnd0x, 32, wide)) return false;
    // The value already fits: decimal was range-checked and hex was folded into 32 bits.
    value = static_cast<int32_t>(wide);
    return true;
}

bool TryStrToInt64(const std::string& text, int64_t& value) {
    return ParseInteger(text, HexPrefixes::DollarAnd0x, 64, value);
}

int32_t StrToInt(const std::string& text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) RaiseNotInteger(text);
    return value;
}

int64_t StrToInt64(const std::string& text) {
    int64_t value = 0;
    if (!TryStrToInt64(text, value)) RaiseNotInteger(text);
    return value;
}

}  // namespace quorlin
