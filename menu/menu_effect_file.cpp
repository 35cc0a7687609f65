/*
 * Opens sections of the menu scene file and logs faults in it. Both log calls here use one title.
 */
#include "menu/menu_effect_file.h"

#include "engine/core/xml_read.h"
#include "engine/system/log.h"

#include <tinyxml2.h>

namespace Menu {

namespace {

constexpr const char* kFaultTitle = "Menu scene file";

} // namespace

const tinyxml2::XMLElement* OpenMenuSection(tinyxml2::XMLDocument& document, const std::string& section)
{
    std::string error;
    // A document without a root counts as unreadable. The loader's error text, if any, is appended
    // after a colon.
    if (!LoadXmlFile(document, kMenuEffectFile, error) || document.RootElement() == nullptr) {
        LogError(kFaultTitle,
            std::string(kMenuEffectFile) + " could not be read for \"" + section + "\"" + (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    const tinyxml2::XMLElement* found = document.RootElement()->FirstChildElement(section.c_str());
    if (found == nullptr) {
        LogError(kFaultTitle, std::string(kMenuEffectFile) + " has no section \"" + section + "\"");
    }
    return found;
}

void LogMenuSectionFault(const std::string& section, const std::string& what)
{
    LogError(kFaultTitle, std::string(kMenuEffectFile) + ", section \"" + section + "\": " + what);
}

} // namespace Menu
