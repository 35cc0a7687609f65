#pragma once

#include "gui/controls/state_image.h"
#include "gui/widget.h"

#include <memory>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;

namespace GUI {

// The push button of the layer files (tag "Button"): four pictures (normal,
// pointer over it, pressed, switched off) with an optional caption, changing
// by cross-fades. It posts (name, "down") when pressed and (name, "press")
// when released over itself.
class SmoothButton : public Widget {
public:
    static constexpr float kPressedCaptionScale = 0.97f;

    // The children of the element in document order, a later one overriding
    // an earlier one: "position", "font", "text", "textPosition", "state",
    // "rectangle" and "orient".
    SmoothButton(const std::string& name, const tinyxml2::XMLElement* element);
    ~SmoothButton() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Active" with an integer above 0 switches the button on, else off; the
    // look follows at the next mouse move.
    void AcceptMessage(const Message& message) override;

    bool IsEnabled() const { return m_enabled; }
    int GetOrientation() const { return m_orientation; }
    const Point& GetCaptionOffset() const { return m_captionOffset; }
    const std::string& GetNormalFont() const { return m_normalFont; }
    const std::string& GetActiveFont() const { return m_activeFont; }
    const std::string& GetPressedFont() const { return m_pressedFont; }
    const std::string& GetDeactiveFont() const { return m_deactiveFont; }
    RectangleTexture* GetNormalTexture() const { return m_normalTexture; }
    RectangleTexture* GetActiveTexture() const { return m_activeTexture; }
    RectangleTexture* GetPressedTexture() const { return m_pressedTexture; }
    RectangleTexture* GetDeactiveTexture() const { return m_deactiveTexture; }
    const StateImage& GetStateImage() const { return *m_image; }

private:
    void ReadChild(const tinyxml2::XMLElement* child);
    void ReadStates(const tinyxml2::XMLElement* state);
    void SetSize(int width, int height);
    // Fades to the texture (when there is one), with the caption in the font
    // at the scale when the button has a text.
    void FadeToLook(RectangleTexture* texture, const std::string& font, float scale);

    std::string m_normalFont = "ButtonNormal";
    std::string m_pressedFont = "ButtonPress";
    std::string m_activeFont = "ButtonActive";
    // Read and kept; a switched-off button shows its caption in the normal
    // font.
    std::string m_deactiveFont = "ButtonNormalBW";
    Point m_captionOffset;
    // Quarter turns 0..3. Only the hit rectangle turns; the picture does not.
    int m_orientation = 0;
    RectangleTexture* m_normalTexture = nullptr;
    RectangleTexture* m_pressedTexture = nullptr;
    RectangleTexture* m_activeTexture = nullptr;
    RectangleTexture* m_deactiveTexture = nullptr;
    std::unique_ptr<StateImage> m_image;
    bool m_enabled = true;
};

} // namespace GUI
