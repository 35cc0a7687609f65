/*
 * Writes sound messages to standard error and turns backslashes in paths into forward slashes.
 */
#include "engine/sound/sound_log.h"

#include <algorithm>
#include <iostream>

namespace Sound {
void LogSoundMessage(const std::string& text)
{
    std::cerr << text << '\n';
}

std::string SoundFilePath(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}
}
