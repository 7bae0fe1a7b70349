// Loading the player from the FLASH resource into a real temporary folder. This test
// program carries the same FLASH resource as the module (see tests/win/CMakeLists.txt).

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/control/api/ShockwaveFlash.h"
#include "saver/flash/FlashBox.h"
#include "saver/flash/FlashModule.h"
#include "saver/forms/ComInit.h"
#include "tests/win/support/ChildProcess.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

// Any existing path counts, a folder as well as a file.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Counts the entries that match foc*.tmp, the names the tests treat as leftover temporary copies
// of the module, and gives 0 when nothing matches. The pattern is appended directly, so the folder
// must end in a backslash, as FFolder does.
int CountTemporaryCopies(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "foc*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    // The do-while counts the first match from FindFirstFileA, then one more for each
    // FindNextFileA that succeeds.
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

// CREATE_ALWAYS creates the file or truncates an existing one, so the file ends up holding exactly
// these bytes. Share mode 0 only matters while the handle is open.
void WriteFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Only the low 32 bits of the size are returned. A missing file gives 0, the same as an empty one.
DWORD FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// A null module means the running test executable, so these are the FLASH RCDATA bytes this
// program carries, copied into a string.
std::string ResourceBytes() {
    HRSRC info = FindResourceA(nullptr, "FLASH", RT_RCDATA);
    return std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, info))), SizeofResource(nullptr, info));
}

DWORD ResourceSize() { return static_cast<DWORD>(ResourceBytes().size()); }

// Each test gets an empty temporary folder of its own, through TMP.
class FlashModuleTest : public ::testing::Test {
protected:
    // The original temporary path is saved before NewFolder redirects TMP and TEMP, so TearDown
    // can put it back. GetTempPathA returns it with a trailing backslash.
    void SetUp() override {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        FOldTmp = base;
        NewFolder();
    }
    // A name no earlier run has used: the system makes the file, we put a folder there.
    void NewFolder() {
        // GetTempFileNameA with 0 as the number creates an empty file under a fresh name. Deleting
        // that file and making a folder of the same name gives a folder no earlier run has used.
        // Each call moves TMP and TEMP again, so a test that loops can start every case empty.
        char unique[MAX_PATH];
        GetTempFileNameA(FOldTmp.c_str(), "qlt", 0, unique);
        DeleteFileA(unique);
        FFolder = std::string(unique) + "\\";
        CreateDirectoryA(FFolder.c_str(), nullptr);
        // Both variables are set because GetTempPath consults TMP first and then TEMP.
        SetEnvironmentVariableA("TMP", FFolder.c_str());
        SetEnvironmentVariableA("TEMP", FFolder.c_str());
        // The module's fixed file name inside the current folder. The tests below expect the
        // loader to write it or to find it there.
        FModulePath = FFolder + "tsly-swf.ocx";
    }
    // Only the environment is restored. The folders and the files written into them stay where
    // they are.
    void TearDown() override {
        SetEnvironmentVariableA("TMP", FOldTmp.c_str());
        SetEnvironmentVariableA("TEMP", FOldTmp.c_str());
    }
    std::string FOldTmp, FFolder, FModulePath;
};

}  // namespace

// On an empty folder, the load writes the module at FModulePath with the resource's size and
// leaves no foc*.tmp behind. It also fills in FlashGetClassObject, which must hand out a class
// factory for CLSID_ShockwaveFlash.
TEST_F(FlashModuleTest, FirstRunWritesLoadsAndCreatesTheControl) {
    ASSERT_FALSE(FileExists(FModulePath));
    HMODULE module = LoadFlashModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FileSize(FModulePath), ResourceSize());
    EXPECT_EQ(CountTemporaryCopies(FFolder), 0);
    ASSERT_NE(FlashGetClassObject, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(FlashGetClassObject(CLSID_ShockwaveFlash, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    // The factory is only checked and then released straight away; no control is created from it.
    factory->Release();

    // A second load in the same process: the same module, and no copy left behind.
    EXPECT_EQ(LoadFlashModule(), module);
    EXPECT_EQ(CountTemporaryCopies(FFolder), 0);
}

// Building the first box must already have loaded the module from FModulePath. The second box must
// reuse that handle without writing another copy, yet each box holds a distinct Flash object.
TEST_F(FlashModuleTest, TwoBoxesInOneProcessShareTheModule) {
    TComApartment apartment;
    TFlashBox first(nullptr);
    HMODULE module = GetModuleHandleA(FModulePath.c_str());
    ASSERT_NE(module, nullptr);
    TFlashBox second(nullptr);
    EXPECT_EQ(GetModuleHandleA(FModulePath.c_str()), module);
    EXPECT_EQ(CountTemporaryCopies(FFolder), 0);
    EXPECT_NE(first.Flash(), second.Flash());
}

TEST_F(FlashModuleTest, LeftoverFileIsReplaced) {
    // These bytes are not a module, and no process holds the file. The load must overwrite it with
    // the resource bytes rather than fail or go elsewhere.
    WriteFile(FModulePath, "an old module that nobody holds");
    ASSERT_NE(LoadFlashModule(), nullptr);
    EXPECT_EQ(FileSize(FModulePath), ResourceSize());
    EXPECT_EQ(CountTemporaryCopies(FFolder), 0);
}

namespace {

// A second process that holds the library at path loaded, as a running saver would.
class THoldingProcess {
public:
    // Runs probe.exe with "holdlib path marker". The probe is expected to create the marker file
    // once it has loaded the library. This polls for the marker up to 300 times, 100 ms apart,
    // about 30 seconds in all. The marker is deleted whatever the outcome.
    explicit THoldingProcess(const std::string& path) {
        const std::string marker = path + ".loaded";
        std::string line =
            QuoteArgument(WinBuildFile("probe.exe")) + " holdlib " + QuoteArgument(path) + " " + QuoteArgument(marker);
        STARTUPINFOA startup = {sizeof startup};
        // The command line is passed through line.data() because CreateProcessA needs a writable
        // buffer. FStarted stays false if the launch fails, and the polling loop is then skipped,
        // so Loaded() reports false.
        FStarted = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &FProcess);
        for (int wait = 0; FStarted && wait < 300 && !FLoaded; ++wait) {
            FLoaded = GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (!FLoaded) Sleep(100);
        }
        DeleteFileA(marker.c_str());
    }
    // Kills the probe and waits up to 5 seconds for it to exit, so its hold on the library ends
    // before the handles are closed.
    ~THoldingProcess() {
        if (!FStarted) return;
        TerminateProcess(FProcess.hProcess, 0);
        WaitForSingleObject(FProcess.hProcess, 5000);
        CloseHandle(FProcess.hThread);
        CloseHandle(FProcess.hProcess);
    }
    // Whether the other process has the library loaded.
    bool Loaded() const { return FLoaded; }

private:
    PROCESS_INFORMATION FProcess = {};
    bool FStarted = false;
    bool FLoaded = false;
};

// Held open without delete sharing: a move cannot replace the file.
class THeldOpen {
public:
    // Only FILE_SHARE_READ is granted, so while this handle is open others may read the file but
    // not write, delete or rename over it. If the open fails, for instance on a missing file,
    // Held() is false.
    explicit THeldOpen(const std::string& path)
        : FHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~THeldOpen() { CloseHandle(FHandle); }
    bool Held() const { return FHandle != INVALID_HANDLE_VALUE; }

private:
    HANDLE FHandle;
};

// The buffer is zero-filled, so a failed lookup yields an empty string. Paths longer than MAX_PATH
// are cut.
std::string ModuleFileName(HMODULE module) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

// Sized from FileSize and then trimmed to what ReadFile actually read. Full sharing lets it read
// files that other handles or processes hold open or loaded.
std::string FileBytes(const std::string& path) {
    std::string bytes(FileSize(path), '\0');
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

}  // namespace

TEST_F(FlashModuleTest, OurOwnFileHeldByAnotherProcessIsUsedAsItIs) {
    // The file holds exactly the resource bytes and another process has it loaded, so it cannot be
    // replaced. Because its content matches, the load is expected to use it at that path.
    WriteFile(FModulePath, ResourceBytes());
    THoldingProcess holder(FModulePath);
    ASSERT_TRUE(holder.Loaded()) << "the other process never loaded the file";
    HMODULE module = LoadFlashModule();
    ASSERT_NE(module, nullptr);
    // _stricmp is used because the module path can differ from FModulePath in letter case only.
    EXPECT_EQ(_stricmp(ModuleFileName(module).c_str(), FModulePath.c_str()), 0) << ModuleFileName(module);
    EXPECT_EQ(CountTemporaryCopies(FFolder), 0) << "the new copy is deleted";
}

TEST_F(FlashModuleTest, AFileOfOtherBytesThatCannotBeReplacedIsNeverLoaded) {
    const std::string bytes = ResourceBytes();
    // Each case leaves tsly-swf.ocx holding foreign bytes that cannot be replaced. In the first
    // case these are the resource plus one extra byte, loaded elsewhere; in the others the file is
    // only held open. The third case also blocks the copy's own name.
    const struct {
        const char* what;
        std::string foreign;      // at tsly-swf.ocx
        bool loadedElsewhere;     // held by a process that loaded it, else only held open
        std::string plantedCopy;  // also at the copy's own name, held open; empty: none
    } cases[] = {
        {"another version, running", bytes + '\0', true, ""},
        {"not a module at all", "not a module at all", false, ""},
        {"both names taken", "not a module at all", false, "planted as well"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case means nothing from the previous case is in the way. The holders
        // from the previous iteration were destroyed at the end of its loop body.
        NewFolder();
        // The fallback name comes from FlashModuleCopyName applied to the resource bytes and their
        // size, placed in the current folder.
        const std::string copy = FFolder + FlashModuleCopyName(bytes.data(), bytes.size());
        WriteFile(FModulePath, c.foreign);
        if (!c.plantedCopy.empty()) WriteFile(copy, c.plantedCopy);
        std::unique_ptr<THoldingProcess> holder;
        std::unique_ptr<THeldOpen> heldModule, heldCopy;
        if (c.loadedElsewhere) {
            holder = std::make_unique<THoldingProcess>(FModulePath);
            ASSERT_TRUE(holder->Loaded()) << "the other process never loaded the file";
        } else {
            heldModule = std::make_unique<THeldOpen>(FModulePath);
            ASSERT_TRUE(heldModule->Held());
        }
        if (!c.plantedCopy.empty()) heldCopy = std::make_unique<THeldOpen>(copy);

        HMODULE module = LoadFlashModule();
        ASSERT_NE(module, nullptr);
        ASSERT_NE(FlashGetClassObject, nullptr);
        const std::string loaded = ModuleFileName(module);
        EXPECT_NE(_stricmp(loaded.c_str(), FModulePath.c_str()), 0) << "the foreign file was loaded";
        // Whatever path the module was loaded from, its content must equal the resource exactly.
        EXPECT_TRUE(FileBytes(loaded) == bytes) << loaded << " is not our module";
        EXPECT_TRUE(FileBytes(FModulePath) == c.foreign) << "the held file was changed";
        // With the copy name free, the module must load from it, with no temporary left behind,
        // and a second load must find it in place and return the same handle.
        if (c.plantedCopy.empty()) {
            EXPECT_EQ(_stricmp(loaded.c_str(), copy.c_str()), 0) << loaded;
            EXPECT_EQ(CountTemporaryCopies(FFolder), 0);
            // The next load finds the copy in place and uses it.
            EXPECT_EQ(LoadFlashModule(), module);
            EXPECT_EQ(CountTemporaryCopies(FFolder), 0);
        } else {
            EXPECT_TRUE(FileBytes(copy) == c.plantedCopy);
            // With both names taken, the planted file stays untouched. Exactly one foc*.tmp must
            // remain, which the message names as the loaded copy.
            EXPECT_EQ(CountTemporaryCopies(FFolder), 1) << "the loaded copy stays under its temporary name";
        }
    }
}
