#include "player/fonts/DeviceFonts.h"

#include "player/fonts/FontError.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#ifndef QUORLIN_FONT_DIR
#define QUORLIN_FONT_DIR "fonts"
#endif

namespace quorlin::fonts {

namespace {

// A font file is a few hundred kilobytes; past this it is no font of ours.
constexpr long kMaxFontBytes = 32L << 20;

std::string Lower(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

const std::vector<std::string>& FaceNames() {
    // A face of each family, and the other names that FamilyOf maps to one.
    static const std::vector<std::string> names = {"Arial",       "Courier",        "Courier New",
                                                   "Georgia",     "Lucida Console", "Times",
                                                   "Times New Roman"};
    return names;
}

TFamily FamilyOf(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "_serif" || n == "times new roman" || n == "times" || n == "serif" || n == "georgia") return TFamily::Serif;
    if (n == "_typewriter" || n == "courier new" || n == "courier" || n == "monospace" || n == "lucida console")
        return TFamily::Mono;
    return TFamily::Sans;
}

const char* FileOf(TFamily family) {
    switch (family) {
    case TFamily::Serif: return "LiberationSerif-Regular.ttf";
    case TFamily::Mono: return "LiberationMono-Regular.ttf";
    case TFamily::Sans: break;
    }
    return "LiberationSans-Regular.ttf";
}

TFontSource DirectorySource(const std::string& directory) {
    return [directory](const std::string& file) {
        const std::string path = directory + "/" + file;
        std::unique_ptr<std::FILE, TFileCloser> f(std::fopen(path.c_str(), "rb"));
        if (!f) throw EFontError("the device font file " + path + " cannot be opened");
        std::vector<uint8_t> bytes;
        if (std::fseek(f.get(), 0, SEEK_END) == 0) {
            const long size = std::ftell(f.get());
            if (size < 0 || size > kMaxFontBytes) throw EFontError("the device font file " + path + " is too large");
            std::rewind(f.get());
            bytes.resize(size_t(size));
            if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
                throw EFontError("the device font file " + path + " cannot be read");
        }
        return bytes;
    };
}

TDeviceFonts& TDeviceFonts::Instance() {
    static TDeviceFonts fonts([] {
        const char* dir = std::getenv("QUORLIN_FONT_DIR");
        return DirectorySource(dir && *dir ? dir : QUORLIN_FONT_DIR);
    }());
    return fonts;
}

void TDeviceFonts::SetSource(TFontSource source) {
    std::lock_guard lock(FLock);
    FSource = std::move(source);
    for (TSlot& slot : FSlots) slot.Failed = false;
}

const TDeviceFont* TDeviceFonts::Family(TFamily family) {
    std::lock_guard lock(FLock);
    TSlot& slot = FSlots[int(family)];
    if (slot.Font || slot.Failed) return slot.Font.get();
    try {
        slot.Font = std::make_unique<TDeviceFont>(FileOf(family), FSource(FileOf(family)));
    } catch (const EFontError& e) {
        slot.Failed = true;
        FLastError = e.what();
        throw;
    }
    return slot.Font.get();
}

const TDeviceFont* TDeviceFonts::Find(const std::string& name) noexcept {
    try {
        return Family(FamilyOf(name));
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool TDeviceFonts::Loaded(TFamily family) const {
    std::lock_guard lock(FLock);
    return FSlots[int(family)].Font != nullptr;
}

std::string TDeviceFonts::LastError() const {
    std::lock_guard lock(FLock);
    return FLastError;
}

}  // namespace quorlin::fonts
