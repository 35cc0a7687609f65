#pragma once

// Counts the heap allocations of the benchmark that includes this header by
// replacing the global operator new. Include it in exactly one source file
// of a benchmark program; its other files that read the count define
// AQN_COUNTING_NEW_ELSEWHERE before they include it.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace benchalloc {

inline std::atomic<long> g_allocations { 0 };

// The allocations so far.
inline long Count() { return g_allocations.load(); }

} // namespace benchalloc

#ifndef AQN_COUNTING_NEW_ELSEWHERE

// The replacements pair malloc with free; GCC cannot see that through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++benchalloc::g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#pragma GCC diagnostic pop

#endif
