/*
 * Holds three hand buttons, for the screensavers, the soundtrack and the wallpapers, at fixed
 * points, and passes each mouse event, update and draw to them through Buttons(). A press of the
 * soundtrack or wallpaper button comes back as a message and opens the folder of that name below
 * the current one; the screensavers' press is not answered here.
 */
#include "screens/shop/extras_widget.h"

#include "gui/layer_services.h"
#include "screens/shop/shop_services.h"

namespace {

// Each texture name is the stem plus a state, so "#soundtrack" looks up "#soundtrack_normal",
// "#soundtrack_active" and "#soundtrack_pressed".
std::unique_ptr<HandButtonSimple> MakeExtrasButton(const std::string& name, const std::string& stem, Widget* owner, int x, int y)
{
    return std::make_unique<HandButtonSimple>(name, owner, x, y, GUI::LookUpLayerTexture(stem + "_normal"),
        GUI::LookUpLayerTexture(stem + "_active"), GUI::LookUpLayerTexture(stem + "_pressed"),
        nullptr);
}

} // namespace

ExtrasWidget::ExtrasWidget(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name)
    , m_screensavers(MakeExtrasButton("Screensavers", "#screensavers", this, 400, 400))
    , m_soundtrack(MakeExtrasButton("Soundtrack", "#soundtrack", this, 228, 210))
    , m_wallpapers(MakeExtrasButton("Wallpapers", "#wallpapers", this, 590, 230))
{
}

ExtrasWidget::~ExtrasWidget() = default;

HandButtonSimple* ExtrasWidget::Buttons(int i) const
{
    HandButtonSimple* const buttons[] = { m_screensavers.get(), m_soundtrack.get(), m_wallpapers.get() };
    return buttons[i];
}

bool ExtrasWidget::MouseDown(const Point& p)
{
    for (int i = 0; i < 3; ++i) {
        if (Buttons(i)->MouseDown(p)) {
            return true;
        }
    }
    return false;
}

void ExtrasWidget::MouseUp(const Point& p)
{
    for (int i = 0; i < 3; ++i) {
        Buttons(i)->MouseUp(p);
    }
}

void ExtrasWidget::MouseMove(const Point& p)
{
    for (int i = 0; i < 3; ++i) {
        Buttons(i)->MouseMove(p);
    }
}

void ExtrasWidget::Update(float dt)
{
    for (int i = 0; i < 3; ++i) {
        Buttons(i)->Update(dt);
    }
}

void ExtrasWidget::Draw()
{
    // Drawn in the reverse of the mouse order, so the screensavers' button, which takes a click
    // first, lies on top.
    for (int i = 2; i >= 0; --i) {
        Buttons(i)->Draw(Point(0, 0), 1.0f);
    }
}

void ExtrasWidget::AcceptMessage(const Message& message)
{
    if (message.is("Soundtrack", "press")) {
        Shop::OpenFolderBelowCurrent("Soundtrack");
    } else if (message.is("Wallpapers", "press")) {
        Shop::OpenFolderBelowCurrent("Wallpapers");
    }
}
