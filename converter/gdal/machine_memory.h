#pragma once
// The memory of the machine and the address space of this process, as the system tells them.
#include "converter/decisions/decode_memory.h"

namespace converter {

MachineMemory QueryMachineMemory();

} // namespace converter
