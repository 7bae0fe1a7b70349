// The player's text objects: static and edit texts made for their characters, and the
// edit texts that show variables.

#include "player/runtime/EditText.h"
#include "player/runtime/Player.h"
#include "player/runtime/StaticText.h"

namespace quorlin::runtime {

std::shared_ptr<TDisplayObject> TPlayer::CreateTextObject(const TCharacter& character, TSpriteInstance& parent,
                                                          int depth) {
    if (character.Text()) return std::make_shared<TStaticText>(*this, character, &parent, depth);
    if (!character.EditText()) return nullptr;
    auto text = std::make_shared<TEditText>(*this, character, &parent, depth);
    // Watched even without a variable: a script may bind one later.
    WatchText(text);
    text->Refresh();
    return text;
}

void TPlayer::RefreshTexts() {
    std::erase_if(FTexts, [](const std::weak_ptr<TDisplayObject>& text) {
        auto alive = text.lock();
        return !alive || alive->Removed();
    });
    // A variable's getter may run a script that makes more fields: walk a copy.
    const std::vector<std::weak_ptr<TDisplayObject>> texts = FTexts;
    for (const auto& weak : texts)
        if (auto text = std::dynamic_pointer_cast<TEditText>(weak.lock())) text->Refresh();
}

}  // namespace quorlin::runtime
