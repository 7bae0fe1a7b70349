// The swfrender tool, run as a user runs it.

#include "ButtonMovie.h"

#include "player/swf/ActionAssembler.h"
#include "player/swf/EditText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct TResult {
    int ExitCode = -1;
    std::string Output;
};

TResult RunTool(const std::string& arguments) {
    const std::string command = std::string(QUORLIN_NATIVE_DIR) + "/swfrender " + arguments + " 2>&1";
    TResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.Output.append(buffer, n);
    const int status = pclose(pipe);
    r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string LineOf(const std::string& output, const std::string& path) {
    const size_t at = output.find(path + " ");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

// Writes a one-frame movie whose frame runs the script.
void WriteScriptMovie(const quorlin::swf::TActionAssembler& script, const std::string& path) {
    using namespace quorlin::runtime::test;
    const std::vector<uint8_t> bytes = MovieBytes({Script(script), Show()});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const std::string Clock = std::string(QUORLIN_MOVIE_DIR) + "/clock.swf";

}  // namespace

TEST(SwfRender, PrintsTheClockAtAFrozenTime) {
    const TResult r = RunTool(Clock + " --vars \"freeze_time=14:05:30\" --frames 10 --time 12:00:00 --print");
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    const struct {
        const char* hand;
        const char* rotation;
    } hands[] = {{".HA1", "rotation 62.5 "}, {".MA1", "rotation 33 "}, {".SA1", "rotation 180 "}};
    for (const auto& h : hands) {
        const size_t at = r.Output.find(h.hand);
        ASSERT_NE(at, std::string::npos) << r.Output;
        const std::string line = r.Output.substr(at, r.Output.find('\n', at) - at);
        EXPECT_NE(line.find(h.rotation), std::string::npos) << line;
        EXPECT_NE(line.find(" visible "), std::string::npos) << line;
    }
    EXPECT_NE(LineOf(r.Output, "_level0.badge").find("depth 2 character 9 sprite x 247 y 385"), std::string::npos)
        << r.Output;
}

TEST(SwfRender, HidesWhatTheVariablesHideAndPlaysOnTheSystemClock) {
    const TResult r = RunTool(Clock + " --vars \"glass_visible=false\" --frames 3 --print");
    ASSERT_EQ(r.ExitCode, 0) << r.Output;
    const size_t at = r.Output.find(".glass ");
    ASSERT_NE(at, std::string::npos) << r.Output;
    EXPECT_NE(r.Output.substr(at, r.Output.find('\n', at) - at).find(" hidden "), std::string::npos);
}

TEST(SwfRender, BadArgumentsAndFilesAreReported) {
    const struct {
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"", 2, "no SWF file"},
        {Clock + " --frames 0", 2, "--frames"},
        {Clock + " --time 25:00:00", 2, "--time"},
        {Clock + " --time 12:00", 2, "--time"},
        {Clock + " --colour red", 2, "unknown argument"},
        {Clock + " --vars", 2, "wants a value"},
        {Clock + " --print --trace-only", 2, "exclude each other"},
        {Clock + " --mouse 'move 1'", 2, "--mouse"},
        {Clock + " --mouse 'down; click'", 2, "\"click\""},
        {Clock + " --keys 'press x'", 2, "--keys"},
        {Clock + " --keys 'key nosuch'", 2, "\"key nosuch\""},
        {"/nonexistent.swf --print", 1, "cannot open"},
        {std::string(QUORLIN_SOURCE_DIR) + "/CMakeLists.txt --print", 1, "CMakeLists.txt"},
    };
    for (const auto& c : cases) {
        const TResult r = RunTool(c.arguments);
        EXPECT_EQ(r.ExitCode, c.exitCode) << c.arguments << "\n" << r.Output;
        EXPECT_NE(r.Output.find(c.message), std::string::npos) << c.arguments << "\n" << r.Output;
    }
}

// A movie that traces two lines around an action the player skips with a log line.
TEST(SwfRender, TraceOnlyWritesTheTracesAndNothingElse) {
    using namespace quorlin;
    swf::TActionAssembler a;
    a.Push({swf::TPushValue::Str("first")}).Op(swf::ActionCode::Trace);
    a.Push({swf::TPushValue::Str("x")}).Op(swf::ActionCode::Call);
    a.Push({swf::TPushValue::Str("second")}).Op(swf::ActionCode::Trace).End();
    const std::string path = ::testing::TempDir() + "/trace-only.swf";
    WriteScriptMovie(a, path);

    const TResult plain = RunTool(path + " --time 12:00:00");
    ASSERT_EQ(plain.ExitCode, 0) << plain.Output;
    EXPECT_NE(plain.Output.find("swfrender: "), std::string::npos) << plain.Output;
    const TResult quiet = RunTool(path + " --time 12:00:00 --trace-only");
    ASSERT_EQ(quiet.ExitCode, 0) << quiet.Output;
    EXPECT_EQ(quiet.Output, "trace: first\ntrace: second\n");
}

// A movie that loads the variables in a file beside it and keeps a shared object in the
// store that --store names: the second run finds what the first one left there when it
// closed, without a flush of its own.
TEST(SwfRender, LoadsFilesBesideTheMovieAndKeepsSharedObjectsInTheStore) {
    using namespace quorlin;
    using swf::ActionCode;
    using swf::TPushValue;
    swf::TActionAssembler onLoad;
    onLoad.Push({TPushValue::Str("ok")}).Op(ActionCode::GetVariable).Op(ActionCode::Trace);
    onLoad.Push({TPushValue::Str("this")}).Op(ActionCode::GetVariable).Push({TPushValue::Str("greeting")});
    onLoad.Op(ActionCode::GetMember).Op(ActionCode::Trace);
    swf::TActionAssembler a;
    // so = SharedObject.getLocal("runs"); trace(so.data.last); so.data.last = "seen";
    a.Push({TPushValue::Str("so"), TPushValue::Str("runs"), TPushValue::Int(1), TPushValue::Str("SharedObject")});
    a.Op(ActionCode::GetVariable).Push({TPushValue::Str("getLocal")}).Op(ActionCode::CallMethod);
    a.Op(ActionCode::SetVariable);
    a.Push({TPushValue::Str("so")}).Op(ActionCode::GetVariable).Push({TPushValue::Str("data")});
    a.Op(ActionCode::GetMember).Push({TPushValue::Str("last")}).Op(ActionCode::GetMember).Op(ActionCode::Trace);
    a.Push({TPushValue::Str("so")}).Op(ActionCode::GetVariable).Push({TPushValue::Str("data")});
    a.Op(ActionCode::GetMember).Push({TPushValue::Str("last"), TPushValue::Str("seen")}).Op(ActionCode::SetMember);
    // lv = new LoadVars(); lv.onLoad = function (ok) {...}; lv.load("vars.txt");
    a.Push({TPushValue::Str("lv"), TPushValue::Int(0), TPushValue::Str("LoadVars")}).Op(ActionCode::NewObject);
    a.Op(ActionCode::SetVariable);
    a.Push({TPushValue::Str("lv")}).Op(ActionCode::GetVariable).Push({TPushValue::Str("onLoad")});
    a.DefineFunction("", {"ok"}, onLoad).Op(ActionCode::SetMember);
    a.Push({TPushValue::Str("vars.txt"), TPushValue::Int(1), TPushValue::Str("lv")}).Op(ActionCode::GetVariable);
    a.Push({TPushValue::Str("load")}).Op(ActionCode::CallMethod).Op(ActionCode::Pop).End();
    const std::string dir = ::testing::TempDir() + "/local-data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/movie");
    const std::string path = dir + "/movie/local.swf";
    WriteScriptMovie(a, path);
    std::ofstream(dir + "/movie/vars.txt") << "greeting=hello+there";

    const std::string arguments = path + " --time 12:00:00 --trace-only --frames 2 --store " + dir + "/store";
    const TResult first = RunTool(arguments);
    ASSERT_EQ(first.ExitCode, 0) << first.Output;
    EXPECT_EQ(first.Output, "trace: undefined\ntrace: true\ntrace: hello there\n");
    const TResult second = RunTool(arguments);
    EXPECT_EQ(second.Output, "trace: seen\ntrace: true\ntrace: hello there\n");
    std::filesystem::remove_all(dir);
}

// --mouse feeds the pointer to a button after the frames: it shows its down state, its
// actions trace, and a "frame" step plays on.
TEST(SwfRender, FeedsThePointerToTheMoviesButtons) {
    using namespace quorlin::runtime::test;
    namespace cond = quorlin::swf::ButtonCondition;
    TTags tags = ColourButton({TraceOn(cond::OverUpToOverDown, "pressed"), TraceOn(cond::OverDownToOverUp, "released")});
    tags.insert(tags.end(), {Place(1, 5, "b", quorlin::swf::TMatrix::Translation(2000, 2000)), Show(),
                             Trace("frame 2"), Show()});
    const std::vector<uint8_t> bytes = MovieBytes(tags, 2);
    const std::string path = ::testing::TempDir() + "/button.swf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    const TResult down = RunTool(path + " --time 12:00:00 --mouse 'move 110 110; down' --print");
    ASSERT_EQ(down.ExitCode, 0) << down.Output;
    const size_t child = down.Output.find("_level0.b.");
    ASSERT_NE(child, std::string::npos) << down.Output;
    EXPECT_NE(down.Output.substr(child, down.Output.find('\n', child) - child).find(" character 3 shape "),
              std::string::npos)
        << down.Output;
    const TResult clicked = RunTool(path + " --time 12:00:00 --trace-only --mouse 'move 110 110;down;up; frame;'");
    ASSERT_EQ(clicked.ExitCode, 0) << clicked.Output;
    EXPECT_EQ(clicked.Output, "trace: pressed\ntrace: released\ntrace: frame 2\n");
}

// --keys types after the pointer's steps, in the order the options come: a click gives the
// field the focus, and what is typed changes its text.
TEST(SwfRender, TypesIntoTheFieldAClickFocused) {
    using namespace quorlin::runtime::test;
    using quorlin::swf::ActionCode;
    quorlin::swf::TDefineEditText field;
    field.Id = 2;
    field.Bounds = {0, 4000, 0, 400};
    quorlin::swf::TActionAssembler changed, script;
    changed.Push({S("f")}).Op(ActionCode::GetVariable).Push({S("text")}).Op(ActionCode::GetMember)
        .Op(ActionCode::Trace).End();
    script.Push({S("f")}).Op(ActionCode::GetVariable).Push({S("onChanged")}).DefineFunction("", {}, changed)
        .Op(ActionCode::SetMember).End();
    const std::vector<uint8_t> bytes =
        MovieBytes({quorlin::swf::WriteDefineEditText(field), Place(1, 2, "f"), Script(script), Show()});
    const std::string path = ::testing::TempDir() + "/typing.swf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const TResult typed =
        RunTool(path + " --time 12:00:00 --trace-only --mouse 'move 5 5; down; up' --keys 'type ab; key backspace; type c'");
    ASSERT_EQ(typed.ExitCode, 0) << typed.Output;
    EXPECT_EQ(typed.Output, "trace: a\ntrace: ab\ntrace: a\ntrace: ac\n");
}
