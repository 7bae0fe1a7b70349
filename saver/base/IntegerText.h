#pragma once
// The platform's integer conversions of text: the grammar that settings, the command line
// and form descriptions write their numbers in.

#include <cstdint>
#include <string>

namespace quorlin {

// Signed 32-bit conversion: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x" or "0x" (either case of the x). Nothing may follow.
// Decimal must fit the signed range; hexadecimal may use all 32 bits ($FFFFFFFF is -1).
// Raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(const std::string& text);

// Signed 64-bit conversion with the same grammar; hexadecimal after "$" or "0x".
int64_t StrToInt64(const std::string& text);
bool TryStrToInt64(const std::string& text, int64_t& value);
bool TryStrToInt(const std::string& text, int32_t& value);

}  // namespace quorlin
