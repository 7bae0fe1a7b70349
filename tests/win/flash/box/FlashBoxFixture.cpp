/*
 * Prepares one shared environment for every flash box test in the process and then drives the
 * recording control through functions it exports by name. SetUpTestSuite runs its body once per
 * process: it creates a COM apartment that is never freed, points TMP and TEMP at a folder named
 * for the process id, and loads the module through LoadFlashModule. Each box is built by first
 * pushing Config into the control, then clearing its log, then constructing the box. Because of
 * that order, Calls() starts with the box's own construction. The log comes back as one
 * newline-separated string and is split into entries.
 */
#include "tests/win/flash/box/FlashBoxFixture.h"

#include <sstream>

namespace quorlin::testing {

// Created on first setup and never deleted, so the apartment lasts for the rest of the process.
TComApartment* FlashBoxTest::FApartment = nullptr;

namespace {

// Null until the first SetUpTestSuite, which also uses it as its run-once guard. Every Export
// lookup goes through this handle.
HMODULE Recorder = nullptr;

// Looks the name up with GetProcAddress and casts through void* to the function pointer type T.
// The result is called unchecked at each use.
template <class T>
T Export(const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Recorder, name)));
}

}  // namespace

void FlashBoxTest::SetUpTestSuite() {
    // On a later call, for instance in a repeated run, the module is already loaded. The folder,
    // apartment and environment are then left as they are.
    if (Recorder) return;
    FApartment = new TComApartment();
    // A temporary folder of this process's own, so no other test's module is in the way.
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    const std::string folder = std::string(base) + "quorlin-flashbox-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    SetEnvironmentVariableA("TMP", folder.c_str());
    SetEnvironmentVariableA("TEMP", folder.c_str());
    // The box's own loader puts the recorder in place; the same module serves every box.
    Recorder = LoadFlashModule();
}

void FlashBoxTest::TearDown() {
    // The box goes before the form that may be its parent.
    FBox.reset();
    FForm.reset();
}

TFlashBox* FlashBoxTest::MakeBox() {
    // The old box is destroyed before ClearCalls, so the calls from its teardown are wiped and the
    // log begins with the new construction. Config is applied first because the control is created
    // while the box is constructed.
    FBox.reset();
    Export<TRecorderConfigure>("RecorderConfigure")(&Config);
    ClearCalls();
    FBox = std::make_unique<TFlashBox>(nullptr);
    return FBox.get();
}

TCustomForm* FlashBoxTest::ShownForm(int width, int height) {
    // Any earlier form is replaced. With no border, the bounds set here are also the client size.
    FForm = std::make_unique<TCustomForm>(nullptr);
    FForm->BorderStyle = TFormBorderStyle::bsNone;
    FForm->SetBounds(0, 0, width, height);
    FForm->Show();
    return FForm.get();
}

TFlashBox* FlashBoxTest::MakeActiveBox() {
    // The form is shown before the box exists, so parenting the box gives it a window to activate
    // in.
    TCustomForm* form = ShownForm();
    TFlashBox* box = MakeBox();
    box->SetParent(form);
    return box;
}

void FlashBoxTest::DeleteBox() { FBox.reset(); }

std::vector<std::string> FlashBoxTest::Calls() const {
    std::vector<std::string> calls;
    // An empty log gives an empty vector. Each call to Calls() reads the log afresh.
    std::istringstream lines(Export<TRecorderCalls>("RecorderCalls")());
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
}

bool FlashBoxTest::Called(const std::string& call) const {
    for (const std::string& each : Calls()) {
        if (each == call) return true;
    }
    return false;
}

int FlashBoxTest::IndexOf(const std::string& prefix) const {
    const std::vector<std::string> calls = Calls();
    for (size_t index = 0; index < calls.size(); ++index) {
        // rfind with position 0 can only match at the very start, so this is a starts-with test.
        if (calls[index].rfind(prefix, 0) == 0) return static_cast<int>(index);
    }
    return -1;
}

void FlashBoxTest::ClearCalls() const { Export<TRecorderClear>("RecorderClear")(); }

HWND FlashBoxTest::ControlWindow() const { return Export<TRecorderWindow>("RecorderWindow")(); }

LONG FlashBoxTest::FontRefs() const { return Export<TRecorderFontRefs>("RecorderFontRefs")(); }

}  // namespace quorlin::testing
