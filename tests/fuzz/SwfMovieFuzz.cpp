// Whole SWF files: the header, the compressed body, the tag stream and every tag of it
// through its record reader. A file that reads must write and read back as itself.

#include "SwfWalk.h"

#include "player/swf/Movie.h"

#include <cstdio>
#include <cstdlib>

using namespace quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    swf::TMovie movie;
    try {
        movie = swf::ReadMovie({data, size});
    } catch (const swf::TSwfError&) {
        return 0;
    }
    for (const swf::TTag& tag : movie.Tags) {
        try {
            fuzz::WalkTag(tag);
        } catch (const swf::TSwfError&) {
        }
    }
    try {
        if (swf::ReadMovie(swf::WriteMovie(movie)) != movie) {
            std::fprintf(stderr, "the movie does not read back as written\n");
            std::abort();
        }
    } catch (const swf::TSwfError&) {
        // A header the writer cannot store (a frame rectangle past its bit fields).
    }
    return 0;
}
