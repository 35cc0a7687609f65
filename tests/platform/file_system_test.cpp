#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name)
        : m_name(name)
    {
        if (const char* value = std::getenv(name)) {
            m_old = value;
        }
    }
    ~EnvironmentGuard()
    {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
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

TEST(UserDataHomeTest, FollowsTheBaseDirectoryRules)
{
    EnvironmentGuard dataHome("XDG_DATA_HOME");
    EnvironmentGuard home("HOME");
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        { "/srv/data", "/home/ann", "/srv/data" },
        { "relative/data", "/home/ann", "/home/ann/.local/share" },
        { "", "/home/ann/", "/home/ann/.local/share" },
        { nullptr, "/home/ann", "/home/ann/.local/share" },
        { nullptr, "", "" },
        { nullptr, nullptr, "" },
    };
    for (const auto& c : cases) {
        dataHome.Set(c.dataHome);
        home.Set(c.home);
        EXPECT_EQ(Platform::UserDataHome(), c.expected)
            << (c.dataHome ? c.dataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

} // namespace
