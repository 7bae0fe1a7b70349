#include "bench/win/CpuMeter.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace quorlin::bench {

namespace {

// "/proc/PID" of the Linux process that runs this program, when the environment names it
// and its command name is this program's (the kernel keeps 15 characters of it).
std::string FindLinuxProcessFolder() {
    char pid[32] = {};
    const DWORD length = GetEnvironmentVariableA("QUORLIN_LINUX_PID", pid, sizeof pid);
    if (length == 0 || length >= sizeof pid) return {};
    const std::string folder = std::string("Z:\\proc\\") + pid;
    FILE* in = fopen((folder + "\\comm").c_str(), "r");
    if (!in) return {};
    char comm[64] = {};
    const bool read = fgets(comm, sizeof comm, in) != nullptr;
    fclose(in);
    if (!read) return {};
    comm[strcspn(comm, "\n")] = 0;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* slash = strrchr(path, '\\');
    const std::string name = (slash ? slash + 1 : path);
    return name.compare(0, 15, comm) == 0 ? folder : std::string();
}

bool SchedulerTimesReadable();

// The first field of schedstat: nanoseconds on a processor.
double ThreadRunNs(const std::string& file) {
    FILE* in = fopen(file.c_str(), "r");
    if (!in) return 0;
    unsigned long long ns = 0;
    if (fscanf(in, "%llu", &ns) != 1) ns = 0;
    fclose(in);
    return static_cast<double>(ns);
}

double SchedulerRunMs() {
    WIN32_FIND_DATAA found;
    const std::string tasks = LinuxProcessFolder() + "\\task";
    HANDLE search = FindFirstFileA((tasks + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    double ns = 0;
    do {
        if (found.cFileName[0] == '.') continue;
        ns += ThreadRunNs(tasks + "\\" + found.cFileName + "\\schedstat");
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ns / 1e6;
}

double ProcessTimesMs() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

double WallMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

const std::string& LinuxProcessFolder() {
    static const std::string folder = FindLinuxProcessFolder();
    return folder;
}

namespace {
bool SchedulerTimesReadable() { return !LinuxProcessFolder().empty(); }
}  // namespace

double ProcessCpuTimeMs() { return SchedulerTimesReadable() ? SchedulerRunMs() : ProcessTimesMs(); }

TCpuMeter::TCpuMeter() : FStartCpuMs(ProcessCpuTimeMs()), FStartWallMs(WallMs()) {}

double TCpuMeter::ElapsedCpuMs() const { return ProcessCpuTimeMs() - FStartCpuMs; }

double TCpuMeter::MsPerSecond() const {
    const double wall = WallMs() - FStartWallMs;
    return wall > 0 ? ElapsedCpuMs() * 1000.0 / wall : 0;
}

const char* TCpuMeter::Source() {
    return SchedulerTimesReadable() ? "the Linux scheduler's run time of the process's threads" : "the process times";
}

}  // namespace quorlin::bench
