// The launcher's preview on a real X server: a private Xvfb, a host window made
// by the test, and the launcher program run with "/p <window id>".
#include "screensaver/preview_picture.h"

#include "tests/support/child_process.h"
#include "tests/support/environment_guard.h"

#include <gtest/gtest.h>

// After GoogleTest: the X11 headers define None and other short names as
// macros.
#include "tests/support/xvfb_desktop.h"
#include "tests/support/build_paths.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TestSupport::ScopedChild;
using TestSupport::StartProcess;

class PreviewOnXvfbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = XvfbDesktop::Missing(false);
        if (!missing.empty()) {
            GTEST_SKIP() << missing;
        }
        m_desktop = std::make_unique<XvfbDesktop>(640, 480, false);
        ASSERT_TRUE(m_desktop->Started()) << "Xvfb did not report its display";
        m_display = m_desktop->GetDisplay();
    }

    Window MakeHost(unsigned width, unsigned height)
    {
        const int screen = DefaultScreen(m_display);
        const Window host = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), 10, 10, width, height, 0,
            BlackPixel(m_display, screen), BlackPixel(m_display, screen));
        XMapWindow(m_display, host);
        XSync(m_display, False);
        return host;
    }

    pid_t StartPreview(const std::string& handle)
    {
        EnvironmentGuard display("DISPLAY", m_desktop->Name());
        return StartProcess(TestPaths::LauncherProgram(), {"aquenor-screensaver", "/p", handle});
    }

    // How many pixels of the host differ from `expected` (x, y → 0xRRGGBB).
    template <class Expected>
    int Mismatches(Window host, int width, int height, Expected expected)
    {
        XImage* image = XGetImage(m_display, host, 0, 0, width, height, AllPlanes, ZPixmap);
        // The server runs at 24 bits, red in the high byte.
        if (!image || image->red_mask != 0xff0000 || image->green_mask != 0xff00 || image->blue_mask != 0xff) {
            if (image) {
                XDestroyImage(image);
            }
            return width * height;
        }
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                wrong += static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff) != expected(x, y);
            }
        }
        XDestroyImage(image);
        return wrong;
    }

    // Waits until the host shows the picture at twice its width and three
    // times its height; the number of wrong pixels when it never does.
    int WaitForStretchedPicture(Window host)
    {
        const Screensaver::PreviewPicture picture = Screensaver::MakePreviewPicture();
        const auto expected = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y / 3) * picture.width + x / 2) * 3;
            return static_cast<uint32_t>(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
        };
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        int wrong = 0;
        do {
            wrong = Mismatches(host, kWidth, kHeight, expected);
            if (wrong == 0) {
                break;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return wrong;
    }

    static constexpr int kWidth = 152 * 2;
    static constexpr int kHeight = 112 * 3;

    std::unique_ptr<XvfbDesktop> m_desktop;
    Display* m_display = nullptr;
};

TEST_F(PreviewOnXvfbTest, PaintsThePictureStretchedOverTheHostUntilTheHostCloses)
{
    const Window host = MakeHost(kWidth, kHeight);
    ScopedChild launcher(StartPreview(std::to_string(host)));
    ASSERT_GT(launcher.Pid(), 0);

    EXPECT_EQ(WaitForStretchedPicture(host), 0) << "pixels that differ from the stretched picture";

    // The launcher's window lives inside the host, at its size.
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(m_display, host, &root, &parent, &children, &count));
    ASSERT_EQ(count, 1u);
    XWindowAttributes child;
    XGetWindowAttributes(m_display, children[0], &child);
    XFree(children);
    EXPECT_EQ(child.x, 0);
    EXPECT_EQ(child.y, 0);
    EXPECT_EQ(child.width, kWidth);
    EXPECT_EQ(child.height, kHeight);

    XDestroyWindow(m_display, host);
    XSync(m_display, False);
    EXPECT_EQ(launcher.Wait(20s), 0) << "the launcher must end, with code 0, when its host closes";
}

TEST_F(PreviewOnXvfbTest, AHandleThatNamesNoWindowEndsAtOnce)
{
    for (const char* handle : {"0", "999999999"}) {
        ScopedChild launcher(StartPreview(handle));
        ASSERT_GT(launcher.Pid(), 0);
        EXPECT_EQ(launcher.Wait(20s), 0) << handle;
    }
}

TEST_F(PreviewOnXvfbTest, EndsWithCodeZeroWhenTheDisplayGoesAway)
{
    const Window host = MakeHost(kWidth, kHeight);
    ScopedChild launcher(StartPreview(std::to_string(host)));
    ASSERT_GT(launcher.Pid(), 0);
    ASSERT_EQ(WaitForStretchedPicture(host), 0);

    m_display = nullptr;
    m_desktop.reset();
    EXPECT_EQ(launcher.Wait(20s), 0);
}

} // namespace
