// The player control playing the clock (second hand and glass on) in a 1920 x 1080 window
// for a long time, its process's counters sampled at a fixed interval and printed as a
// table. Fails (exit code 1) when a counter grows beyond noise: when the lowest value of
// the last third of the run lies above the highest of the first third (the first sample,
// taken while the run settles, left out) by more than the counter's allowance.
//   control_soak [MINUTES [SECONDS_BETWEEN_SAMPLES [PLAYER_MODULE]]]
// default 60 minutes, 60 seconds, the build's own module.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/win/CpuMeter.h"
#include "bench/win/HostedClock.h"
#include "bench/win/ProcessCounters.h"

using namespace quorlin::bench;

namespace {

struct TSeries {
    const char* Name;
    double Allowance;  // growth within this is noise
    std::vector<double> Values;
};

bool GrowsBeyondNoise(const TSeries& series) {
    const std::vector<double>& v = series.Values;
    if (v.size() < 4) return false;  // too short a run to tell
    const size_t third = (v.size() - 1) / 3;
    const double early = *std::max_element(v.begin() + 1, v.begin() + 1 + std::max<size_t>(third, 1));
    const double late = *std::min_element(v.end() - std::max<size_t>(third, 1), v.end());
    return late > early + series.Allowance;
}

void PrintRow(double minutes, const TProcessCounters& c, double cpuMsPerSecond) {
    printf("%7.1f %12.0f %6ld %6ld %8ld %12.2f\n", minutes, c.PrivateKiB, c.GdiObjects, c.UserObjects, c.Handles,
           cpuMsPerSecond);
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? strtod(argv[1], nullptr) : 60;
    const DWORD interval = argc > 2 ? strtoul(argv[2], nullptr, 10) : 60;
    if (!(minutes > 0) || interval == 0) {
        fprintf(stderr, "control_soak: usage: control_soak [MINUTES [SECONDS_BETWEEN_SAMPLES [PLAYER_MODULE]]]\n");
        return 2;
    }
    CoInitialize(nullptr);
    std::vector<TSeries> series = {{"private KiB", 1024, {}}, {"GDI objects", 2, {}}, {"USER objects", 2, {}},
                                   {"handles", 2, {}}};
    try {
        const TPlayerModule module(argc > 3 ? argv[3] : QUORLIN_BENCH_PLAYER);
        THostedClock clock(module, L"glass_visible=true&seconds_visible=true");
        printf("control at 1920 x 1080 playing the clock for %g min, a sample every %lu s\n", minutes, interval);
        printf("(%s; CPU = the process's CPU per second of the interval before)\n", CounterSources());
        printf("%7s %12s %6s %6s %8s %12s\n", "minute", "private KiB", "GDI", "USER", "handles", "CPU ms/s");
        const DWORD start = GetTickCount();
        const DWORD total = static_cast<DWORD>(minutes * 60000);
        // Each interval is played in full; the sampling (the probes take a while) comes on top.
        for (bool last = false; !last;) {
            const DWORD now = GetTickCount() - start;
            const DWORD play = std::min<DWORD>(interval * 1000, total > now ? total - now : 0);
            if (play == 0) break;  // the last sampling took the run to its end
            last = now + play >= total;
            const double cpuBefore = ProcessCpuTimeMs();
            const DWORD playedFrom = GetTickCount();
            PumpFor(play);
            const DWORD played = GetTickCount() - playedFrom;
            const double cpuMsPerSecond = played ? (ProcessCpuTimeMs() - cpuBefore) * 1000.0 / played : 0;
            const TProcessCounters sample = SampleProcessCounters();
            PrintRow((GetTickCount() - start) / 60000.0, sample, cpuMsPerSecond);
            series[0].Values.push_back(sample.PrivateKiB);
            series[1].Values.push_back(static_cast<double>(sample.GdiObjects));
            series[2].Values.push_back(static_cast<double>(sample.UserObjects));
            series[3].Values.push_back(static_cast<double>(sample.Handles));
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "control_soak: %s\n", e.what());
        return 1;
    }
    int status = 0;
    for (const TSeries& s : series) {
        if (!GrowsBeyondNoise(s)) continue;
        printf("control_soak: %s grew beyond noise (allowance %.0f)\n", s.Name, s.Allowance);
        status = 1;
    }
    if (status == 0) printf("control_soak: no counter grew beyond noise\n");
    CoUninitialize();
    return status;
}
