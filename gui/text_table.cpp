/*
 * Serves widget text lookups from two tables the GUI manager lends by pointer and keeps owning.
 * The setters install them, the getters read them, and Withdraw clears only the tables it is
 * handed, so a caller cannot drop newer tables that replaced its own.
 */
#include "gui/text_table.h"

#include "engine/render/rich_text.h"

const std::map<std::string, std::string>* TextTable::s_strings = nullptr;
std::map<std::string, RichText>* TextTable::s_formattedTexts = nullptr;

std::string TextTable::GetText(const std::string& id)
{
    // Before SetStrings, or after Withdraw, every id gives an empty text.
    if (s_strings == nullptr) {
        return std::string();
    }
    auto it = s_strings->find(id);
    return it == s_strings->end() ? std::string() : it->second;
}

RichText* TextTable::GetFormattedText(const std::string& id)
{
    if (s_formattedTexts == nullptr) {
        return nullptr;
    }
    auto it = s_formattedTexts->find(id);
    // The pointer points into the map itself, so it stays valid while that entry and the table
    // live.
    return it == s_formattedTexts->end() ? nullptr : &it->second;
}

void TextTable::SetStrings(const std::map<std::string, std::string>* strings) { s_strings = strings; }

void TextTable::SetFormattedTexts(std::map<std::string, RichText>* texts) { s_formattedTexts = texts; }

void TextTable::Withdraw(const std::map<std::string, std::string>* strings, std::map<std::string, RichText>* texts)
{
    if (s_strings == strings) {
        s_strings = nullptr;
    }
    if (s_formattedTexts == texts) {
        s_formattedTexts = nullptr;
    }
}
