// Buttons on the display list and the pointer among them: the state each shows, its
// script object, the transitions of its state machine with their actions and handlers
// in order, clips that take the pointer, and damaged button tags.

#include "ButtonMovie.h"

#include "player/runtime/ButtonInstance.h"
#include "player/runtime/RuntimeError.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using TStrings = std::vector<std::string>;
namespace ev = swf::ClipEvent;
namespace cond = swf::ButtonCondition;
using swf::ActionCode;

namespace {

const swf::TMatrix At100 = swf::TMatrix::Translation(2000, 2000);

// The character the button at the depths shows at its depth 1; 0 for none.
uint16_t Shown(TRun& run, std::initializer_list<int> depths) {
    auto* button = dynamic_cast<TButtonInstance*>(run.At(depths));
    TDisplayObject* child = button ? button->ChildAt(1) : nullptr;
    return child ? child->CharacterId() : 0;
}

// object.name = function () { trace(text); }
TScript& Handler(TScript& s, const std::string& object, const std::string& name, const std::string& text) {
    TScript body;
    body.A.Push({S(text)}).Op(ActionCode::Trace);
    return s.Method(object, name, body);
}

}  // namespace

TEST(Button, ShowsItsUpStateAndIsAScriptObjectOfClassButton) {
    TScript s;
    s.A.Push({S("b")}).Op(ActionCode::GetVariable).Op(ActionCode::TypeOf).Op(ActionCode::Trace);
    s.A.Push({S("b")}).Op(ActionCode::GetVariable).Push({S("Button")}).Op(ActionCode::GetVariable)
        .Op(ActionCode::InstanceOf).Op(ActionCode::Trace);
    s.Trace("b._x").Trace("b._alpha").Trace("b._name").Call("d", "b", "getDepth", {}).Trace("d")
        .Trace("b.enabled").Trace("b.useHandCursor").Trace("b.trackAsMenu").Trace("b.gotoAndStop")
        .Set("b", "_alpha", N(50)).Set("b", "trackAsMenu", N(1)).Trace("b.trackAsMenu");
    TTags tags = ColourButton();
    tags.insert(tags.end(), {Place(1, 5, "b", At100), s.Tag(), Show()});
    TRun run(MakeMovie(tags));
    EXPECT_EQ(run.Tick(), (TStrings{"object", "true", "100", "100", "b", "-16383", "true", "true", "false",
                                    "undefined", "true"}));
    auto* button = dynamic_cast<TButtonInstance*>(run.At({1}));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Children().size(), 1u);  // the up state alone: the hit state is not drawn
    EXPECT_EQ(Shown(run, {1}), 1);
    EXPECT_EQ(button->Alpha(), 50);
    EXPECT_TRUE(button->TrackAsMenu());
    EXPECT_TRUE(run.Log.empty());
}

TEST(Button, RunsItsStateMachineWithActionsBeforeHandlersAfterTheMouseListeners) {
    std::vector<swf::TButtonCondAction> actions = {
        TraceOn(cond::IdleToOverUp, "on rollOver"),        TraceOn(cond::OverUpToIdle, "on rollOut"),
        TraceOn(cond::OverUpToOverDown, "on press"),       TraceOn(cond::OverDownToOverUp, "on release"),
        TraceOn(cond::OverDownToOutDown, "on dragOut"),    TraceOn(cond::OutDownToOverDown, "on dragOver"),
        TraceOn(cond::OutDownToIdle, "on releaseOutside"),
    };
    TScript s;
    for (const char* name : {"onRollOver", "onRollOut", "onPress", "onRelease", "onDragOut", "onDragOver",
                             "onReleaseOutside"})
        Handler(s, "b", name, name);
    s.New("l", "Object", {});
    Handler(s, "l", "onMouseDown", "mouse down");
    Handler(s, "l", "onMouseUp", "mouse up");
    s.Call("", "Mouse", "addListener", {V("l")});
    TTags tags = ColourButton(actions);
    tags.insert(tags.end(), {Place(1, 5, "b", At100), s.Tag(), Show()});
    TRun run(MakeMovie(tags));
    run.Tick();

    enum { Move, Down, Up };
    const struct {
        int Input;
        double X, Y;
        TStrings Traces;
        uint16_t Shown;  // 1 up, 2 over, 3 down
    } steps[] = {
        {Move, 110, 110, {"on rollOver", "onRollOver"}, 2},
        {Move, 115, 105, {}, 2},
        {Down, 0, 0, {"mouse down", "on press", "onPress"}, 3},
        {Move, 300, 300, {"on dragOut", "onDragOut"}, 2},
        {Move, 105, 119, {"on dragOver", "onDragOver"}, 3},
        {Up, 0, 0, {"mouse up", "on release", "onRelease"}, 2},
        {Move, 121, 110, {"on rollOut", "onRollOut"}, 1},
        {Move, 110, 110, {"on rollOver", "onRollOver"}, 2},
        {Down, 0, 0, {"mouse down", "on press", "onPress"}, 3},
        {Move, 10, 10, {"on dragOut", "onDragOut"}, 2},
        {Up, 0, 0, {"mouse up", "on releaseOutside", "onReleaseOutside"}, 1},
        {Down, 0, 0, {"mouse down"}, 1},  // pressed outside: the button takes no press
        {Move, 110, 110, {}, 1},
        {Up, 0, 0, {"mouse up", "on rollOver", "onRollOver"}, 2},
    };
    int i = 0;
    for (const auto& step : steps) {
        run.Traces.clear();
        if (step.Input == Move) run.Playback.MouseMove(step.X, step.Y);
        else if (step.Input == Down) run.Playback.MouseDown();
        else run.Playback.MouseUp();
        EXPECT_EQ(run.Traces, step.Traces) << "step " << i;
        EXPECT_EQ(Shown(run, {1}), step.Shown) << "step " << i;
        ++i;
    }
    EXPECT_TRUE(run.Log.empty());
}

TEST(Button, AMenuButtonTakesAPressThatBeganElsewhere) {
    swf::TDefineButton menu;
    menu.Id = 6;
    menu.TrackAsMenu = true;
    menu.Records = {ButtonRecord(swf::ButtonState::Up | swf::ButtonState::HitTest, 1),
                    ButtonRecord(swf::ButtonState::Down, 3)};
    menu.Actions = {TraceOn(cond::IdleToOverDown, "menu dragOver"), TraceOn(cond::OverDownToIdle, "menu dragOut"),
                    TraceOn(cond::OverDownToOverUp, "menu release")};
    TTags tags = ColourButton();
    tags.insert(tags.end(), {swf::WriteDefineButton(menu), Place(1, 5, "b", At100),
                             Place(2, 6, "m", swf::TMatrix::Translation(4000, 2000)), Show()});
    TRun run(MakeMovie(tags));
    run.Tick();
    run.Playback.MouseMove(300, 300);
    run.Playback.MouseDown();
    run.Playback.MouseMove(110, 110);  // a plain button does not take it
    EXPECT_EQ(Shown(run, {1}), 1);
    run.Playback.MouseMove(210, 110);
    EXPECT_EQ(run.Traces, TStrings{"menu dragOver"});
    EXPECT_EQ(Shown(run, {2}), 3);
    run.Traces.clear();
    run.Playback.MouseMove(300, 300);
    EXPECT_EQ(Shown(run, {2}), 1);  // dragged out, a menu button is idle at once
    run.Playback.MouseMove(205, 105);
    run.Playback.MouseUp();
    EXPECT_EQ(run.Traces, (TStrings{"menu dragOut", "menu dragOver", "menu release"}));
    EXPECT_EQ(Shown(run, {2}), 0);  // released over it: its over state, which holds nothing
}

TEST(Button, DefineButtonActionsRunOnReleaseInTheParentBeforeTheFrameTheyGoTo) {
    swf::TActionAssembler release;
    release.Push({S("released")}).Op(ActionCode::Trace).GotoFrame(2).End();  // gotoAndStop(3)
    TTags tags = ColourButton({{cond::OverDownToOverUp, 0, release.Assemble()}}, false);
    swf::TActionAssembler stop;
    stop.Op(ActionCode::Stop).End();
    tags.insert(tags.end(), {swf::WriteDefineButtonCxform({5, swf::TColorTransform{128, 256, 256, 256, 0, 0, 0, 0}}),
                             Place(1, 5, "b", At100), Script(stop), Show(), Show(), Trace("frame 3"), Show()});
    TRun run(MakeMovie(tags, 3));
    run.Tick();
    EXPECT_EQ(run.At({1, 1})->ColorTransform().RedMult, 128);
    run.Playback.MouseMove(110, 110);
    run.Playback.MouseDown();
    EXPECT_TRUE(run.Traces.empty());
    run.Playback.MouseUp();
    EXPECT_EQ(run.Traces, (TStrings{"released", "frame 3"}));
    EXPECT_EQ(run.Player.Root().CurrentFrame(), 3);
}

TEST(Button, ClipsWithPointerHandlersTakeThePointerAfterClipEventsAndListeners) {
    TScript s;
    Handler(s, "c", "onPress", "c onPress");
    s.New("l", "Object", {});
    Handler(s, "l", "onMouseDown", "listener down");
    s.Call("", "Mouse", "addListener", {V("l")});
    TTags tags = ColourButton();
    tags.insert(tags.end(),
                {Sprite(10, 1, {Place(1, 1), Show()}),
                 PlaceWithEvents(1, 10, "c", {{ev::Release, TraceCode("c on(release)")}}),
                 PlaceWithEvents(2, 10, "d", {{ev::MouseDown, TraceCode("d mouseDown")}}),
                 Move(2, swf::TMatrix::Translation(8000, 6000)), Place(3, 5, "b", At100), s.Tag(), Show()});
    TRun run(MakeMovie(tags));
    run.Tick();
    run.Playback.MouseMove(10, 10);
    run.Playback.MouseDown();
    EXPECT_EQ(run.Traces, (TStrings{"d mouseDown", "listener down", "c onPress"}));
    run.Traces.clear();
    run.Playback.MouseUp();
    EXPECT_EQ(run.Traces, TStrings{"c on(release)"});
    ASSERT_EQ(run.Playback.Pointer().Over().get(), run.At({1}));

    // Hidden or disabled, neither takes the pointer; d has no pointer handler.
    TScript off;
    off.Set("c", "_visible", N(0)).Set("b", "enabled", N(0));
    TRun quiet(MakeMovie([&] {
        TTags t = tags;
        t.insert(t.end() - 1, off.Tag());
        return t;
    }()));
    quiet.Tick();
    for (auto [x, y] : {std::pair{10.0, 10.0}, {110.0, 110.0}, {410.0, 310.0}}) {
        quiet.Playback.MouseMove(x, y);
        EXPECT_FALSE(quiet.Playback.Pointer().Over()) << x;
    }
    EXPECT_EQ(Shown(quiet, {3}), 1);
}

TEST(Button, TheTopmostTakesThePointerAndAHitStateMayHoldASprite) {
    swf::TDefineButton top;
    top.Id = 6;
    top.Records = {ButtonRecord(swf::ButtonState::Up, 2), ButtonRecord(swf::ButtonState::HitTest, 10)};
    top.Actions = {TraceOn(cond::IdleToOverUp, "top")};
    TTags tags = ColourButton({TraceOn(cond::IdleToOverUp, "below")});
    tags.insert(tags.end(), {Sprite(10, 1, {Place(1, 1, "", swf::TMatrix::Translation(200, 0)), Show()}),
                             swf::WriteDefineButton(top), Place(1, 5, "b", At100), Place(2, 6, "t", At100), Show()});
    TRun run(MakeMovie(tags));
    run.Tick();
    run.Playback.MouseMove(105, 105);  // on the lower button alone: the sprite's square starts 10 pixels in
    run.Playback.MouseMove(115, 105);
    EXPECT_EQ(run.Traces, (TStrings{"below", "top"}));
}

TEST(Button, KeyPressActionsRunForTheirKeyWhereverThePointerIs) {
    TTags tags = ColourButton({{0, 13, TraceCode("enter").Assemble()}, {0, 'a', TraceCode("a").Assemble()},
                               {0, 1, TraceCode("left").Assemble()}});
    tags.insert(tags.end(), {Place(1, 5, "b", At100), Show()});
    TRun run(MakeMovie(tags));
    run.Tick();
    run.Playback.KeyDown(13, 13);
    run.Playback.KeyUp(13, 13);
    run.Playback.KeyDown(65, 97);
    run.Playback.KeyDown(0x25, 0);
    run.Playback.KeyDown(65, 65);  // a capital: another key
    EXPECT_EQ(run.Traces, (TStrings{"enter", "a", "left"}));
}

TEST(Button, DamagedOrSelfHoldingButtonsAreErrorsOrSkipped) {
    TTags cut = ColourButton();
    cut.back().Body.resize(9);
    try {
        MakeMovie(cut);
        ADD_FAILURE() << "a cut button loaded";
    } catch (const TRuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("DefineButton2"), std::string::npos) << e.what();
    }

    // A button that shows itself, and one that shows a character the movie lacks.
    swf::TDefineButton self;
    self.Id = 7;
    self.Records = {ButtonRecord(swf::ButtonState::Up | swf::ButtonState::HitTest, 7),
                    ButtonRecord(swf::ButtonState::Over, 99, 2)};
    TRun run(MakeMovie({swf::WriteDefineButton(self), Place(1, 7, "b", At100), Show()}));
    run.Tick();
    run.Playback.MouseMove(110, 110);
    ASSERT_FALSE(run.Log.empty());
    EXPECT_NE(run.Log.front().find("nested too deep"), std::string::npos) << run.Log.front();
    EXPECT_FALSE(run.Playback.Pointer().Over());
}
