#include "platform/cpu_affinity.h"

#include <sched.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kMaskBits = 32;

class LinuxCpuAffinity : public CpuAffinity {
public:
    uint32_t ProcessMask() override
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(getpid(), sizeof(set), &set) != 0) {
            return 0;
        }
        uint32_t mask = 0;
        for (int cpu = 0; cpu < kMaskBits; ++cpu) {
            if (CPU_ISSET(cpu, &set)) {
                mask |= 1u << cpu;
            }
        }
        return mask;
    }

    // Nothing: the monotonic clock is one clock for the whole system, so
    // readings agree on every processor, and a pinned thread would hand its
    // one processor down to every thread it starts (the window's, the
    // drawing driver's, the sound's), which would then share that processor.
    void PinCurrentThread(uint32_t) override { }
};

} // namespace

CpuAffinity& SystemCpuAffinity()
{
    static LinuxCpuAffinity* affinity = new LinuxCpuAffinity;
    return *affinity;
}

} // namespace Platform
