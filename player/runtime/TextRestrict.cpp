#include "player/runtime/TextRestrict.h"

#include "player/avm1/Utf8.h"

#include <vector>

namespace quorlin::runtime {

bool RestrictAllows(const std::optional<std::string>& restrict, uint32_t code) {
    if (!restrict) return true;
    const std::vector<uint32_t> codes = avm1::Utf8CodePoints(*restrict);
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
