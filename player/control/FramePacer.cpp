#include "player/control/FramePacer.h"

#include <stdexcept>

#include "player/control/Failure.h"

namespace quorlin::control {

TFramePacer::TFramePacer(TStep step) : FStep(std::move(step)) {
    FWakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!FWakeEvent) throw std::runtime_error("no event for the frame pacer");
    FThread = CreateThread(nullptr, 0, &TFramePacer::ThreadMain, this, 0, nullptr);
    if (!FThread) {
        CloseHandle(FWakeEvent);
        throw std::runtime_error("no thread for the frame pacer");
    }
}

TFramePacer::~TFramePacer() {
    FStopping = true;
    SetEvent(FWakeEvent);
    WaitForSingleObject(FThread, INFINITE);
    CloseHandle(FThread);
    CloseHandle(FWakeEvent);
}

void TFramePacer::Wake() {
    FWoken = true;
    SetEvent(FWakeEvent);
}

DWORD WINAPI TFramePacer::ThreadMain(void* self) {
    static_cast<TFramePacer*>(self)->Run();
    return 0;
}

void TFramePacer::Run() {
    while (!FStopping) {
        DWORD pause = INFINITE;
        try {
            pause = FStep();
        } catch (...) {
            // The step keeps its own state sound; an error that still reaches here is logged
            // and the pacer tries again after a while.
            ReportFailure("the frame thread");
            pause = 100;
        }
        if (FStopping) break;
        if (pause == INFINITE) {
            WaitForSingleObject(FWakeEvent, INFINITE);
            FWoken = false;
        } else {
            SleepUnlessWoken(pause);
        }
    }
}

void TFramePacer::SleepUnlessWoken(DWORD milliseconds) {
    while (milliseconds > 0 && !FStopping && !FWoken.exchange(false)) {
        const DWORD slice = milliseconds < kSliceMs ? milliseconds : kSliceMs;
        Sleep(slice);
        milliseconds -= slice;
    }
}

}  // namespace quorlin::control
