#pragma once

// Counts the heap allocations of the benchmark that includes this header by
// replacing the global operator new. Include it in exactly one source file
// of a benchmark program; its other files that read the count define
// AQN_COUNTING_NEW_ELSEWHERE before they include it.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <new>
#include <string>

namespace benchalloc {

inline std::atomic<long> g_allocations { 0 };

// The allocations so far.
inline long Count() { return g_allocations.load(); }

// The heap allocations of a run of frames. A frame with a reason to
// allocate (it starts an effect, a purchase, the next step) is set apart
// under that reason and its allocations are left out; the others are
// counted.
class FrameAllocations {
public:
    // The reasons named here are reported even when no frame had them.
    explicit FrameAllocations(std::initializer_list<const char*> reasons = {})
    {
        for (const char* reason : reasons) {
            m_apart[reason] = 0;
        }
    }

    // One frame: `frame` runs and returns null, or why it may allocate.
    template <class Frame>
    void Run(Frame&& frame)
    {
        const long before = Count();
        if (const char* reason = frame()) {
            ++m_apart[reason];
        } else {
            m_allocations += Count() - before;
            ++m_counted;
        }
    }

    // `frames` frames in a row.
    template <class Frame>
    FrameAllocations& RunFrames(int frames, Frame&& frame)
    {
        for (int i = 0; i < frames; ++i) {
            Run(frame);
        }
        return *this;
    }

    // Per counted frame; 0 when no frame was counted.
    double PerFrame() const { return m_counted > 0 ? static_cast<double>(m_allocations) / m_counted : 0.0; }
    long Counted() const { return m_counted; }

    // Into the state's counters: "allocations_per_frame", "counted_frames"
    // and, under each reason, the frames set apart for it.
    void Report(benchmark::State& state) const
    {
        state.counters["allocations_per_frame"] = PerFrame();
        state.counters["counted_frames"] = static_cast<double>(m_counted);
        for (const auto& [reason, frames] : m_apart) {
            state.counters[reason] = frames;
        }
    }

private:
    long m_allocations = 0;
    long m_counted = 0;
    std::map<std::string, int> m_apart;
};

} // namespace benchalloc

#ifndef AQN_COUNTING_NEW_ELSEWHERE

// Every form of the global new and delete is replaced, not the plain one
// alone: with the address sanitizer each form left to the runtime allocates
// as a new of its own kind, and its memory freed here (or ours freed there)
// is reported as a mismatch. Every new counts, as the standard library's
// array and non-throwing forms count through the plain one without it.

// The replacements pair malloc with free; GCC cannot see that through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace benchalloc {

inline void* Allocate(std::size_t size) noexcept
{
    ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept
{
    ++g_allocations;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment.
    const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    return std::aligned_alloc(align, rounded);
}

} // namespace benchalloc

void* operator new(std::size_t size)
{
    if (void* p = benchalloc::Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return benchalloc::Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return benchalloc::Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = benchalloc::AllocateAligned(size, alignment)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return benchalloc::AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return benchalloc::AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#pragma GCC diagnostic pop

#endif
