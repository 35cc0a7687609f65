/*
 * Thin wrappers over mmap, munmap and madvise. ReleaseMemoryPages rounds start up and the end down
 * to page boundaries, so only whole pages inside the range are dropped: with 4096-byte pages,
 * start 0x1010 and 0x3000 bytes give 0x2000..0x4000, one page. MapMemoryPages returns null for
 * zero bytes or a failed map.
 */
#include "platform/memory_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform {

void ReleaseMemoryPages(void* start, size_t bytes)
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (start == nullptr || pageSize <= 0) {
        return;
    }
    const uintptr_t page = static_cast<uintptr_t>(pageSize);
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) / page * page;
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
}

void* MapMemoryPages(size_t bytes)
{
    if (bytes == 0) {
        return nullptr;
    }
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

void UnmapMemoryPages(void* start, size_t bytes)
{
    if (start != nullptr && bytes > 0) {
        munmap(start, bytes);
    }
}

} // namespace Platform
