#include "bench/win/ProcessCounters.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/win/CpuMeter.h"

namespace quorlin::bench {

namespace {

bool UnderWine() {
    static const bool wine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// "RssAnon:   1234 kB" of the Linux process that runs us.
double ResidentAnonymousKiB() {
    const std::string& folder = LinuxProcessFolder();
    if (folder.empty()) return 0;
    FILE* in = fopen((folder + "\\status").c_str(), "r");
    if (!in) return 0;
    char line[256];
    double kib = 0;
    while (fgets(line, sizeof line, in)) {
        if (strncmp(line, "RssAnon:", 8) == 0) {
            kib = strtod(line + 8, nullptr);
            break;
        }
    }
    fclose(in);
    return kib;
}

double PrivateKiB() {
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory) &&
        memory.PrivateUsage > 0)
        return static_cast<double>(memory.PrivateUsage) / 1024;
    return ResidentAnonymousKiB();
}

// Handle values are multiples of four from 4; the table stays far below this bound in a
// process of this size, and a run of leaks shows long before it.
constexpr ULONG_PTR kHandleValueBound = 65536 * 4;

long ProbedKernelHandles() {
    long count = 0;
    for (ULONG_PTR value = 4; value < kHandleValueBound; value += 4) {
        DWORD flags;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
}

// Wine takes a GDI handle's table index alone for the handle.
long ProbedGdiObjects() {
    long count = 0;
    for (ULONG_PTR index = 1; index < 65536; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index))) ++count;
    }
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, CountChild, count);
    return TRUE;
}

long OwnWindows() {
    long count = 0;
    EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

long Handles() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return static_cast<long>(count);
    return ProbedKernelHandles();
}

long GdiObjects() {
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    return count > 0 ? static_cast<long>(count) : ProbedGdiObjects();
}

long UserObjects() {
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return count > 0 ? static_cast<long>(count) : OwnWindows();
}

}  // namespace

TProcessCounters SampleProcessCounters() {
    TProcessCounters counters;
    counters.PrivateKiB = PrivateKiB();
    counters.GdiObjects = GdiObjects();
    counters.UserObjects = UserObjects();
    counters.Handles = Handles();
    counters.CpuMs = ProcessCpuTimeMs();
    return counters;
}

const char* CounterSources() {
    if (UnderWine())
        return "under Wine: private = resident anonymous memory of the Linux process, GDI = GDI handles found "
               "by probing, USER = the process's windows, handles = kernel handles found by probing";
    return "private = PrivateUsage, GDI and USER = GetGuiResources, handles = GetProcessHandleCount";
}

}  // namespace quorlin::bench
