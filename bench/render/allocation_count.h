#pragma once

// Counts the heap allocations of a benchmark program by replacing the global
// operator new. Include it in one source file of a program only.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {

inline std::atomic<long> allocations { 0 };

inline long Count()
{
    return allocations.load();
}

} // namespace benchalloc

// The replacements pair malloc with free; GCC cannot see that through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++benchalloc::allocations;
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
