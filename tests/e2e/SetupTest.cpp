// The setup program as an administrator runs it, silently: where it puts the modules, what it
// writes to the registry, that the installed saver runs from its place, and what its
// uninstaller takes away and leaves. Each architecture's suite installs into a Wine prefix of
// its own, so that the other suites never see an installed saver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ScrRunner.h"

using namespace quorlin::e2e;
namespace fs = std::filesystem;

namespace {

const char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorlin";
const char kDesktopKey[] = "HKCU\\Control Panel\\Desktop";
const char kSettingsKey[] = "HKCU\\Software\\Tessaly\\Quorlin";
const char kUninstaller[] = "C:\\Program Files\\Tessaly\\Quorlin\\uninstall.exe";

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool MachineRunsWin32() {
    if (const char* archs = std::getenv("QUORLIN_WINE_ARCHS")) return std::string(archs).find("win32") != std::string::npos;
    return std::system("/usr/lib/wine/wine --version >/dev/null 2>&1") == 0;
}

// The suite's own prefix for this architecture, named to every Wine run while it lives.
class TSetupPrefix {
public:
    TSetupPrefix() {
        FPath = std::string(QUORLIN_BUILD_DIR) + (WinArch() == "win64" ? "/wineprefix64-setup" : "/wineprefix-setup");
        setenv(WinArch() == "win64" ? "QUORLIN_WINEPREFIX64" : "QUORLIN_WINEPREFIX", FPath.c_str(), 1);
    }
    ~TSetupPrefix() {
        WaitIdle();
        unsetenv("QUORLIN_WINEPREFIX64");
        unsetenv("QUORLIN_WINEPREFIX");
    }
    // A Windows path's file as Linux sees it, with the 64-bit view of the system folder.
    fs::path Drive(const std::string& relative) const { return fs::path(FPath) / "drive_c" / relative; }
    // Every process of the prefix has ended: an uninstaller that runs on from a copy of
    // itself in the temporary folder has finished too.
    void WaitIdle() const { std::system(("WINEPREFIX=" + ShellQuoted(FPath) + " wineserver -w").c_str()); }

private:
    std::string FPath;
};

// The exit code of a Windows program run in the suite's prefix.
int Wine(const std::string& arguments) {
    const int status = std::system((WineRunCommand() + ' ' + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A value as `reg query` prints it ("REG_SZ    text"), or nothing when it is missing.
std::optional<std::string> RegValue(const std::string& key, const std::string& name) {
    const std::string output =
        Output(WineRunCommand() + " reg query " + ShellQuoted(key) + " /v " + ShellQuoted(name) + " 2>/dev/null");
    const size_t at = output.find("    " + name + "    ");
    if (at == std::string::npos) return std::nullopt;
    std::string value = output.substr(at + name.size() + 8);
    value = value.substr(0, value.find_first_of("\r\n"));
    return value;
}

bool KeyExists(const std::string& key) { return Wine("reg query " + ShellQuoted(key)) == 0; }

void SetString(const std::string& key, const std::string& name, const std::string& value) {
    ASSERT_EQ(Wine("reg add " + ShellQuoted(key) + " /v " + ShellQuoted(name) + " /t REG_SZ /d " + ShellQuoted(value) + " /f"),
              0);
}

// The setup this machine can run: the 32-bit one, which is the product, wherever 32-bit code
// runs; the same script built for x86-64 where it does not.
std::string SetupProgram() {
    return std::string(QUORLIN_BUILD_DIR) + (MachineRunsWin32() ? "/quorlin-setup.exe" : "/quorlin-setup-x64.exe");
}

// In the suite's prefix whatever the setup's own architecture: a 64-bit prefix runs the
// 32-bit setup as 64-bit Windows does.
int RunSetup(const std::string& switches) { return Wine(ShellQuoted(SetupProgram()) + " /S " + switches); }

class Setup : public ::testing::Test {
protected:
    void SetUp() override {
        if (WinArch() == "win32" && !MachineRunsWin32()) GTEST_SKIP() << "this machine runs no 32-bit code";
        // What an earlier run may have left.
        Wine(ShellQuoted(kUninstaller) + " /S /REMOVESETTINGS");
        FPrefix.WaitIdle();
    }

    bool Is64() const { return WinArch() == "win64"; }
    fs::path SystemModule() const { return FPrefix.Drive("windows/system32/quorlin.scr"); }
    fs::path WowModule() const { return FPrefix.Drive("windows/syswow64/quorlin.scr"); }

    TSetupPrefix FPrefix;
};

}  // namespace

TEST_F(Setup, InstallsTheModulesWhereWindowsLooksAndRegistersTheUninstaller) {
    ASSERT_EQ(RunSetup("/CURRENT"), 0);

    // The architecture's own module in System32; on 64-bit Windows the 32-bit one beside it.
    const std::string win32Module = FileBytes(std::string(QUORLIN_BUILD_DIR) + "/win/quorlin.scr");
    const std::string win64Module = FileBytes(std::string(QUORLIN_BUILD_DIR) + "/win64/quorlin.scr");
    ASSERT_FALSE(win32Module.empty());
    EXPECT_TRUE(FileBytes(SystemModule()) == (Is64() ? win64Module : win32Module)) << "System32";
    if (Is64()) EXPECT_TRUE(FileBytes(WowModule()) == win32Module) << "SysWOW64";
    EXPECT_TRUE(fs::exists(FPrefix.Drive("Program Files/Tessaly/Quorlin/uninstall.exe")));

    EXPECT_EQ(RegValue(kUninstallKey, "DisplayName"), "REG_SZ    Tessaly - Quorlin");
    EXPECT_EQ(RegValue(kUninstallKey, "Publisher"), "REG_SZ    Tessaly");
    EXPECT_EQ(RegValue(kUninstallKey, "DisplayVersion"), "REG_SZ    1.4.0-3");
    EXPECT_EQ(RegValue(kUninstallKey, "DisplayIcon"), "REG_SZ    C:\\windows\\System32\\quorlin.scr,0");
    EXPECT_EQ(RegValue(kUninstallKey, "UninstallString"), "REG_SZ    \"" + std::string(kUninstaller) + "\"");
    EXPECT_EQ(RegValue(kUninstallKey, "QuietUninstallString"), "REG_SZ    \"" + std::string(kUninstaller) + "\" /S");
    // Every file it installed, in KB.
    const auto size = RegValue(kUninstallKey, "EstimatedSize");
    ASSERT_TRUE(size.has_value());
    const size_t kilobytes = std::stoul(size->substr(size->find("0x")), nullptr, 16);
    const size_t installed = (win32Module.size() + (Is64() ? win64Module.size() : 0)) / 1024;
    EXPECT_GE(kilobytes, installed);
    EXPECT_LE(kilobytes, installed + 1024);
    EXPECT_EQ(RegValue(kDesktopKey, "SCRNSAVE.EXE"), "REG_SZ    C:\\windows\\System32\\quorlin.scr");

    // The installed saver renders a still from its place.
    const fs::path still = fs::temp_directory_path() / ("quorlin-setup-" + WinArch() + ".jpg");
    fs::remove(still);
    TScrOptions options;
    options.WindowsProgram = "C:\\windows\\system32\\quorlin.scr";
    const TScrRun run = RunScr({"/shot=" + WinePath(still.string())}, options);
    ASSERT_TRUE(run.Finished) << run.RawOutput;
    EXPECT_EQ(run.ExitCode, 0);
    const std::string jpeg = FileBytes(still);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(jpeg.substr(jpeg.size() - 2), "\xFF\xD9");
    fs::remove(still);

    // Uninstalled: every file and entry gone, the screen saver choice too, the settings kept.
    SetString(kSettingsKey, "backgroundcolor", "#102030");
    ASSERT_EQ(Wine(ShellQuoted(kUninstaller) + " /S"), 0);
    FPrefix.WaitIdle();
    EXPECT_FALSE(fs::exists(SystemModule()));
    EXPECT_FALSE(fs::exists(WowModule()));
    EXPECT_FALSE(fs::exists(FPrefix.Drive("Program Files/Tessaly")));
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_EQ(RegValue(kDesktopKey, "SCRNSAVE.EXE"), std::nullopt);
    EXPECT_EQ(RegValue(kSettingsKey, "backgroundcolor"), "REG_SZ    #102030");
}

TEST_F(Setup, LeavesAnotherScreenSaverChosenAndRemovesTheSettingsOnlyWhenAsked) {
    const std::string other = "C:\\windows\\system32\\other.scr";
    SetString(kDesktopKey, "SCRNSAVE.EXE", other);
    // Silently, without /CURRENT, the user's choice stays.
    ASSERT_EQ(RunSetup(""), 0);
    EXPECT_TRUE(fs::exists(SystemModule()));
    EXPECT_EQ(RegValue(kDesktopKey, "SCRNSAVE.EXE"), "REG_SZ    " + other);

    SetString(kSettingsKey, "glass", "true");
    ASSERT_EQ(Wine(ShellQuoted(kUninstaller) + " /S /REMOVESETTINGS"), 0);
    FPrefix.WaitIdle();
    EXPECT_FALSE(fs::exists(SystemModule()));
    EXPECT_EQ(RegValue(kDesktopKey, "SCRNSAVE.EXE"), "REG_SZ    " + other) << "not ours: kept";
    EXPECT_FALSE(KeyExists(kSettingsKey));
    Wine("reg delete " + ShellQuoted(kDesktopKey) + " /v SCRNSAVE.EXE /f");
}
