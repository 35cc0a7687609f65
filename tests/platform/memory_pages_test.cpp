#include "platform/memory_pages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Only the whole pages inside the range are given back, and they read as
// zero afterwards; the bytes of partly covered pages at either end, and
// everything outside the range, keep their values. A range too short to hold
// a whole page, or none at all, changes nothing.
TEST(MemoryPagesTest, OnlyWholePagesInsideTheRangeComeBackZeroed)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    ASSERT_GT(page, 0u);
    const size_t size = 6 * page;
    void* memory = std::aligned_alloc(page, size);
    ASSERT_NE(memory, nullptr);
    auto* bytes = static_cast<uint8_t*>(memory);
    const auto fill = [&] {
        for (size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<uint8_t>(1 + i % 251);
        }
    };
    const auto zeroed = [&](size_t from, size_t to) {
        std::vector<size_t> wrong;
        for (size_t i = 0; i < size; ++i) {
            const bool inside = i >= from && i < to;
            if (bytes[i] != (inside ? 0 : static_cast<uint8_t>(1 + i % 251))) {
                wrong.push_back(i);
            }
        }
        return wrong;
    };

    struct Case {
        size_t start;
        size_t length;
        size_t zeroFrom;
        size_t zeroTo;
    };
    const Case cases[] = {
        {page, 2 * page, page, 3 * page},           // page-aligned both ends
        {page / 2, 3 * page, page, 3 * page},       // partial pages at both ends stay
        {page + 1, page + page / 2, 0, 0},          // no whole page inside
        {page, page - 1, 0, 0},                     // one byte short of a page
        {0, size, 0, size},                         // all of it
    };
    for (const Case& c : cases) {
        fill();
        Platform::ReleaseMemoryPages(bytes + c.start, c.length);
        EXPECT_EQ(zeroed(c.zeroFrom, c.zeroTo), std::vector<size_t>())
            << "range " << c.start << " + " << c.length;
    }
    fill();
    Platform::ReleaseMemoryPages(nullptr, size);
    EXPECT_EQ(zeroed(0, 0), std::vector<size_t>());
    // The pages given back are the caller's still.
    bytes[2 * page] = 7;
    EXPECT_EQ(bytes[2 * page], 7);
    std::free(memory);
}

} // namespace
