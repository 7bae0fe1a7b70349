// The box and the control's window: activation and adoption, messages on their way to
// the control, sizes in HIMETRIC, and the notifications of a parent's font.

#include "common/com/ComPtr.h"
#include "saver/forms/Application.h"
#include "saver/forms/ComErrors.h"
#include "tests/win/flash/box/FlashBoxFixture.h"
#include "tests/win/support/RealInput.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

int CountOf(const std::vector<std::string>& calls, const std::string& prefix) {
    int count = 0;
    for (const std::string& call : calls) count += call.rfind(prefix, 0) == 0;
    return count;
}

}  // namespace

TEST_F(FlashBoxTest, AParentOnAShownFormActivatesInPlaceAndAdoptsTheWindow) {
    TCustomForm* form = ShownForm();
    TFlashBox* box = MakeBox();
    ClearCalls();
    box->SetParent(form);
    ASSERT_TRUE(box->HandleAllocated());
    EXPECT_EQ(box->Handle(), ControlWindow());
    EXPECT_EQ(GetParent(box->Handle()), form->Handle());
    EXPECT_TRUE(box->SiteInitialised());
    // Set up the site first, then activate with the box's bounds.
    const int initNew = IndexOf("InitNew"), advise = IndexOf("Advise sink"), ambient = IndexOf("OnAmbientPropertyChange -1"),
              verb = IndexOf("DoVerb -5 550x400 own-site"), window = IndexOf("GetWindow");
    // IndexOf gives -1 for a call that was never recorded, so this assertion keeps a missing
    // InitNew from passing the comparisons below. Each comparison then holds only if both calls
    // happened in this order. -5 is the standard OLEIVERB_INPLACEACTIVATE verb, and -1 is
    // DISPID_UNKNOWN, which reports every ambient property as changed at once.
    ASSERT_GE(initNew, 0);
    EXPECT_LT(initNew, advise);
    EXPECT_LT(advise, ambient);
    EXPECT_LT(ambient, verb);
    EXPECT_LT(verb, window);
}

TEST_F(FlashBoxTest, AControlThatNeverActivatesFailsTheWindow) {
    // With the control not activating inside DoVerb, SetParent has to raise EOleError, and the box
    // must be left with no handle allocated.
    Config.ActivateDuringDoVerb = FALSE;
    TCustomForm* form = ShownForm();
    TFlashBox* box = MakeBox();
    try {
        box->SetParent(form);
        FAIL() << "no activation failure";
    } catch (const EOleError& error) {
        EXPECT_STREQ(error.what(), "OLE control activation failed");
    }
    EXPECT_FALSE(box->HandleAllocated());
}

TEST_F(FlashBoxTest, AHiddenBoxHidesTheAdoptedWindow) {
    TCustomForm* form = ShownForm();
    TFlashBox* box = MakeBox();
    // Visibility is set before the parent, so the window is adopted while the box is hidden, and
    // the later SetVisible(true) has to reach the control's own window.
    box->SetVisible(false);
    box->SetParent(form);
    ASSERT_NE(ControlWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(ControlWindow()));
    box->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(ControlWindow()));
}

// Worked extent: at 2540 HIMETRIC per inch and 96 pixels per inch, 1024 px is 1024*2540/96 =
// 27093.3, truncated to 27093, and 768 px is exactly 20320. Asking for the 550x400 the box already
// has sends nothing. A refused extent leaves the box at 550x400, but the window is still moved.
TEST_F(FlashBoxTest, ResizesSendTheExtentInHimetricUnlessRefused) {
    struct TCase {
        const char* Name;
        BOOL Refuse;
        int Width, Height;
        const char* Extent;  // null: none sent
        int ExpectedWidth, ExpectedHeight;
    };
    const TCase cases[] = {
        {"larger", FALSE, 1024, 768, "SetExtent 27093 20320", 1024, 768},
        {"the same size", FALSE, 550, 400, nullptr, 550, 400},
        {"refused", TRUE, 1024, 768, "SetExtent 27093 20320", 550, 400},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Config.RefuseSetExtent = test.Refuse;
        TFlashBox* box = MakeActiveBox();
        // Making the active box must not send an extent itself, so the count taken after
        // ClearCalls reflects SetBounds alone.
        EXPECT_EQ(CountOf(Calls(), "SetExtent"), 0);
        ClearCalls();
        box->SetBounds(10, 20, test.Width, test.Height);
        EXPECT_EQ(CountOf(Calls(), "SetExtent"), test.Extent ? 1 : 0);
        if (test.Extent) {
            EXPECT_TRUE(Called(test.Extent));
        }
        EXPECT_EQ(box->Width(), test.ExpectedWidth);
        EXPECT_EQ(box->Height(), test.ExpectedHeight);
        // The window follows, moved in every case.
        RECT rect;
        GetWindowRect(ControlWindow(), &rect);
        // GetWindowRect returns screen coordinates. Mapping the RECT as two POINTs into the
        // parent's client coordinates makes them comparable with the 10,20 given to SetBounds.
        MapWindowPoints(nullptr, GetParent(ControlWindow()), reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.top, 20);
        EXPECT_EQ(rect.right - rect.left, test.ExpectedWidth);
        // Each case deletes its box, so the next one is made under that case's own Config.
        DeleteBox();
    }
}

TEST_F(FlashBoxTest, TransformCoordsBetweenHimetricAndPixels) {
    TFlashBox* box = MakeBox();
    TComPtr<IOleControlSite> site;
    ASSERT_EQ(box->QueryInterface(IID_IOleControlSite, site.PutVoid()), S_OK);
    POINTL himetric = {2540, 5080};
    POINTF container = {};
    // 2540 HIMETRIC is one inch, which is 96 container pixels at 96 DPI, and 5080 is 192. The
    // container side is held in floats, so the results compare exactly.
    ASSERT_EQ(site->TransformCoords(&himetric, &container, XFORMCOORDS_HIMETRICTOCONTAINER | XFORMCOORDS_SIZE), S_OK);
    EXPECT_EQ(container.x, 96.0f);
    EXPECT_EQ(container.y, 192.0f);
    container = {96.0f, 1.0f};
    himetric = {};
    // In the other direction, 96 pixels is back to 2540, and one pixel is 2540/96 = 26.46
    // HIMETRIC, rounded to 26.
    ASSERT_EQ(site->TransformCoords(&himetric, &container, XFORMCOORDS_CONTAINERTOHIMETRIC | XFORMCOORDS_POSITION), S_OK);
    EXPECT_EQ(himetric.x, 2540);
    EXPECT_EQ(himetric.y, 26);  // 26.46 to the nearest
}

TEST_F(FlashBoxTest, ReflectedAndKeyMessagesReachTheControl) {
    struct TCase {
        const char* Name;
        UINT Message;
        HRESULT Accelerator;
        LRESULT Result;
        const char* Reached;     // what the control's window procedure saw, or null
        bool Translated;
    };
    // The reflected message reaches the control's window procedure with wParam 65 and returns 0,
    // and no accelerator call is made. Both key cases build a MSG for TranslateAccelerator, and
    // SendMessage returns 1 only when the control answers S_OK.
    const TCase cases[] = {
        {"reflected command", 0xBD11, S_FALSE, 0, "WndProc 0x00002111 65", false},
        // Not taken: the loop then dispatches the key itself, so the window sees it once.
        {"refused key", 0xBD00, S_FALSE, 0, nullptr, true},
        {"accepted key", 0xBD00, S_OK, 1, nullptr, true},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Config.AcceleratorResult = test.Accelerator;
        TFlashBox* box = MakeActiveBox();
        ClearCalls();
        // The wParam 'A' is 65, which is why 65 appears in the expected call strings.
        EXPECT_EQ(SendMessageA(box->Handle(), test.Message, 'A', 0), test.Result);
        const std::vector<std::string> calls = Calls();
        EXPECT_EQ(CountOf(calls, "WndProc"), test.Reached ? 1 : 0);
        if (test.Reached) {
            EXPECT_TRUE(Called(test.Reached));
        }
        // The synthesised MSG: the box's window, the plain key message, the fixed point.
        EXPECT_EQ(Called("TranslateAccelerator 0x00000100 65 0x115DE1F1 own"), test.Translated);
        DeleteBox();
    }
}

TEST_F(FlashBoxTest, AParentsFontOrColourChangeIsAnAmbientChangeOnceTheSiteIsSetUp) {
    struct TCase {
        const char* Name;
        bool Shown, Inherits, Colour;
        std::vector<std::string> Expected;
    };
    // The ids are the standard ambient DISPIDs: -703 font, -704 fore colour and -701 back colour.
    // A font change notifies both font and fore colour. A box with its own font or colour hears
    // nothing, and neither does a box whose form was never shown.
    const TCase cases[] = {
        {"font, set up", true, true, false, {"OnAmbientPropertyChange -703", "OnAmbientPropertyChange -704"}},
        {"own font", true, false, false, {}},
        {"font, not set up", false, true, false, {}},
        {"colour, set up", true, true, true, {"OnAmbientPropertyChange -701"}},
        {"own colour", true, false, true, {}},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // Each case replaces the fixture's form, so whether it was shown does not carry into the
        // next case.
        FForm = std::make_unique<TCustomForm>(nullptr);
        if (test.Shown) FForm->Show();
        TFlashBox* box = MakeBox();
        box->SetParent(FForm.get());
        if (test.Colour) box->SetParentColor(test.Inherits);
        else if (!test.Inherits) box->OwnFont().SetName("Courier New");
        EXPECT_EQ(box->SiteInitialised(), test.Shown);
        ClearCalls();
        if (test.Colour) FForm->SetColor(clRed);
        else FForm->OwnFont().SetName("Tahoma");
        // Only ambient notifications are kept, so other calls the parent's change may cause do not
        // affect the comparison.
        std::vector<std::string> ambient;
        for (const std::string& call : Calls()) {
            if (call.rfind("OnAmbientPropertyChange", 0) == 0) ambient.push_back(call);
        }
        EXPECT_EQ(ambient, test.Expected);
        DeleteBox();
    }
}

TEST_F(FlashBoxTest, ANewNameIsAnAmbientChange) {
    TFlashBox* box = MakeActiveBox();
    ClearCalls();
    box->SetName("flashClock");
    // -702 is DISPID_AMBIENT_DISPLAYNAME. The rename must produce exactly this one call.
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnAmbientPropertyChange -702"});
}

TEST_F(FlashBoxTest, UIActivationFollowsTheFormsActiveOleControl) {
    TFlashBox* box = MakeActiveBox();
    ClearCalls();
    // -4 is OLEIVERB_UIACTIVATE, sent with the box's 550x400 bounds and its own site.
    box->Perform(CM_UIACTIVATE, 0, 0);
    EXPECT_TRUE(Called("DoVerb -4 550x400 own-site"));
    EXPECT_EQ(FForm->ActiveOleControl(), box);
    // Already active: no second DoVerb.
    ClearCalls();
    box->Perform(CM_UIACTIVATE, 0, 0);
    EXPECT_EQ(IndexOf("DoVerb"), -1);
    box->Perform(CM_DOCWINDOWACTIVATE, 0, 0);
    EXPECT_FALSE(Called("OnDocWindowActivate 0"));  // a TCustomForm is no TForm
    box->Perform(CM_UIDEACTIVATE, 0, 0);
    EXPECT_TRUE(Called("UIDeactivate"));
    // UI deactivation must also clear the form's active control.
    EXPECT_EQ(FForm->ActiveOleControl(), nullptr);
}

TEST_F(FlashBoxTest, ADialogKeyThatIsTheControlsMnemonicGoesToIt) {
    struct TCase {
        const char* Name;
        WORD Mnemonic;
        WPARAM Key;
        LRESULT Result;
        bool Mnemonic_;
    };
    // MnemonicKey is the key the control lists among its mnemonics, and 0 lists none. Perform
    // returns 1 only when the dialog key matches it.
    const TCase cases[] = {
        {"its mnemonic", 'M', 'M', 1, true},
        {"another key", 'M', 'X', 0, false},
        {"no mnemonics", 0, 'M', 0, false},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Config.MnemonicKey = test.Mnemonic;
        TFlashBox* box = MakeActiveBox();
        ClearCalls();
        EXPECT_EQ(box->Perform(CM_DIALOGKEY, test.Key, 0), test.Result);
        // The structure's own size: 16 bytes in a 32-bit process, 24 in a 64-bit one.
        EXPECT_TRUE(Called("GetControlInfo " + std::to_string(sizeof(CONTROLINFO))));
        // The control receives the dialog key as a WM_KEYDOWN message with the key as wParam.
        EXPECT_EQ(Called("OnMnemonic 0x00000100 " + std::to_string(test.Key) + " own"), test.Mnemonic_);
        DeleteBox();
    }
}

TEST_F(FlashBoxTest, ABoxWithoutAnyParentWindowRefusesAWindowInsteadOfRecursing) {
    // The box has no parent here, so asking for its handle must throw instead of searching upward
    // without end. DoVerb must never run.
    TFlashBox* box = MakeBox();
    box->SetName("Orphan");
    ClearCalls();
    try {
        box->Handle();
        FAIL() << "a window without a parent window";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Control 'Orphan' has no parent window");
    }
    EXPECT_FALSE(box->HandleAllocated());
    EXPECT_FALSE(Called("DoVerb")) << "activated without a window to activate in";
}

TEST_F(FlashBoxTest, RealKeysGoThroughTheFocusedControlAndItsFormBeforeTheWindow) {
    // The message loop of the application object, as the saver runs it.
    TApplication application;
    // The global Application points at this stack object and is reset to nullptr at the end,
    // before the object goes out of scope.
    Application = &application;
    // Every message the fixture's loop steps through is handed to the application object's
    // RouteMessage.
    SetMessageStep([](MSG& msg) { Application->RouteMessage(msg); });
    // Making Enter the control's mnemonic is what lets the second key be found by the form's
    // dialog-key pass.
    Config.MnemonicKey = VK_RETURN;
    TFlashBox* box = MakeActiveBox();
    SetForegroundWindow(FForm->Handle());
    box->SetFocus();
    // Without a window manager the keyboard goes to the window under the pointer.
    RECT rect;
    GetWindowRect(box->Handle(), &rect);
    // The pointer is moved to the centre of the box's window, (left+right)/2 by (top+bottom)/2, so
    // key events go to that window.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string((rect.left + rect.right) / 2) + " " +
                        std::to_string((rect.top + rect.bottom) / 2)));
    ASSERT_EQ(GetFocus(), box->Handle());

    // A plain key: offered to the control's accelerators, refused, then dispatched once.
    ClearCalls();
    ASSERT_TRUE(Xdotool("key x"));
    // 88 is the virtual-key code of the x key.
    EXPECT_TRUE(Called("TranslateAccelerator 0x00000100 88 0x115DE1F1 own"));
    EXPECT_EQ(CountOf(Calls(), "WndProc"), 1);
    EXPECT_TRUE(Called("WndProc 0x00000100 88"));
    EXPECT_EQ(IndexOf("GetControlInfo"), -1) << "a plain letter is no dialog key";

    // Enter, which the control's window does not ask for, is a dialog key: the form's pass
    // finds it among the control's mnemonics, and the window never sees it.
    ClearCalls();
    ASSERT_TRUE(Xdotool("key Return"));
    // 13 is VK_RETURN.
    EXPECT_TRUE(Called("TranslateAccelerator 0x00000100 13 0x115DE1F1 own"));
    EXPECT_TRUE(Called("OnMnemonic 0x00000100 13 own"));
    EXPECT_EQ(CountOf(Calls(), "WndProc"), 0);

    // The step is cleared before the box, form and application go away, so no later message is
    // routed through an Application that no longer exists.
    SetMessageStep(nullptr);
    DeleteBox();
    FForm.reset();
    Application = nullptr;
}
