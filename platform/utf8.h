#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// The UTF-8 sequence that starts at data[i]: its length in bytes, with its
// code point in `code`, or 0 when no whole sequence starts there (a stray
// continuation byte, an invalid lead, a sequence cut short or broken).
// Overlong forms and code points outside Unicode are decoded as they stand;
// callers that must refuse them check `code` themselves.
inline size_t Utf8Sequence(const unsigned char* data, size_t size, size_t i, uint32_t& code)
{
    const unsigned char lead = data[i];
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > size) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (data[i + k] & 0x3Fu);
    }
    return length;
}

} // namespace Platform
