#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or removes one environment variable for a test and puts back its old
// value when the test ends.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name)
        : m_name(name)
    {
        if (const char* value = std::getenv(name)) {
            m_old = value;
        }
    }
    // Sets the variable at once; no value removes it.
    EnvironmentGuard(const char* name, const std::optional<std::string>& value)
        : EnvironmentGuard(name)
    {
        Set(value ? value->c_str() : nullptr);
    }
    ~EnvironmentGuard() { Set(m_old ? m_old->c_str() : nullptr); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // nullptr removes the variable.
    void Set(const char* value)
    {
        if (value) {
            setenv(m_name, value, 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};
