/*
 * Runs the main menu widget. The constructor loads its pictures and measures the greeting.
 * LoadSection reads the widget's section of the menu scene file into sparks and buttons, again on
 * Rebuild or a debug key. InitMainMenu fills the country and round variables and picks at most one
 * tutorial tip; Update's tip timer then shows and later hides it through StepTip. stepY from a
 * message slides the top and bottom pieces apart along y and the side pieces apart along x, and
 * sparks glow only at 0. After the menu has stood idle, the credits pictures are read ahead; they
 * are released when a release starts a game.
 */
#include "menu/my_main_menu.h"

#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "menu/menu_button.h"
#include "menu/menu_effect_file.h"
#include "menu/scene/scene_reading.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <cmath>

namespace {

constexpr const char* kMenuLayer = "MyMainMenu";
constexpr const char* kCreditsGroup = "Credits";
constexpr const char* kNewGameButton = "NewGame";
constexpr const char* kScene = "MainMenuFon";
// The more-games tip waits for its button.
constexpr float kForever = 30000000.0f;

RectangleTexture* LinearTexture(const std::string& id)
{
    return Menu::LinearSceneTexture(id, false);
}

// Forwards a message to the scene widget, which has the same name as its layer. Nothing happens
// when either is absent.
void HandToScene(const Message& message)
{
    if (Layer* layer = Core::guiManager.getLayer(kScene)) {
        if (Widget* scene = layer->getWidget(kScene)) {
            scene->AcceptMessage(message);
        }
    }
}

// A zero show delay makes the tip appear at once on Show.
std::unique_ptr<TooltipHelper> MakeTip(const std::string& text, const Point& position, int width)
{
    auto tip = std::make_unique<TooltipHelper>(text, position, Point(0, 0), Point(0, 0), width, "#HintWindow", true);
    tip->SetShowDelay(0.0f);
    return tip;
}

// A missing text is logged and leaves the tip's text as it was.
void SetRichTip(TooltipHelper& tip, const std::string& id)
{
    if (const RichText* text = TextTable::GetFormattedText(id)) {
        tip.SetRichText(*text);
    } else {
        LogError("Text not found", "The formatted text \"" + id + "\" of a main-menu tip is not in the text table");
    }
}

} // namespace

// --- Sparks ----------------------------------------------------------------------

void MosaicSpark::Read(const tinyxml2::XMLElement& element)
{
    // The phase starts at minus Pause, so the spark waits Pause / 0.3 seconds before glowing; for
    // example, Pause 0.6 waits 2 s.
    scale = 1.0f + RandomFloat(0.7f);
    alpha = 0.4f + RandomFloat(0.2f);
    const Point position = Menu::SceneChildPoint(element, "Position");
    x = position.x;
    y = position.y;
    phase = -Menu::SceneFloat(element, "Pause");
}

void MosaicSpark::Update(float dt)
{
    // A glow lasts while phase runs from 0 to 1, about 3.3 s at 0.3 per second. The spark then
    // takes a new phase, size and brightness.
    phase += 0.3f * dt;
    if (phase > 1.0f) {
        phase = RandomFloat(-1.0f) - 2.0f;
        scale = 1.0f + RandomFloat(0.7f);
        alpha = 0.3f + RandomFloat(0.2f);
    }
}

void MosaicSpark::Draw(bool atRest)
{
    // Only glowing sparks draw. When the menu is not at rest, a glowing spark is sent back to
    // RandomFloat(2.9) - 3 instead, so no spark glows while the pieces slide.
    if (phase <= 0.0f) {
        return;
    }
    if (!atRest) {
        phase = RandomFloat(2.9f) - 3.0f;
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    device.ScaleUniform(scale);
    // Brightness follows sin(pi * phase): full at phase 0.5 and zero at 0 and 1. The 64 by 64 quad
    // is centred on the spark and uses whatever texture is bound.
    device.PushAlpha(alpha * std::sin(kPi * phase));
    device.DrawRect(-32, -32, 64, 64);
    device.PopAlpha();
    device.PopMatrix();
}

// --- The menu --------------------------------------------------------------------

MyMainMenu::MyMainMenu(const std::string& name, const tinyxml2::XMLElement* /*element*/) : Widget(name)
{
    // The first logo sweep waits 5 s plus a random part.
    sweepWait = 5.0f + RandomFloat(5.0f);
    m_left = Menu::LinearSceneTexture("#MainMenuLeft", true);
    m_right = Menu::LinearSceneTexture("#MainMenuRight", true);
    m_top = Menu::LinearSceneTexture("#MainMenuTopPremium", true);
    m_bottom = Menu::LinearSceneTexture("#MainMenuBottom", true);
    m_underStart = Menu::LinearSceneTexture("#UnderStart", true);
    m_underAltar = Menu::LinearSceneTexture("#UnderAltar", true);
    m_logo = Menu::LinearSceneTexture("#LogoTextInMenu", true);
    m_dot = LinearTexture("#DotJpg");
    m_arrow = LinearTexture("#ARROW");
    LoadSection();

    welcomeText = TextTable::GetText("WelcomePlayer");
    welcomeBackText = TextTable::GetText("WelcomeBackPlayer");
    RenderDevice& device = g_renderDevice;
    device.BindFont("Welcome");
    // The widths include the ", " and are measured in the same Welcome font, so DrawWelcome can
    // print the name straight after the greeting.
    welcomeWidth = device.GetTextWidth(welcomeText + ", ");
    welcomeBackWidth = device.GetTextWidth(welcomeBackText + ", ");

    // The observer advances it; the menu only draws it.
    ParticleEffectHandle start = Core::effectObserver.CreateEffect(&effects, "StartButton");
    if (ParticleEffect* effect = start.Get()) {
        effect->posX = 674.0f;
        effect->posY = 469.0f;
        effect->Reset();
    }
}

MyMainMenu::~MyMainMenu()
{
    // Ends the effects made into this menu's group, such as the start button's.
    effects.Destroy();
}

void MyMainMenu::Rebuild()
{
    LoadSection();
}

void MyMainMenu::LoadSection()
{
    // The section points into this local document, so everything is read from it before the method
    // returns.
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = Menu::OpenMenuSection(document, GetName());

    // Old sparks and list buttons are dropped even when the file fails. The list's buttons are
    // owned here and deleted. The altar and profile buttons are replaced only when the section has
    // them, and stepY goes back to 0.
    sparks.clear();
    std::vector<HandButton*> old = buttons.GetButtons();
    buttons.Clear();
    for (HandButton* button : old) {
        delete button;
    }
    stepY = 0.0f;
    if (section == nullptr) {
        return;
    }
    for (const tinyxml2::XMLElement* spark = section->FirstChildElement("Mosaika"); spark != nullptr;
         spark = spark->NextSiblingElement("Mosaika")) {
        sparks.emplace_back();
        sparks.back().Read(*spark);
    }
    const tinyxml2::XMLElement* group = section->FirstChildElement("Button");
    if (group == nullptr) {
        return;
    }
    // Every element from the first right-hand button on is a right-hand
    // button, whatever its tag.
    for (const tinyxml2::XMLElement* button = group->FirstChildElement("ButtonRight"); button != nullptr;
         button = button->NextSiblingElement()) {
        std::string name;
        ReadXmlString(button, "name", name);
        // The screensaver button is always left out, and the altar menu button is left out outside
        // debug mode.
        if (name == "screensavers" || (name == "Menu_altar" && !gameInfo.IsDebugMode())) {
            continue;
        }
        // The list holds the raw pointer, and the next LoadSection deletes it.
        buttons.Add(Menu::ReadMenuButton(*button, this).release());
    }
    if (const tinyxml2::XMLElement* altar = group->FirstChildElement("ButtonAltar")) {
        altarButton = Menu::ReadMenuButton(*altar, this);
    }
    if (const tinyxml2::XMLElement* profile = group->FirstChildElement("ButtonProfile")) {
        profileButton = Menu::ReadMenuButton(*profile, this);
    }
}

// --- Messages ------------------------------------------------------------------

void MyMainMenu::AcceptMessage(const Message& message)
{
    const std::string what = message.getPublisher();
    if (what == "InitMainMenu") {
        InitMainMenu();
    } else if (what == "SetStepY") {
        // A step below 0.0001 counts as closed. On that edge, with no guard running, closeGuard is
        // armed for 0.5 s, and Update lowers it back to 0.
        stepY = StringToFloat(message.getData());
        if (stepY < 0.0001f && closeGuard < 0.0001f) {
            closeGuard = 0.5f;
        }
    } else if (what == "KeyPress") {
        // In debug mode, a key code of 117 reloads the section and passes the key on to the scene.
        if (gameInfo.IsDebugMode() && StringToInt(message.getData()) == 117) {
            LoadSection();
            HandToScene(message);
        }
    }
    // "SetStepX" and "NewGameStart" ask nothing of the menu.
}

void MyMainMenu::InitMainMenu()
{
    // Stages 0 and -1 show the altar's name with an empty level line. Other stages show the
    // country, the level type's word (empty for an unknown type) and the round.
    const int stage = gameInfo.getStage();
    if (stage != 0 && stage != -1) {
        const std::string type = gameInfo.getTypeLevel();
        const char* word = type == "TYPE_MATCH3" ? "Puzzle"
            : type == "TYPE_ISPY"                ? "I spy"
            : type == "TYPE_BONUS"               ? "Quest"
                                                 : "";
        Core::guiManager.SetVariable(
            "CountryName", TextTable::GetText("Country" + std::to_string(stage)) + " - " + word);
        Core::guiManager.SetVariable(
            "LevelName", TextTable::GetText("Round") + " " + std::to_string(gameInfo.getRound()));
    } else {
        Core::guiManager.SetVariable("CountryName", TextTable::GetText("AltarOfThalorn"));
        Core::guiManager.SetVariable("LevelName", "");
    }
    ChooseTip(stage);
    // The more-games tip is asked for once, on the first init ever recorded in the game info.
    if (!gameInfo.GetFirstInitMainMenuIsPassed()) {
        gameInfo.SetFirstInitMainMenuIsPassed();
        gameInfo.SetNeedShowKLVTip(true);
    }
    HandToScene(Message("Init"));
}

// Keeps at most one tip, in this order: the altar tip (when wanted, on stages above 0 other than
// 2), then the screensaver tip (when getNumShowSS is below the stage), then the more-games tip.
// The others are dropped. The chosen tip sets the arrow's angle and anchor, and its first step
// comes 0.5 s later.
void MyMainMenu::ChooseTip(int stage)
{
    if (gameInfo.GetNeedShowAltarTip() && stage > 0 && stage != 2) {
        altarTip = MakeTip("", Point(10, 95), 180);
        SetRichTip(*altarTip, "AltarButtonToolTip");
        altarTip->SetFont("Tutorial");
        ssTip.reset();
        klvTip.reset();
        arrowAngle = kAltarTipAngle;
        arrowAnchor = kAltarTipAnchor;
        tipTimer = 0.5f;
        return;
    }
    altarTip.reset();
    if (gameInfo.getNumShowSS() < stage) {
        arrowAngle = kScreensaverTipAngle;
        arrowAnchor = kScreensaverTipAnchor;
        ssTip = MakeTip(TextTable::GetText("SSOptionsButtonToolTip"), Point(250, 123), 350);
        ssTip->SetFont("Tutorial");
        klvTip.reset();
        tipTimer = 0.5f;
        return;
    }
    ssTip.reset();
    if (gameInfo.GetNeedShowKLVTip()) {
        klvTip = MakeTip("", Point(420, 85), 180);
        SetRichTip(*klvTip, "KLVButtonToolTip");
        klvTip->SetFont("Tutorial");
        arrowAngle = kMoreGamesTipAngle;
        arrowAnchor = kMoreGamesTipAnchor;
        tipTimer = 0.5f;
    } else {
        klvTip.reset();
    }
}

// --- Update --------------------------------------------------------------------

void MyMainMenu::ShowTip(TooltipHelper& tip, float nextStep)
{
    // A shown tip blocks the menu's own mouse-downs for timeButtonBlock seconds and sets when
    // StepTip runs next.
    tip.Show();
    blocked = true;
    blockTimer = gameInfo.timeButtonBlock;
    tipTimer = nextStep;
}

void MyMainMenu::StepTip()
{
    // Each tip takes two steps: one shows it, the next hides it and records it as seen. After
    // hiding, tipTimer stays negative, so stepping stops. The more-games tip waits kForever, so it
    // stays up until its button or the tip is clicked.
    if (ssTip != nullptr && gameInfo.getNumShowSS() < gameInfo.getStage()) {
        if (!ssTip->IsShowing()) {
            ShowTip(*ssTip, gameInfo.timeShowHint);
        } else {
            gameInfo.setNumShowSS(gameInfo.getStage());
            ssTip->Hide();
        }
    } else if (altarTip != nullptr && gameInfo.GetNeedShowAltarTip()) {
        if (!altarTip->IsShowing()) {
            ShowTip(*altarTip, gameInfo.timeShowHint);
        } else {
            gameInfo.SetNeedShowAltarTip(false);
            altarTip->Hide();
        }
    } else if (klvTip != nullptr && gameInfo.GetNeedShowKLVTip()) {
        if (!klvTip->IsShowing()) {
            ShowTip(*klvTip, kForever);
        } else {
            gameInfo.SetNeedShowKLVTip(false);
            klvTip->Hide();
        }
    }
}

void MyMainMenu::Update(float dt)
{
    if (blocked) {
        blockTimer -= dt;
        if (blockTimer < 0.0f) {
            blocked = false;
        }
    }
    // The tip clock pauses while another layer is the main one.
    if (tipTimer >= 0.0f && Core::screen.getMainLayerName() == kMenuLayer) {
        tipTimer -= dt;
        if (tipTimer < 0.0f) {
            StepTip();
        }
    }
    // sweepWait and sweep drive the logo sweep that Draw restarts.
    sweepWait -= dt;
    sweep += 0.7f * dt;
    buttons.Update(dt);
    if (altarButton != nullptr) {
        altarButton->Update(dt);
    }
    if (profileButton != nullptr) {
        profileButton->Update(dt);
    }
    clock += dt;
    for (TooltipHelper* tip : { altarTip.get(), ssTip.get(), klvTip.get() }) {
        if (tip != nullptr) {
            tip->Update(dt);
        }
    }
    for (MosaicSpark& spark : sparks) {
        spark.Update(dt);
    }
    closeGuard = std::max(0.0f, closeGuard - dt);
    ReadCreditsAhead(dt);
}

void MyMainMenu::ReadCreditsAhead(float dt)
{
    if (creditsReadAhead) {
        return;
    }
    // Not in the menu's first frames, which draw it whole.
    if (Core::screen.getMainLayerName() != kMenuLayer || IsBusy()) {
        // Leaving the menu layer, or a busy moment, restarts the idle count.
        standing = 0.0f;
        return;
    }
    standing += dt;
    if (standing >= kCreditsReadAheadAfter) {
        // Once opened, the credits stay held; pictures of theirs the device
        // has let go would be uploaded as soon as read, in a frame of the
        // menu at rest, and let go again.
        Core::g_resourceManager.ReadResourceGroupAhead(kCreditsGroup, false);
        creditsReadAhead = true;
    }
}

void MyMainMenu::ForgetCreditsAhead()
{
    // Releasing the group lets a later idle spell read it ahead again.
    if (creditsReadAhead) {
        Core::g_resourceManager.ForgetResourceGroupAhead(kCreditsGroup);
        creditsReadAhead = false;
    }
    standing = 0.0f;
}

// --- Drawing -------------------------------------------------------------------

void MyMainMenu::Draw()
{
    RenderDevice& device = g_renderDevice;
    const float outer = device.GetAlpha();
    // A fully transparent caller draws nothing, which also keeps 1 / outer from dividing by zero.
    if (outer <= 0.0f) {
        return;
    }
    // Opaque on one entry of our own, so the callers' entries stay theirs.
    device.PushAlpha(1.0f / outer);
    device.SetColor(Color(255, 255, 255, 255));
    // At stepY s, the top and logo shift by +s in y and the bottom with its buttons, greeting and
    // altar or more-games tip by -s. The left piece shifts by -s in x, and the right piece with
    // its buttons, effects and screensaver tip by +s.
    const float s = stepY;
    const int shift = static_cast<int>(s);

    device.PushMatrix();
    device.Translate(0.0f, s, 0.0f);
    Menu::DrawPictureAt(m_top, 131, 572);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, -s, 0.0f);
    Menu::DrawPictureAt(m_bottom, 22, 0);
    if (gameInfo.getStage() > 0) {
        Menu::DrawPictureAt(m_underAltar, 164, 0);
        if (altarButton != nullptr) {
            altarButton->Draw(Point(0, -shift), 1.0f);
        }
    }
    if (profileButton != nullptr) {
        profileButton->Draw(Point(0, -shift), 1.0f);
    }
    if (gameInfo.getNumberOfPlayers() > 0) {
        DrawWelcome();
    }
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(-s, 0.0f, 0.0f);
    Menu::DrawPictureAt(m_left, 0, 0);
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(s, 0.0f, 0.0f);
    Menu::DrawPictureAt(m_right, 446, 0);
    Menu::DrawPictureAt(m_underStart, kMedallionCorner.x, kMedallionCorner.y);
    buttons.Draw(Point(shift, 0), 1.0f);
    effects.DrawAll();
    if (ssTip != nullptr) {
        DrawTip(*ssTip);
    }
    device.PopMatrix();

    if (m_dot != nullptr) {
        m_dot->Bind();
    }
    device.SetBlendMode(kAdditiveBlending);
    // Sparks add light over the dot picture and glow only when stepY is exactly 0.
    for (MosaicSpark& spark : sparks) {
        spark.Draw(s == 0.0f);
    }
    device.SetBlendMode(kNormalBlending);

    device.PushMatrix();
    device.Translate(0.0f, s, 0.0f);
    device.PushMatrix();
    device.Translate(115.0f, 370.0f, 0.0f);
    Menu::DrawPictureAt(m_logo, 0, 0);
    // An expired wait restarts the sweep at -1, and a new wait of 5 s plus a random part begins.
    // The sweep draws while below 2, about 4.3 s at 0.7 per second.
    if (sweepWait < 0.0f) {
        sweepWait = 5.0f + RandomFloat(5.0f);
        sweep = -1.0f;
    }
    if (sweep < 2.0f && m_logo != nullptr) {
        device.DrawBlickStrip(static_cast<float>(m_logo->GetPictureWidth()),
            static_cast<float>(m_logo->GetPictureHeight()), static_cast<float>(m_logo->GetTextureWidth()),
            static_cast<float>(m_logo->GetTextureHeight()), 24, sweep, 255.0f);
    }
    device.PopMatrix();
    device.PopMatrix();

    device.PushMatrix();
    device.Translate(0.0f, -s, 0.0f);
    // ChooseTip leaves at most one of the three tips, so only one is drawn here.
    if (altarTip != nullptr) {
        DrawTip(*altarTip);
    } else if (klvTip != nullptr) {
        DrawTip(*klvTip);
    }
    device.PopMatrix();
    device.PopAlpha();
}

void MyMainMenu::DrawTip(TooltipHelper& tip)
{
    tip.Draw();
    // The arrow shows only while the tip is on screen.
    if (tip.IsShowing()) {
        DrawTipArrow();
    }
}

void MyMainMenu::DrawWelcome()
{
    RenderDevice& device = g_renderDevice;
    const Point at = gameInfo.posWelcomeInMainMenu;
    // Returning players get the other greeting, and the name starts after that greeting's measured
    // width.
    const bool returning = gameInfo.IsReturningPlayer();
    device.BindFont("Welcome");
    device.PrintString(at.x, at.y, (returning ? welcomeBackText : welcomeText) + ", ", 1.0f, 0, false);
    device.BindFont("WelcomeName");
    device.PrintString(at.x + (returning ? welcomeBackWidth : welcomeWidth), at.y, gameInfo.getName(), 1.0f, 0, false);
}

void MyMainMenu::DrawTipArrow()
{
    if (m_arrow == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float t = clock;
    // pulse swings between 0 and 0.1 and bounce between 0 and 8, both repeating every pi / 5.5 s,
    // about 0.57 s. pulse runs an eighth of a turn ahead.
    const float pulse = std::fabs(0.1f * std::sin(kPi / 4.0f + 5.5f * t));
    const float bounce = std::fabs(8.0f * std::sin(5.5f * t));
    m_arrow->Bind();
    // The menu's own entry is opaque already.
    const struct {
        float dx, dy, u0, u1;
    } parts[] = { { 4.0f, -4.0f, 0.5f, 1.0f }, { 0.0f, 0.0f, 0.0f, 0.5f } };
    // Draws two passes: the texture's right half offset by (4, -4), then its left half at the
    // anchor. Each is rotated by arrowAngle, bounced along its rotated y and squashed; for
    // example, pulse 0.1 gives scales of 1.2 in x and 0.91 in y.
    for (const auto& part : parts) {
        device.PushMatrix();
        device.Translate(static_cast<float>(arrowAnchor.x) + part.dx, static_cast<float>(arrowAnchor.y) + part.dy, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, arrowAngle);
        device.Translate(0.0f, bounce, 0.0f);
        device.Scale(1.1f + pulse, 1.0f - 0.9f * pulse, 1.0f);
        device.DrawTexturedRect(Rect(-32, -4, 64, 54), part.u0, part.u1, 0.065625f, 1.0f);
        device.PopMatrix();
    }
    device.SetColor(Color(255, 255, 255, 255));
}

// --- Mouse ---------------------------------------------------------------------

bool MyMainMenu::MouseDown(const Point& p)
{
    // Returns whether the press was taken. A press on the more-games button alone is not reported
    // as taken.
    bool taken = false;
    bool klvTipHit = false;
    bool klvPressed = false;
    if (!blocked) {
        // List buttons and clicks on tips count only once the block from a shown tip is over. The
        // profile button is asked only when the list did not take the press.
        taken = buttons.MouseDown(p) || (profileButton != nullptr && profileButton->MouseDown(p));
        if ((ssTip != nullptr && ssTip->Contains(p)) || (altarTip != nullptr && altarTip->Contains(p))) {
            taken = true;
        }
        if (klvTip != nullptr && klvTip->Contains(p)) {
            klvTipHit = true;
        }
    }
    // The altar button is asked even while blocked, but only on stages above 0 and when not busy.
    // Pressing it drops the altar tip for good and stops the tip timer.
    if (gameInfo.getStage() > 0 && !IsBusy() && altarButton != nullptr && altarButton->MouseDown(p)) {
        gameInfo.AddActionStat("AMenu");
        gameInfo.SetNeedShowAltarTip(false);
        tipTimer = -1.0f;
        taken = true;
    }
    // Pressing the screensaver button while its tip exists records the tip as seen for this stage.
    if (ssTip != nullptr && buttons.MouseDownOn("screensavers", p)) {
        gameInfo.setNumShowSS(gameInfo.getStage());
        tipTimer = -1.0f;
        taken = true;
    }
    if (klvTip != nullptr && buttons.MouseDownOn("moregames", p)) {
        gameInfo.SetNeedShowKLVTip(false);
        klvPressed = true;
        tipTimer = -1.0f;
    }
    // Any taken press closes a showing screensaver or altar tip and records it as seen.
    if (taken) {
        if (ssTip != nullptr && ssTip->IsShowing()) {
            ssTip->Hide();
            gameInfo.setNumShowSS(gameInfo.getStage());
            tipTimer = -1.0f;
        }
        if (altarTip != nullptr && altarTip->IsShowing()) {
            altarTip->Hide();
            gameInfo.SetNeedShowAltarTip(false);
            tipTimer = -1.0f;
        }
    }
    // Pressing more-games hides its tip and clears the flag. Clicking the tip only hides it and
    // leaves the flag set, so ChooseTip can offer it again at the next init.
    if (klvPressed) {
        if (klvTip->IsShowing()) {
            klvTip->Hide();
            gameInfo.SetNeedShowKLVTip(false);
            tipTimer = -1.0f;
        }
    } else if (klvTipHit && klvTip->IsShowing()) {
        klvTip->Hide();
        tipTimer = -1.0f;
    }
    return taken;
}

void MyMainMenu::MouseMove(const Point& p)
{
    buttons.MouseMove(p);
    // The altar button tracks the pointer only on stages above 0, the same stages Draw shows it
    // on.
    if (gameInfo.getStage() > 0 && altarButton != nullptr) {
        altarButton->MouseMove(p);
    }
    if (profileButton != nullptr) {
        profileButton->MouseMove(p);
    }
}

void MyMainMenu::MouseUp(const Point& p)
{
    // A release over a pressed button presses it: "NewGame" and the altar
    // leave the menu for a game.
    const auto presses = [](const HandButton* button) {
        return button != nullptr && button->IsVisible() && button->IsPressed() && button->IsMouseOver();
    };
    // The check runs before the buttons see the release. A game start drops the credits read
    // ahead.
    bool gameStarts = gameInfo.getStage() > 0 && presses(altarButton.get());
    for (const HandButton* button : buttons.GetButtons()) {
        gameStarts = gameStarts || (button->GetName() == kNewGameButton && presses(button));
    }
    if (gameStarts) {
        ForgetCreditsAhead();
    }
    buttons.MouseUp(p);
    if (gameInfo.getStage() > 0 && altarButton != nullptr) {
        altarButton->MouseUp(p);
    }
    if (profileButton != nullptr) {
        profileButton->MouseUp(p);
    }
}
