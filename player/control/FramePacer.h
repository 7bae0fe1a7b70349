#pragma once
// A thread of its own that calls a step function again and again, each time after the
// pause that the step's last call asked for, until the pacer is destroyed. Wake() cuts a
// pause short. The step runs on the pacer's thread only, never two calls at once; it must
// not send messages to windows of other threads (posting is fine), since the destructor
// waits for a call under way to end.
//
// Timed pauses are plain sleeps in slices of at most kSliceMs, after each of which the
// thread looks whether it was woken or stopped: under Wine a sleep costs no round trip to
// its server, where a wait on an event does, and at 50 frames a second that is most of
// what an idle movie costs. Only a pause without end waits on the event.

#include <windows.h>

#include <atomic>
#include <functional>

namespace quorlin::control {

class TFramePacer {
public:
    // The pause before the next call, in milliseconds; INFINITE waits for Wake().
    using TStep = std::function<DWORD()>;

    // Starts the thread, which calls the step at once. Raises std::runtime_error when the
    // system gives no thread or event.
    explicit TFramePacer(TStep step);
    ~TFramePacer();

    TFramePacer(const TFramePacer&) = delete;
    TFramePacer& operator=(const TFramePacer&) = delete;

    void Wake();

    static constexpr DWORD kSliceMs = 50;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    void SleepUnlessWoken(DWORD milliseconds);

    TStep FStep;
    std::atomic<bool> FStopping{false};
    std::atomic<bool> FWoken{false};
    HANDLE FWakeEvent = nullptr;
    HANDLE FThread = nullptr;
};

}  // namespace quorlin::control
