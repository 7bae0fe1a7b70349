#pragma once
// UTF-8 <-> UTF-16. Text that is not well formed is never refused: each ill-formed part (a
// stray byte, a sequence cut short, an overlong or surrogate encoding, a lone surrogate) turns
// into one U+FFFD, as the platform's own converters do, so the rest of the text survives.

#include <string>
#include <string_view>

namespace quorlin {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

#ifdef _WIN32
// The platform's wide strings are UTF-16.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline std::wstring Utf8ToWide(std::string_view text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return std::wstring(wide.begin(), wide.end());
}

inline std::string WideToUtf8(std::wstring_view text) {
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
#endif

}  // namespace quorlin
