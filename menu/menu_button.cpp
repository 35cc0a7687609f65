/*
 * Builds a menu button from its XML element, turning the corner counted from the top into the
 * centre that HandButtonSimple takes.
 */
#include "menu/menu_button.h"

#include "engine/core/value_types.h"
#include "engine/core/xml_read.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/hand_button.h"

#include <tinyxml2.h>

#include <string>

namespace Menu {

namespace {

// The picture is null when there is no state child or the attribute is missing; otherwise the
// resource manager resolves the id.
RectangleTexture* StatePicture(const tinyxml2::XMLElement* state, const char* name)
{
    std::string id;
    if (state == nullptr || !ReadXmlString(state, name, id)) {
        return nullptr;
    }
    return Core::g_resourceManager.GetTexture(id);
}

} // namespace

std::unique_ptr<HandButtonSimple> ReadMenuButton(const tinyxml2::XMLElement& element, Widget* owner)
{
    std::string name;
    ReadXmlString(&element, "name", name);
    const tinyxml2::XMLElement* state = element.FirstChildElement("state");
    RectangleTexture* normal = StatePicture(state, "normal");
    RectangleTexture* active = StatePicture(state, "active");
    RectangleTexture* pressed = StatePicture(state, "pressed");
    Point corner;
    if (const tinyxml2::XMLElement* position = element.FirstChildElement("position")) {
        corner.ReadXml(position);
    }
    // Worked example: corner (100, 50) with an 80 by 40 normal picture gives centre (140, 570).
    const int w = normal != nullptr ? normal->GetPictureWidth() : 0;
    const int h = normal != nullptr ? normal->GetPictureHeight() : 0;
    return std::make_unique<HandButtonSimple>(
        name, owner, corner.x + w / 2, 600 - corner.y + h / 2, normal, active, pressed, nullptr);
}

} // namespace Menu
