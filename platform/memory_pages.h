#pragma once

#include <cstddef>

namespace Platform {

// Gives the memory of the whole pages inside [start, start + bytes) back to
// the system while it is not needed: the range stays the caller's, and the
// pages come back zeroed when next touched. Memory the process writes once
// and does not read again (decoded pixels once uploaded) so stops counting
// towards its resident size.
void ReleaseMemoryPages(void* start, size_t bytes);

// Zeroed whole pages of at least `bytes` straight from the system, and back
// to it: memory a thread of its own fills and another frees, which the heap
// would keep in the filling thread's arena. Null when there are none.
void* MapMemoryPages(size_t bytes);
void UnmapMemoryPages(void* start, size_t bytes);

} // namespace Platform
