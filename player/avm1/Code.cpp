#include "player/avm1/Code.h"

namespace quorlin::avm1 {

TCode TCode::Copy(std::span<const uint8_t> bytes) {
    auto buffer = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    return TCode{buffer, 0, buffer->size()};
}

}  // namespace quorlin::avm1
