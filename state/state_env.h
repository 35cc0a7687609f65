#pragma once

#include <string>

// The few services of the engine's frame that the game state uses: the
// folder that holds the game-state file and the log.
namespace StateEnv {
std::string BaseFolder();
void Error(const std::string& title, const std::string& text);
void Message(const std::string& colour, const std::string& title, const std::string& text);
} // namespace StateEnv
