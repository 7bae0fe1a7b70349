// The full-screen saver on a desktop of two monitors (scripts/two-monitor-display: a
// 1280 x 1024 primary and a 1024 x 768 one beside it): every pixel of both belongs to the
// saver while it runs, and input over either ends it. The display and the Wine prefix are
// the suite's own, so that no other test's screen or desktop is in the way.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ScrRunner.h"
#include "tests/e2e/Screen.h"

using namespace quorlin::e2e;
using namespace std::chrono_literals;

namespace {

constexpr TRgb kStoredColour{0x10, 0x20, 0x30};
constexpr int kPrimaryWidth = 1280, kPrimaryHeight = 1024;
constexpr int kSecondWidth = 1024, kSecondHeight = 768;

std::string DisplayScript() { return std::string(QUORLIN_SOURCE_DIR) + "/scripts/two-monitor-display"; }

// Environment variables set for the life of the object and put back after it.
class TEnvironment {
public:
    void Set(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        FSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~TEnvironment() {
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

class Monitors : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Display = Shell(DisplayScript() + " start");
        while (!Display.empty() && (Display.back() == '\n' || Display.back() == '\r')) Display.pop_back();
    }
    static void TearDownTestSuite() {
        if (!Display.empty()) Shell(DisplayScript() + " stop " + Display);
        Display.clear();
    }

    void SetUp() override {
        ASSERT_FALSE(Display.empty()) << "the two-monitor display did not start (root and Xorg's dummy driver needed)";
        FEnvironment.Set("DISPLAY", Display);
        FPrefix = std::string(QUORLIN_BUILD_DIR) + (WinArch() == "win64" ? "/wineprefix64-monitors" : "/wineprefix-monitors");
        FEnvironment.Set(WinArch() == "win64" ? "QUORLIN_WINEPREFIX64" : "QUORLIN_WINEPREFIX", FPrefix);
        // A wineserver left from an earlier display would answer from that one.
        Shell("WINEPREFIX='" + FPrefix + "' wineserver -k");
        Layout("right");
    }
    void TearDown() override {
        if (FRun.valid()) MakeSureItEnds(FRun);
        FColour.reset();
        Shell("WINEPREFIX='" + FPrefix + "' wineserver -k");
    }

    static void Layout(const std::string& side) {
        Shell(DisplayScript() + " layout " + Display + " " + side);
        std::this_thread::sleep_for(500ms);
    }

    // The saver in the background, with #102030 stored, the pointer resting on the primary.
    // Whatever the test leaves, the saver ends with the fixture.
    std::future<TScrRun>& StartSaver(int restX, int restY) {
        FColour = std::make_unique<THkcuValue>("Software\\Tessaly\\Quorlin", "backgroundcolor");
        FColour->SetString("#102030");
        XDo("mousemove " + std::to_string(restX) + " " + std::to_string(restY));
        TScrOptions options;
        options.TimeoutMs = 90000;
        FRun = std::async(std::launch::async, [options] { return RunScr({"/s"}, options); });
        return FRun;
    }

    // Ends a saver that a failed test left running.
    static void MakeSureItEnds(std::future<TScrRun>& run) {
        for (int attempt = 0; attempt < 5 && run.wait_for(0ms) != std::future_status::ready; ++attempt) {
            XDo("key space");
            run.wait_for(2s);
        }
    }

    // Every pixel of the rectangle (X screen coordinates) has the stored colour.
    static bool Covered(int x, int y, int width, int height) {
        const std::vector<TRgb> pixels = GrabScreen(x, y, width, height);
        if (pixels.size() != static_cast<size_t>(width) * height) return false;
        for (const TRgb& pixel : pixels) {
            if (!(pixel == kStoredColour)) return false;
        }
        return true;
    }

    // The clock stands on the primary monitor: its centre is not the plain background.
    static bool ClockOnPrimary(int primaryX) {
        const std::vector<TRgb> centre = GrabScreen(primaryX + kPrimaryWidth / 2 - 60, kPrimaryHeight / 2 - 60, 120, 120);
        for (const TRgb& pixel : centre) {
            if (!(pixel == kStoredColour)) return true;
        }
        return false;
    }

    static std::string Display;
    TEnvironment FEnvironment;
    std::string FPrefix;
    std::unique_ptr<THkcuValue> FColour;
    std::future<TScrRun> FRun;
};

std::string Monitors::Display;

}  // namespace

TEST_F(Monitors, BothAreCoveredAndAMoveOverTheSecondEndsTheSaver) {
    const std::vector<std::string> monitors = QTool({"monitors"});
    ASSERT_EQ(monitors.size(), 2u) << "Wine sees one monitor on " << Display << ": " << (monitors.empty() ? "" : monitors[0]);
    EXPECT_EQ(monitors[0], "monitor: 0 0 1280 1024 primary");
    EXPECT_EQ(monitors[1], "monitor: 1280 0 1024 768");

    auto& run = StartSaver(640, 512);
    ASSERT_TRUE(WaitForPixel(kPrimaryWidth + 2, 2, kStoredColour, 60000)) << "the second monitor is not covered";
    ASSERT_TRUE(WaitForPixel(2, 2, kStoredColour, 10000));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Covered(kPrimaryWidth, 0, kSecondWidth, kSecondHeight)) << "every pixel of the second monitor";
    EXPECT_TRUE(Covered(0, 0, kPrimaryWidth, 40)) << "the primary's top";
    EXPECT_TRUE(ClockOnPrimary(0));

    XDo("mousemove " + std::to_string(kPrimaryWidth + 500) + " 400");
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready) << "a move over the second monitor did not end it";
    const TScrRun result = run.get();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(result.Dialogs.empty());
}

TEST_F(Monitors, AKeyPressEndsTheSaver) {
    auto& run = StartSaver(640, 512);
    ASSERT_TRUE(WaitForPixel(kPrimaryWidth + 2, 2, kStoredColour, 60000));
    std::this_thread::sleep_for(1s);
    XDo("key a");
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready) << "a key press did not end it";
    EXPECT_EQ(run.get().ExitCode, 0);
}

TEST_F(Monitors, AMonitorLeftOfThePrimaryIsCoveredToo) {
    Layout("left");
    const std::vector<std::string> monitors = QTool({"monitors"});
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(monitors[1], "monitor: -1024 0 1024 768");

    // On the X screen the left monitor starts at 0 and the primary at 1024.
    auto& run = StartSaver(kSecondWidth + 640, 512);
    ASSERT_TRUE(WaitForPixel(2, 2, kStoredColour, 60000)) << "the left monitor is not covered";
    ASSERT_TRUE(WaitForPixel(kSecondWidth + 2, 2, kStoredColour, 10000));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Covered(0, 0, kSecondWidth, kSecondHeight));
    EXPECT_TRUE(ClockOnPrimary(kSecondWidth));

    XDo("mousemove 300 300");
    ASSERT_EQ(run.wait_for(20s), std::future_status::ready) << "a move over the left monitor did not end it";
    EXPECT_EQ(run.get().ExitCode, 0);
}

