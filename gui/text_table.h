#pragma once

#include <map>
#include <string>

// The lookup of "#id" texts that widgets use. It reads the GUI manager's
// table of plain texts, which the manager hands over once.
class TextTable {
public:
    // The text of the id, or an empty text when the table lacks it.
    static std::string GetText(const std::string& id);
    static void SetStrings(const std::map<std::string, std::string>* strings);

private:
    static const std::map<std::string, std::string>* s_strings;
};
