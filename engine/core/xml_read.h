#pragma once

#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}

// Loads an XML file whose content sits in a root element. A file that parses
// but holds no element (a declaration and comments only) fails as one that
// does not parse: it is no document any loader can read. On failure the
// error says why; document.ErrorID() is XML_ERROR_FILE_NOT_FOUND for a file
// that is not there.
bool LoadXmlFile(tinyxml2::XMLDocument& document, const std::string& path, std::string& error);

// The one way the program reads an attribute: a missing attribute (or a
// missing element) returns false and leaves the target as it was, so a
// structure filled with its defaults keeps every default a file does not set.
bool ReadXmlInt(const tinyxml2::XMLElement* element, const char* name, int& target);
bool ReadXmlFloat(const tinyxml2::XMLElement* element, const char* name, float& target);
bool ReadXmlBool(const tinyxml2::XMLElement* element, const char* name, bool& target);
bool ReadXmlString(const tinyxml2::XMLElement* element, const char* name, std::string& target);

// For numbers where a default matters more than a zero: an attribute whose
// text does not start with a number leaves the target as it was, as a
// missing one does. True when a number was read.
bool ReadXmlNumber(const tinyxml2::XMLElement* element, const char* name, int& target);
bool ReadXmlNumber(const tinyxml2::XMLElement* element, const char* name, float& target);
