#include "player/swf/DoAction.h"

namespace quorlin::swf {

TDoAction ReadDoAction(const TTag& tag) { return {std::vector<uint8_t>(tag.Body.begin(), tag.Body.end())}; }

TTag WriteDoAction(const TDoAction& a) { return {uint16_t(TagCode::DoAction), a.Actions}; }

}  // namespace quorlin::swf
