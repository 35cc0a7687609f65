#pragma once

// What the controls need of the program besides the widget base: the sound
// system that plays their samples, and the reading of the layer-file
// elements they share.

#include "engine/core/value_types.h"

#include <string>

namespace Sound {
class SoundSystemImpl;
}

namespace tinyxml2 {
class XMLElement;
}

namespace GUI {

// The game's sound system unless another is installed; null keeps the
// controls silent.
void SetControlSoundSystem(Sound::SoundSystemImpl* sound);
Sound::SoundSystemImpl* GetControlSoundSystem();
// A sample of the installed sound system by name; an unknown name plays
// nothing.
void PlayControlSample(const std::string& name);

// The point of a "position" element, counted from the top as layer files
// give it; a missing "x" or "y" reads 0.
Point ReadFilePosition(const tinyxml2::XMLElement* position);
// The text content of an element; empty for none.
std::string ElementText(const tinyxml2::XMLElement* element);

} // namespace GUI
