#include "player/runtime/ButtonInstance.h"

#include "player/runtime/MouseHit.h"
#include "player/runtime/Player.h"

#include <map>
#include <vector>

namespace quorlin::runtime {

TButtonInstance::TButtonInstance(TPlayer& player, const TCharacter& character, const TButtonDef& button,
                                 TSpriteInstance* parent, int depth)
    : TSpriteInstance(player, character, button.Timeline, parent, depth), FButton(&button), FTrackAsMenu(button.TrackAsMenu) {}

void TButtonInstance::EnterFirstFrame() {
    if (CurrentFrame() != 0) return;
    TSpriteInstance::EnterFirstFrame();
    Show(swf::ButtonState::Up);
}

void TButtonInstance::Show(uint8_t state) {
    if (Removed() || state == FShown) return;
    FShown = state;
    // The first record of the state at each depth.
    std::map<int, const TPlaceCommand*> wanted;
    for (const TButtonRecordDef& record : FButton->Records)
        if (record.States & state) wanted.emplace(record.Place.Depth, &record.Place);
    std::vector<int> gone;
    for (const auto& [depth, child] : Children()) {
        auto it = wanted.find(depth);
        if (it == wanted.end() || *it->second->CharacterId != child->CharacterId()) gone.push_back(depth);
    }
    for (int depth : gone) RemoveAt(depth);
    for (const auto& [depth, place] : wanted) {
        if (Removed()) return;
        TPlaceCommand command = *place;
        command.Move = ChildAt(depth) != nullptr;  // the same character: placed anew where it stands
        Place(command);
    }
}

bool TButtonInstance::HitArea(double x, double y) const {
    return CharacterContains(Player().Movie(), Character(), x, y);
}

}  // namespace quorlin::runtime
