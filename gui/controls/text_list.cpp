/*
 * A scrollable list of names, one per row, with a glowing selected row and a hint showing the
 * hovered player's country, round and cycle. Every list shares one ListController (which drives
 * the glow and hint fades), one hint and one icon sheet, made by the first list built. Scrolling
 * is one row per request: ScrollStep registers a ScrollTextController that animates the offset and
 * alpha, then calls FinishStep, which moves m_first and updates the scroll buttons. The selection
 * is stored as m_selected, a row relative to m_first, so every change of m_first adjusts
 * m_selected with it.
 */
#include "gui/controls/text_list.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controller_manager.h"
#include "gui/controls/control_services.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>

namespace {

// What every list shares for the whole run.
struct SharedListParts {
    // Owned by the controller kernel.
    ListController* controller = nullptr;
    std::unique_ptr<TooltipHelper> hint;
    RectangleTexture* countryIcons = nullptr;
    // A name, not a record: the profile may be deleted while it is hovered.
    std::string hoveredPlayer;
    bool needHideHint = false;
};

SharedListParts& Shared()
{
    // A function-local static, built on first use and kept for the whole run.
    static SharedListParts parts;
    return parts;
}

// The text of a country's line in the hint, as wide as it can be.
std::string CountryLine(int country, int round)
{
    return TextTable::GetText("Country" + ToString(country)) + " - " + ToString(round) + " "
        + TextTable::GetText("RoundSmall");
}

// The hint and the glow, made with the first list.
void MakeSharedParts()
{
    SharedListParts& shared = Shared();
    shared.countryIcons = GUI::LookUpLayerTexture("#CountryIcons");
    shared.hint = std::make_unique<TooltipHelper>(
        std::string(), Point(470, 341), Point(0, 0), Point(0, 0), 174, "#HintWindow", false);
    TooltipHelper& hint = *shared.hint;
    hint.SetShowDelay(0.0f);
    hint.SetFont("Hint");
    int extraWidth = 122;
    // Wide enough for the widest country line.
    int widest = 0;
    for (int country = 1; country <= kStageCount; ++country) {
        widest = std::max(widest, g_renderDevice.GetTextWidthInFont(CountryLine(country, 10), "Help"));
    }
    if (hint.GetWidth() + extraWidth < widest + 30) {
        extraWidth = widest + 30 - hint.GetWidth();
    }
    hint.SetExtraSize(extraWidth, 80);
    hint.SetSilent(true);
    shared.controller = new ListController();
    // The kernel receives the controller; ResetShared marks it killed instead of deleting it.
    Core::kernel.addController(shared.controller);
}

Color WhiteWithAlpha(int alpha)
{
    // Clamping keeps an alpha computed past either end a valid byte.
    return Color::FromAlpha(static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

} // namespace

ListController::ListController() : IController("ListController") {}

void ListController::Update(float dt)
{
    glowPhase += 1.4f * dt;
    if (glowPhase >= 1.0f) {
        // Only the whole part is removed, so time past the turn carries over. Each pass of 1
        // reverses the glow, giving a full rise and fall about every 1.43 seconds.
        glowPhase -= static_cast<float>(static_cast<int>(glowPhase));
        glowRising = !glowRising;
    }
    const float eased = ease(glowPhase, 0.3f, 0.3f);
    glowAlpha = glowRising ? LerpClampedInt(0, 255, eased) : LerpClampedInt(255, 0, eased);
    // State 0 fades the hint in over half a second, and state 1 holds it full. At -1 nothing here
    // changes hintAlpha.
    if (hintState == 0) {
        hintFade += 2.0f * dt;
        if (hintFade >= 1.0f) {
            hintState = 1;
        } else {
            hintAlpha = LerpClampedInt(0, 255, hintFade);
        }
    }
    if (hintState == 1) {
        hintAlpha = 255;
    }
}

namespace GUI {

TextList::ScrollTextController::ScrollTextController(TextList* list, int direction)
    : IController("ScrollTextController")
    , m_list(list)
    , m_direction(direction)
{
    m_list->m_scrolling = true;
    m_list->m_scrollDirection = direction;
    // Storing itself on the list lets the list detach it if the list is destroyed first.
    m_list->m_stepController = this;
}

TextList::ScrollTextController::~ScrollTextController()
{
    // The list's pointer is cleared only if it still names this controller.
    if (m_list != nullptr && m_list->m_stepController == this) {
        m_list->m_stepController = nullptr;
    }
}

void TextList::ScrollTextController::Update(float dt)
{
    if (m_list == nullptr) {
        return;
    }
    const float share = m_elapsed / m_duration;
    // Example: step 24 at half the duration gives offset 12, negative for direction 0 (up). The
    // offset is at least 1 even at the start. m_elapsed grows after the values are set, so they
    // trail time by one frame.
    int offset = std::max(1, static_cast<int>(share * m_list->m_step));
    m_list->m_scrollOffset = m_direction == 0 ? -offset : offset;
    m_list->m_scrollAlpha = std::clamp(static_cast<int>(share * 255.0f), 0, 255);
    m_elapsed += dt;
}

bool TextList::ScrollTextController::IsFinished()
{
    if (m_list == nullptr) {
        return true;
    }
    if (m_elapsed < m_duration) {
        return false;
    }
    // FinishStep runs when the kernel asks whether the step has finished, not from Update.
    m_list->FinishStep(m_direction);
    return true;
}

TextList::TextList(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    m_static = true;
    if (element != nullptr) {
        ReadXmlInt(element, "width", m_width);
        ReadXmlInt(element, "step", m_step);
        ReadXmlInt(element, "numOfItems", m_visibleRows);
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const std::string tag = child->Value();
            if (tag == "position") {
                setPosition(ReadFilePosition(child));
            } else if (tag == "items") {
                for (const tinyxml2::XMLElement* item = child->FirstChildElement("item"); item != nullptr;
                     item = item->NextSiblingElement("item")) {
                    const std::string text = ElementText(item);
                    if (!text.empty()) {
                        // Empty items are skipped.
                        m_items.push_back(text);
                    }
                }
            } else if (tag == "font") {
                ReadXmlString(child, "normal", m_normalFont);
                ReadXmlString(child, "active", m_activeFont);
            } else if (tag == "buttonScrollUp") {
                m_upButton = ElementText(child);
            } else if (tag == "buttonScrollDown") {
                m_downButton = ElementText(child);
            }
        }
    }
    // A list shows at least one row, and rows do not overlap.
    m_visibleRows = std::max(1, m_visibleRows);
    // A step of at least 1 also keeps RowRect's height (step - 1) from going negative.
    m_step = std::max(1, m_step);
    if (Shared().controller == nullptr) {
        // Only the first list makes the shared parts; later lists reuse them until ResetShared.
        MakeSharedParts();
    }
}

TextList::~TextList()
{
    if (m_stepController != nullptr) {
        m_stepController->Detach();
        // A running step still points at this list, so it is detached and marked killed for the
        // kernel to drop.
        m_stepController->killed = true;
    }
}

ListController* TextList::GetSharedController()
{
    return Shared().controller;
}

TooltipHelper* TextList::GetSharedHint()
{
    return Shared().hint.get();
}

const std::string& TextList::GetHoveredPlayer()
{
    return Shared().hoveredPlayer;
}

void TextList::ResetShared()
{
    SharedListParts& shared = Shared();
    if (shared.controller != nullptr) {
        shared.controller->killed = true;
    }
    // With the controller null again, the next list built makes fresh shared parts.
    shared = SharedListParts();
}

Rect TextList::RowRect(int i) const
{
    // Each row lies one step lower than the one before, centred on the position. The height step -
    // 1 keeps neighbouring rows from sharing a boundary. Example: position (300, 400), width 200,
    // step 24: row 2 is Rect(200, 352, 200, 23).
    return Rect(m_position.x - m_width / 2, m_position.y - i * m_step, m_width, m_step - 1);
}

int TextList::RowAt(const Point& p) const
{
    // Only visible rows are tested; -1 means the point is on none of them.
    for (int row = 0; row < m_visibleRows; ++row) {
        if (RowRect(row).Contains(p)) {
            return row;
        }
    }
    return -1;
}

bool TextList::HoldsItem(int row) const
{
    const int index = m_first + row;
    // This rejects -1 and rows past the end of a short list.
    return row >= 0 && index >= 0 && index < static_cast<int>(m_items.size());
}

bool TextList::MouseDown(const Point& p)
{
    Widget::MouseDown(p);
    const int row = RowAt(p);
    // A click on an empty row keeps the old selection.
    if (!HoldsItem(row)) {
        return false;
    }
    m_selected = row;
    return true;
}

void TextList::MouseDoubleClick(const Point& p)
{
    if (MouseDown(p)) {
        Core::MessageManager.putMessage(Message(m_name, "DoubleClick"));
    }
}

void TextList::MouseMove(const Point& p)
{
    const int old = m_hovered;
    m_hovered = -1;
    Widget::MouseMove(p);
    m_hovered = RowAt(p);
    ListController* controller = Shared().controller;
    // The hint restarts its fade only when the pointer enters a different row that holds an item.
    if (m_hovered != -1 && m_hovered != old && HoldsItem(m_hovered)) {
        Shared().hoveredPlayer = m_items[static_cast<size_t>(m_first + m_hovered)];
        if (controller != nullptr) {
            controller->hintState = 0;
            controller->hintFade = 0.0f;
        }
    }
    if (m_hovered == -1 && controller != nullptr) {
        controller->hintState = -1;
    }
}

void TextList::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    const int count = static_cast<int>(m_items.size());
    if (publisher == "ScrollUp") {
        if (m_first > 0 && !m_scrolling) {
            // With the --m_first of FinishStep, this keeps the same item selected. If that item
            // was in the last row, FinishStep clamps it to the last visible row. Example: 5 rows,
            // m_first 3, m_selected 4 (item 7) ends with m_first 2, m_selected 4 (item 6).
            ++m_selected;
            ScrollStep(0);
        }
    } else if (publisher == "ScrollDown") {
        // Scrolling down is allowed only while items lie below the view.
        if (m_first < count - m_visibleRows && !m_scrolling) {
            ScrollStep(1);
        }
    } else if (publisher == "UpdateButtons") {
        UpdateButtons();
    } else if (publisher == "Add") {
        m_items.push_back(message.getData());
        // A duplicate name selects its earlier copy, since SelectItem finds the first match.
        SelectItem(message.getData());
        UpdateButtons();
    } else if (publisher == "SetNeedHideHint") {
        Shared().needHideHint = message.getIntegerParam() > 0;
    } else if (publisher == "Set") {
        SelectItem(message.getData());
        UpdateButtons();
    } else if (publisher == "Delete") {
        DeleteItem(message.getData());
        UpdateButtons();
    }
}

Message TextList::QueryState(const Message& message)
{
    if (message.getPublisher() != "CurrentItem") {
        // Any other query gets an empty message.
        return Message();
    }
    const int index = m_first + m_selected;
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        // An empty list, or a selection past its end, answers an empty string.
        return Message(m_name, std::string());
    }
    return Message(m_name, m_items[static_cast<size_t>(index)]);
}

void TextList::ScrollStep(int direction)
{
    Core::kernel.addController(new ScrollTextController(this, direction));
}

void TextList::FinishStep(int direction)
{
    m_scrollOffset = 0;
    if (direction == 1) {
        ++m_first;
        // This keeps the same item selected unless it was in row 0, where the next item becomes
        // selected.
        m_selected = std::max(0, m_selected - 1);
    } else {
        --m_first;
        m_selected = std::min(m_selected, m_visibleRows - 1);
    }
    m_scrolling = false;
    m_stepController = nullptr;
    UpdateButtons();
}

void TextList::UpdateButtons()
{
    Layer* layer = Core::guiManager.getLayer(m_layerName);
    if (layer == nullptr) {
        return;
    }
    // A missing layer or button is ignored.
    const int count = static_cast<int>(m_items.size());
    // Crosswise to their names: the "up" button is on while names lie below
    // the view, the "down" one while names lie above it.
    if (Widget* up = layer->getWidget(m_upButton)) {
        // Example: 8 items, 5 rows, m_first 3: "up" is off (3 < 3 fails) and "down" is on.
        up->AcceptMessage(Message("Active", m_first < count - m_visibleRows ? 1 : 0));
    }
    if (Widget* down = layer->getWidget(m_downButton)) {
        down->AcceptMessage(Message("Active", m_first > 0 ? 1 : 0));
    }
}

void TextList::SelectItem(const std::string& text)
{
    const auto found = std::find(m_items.begin(), m_items.end(), text);
    if (found == m_items.end()) {
        return;
    }
    SelectIndex(static_cast<int>(found - m_items.begin()));
}

void TextList::SelectIndex(int index)
{
    // The item goes to the last visible row, unless it is near the top. Example, 5 rows: index 7
    // gives m_first 3 and m_selected 4; index 2 gives m_first -2, so m_first becomes 0 and
    // m_selected 2.
    m_first = index - m_visibleRows + 1;
    m_selected = m_visibleRows - 1;
    if (m_first < 0) {
        m_first = 0;
        m_selected = index;
    }
}

void TextList::DeleteItem(const std::string& text)
{
    const auto found = std::find(m_items.begin(), m_items.end(), text);
    if (found == m_items.end()) {
        return;
    }
    // Only the first match is deleted.
    const auto follower = m_items.erase(found);
    if (!m_items.empty()) {
        // The follower, now at the deleted item's place, or the new last item.
        SelectIndex(static_cast<int>(std::min(follower - m_items.begin(), m_items.end() - 1 - m_items.begin())));
    } else {
        m_first = 0;
        m_selected = 0;
    }
}

void TextList::Draw()
{
    if (gameInfo.isScreensaver) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const ListController* controller = Shared().controller;
    int rows = m_visibleRows;
    int start = m_first;
    int top = m_position.y;
    // While scrolling, one extra row is drawn. Going down, it enters at the bottom. Going up,
    // drawing starts one item earlier and one step higher, so the entering row is at the top.
    const bool down = m_scrolling && m_scrollDirection == 1;
    const bool up = m_scrolling && m_scrollDirection == 0;
    if (m_scrolling) {
        ++rows;
    }
    if (up) {
        --start;
        top += m_step;
    }
    const int count = static_cast<int>(m_items.size());
    const int selectedIndex = m_first + m_selected;
    for (int row = 0; row < rows; ++row) {
        const int index = start + row;
        if (index >= count) {
            break;
        }
        if (index < 0) {
            continue;
        }
        const Point at(m_position.x, top - row * m_step + m_scrollOffset);
        device.BindFont(m_normalFont);
        device.SetColor(m_color);
        // The row leaving the view fades out, the row entering it fades in.
        const bool first = row == 0;
        const bool last = row == rows - 1;
        if ((down && first) || (up && last)) {
            // These fading rows are drawn in plain white, not in m_color.
            device.SetColor(WhiteWithAlpha(255 - m_scrollAlpha));
        } else if ((down && last) || (up && first)) {
            device.SetColor(WhiteWithAlpha(m_scrollAlpha));
        }
        const bool selected = index == selectedIndex;
        if (selected) {
            device.BindFont(m_activeFont);
        }
        const std::string& item = m_items[static_cast<size_t>(index)];
        device.PrintString(at, item, 1.0f, 2, false);
        if (selected && controller != nullptr) {
            device.SetBlendMode(2);
            // The selected row is printed a second time in another blend mode. Its alpha is
            // m_color.a scaled by the glow: 255 and 128 give 128.
            device.SetColor(WhiteWithAlpha(m_color.a * controller->glowAlpha / 255));
            device.PrintString(at, item, 1.0f, 2, false);
            device.SetBlendMode(1);
        }
        // The hint is drawn only for the hovered row, and not while scrolling.
        if (index - m_first == m_hovered && !m_scrolling && controller != nullptr) {
            const TooltipHelper* hint = Shared().hint.get();
            const int width = hint != nullptr ? hint->GetWidth() + hint->GetExtraWidth() : 0;
            // The hint sits 180 to the right of and 35 below the row's text point.
            DrawHint(Rect(at.x + 180, at.y - 35, width, 137), m_color.a * controller->hintAlpha / 255);
        }
    }
    device.SetColor(Color::White());
}

void TextList::DrawHint(const Rect& rect, int alpha) const
{
    SharedListParts& shared = Shared();
    if (shared.needHideHint || shared.hint == nullptr) {
        return;
    }
    // The profile may have gone since the pointer came over its name.
    const auto found = gameInfo.profiles.find(shared.hoveredPlayer);
    if (found == gameInfo.profiles.end()) {
        return;
    }
    const PlayerInfo& player = found->second;
    RenderDevice& device = g_renderDevice;
    const Color colour = WhiteWithAlpha(alpha);
    device.SetColor(colour);
    shared.hint->SetPosition(Point(rect.x, rect.y));
    shared.hint->Draw();

    int country = player.stage;
    int round = player.GetRound(gameInfo.stages);
    // The last level of the last country leads to the first again.
    if (country == kStageCount && player.level == 4) {
        // Example: when kStageCount is the last country and level is 4, the hint shows the first
        // country, round 1.
        country = 1;
        round = 1;
    }
    // A damaged record shows no country at all.
    if (country < 0) {
        return;
    }
    const int centreX = rect.x + rect.width / 2;
    const int centreY = rect.y + rect.height / 2;
    // Country 0 uses the icon after the last country's.
    const int icon = country == 0 ? kStageCount : country - 1;
    // The sheet holds eight icons; a country past them has none.
    if (shared.countryIcons != nullptr && icon < 8) {
        const float u = static_cast<float>(icon / 4) * 0.5f;
        // The sheet is two columns of four. Example: icon 5 gives u 0.5 to 1 and v 0.5 to 0.75.
        const float v = 1.0f - static_cast<float>(icon % 4 + 1) * 0.25f;
        device.SetColor(colour);
        shared.countryIcons->Bind();
        device.DrawTexturedRect(Rect(centreX - 64, centreY - 46, 128, 128), u, u + 0.5f, v, v + 0.25f);
    }
    // A country past kStageCount may still show an icon but gets no text lines.
    if (country > kStageCount) {
        return;
    }
    device.BindFont("Help");
    device.SetColor(colour);
    const std::string line = country == 0 ? TextTable::GetText("AltarOfThalorn") : CountryLine(country, round);
    device.PrintString(centreX, rect.y + 25, line, 1.0f, 2, false);
    device.PrintString(centreX, rect.y + 10, TextTable::GetText("Cycle") + " " + ToString(player.cycle), 1.0f, 2, false);
}

} // namespace GUI
