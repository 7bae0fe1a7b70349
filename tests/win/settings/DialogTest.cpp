// The settings dialog as a user meets it: its real window, real clicks through the X
// server, the real colour dialog, the real registry, and error boxes read and dismissed.

#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "saver/forms/Scaling.h"
#include "tests/win/settings/DialogFixture.h"
#include "tests/win/support/ChildProcess.h"
#include "tests/win/support/DialogWatcher.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

// dynamic_cast returns null if the feature's control is not a TCheckBox.
TCheckBox* CheckBoxOf(TConfigForm* form, const char* name) {
    return dynamic_cast<TCheckBox*>(form->Config()->FindFeature(name)->Control);
}

TWinControl* PanelOf(TConfigForm* form) { return form->Config()->FindFeature("backgroundcolor")->Control; }

// Labels come back in the order scrollSettings lists its children; the tests take that order as
// the row order.
std::vector<TLabel*> RowLabels(TConfigForm* form) {
    std::vector<TLabel*> labels;
    for (TWinControl* child : form->scrollSettings->Controls()) {
        if (auto* label = dynamic_cast<TLabel*>(child)) labels.push_back(label);
    }
    return labels;
}

// The tool is looked up by the label's own window as both hwnd and uId; the buffer is zeroed, so a
// label without a tool gives an empty text.
std::string TooltipText(TLabel* label) {
    char text[256] = {};
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = label->Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(label->Handle());
    tool.lpszText = text;
    SendMessageA(label->HintWindow(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The coordinates are in the control's client area, since the DC comes from the control's own
// window.
COLORREF PixelOf(TWinControl* control, int x, int y) {
    HDC dc = GetDC(control->Handle());
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(control->Handle(), dc);
    return color;
}

}  // namespace

TEST_F(DialogTest, FirstRunAt96DpiLaysOutTheRowsAndOkStoresBlackAndFalse) {
    // At 96 DPI the layout is unscaled, so the sizes and places below are checked against their
    // designed values.
    ASSERT_EQ(ScreenDpi(), 96) << "the prefix's LogPixels";
    TConfigForm* form = Open();

    RECT window;
    GetWindowRect(form->Handle(), &window);
    EXPECT_EQ(window.left, 284);
    EXPECT_EQ(window.top, 217);
    EXPECT_EQ(form->ClientWidth(), 443);
    EXPECT_EQ(form->ClientHeight(), 318);
    EXPECT_EQ(WindowText(form->Handle()), "Settings");
    EXPECT_FALSE(GetWindowLongA(form->Handle(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));

    const std::vector<TLabel*> labels = RowLabels(form);
    ASSERT_EQ(labels.size(), 3u);
    const char* captions[] = {"Background color", "Seconds", "Glass on/off"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(labels[row]->Text(), captions[row]);
        // Rows are 25 pixels apart from y=10: 10, 35 and 60.
        EXPECT_EQ(Box(PlaceOf(labels[row])), "10," + std::to_string(10 + 25 * row) + " 130x25");
        EXPECT_EQ(TooltipText(labels[row]), captions[row]);
    }
    EXPECT_EQ(Box(PlaceOf(PanelOf(form))), "150,12 49x21");
    EXPECT_EQ(Box(PlaceOf(CheckBoxOf(form, "seconds"))), "150,39 97x17");
    EXPECT_EQ(Box(PlaceOf(CheckBoxOf(form, "glass"))), "150,64 97x17");
    EXPECT_FALSE(GetWindowLongA(form->scrollSettings->Handle(), GWL_STYLE) & WS_VSCROLL) << "the rows fit";

    // First run: nothing stored, so nothing checked, even though Seconds defaults to true.
    EXPECT_EQ(SendMessageA(CheckBoxOf(form, "seconds")->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(CheckBoxOf(form, "glass")->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The swatch: black inside a one-pixel lowered frame.
    TWinControl* panel = PanelOf(form);
    // The panel is 49 by 21, so (24,10) lies inside the swatch, (0,0) is the frame's shadowed
    // top-left corner and (48,20) its highlighted bottom-right corner.
    EXPECT_EQ(PixelOf(panel, 24, 10), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(panel, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelOf(panel, 48, 20), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The picture: drawn unscaled at the top-left, its corner colour left out.
    EXPECT_EQ(PixelOf(form->Image2, 1, 1), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(form->Image2, 42, 3), RGB(60, 90, 160));

    // OK saves the empty loaded values, which Save writes as black and false.
    ASSERT_TRUE(ClickWindow(form->btnOk->Handle()));
    EXPECT_TRUE(Closed());
    const TKeySnapshot saved = SnapshotKey(kSettingsKey);
    EXPECT_EQ(Find(saved, "backgroundcolor"), Sz("backgroundcolor", "#000000"));
    EXPECT_EQ(Find(saved, "seconds"), Dword("seconds", 0));
    EXPECT_EQ(Find(saved, "glass"), Dword("glass", 0));
}

TEST_F(DialogTest, AboutPageTexts) {
    TConfigForm* form = Open();
    // The settings page is the one shown first.
    ASSERT_TRUE(form->PageControl1->ActivePage() == form->TabSheet1);
    form->PageControl1->SetActivePage(form->TabSheet2);
    PumpFor(100);
    EXPECT_EQ(form->lbName->Text(), "Quorlin");
    EXPECT_TRUE(form->lbName->Font().Style() & fsBold);
    EXPECT_EQ(form->lbVersion->Text(), "Version 1.4.0-3");
    EXPECT_GT(form->lbVersion->Top(), form->lbName->Top());
    EXPECT_EQ(form->lbCopyright->Text(), "Copyright (c) 2004-2026 Tessaly");
    EXPECT_EQ(form->lbWebsite->Font().Color(), clBlue);
    EXPECT_TRUE(form->lbWebsite->Font().Style() & fsUnderline);
    EXPECT_TRUE(IsWindowVisible(form->lbWebsite->Handle()));
    EXPECT_FALSE(IsWindowVisible(form->scrollSettings->Handle())) << "one page at a time";
}

// Tab goes from PageControl1 through both check boxes, Cancel and OK, then wraps to PageControl1;
// the colour panel is not in the walk. Two Shift+Tabs from there land on OK and then Cancel, and
// Space presses Cancel, so no key is created.
TEST_F(DialogTest, TabWalksTheControlsInTabOrderAndSpacePresses) {
    TConfigForm* form = Open();
    SetForegroundWindow(form->Handle());
    // Without a window manager the keyboard goes to the window under the pointer.
    RECT rect;
    GetWindowRect(form->Handle(), &rect);
    // The pointer goes 150 pixels right of the window's left edge and 20 pixels above its bottom,
    // so it is over the dialog.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(rect.left + 150) + " " + std::to_string(rect.bottom - 20)));
    EXPECT_EQ(GetFocus(), form->PageControl1->Handle()) << "tab order 0 has the focus first";
    const HWND expected[] = {CheckBoxOf(form, "seconds")->Handle(), CheckBoxOf(form, "glass")->Handle(),
                             form->btnCancel->Handle(), form->btnOk->Handle(), form->PageControl1->Handle()};
    for (HWND next : expected) {
        ASSERT_TRUE(Xdotool("key Tab"));
        EXPECT_EQ(GetFocus(), next);
    }
    ASSERT_TRUE(Xdotool("key shift+Tab shift+Tab"));
    EXPECT_EQ(GetFocus(), form->btnCancel->Handle());
    ASSERT_TRUE(Xdotool("key space"));
    EXPECT_TRUE(Closed()) << "Cancel pressed from the keyboard";
    EXPECT_FALSE(SnapshotKey(kSettingsKey).Exists);
}

// A key without values loads the defaults, which check Seconds and leave the colour black.
TEST_F(DialogTest, KeyWithoutValuesChecksSeconds) {
    WriteKey(kSettingsKey, {});
    TConfigForm* form = Open();
    EXPECT_TRUE(CheckBoxOf(form, "seconds")->Checked());
    EXPECT_FALSE(CheckBoxOf(form, "glass")->Checked());
    EXPECT_EQ(PanelOf(form)->Color(), 0);
}

// Edits two boxes, then leaves the dialog without OK; the registry stays as it was.
class LeaveTest : public DialogTest {
protected:
    // The key starts with known values and a snapshot is taken. Both check boxes are toggled, then
    // the dialog is left by the given action. The whole key is compared afterwards, so any write
    // would show.
    void EditThenLeave(const std::function<bool(TConfigForm*)>& leave) {
        WriteKey(kSettingsKey, {Sz("backgroundcolor", "#FF8000"), Dword("seconds", 1), Dword("glass", 0)});
        const TKeySnapshot before = SnapshotKey(kSettingsKey);
        TConfigForm* form = Open();
        EXPECT_EQ(PanelOf(form)->Color(), 0x0080FF);
        ASSERT_TRUE(ClickWindow(CheckBoxOf(form, "glass")->Handle()));
        ASSERT_TRUE(ClickWindow(CheckBoxOf(form, "seconds")->Handle()));
        EXPECT_TRUE(CheckBoxOf(form, "glass")->Checked());
        EXPECT_FALSE(CheckBoxOf(form, "seconds")->Checked());
        ASSERT_TRUE(leave(form));
        EXPECT_TRUE(Closed());
        EXPECT_EQ(SnapshotKey(kSettingsKey), before);
    }
};

// Cancel closes the dialog without saving the toggled boxes.
TEST_F(LeaveTest, CancelAfterEdits) {
    EditThenLeave([](TConfigForm* form) { return ClickWindow(form->btnCancel->Handle()); });
}

TEST_F(LeaveTest, CloseBoxAfterEdits) {
    // Alt+F4 is the close box's own command (SC_CLOSE); without a window manager under
    // Xvfb the frame has no drawn close box to click.
    EditThenLeave([](TConfigForm*) { return Xdotool("key --clearmodifiers alt+F4"); });
}

TEST_F(DialogTest, WrongTypedValueShowsTheErrorAndTheDialogStillOpens) {
    // A DWORD colour makes Load throw while the form is being created.
    WriteKey(kSettingsKey, {Dword("backgroundcolor", 255), Dword("seconds", 1)});
    TConfigForm* form = nullptr;
    std::vector<TDialogSeen> seen;
    {
        // The watcher lives only for this block, and its record is copied out before the block
        // ends.
        TDialogWatcher watcher;
        form = Open();
        seen = watcher.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    // The error box carries the application title set in Open.
    EXPECT_EQ(seen[0].Title, "Tessaly Screensaver");
    EXPECT_EQ(seen[0].Text, "Invalid data type for 'backgroundcolor'");
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    // The rest of the creation handler was skipped: controls and texts as designed.
    EXPECT_FALSE(CheckBoxOf(form, "seconds")->Checked());
    EXPECT_EQ(PanelOf(form)->Color(), 0);
    // The version label still shows its designed text, because the handler stopped before setting
    // it.
    EXPECT_EQ(form->lbVersion->Text(), "Version 1.0 (Build 2134)");
}

TEST_F(DialogTest, SaveFailureKeepsTheDialogOpenWithTheEdits) {
    WriteKey(kSettingsKey, {Sz("backgroundcolor", "#ff0000"), Dword("seconds", 1), Dword("glass", 0)});
    TConfigForm* form = Open();
    // Writes are denied only after Open, so Load succeeds and only the later Save fails.
    DenyWrites(kSettingsKey);
    ASSERT_TRUE(ClickWindow(CheckBoxOf(form, "glass")->Handle()));
    std::vector<TDialogSeen> seen;
    {
        TDialogWatcher watcher;
        ASSERT_TRUE(ClickWindow(form->btnOk->Handle()));
        // Pumping gives the error box time to appear before the watcher's record is read.
        PumpFor(300);
        seen = watcher.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Text, "Failed to open key 'Software\\Tessaly\\Quorlin' for writing");
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_TRUE(CheckBoxOf(form, "glass")->Checked());
    EXPECT_EQ(Find(SnapshotKey(kSettingsKey), "glass"), Dword("glass", 0));

    // Once the key takes writes again, OK stores the edits kept in the dialog.
    AllowWrites(kSettingsKey);
    // The check box is still ticked, so this OK writes glass as 1.
    ASSERT_TRUE(ClickWindow(form->btnOk->Handle()));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Find(SnapshotKey(kSettingsKey), "glass"), Dword("glass", 1));
}

namespace {

// HKEY_CLASSES_ROOT\http\shell\open\command as a test found it, put back when it goes.
class THttpHandler {
public:
    // RegQueryValueA reads the default value of the command key; one byte is held back for the
    // terminator. FHad records whether the key had a value to restore, and RegSetValueA creates
    // the key if it is missing.
    explicit THttpHandler(const std::string& command) {
        char value[2048] = {};
        LONG size = sizeof value - 1;
        FHad = RegQueryValueA(HKEY_CLASSES_ROOT, kKey, value, &size) == ERROR_SUCCESS;
        FOld = value;
        RegSetValueA(HKEY_CLASSES_ROOT, kKey, REG_SZ, command.c_str(), static_cast<DWORD>(command.size()));
    }
    // The old command is written back if there was one; otherwise the command key is deleted.
    ~THttpHandler() {
        if (FHad) RegSetValueA(HKEY_CLASSES_ROOT, kKey, REG_SZ, FOld.c_str(), static_cast<DWORD>(FOld.size()));
        else RegDeleteKeyA(HKEY_CLASSES_ROOT, kKey);
    }

private:
    static constexpr const char* kKey = "http\\shell\\open\\command";
    bool FHad = false;
    std::string FOld;
};

// At most 1024 bytes are read in one call; a missing file gives an empty string. Write sharing
// lets the file be opened even while another process still holds it for writing.
std::string ReadText(const std::string& path) {
    std::string text;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char buffer[1024];
    DWORD read = 0;
    if (ReadFile(file, buffer, sizeof buffer, &read, nullptr)) text.assign(buffer, read);
    CloseHandle(file);
    return text;
}

}  // namespace

TEST_F(DialogTest, ClickingTheWebsiteOpensItsAddressWithTheShell) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // The process id in the name keeps this record apart from other runs using the same temp
    // folder.
    const std::string record = std::string(folder) + "quorlin-link-" + std::to_string(GetCurrentProcessId()) + ".txt";
    DeleteFileA(record.c_str());
    // The handler runs probe.exe with the record path and "%1", where the shell puts the opened
    // address.
    THttpHandler handler("\"" + WinBuildFile("probe.exe") + "\" record \"" + record + "\" \"%1\"");
    TConfigForm* form = Open();
    form->PageControl1->SetActivePage(form->TabSheet2);
    PumpFor(100);
    ASSERT_TRUE(ClickWindow(form->lbWebsite->Handle()));
    // The check waits up to 100 rounds of 50 ms, about five seconds, for the probe to write the
    // address.
    for (int wait = 0; wait < 100 && ReadText(record).empty(); ++wait) PumpFor(50);
    EXPECT_EQ(ReadText(record), form->lbWebsite->Text());
    EXPECT_EQ(form->lbWebsite->Text(), "http://www.tessaly.example/");
    DeleteFileA(record.c_str());
}
