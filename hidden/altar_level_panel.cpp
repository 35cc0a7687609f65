/*
 * Builds the altar level's frame from resource pictures and constants, forwards pointer input and
 * updates to its menu button, and draws the borders, button, title and scroll paper. With slideY 0
 * everything is drawn in place; otherwise each piece is drawn offset by the given slides. Attach
 * hands the button its owner widget.
 */
#include "hidden/altar_level_panel.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/hand_button.h"
#include "menu/scroll_paper.h"
#include "state/ispy_constants.h"

namespace {

RectangleTexture* PanelPicture(const std::string& id)
{
    // Empty ids, as a constant may give, skip the lookup and give null, which DrawPanelPicture
    // then skips.
    return id.empty() ? nullptr : Core::g_resourceManager.GetTexture(id);
}

// The picture at its place; nothing for a missing one.
void DrawPanelPicture(const RectangleTexture* texture, const Point& at)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

} // namespace

AltarLevelPanel::AltarLevelPanel(const ISpyConstants& constants, const tinyxml2::XMLElement* /*element*/)
    : m_leftTexture(PanelPicture("#AltarMenuLeft"))
    , m_rightTexture(PanelPicture("#AltarMenuRight"))
    , m_topTexture(PanelPicture("#AltarMenuTop"))
    , m_bottomTexture(PanelPicture("#AltarMenuBottom"))
    , m_leftPos(0, 0)
    , m_rightPos(800 - (m_rightTexture != nullptr ? m_rightTexture->GetPictureWidth() : 0), 0)
    , m_topPos(133, 510)
    , m_bottomPos(24, 0)
    , m_scriptTexture(PanelPicture("#prepare_level_script"))
    , m_countryTexture(PanelPicture("#CountryName0"))
    , m_buttonPos(constants.GetPoint("ButtonMenuPos"))
    , m_menuButton(std::make_unique<HandButtonSimple>("MenuButton", nullptr, m_buttonPos.x, m_buttonPos.y,
          PanelPicture("#AltarMenuNormal"), PanelPicture("#AltarMenuActive"), PanelPicture("#AltarMenuPressed"),
          nullptr))
    , m_titleTexture(PanelPicture(constants.GetString("TitleTextureId")))
    , m_levelInfoPos(constants.GetPoint("LevelInfoPos"))
    , m_scriptPos(constants.GetPoint("ScriptPos"))
    , m_scroll(std::make_unique<ScrollPaper>(true))
{
    m_titlePos = constants.GetPoint("PanelTitlePos");
    // PanelTitlePos is the title's centre, and subtracting half the picture gives the corner Draw
    // uses: centre (400, 550) with a 200 x 40 title gives (300, 530).
    if (m_titleTexture != nullptr) {
        m_titlePos = m_titlePos - Point(m_titleTexture->GetPictureWidth() / 2, m_titleTexture->GetPictureHeight() / 2);
    }
    m_scroll->SetText(FindPaperText("ScrollAltarText"), PanelPicture("#AltarScroll"));
}

AltarLevelPanel::~AltarLevelPanel() = default;

void AltarLevelPanel::Attach(Widget* level)
{
    m_attached = true;
    m_menuButton->SetOwner(level);
}

bool AltarLevelPanel::MouseDown(const Point& p) { return m_menuButton->MouseDown(p); }

void AltarLevelPanel::MouseMove(const Point& p) { m_menuButton->MouseMove(p); }

bool AltarLevelPanel::MouseUp(const Point& p)
{
    // The button tells the scripts itself; what the level learns is whether
    // the release ended a press of it.
    const bool pressed = m_menuButton->IsPressed();
    m_menuButton->MouseUp(p);
    return pressed;
}

void AltarLevelPanel::Update(float dt)
{
    m_menuButton->Update(dt);
}

void AltarLevelPanel::Draw(float slideX, float slideY)
{
    RenderDevice& device = g_renderDevice;
    // The resting layout sets the button fully opaque, and the scroll gets 85 as its second
    // argument here but 0 while sliding.
    if (slideY == 0.0f) {
        DrawPanelPicture(m_leftTexture, m_leftPos);
        DrawPanelPicture(m_topTexture, m_topPos);
        DrawPanelPicture(m_bottomTexture, m_bottomPos);
        DrawPanelPicture(m_rightTexture, m_rightPos);
        m_menuButton->SetAlpha(1.0f);
        m_menuButton->Draw(Point(0, 0), 1.0f);
        DrawPanelPicture(m_titleTexture, m_titlePos);
        m_scroll->Draw(slideX, 85.0f);
        return;
    }
    // Each piece gets its own push and pop so no translation carries into the next: left by
    // -slideX, top and button by +slideY, bottom by -slideY, and right, title and scroll by
    // +slideX.
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(-slideX, 0.0f, 0.0f);
    DrawPanelPicture(m_leftTexture, m_leftPos);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, slideY, 0.0f);
    DrawPanelPicture(m_topTexture, m_topPos);
    m_menuButton->Draw(Point(0, static_cast<int>(slideY)), 1.0f);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, -slideY, 0.0f);
    DrawPanelPicture(m_bottomTexture, m_bottomPos);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(slideX, 0.0f, 0.0f);
    DrawPanelPicture(m_rightTexture, m_rightPos);
    DrawPanelPicture(m_titleTexture, m_titlePos);
    m_scroll->Draw(slideX, 0.0f);
    device.PopMatrix();
}
