#pragma once
// The player's device fonts: the three families it ships (a sans-serif, a serif and a
// monospaced one, each in its regular cut) and the mapping of the font names a movie
// gives to them. "_sans", "_serif" and "_typewriter" name the families themselves; the
// common system names of each family map to it, and any other name to the sans-serif.
// A family's file is read on first use through the source the host set (by default
// files in a directory) and kept for the life of the process; one that cannot be read
// is an EFontError once and null ever after, so that text falls back without crashing.

#include "player/fonts/DeviceFont.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quorlin::fonts {

enum class TFamily { Sans, Serif, Mono };

// The family a font name maps to; case does not matter.
TFamily FamilyOf(const std::string& name);
// The faces the player has a font for, by the names a Windows system lists them under.
const std::vector<std::string>& FaceNames();
// The file name of a family, as the default source and the Windows resources name it.
const char* FileOf(TFamily family);

// Gives the bytes of a font file by its name; an EFontError when it cannot.
using TFontSource = std::function<std::vector<uint8_t>(const std::string& file)>;

// A source over files in a directory.
TFontSource DirectorySource(const std::string& directory);

class TDeviceFonts {
public:
    // The process's set, over the directory the build put the fonts in, unless the
    // environment's QUORLIN_FONT_DIR names another.
    static TDeviceFonts& Instance();

    explicit TDeviceFonts(TFontSource source) : FSource(std::move(source)) {}

    // Replaces the source; fonts already read stay, one that failed is tried again.
    void SetSource(TFontSource source);
    // The family's font, read now if need be; an EFontError when it cannot be read the
    // first time, nullptr after that.
    const TDeviceFont* Family(TFamily family);
    // As Family, but nullptr in place of the error: for text that falls back.
    const TDeviceFont* Find(const std::string& name) noexcept;
    // Whether the family's font has been read.
    bool Loaded(TFamily family) const;
    // The error of the last family that could not be read, empty if none.
    std::string LastError() const;

private:
    struct TSlot {
        std::unique_ptr<TDeviceFont> Font;
        bool Failed = false;
    };
    TFontSource FSource;
    TSlot FSlots[3];
    std::string FLastError;
    mutable std::mutex FLock;
};

}  // namespace quorlin::fonts
