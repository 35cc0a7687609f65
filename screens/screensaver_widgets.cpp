/*
 * Two widgets. ImageList is a strip of background cells: unlocked cells toggle on a click or on
 * the "EnableBackground" and "DisableBackground" messages, and "GetBackgroundState" reports a
 * cell's state. Each cell's glow fades toward its state in Update and drives that cell's lit part
 * in Draw, which also draws the lock over locked cells and a tooltip for the cell under the
 * cursor. Screensaver swallows clicks and posts "ShutDown" on a key press or after enough large
 * mouse moves. While it is enabled, it switches the screensaver background on a timer that all
 * instances share.
 */
#include "screens/screensaver_widgets.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/layer_services.h"
#include "gui/links.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The filter value every picture looked up here gets through SetFilter.
const int kLinearFilter = 1;
// The width the lock and the lit parts are cut against.
const int kStripWidth = 297;
// At this rate a glow crosses its whole 0..255 range in about a quarter of a second (255 / 1024).
const float kGlowPerSecond = 1024.0f;
// The distance is measured as |dx| + |dy|, so a move of (10, 7) gives 17 and counts as big.
const int kBigMove = 16;
const int kMovesBeforeShutDown = 4;

// Returns null when the layer has no such texture, and then no filter is set.
RectangleTexture* LinearPicture(const std::string& id)
{
    RectangleTexture* picture = GUI::LookUpLayerTexture(id);
    if (picture != nullptr) {
        picture->SetFilter(kLinearFilter);
    }
    return picture;
}

// Without screen links the cursor is taken as (0, 600).
Point CursorNow()
{
    const Core::ScreenLinks* links = Core::GetScreenLinks();
    return links != nullptr ? links->GetCursorPos() : Point(0, 600);
}

// A part of a picture, `offset` to `offset + width` of its picture width,
// drawn over the same part of the area.
void DrawStripPart(const RectangleTexture* picture, const Rect& area, int offset, int width)
{
    // Both texture sizes are divided by below, so an empty texture draws nothing.
    if (picture == nullptr || picture->GetTextureWidth() <= 0 || picture->GetTextureHeight() <= 0) {
        return;
    }
    const float textureWidth = static_cast<float>(picture->GetTextureWidth());
    // The texture can be taller than the picture, so v1 is the picture's share of it. For example,
    // offset 40 and width 41 on a 512-wide texture map to u from 0.078 to 0.158.
    const float v1 = static_cast<float>(picture->GetPictureHeight()) / static_cast<float>(picture->GetTextureHeight());
    picture->Bind();
    g_renderDevice.DrawTexturedRect(Rect(area.x + offset, area.y, width, area.height),
        static_cast<float>(offset) / textureWidth, static_cast<float>(offset + width) / textureWidth, 0.0f, v1);
}

} // namespace

ImageList::ImageList(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
    , m_strip(LinearPicture("#SmallBackgrounds"))
    , m_stripActive(LinearPicture("#SmallBackgroundsActive"))
    , m_lock(LinearPicture("#Lock"))
    , m_tooltip(std::make_unique<TooltipHelper>("", Point(0, 0), Point(0, 0), Point(0, 0), 0, "#HintWindow", false))
{
    const Point position = GUI::ReadFilePosition(element != nullptr ? element->FirstChildElement("position") : nullptr);
    // Without the strip picture the area is empty, so MouseDown never hits it.
    const int width = m_strip != nullptr ? m_strip->GetPictureWidth() : 0;
    const int height = m_strip != nullptr ? m_strip->GetPictureHeight() : 0;
    // The file gives the top edge counted from the top of the screen.
    m_area = Rect(position.x, 600 - position.y - height, width, height);
    m_tooltip->SetFont("Hint");
    m_tooltip->SetShowDelay(0.0f);
    m_tooltip->SetSilent(true);
    m_tooltip->SetExtraSize(0, -5);
}

ImageList::~ImageList() = default;

int ImageList::UnlockedCount() const
{
    // From the second cycle on, every cell is unlocked.
    if (gameInfo.getCycle() > 1) {
        return kCount;
    }
    // A stored stage past the last counts as the last.
    return std::clamp(gameInfo.getMaxStage(), 0, kCount);
}

void ImageList::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    const int i = message.getIntegerParam();
    const bool enable = publisher == "EnableBackground";
    if (!enable && publisher != "DisableBackground") {
        return;
    }
    if (i < 0 || i >= kCount) {
        return;
    }
    // A message sets the glow straight to its end value, while a click leaves Update to fade it.
    m_enabled[i] = enable;
    m_glow[i] = enable ? 255.0f : 0.0f;
}

Message ImageList::QueryState(const Message& message)
{
    const int i = message.getIntegerParam();
    // Any other publisher or an index out of range gets an empty Message back.
    if (message.getPublisher() != "GetBackgroundState" || i < 0 || i >= kCount) {
        return Message();
    }
    return Message(GetName(), m_enabled[i] ? "1" : "0");
}

bool ImageList::MouseDown(const Point& p)
{
    if (p.x < m_area.x || p.x >= m_area.x + m_area.width || p.y < m_area.y || p.y >= m_area.y + m_area.height) {
        return false;
    }
    // A click inside the area is consumed even when it lands on a locked cell, which stays as it
    // is.
    const int i = (p.x - m_area.x) / kCellWidth;
    if (i < kCount && i < UnlockedCount()) {
        m_enabled[i] = !m_enabled[i];
    }
    return true;
}

void ImageList::Update(float dt)
{
    for (int i = 0; i < kCount; ++i) {
        const float step = kGlowPerSecond * dt;
        m_glow[i] = m_enabled[i] ? std::min(m_glow[i] + step, 255.0f) : std::max(m_glow[i] - step, 0.0f);
    }
    m_tooltip->Update(dt);
}

void ImageList::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(m_color);
    if (m_strip != nullptr && m_strip->GetTextureWidth() > 0) {
        const float u1 = 0.999f * static_cast<float>(m_strip->GetPictureWidth()) / static_cast<float>(m_strip->GetTextureWidth());
        const float v1 = 0.99f * static_cast<float>(m_strip->GetPictureHeight()) / static_cast<float>(m_strip->GetTextureHeight());
        m_strip->Bind();
        device.DrawTexturedRect(m_area, 0.0f, u1, 0.0f, v1);
    }
    const int n = UnlockedCount();
    // With n = 0 the edge is 0 and the lock covers the whole 297-point strip.
    const int edge = n > 0 ? n * kCellWidth - 1 : 0;
    if (n < kCount) {
        DrawStripPart(m_lock, m_area, edge, kStripWidth - edge);
    }
    for (int i = 0; i < n; ++i) {
        // The first cell starts at 0 and is 41 points wide, and the last is 40 wide. Every other
        // cell starts one point left of its nominal slot.
        const int offset = i == 0 ? 0 : kCellWidth * i - 1;
        const int width = i == 0 ? 41 : (i == kCount - 1 ? 40 : kCellWidth);
        device.PushAlpha(m_glow[i] / 255.0f);
        DrawStripPart(m_stripActive, m_area, offset, width);
        device.PopAlpha();
    }
    // The colour is reset so that the tooltip does not take the strip's tint.
    device.SetColor(Color::White());
    DrawTooltip();
}

void ImageList::DrawTooltip()
{
    const Point cursor = CursorNow();
    int k = 0;
    // k is the 1-based cell under the cursor, or 0 when the cursor is over none of them.
    for (int cell = 1; cell <= kCount && k == 0; ++cell) {
        const int left = m_area.x + (cell - 1) * kCellWidth;
        if (cursor.x >= left && cursor.x < left + kCellWidth && cursor.y >= m_area.y
            && cursor.y < m_area.y + m_area.height) {
            k = cell;
        }
    }
    if (k == 0) {
        m_tooltipId.clear();
        return;
    }
    // A cell past the unlocked count is locked only in the first cycle. The id reads, for example,
    // "CountryOn3" for an enabled third cell.
    const bool locked = gameInfo.getCycle() <= 1 && k > UnlockedCount();
    const std::string id = (locked ? "CountryLocked" : (m_enabled[k - 1] ? "CountryOn" : "CountryOff")) + std::to_string(k);
    // The text and the box are rebuilt only when the cell or its state changes.
    if (id != m_tooltipId) {
        m_tooltipId = id;
        const RichText* text = TextTable::GetFormattedText(id);
        m_tooltipText = text != nullptr ? std::make_unique<RichText>(text) : nullptr;
        if (m_tooltipText != nullptr) {
            // The box is measured on the text, which this widget prints
            // itself.
            RichText measure(m_tooltipText.get());
            // The tooltip is given a fully transparent copy, so it sizes its window while the
            // visible text is printed below.
            measure.SetColor(Color(0, 0, 0, 0));
            m_tooltip->SetRichText(measure);
        }
    }
    if (m_tooltipText == nullptr) {
        return;
    }
    const int textWidth = m_tooltipText->GetWidth();
    const int textHeight = m_tooltipText->GetHeight();
    // The box is placed 10 points right of the cursor and above it. The text is centred 26 points
    // plus half its width in from the box's left edge.
    const Point corner(cursor.x + 10, cursor.y - textHeight - 36);
    m_tooltip->SetPosition(corner);
    m_tooltip->Draw();
    g_renderDevice.PrintLines(Point(corner.x + 26 + textWidth / 2, corner.y + textHeight + 10),
        m_tooltipText->GetLines(), 0, 2);
}

// The timer is static, so the countdown is shared by every Screensaver and carries over between
// them.
float Screensaver::s_switchTimer = 0.0f;

Screensaver::Screensaver(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name)
    , m_lastMouse(CursorNow())
{
}

// A key press shuts down whether or not the screensaver is enabled.
void Screensaver::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Enable") {
        m_enabled = true;
    } else if (publisher == "Disable") {
        m_enabled = false;
    } else if (publisher == "KeyPress") {
        Core::MessageManager.putMessage(Message("ShutDown"));
    }
}

// A click does not end the screensaver, and it reaches nothing under it.
bool Screensaver::MouseDown(const Point&) { return true; }

void Screensaver::MouseMove(const Point& p)
{
    // The fourth big move, and every big move after it, posts "ShutDown".
    if (std::abs(p.x - m_lastMouse.x) + std::abs(p.y - m_lastMouse.y) > kBigMove) {
        ++m_bigMoves;
        // The first few are the jolts of a desk or a settling mouse.
        if (m_bigMoves >= kMovesBeforeShutDown) {
            Core::MessageManager.putMessage(Message("ShutDown"));
        }
    }
    // The reference point follows every move, so a slow drift made of small steps never counts.
    m_lastMouse = p;
}

void Screensaver::Update(float dt)
{
    if (!m_enabled) {
        return;
    }
    // The timer starts at 0, so the first enabled Update switches at once. After that, each switch
    // waits 10 s plus RandomFloat(10.0f).
    s_switchTimer -= dt;
    if (s_switchTimer < 0.0f) {
        s_switchTimer = 10.0f + RandomFloat(10.0f);
        gameInfo.RunNextScreensaverBG();
    }
}
