#include "platform/cpu_affinity.h"

#include <pthread.h>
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

    void PinCurrentThread(uint32_t mask) override
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < kMaskBits; ++cpu) {
            if (mask & (1u << cpu)) {
                CPU_SET(cpu, &set);
            }
        }
        pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
    }
};

} // namespace

CpuAffinity& SystemCpuAffinity()
{
    static LinuxCpuAffinity* affinity = new LinuxCpuAffinity;
    return *affinity;
}

} // namespace Platform
