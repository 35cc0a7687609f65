#pragma once

// A test suite that shares one private desktop with a window manager: a
// desktop costs a server and a window manager, and the video system that a
// case starts keeps its connection to the display for the rest of the
// process, so a display that went away under it would end the process.
// Each case skips where no desktop can be had and fails where it did not
// start; while it runs, X errors are ignored (windows may vanish between two
// questions about them, the game's as it closes, the window manager's own:
// such errors only mean "not there").

#include "tests/support/xvfb_desktop.h"

#include <gtest/gtest.h>

#include <string>

class XvfbSuiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (XvfbDesktop::Missing(true).empty()) {
            s_desktop = new XvfbDesktop(1024, 768, true);
        }
    }

    static void TearDownTestSuite()
    {
        delete s_desktop;
        s_desktop = nullptr;
    }

    // A case that extends this goes on only when neither skipped nor failed.
    void SetUp() override
    {
        const std::string missing = XvfbDesktop::Missing(true);
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        ASSERT_NE(s_desktop, nullptr);
        ASSERT_TRUE(s_desktop->Started()) << "the X desktop did not start";
        m_oldErrorHandler = XSetErrorHandler(IgnoreXErrors);
    }

    void TearDown() override
    {
        if (m_oldErrorHandler != nullptr) {
            XSetErrorHandler(m_oldErrorHandler);
        }
    }

    static XvfbDesktop& Desktop() { return *s_desktop; }

private:
    static int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

    inline static XvfbDesktop* s_desktop = nullptr;
    XErrorHandler m_oldErrorHandler = nullptr;
};
