#pragma once
// CPU time spent by this process from the meter's start. Windows samples a thread's
// user and kernel time at the scheduler's tick; a process that wakes briefly and
// regularly (a frame thread) can be charged a whole tick or nothing, so under Wine the
// meter reads the Linux scheduler's exact run time of every thread of the process
// instead (/proc/PID/task/*/schedstat through the Z: drive, PID from QUORLIN_LINUX_PID,
// which scripts/wine-run sets, and only when that process is this program), and the
// system's process times elsewhere.

#include <string>

namespace quorlin::bench {

class TCpuMeter {
public:
    TCpuMeter();
    double ElapsedCpuMs() const;   // CPU used since the start
    double MsPerSecond() const;    // CPU used per second of wall time since the start
    static const char* Source();   // which clock it reads, in words

private:
    double FStartCpuMs;
    double FStartWallMs;
};

// "Z:\\proc\\PID" of the Linux process that runs this program under Wine; empty elsewhere.
const std::string& LinuxProcessFolder();

// CPU time of this process so far, in milliseconds, from the source the meter uses.
double ProcessCpuTimeMs();

}  // namespace quorlin::bench
