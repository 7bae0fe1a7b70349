/*
 * Case folding and case-insensitive comparison: locale-aware through CompareStringA on Windows,
 * ASCII folding elsewhere.
 */
#include "saver/base/TextCase.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorlin {

std::string LowerCaseAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool SameText(const std::string& a, const std::string& b) {
#ifdef _WIN32
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
#else
    // Off Windows only A to Z fold, so other letters must match byte for byte.
    return LowerCaseAscii(a) == LowerCaseAscii(b);
#endif
}

}  // namespace quorlin
