/*
 * Declares the sound module's message writer and path converter.
 */
#pragma once

#include <string>

namespace Sound {
void LogSoundMessage(const std::string& text);
std::string SoundFilePath(const std::string& path);
}
