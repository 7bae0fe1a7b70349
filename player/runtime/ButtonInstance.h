#pragma once
// A button on the display list. It is a clip without a timeline of its own: its display
// list holds the characters of the state it shows (up when placed, over and down as the
// pointer moves and presses), kept from one state to the next where the same character
// stands at the same depth. Its hit state is never drawn; it is the area the pointer finds.

#include "player/runtime/ButtonDef.h"
#include "player/runtime/SpriteInstance.h"

#include <cstdint>

namespace quorlin::runtime {

class TButtonInstance : public TSpriteInstance {
public:
    TButtonInstance(TPlayer& player, const TCharacter& character, const TButtonDef& button, TSpriteInstance* parent,
                    int depth);

    const TButtonDef& Button() const { return *FButton; }
    // swf::ButtonState::Up, Over or Down.
    uint8_t Shown() const { return FShown; }
    void Show(uint8_t state);
    // Enters its empty frame and shows the up state.
    void EnterFirstFrame() override;
    // Whether a point of the button's own space, in twips, lies in its hit state.
    bool HitArea(double x, double y) const;
    // A menu button takes a press that began elsewhere as the pointer enters it.
    bool TrackAsMenu() const { return FTrackAsMenu; }
    void SetTrackAsMenu(bool menu) { FTrackAsMenu = menu; }

private:
    const TButtonDef* FButton;
    bool FTrackAsMenu;
    uint8_t FShown = 0;
};

}  // namespace quorlin::runtime
