// What movies read about the player through their own timeline: $version, the length of
// an exported sound, and text measured outside a field as a field measures it.

#include "RuntimeFixture.h"

#include "player/runtime/ClipObject.h"
#include "player/swf/Font.h"
#include "player/swf/Sound.h"
#include "player/swf/Text.h"
#include "tests/support/TextFixtures.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using TStrings = std::vector<std::string>;

namespace {

swf::TTag Beep(uint16_t id, uint8_t rate, uint32_t samples) {
    swf::TDefineSound s;
    s.Id = id;
    s.Format = 3;
    s.Rate = rate;
    s.Is16Bit = true;
    s.SampleCount = samples;
    s.Data.assign(16, 0);
    return swf::WriteDefineSound(s);
}

}  // namespace

TEST(PlayerInfo, TheRootHoldsTheVersionThatGetVersionGives) {
    TScript s;
    s.Trace("$version").Trace("_level0.$version");
    s.A.Push({S("v"), swf::TPushValue::Int(0), S("getVersion")})
        .Op(swf::ActionCode::CallFunction)
        .Op(swf::ActionCode::SetVariable);
    s.Trace("v");
    TRun run(MakeMovie({s.Tag(), Show()}));
    EXPECT_EQ(run.Tick(), (TStrings{"WIN 8,0,22,0", "WIN 8,0,22,0", "WIN 8,0,22,0"}));
}

TEST(PlayerInfo, AnAttachedSoundReportsItsLengthAndNeverPlays) {
    TScript s;
    s.New("s", "Sound", {})
        .Trace("s.duration")
        .Call("", "s", "attachSound", {S("beep")})
        .Call("", "s", "start", {})
        .Trace("s.duration")
        .Trace("s.position")
        .Call("", "s", "attachSound", {S("clip")})  // no sound: keeps the beep
        .Trace("s.duration")
        .Call("", "s", "attachSound", {S("short")})
        .Trace("s.duration");
    TRun run(MakeMovie({Beep(20, 3, 110250), Export(20, "beep"), Beep(21, 0, 551), Export(21, "short"),
                        Sprite(10, 1, {Show()}), Export(10, "clip"), s.Tag(), Show()}));
    EXPECT_EQ(run.Tick(), (TStrings{"undefined", "2500", "0", "2500", "100"}));
}

TEST(PlayerInfo, TextExtentMeasuresAsATextFieldOfTheFormatDoes) {
    TScript s;
    s.New("f", "TextFormat", {})
        .Set("f", "font", S("Arial"))
        .Set("f", "size", N(20))
        .Call("one", "f", "getTextExtent", {S("Hello world")})
        .Call("wrapped", "f", "getTextExtent", {S("Hello world"), N(60)})
        .Call("", "this", "createTextField", {S("t"), N(1), N(0), N(0), N(500), N(100)})
        .Call("", "t", "setNewTextFormat", {V("f")})
        .Set("t", "text", S("Hello world"))
        .Call("fonts", "TextField", "getFontList", {});
    TRun run(MakeMovie({s.Tag(), Show()}, 1, 8));
    run.Tick();
    EXPECT_EQ(run.Log, TStrings{});
    avm1::TMachine& m = run.Scripts.Machine();
    const avm1::TValue root(run.Scripts.ClipFor(run.Player.Root()));
    auto number = [&](const char* object, const char* name) {
        return m.ToNumber(m.GetMember(m.GetMember(root, object), name));
    };
    EXPECT_EQ(number("one", "width"), number("t", "textWidth"));
    EXPECT_EQ(number("one", "height"), number("t", "textHeight"));
    EXPECT_EQ(number("one", "textFieldWidth"), number("one", "width") + 4);
    EXPECT_EQ(number("one", "textFieldHeight"), number("one", "height") + 4);
    EXPECT_GT(number("one", "ascent"), number("one", "descent"));
    EXPECT_GT(number("one", "descent"), 0);
    EXPECT_LE(number("one", "ascent") + number("one", "descent"), number("one", "height"));
    // Broken to fit 60 pixels, the words take two lines.
    EXPECT_EQ(number("wrapped", "textFieldWidth"), 60);
    EXPECT_LT(number("wrapped", "width"), number("one", "width"));
    EXPECT_GT(number("wrapped", "height"), 1.5 * number("one", "height"));
    EXPECT_EQ(number("one", "width") > 50, true);
    EXPECT_EQ(m.ToString(m.GetMember(root, "fonts")).find("Arial") != std::string::npos, true);
}

namespace {

// Two lines of 20-pixel characters: "ST T" on a baseline at 20 pixels, then "SS" on one
// at 40, its pen going on from where the first line's ended (80 pixels).
swf::TDefineText TwoLineText() {
    swf::TDefineText text;
    text.Id = 2;
    text.Bounds = {0, 4000, 0, 1000};
    swf::TTextRecord first;
    first.FontId = 1;
    first.Height = 400;
    first.YOffset = 400;
    first.Glyphs = {{0, 400}, {1, 400}, {2, 400}, {1, 400}};
    swf::TTextRecord second;
    second.YOffset = 800;
    second.Glyphs = {{0, 400}, {0, 400}, {77, 400}};  // a glyph past the code table: no character
    text.Records = {first, second};
    return text;
}

}  // namespace

TEST(PlayerInfo, ATextSnapshotReadsAndSelectsTheStaticTextOfAClip) {
    const swf::TDefineText text = TwoLineText();
    TScript s;
    s.Call("snap", "this", "getTextSnapshot", {})
        .Call("r", "snap", "getCount", {}).Trace("r")
        .Call("r", "snap", "getText", {N(0), N(6)}).Trace("r")
        .Call("r", "snap", "getText", {N(1), N(4)}).Trace("r")
        .Call("r", "snap", "getText", {N(-5), N(99), N(1)}).Trace("r")
        .Call("r", "snap", "findText", {N(0), S("ts"), N(0)}).Trace("r")
        .Call("r", "snap", "findText", {N(0), S("ts"), N(1)}).Trace("r")
        .Call("r", "snap", "findText", {N(5), S("S"), N(1)}).Trace("r")
        .Call("", "snap", "setSelected", {N(1), N(3), N(1)})
        .Call("r", "snap", "getSelected", {N(0), N(1)}).Trace("r")
        .Call("r", "snap", "getSelected", {N(0), N(2)}).Trace("r")
        .Call("r", "snap", "getSelectedText", {}).Trace("r");
    TRun run(MakeMovie({swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2)), swf::WriteDefineText(text),
                        Place(1, 2), s.Tag(), Show()}));
    EXPECT_EQ(run.Tick(), (TStrings{"6", "ST TSS", "T T", "ST T\nSS", "3", "-1", "5", "false", "true", "T "}));
}

TEST(PlayerInfo, ATextSnapshotFindsTheCharacterAtOrNearAPoint) {
    // hitTestTextNearPos(x, y[, maxDistance]) in the clip's pixels; the text is placed
    // 100 pixels right, so the cells of the first line span x 100 to 180, y 0 to 25.
    const std::pair<std::vector<double>, const char*> cases[] = {
        {{130, 10}, "1"},        // inside the second cell
        {{130, 10, 0}, "1"},     // a distance of 0 asks for a cell that holds the point
        {{185, 30}, "4"},        // the second line's first cell
        {{30, 10}, "-1"},        // left of the text
        {{300, 10, 5}, "-1"},    // no centre within the distance
        {{195, 10, 30}, "4"},    // the nearest centre, on the other line
    };
    TScript s;
    s.Call("snap", "this", "getTextSnapshot", {});
    for (const auto& [args, expected] : cases) {
        std::vector<swf::TPushValue> pushed;
        for (double v : args) pushed.push_back(N(v));
        s.Call("r", "snap", "hitTestTextNearPos", pushed).Trace("r");
    }
    TStrings expected;
    for (const auto& c : cases) expected.push_back(c.second);
    swf::TMatrix right;
    right.TranslateX = 2000;
    const swf::TTag script = s.Tag();
    for (bool metrics : {true, false}) {
        TRun run(MakeMovie({swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2, metrics)),
                            swf::WriteDefineText(TwoLineText()), Place(1, 2, "", right), script, Show()}));
        // A font without metrics lets no point hit its characters.
        EXPECT_EQ(run.Tick(), metrics ? expected : TStrings(std::size(cases), "-1")) << "metrics " << metrics;
    }
}

TEST(PlayerInfo, ATextSnapshotGivesEachCharactersRun) {
    // The text placed 100 pixels right, its first record in half-transparent red; a run
    // is asked for the second character and then for all of them.
    swf::TDefineText text = TwoLineText();
    text.Version = 2;
    text.Records[0].Color = swf::TRgba{255, 0, 0, 128};
    swf::TMatrix right;
    right.TranslateX = 2000;
    TScript s;
    s.Call("snap", "this", "getTextSnapshot", {}).Call("", "snap", "setSelected", {N(1), N(2), N(1)});
    s.Call("runs", "snap", "getTextRunInfo", {N(1), N(2)}).Trace("runs.length");
    for (const char* field : {"indexInRun", "selected", "font", "color", "height", "matrix_a", "matrix_b", "matrix_c",
                              "matrix_d", "matrix_tx", "matrix_ty", "corner0x", "corner0y", "corner1x", "corner1y",
                              "corner2x", "corner2y", "corner3x", "corner3y"})
        s.Trace(std::string("runs.0.") + field);
    // The whole text: the second line keeps the first record's colour, its pen going on
    // from where the first line ended, a line lower.
    s.Call("runs", "snap", "getTextRunInfo", {N(0), N(99)}).Trace("runs.length");
    s.Trace("runs.4.color").Trace("runs.4.matrix_tx").Trace("runs.4.matrix_ty").Trace("runs.4.selected");
    const swf::TTag script = s.Tag();
    for (bool metrics : {true, false}) {
        TRun run(MakeMovie({swf::WriteDefineFont(testsupport::SquareTriangleFont(1, 2, metrics)),
                            swf::WriteDefineText(text), Place(1, 2, "", right), script, Show()}));
        const TStrings traces = run.Tick();
        ASSERT_EQ(traces.size(), 25u);
        SCOPED_TRACE(metrics ? "metrics" : "no metrics");
        EXPECT_EQ(TStrings(traces.begin(), traces.begin() + 12),
                  (TStrings{"1", "1", "true", "Blocks", "2164195328", "20", "1", "0", "0", "1", "120", "20"}));
        // The cell's corners, clockwise from the top left, only for a font with metrics.
        const TStrings corners = metrics ? TStrings{"120", "0", "140", "0", "140", "25", "120", "25"}
                                         : TStrings(8, "undefined");
        EXPECT_EQ(TStrings(traces.begin() + 12, traces.begin() + 20), corners);
        EXPECT_EQ(TStrings(traces.begin() + 20, traces.end()), (TStrings{"6", "2164195328", "180", "40", "false"}));
    }
}
