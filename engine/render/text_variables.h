#pragma once

#include <map>
#include <string>

// The named text values that formatted texts and text widths refer to with
// "#Name#" (the active player's name, the level's name and the like). The GUI
// manager owns them; the text code only reads them through this interface.
class ITextVariables {
public:
    virtual ~ITextVariables() = default;
    // The current value of the variable; false when there is no such variable.
    virtual bool FindTextVariable(const std::string& name, std::string& value) const = 0;
};

// Reads a name -> value map owned by someone else.
class MapTextVariables : public ITextVariables {
public:
    explicit MapTextVariables(const std::map<std::string, std::string>* values) : m_values(values) {}
    bool FindTextVariable(const std::string& name, std::string& value) const override;

private:
    const std::map<std::string, std::string>* m_values;
};

// The variables the text code reads; installed once at start-up. Null (the
// default) means there are none.
void SetTextVariables(const ITextVariables* variables);
const ITextVariables* GetTextVariables();
