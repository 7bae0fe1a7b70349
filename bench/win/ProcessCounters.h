#pragma once
// What a long run of the player watches for growth: this process's private memory, its
// GDI and USER objects, its kernel handles and its CPU time. Windows reports each through
// its own call; where Wine answers those with zero (it keeps no such figures), they are
// counted another way: private memory as the Linux process's resident anonymous memory,
// GDI objects and kernel handles by asking each possible handle value whether it is one,
// USER objects as the process's windows.

namespace quorlin::bench {

struct TProcessCounters {
    double PrivateKiB = 0;
    long GdiObjects = 0;
    long UserObjects = 0;
    long Handles = 0;
    double CpuMs = 0;
};

TProcessCounters SampleProcessCounters();

// How each figure was taken on this system, in words, for the table's legend.
const char* CounterSources();

}  // namespace quorlin::bench
