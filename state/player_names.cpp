#include "state/player_names.h"

namespace {

// A byte that continues a UTF-8 sequence rather than starting a character.
bool ContinuesACharacter(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::string CutPlayerName(const std::string& name, size_t bytes)
{
    if (name.size() <= bytes) {
        return name;
    }
    // Back to the start of the character that the bound falls in; a UTF-8
    // character continues for three bytes at most, and bytes that are not
    // UTF-8 are cut at the bound (the writer saves them as "?").
    size_t end = bytes;
    while (end > 0 && bytes - end < 3 && ContinuesACharacter(static_cast<unsigned char>(name[end]))) {
        --end;
    }
    if (ContinuesACharacter(static_cast<unsigned char>(name[end]))) {
        end = bytes;
    }
    return name.substr(0, end);
}
