/*
 * A debug widget that starts or stops one fixed movie on each click, passes the frame time to its
 * player, and draws either the movie or a line of text.
 */
#include "screens/movie/movie_test_widget.h"

#include "engine/render/render_device.h"

namespace {

const char kTestMovie[] = "video\\666.xml";

} // namespace

Test::Test(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}

bool Test::MouseDown(const Point&)
{
    if (!m_player.IsLoaded()) {
        m_player.Load(kTestMovie);
        m_player.SetPaused(false);
    } else {
        m_player.Unload();
    }
    return false;
}

void Test::MouseDoubleClick(const Point&) {}

void Test::MouseUp(const Point&) {}

void Test::MouseMove(const Point&) {}

void Test::Draw()
{
    if (m_player.IsLoaded()) {
        // Offset 0 and zoom 1 draw the movie in its own place and size.
        m_player.Draw(0, 1.0f);
        return;
    }
    g_renderDevice.BindFont("arial");
    g_renderDevice.PrintString(100, 10, "stopped", 1.0f, 1, false);
}

void Test::Update(float dt)
{
    m_player.Update(dt);
}

void Test::AcceptMessage(const Message&) {}
