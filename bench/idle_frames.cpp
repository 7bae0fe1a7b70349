// The clock movie played as the control plays it, frame after frame at its own rate and
// drawn into a 1920 x 1080 picture where it changed, for a running clock (the second hand
// steps once a second) and a frozen one (nothing changes after the first frame). Prints
// the heap allocations and the time of one frame once the movie has settled: what an
// idle saver costs natively, without the Windows side. Paced, the frames come one every
// frame time as the control plays them, with the caches gone cold in between, and the figure
// is the thread's CPU time for a frame.
//   idle_frames [FRAMES] [paced]      default 3000 for each case (a minute of movie time)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "player/runtime/Clock.h"
#include "player/stage/MoviePlayback.h"

namespace {

size_t GAllocations = 0;

}  // namespace

void* operator new(size_t size) {
    ++GAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace quorlin;

std::vector<uint8_t> ReadMovie() {
    const std::string path = std::string(QUORLIN_MOVIE_DIR) + "/clock.swf";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path + " (build the native tree first)");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TFigures {
    double AllocationsPerFrame = 0;
    double MicrosecondsPerFrame = 0;
    double RedrawsPerFrame = 0;
    double ScriptShare = 0;     // of the frame's CPU time: advancing (scripts, display list)
    double RedrawMicroseconds = 0;  // CPU time of drawing a frame that changed, on average
    double RedrawPixels = 0;        // pixels a frame that changed redrew, on average
    double StillMicroseconds = 0;   // CPU time of Render on a frame that did not change
};

double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

TFigures Play(const std::vector<uint8_t>& bytes, const char* vars, int frames, bool paced) {
    // 14:05:30.000 UTC on a day in December, the zone at UTC; the clock moves by a frame's
    // time between frames, as the system's would.
    runtime::TFixedClock clock(1796947200000.0 + (14 * 3600 + 5 * 60 + 30) * 1000.0, 0);
    render::TMoviePlayback movie(bytes, vars, clock);
    render::TPixmap picture(1920, 1080);
    const double frameMs = 1000.0 / movie.FramesPerSecond();
    double advanceCpu = 0, renderCpu = 0, redrawCpu = 0, stillCpu = 0, redrawPixels = 0;
    auto frame = [&] {
        const double start = ThreadCpuMicroseconds();
        movie.Advance();
        const double advanced = ThreadCpuMicroseconds();
        const std::vector<render::TRect> rects = movie.Render(picture, "showall");
        const double rendered = ThreadCpuMicroseconds();
        const size_t redrawn = rects.size();
        for (const render::TRect& r : rects) redrawPixels += double(r.Area());
        advanceCpu += advanced - start;
        renderCpu += rendered - advanced;
        if (redrawn) redrawCpu += rendered - advanced;
        else stillCpu += rendered - advanced;
        clock.Advance(frameMs);
        return redrawn;
    };
    for (int i = 0; i < 100; ++i) frame();  // settle: the first frames draw in full

    advanceCpu = renderCpu = redrawCpu = stillCpu = redrawPixels = 0;
    const size_t allocationsBefore = GAllocations;
    size_t redraws = 0;
    const auto start = std::chrono::steady_clock::now();
    double cpu = 0;
    for (int i = 0; i < frames; ++i) {
        if (paced) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(frameMs));
        const double before = ThreadCpuMicroseconds();
        redraws += frame() ? 1 : 0;
        cpu += ThreadCpuMicroseconds() - before;
    }
    const auto end = std::chrono::steady_clock::now();
    TFigures f;
    f.AllocationsPerFrame = double(GAllocations - allocationsBefore) / frames;
    f.MicrosecondsPerFrame =
        paced ? cpu / frames : std::chrono::duration<double, std::micro>(end - start).count() / frames;
    f.RedrawsPerFrame = double(redraws) / frames;
    f.ScriptShare = advanceCpu / (advanceCpu + renderCpu);
    f.RedrawMicroseconds = redraws ? redrawCpu / double(redraws) : 0;
    f.RedrawPixels = redraws ? redrawPixels / double(redraws) : 0;
    f.StillMicroseconds = redraws < size_t(frames) ? stillCpu / double(size_t(frames) - redraws) : 0;
    return f;
}

void Print(const char* name, const TFigures& f) {
    printf("  %-8s %8.1f allocations, %8.1f us a frame (%.0f%% advancing), %.3f of the frames redrawn"
           " (%.0f us and %.0f pixels each; %.1f us to find no change)\n",
           name, f.AllocationsPerFrame, f.MicrosecondsPerFrame, f.ScriptShare * 100, f.RedrawsPerFrame,
           f.RedrawMicroseconds, f.RedrawPixels, f.StillMicroseconds);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    const bool paced = argc > 2 && std::string(argv[2]) == "paced";
    if (frames < 1 || (argc > 2 && !paced)) {
        fprintf(stderr, "idle_frames: usage: idle_frames [FRAMES] [paced]\n");
        return 2;
    }
    try {
        const std::vector<uint8_t> bytes = ReadMovie();
        printf("the clock at 1920 x 1080, %d frames each%s, per frame once settled:\n", frames,
               paced ? " at the movie's rate (CPU time)" : "");
        Print("running", Play(bytes, "glass_visible=true&seconds_visible=true", frames, paced));
        Print("frozen", Play(bytes, "freeze_time=14:05:30", frames, paced));
    } catch (const std::exception& e) {
        fprintf(stderr, "idle_frames: %s\n", e.what());
        return 1;
    }
    return 0;
}
