#include "player/runtime/TextRestrict.h"


#include <vector>

namespace quorlin::runtime {

namespace {

// The code points of UTF-8 text; a byte that starts no valid sequence is itself.
std::vector<uint32_t> CodesOf(const std::string& text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        uint32_t code = n == 1 ? b : b & (0xFFu >> (n + 1));
        size_t k = 1;
        for (; k < n && i + k < text.size() && (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80; ++k)
            code = code << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        if (k < n) code = b, k = 1;
        codes.push_back(code);
        i += k;
    }
    return codes;
}

}  // namespace

bool RestrictAllows(const std::optional<std::string>& restrict, uint32_t code) {
    if (!restrict) return true;
    const std::vector<uint32_t> codes = CodesOf(*restrict);
    bool allowed = !codes.empty() && codes.front() == '^';
    bool refusing = false;
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t low = codes[i];
        if (low == '^') {
            refusing = !refusing;
            continue;
        }
        if (low == '\\' && i + 1 < codes.size()) low = codes[++i];
        uint32_t high = low;
        if (i + 2 < codes.size() && codes[i + 1] == '-') {
            i += 2;
            high = codes[i];
            if (high == '\\' && i + 1 < codes.size()) high = codes[++i];
        }
        if (code >= low && code <= high) allowed = !refusing;
    }
    return allowed;
}

}  // namespace quorlin::runtime
