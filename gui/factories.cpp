/*
 * Defines both factory registries as ordered globals. A widget is made by reading the element's
 * tag, finding its creator and calling it; an unknown tag is logged together with the widget's
 * name and yields null.
 */
#include "gui/factories.h"

#include "engine/core/global_order.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

// Built in this order and destroyed in the reverse one.
ControllerFactory controllerFactory AQN_GLOBAL(Factories);
WidgetFactory widgetFactory AQN_GLOBAL(Factories);

void LogUnknownControllerType(const std::string& name)
{
    LogError("Controller factory", "Unknown controller type \"" + name + "\"");
}

Widget* WidgetFactory::Create(const tinyxml2::XMLElement* element) const
{
    if (element == nullptr) {
        return nullptr;
    }
    const char* tag = element->Value();
    // A null tag becomes an empty name, which goes through the same lookup.
    const std::string name = tag != nullptr ? tag : "";
    const Creator creator = Find(name);
    if (creator == nullptr) {
        LogError("Widget factory",
            "Unknown widget type \"" + name + "\" for the widget \"" + WidgetNameOf(element) + "\"");
        return nullptr;
    }
    return creator(element);
}

std::string WidgetNameOf(const tinyxml2::XMLElement* element)
{
    const char* name = element != nullptr ? element->Attribute("name") : nullptr;
    return name != nullptr ? name : "";
}
