// The password check before the saver closes, against the real registry value and the
// suite's PASSWORD.CPL, which the tests put beside this program where LoadLibrary finds it.

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "saver/screen/Password.h"
#include "tests/win/support/RegistryBackup.h"
#include "tests/win/support/ChildProcess.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

const char kDesktopKey[] = "Control Panel\\Desktop";
const char kSwitch[] = "ScreenSaveUsePassword";

// GetModuleFileNameA with a null module gives the running program's path; the result keeps
// everything up to and including the last slash or backslash, so a file name can be appended
// directly, and a path with no separator gives an empty folder because npos plus one wraps to
// zero.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string StandIn(const std::string& variant) {
    return WinePath(std::string(QUORLIN_CPL_DIR) + "/" + variant + "/PASSWORD.CPL");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ShowCursor returns the display count it leaves, so hiding once and adding one gives the count
// before the call, and the second call puts the count back: at count 0, ShowCursor(FALSE) returns
// -1 and the function returns 0.
int CursorCount() {
    const int count = ShowCursor(FALSE) + 1;
    ShowCursor(TRUE);
    return count;
}

class VerifyPassword : public ::testing::Test {
protected:
    // Files left by an earlier test are removed first, so the lookup finds no module unless this
    // test places one; the parent is a popup without WS_VISIBLE, so it is never shown.
    void SetUp() override {
        RemovePlacedFiles();
        FParent = CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(FParent);
    }
    void TearDown() override {
        DestroyWindow(FParent);
        RemovePlacedFiles();
    }

    // The control-panel module where the lookup finds it, answering as told.
    void Place(const std::string& variant, const std::string& answers = "") {
        // FALSE lets the copy replace a module placed earlier in the same test; the answers file
        // is written only for a non-empty string, and the temporary stream is closed at the end of
        // the statement, so the data is on disk before the check runs.
        ASSERT_TRUE(CopyFileA(StandIn(variant).c_str(), Placed("PASSWORD.CPL").c_str(), FALSE)) << StandIn(variant);
        if (!answers.empty()) std::ofstream(Placed("PASSWORD.answers"), std::ios::binary) << answers;
    }
    void SetSwitch(const TRegValue& value) {
        // Deleting first means the new value replaces one of any earlier type before WriteKey
        // writes it.
        DeleteSwitch();
        WriteKey(kDesktopKey, {value});
    }
    void DeleteSwitch() {
        HKEY key = nullptr;
        // A key that cannot be opened is left alone, which leaves the switch absent as well.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, kSwitch);
            RegCloseKey(key);
        }
    }
    std::string Calls() { return ReadFile(Placed("PASSWORD.calls")); }
    // The module records the parent as an unsigned number and the cursor count during the call,
    // which is one above the test's own count because the check shows the cursor first: at count 0
    // the line reads "cursor=1".
    std::string CallLine() {
        return "parent=" + std::to_string(reinterpret_cast<UINT_PTR>(FParent)) +
               " cursor=" + std::to_string(CursorCount() + 1) + "\n";
    }

    static std::string Placed(const std::string& name) { return ProgramFolder() + name; }
    static void RemovePlacedFiles() {
        for (const char* name : {"PASSWORD.CPL", "PASSWORD.answers", "PASSWORD.calls"}) DeleteFileA(Placed(name).c_str());
    }

    TValueBackup FBackup{kDesktopKey, kSwitch};
    HWND FParent = nullptr;
};

TEST_F(VerifyPassword, SwitchOnAsksTheControlPanelWithTheCursorShown) {
    SetSwitch(Dword(kSwitch, 1));
    // With answers "01" the first call takes "0" and reports a wrong password, the second takes
    // "1".
    Place("entry", "01");
    const int cursor = CursorCount();

    EXPECT_FALSE(VerifySaverPassword(FParent)) << "a wrong password keeps the saver running";
    EXPECT_EQ(CursorCount(), cursor) << "the cursor is hidden again";
    EXPECT_TRUE(VerifySaverPassword(FParent));
    EXPECT_EQ(CursorCount(), cursor);
    // Each call got the window and came with the cursor shown one step more.
    EXPECT_EQ(Calls(), CallLine() + CallLine());
}

TEST_F(VerifyPassword, SwitchOffOrUnreadableGivesNoDialog) {
    struct TCase {
        const char* Name;
        bool Present;
        TRegValue Value;
    };
    // As signed 32-bit numbers, 0xFFFFFFFF and 0x80000000 are negative, and the test expects them
    // to act like 0.
    const TCase cases[] = {
        {"absent", false, {}},
        {"0", true, Dword(kSwitch, 0)},
        {"0xFFFFFFFF", true, Dword(kSwitch, 0xFFFFFFFF)},
        {"0x80000000", true, Dword(kSwitch, 0x80000000)},
        // Longer than four bytes: the read fails.
        {"text of five bytes", true, Sz(kSwitch, "1234")},
    };
    // Every answer here is "0", so any call that did reach the module would return false and also
    // leave a line in PASSWORD.calls.
    Place("entry", "0000000");
    const int cursor = CursorCount();
    for (const TCase& item : cases) {
        if (item.Present) SetSwitch(item.Value); else DeleteSwitch();
        EXPECT_TRUE(VerifySaverPassword(FParent)) << item.Name;
    }
    EXPECT_EQ(Calls(), "") << "the control panel was never asked";
    EXPECT_EQ(CursorCount(), cursor);
}

TEST_F(VerifyPassword, TheValueTypeIsNotExamined) {
    // Four bytes of binary data holding 1, and a string whose bytes make a positive number.
    for (const TRegValue& value : {Binary(kSwitch, std::string("\x01\x00\x00\x00", 4)), Sz(kSwitch, "1")}) {
        // A return of false with answer "0" shows the switch was read as on whatever its type;
        // removing the placed files each round resets the answers and the record.
        SetSwitch(value);
        Place("entry", "0");
        EXPECT_FALSE(VerifySaverPassword(FParent)) << value.Type;
        RemovePlacedFiles();
    }
}

TEST_F(VerifyPassword, WithoutTheModuleOrItsEntryTheSaverCloses) {
    SetSwitch(Dword(kSwitch, 1));
    const int cursor = CursorCount();
    EXPECT_TRUE(VerifySaverPassword(FParent)) << "no PASSWORD.CPL at all";

    Place("noentry");
    EXPECT_TRUE(VerifySaverPassword(FParent)) << "a PASSWORD.CPL without VerifyScreenSavePwd";
    EXPECT_EQ(CursorCount(), cursor) << "shown and hidden once";
    // GetModuleHandleA returns null when no module of that name is loaded in this process.
    EXPECT_FALSE(GetModuleHandleA("PASSWORD.CPL")) << "the module is freed after the check";
}

}  // namespace
