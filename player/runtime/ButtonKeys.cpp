#include "player/runtime/ButtonKeys.h"

#include "player/runtime/ButtonInstance.h"

#include <utility>
#include <vector>

namespace quorlin::runtime {

namespace {

// Windows virtual keys and the codes buttons give them.
constexpr std::pair<int, uint8_t> kSpecialKeys[] = {
    {0x25, 1},  {0x27, 2},  {0x24, 3},  {0x23, 4},  {0x2D, 5},  {0x2E, 6},  {0x08, 8},
    {0x0D, 13}, {0x26, 14}, {0x28, 15}, {0x21, 16}, {0x22, 17}, {0x09, 18}, {0x1B, 19},
};

void Collect(TSpriteInstance& clip, std::vector<std::shared_ptr<TButtonInstance>>& out) {
    for (const auto& [depth, child] : clip.Children()) {
        if (auto button = std::dynamic_pointer_cast<TButtonInstance>(child)) out.push_back(std::move(button));
        else if (auto sprite = std::dynamic_pointer_cast<TSpriteInstance>(child)) Collect(*sprite, out);
    }
}

}  // namespace

uint8_t ButtonKeyCode(int virtualKey, int ascii) {
    for (const auto& [key, code] : kSpecialKeys)
        if (key == virtualKey) return code;
    return ascii >= 32 && ascii <= 126 ? uint8_t(ascii) : 0;
}

void QueueButtonKeyActions(TPlayer& player, int virtualKey, int ascii) {
    const uint8_t code = ButtonKeyCode(virtualKey, ascii);
    if (code == 0) return;
    std::vector<std::shared_ptr<TButtonInstance>> buttons;
    Collect(player.Root(), buttons);
    for (const auto& button : buttons) {
        TSpriteInstance* parent = button->Parent();
        if (!parent || parent->Removed()) continue;
        auto owner = std::static_pointer_cast<TSpriteInstance>(parent->shared_from_this());
        for (const TButtonAction& action : button->Button().Actions)
            if (action.KeyCode == code) player.QueueActions(owner, action.Block);
    }
}

}  // namespace quorlin::runtime
