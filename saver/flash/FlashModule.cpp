#include "saver/flash/FlashModule.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"
#include "saver/forms/FileStream.h"
#include "saver/forms/ResourceStream.h"

namespace quorlin {

TDllGetClassObject FlashGetClassObject = nullptr;

namespace {

constexpr DWORD kPathBuffer = 260;
const char kModuleFileName[] = "tsly-swf.ocx";

std::string TemporaryFolder() {
    char buffer[kPathBuffer] = {};
    const DWORD length = GetTempPathA(kPathBuffer, buffer);
    // A folder that does not fit the buffer is no folder we can write beneath.
    if (length == 0 || length >= kPathBuffer) throw Exception("The temporary folder cannot be found");
    return std::string(buffer, length);
}

std::string NewTemporaryFile(const std::string& folder) {
    char buffer[kPathBuffer] = {};
    GetTempFileNameA(folder.c_str(), "foc", 0, buffer);
    return buffer;
}

// Copies the whole stream into the file; a partly written file is removed again.
void WriteStreamToFile(TStream& source, const std::string& fileName) {
    try {
        TFileStream file(fileName, TFileMode::fmCreate);
        file.CopyFrom(source, 0);
    } catch (...) {
        DeleteFileA(fileName.c_str());
        throw;
    }
}

// The file, opened so that nobody can write, replace or delete it until it is closed: what
// was compared is what the loader maps.
class TPinnedFile {
public:
    explicit TPinnedFile(const std::string& path)
        : FHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~TPinnedFile() {
        if (FHandle != INVALID_HANDLE_VALUE) CloseHandle(FHandle);
    }
    TPinnedFile(const TPinnedFile&) = delete;
    TPinnedFile& operator=(const TPinnedFile&) = delete;

    bool Holds(TCustomMemoryStream& expected) const {
        if (FHandle == INVALID_HANDLE_VALUE) return false;
        LARGE_INTEGER size = {};
        if (!GetFileSizeEx(FHandle, &size) || size.QuadPart != expected.Size()) return false;
        const auto* want = static_cast<const char*>(expected.Memory());
        std::vector<char> chunk(64 * 1024);
        for (int64_t at = 0; at < size.QuadPart;) {
            DWORD read = 0;
            if (!ReadFile(FHandle, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) || read == 0) {
                return false;
            }
            if (memcmp(chunk.data(), want + at, read) != 0) return false;
            at += read;
        }
        return true;
    }

private:
    HANDLE FHandle;
};

// Loads the file at path when it holds exactly the resource's bytes; null when it is
// missing or holds anything else. Our own bytes that do not load are the load failure.
HMODULE LoadIfOurs(const std::string& path, TCustomMemoryStream& resource) {
    TPinnedFile file(path);
    if (!file.Holds(resource)) return nullptr;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) {
        const DWORD error = GetLastError();
        throw Exception(FormatText("Flash OCX load failed, GetLastError=%s", {std::to_string(error)}));
    }
    return module;
}

}  // namespace

std::string FlashModuleCopyName(const void* bytes, size_t size) {
    // FNV-1a: a name that is the same for the same bytes, so that the copy is reused rather
    // than piling up. The name proves nothing; the bytes are compared before every load.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * 16777619u;
    char name[32];
    snprintf(name, sizeof name, "tsly-swf-%08X.ocx", static_cast<unsigned>(hash));
    return name;
}

HMODULE LoadFlashModule() {
    TResourceStream resource(GetModuleHandleA(nullptr), "FLASH", RT_RCDATA);
    const std::string folder = TemporaryFolder();
    const std::string modulePath = folder + kModuleFileName;
    const std::string temporary = NewTemporaryFile(folder);
    WriteStreamToFile(resource, temporary);
    // The move replaces a file that nobody holds. One that some process holds loaded stays,
    // and is used only when it holds our bytes (a running saver of this same version): a
    // file of another program or version, or one planted in a shared folder, never runs here.
    HMODULE module = nullptr;
    if (MoveFileExA(temporary.c_str(), modulePath.c_str(), MOVEFILE_REPLACE_EXISTING) ||
        (module = LoadIfOurs(modulePath, resource)) != nullptr) {
        DeleteFileA(temporary.c_str());
        if (!module) module = LoadIfOurs(modulePath, resource);
    }
    if (!module) {
        // Our copy under a name of its own, which the next run with the same bytes reuses.
        const std::string copyPath = folder + FlashModuleCopyName(resource.Memory(), static_cast<size_t>(resource.Size()));
        if (MoveFileExA(temporary.c_str(), copyPath.c_str(), MOVEFILE_REPLACE_EXISTING) ||
            (module = LoadIfOurs(copyPath, resource)) != nullptr) {
            DeleteFileA(temporary.c_str());
            if (!module) module = LoadIfOurs(copyPath, resource);
        }
    }
    // Both names are held by files that are not ours: the fresh copy is loaded where it lies
    // and stays behind, as a loaded file must.
    if (!module) module = LoadIfOurs(temporary, resource);
    if (!module) throw Exception("The Flash OCX copy in the temporary folder was changed while it was loaded");
    auto entry = reinterpret_cast<TDllGetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    if (!entry) {
        FreeLibrary(module);
        throw Exception("DllGetClassObject not found in Flash OCX");
    }
    FlashGetClassObject = entry;
    return module;
}

}  // namespace quorlin
