#pragma once

// What the controls need of the program besides the widget base: the sound
// system that plays their samples, the keyboard's Shift key, and the reading
// of the layer-file elements they share.

#include "engine/core/value_types.h"

#include <string>

namespace Sound {
class SoundSystemImpl;
}

class RectangleTexture;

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

// Whether a Shift key is down at this moment: the platform's keyboard
// unless another test is installed; null puts the platform's back.
using ShiftKeyTest = bool (*)();
void SetShiftKeyTest(ShiftKeyTest test);
bool IsShiftKeyDown();

// The mouse wheel's turn that no widget has taken yet, 120 a notch,
// positive away from the user. The program points this at its window's
// value; with none there is no turn. Taking it leaves 0.
void SetWheelDeltaSource(int* delta);
int TakeWheelDelta();

// The point of a "position" element, counted from the top as layer files
// give it; a missing "x" or "y" reads 0.
Point ReadFilePosition(const tinyxml2::XMLElement* position);
// The text content of an element; empty for none.
std::string ElementText(const tinyxml2::XMLElement* element);
// "x" and "y" of the element's first child element, as the offsets of the
// layer files are written; without a child the point stays as it was.
void ReadChildPoint(const tinyxml2::XMLElement* element, Point& point);
// The resource picture named by the attribute; a missing attribute keeps
// the picture and gives false.
bool ReadLayerTexture(const tinyxml2::XMLElement* element, const char* name, RectangleTexture*& texture);

} // namespace GUI
