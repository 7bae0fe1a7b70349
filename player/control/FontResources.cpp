#include "player/control/FontResources.h"

#include "player/fonts/DeviceFonts.h"
#include "player/fonts/FontError.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace quorlin::control {

namespace {

// A font file of ours is well under this; a resource that claims more is damaged.
constexpr uint32_t kMaxFontBytes = 32u << 20;

// The resource name of each family's file, as the control's CMake file writes them.
const char* ResourceOf(const std::string& file) {
    using fonts::TFamily;
    for (TFamily family : {TFamily::Sans, TFamily::Serif, TFamily::Mono})
        if (file == fonts::FileOf(family))
            return family == TFamily::Sans ? "FONT_SANS" : family == TFamily::Serif ? "FONT_SERIF" : "FONT_MONO";
    return nullptr;
}

// A resource is the file's length (four bytes, little-endian) and the file through zlib.
std::vector<uint8_t> Unpack(const std::string& file, const uint8_t* packed, DWORD size) {
    const auto damaged = [&] { return fonts::EFontError("the control's resource of the device font " + file + " is damaged"); };
    if (size < 4) throw damaged();
    const uint32_t length = uint32_t(packed[0]) | uint32_t(packed[1]) << 8 | uint32_t(packed[2]) << 16 |
                            uint32_t(packed[3]) << 24;
    if (length > kMaxFontBytes) throw damaged();
    std::vector<uint8_t> bytes(length);
    uLongf written = length;
    if (uncompress(bytes.data(), &written, packed + 4, size - 4) != Z_OK || written != length) throw damaged();
    return bytes;
}

}  // namespace

void UseFontResources(HINSTANCE module) {
    fonts::TDeviceFonts::Instance().SetSource([module](const std::string& file) {
        const char* name = ResourceOf(file);
        // Resources need no freeing: they live as long as the module is mapped.
        HRSRC info = name ? FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */) : nullptr;
        HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes) throw fonts::EFontError("the device font " + file + " is not among the control's resources");
        return Unpack(file, static_cast<const uint8_t*>(bytes), SizeofResource(module, info));
    });
}

}  // namespace quorlin::control
