/*
 * Light picture buttons driven by an owning widget. The base class keeps the centre, visibility,
 * alpha and hit rectangle, and posts (name, data) messages. HandButtonSimple fades a state image
 * between its pictures on hover and press, can carry a caption and a selected picture, and draws a
 * shine whose phase Update advances. HandButtonCheck draws an off picture, with an on picture over
 * it while on. MouseDown relies on the mouse-over flag set by the last MouseMove, and that flag
 * relies on the hit rectangle from the last Draw.
 */
#include "gui/controls/hand_button.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_input.h"
#include "gui/controls/state_image.h"
#include "gui/message_manager.h"

namespace {

const char kHoverSample[] = "MouseOverButton";
const char kPressSample[] = "ButtonClick";
const char kCheckSample[] = "CheckboxClick";
// A pressed caption shrinks a little, as if pushed in.
const float kPressedCaptionScale = 0.97f;
// The shine: a sweep runs from kBlickStart to kBlickEnd; the strip has
// kBlickSegments segments and its brightest point is kBlickPeak.
const float kBlickStart = -1.0f;
const float kBlickEnd = 2.0f;
const int kBlickSegments = 25;
const float kBlickPeak = 255.0f;

// Constructors pass every texture through here, so a null one, such as a missing selected picture,
// is skipped.
void UseLinearFilter(RectangleTexture* texture)
{
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
    }
}

// A null picture counts as 0 x 0. A button with no base picture therefore gets an empty hit
// rectangle and takes no press.
int PictureWidth(const RectangleTexture* texture) { return texture != nullptr ? texture->GetPictureWidth() : 0; }

int PictureHeight(const RectangleTexture* texture) { return texture != nullptr ? texture->GetPictureHeight() : 0; }

// Rounds toward zero, unlike FloorToInt: -1.5 gives -1 here but -2 there.
int TruncateToInt(float v) { return static_cast<int>(v); }

// The rectangle of a picture w x h at the corner, as the owner's transform
// shows it: scaled, rounded to whole points by toInt, then moved.
Rect ScreenRect(const Point& corner, int width, int height, const Point& offset, float scale, int (*toInt)(float))
{
    // Example: corner (10, 20), a 40 x 30 picture, scale 1.5 and offset (100, 0) give the
    // rectangle (115, 30, 60, 45).
    return Rect(toInt(static_cast<float>(corner.x) * scale) + offset.x,
        toInt(static_cast<float>(corner.y) * scale) + offset.y, toInt(static_cast<float>(width) * scale),
        toInt(static_cast<float>(height) * scale));
}

} // namespace

// --- HandButton -------------------------------------------------------------

HandButton::HandButton(const std::string& name, Widget* owner, int x, int y)
    : m_name(name), m_owner(owner), m_x(x), m_y(y)
{
}

HandButton::~HandButton() = default;

// Defaults for buttons that take no messages, caption, textures or shine: each ignores its
// arguments, and QueryState answers an empty message.
void HandButton::AcceptMessage(const Message&) {}

Message HandButton::QueryState(const Message&) { return Message(); }

void HandButton::SetCaption(int, int, const std::string&, const std::string&) {}

void HandButton::SetTextures(RectangleTexture*, RectangleTexture*, RectangleTexture*) {}

void HandButton::StartBlick(bool, float, float) {}

void HandButton::SetPosition(const Point& centre)
{
    m_x = centre.x;
    m_y = centre.y;
}

void HandButton::SetVisible(bool visible)
{
    m_visible = visible;
    if (!visible) {
        // Clearing the rectangle at once makes Contains fail before the next Draw.
        m_hitRect = Rect();
    }
}

bool HandButton::Contains(const Point& p) const { return GUI::HitRectContains(m_hitRect, p); }

// Integer halving: a 41-point-wide picture centred at x = 100 gets its corner at 80.
Point HandButton::CornerFor(int width, int height) const { return Point(m_x - width / 2, m_y - height / 2); }

void HandButton::Post(const char* data) const { Core::MessageManager.putMessage(Message(m_name, data)); }

// --- HandButtonSimple ---------------------------------------------------------

HandButtonSimple::HandButtonSimple(const std::string& name, Widget* owner, int x, int y, RectangleTexture* normal,
    RectangleTexture* active, RectangleTexture* pressed, RectangleTexture* selected)
    : HandButton(name, owner, x, y), m_normal(normal), m_active(active), m_pressedTexture(pressed),
      m_selectedTexture(selected), m_image(std::make_unique<StateImage>(normal))
{
    for (RectangleTexture* texture : {normal, active, pressed, selected}) {
        UseLinearFilter(texture);
    }
}

HandButtonSimple::~HandButtonSimple() = default;

// A caption travels with every fade, shrunk by captionScale while pressed.
void HandButtonSimple::FadeTo(RectangleTexture* texture, float captionScale)
{
    if (m_hasCaption) {
        m_image->FadeTo(texture, m_captionText, m_captionFont, m_captionOffset, captionScale, Color::White());
    } else {
        m_image->FadeTo(texture);
    }
}

void HandButtonSimple::MouseMove(const Point& p)
{
    if (!m_visible) {
        return;
    }
    if (!Contains(p)) {
        m_mouseOver = false;
        if (!m_selected) {
            FadeTo(m_normal, 1.0f);
            // Re-enabling repeat lets a sweep parked by hovering resume: the next Update wraps the
            // phase into the pause.
            m_blickRepeat = true;
        }
        return;
    }
    // The hover sound plays only when the pointer enters, not when it comes back during a press.
    if (!m_mouseOver && !m_pressed) {
        GUI::PlayControlSample(kHoverSample);
    }
    m_mouseOver = true;
    if (m_selected) {
        return;
    }
    GUI::ShowActiveCursor();
    if (m_blickEnabled) {
        // No new sweep starts while the pointer rests on the button.
        m_blickRepeat = false;
        // A waiting phase (-1 or below) is parked at 2, the sweep's end. Repeat is off, so Update
        // keeps it at 2, and StartBlick ignores a start until the pointer leaves.
        if (m_blickPhase <= kBlickStart) {
            m_blickPhase = kBlickEnd;
        }
    }
    if (m_pressed) {
        FadeTo(m_pressedTexture, kPressedCaptionScale);
    } else {
        FadeTo(m_active, 1.0f);
    }
}

bool HandButtonSimple::MouseDown(const Point&)
{
    // A press counts only if the last MouseMove found the pointer over the button.
    if (!m_visible || m_selected || !m_mouseOver) {
        return false;
    }
    GUI::PlayControlSample(kPressSample);
    GUI::ShowPressedCursor();
    m_pressed = true;
    Post("down");
    FadeTo(m_pressedTexture, kPressedCaptionScale);
    return true;
}

void HandButtonSimple::MouseUp(const Point&)
{
    if (!m_visible || m_selected) {
        return;
    }
    // Messages are posted only when the press began on the button and the pointer is still over
    // it. The pressed flag clears either way, so a release elsewhere cancels the press.
    if (m_mouseOver && m_pressed) {
        Post("press");
        Post("up");
        GUI::ShowActiveCursor();
        FadeTo(m_active, 1.0f);
    }
    m_pressed = false;
}

void HandButtonSimple::Update(float dt)
{
    m_image->Update(dt);
    if (!m_blickEnabled) {
        return;
    }
    m_blickPhase += m_blickSpeed * dt;
    if (m_blickPhase >= kBlickEnd) {
        // Example: speed 1 and pause 2 give a restart of -3. A sweep from -1 to 2 takes 3 s, then
        // the phase climbs from -3 for 2 s before the next sweep.
        m_blickPhase = m_blickRepeat ? m_blickRestart : kBlickEnd;
    }
}

void HandButtonSimple::StartBlick(bool start, float speed, float pause)
{
    if (start && m_blickPhase <= kBlickStart) {
        m_blickSpeed = speed;
        m_blickEnabled = true;
        m_blickPhase = kBlickStart;
        m_blickRepeat = true;
        m_blickRestart = -pause + kBlickStart;
    } else {
        m_blickRepeat = false;
    }
}

Rect HandButtonSimple::Draw(const Point& offset, float scale)
{
    if (!m_visible) {
        m_hitRect = Rect();
        return m_hitRect;
    }
    // The normal picture's size sets the layout and hit rectangle, whichever picture the image
    // shows.
    const int width = PictureWidth(m_normal);
    const int height = PictureHeight(m_normal);
    const Point corner = CornerFor(width, height);
    if (m_normal != nullptr) {
        m_image->SetAlpha(m_alpha);
        m_image->Draw(corner);
        // The strip draws only while the phase is above -1: during a sweep or while parked at 2.
        if (m_blickEnabled && m_blickPhase > kBlickStart) {
            RenderDevice& device = g_renderDevice;
            device.SetMatrixMode(RenderDevice::World);
            device.PushMatrix();
            device.Translate(static_cast<float>(corner.x), static_cast<float>(corner.y), 0.0f);
            device.PushAlpha(m_alpha);
            m_normal->Bind();
            device.DrawBlickStrip(static_cast<float>(width), static_cast<float>(height),
                static_cast<float>(m_normal->GetTextureWidth()), static_cast<float>(m_normal->GetTextureHeight()),
                kBlickSegments, m_blickPhase, kBlickPeak);
            device.PopAlpha();
            device.SetMatrixMode(RenderDevice::World);
            device.PopMatrix();
        }
    }
    // Example: the corner, size and offset from the normal picture (see ScreenRect); a corner
    // coordinate of -0.5 x scale floors to -1.
    m_hitRect = ScreenRect(corner, width, height, offset, scale, &FloorToInt);
    return m_hitRect;
}

void HandButtonSimple::SetCaption(int dx, int dy, const std::string& text, const std::string& font)
{
    // The offset is measured from the picture's corner: a 64 x 32 picture with (dx, dy) = (0, 2)
    // gives (32, 18).
    m_captionOffset = Point(PictureWidth(m_normal) / 2 + dx, PictureHeight(m_normal) / 2 + dy);
    m_captionText = text;
    m_captionFont = font;
    m_hasCaption = true;
    StateImage::State state;
    state.texture = m_normal;
    state.captionOffset = m_captionOffset;
    state.captionText = text;
    state.fontName = font;
    state.captionScale = 1.0f;
    state.captionColor = Color::White();
    // A new state image replaces the old one, so any fade in progress is dropped and the normal
    // picture shows with the caption.
    m_image = std::make_unique<StateImage>(state);
}

void HandButtonSimple::SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed)
{
    // The selected picture stays as it was, and the image is not refreshed here.
    m_normal = normal;
    m_active = active;
    m_pressedTexture = pressed;
}

void HandButtonSimple::SetActive(bool switchCursor)
{
    m_selected = true;
    m_image->SetImmediate(m_selectedTexture);
    if (switchCursor) {
        GUI::ShowNormalCursor();
    }
}

void HandButtonSimple::SetNormal()
{
    m_selected = false;
    m_image->SetImmediate(m_normal);
    if (m_mouseOver) {
        // The hit rectangle's own corner lies inside it, so the replayed move restores the hover
        // look. With an empty rectangle it falls back to the normal look instead.
        MouseMove(Point(m_hitRect.x, m_hitRect.y));
    }
}

// --- HandButtonCheck ----------------------------------------------------------

HandButtonCheck::HandButtonCheck(
    const std::string& name, Widget* owner, int x, int y, RectangleTexture* off, RectangleTexture* on)
    : HandButton(name, owner, x, y), m_off(off), m_on(on)
{
    UseLinearFilter(off);
    UseLinearFilter(on);
}

void HandButtonCheck::MouseMove(const Point& p)
{
    if (!m_visible) {
        return;
    }
    // A check box has no hover picture; hovering only changes the cursor.
    m_mouseOver = Contains(p);
    if (m_mouseOver) {
        GUI::ShowActiveCursor();
    }
}

bool HandButtonCheck::MouseDown(const Point&)
{
    if (!m_visible || !m_mouseOver) {
        return false;
    }
    GUI::PlayControlSample(kCheckSample);
    m_pressed = true;
    Post("down");
    return true;
}

void HandButtonCheck::MouseUp(const Point&)
{
    if (!m_visible) {
        return;
    }
    if (m_mouseOver && m_pressed) {
        Post("press");
        Post("up");
        // The state flips only on a completed click, never on the press alone.
        m_state = !m_state;
    }
    m_pressed = false;
}

void HandButtonCheck::Update(float) {}

Rect HandButtonCheck::Draw(const Point& offset, float scale)
{
    if (!m_visible) {
        m_hitRect = Rect();
        return m_hitRect;
    }
    const int width = PictureWidth(m_off);
    const int height = PictureHeight(m_off);
    const Point corner = CornerFor(width, height);
    if (m_off != nullptr) {
        m_off->Bind();
        m_off->Draw(corner);
        if (m_state && m_on != nullptr) {
            m_on->Bind();
            // The on picture is centred on its own size, which may differ from the off picture's.
            m_on->Draw(CornerFor(m_on->GetPictureWidth(), m_on->GetPictureHeight()));
        }
    }
    m_hitRect = ScreenRect(corner, width, height, offset, scale, &TruncateToInt);
    return m_hitRect;
}

void HandButtonCheck::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "SetState") {
        // A value of 0 or below turns the box off.
        m_state = StringToInt(message.getData()) > 0;
    } else if (message.getPublisher() == "Switch") {
        m_state = !m_state;
    }
}

Message HandButtonCheck::QueryState(const Message& message)
{
    if (message.getPublisher() == "GetState") {
        return Message(m_name, m_state ? "1" : "0");
    }
    return Message();
}
