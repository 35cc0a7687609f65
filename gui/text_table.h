#pragma once

#include <map>
#include <string>

class RichText;

// The lookup of "#id" texts that widgets use. It reads the GUI manager's
// tables of plain and formatted texts, which the manager hands over once.
class TextTable {
public:
    // The text of the id, or an empty text when the table lacks it.
    static std::string GetText(const std::string& id);
    // The formatted text of the id, or null.
    static RichText* GetFormattedText(const std::string& id);

    static void SetStrings(const std::map<std::string, std::string>* strings);
    static void SetFormattedTexts(std::map<std::string, RichText>* texts);
    // Forgets the tables if they are these, which are going away.
    static void Withdraw(const std::map<std::string, std::string>* strings, std::map<std::string, RichText>* texts);

private:
    static const std::map<std::string, std::string>* s_strings;
    static std::map<std::string, RichText>* s_formattedTexts;
};
