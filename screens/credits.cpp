#include "screens/credits.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "gui/controls/control_services.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "menu/scroll_paper.h"
#include "state/game_info.h"

#include <tinyxml2.h>

namespace {

std::string CreditsModeOf(const tinyxml2::XMLElement* element)
{
    std::string mode = "credits";
    ReadXmlString(element, "mode", mode);
    return mode;
}

} // namespace

Credits::Credits(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name), m_scroll(CreditsModeOf(element))
{
    if (element != nullptr) {
        if (const tinyxml2::XMLElement* position = element->FirstChildElement("position")) {
            setPosition(GUI::ReadFilePosition(position));
            setInitPosition();
        }
    }
    m_text = FindPaperText("Credits");
}

Credits::~Credits() = default;

bool Credits::MouseDown(const Point& p)
{
    // A page of history is read with its arrows, slider and wheel, so a
    // click there must not leave it: the page is left by the button its
    // layer shows on "ShowButton". The credits leave on any click.
    if (m_scroll.mode == HistoryScroll::Credits) {
        Core::MessageManager.putMessage(Message("Exit"));
    }
    m_scroll.MouseDown(p);
    return false;
}

void Credits::MouseUp(const Point& p) { m_scroll.MouseUp(p); }

void Credits::MouseMove(const Point& p) { m_scroll.MouseMove(p); }

void Credits::Draw()
{
    m_scroll.Draw(1.0f);
    if (gameInfo.IsDebugMode()) {
        RenderDevice& device = g_renderDevice;
        device.BindFont("Help");
        const Point cursor = Core::CursorPos();
        device.PrintString(750, 550, std::to_string(cursor.x), 1.0f, 0, false);
        device.PrintString(750, 530, std::to_string(cursor.y), 1.0f, 0, false);
    }
}

void Credits::Update(float dt) { m_scroll.Update(dt); }

void Credits::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "Reset") {
        m_scroll.Start(m_text, false);
    }
}
