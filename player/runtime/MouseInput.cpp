#include "player/runtime/MouseInput.h"

#include "player/runtime/ButtonInstance.h"
#include "player/runtime/MouseHit.h"

#include <optional>
#include <vector>

namespace quorlin::runtime {

namespace {

namespace ev = swf::ClipEvent;
namespace cond = swf::ButtonCondition;
namespace st = swf::ButtonState;

constexpr uint32_t kPointerEvents =
    ev::Press | ev::Release | ev::ReleaseOutside | ev::RollOver | ev::RollOut | ev::DragOver | ev::DragOut;

}  // namespace

std::shared_ptr<TSpriteInstance> TMouseInput::Live(const std::weak_ptr<TSpriteInstance>& p) {
    auto clip = p.lock();
    return clip && !clip->Removed() ? clip : nullptr;
}

void TMouseInput::Move(double x, double y) {
    FX = x;
    FY = y;
    Track();
}

void TMouseInput::Down() {
    if (FDown) return;
    Track();  // the display list may have moved under a still pointer
    FDown = true;
    if (auto over = Over()) {
        FPressed = over;
        Transition(over, cond::OverUpToOverDown, ev::Press, st::Down);
    }
}

void TMouseInput::Up() {
    if (!FDown) return;
    FDown = false;
    auto pressed = Pressed();
    FPressed.reset();
    if (pressed) {
        if (Over() == pressed) {
            Transition(pressed, cond::OverDownToOverUp, ev::Release, st::Over);
        } else {
            Transition(pressed, cond::OutDownToIdle, ev::ReleaseOutside, st::Up);
            FOver.reset();
        }
    }
    Track();
}

void TMouseInput::Track() {
    auto target = TargetAt(FX, FY);
    auto over = Over();
    if (!FDown) {
        if (target == over) return;
        if (over) Transition(over, cond::OverUpToIdle, ev::RollOut, st::Up);
        FOver = target;
        if (target) Transition(target, cond::IdleToOverUp, ev::RollOver, st::Over);
        return;
    }
    if (auto pressed = Pressed()) {
        const bool inside = target == pressed, wasInside = over == pressed;
        if (inside == wasInside) return;
        if (inside) {
            FOver = pressed;
            Transition(pressed, cond::OutDownToOverDown, ev::DragOver, st::Down);
            return;
        }
        FOver.reset();
        if (!IsMenu(pressed)) {
            Transition(pressed, cond::OverDownToOutDown, ev::DragOut, st::Over);
            return;
        }
        FPressed.reset();
        Transition(pressed, cond::OverDownToIdle, ev::DragOut, st::Up);
    }
    // Down, with nothing held: a menu button the pointer enters takes the press.
    if (target && target != Over() && IsMenu(target)) {
        FPressed = target;
        FOver = target;
        Transition(target, cond::IdleToOverDown, ev::DragOver, st::Down);
    }
}

void TMouseInput::Transition(const std::shared_ptr<TSpriteInstance>& target, uint16_t condition, uint32_t event,
                             uint8_t shown) {
    if (auto* button = dynamic_cast<TButtonInstance*>(target.get())) {
        button->Show(shown);
        TSpriteInstance* parent = button->Parent();
        if (parent && !parent->Removed()) {
            auto owner = std::static_pointer_cast<TSpriteInstance>(parent->shared_from_this());
            for (const TButtonAction& action : button->Button().Actions)
                if (action.Conditions & condition) FPlayer.QueueActions(owner, action.Block);
        }
    } else {
        const char* label = shown == st::Up ? "_up" : shown == st::Over ? "_over" : "_down";
        if (target->Timeline().FrameOfLabel(label)) target->GotoLabel(label, false);
    }
    FPlayer.QueueEvent(target, event);
}

bool TMouseInput::IsMenu(const std::shared_ptr<TSpriteInstance>& target) const {
    auto* button = dynamic_cast<TButtonInstance*>(target.get());
    return button && button->TrackAsMenu();
}

bool TMouseInput::TakesPointer(TSpriteInstance& clip) {
    if (!dynamic_cast<TButtonInstance*>(&clip)) {
        bool handles = false;
        for (uint32_t event = 1; event && !handles; event <<= 1)
            if ((event & kPointerEvents) && FScripts.HasHandler(clip, event)) handles = true;
        if (!handles) return false;
    }
    return FScripts.MouseEnabled(clip);
}

std::shared_ptr<TSpriteInstance> TMouseInput::TargetAt(double x, double y) {
    TSpriteInstance& root = FPlayer.Root();
    const std::optional<geom::TMatrix> inverse = root.Matrix().Inverse();
    if (!inverse) return nullptr;
    double lx, ly;
    inverse->Apply(x * 20.0, y * 20.0, lx, ly);
    return Find(root, lx, ly);
}

std::shared_ptr<TSpriteInstance> TMouseInput::Find(TSpriteInstance& clip, double x, double y) {
    // A copy, topmost first: reading enabled may run a script's getter.
    std::vector<std::shared_ptr<TSpriteInstance>> children;
    for (auto it = clip.Children().rbegin(); it != clip.Children().rend(); ++it)
        if (auto sprite = std::dynamic_pointer_cast<TSpriteInstance>(it->second)) children.push_back(std::move(sprite));
    for (const auto& child : children) {
        if (child->Removed() || !child->Visible() || child->ClipDepth()) continue;
        const std::optional<geom::TMatrix> inverse = child->Matrix().Inverse();
        if (!inverse) continue;
        double cx, cy;
        inverse->Apply(x, y, cx, cy);
        if (TakesPointer(*child)) {
            if (ObjectContains(*child, cx, cy)) return child;
            continue;  // it covers what it holds
        }
        if (dynamic_cast<TButtonInstance*>(child.get())) continue;  // a disabled button
        if (auto found = Find(*child, cx, cy)) return found;
    }
    return nullptr;
}

}  // namespace quorlin::runtime
