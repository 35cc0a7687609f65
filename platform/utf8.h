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

// Where text of `size` bytes is cut to keep at most `bytes` of them without
// ending inside a UTF-8 character: a character that does not fit whole
// goes whole. Bytes that are not UTF-8 are cut at the bound. `size` itself
// when the text is not longer.
inline size_t Utf8CutLength(const char* text, size_t size, size_t bytes)
{
    if (size <= bytes) {
        return size;
    }
    // Back to the start of the character that the bound falls in; a UTF-8
    // character continues for three bytes at most.
    const auto continues = [text](size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
    size_t end = bytes;
    while (end > 0 && bytes - end < 3 && continues(end)) {
        --end;
    }
    return continues(end) ? bytes : end;
}

} // namespace Platform
