// The control registered and unregistered by Wine's own regsvr32: our class under its
// ProgIDs, created by name through COM, and nothing of it left in the registry afterwards.
// The class id that the module asks for is never written.

#include <windows.h>
#include <oaidl.h>

#include <gtest/gtest.h>

#include <string>

#include "player/control/api/ShockwaveFlash.h"
#include "tests/win/support/ChildProcess.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

constexpr char kClassKey[] = "CLSID\\{B99573B3-96E3-460E-93C1-4ABB5388A57E}";
constexpr char kLibraryKey[] = "TypeLib\\{9AC8832D-4437-4C76-83D7-C6707C49B7E4}";
constexpr char kOriginalClassKey[] = "CLSID\\{D27CDB6E-AE6D-11CF-96B8-444553540000}";

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::string ValueOf(const std::string& path, const char* name = nullptr) {
    char value[MAX_PATH] = {};
    LONG size = sizeof value;
    DWORD length = sizeof value;
    if (name) {
        if (RegGetValueA(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &length) != ERROR_SUCCESS)
            return "<none>";
        return value;
    }
    if (RegQueryValueA(HKEY_CLASSES_ROOT, path.c_str(), value, &size) != ERROR_SUCCESS) return "<none>";
    return value;
}

DWORD RunRegsvr32(const std::string& switches) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const TChildResult result = RunChild(QuoteArgument(std::string(system) + "\\regsvr32.exe") + " " + switches + " " +
                                         QuoteArgument(WinBuildFile("tsly-swf.ocx")));
    EXPECT_TRUE(result.Started);
    EXPECT_TRUE(result.Dialogs.empty()) << "silent: " << (result.Dialogs.empty() ? "" : result.Dialogs[0].Text);
    return result.ExitCode;
}

const char* const kOurKeys[] = {
    kClassKey, kLibraryKey, "Tessaly.SwfPlayer", "Tessaly.SwfPlayer.1",
};

}  // namespace

TEST(RegistrationTest, Regsvr32RegistersTheControlAndUnregistersEveryKey) {
    for (const char* key : kOurKeys) ASSERT_FALSE(KeyExists(key)) << key << " is left from an earlier run";
    const bool originalBefore = KeyExists(kOriginalClassKey);

    EXPECT_EQ(RunRegsvr32("/s"), 0u);
    const std::string ocx = WinBuildFile("tsly-swf.ocx");
    EXPECT_EQ(ValueOf(std::string(kClassKey) + "\\InprocServer32"), ocx);
    EXPECT_EQ(ValueOf(std::string(kClassKey) + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(ValueOf(std::string(kClassKey) + "\\ProgID"), "Tessaly.SwfPlayer.1");
    EXPECT_EQ(ValueOf(std::string(kClassKey) + "\\VersionIndependentProgID"), "Tessaly.SwfPlayer");
    EXPECT_TRUE(KeyExists(std::string(kClassKey) + "\\Control"));
    EXPECT_NE(ValueOf(std::string(kClassKey) + "\\MiscStatus\\1"), "<none>");
    EXPECT_EQ(ValueOf(std::string(kClassKey) + "\\TypeLib"), "{9AC8832D-4437-4C76-83D7-C6707C49B7E4}");
    EXPECT_EQ(ValueOf(std::string(kClassKey) + "\\Version"), "1.0");
    EXPECT_EQ(ValueOf("Tessaly.SwfPlayer\\CurVer"), "Tessaly.SwfPlayer.1");
    EXPECT_EQ(ValueOf(std::string(kLibraryKey) + (sizeof(void*) == 8 ? "\\1.0\\0\\win64" : "\\1.0\\0\\win32")), ocx);
    EXPECT_EQ(KeyExists(kOriginalClassKey), originalBefore) << "the original control's class is not ours to write";

    // Registered, the control is created by name, and answers by name.
    CoInitialize(nullptr);
    CLSID clsid = {};
    EXPECT_EQ(CLSIDFromProgID(L"Tessaly.SwfPlayer", &clsid), S_OK);
    IDispatch* control = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&control)),
              S_OK);
    if (control) {
        ITypeInfo* info = nullptr;
        EXPECT_EQ(control->GetTypeInfo(0, 0, &info), S_OK);
        if (info) info->Release();
        control->Release();
    }
    ITypeLib* library = nullptr;
    EXPECT_EQ(LoadRegTypeLib({0x9AC8832D, 0x4437, 0x4C76, {0x83, 0xD7, 0xC6, 0x70, 0x7C, 0x49, 0xB7, 0xE4}}, 1, 0, 0,
                             &library),
              S_OK);
    if (library) library->Release();
    CoFreeUnusedLibraries();
    CoUninitialize();

    EXPECT_EQ(RunRegsvr32("/u /s"), 0u);
    for (const char* key : kOurKeys) EXPECT_FALSE(KeyExists(key)) << key;
    EXPECT_FALSE(KeyExists("Interface\\{D27CDB6C-AE6D-11CF-96B8-444553540000}\\TypeLib") &&
                 ValueOf("Interface\\{D27CDB6C-AE6D-11CF-96B8-444553540000}\\TypeLib") ==
                     "{9AC8832D-4437-4C76-83D7-C6707C49B7E4}")
        << "the interface keys of ours are gone";
    EXPECT_EQ(KeyExists(kOriginalClassKey), originalBefore);
}
