#pragma once

#include <cstddef>

namespace Platform {

// Gives the memory of the whole pages inside [start, start + bytes) back to
// the system while it is not needed: the range stays the caller's, and the
// pages come back zeroed when next touched. Memory the process writes once
// and does not read again (decoded pixels once uploaded) so stops counting
// towards its resident size.
void ReleaseMemoryPages(void* start, size_t bytes);

} // namespace Platform
