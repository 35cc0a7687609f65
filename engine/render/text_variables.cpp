#include "engine/render/text_variables.h"

namespace {

// Plain data, so it is set before any constructor runs.
const ITextVariables* s_variables = nullptr;

} // namespace

bool MapTextVariables::FindTextVariable(const std::string& name, std::string& value) const
{
    if (m_values == nullptr) {
        return false;
    }
    auto it = m_values->find(name);
    if (it == m_values->end()) {
        return false;
    }
    value = it->second;
    return true;
}

void SetTextVariables(const ITextVariables* variables)
{
    s_variables = variables;
}

const ITextVariables* GetTextVariables()
{
    return s_variables;
}
