#pragma once

#include "engine/core/value_types.h"
#include "gui/message.h"

#include <memory>
#include <string>

class RectangleTexture;
class StateImage;
class Widget;

// A light-weight picture button that a big widget creates in code and
// drives: the widget forwards its mouse events, updates and drawing (usually
// through a ButtonGroup), and the button reports to the scripts through the
// message queue, posting its name with "down" at a press and "press" then
// "up" at a release over it.
//
// The hit rectangle is computed by every Draw from the offset and scale the
// owner passes, so that it matches the pictures wherever the owner's
// transform puts them; until the first Draw, and while the button is
// hidden, it is empty. Textures belong to the resource manager; a button
// whose base picture is missing draws nothing and takes no press.
class HandButton {
public:
    // (x, y): the centre in logical screen points.
    HandButton(const std::string& name, Widget* owner, int x, int y);
    virtual ~HandButton();

    HandButton(const HandButton&) = delete;
    HandButton& operator=(const HandButton&) = delete;

    // True when the button takes the press.
    virtual bool MouseDown(const Point& p) = 0;
    virtual void MouseMove(const Point& p) = 0;
    virtual void MouseUp(const Point& p) = 0;
    // dt: seconds.
    virtual void Update(float dt) = 0;
    // Draws at the current transform; offset and scale say where that
    // transform puts the pictures on screen. Returns the new hit rectangle.
    virtual Rect Draw(const Point& offset, float scale) = 0;
    virtual void AcceptMessage(const Message& message);
    virtual Message QueryState(const Message& message);
    // (dx, dy): the caption's offset from the picture's centre.
    virtual void SetCaption(int dx, int dy, const std::string& text, const std::string& font);
    virtual void SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed);
    // speed: phase per second; pause: in the same units, between sweeps.
    virtual void StartBlick(bool start, float speed, float pause);

    const std::string& GetName() const { return m_name; }
    bool IsMouseOver() const { return m_mouseOver; }
    bool IsPressed() const { return m_pressed; }
    void SetPosition(const Point& centre);
    Point GetPosition() const { return Point(m_x, m_y); }
    void SetOwner(Widget* owner) { m_owner = owner; }
    Widget* GetOwner() const { return m_owner; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_visible; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float GetAlpha() const { return m_alpha; }
    const Rect& GetHitRect() const { return m_hitRect; }
    // Inside the hit rectangle, its right and top edges excluded.
    bool Contains(const Point& p) const;

protected:
    // The bottom-left corner of a picture w x h centred on the button.
    Point CornerFor(int width, int height) const;
    // Posts (name, data) to the message queue.
    void Post(const char* data) const;

    std::string m_name;
    float m_alpha = 1.0f;
    Widget* m_owner;
    int m_x;
    int m_y;
    bool m_pressed = false;
    bool m_mouseOver = false;
    Rect m_hitRect;
    bool m_visible = true;
};

// The push button: normal, hover and pressed pictures cross-faded by a
// state image, an optional caption, an optional selected picture shown while
// the button is selected (and ignores presses), and a periodic shine that
// sweeps over the picture.
class HandButtonSimple : public HandButton {
public:
    // selected may be null.
    HandButtonSimple(const std::string& name, Widget* owner, int x, int y, RectangleTexture* normal,
        RectangleTexture* active, RectangleTexture* pressed, RectangleTexture* selected);
    ~HandButtonSimple() override;

    bool MouseDown(const Point& p) override;
    void MouseMove(const Point& p) override;
    void MouseUp(const Point& p) override;
    void Update(float dt) override;
    // The hit rectangle rounds its corner and size down.
    Rect Draw(const Point& offset, float scale) override;
    void SetCaption(int dx, int dy, const std::string& text, const std::string& font) override;
    // The picture shown changes at the next fade.
    void SetTextures(RectangleTexture* normal, RectangleTexture* active, RectangleTexture* pressed) override;
    // Starting while no sweep runs begins a sweep now and repeats it after
    // every pause; anything else lets the running sweep end and stops there.
    // Hovering the button also ends the cycle after the running sweep, and
    // leaving it starts the pause again.
    void StartBlick(bool start, float speed, float pause) override;

    bool IsActive() const { return m_selected; }
    // Selects the button: the selected picture at once; with switchCursor
    // the cursor returns to normal.
    void SetActive(bool switchCursor);
    // Back to the normal picture at once, with the hover look when the
    // pointer is over the button.
    void SetNormal();

    // The shine's phase: a sweep runs from -1 to 2; below -1 it waits.
    float GetBlickPhase() const { return m_blickPhase; }
    bool IsBlickEnabled() const { return m_blickEnabled; }
    const StateImage& GetImage() const { return *m_image; }

private:
    void FadeTo(RectangleTexture* texture, float captionScale);

    RectangleTexture* m_normal;
    RectangleTexture* m_active;
    RectangleTexture* m_pressedTexture;
    RectangleTexture* m_selectedTexture;
    bool m_hasCaption = false;
    Point m_captionOffset;
    std::string m_captionText;
    std::string m_captionFont;
    std::unique_ptr<StateImage> m_image;
    bool m_selected = false;
    bool m_blickEnabled = false;
    float m_blickPhase = -1.0f;
    float m_blickSpeed = 1.0f;
    float m_blickRestart = 0.0f;
    bool m_blickRepeat = false;
};

// A two-state box: the off picture, with the on picture over it while on.
// It flips at every release over it that follows a press on it; scripts set
// it with "SetState" (a number, on when above 0) and "Switch", and ask it
// with "GetState" (answered "1" or "0").
class HandButtonCheck : public HandButton {
public:
    HandButtonCheck(
        const std::string& name, Widget* owner, int x, int y, RectangleTexture* off, RectangleTexture* on);

    bool MouseDown(const Point& p) override;
    void MouseMove(const Point& p) override;
    void MouseUp(const Point& p) override;
    void Update(float dt) override;
    // The hit rectangle truncates its corner and size toward zero.
    Rect Draw(const Point& offset, float scale) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    bool GetState() const { return m_state; }

private:
    RectangleTexture* m_off;
    RectangleTexture* m_on;
    bool m_state = false;
};
