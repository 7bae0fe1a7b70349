// The module's own resources, read from quorlin.scr as a data file.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win/support/ChildProcess.h"
#include "tests/win/support/FileBytes.h"

using namespace quorlin::testing;

namespace {

struct TModuleData {
    HMODULE Module;
    explicit TModuleData(const std::string& path)
        : Module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~TModuleData() {
        if (Module) FreeLibrary(Module);
    }
};

std::string ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type) {
    HRSRC info = FindResourceA(module, name, type);
    if (!info) return {};
    HGLOBAL data = LoadResource(module, info);
    return std::string(static_cast<const char*>(LockResource(data)), SizeofResource(module, info));
}

}  // namespace

TEST(ModuleResources, StringIconAndManifest) {
    TModuleData scr(WinBuildFile("quorlin.scr"));
    ASSERT_NE(scr.Module, nullptr);

    char name[256] = {};
    ASSERT_GT(LoadStringA(scr.Module, 1, name, sizeof name), 0);
    EXPECT_STREQ(name, "Tessaly - Quorlin");

    EXPECT_NE(FindResourceA(scr.Module, "MAINICON", RT_GROUP_ICON), nullptr);

    // The module's own architecture, for itself and for the common controls it binds to: a
    // 64-bit process that asks for the x86 controls gets none and cannot start.
#ifdef _WIN64
    const std::string architecture = "processorArchitecture=\"amd64\"";
#else
    const std::string architecture = "processorArchitecture=\"x86\"";
#endif
    const std::string manifest = ResourceBytes(scr.Module, MAKEINTRESOURCEA(1), RT_MANIFEST);
    EXPECT_NE(manifest.find("name=\"Tessaly.Screensaver\" version=\"5.0.0.0\" " + architecture), std::string::npos);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n                        " +
                            architecture),
              std::string::npos);
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"),
              std::string::npos);
}

namespace {

std::string FileBytes(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(ModuleResources, CarriesTheMovieAndThePlayerUnchanged) {
    TModuleData scr(WinBuildFile("quorlin.scr"));
    ASSERT_NE(scr.Module, nullptr);
    const std::string movie = FileBytes(WinePath(QUORLIN_MOVIE_DIR "/clock.swf"));
    ASSERT_FALSE(movie.empty());
    // RCDATA, language 1033, byte for byte the generated file.
    HRSRC info = FindResourceExA(scr.Module, RT_RCDATA, "MOVIE", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(ResourceBytes(scr.Module, "MOVIE", RT_RCDATA) == movie);
    EXPECT_EQ(movie.substr(0, 4), std::string("CWS\x07", 4));

    const std::string player = FileBytes(WinBuildFile("tsly-swf.ocx"));
    ASSERT_FALSE(player.empty());
    EXPECT_TRUE(ResourceBytes(scr.Module, "FLASH", RT_RCDATA) == player);
}

namespace {

struct TVersion {
    bool Found = false;
    std::string Fixed;  // the numeric file version, "a.b.c.d"
    std::string Company, Product, ProductVersion, FileVersion;
};

TVersion ReadVersion(const std::string& path) {
    TVersion version;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return version;
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return version;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return version;
    version.Found = true;
    version.Fixed = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
                    "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
    auto text = [&](const char* name) {
        char* value = nullptr;
        const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
        return VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) && value
                   ? std::string(value)
                   : std::string();
    };
    version.Company = text("CompanyName");
    version.Product = text("ProductName");
    version.ProductVersion = text("ProductVersion");
    version.FileVersion = text("FileVersion");
    return version;
}

}  // namespace

// The module, the player and the setup all carry the version the About box shows.
TEST(ModuleResources, EveryProgramCarriesTheProductVersion) {
    for (const std::string& file : {WinBuildFile("quorlin.scr"), WinBuildFile("tsly-swf.ocx"), WinBuildFile("..\\quorlin-setup.exe")}) {
        SCOPED_TRACE(file);
        const TVersion version = ReadVersion(file);
        ASSERT_TRUE(version.Found);
        EXPECT_EQ(version.Fixed, "1.4.0.3");
        EXPECT_EQ(version.Company, "Tessaly");
        EXPECT_EQ(version.Product, "Quorlin");
        EXPECT_EQ(version.ProductVersion, "1.4.0-3");
        EXPECT_EQ(version.FileVersion, "1.4.0-3");
    }
}
