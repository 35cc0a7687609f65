/*
 * Builds the more-games panel from two XML files: the settings file gives, for each icon count
 * from 0 to 5, the place and slide direction of every icon, and the advertising file gives pages
 * of icons whose links come from the game info. One page is shown at a time; a turn sends its
 * icons away, and once Update sees them all hidden it makes the requested page current and starts
 * its icons appearing. Each KLVIcon runs its own Hidden, Appearing, Shown and Disappearing states.
 * Pictures are loaded and freed on "Upload" and "Release" messages, not at construction.
 */
#include "screens/shop/more_games_widget.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"
#include "engine/system/log.h"
#include "screens/shop/shop_services.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const int kKlvClampedAddress = 1;
const int kKlvLinearFilter = 1;
const int kDescriptionWidth = 270;
const int kTooltipWidth = 300;
// The row of page dots: dot i is drawn at x = 379 + 25·i, so the third page's dot sits at x 429, y
// 75.
const Point kFirstDot(379, 75);
const int kDotStep = 25;

std::unique_ptr<RectangleTexture> LoadKlvPicture(const std::string& path)
{
    auto picture = std::make_unique<RectangleTexture>(path, true);
    picture->SetAddressMode(kKlvClampedAddress);
    picture->SetFilter(kKlvLinearFilter);
    picture->Upload(true);
    return picture;
}

// The text of an element's first child when that is text.
std::string FirstText(const tinyxml2::XMLElement* element)
{
    // An element as first child, or no child at all, gives an empty string, as does text with no
    // value.
    const tinyxml2::XMLNode* child = element->FirstChild();
    const tinyxml2::XMLText* text = child != nullptr ? child->ToText() : nullptr;
    return text != nullptr && text->Value() != nullptr ? text->Value() : "";
}

void DrawCentredPicture(const RectangleTexture* picture)
{
    picture->Bind();
    // Offsets by half the picture's size so it is centred on the current origin, which Draw has
    // already moved to the frame's centre.
    picture->Draw(Point(-picture->GetPictureWidth() / 2, -picture->GetPictureHeight() / 2));
}

} // namespace

const float KLVIcon::kAppearTime = 0.4f;
const float KLVIcon::kHoverTime = 0.15f;

// Reads the three picture file names but loads none of them; Upload does. Each "line" under
// "Description" becomes one line of rich text in its own font, wrapped at 270 pixels, and the
// laid-out text goes into a tooltip 300 pixels wide whose position SetLayout sets later.
KLVIcon::KLVIcon(const tinyxml2::XMLElement* element, const std::string& webLink, float iconDelay)
    : link(webLink)
    , delay(iconDelay)
    , frame(GUI::LookUpLayerTexture("#KLV_Frame"))
{
    ReadXmlString(element, "mainTexture", mainFile);
    ReadXmlString(element, "underTexture", hoverFile);
    ReadXmlString(element, "pressedTexture", pressedFile);
    RichText text;
    const tinyxml2::XMLElement* lines = element->FirstChildElement("Description");
    for (const tinyxml2::XMLElement* line = lines != nullptr ? lines->FirstChildElement("line") : nullptr;
         line != nullptr; line = line->NextSiblingElement("line")) {
        std::string font;
        ReadXmlString(line, "font", font);
        text.AddLine(FirstText(line), font, kDescriptionWidth, 1.0f);
    }
    text.Layout(true);
    description = std::make_unique<TooltipHelper>("", Point(0, 0), Point(0, 0), Point(0, 0), kTooltipWidth, "#HintWindow", true);
    description->SetRichText(text);
}

KLVIcon::~KLVIcon() = default;

void KLVIcon::SetLayout(const Point& place, const std::string& direction)
{
    position = place;
    slide.clear();
    turn.clear();
    // For "right" the slide keys run -40, 3, 0 and the turn -3, 0; any other direction mirrors
    // them to 40, -3, 0 and 3, 0, so the icon overshoots by 3 before settling on its place.
    const float side = direction == "right" ? 1.0f : -1.0f;
    for (float key : { -40.0f, 3.0f, 0.0f }) {
        slide.addKey(side * key);
    }
    for (float key : { -3.0f, 0.0f }) {
        turn.addKey(side * key);
    }
    slide.CalculateGradient(false);
    turn.CalculateGradient(false);
    // Without a frame its size counts as zero, and the description ends up centred on the icon's
    // left edge.
    const int frameWidth = frame != nullptr ? frame->GetPictureWidth() : 0;
    const int frameHeight = frame != nullptr ? frame->GetPictureHeight() : 0;
    // Centres the description over the frame: a 200-pixel frame and a 300-pixel description give x
    // = -50.
    const int x = (frameWidth - description->GetWidth()) / 2;
    // Icons at y 200 or less get the description 5 pixels below the frame; lower icons get it 3
    // pixels above.
    const int y = position.y <= 200 ? frameHeight + 5 : -description->GetHeight() - 3;
    description->SetPosition(Point(x, y));
}

void KLVIcon::Upload()
{
    // Only pictures still missing are loaded, so repeated "Upload" messages load each picture
    // once, and after Release only the main picture is loaded again.
    const std::string folder = MoreGamesWidget::kAdvertisingTextures;
    if (mainPicture == nullptr) {
        mainPicture = LoadKlvPicture(folder + mainFile);
    }
    if (hoverPicture == nullptr) {
        hoverPicture = LoadKlvPicture(folder + hoverFile);
    }
    if (pressedPicture == nullptr) {
        pressedPicture = LoadKlvPicture(folder + pressedFile);
    }
}

void KLVIcon::Release() { mainPicture.reset(); }

void KLVIcon::StartAppearing()
{
    // Both starts reset the glow and make the icon wait its own delay before moving, so the icons
    // of a page move one after another.
    hoverProgress = 0.0f;
    countdown = delay;
    state = Appearing;
}

void KLVIcon::StartDisappearing()
{
    hoverProgress = 0.0f;
    countdown = delay;
    state = Disappearing;
}

void KLVIcon::Update(float dt)
{
    // The countdown first uses up the delay; once it runs out it is pinned at -1 and the progress
    // moves by dt each frame, clamped to 0..kAppearTime, which ends the state as Shown or Hidden.
    if (state == Appearing || state == Disappearing) {
        countdown -= dt;
        if (countdown >= 0.0f) {
            return;
        }
        countdown = -1.0f;
        if (state == Appearing) {
            appearProgress += dt;
            if (appearProgress > kAppearTime) {
                appearProgress = kAppearTime;
                state = Shown;
            }
        } else {
            appearProgress -= dt;
            if (appearProgress < 0.0f) {
                appearProgress = 0.0f;
                state = Hidden;
            }
        }
    } else if (state == Shown) {
        // The glow rises toward kHoverTime while the mouse is over and falls back to 0 when it
        // leaves, so it takes 0.15 s to reach full; glow and description only run while Shown.
        hoverProgress = hovered ? std::min(hoverProgress + dt, kHoverTime) : std::max(hoverProgress - dt, 0.0f);
        description->Update(dt);
    }
}

bool KLVIcon::HitTest(const Point& p) const
{
    if (frame == nullptr) {
        return false;
    }
    const Point q = p - position;
    const int w = frame->GetPictureWidth();
    const int h = frame->GetPictureHeight();
    // Any point at least 10 pixels inside the frame's edges is a hit outright; the border strip
    // defers to the frame's own test with the point made relative to the icon.
    if (q.x >= 10 && q.x <= w - 10 && q.y >= 10 && q.y <= h - 10) {
        return true;
    }
    return frame->HitTest(q);
}

void KLVIcon::MouseMove(const Point& p)
{
    // Hover is tracked only while Shown, so a moving icon neither glows nor shows its description.
    if (state != Shown) {
        return;
    }
    const bool over = HitTest(p);
    // The description is shown or hidden only on entering or leaving the icon, not on every move.
    if (over && !hovered && !description->IsShowing()) {
        description->Show();
    } else if (!over && hovered && description->IsShowing()) {
        description->Hide();
    }
    hovered = over;
}

bool KLVIcon::MouseDown(const Point&)
{
    // A press counts only on a shown icon under the mouse; returning true keeps the widget from
    // passing it on.
    if (state != Shown || !hovered) {
        return false;
    }
    pressed = true;
    return true;
}

void KLVIcon::MouseUp(const Point&)
{
    if (state != Shown) {
        return;
    }
    // "image" marks an icon that only shows itself.
    if (hovered && pressed && !link.empty() && link != "image") {
        Shop::OpenWebLink(link);
    }
    pressed = false;
}

void KLVIcon::Draw() const
{
    // Nothing is drawn until Upload has loaded the main picture, nor after Release has freed it.
    if (state == Hidden || mainPicture == nullptr || frame == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const RectangleTexture* picture = mainPicture.get();
    // Pressed wins over hovered, and a missing pressed or hover picture falls back to the main
    // one.
    if (pressed && pressedPicture != nullptr) {
        picture = pressedPicture.get();
    } else if (hovered && hoverPicture != nullptr) {
        picture = hoverPicture.get();
    }
    const int w = frame->GetPictureWidth();
    const int h = frame->GetPictureHeight();
    // The frame's top-left corner relative to its centre, for example -100, -60 for a 200 by 120
    // frame.
    const Point frameCorner(static_cast<int>(-0.5f * static_cast<float>(w)), static_cast<int>(-0.5f * static_cast<float>(h)));
    device.PushMatrix();
    if (state == Appearing || state == Disappearing) {
        // While moving, the eased fraction picks the slide and the turn from their splines, and
        // the alpha follows the plain fraction, so an icon halfway through its appear time is
        // drawn at alpha 0.5.
        const float e = ease(appearProgress / kAppearTime, 0.4f, 0.4f);
        device.PushAlpha(std::clamp(appearProgress / kAppearTime, 0.0f, 1.0f));
        // First to the icon's place plus the slide offset, then to the frame's centre, so the turn
        // pivots about the centre.
        device.Translate(static_cast<float>(position.x) + slide.getGlobalFrame(e), static_cast<float>(position.y), 0.0f);
        device.Translate(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, turn.getGlobalFrame(e));
        DrawCentredPicture(picture);
        frame->Bind();
        frame->Draw(frameCorner);
        device.PopAlpha();
    } else {
        const float glow = ease(hoverProgress / kHoverTime, 0.4f, 0.4f);
        device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
        device.Translate(static_cast<float>(w / 2), static_cast<float>(h / 2), 0.0f);
        // At full glow the picture and the frame are drawn 5% larger.
        device.ScaleUniform(1.0f + 0.05f * glow);
        DrawCentredPicture(picture);
        frame->Bind();
        device.DrawTexturedRect(
            Rect(frameCorner.x, frameCorner.y, frame->GetTextureWidth() - 24, frame->GetTextureHeight() - 24), 0.0f,
            0.9f, 0.0f, 0.9f);
        // The frame is drawn a second time, additively, at up to half opacity: glow 1 gives alpha
        // 0.5. The blend mode is set back to normal before the alpha is popped.
        device.PushAlpha(0.5f * glow);
        device.SetBlendMode(kAdditiveBlending);
        frame->Draw(frameCorner);
        device.SetBlendMode(kNormalBlending);
        device.PopAlpha();
    }
    device.PopMatrix();
}

void KLVIcon::DrawTooltip() const
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // The description's position is relative to the icon, as SetLayout set it, so the icon's place
    // is added here.
    device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    description->Draw();
    device.PopMatrix();
}

const char MoreGamesWidget::kSettingsFile[] = "MoreGamesSettings.xml";
const char MoreGamesWidget::kAdvertisingFile[] = "../screenbranding/advertisement/klv_resources.xml";
const char MoreGamesWidget::kAdvertisingTextures[] = "../screenbranding/advertisement/Textures/";

MoreGamesWidget::MoreGamesWidget(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name)
{
    // The layout is read before the pages, because ReadPages places each icon from it.
    ReadLayout();
    ReadPages();
    m_dotActive = GUI::LookUpLayerTexture("#KLV_DotActive");
    m_dotInactive = GUI::LookUpLayerTexture("#KLV_DotInactive");
}

MoreGamesWidget::~MoreGamesWidget() = default;

void MoreGamesWidget::ReadLayout()
{
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, kSettingsFile, error)) {
        LogError("MoreGames", "No layout of the icons: " + error);
        return;
    }
    // Each "icons" element lists places for pages of "count" icons (1 when the attribute is
    // missing); a second element with the same count adds to the first one's list instead of
    // replacing it.
    for (const tinyxml2::XMLElement* icons = document.RootElement()->FirstChildElement("icons"); icons != nullptr;
         icons = icons->NextSiblingElement("icons")) {
        int count = 1;
        ReadXmlInt(icons, "count", count);
        // Counts outside 0..5 would index past the six layout lists, so such an element is
        // skipped.
        if (count < 0 || count > 5) {
            LogError("MoreGames", "A layout for " + std::to_string(count) + " icons is not read: a page has 0 to 5");
            continue;
        }
        for (const tinyxml2::XMLElement* icon = icons->FirstChildElement("icon"); icon != nullptr;
             icon = icon->NextSiblingElement("icon")) {
            LayoutEntry entry;
            ReadXmlString(icon, "dir", entry.direction);
            ReadXmlInt(icon, "x", entry.position.x);
            ReadXmlInt(icon, "y", entry.position.y);
            m_layout[count].push_back(entry);
        }
    }
}

void MoreGamesWidget::ReadPages()
{
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, kAdvertisingFile, error)) {
        // The advertising folder is there only where a distributor put it.
        if (document.ErrorID() == tinyxml2::XML_ERROR_FILE_NOT_FOUND) {
            GetLog().Message("No advertising file " + std::string(kAdvertisingFile) + ": the more-games panel is empty");
        } else {
            LogError("MoreGames", "No games to show: " + error);
        }
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("Page"); element != nullptr;
         element = element->NextSiblingElement("Page")) {
        Page page;
        for (const tinyxml2::XMLElement* entry = element->FirstChildElement("link"); entry != nullptr;
             entry = entry->NextSiblingElement("link")) {
            std::string name;
            ReadXmlString(entry, "name", name);
            // Entries that the game info has no link for are dropped, so they take neither a delay
            // slot nor a place.
            const std::string link = gameInfo.GetAdvertisementLink(name);
            if (link.empty()) {
                continue;
            }
            // The delay grows by 0.07 s for each icon kept before this one, so the third icon
            // starts 0.14 s after the first.
            page.push_back(std::make_shared<KLVIcon>(entry, link, 0.07f * static_cast<float>(page.size())));
        }
        const size_t count = page.size();
        Page placed;
        for (size_t j = 0; j < count; ++j) {
            // Icons are placed from the list for the page's own count: a page of 3 uses the three
            // places for count 3. An icon beyond the places listed, or on a page of over 5, is
            // dropped. A page left empty is still kept, and it counts for turning and for the
            // dots.
            if (count > 5 || j >= m_layout[count].size()) {
                LogError("MoreGames", "Icon " + std::to_string(j + 1) + " of a page of " + std::to_string(count)
                        + " has no place in " + kSettingsFile + ": it is left out");
                continue;
            }
            page[j]->SetLayout(m_layout[count][j].position, m_layout[count][j].direction);
            placed.push_back(page[j]);
        }
        m_pages.push_back(std::move(placed));
    }
    // The try-more-games button exists only when the advertising file has this element, and every
    // use of m_tryButton checks for null.
    if (const tinyxml2::XMLElement* button = root->FirstChildElement("TryMoreGames")) {
        ReadTryButton(button);
    }
}

void MoreGamesWidget::ReadTryButton(const tinyxml2::XMLElement* element)
{
    Point centre;
    ReadXmlInt(element, "x", centre.x);
    ReadXmlInt(element, "y", centre.y);
    // Unlike the icons' pictures, these are loaded and uploaded at once; the widget owns them and
    // the button gets raw pointers.
    const tinyxml2::XMLElement* textures = element->FirstChildElement("Textures");
    const char* names[] = { "normal", "active", "pressed" };
    for (int i = 0; i < 3; ++i) {
        std::string path;
        ReadXmlString(textures, names[i], path);
        m_tryPictures[i] = std::make_unique<RectangleTexture>(path, true);
        m_tryPictures[i]->Upload(true);
    }
    m_tryButton = std::make_unique<HandButtonSimple>("TryMoreGames", this, centre.x, centre.y,
        m_tryPictures[0].get(), m_tryPictures[1].get(), m_tryPictures[2].get(), nullptr);
}

MoreGamesWidget::Page* MoreGamesWidget::CurrentPage()
{
    // Null when there are no pages, which each caller checks.
    return m_current >= 0 && m_current < static_cast<int>(m_pages.size()) ? &m_pages[m_current] : nullptr;
}

void MoreGamesWidget::Turn(int direction)
{
    const int count = static_cast<int>(m_pages.size());
    // Ignored while there are no pages or while a turn is still under way, that is, while the
    // requested page differs from the current one.
    if (count == 0 || m_requested != m_current) {
        return;
    }
    // The current page's icons start leaving; Update switches the page once they are all hidden.
    for (auto& icon : *CurrentPage()) {
        icon->StartDisappearing();
    }
    // Wraps around: with 3 pages, left from page 0 gives (0 - 1 + 3) % 3 = 2, and right from page
    // 2 gives 0.
    m_requested = std::clamp((m_current + direction + count) % count, 0, count - 1);
}

void MoreGamesWidget::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    // Upload and Release reach the icons of every page, not only the page shown.
    if (publisher == "Upload" || publisher == "Release") {
        for (auto& page : m_pages) {
            for (auto& icon : page) {
                if (publisher == "Upload") {
                    icon->Upload();
                } else {
                    icon->Release();
                }
            }
        }
    } else if (publisher == "Appear") {
        // Appear starts only the page shown; other pages start when a turn reaches them.
        if (Page* page = CurrentPage()) {
            for (auto& icon : *page) {
                icon->StartAppearing();
            }
        }
    } else if (message.is("Left", "press")) {
        Turn(-1);
    } else if (message.is("Right", "press")) {
        Turn(1);
    } else if (message.is("TryMoreGames", "press")) {
        const std::string link = gameInfo.GetAdvertisementLink("try-more-games");
        // Nothing opens when the game info has no link for this name.
        if (!link.empty()) {
            Shop::OpenWebLink(link);
        }
    }
}

bool MoreGamesWidget::MouseDown(const Point& p)
{
    if (Page* page = CurrentPage()) {
        for (auto& icon : *page) {
            if (icon->MouseDown(p)) {
                return true;
            }
        }
    }
    // Icons take the press before the button, and the first one to take it ends the search.
    return m_tryButton != nullptr && m_tryButton->MouseDown(p);
}

// Unlike MouseDown, every icon and the button get the event, so each can clear its hover and press
// state.
void MoreGamesWidget::PassToAll(
    void (KLVIcon::*onIcon)(const Point&), void (HandButton::*onButton)(const Point&), const Point& p)
{
    if (Page* page = CurrentPage()) {
        for (auto& icon : *page) {
            ((*icon).*onIcon)(p);
        }
    }
    if (m_tryButton != nullptr) {
        ((*m_tryButton).*onButton)(p);
    }
}

void MoreGamesWidget::MouseUp(const Point& p) { PassToAll(&KLVIcon::MouseUp, &HandButton::MouseUp, p); }

void MoreGamesWidget::MouseMove(const Point& p) { PassToAll(&KLVIcon::MouseMove, &HandButton::MouseMove, p); }

void MoreGamesWidget::Update(float dt)
{
    if (Page* page = CurrentPage()) {
        for (auto& icon : *page) {
            icon->Update(dt);
        }
        // An empty page counts as all hidden, so a turn away from it switches at once.
        const bool allHidden = std::all_of(
            page->begin(), page->end(), [](const std::shared_ptr<KLVIcon>& icon) { return icon->state == KLVIcon::Hidden; });
        if (m_requested != m_current && allHidden) {
            m_current = m_requested;
            for (auto& icon : m_pages[m_current]) {
                icon->StartAppearing();
            }
        }
    }
    if (m_tryButton != nullptr) {
        m_tryButton->Update(dt);
    }
}

void MoreGamesWidget::Draw()
{
    if (Page* page = CurrentPage()) {
        for (const auto& icon : *page) {
            icon->Draw();
        }
        // Descriptions are drawn after all the icons, so no neighbouring icon covers them.
        for (const auto& icon : *page) {
            if (icon->state == KLVIcon::Shown) {
                icon->DrawTooltip();
            }
        }
    }
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i) {
        // The lit dot follows the requested page, so it moves at the click while the old icons are
        // still leaving.
        RectangleTexture* dot = i == m_requested ? m_dotActive : m_dotInactive;
        if (dot != nullptr) {
            dot->Bind();
            dot->Draw(Point(kFirstDot.x + kDotStep * i, kFirstDot.y));
        }
    }
    if (m_tryButton != nullptr) {
        m_tryButton->Draw(Point(0, 0), 1.0f);
    }
}
