#pragma once
// The pointer among the buttons: which button, or clip with a pointer handler (onPress,
// onRelease, onReleaseOutside, onRollOver, onRollOut, onDragOver, onDragOut, or on() blocks
// of those events), lies under it, and the state machine each of them runs as the pointer
// moves and its button goes down and up: idle, over-up, over-down and out-down.
//
//   idle -> over-up          roll over          over-up -> idle          roll out
//   over-up -> over-down     press              over-down -> over-up     release
//   over-down -> out-down    drag out           out-down -> over-down    drag over
//   out-down -> idle         release outside
//
// A menu button (trackAsMenu) has no out-down state: dragged out it goes idle, and it
// takes a press that began elsewhere as the pointer enters it (idle -> over-down, a drag
// over). A button shows its up state when idle, over in over-up and out-down, down in
// over-down; a clip with frames labelled _up, _over and _down goes to them, stopped.
//
// The topmost candidate under the pointer is found in paint order; other content does not
// cover it. A clip that takes the pointer covers what it holds. A candidate that is hidden,
// or whose enabled a script set false, is passed over.
//
// Text fields take the pointer too: an input field, or one whose text may be selected,
// covers what lies under it. A press on one gives it the focus with the caret where the
// pointer went down, and dragging selects; a press elsewhere takes the focus from a
// field. The pointer's look follows what is under it: a hand over a button or clip whose
// useHandCursor is not false, an I-beam over such a field, else the arrow.
//
// A transition queues, on the player, first the button's action blocks for it (they run in
// the button's parent, as a timeline's frame actions do), then the event, which runs the
// on() blocks of a clip and then the handler method of the button or clip. They run behind
// what is queued already, after the clip events and the Mouse listeners of the same input.

#include "player/runtime/Player.h"
#include "player/runtime/Scripts.h"

#include <cstdint>
#include <memory>

namespace quorlin::runtime {

class TEditText;

enum class TCursor { Arrow, Hand, IBeam };

class TMouseInput {
public:
    // Both must outlive the input.
    TMouseInput(TPlayer& player, TScripts& scripts) : FPlayer(player), FScripts(scripts) {}

    // The pointer at a point of the stage, in pixels.
    void Move(double x, double y);
    void Down();
    void Up();
    bool IsDown() const { return FDown; }
    // What lies under a pointer that has not moved may have changed (a frame ran): the
    // roll-overs and roll-outs that makes, as a move would.
    void Recheck();
    TCursor Cursor() const { return FCursor; }
    // What the pointer is over, or has pressed and holds; nullptr for none.
    std::shared_ptr<TSpriteInstance> Over() const { return Live(FOver); }
    std::shared_ptr<TSpriteInstance> Pressed() const { return Live(FPressed); }

private:
    // The topmost of what takes the pointer at a point: a button or clip, or a field.
    struct THit {
        std::shared_ptr<TSpriteInstance> Target;
        std::shared_ptr<TEditText> Text;
        explicit operator bool() const { return Target || Text; }
    };
    static std::shared_ptr<TSpriteInstance> Live(const std::weak_ptr<TSpriteInstance>& p);
    THit TargetAt(double x, double y);
    THit Find(TSpriteInstance& clip, double x, double y);
    std::shared_ptr<TEditText> TextUnder() const;
    // The character boundary of the field under the pointer.
    size_t TextIndexAt(const TEditText& field) const;
    // A press on a field, or elsewhere: the focus and the caret.
    void PressText();
    void UpdateCursor();
    bool TakesPointer(TSpriteInstance& clip);
    bool IsMenu(const std::shared_ptr<TSpriteInstance>& target) const;
    // Roll-outs and roll-overs (or drags) for the candidate now under the pointer.
    void Track();
    // A transition of a candidate: what it shows, its actions and its event.
    void Transition(const std::shared_ptr<TSpriteInstance>& target, uint16_t condition, uint32_t event,
                    uint8_t shown);

    TPlayer& FPlayer;
    TScripts& FScripts;
    std::weak_ptr<TSpriteInstance> FOver;     // over-up, or over-down while pressed
    std::weak_ptr<TSpriteInstance> FPressed;  // over-down or out-down until released
    std::weak_ptr<TEditText> FText;      // the field under the pointer
    std::weak_ptr<TEditText> FSelecting;  // the field a press went down on, till released
    TCursor FCursor = TCursor::Arrow;
    bool FDown = false;
    double FX = 0, FY = 0;  // stage pixels
};

}  // namespace quorlin::runtime
