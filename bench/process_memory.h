#pragma once
// A process's memory as Windows counts it, in the unit the figures are given in.
#include <windows.h>

#include <psapi.h>

namespace bench {

// All zero when the system cannot tell (Wine after the process has ended).
inline PROCESS_MEMORY_COUNTERS MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(process, &counters, sizeof counters);
    return counters;
}

inline double MiB(SIZE_T bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace bench
