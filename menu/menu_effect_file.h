#pragma once

#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Menu {

// The file beside the program that places the menu widgets' buttons and
// scenery: one child of its root (whatever the root is called) for each
// widget, named as the widget in the layer file.
constexpr const char* kMenuEffectFile = "MenuEffect.xml";

// Loads the file into the document and returns the root's child named
// `section`. A file that does not load, or a root without that child, gives
// null and one log line naming the file and the section.
const tinyxml2::XMLElement* OpenMenuSection(tinyxml2::XMLDocument& document, const std::string& section);

// One log line for an element a section lacks or holds too few of, naming
// the file, the section and the element.
void LogMenuSectionFault(const std::string& section, const std::string& what);

} // namespace Menu
