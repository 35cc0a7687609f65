#include "gui/text_table.h"

const std::map<std::string, std::string>* TextTable::s_strings = nullptr;

std::string TextTable::GetText(const std::string& id)
{
    if (s_strings == nullptr) {
        return std::string();
    }
    auto it = s_strings->find(id);
    return it == s_strings->end() ? std::string() : it->second;
}

void TextTable::SetStrings(const std::map<std::string, std::string>* strings) { s_strings = strings; }
