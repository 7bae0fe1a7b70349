#pragma once
// The player control playing the clock movie in a window of its own, hosted by the tests'
// container, for the benchmarks: CPU and the process's counters measured while it plays.

#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "player/control/api/ShockwaveFlash.h"
#include "tests/win/control/TestContainer.h"

namespace quorlin::bench {

// The control's class object from the module, and the clock movie's bytes, loaded once.
class TPlayerModule {
public:
    // The module at the path (the build's own by default); raises std::runtime_error when
    // the module or the movie is missing.
    explicit TPlayerModule(const char* modulePath = QUORLIN_BENCH_PLAYER);
    ~TPlayerModule();
    TPlayerModule(const TPlayerModule&) = delete;
    TPlayerModule& operator=(const TPlayerModule&) = delete;

    IClassFactory* Factory() const { return FFactory; }
    const std::vector<uint8_t>& Movie() const { return FMovie; }

private:
    HMODULE FModule = nullptr;
    IClassFactory* FFactory = nullptr;
    std::vector<uint8_t> FMovie;
};

// One control in a visible 1920 x 1080 popup window, in place active, playing the movie
// with the given FlashVars; closed and released when this object goes.
class THostedClock {
public:
    THostedClock(const TPlayerModule& module, const wchar_t* flashVars);
    ~THostedClock();
    THostedClock(const THostedClock&) = delete;
    THostedClock& operator=(const THostedClock&) = delete;

private:
    HWND FWindow = nullptr;
    std::unique_ptr<testing::TTestSite> FSite;
    IOleObject* FOle = nullptr;
    IShockwaveFlash* FFlash = nullptr;
};

// The message loop as a real host runs it: asleep until a message comes or the time is up.
void PumpFor(DWORD milliseconds);

}  // namespace quorlin::bench
