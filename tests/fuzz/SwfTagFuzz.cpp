// Single tags: the first two bytes choose the tag code (little-endian, as the low ten
// bits of a tag header), the rest is the body that the code's record reader gets.

#include "SwfWalk.h"

using namespace quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    swf::TTag tag;
    tag.Code = uint16_t((data[0] | data[1] << 8) & 0x3FF);
    tag.Body = swf::TTagBody(std::vector<uint8_t>(data + 2, data + size));
    try {
        fuzz::WalkTag(tag);
    } catch (const swf::TSwfError&) {
    }
    return 0;
}
