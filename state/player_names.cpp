#include "state/player_names.h"

#include "platform/utf8.h"

std::string CutPlayerName(const std::string& name, size_t bytes)
{
    // The writer saves bytes that are not UTF-8 as "?"; they are cut at the
    // bound.
    return name.substr(0, Platform::Utf8CutLength(name.data(), name.size(), bytes));
}
