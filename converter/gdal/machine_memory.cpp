#include "converter/gdal/machine_memory.h"

#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace converter {

MachineMemory QueryMachineMemory() {
    MachineMemory memory;
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status)) {
        memory.physicalBytes = status.ullTotalPhys;
        // 2 GB for a 32-bit process, 4 GB when it is large-address-aware on 64-bit Windows.
        memory.addressSpaceBytes = status.ullTotalVirtual;
    }
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        memory.physicalBytes =
            static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }
    memory.addressSpaceBytes =
        sizeof(void*) == 8 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t{1} << 32;
#endif
    return memory;
}

} // namespace converter
