/*
 * Holds the process-wide hooks the controls share: a sound system pointer, a Shift-key test and a
 * wheel-delta source, each replaceable through its setter. It also provides small readers for the
 * layer-file elements the controls parse.
 */
#include "gui/controls/control_services.h"

#include "engine/core/xml_read.h"
#include "engine/sound/sound_system.h"
#include "gui/layer_services.h"
#include "platform/keyboard.h"

#include <tinyxml2.h>

namespace GUI {

namespace {
// A plain pointer with constant initialisation, so it needs no place among
// the ordered process-wide objects.
Sound::SoundSystemImpl* g_controlSound = &Sound::g_soundSystem;
ShiftKeyTest g_shiftKeyTest = &Platform::IsShiftKeyDown;
int* g_wheelDelta = nullptr;
} // namespace

void SetWheelDeltaSource(int* delta) { g_wheelDelta = delta; }

// Reading zeroes the source, so a wheel turn is taken by the first caller, and later calls get 0
// until the source is written again.
int TakeWheelDelta()
{
    if (g_wheelDelta == nullptr) {
        return 0;
    }
    const int delta = *g_wheelDelta;
    *g_wheelDelta = 0;
    return delta;
}

void SetControlSoundSystem(Sound::SoundSystemImpl* sound) { g_controlSound = sound; }

Sound::SoundSystemImpl* GetControlSoundSystem() { return g_controlSound; }

void PlayControlSample(const std::string& name)
{
    if (g_controlSound != nullptr) {
        g_controlSound->PlaySample(name);
    }
}

// Null is replaced by the platform test, so IsShiftKeyDown can call g_shiftKeyTest without a
// check.
void SetShiftKeyTest(ShiftKeyTest test) { g_shiftKeyTest = test != nullptr ? test : &Platform::IsShiftKeyDown; }

bool IsShiftKeyDown() { return g_shiftKeyTest(); }

Point ReadFilePosition(const tinyxml2::XMLElement* position)
{
    Point p(0, 0);
    ReadXmlInt(position, "x", p.x);
    ReadXmlInt(position, "y", p.y);
    return p;
}

std::string ElementText(const tinyxml2::XMLElement* element)
{
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? text : "";
}

void ReadChildPoint(const tinyxml2::XMLElement* element, Point& point)
{
    if (const tinyxml2::XMLElement* at = element != nullptr ? element->FirstChildElement() : nullptr) {
        ReadXmlInt(at, "x", point.x);
        ReadXmlInt(at, "y", point.y);
    }
}

bool ReadLayerTexture(const tinyxml2::XMLElement* element, const char* name, RectangleTexture*& texture)
{
    std::string id;
    if (!ReadXmlString(element, name, id)) {
        return false;
    }
    // Once the attribute is present the result is true, and the picture becomes whatever the
    // lookup returns for that id.
    texture = LookUpLayerTexture(id);
    return true;
}

} // namespace GUI
