/*
 * Builds and runs the framed tutorial window from its XML element. The constructor reads the
 * flags, arrows and placement, and `SetTextId` → `Layout` turns the text's size into the window's
 * size, corner and button offset. "Init" restarts `m_elapsed`, which `Update` turns into the
 * grow-in and, after "Hide", the shrink-out and a single "KillMe". `Draw` scales the frame, text
 * and button about `m_position` and fades them by `m_alpha`, then draws the arrows outside that
 * transform. Mouse events are split between the OK button, which works in its own coordinates, and
 * the layer below.
 */
#include "hidden/ispy_train_window.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/text_table.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

// Publisher names of the answers posted through `PostAnswer`; the layer's script tells OK from
// skip by them.
const char kOkName[] = "Train-OK";
const char kSkipName[] = "Train-Skip";
const char kTitle[] = "Tutorial window";
// The room between the frame's edge and the text.
const int kTextLeft = 30;
// The right margin is one less than the left, so the text centre in `Draw` works out at half the
// width plus half a pixel.
const int kTextRight = 29;
const int kTextBottom = 12;
const int kTextTop = 14;
// The frame's bottom and top borders together: the least height.
const int kLeastHeight = 59;
// Height kept free under the text for the OK button; `m_buttonArea` takes it only when "continue"
// is set.
const int kButtonArea = 60;
// The shade is drawn shifted by this offset, 8 right and 12 down (y grows upwards), behind the
// frame.
const Point kShadowOffset(8, -12);
const int kClampedAddress = 1;
// The arrow quad around its point: 64 wide, centred on x, reaching from 6 below the point to 58
// above it.
const Rect kArrowRect(-32, -6, 64, 64);

// Looks the texture up in the layer and turns on linear filtering; a missing texture comes back
// null and is left alone.
RectangleTexture* LinearTexture(const char* id)
{
    RectangleTexture* texture = GUI::LookUpLayerTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
    }
    return texture;
}

void PostAnswer(const char* publisher)
{
    Core::MessageManager.putMessage(Message(publisher, "press"));
}

// Degrees about z for an arrow of that direction; "down" and any unknown direction stay unturned.
float ArrowTurn(const std::string& direction)
{
    if (direction == "left") {
        return -90.0f;
    }
    if (direction == "up-right") {
        return 135.0f;
    }
    return 0.0f;
}

} // namespace

ISpyTrainWindow::ISpyTrainWindow(const std::string& name, const tinyxml2::XMLElement* element)
    : Widget(name)
{
    ReadXmlBool(element, "continue", m_continueEnabled);
    m_frameTexture = LinearTexture("#HintWindow");
    m_shadeTexture = LinearTexture("#HintWindowShade");
    // Must follow the "continue" read, since the reserved button height depends on it.
    m_buttonArea = m_continueEnabled ? kButtonArea : 0;

    ReadXmlBool(element, "skip", m_skipEnabled);
    if (m_skipEnabled) {
        // Only logged: no skip button is built, and skipping stays reachable through `KeyPress`.
        LogError(kTitle, GetName() + ": a skip button is not built; Escape skips");
    }
    ReadXmlBool(element, "continueWithoutButton", m_continueWithoutButton);
    m_notKillTime = ISpyConstants::GetCommonFloat("TutorialNotKillTime");

    if (m_continueEnabled) {
        // The button exists only when "continue" is set; every later use of `m_okButton` is
        // guarded by `m_continueEnabled` for that reason.
        m_okButton = std::make_unique<HandButtonSimple>(kOkName, this, 0, 0, GUI::LookUpLayerTexture("#OkNormal"),
            GUI::LookUpLayerTexture("#OkActive"), GUI::LookUpLayerTexture("#OkPressed"), nullptr);
    }

    m_arrowTexture = LinearTexture("#ARROW");
    if (m_arrowTexture != nullptr) {
        m_arrowTexture->SetAddressMode(kClampedAddress);
    }
    // Points and directions are pushed together, so index i of both vectors names the same arrow;
    // a missing "direction" leaves "down".
    const tinyxml2::XMLElement* child = element != nullptr ? element->FirstChildElement("arrow") : nullptr;
    for (; child != nullptr; child = child->NextSiblingElement("arrow")) {
        Point point;
        std::string direction = "down";
        ReadXmlInt(child, "x", point.x);
        ReadXmlInt(child, "y", point.y);
        ReadXmlString(child, "direction", direction);
        m_arrowPoints.push_back(point);
        m_arrowDirections.push_back(direction);
    }

    const tinyxml2::XMLElement* pos = element != nullptr ? element->FirstChildElement("pos") : nullptr;
    // Absolute "x" and "y" win over an anchor. An anchor needs both "rel" and an "arrow" index
    // within the arrows read above; an unparsable index stays -1 and is logged as out of range.
    if (pos != nullptr && pos->Attribute("x") != nullptr && pos->Attribute("y") != nullptr) {
        ReadXmlInt(pos, "x", m_position.x);
        ReadXmlInt(pos, "y", m_position.y);
    } else if (pos != nullptr && pos->Attribute("rel") != nullptr && pos->Attribute("arrow") != nullptr) {
        int index = -1;
        ReadXmlNumber(pos, "arrow", index);
        if (index >= 0 && index < static_cast<int>(m_arrowPoints.size())) {
            m_anchored = true;
            ReadXmlString(pos, "rel", m_anchorRel);
            m_anchorPoint = m_arrowPoints[index];
        } else {
            LogError(kTitle, GetName() + ": \"pos\" names arrow " + pos->Attribute("arrow") + " of "
                    + std::to_string(m_arrowPoints.size()) + "; the window stays where it is");
        }
    } else {
        LogError(kTitle, GetName() + ": no \"pos\" with \"x\" and \"y\" or \"rel\" and \"arrow\"; the window stays "
                "where it is");
    }

    // Three scale keys: the window starts small, overshoots its size and settles at full size over
    // the show time.
    for (float key : {0.5f, 1.1f, 1.0f}) {
        m_scalePath.addKey(key);
    }
    m_scalePath.CalculateGradient(false);
    m_scale = m_scalePath.getGlobalFrame(0.0f);

    std::string textId;
    ReadXmlString(element, "textId", textId);
    if (!textId.empty()) {
        SetTextId(textId);
    }
}

ISpyTrainWindow::~ISpyTrainWindow() = default;

Point ISpyTrainWindow::PlaceBesideArrow(
    const std::string& rel, const Point& anchor, int width, int height, const Point& current)
{
    // Each case puts one edge of the window at a fixed distance from the anchor, with y growing
    // upwards. For example, "center-bottom" with anchor (400,300) and height 100 gives (400,405),
    // so the bottom edge sits 55 above the anchor. "right-bottom" puts the right edge 35 right of
    // the anchor, and "left-bottom" puts the left edge 35 left of it.
    if (rel == "center-bottom") {
        return anchor + Point(0, height / 2) + Point(0, 55);
    }
    if (rel == "right-bottom") {
        return anchor + Point(-width / 2, height / 2) + Point(35, 55);
    }
    if (rel == "left-bottom") {
        return anchor + Point(width / 2, height / 2) + Point(-35, 55);
    }
    if (rel == "right-top") {
        return anchor - Point(width / 2, height / 2) + Point(-50, 55);
    }
    return current;
}

ISpyTrainWindow::ArrowPlace ISpyTrainWindow::PlaceArrow(const std::string& direction, int y, float elapsed)
{
    // Non-"down" arrows stand at their own y and bob from the first moment.
    ArrowPlace place{y, elapsed};
    if (direction != "down") {
        return place;
    }
    // A "down" arrow falls from `kFallTop` at `kFallSpeed` and does not bob until it lands. For
    // example, with y=200 the fall is 600, so it lands at 0.4 s. At 0.2 s it stands at 500 with
    // time 0; at 0.5 s its bob clock reads 0.1. A y above `kFallTop` gives a negative fall, so the
    // arrow counts as landed at once.
    const float drop = kFallSpeed * elapsed;
    const float fall = static_cast<float>(kFallTop - y);
    if (fall > drop) {
        place.y = kFallTop - Round(drop);
        place.time = 0.0f;
    } else {
        place.time = elapsed - fall / kFallSpeed;
    }
    return place;
}

void ISpyTrainWindow::SetTextId(const std::string& id)
{
    // `Layout` runs even when the lookup fails, so the window shrinks to an empty frame.
    m_text = TextTable::GetFormattedText(id);
    if (m_text == nullptr) {
        LogError(kTitle, GetName() + ": no formatted text \"" + id + "\"; the window shows none");
    }
    Layout();
}

void ISpyTrainWindow::Layout()
{
    const int textWidth = m_text != nullptr ? m_text->GetWidth() : 0;
    const int textHeight = m_text != nullptr ? m_text->GetHeight() : 0;
    // For example, a 200×40 text with the button gives width 259 and height max(40+60+26, 59) =
    // 126. Without text and button the height is the least height, 59.
    m_width = textWidth + kTextLeft + kTextRight;
    m_height = std::max(textHeight + m_buttonArea + kTextTop + kTextBottom, kLeastHeight);
    m_buttonOffset.x = m_width / 2;
    // An anchored window is placed again on every layout, so a new text keeps the same edge next
    // to its arrow.
    if (m_anchored) {
        m_position = PlaceBesideArrow(m_anchorRel, m_anchorPoint, m_width, m_height, m_position);
    }
    // Until a text is laid out, the corner stays (-1,-1) and the height stays -1, so `Inside`
    // matches almost no point.
    m_corner = m_position - Point(m_width / 2, m_height / 2);
}

void ISpyTrainWindow::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Init") {
        // Resetting the clock replays the grow-in every time the layer is shown again and clears a
        // finished hide.
        m_elapsed = 0.0f;
        m_alpha = 0.0f;
        m_scale = 1.0f;
        m_hiding = false;
        m_hideStart = -1.0f;
        m_killSent = false;
        GUI::PlayControlSample("TipWindow");
        if (m_text != nullptr) {
            Layout();
        }
    } else if (publisher == "SetTextId") {
        SetTextId(message.getData());
    } else if (publisher == "Hide") {
        // A repeated "Hide" keeps the first start, so the shrink-out is not restarted.
        if (!m_hiding) {
            m_hiding = true;
            m_hideStart = m_elapsed;
        }
    } else if (publisher == "KeyPress") {
        KeyPress(ParseInt(message.getData()));
    }
}

void ISpyTrainWindow::KeyPress(int key)
{
    // -13 and -32 answer OK only when "continue" is set; -27 always answers skip, with or without
    // a skip button.
    if ((key == -13 || key == -32) && m_continueEnabled) {
        PostAnswer(kOkName);
    } else if (key == -27) {
        PostAnswer(kSkipName);
    }
}

void ISpyTrainWindow::Update(float dt)
{
    m_elapsed += dt;
    if (m_continueEnabled) {
        m_okButton->Update(dt);
    }
    float p = 0.0f;
    // While shown, p rises from 0 to 1 over `kShowTime`. During a hide it falls back to 0 over
    // `kShowTime`: for example, hideStart 2.0 and elapsed 2.15 give p 0.5. Past that span,
    // "KillMe" is posted once.
    if (!m_hiding || m_killSent) {
        p = m_elapsed / kShowTime;
    } else if (m_elapsed > m_hideStart + kShowTime) {
        Core::MessageManager.putMessage(Message("KillMe"));
        m_killSent = true;
        return;
    } else {
        p = (m_hideStart + kShowTime - m_elapsed) / kShowTime;
    }
    // Past the grow-in, the values are pinned at 1, because the spline is only read inside 0..1.
    if (p >= 1.0f) {
        m_scale = 1.0f;
        m_alpha = 1.0f;
    } else {
        m_scale = m_scalePath.getGlobalFrame(p);
        m_alpha = p;
    }
}

bool ISpyTrainWindow::Inside(const Point& p) const
{
    // Edges count as inside; the bottom-left corner is `m_corner` because y grows upwards.
    return p.x >= m_corner.x && p.x <= m_corner.x + m_width && p.y >= m_corner.y && p.y <= m_corner.y + m_height;
}

Point ISpyTrainWindow::ButtonPoint(const Point& p) const
{
    // Undoes the translation `Draw` applies to the button, so the button sees points around its
    // own centre.
    return p - m_corner - m_buttonOffset;
}

bool ISpyTrainWindow::MouseDown(const Point& p)
{
    // A click on the window goes only to the button and never reaches the layer below or dismisses
    // the window.
    if (Inside(p)) {
        return m_continueEnabled && m_okButton->MouseDown(ButtonPoint(p));
    }
    Layer* below = Core::screen.GetPreviousLayer();
    const bool takenBelow = below != nullptr && below->MouseDown(p);
    // In this mode, a click outside answers OK even without a button, once the layer below has
    // taken it or `m_notKillTime` has passed; before then it is left unanswered.
    if (m_continueWithoutButton) {
        if (takenBelow || m_elapsed > m_notKillTime) {
            PostAnswer(kOkName);
            return true;
        }
        return false;
    }
    if (takenBelow) {
        return true;
    }
    // Otherwise an outside click dismisses the window only when there is a button and
    // `m_notKillTime` has passed.
    if (m_continueEnabled && m_elapsed > m_notKillTime) {
        PostAnswer(kOkName);
        return true;
    }
    return false;
}

void ISpyTrainWindow::MouseMove(const Point& p)
{
    if (m_continueEnabled) {
        m_okButton->MouseMove(ButtonPoint(p));
    }
    Layer* below = Core::screen.GetPreviousLayer();
    if (below != nullptr) {
        // While the pointer is over the window, the layer below gets (-1,-1) instead of the real
        // point.
        below->MouseMove(Inside(p) ? Point(-1, -1) : p);
    }
}

void ISpyTrainWindow::MouseUp(const Point& p)
{
    if (m_continueEnabled) {
        // The button gets every release, inside or not, so a press that started on it can end
        // anywhere.
        m_okButton->MouseUp(ButtonPoint(p));
    }
    Layer* below = Core::screen.GetPreviousLayer();
    if (below != nullptr && !Inside(p)) {
        below->MouseUp(p);
    }
}

void ISpyTrainWindow::DrawFrame(const RectangleTexture* texture) const
{
    // The shade is cut where the frame is, whatever its own size.
    DrawSlicedFrame(texture, m_frameTexture, m_frameRect, m_frameBorders);
}

void ISpyTrainWindow::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // Translating to the centre, scaling and translating back scales the window about `m_position`
    // rather than about the origin.
    const float x = static_cast<float>(m_position.x);
    const float y = static_cast<float>(m_position.y);
    device.Translate(x, y, 0.0f);
    device.Scale(m_scale, m_scale, 1.0f);
    device.Translate(-x, -y, 0.0f);
    device.PushAlpha(m_alpha);

    // `DrawFrame` reads this rect, so it must be set before either frame is drawn.
    m_frameRect = Rect(m_corner.x, m_corner.y, m_width, m_height);
    device.PushMatrix();
    device.Translate(static_cast<float>(kShadowOffset.x), static_cast<float>(kShadowOffset.y), 0.0f);
    device.SetBlendMode(kNormalBlending);
    DrawFrame(m_shadeTexture);
    device.PopMatrix();
    DrawFrame(m_frameTexture);

    if (m_text != nullptr) {
        // The text is centred in the space above the button area. For example, with height 126,
        // text height 40 and button area 60, textY = (126−14−12−60−40)/2 + 12 + 60 = 72.
        const int textX = (m_width - kTextRight + kTextLeft) / 2;
        const int textY = (m_height - kTextTop - kTextBottom - m_buttonArea - m_text->GetHeight()) / 2
            + kTextBottom + m_buttonArea;
        device.PrintLines(m_corner + Point(textX, textY), m_text->GetLines(), 2, 2);
    }
    if (m_continueEnabled) {
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        const Point centre = m_corner + m_buttonOffset;
        device.Translate(static_cast<float>(centre.x), static_cast<float>(centre.y), 0.0f);
        m_okButton->Draw(Point(0, 0), 1.0f);
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
    device.PopAlpha();
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();

    // Arrows are drawn after the pops, so they neither scale nor fade with the window.
    DrawArrows();
}

void ISpyTrainWindow::DrawArrows() const
{
    if (m_elapsed < kArrowDelay || m_arrowTexture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The arrow clock starts `kArrowDelay` after "Init"; the texture is bound once for all arrows.
    const float t = m_elapsed - kArrowDelay;
    m_arrowTexture->Bind();
    for (size_t i = 0; i < m_arrowPoints.size(); ++i) {
        const Point& point = m_arrowPoints[i];
        const ArrowPlace place = PlaceArrow(m_arrowDirections[i], point.y, t);
        // The bounce |sin| repeats every 1/`kArrowFrequency` s and reaches 8 units. The squash
        // runs π/8 ahead and reaches 0.1, widening x to at most 1.2 and flattening y to at least
        // 0.91. A still-falling arrow has time 0: no bounce and a fixed squash.
        const float phase = kArrowFrequency * place.time * kPi;
        const float squash = std::fabs(std::sin(phase + kPi / 8.0f) * 0.1f);
        const float bounce = std::fabs(std::sin(phase) * 8.0f);
        const float turn = ArrowTurn(m_arrowDirections[i]);
        const auto drawAt = [&](float x, float y, float u0, float u1) {
            device.SetMatrixMode(RenderDevice::World);
            device.PushMatrix();
            device.Translate(x, y, 0.0f);
            if (turn != 0.0f) {
                device.Rotate(0.0f, 0.0f, 1.0f, turn);
            }
            // The bounce is applied after the turn, so each arrow bobs along its own axis.
            device.Translate(0.0f, bounce, 0.0f);
            device.Scale(1.1f + squash, 1.0f - 0.9f * squash, 1.0f);
            device.DrawTexturedRect(kArrowRect, u0, u1, 0.0f, 1.0f);
            device.PopMatrix();
        };
        // The right half of the texture is drawn first, 5 right and 5 down, so the left half drawn
        // at the point covers it.
        drawAt(static_cast<float>(point.x + 5), static_cast<float>(place.y - 5), 0.5f, 1.0f);
        drawAt(static_cast<float>(point.x), static_cast<float>(place.y), 0.0f, 0.5f);
    }
}
