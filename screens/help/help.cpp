// The help screen's pages, buttons, messages and frame; the
// demonstrations under the pages are in help_demos.cpp.
#include "screens/help/help.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controls/hand_button.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/text_table.h"
#include "hidden/hint_button.h"
#include "screens/help/help_flying_element.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

const char kHelpLogTitle[] = "Help";
const char kHelpDataFile[] = "HelpData.xml";
const char kCrystalId[] = "RomeCrystal";
// Listed in the order of the private enum Rome4, Rome5, Rome1, so that one enum value indexes both
// this table and m_artefacts.
const char* const kArtefactIds[] = { "Rome4", "Rome5", "Rome1" };
const Point kCrystalAt(551, 316);
const Rect kBorderRect(80, 301, 88, 48);
const Color kBorderColor(255, 255, 32, 255);
constexpr int kBorderTile = 4;
constexpr float kBorderSpeed = 1.0f;
constexpr float kBorderWobble = 1.5f;
constexpr int kBorderAlpha = 255;
// The crystal as an item of its own that is neither a match-3 item nor the
// bonus quest's: it stays where it is put and flies nowhere.
constexpr int kHelpCrystalMode = 3;
// Key codes as DebugKey gets them from the data of a "KeyPress" message, which AcceptMessage
// passes on only in developer mode.
constexpr int kKeyNextCrystalElement = 43;
constexpr int kKeyReread = 117;
// Where "Back" stands when the help data does not place it: under the
// paper's middle.
const Point kUsualBackPlace(400, 90);
// The logical screen the help is shown on.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Looks a texture up in the layer's resources and sets it to linear filtering. A name the layer
// lacks gives null, and every caller must accept that.
RectangleTexture* LinearPicture(const std::string& id)
{
    RectangleTexture* texture = GUI::LookUpLayerTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
    }
    return texture;
}

// Reads the child "Position" of parent. A null parent, or one without that child, gives a
// default-constructed Point.
Point ReadPosition(const tinyxml2::XMLElement* parent)
{
    Point p;
    if (const tinyxml2::XMLElement* position = parent != nullptr ? parent->FirstChildElement("Position") : nullptr) {
        p.ReadXml(position);
    }
    return p;
}

// Where the data puts the centre of "Back", as the file writes it, when the
// screen at `origin` would show it: both coordinates whole numbers and the
// centre on the 800 x 600 screen. Anywhere else the player could not leave
// the screen.
bool PlacesBackOnScreen(const tinyxml2::XMLElement* entry, const Point& origin, std::string& written)
{
    // The attributes are kept as text first, so the log can show exactly what was written, even
    // when it is not a number; "none" stands for a missing one.
    const tinyxml2::XMLElement* position = entry->FirstChildElement("Position");
    const char* x = position != nullptr ? position->Attribute("x") : nullptr;
    const char* y = position != nullptr ? position->Attribute("y") : nullptr;
    written = std::string("(") + (x != nullptr ? x : "none") + ", " + (y != nullptr ? y : "none") + ")";
    int px = 0;
    int py = 0;
    // A missing element, or an attribute that is not an integer, counts as off the screen, so the
    // caller falls back to kUsualBackPlace.
    if (position == nullptr || position->QueryIntAttribute("x", &px) != tinyxml2::XML_SUCCESS
        || position->QueryIntAttribute("y", &py) != tinyxml2::XML_SUCCESS) {
        return false;
    }
    // The sum is taken in long long so that a huge written value cannot overflow int. Example:
    // origin (0, 0) with x="400" y="90" gives (400, 90), which is on the screen; x="850" gives
    // 850, which is not below 800, so the result is false.
    const long long screenX = static_cast<long long>(origin.x) + px;
    const long long screenY = static_cast<long long>(origin.y) + py;
    return screenX >= 0 && screenX < kScreenWidth && screenY >= 0 && screenY < kScreenHeight;
}

} // namespace

const FPoint Help::kFlightStart(600.0f, 100.0f);

Help::Help(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_constants(std::make_shared<ISpyConstants>(element != nullptr ? element->FirstChildElement("Constants") : nullptr))
{
    // Quiet here, because the catalogue may still be empty when the layer is built; Init looks
    // again and logs whatever is still missing.
    FindArtefacts(false);
    m_background = LinearPicture("#HelpBackGround");
    m_bonus = LinearPicture("#HelpBonus");
    m_sunPicture = LinearPicture("#SunSimvol");
    m_outline = LinearPicture("#haft_outline");
    m_arrow = LinearPicture("#ARROW");
    m_hintPictureTexture = LinearPicture("#ArtForHint");
    m_cursorPicture = LinearPicture("#CurNormal");
    for (int i = 0; i < kSymbols; ++i) {
        m_symbols[static_cast<size_t>(i)] = LinearPicture("#SunSimvol" + ToString(i + 1));
    }
    // Unlike the other pictures, the dot keeps its texture's own filter.
    m_dot = GUI::LookUpLayerTexture("#DotJpg");
    // A first size, taken from the background; ReadHelpData sets the rect again at the data's
    // InitPos.
    if (m_background != nullptr) {
        SetRect(Rect(0, 0, m_background->GetPictureWidth(), m_background->GetPictureHeight()));
    }
    ReadHelpData();

    // The pointer's walk over the page-2 scene, as two splines of six keys each. Only the first
    // and last keys are randomized, so each screen built starts and ends the walk a little
    // differently, while the middle keys stay fixed.
    const float r1 = RandomFloat(70.0f);
    const float r2 = RandomFloat(70.0f);
    for (float x : { r1 + 700.0f, 590.0f, 580.0f, 595.0f, 590.0f, 470.0f - r2 }) {
        m_cursorX.addKey(x);
    }
    for (float y : { r1 + 300.0f, 290.0f, 280.0f, 363.0f, 367.0f, 1.5f * r2 + 300.0f }) {
        m_cursorY.addKey(y);
    }
    m_cursorX.CalculateGradient(false);
    m_cursorY.CalculateGradient(false);
    m_border.Init(kBorderRect, kBorderColor, kBorderTile, kBorderSpeed, kBorderWobble, kBorderAlpha);

    // The keys 0, 2, 2, 0 make a curve that rises from rest and comes back to it;
    // DrawRestingPieces reads it for the pieces' hop and their shadow.
    for (float key : { 0.0f, 2.0f, 2.0f, 0.0f }) {
        m_bounceCurve.addKey(key);
    }
    m_bounceCurve.CalculateGradient(false);
    m_hintPicture = Point(585, 360);

    // The page-2 demonstration drives this button itself through UpdateCursor's MouseMove,
    // MouseDown and MouseUp calls.
    m_hint = std::make_unique<HintButton>(this, *m_constants);
    m_hint->DisableMouse();
    m_effects.Add("AssembledDust");
}

void Help::FindArtefacts(bool report)
{
    // The crystal is built only once. A catalogue without it leaves m_crystal empty, and every
    // page-3 step checks for that.
    if (!m_crystal) {
        if (artefactCatalogue.FindIndex(kCrystalId) >= 0) {
            m_crystal = std::make_shared<ISpyArtefactAssembling>(&artefactCatalogue.GetArtefact(kCrystalId),
                kCrystalAt.x, kCrystalAt.y, m_constants, &m_effects, 0, false, false, kHelpCrystalMode, false, true);
        } else if (report) {
            LogError(kHelpLogTitle, std::string("the crystal \"") + kCrystalId
                    + "\" is not in the artefact catalogue: the third page shows no assembling");
        }
    }
    for (int i = 0; i < ArtefactCount; ++i) {
        int& index = m_artefacts[static_cast<size_t>(i)];
        // An index, once found, is kept. One that is still -1 is looked up again on each call, so
        // entries the catalogue gains later are picked up by Init.
        if (index < 0) {
            index = artefactCatalogue.FindIndex(kArtefactIds[i]);
        }
        if (index < 0 && report) {
            LogError(kHelpLogTitle, std::string("the artefact \"") + kArtefactIds[i]
                    + "\" is not in the artefact catalogue: its demonstration stands still");
        }
    }
}

Help::~Help()
{
    // The flight was handed m_trailGroup when it was made, so it goes before the groups are
    // destroyed.
    m_flight.reset();
    m_crystal.reset();
    m_screenGroup.Destroy();
    m_trailGroup.Destroy();
}

void Help::ReadHelpData()
{
    // Also reached from DebugKey to reread the file, so the old pages, and the buttons made with
    // new below, are thrown away first.
    m_pages.clear();
    for (HandButton* button : m_buttons.GetButtons()) {
        delete button;
    }
    m_buttons.Clear();
    tinyxml2::XMLDocument document;
    std::string error;
    // A file that cannot be read still opens a screen, which must keep its
    // way back: it is read as one without pages or buttons.
    const tinyxml2::XMLElement* root = nullptr;
    // A document without a root element counts as unreadable too.
    if (LoadXmlFile(document, kHelpDataFile, error) && document.RootElement() != nullptr) {
        root = document.RootElement();
    } else {
        LogError(kHelpLogTitle,
            std::string(kHelpDataFile) + " could not be read: the help screen has no pages, only its \"Back\": "
                + error);
    }
    const tinyxml2::XMLElement* lists = root != nullptr ? root->FirstChildElement("Lists") : nullptr;
    for (const tinyxml2::XMLElement* list = lists != nullptr ? lists->FirstChildElement("List") : nullptr;
         list != nullptr; list = list->NextSiblingElement("List")) {
        HelpPage page;
        std::string texture;
        ReadXmlString(list, "texture", texture);
        page.picture = texture.empty() ? nullptr : LinearPicture(texture);
        page.position = ReadPosition(list);
        const tinyxml2::XMLElement* texts = list->FirstChildElement("Texts");
        for (const tinyxml2::XMLElement* text = texts != nullptr ? texts->FirstChildElement("Text") : nullptr;
             text != nullptr; text = text->NextSiblingElement("Text")) {
            std::string id;
            ReadXmlString(text, "textID", id);
            const RichText* formatted = TextTable::GetFormattedText(id);
            // A text the table lacks is logged and left off its page; the page itself stays.
            if (formatted == nullptr) {
                LogError(kHelpLogTitle, std::string(kHelpDataFile) + ": no formatted text \"" + id + "\"; left out");
                continue;
            }
            page.texts.push_back({ RichText(formatted), ReadPosition(text) });
        }
        m_pages.push_back(std::move(page));
    }
    if (root != nullptr && m_pages.empty()) {
        LogError(kHelpLogTitle, std::string(kHelpDataFile) + " has no pages");
    }
    Point at;
    // InitPos places the whole widget on the screen and is the origin against which the position
    // of "Back" is checked; without it, it is (0, 0).
    if (const tinyxml2::XMLElement* init = root != nullptr ? root->FirstChildElement("InitPos") : nullptr) {
        at.ReadXml(init);
    }
    const tinyxml2::XMLElement* buttons = root != nullptr ? root->FirstChildElement("Buttons") : nullptr;
    if (root != nullptr && buttons == nullptr) {
        LogError(kHelpLogTitle, std::string(kHelpDataFile) + " has no buttons; \"Back\" stands at its usual place");
    }
    // "Back" is made even when there is no "Buttons" element or no entry for it. "Right" and
    // "Left" are made only when the file names them, so a page turn may have no button.
    for (const char* name : { "Back", "Right", "Left" }) {
        const tinyxml2::XMLElement* entry = buttons != nullptr ? buttons->FirstChildElement(name) : nullptr;
        // "Back" is the screen's way out, which it always keeps.
        const bool back = std::string(name) == "Back";
        if (entry == nullptr && buttons != nullptr) {
            LogError(kHelpLogTitle, std::string(kHelpDataFile) + " has no button \"" + name + "\""
                    + (back ? "; it stands at its usual place" : ""));
        }
        if (entry == nullptr && !back) {
            continue;
        }
        Point place = entry != nullptr ? ReadPosition(entry) : kUsualBackPlace;
        std::string written;
        if (back && entry != nullptr && !PlacesBackOnScreen(entry, at, written)) {
            LogError(kHelpLogTitle, std::string(kHelpDataFile) + ": \"Back\" at " + written
                    + " would not be on the screen; it stands at its usual place");
            place = kUsualBackPlace;
        }
        // The looks are found as "#HelpBackNormal", "#HelpBackActive" and "#HelpBackPressed", and
        // likewise for "Right" and "Left".
        const std::string look = std::string("#Help") + name;
        m_buttons.Add(new HandButtonSimple(name, this, place.x, place.y, GUI::LookUpLayerTexture(look + "Normal"),
            GUI::LookUpLayerTexture(look + "Active"), GUI::LookUpLayerTexture(look + "Pressed"), nullptr));
    }
    if (const tinyxml2::XMLElement* caption = root != nullptr ? root->FirstChildElement("Caption") : nullptr) {
        m_captionPos = ReadPosition(caption);
        ReadXmlString(caption, "font", m_captionFont);
        std::string text;
        ReadXmlString(caption, "text", text);
        // A text that begins with '#' is an id for the text table, with the '#' dropped; any other
        // text is shown as written.
        m_caption = !text.empty() && text[0] == '#' ? TextTable::GetText(text.substr(1)) : text;
    }
    // The size is set again from the background, now at InitPos; with no background the rect is
    // empty.
    SetRect(Rect(at.x, at.y, m_background != nullptr ? m_background->GetPictureWidth() : 0,
        m_background != nullptr ? m_background->GetPictureHeight() : 0));
    setInitPosition();
}

// --- Messages -----------------------------------------------------------------

void Help::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    const std::string data = message.getData();
    if (publisher == "Right" && data == "press") {
        NextPage();
    } else if (publisher == "Left" && data == "press") {
        PreviousPage();
    } else if (publisher == "Set1" || publisher == "Set2" || publisher == "Set3") {
        // The publisher's fourth character is the digit, so "Set2" gives page 1. The page changes
        // at once, without a cross-fade, and its demonstration restarts.
        m_page = publisher[3] - '1';
        StartDemo(m_page);
    } else if (publisher == "Init") {
        Init();
    } else if (publisher == "Release") {
        Release();
    } else if (publisher == "KeyPress" && gameInfo.IsDebugMode()) {
        DebugKey(StringToInt(data));
    }
}

// Only pages 0, 1 and 2 have demonstrations. For any other page no message goes out, and the
// demonstration that runs goes on.
void Help::SendSet(int page)
{
    if (page >= 0 && page <= 2) {
        AcceptMessage(Message("Set" + ToString(page + 1)));
    }
}

void Help::NextPage()
{
    m_previousPage = m_page;
    ++m_page;
    // Turning past the last page wraps to the first; with no pages, m_page is 0 after every turn.
    if (m_page >= GetPageCount()) {
        m_page = 0;
        SendSet(0);
    } else {
        SendSet(m_page);
    }
    // The cross-fade from m_previousPage to m_page starts; Update brings the progress to 1 at
    // kFadeSpeed, in 0.2 s.
    m_fadeProgress = 0.0f;
    m_fading = true;
}

void Help::PreviousPage()
{
    m_previousPage = m_page;
    --m_page;
    if (m_page < 0) {
        // Turning back from the first page wraps to the last; with no pages, max keeps m_page at
        // 0.
        m_page = std::max(0, GetPageCount() - 1);
    }
    SendSet(m_page);
    m_fadeProgress = 0.0f;
    m_fading = true;
}

// Runs each time the screen opens. It logs missing artefacts and ends any fade. It loads only the
// textures that are not loaded yet and marks them, so that Release frees just those and leaves
// other textures loaded.
void Help::Init()
{
    FindArtefacts(true);
    m_previousPage = 0;
    m_fading = false;
    m_fadeProgress = 1.0f;
    for (int i = 0; i < ArtefactCount; ++i) {
        ArtefactPicture* picture = PictureOf(static_cast<Artefact>(i));
        if (picture != nullptr && !picture->AreTexturesLoaded()) {
            picture->LoadElementTextures();
            picture->LoadTextures();
            m_loadedByInit[static_cast<size_t>(i)] = true;
        }
    }
    if (m_crystal) {
        if (!m_crystal->AreTexturesLoaded()) {
            m_crystal->LoadTextures();
            m_crystalLoadedByInit = true;
        }
        m_crystal->Reset();
    }
    // The demonstrations and m_time wait kStartDelay, 0.7 s, before they run.
    m_startDelay = kStartDelay;
}

void Help::Release()
{
    for (int i = 0; i < ArtefactCount; ++i) {
        ArtefactPicture* picture = PictureOf(static_cast<Artefact>(i));
        if (picture != nullptr && m_loadedByInit[static_cast<size_t>(i)]) {
            picture->ReleaseElementTextures();
            picture->ReleaseTextures();
        }
        m_loadedByInit[static_cast<size_t>(i)] = false;
    }
    m_sparks.clear();
    if (m_crystal) {
        m_crystal->Reset();
        if (m_crystalLoadedByInit) {
            m_crystal->Release();
            m_crystalLoadedByInit = false;
        }
    }
    if (m_flight) {
        m_flight->StopTrail();
    }
    // Running effects are killed so that none carries over into the next showing.
    m_screenGroup.KillAll();
    m_trailGroup.KillAll();
}

void Help::DebugKey(int key)
{
    if (key == kKeyNextCrystalElement) {
        // Adds the crystal's next element by hand, up to its element count at most.
        if (m_crystal && m_added < m_crystal->GetElementCount()) {
            m_crystal->AddElement(m_added, false);
            ++m_added;
        }
    } else if (key == kKeyReread) {
        ReadHelpData();
    }
}

// --- Mouse --------------------------------------------------------------------

bool Help::MouseDown(const Point& p)
{
    // Only the buttons take the mouse; the demonstrations cannot be clicked.
    return m_buttons.MouseDown(p);
}

void Help::MouseUp(const Point& p)
{
    m_buttons.MouseUp(p);
}

void Help::MouseMove(const Point& p)
{
    m_buttons.MouseMove(p);
}

// --- Frame --------------------------------------------------------------------

void Help::Update(float dt)
{
    // During the start delay only the countdown runs; the buttons and the cross-fade below still
    // update.
    if (m_startDelay > 0.0f) {
        m_startDelay -= dt;
    } else {
        UpdateDemo(dt);
        m_time += dt;
    }
    m_buttons.Update(dt);
    if (m_fading) {
        m_fadeProgress += kFadeSpeed * dt;
        if (m_fadeProgress >= 1.0f) {
            m_fadeProgress = 1.0f;
            m_fading = false;
        }
    }
}

// Draws the page's picture one pixel right of its position, and its texts relative to that
// position, all with the given alpha.
void Help::DrawPage(const HelpPage& page, int alpha) const
{
    RenderDevice& device = g_renderDevice;
    device.PushColor(Color(255, 255, 255, static_cast<uint8_t>(alpha)));
    if (page.picture != nullptr) {
        page.picture->Bind();
        page.picture->Draw(page.position + Point(1, 0));
    }
    for (const HelpPage::Text& text : page.texts) {
        device.PrintLines(page.position + text.position, text.text.GetLines(), 1, 2);
    }
    device.PopColor();
}

void Help::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.PushColor(GetColor());
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    const Point at = GetPosition();
    device.Translate(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f);
    if (m_background != nullptr) {
        m_background->Bind();
        m_background->Draw(Point(0, 0));
    }
    if (!m_captionFont.empty()) {
        device.BindFont(m_captionFont);
    }
    device.PrintString(m_captionPos, m_caption, 1.0f, 2, false);

    // The fade progress as an alpha: at progress 0.4, a is 102, so the new page is drawn at 102
    // and the old one at 153.
    const int a = Clamp(0, 255, static_cast<int>(m_fadeProgress * 255.0f));
    const int count = GetPageCount();
    if (m_page >= 0 && m_page < count) {
        DrawPage(m_pages[static_cast<size_t>(m_page)], m_fading ? a : 255);
    }
    // The previous page is drawn only while fading; after Init it is page 0.
    if (m_fading && m_previousPage >= 0 && m_previousPage < count) {
        DrawPage(m_pages[static_cast<size_t>(m_previousPage)], 255 - a);
    }
    m_buttons.Draw(at, 1.0f);
    // During the cross-fade the demonstration fades in together with the new page.
    if (m_fading) {
        device.PushAlpha(static_cast<float>(a) / 255.0f);
    }
    DrawDemo();
    if (m_fading) {
        device.PopAlpha();
    }
    // The screen effects, such as the page-2 hint burst, are drawn last, still inside the widget's
    // translation.
    m_screenGroup.DrawAll();
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
    // The levels' score font is left selected for the drawers after the
    // screen; shown from the menus, before any level, it is not loaded yet.
    if (device.GetFontHeight("ScoreBig") > 0) {
        device.BindFont("ScoreBig");
    }
    device.PopColor();
}
