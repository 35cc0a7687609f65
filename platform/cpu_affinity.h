#pragma once

#include <cstdint>

namespace Platform {

// The processors a thread may run on, as a mask of the first 32 processors
// (bit n is processor n).
class CpuAffinity {
public:
    virtual ~CpuAffinity() = default;
    // The processors the process may use; 0 when they cannot be read.
    virtual uint32_t ProcessMask() = 0;
    // Keeps the calling thread on the processors of the mask. Failures are
    // ignored: the thread then simply stays where it may run.
    virtual void PinCurrentThread(uint32_t mask) = 0;
};

// The system's: it reads the process's processors and pins nothing, since
// the system's monotonic clock needs no pinning and threads inherit a pin.
CpuAffinity& SystemCpuAffinity();

} // namespace Platform
