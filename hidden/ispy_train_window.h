#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/widget.h"

#include <memory>
#include <string>
#include <vector>

class HandButtonSimple;
class RectangleTexture;
class RichText;

namespace tinyxml2 {
class XMLElement;
}

// The framed window of a tutorial layer: a formatted text, an optional OK
// button under it and bobbing arrows at the things it talks about. It grows
// in on "Init", reports the player's answer to the layer's script as
// ("Train-OK", "press") and ("Train-Skip", "press"), shrinks out on "Hide"
// and then posts "KillMe" once, after which the script removes the layer.
// The same widget serves every time its layer is shown again.
class ISpyTrainWindow : public Widget {
public:
    ISpyTrainWindow(const std::string& name, const tinyxml2::XMLElement* element);
    ~ISpyTrainWindow() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // The seconds and distances of the window's motion.
    static constexpr float kShowTime = 0.3f;
    static constexpr float kArrowDelay = 0.3f;
    static constexpr float kFallSpeed = 1500.0f;
    static constexpr float kArrowFrequency = 2.0f;
    // Where a falling arrow starts, above the top of the screen.
    static constexpr int kFallTop = 800;

    // The window's centre for a placement beside an arrow pointing at
    // `anchor`, for a window of that size; `current` for a placement the
    // window does not know.
    static Point PlaceBesideArrow(
        const std::string& rel, const Point& anchor, int width, int height, const Point& current);

    // Where arrow i stands at `elapsed` seconds after "Init" and its own
    // clock for the bob: a "down" arrow first falls from above the screen.
    struct ArrowPlace {
        int y = 0;
        float time = 0.0f;
    };
    static ArrowPlace PlaceArrow(const std::string& direction, int y, float elapsed);

    bool IsContinueEnabled() const { return m_continueEnabled; }
    bool IsAnchored() const { return m_anchored; }
    const Point& GetCorner() const { return m_corner; }
    int GetWindowWidth() const { return m_width; }
    int GetWindowHeight() const { return m_height; }
    const Point& GetWindowPosition() const { return m_position; }
    float GetScale() const { return m_scale; }
    float GetWindowAlpha() const { return m_alpha; }
    float GetElapsed() const { return m_elapsed; }
    bool IsHiding() const { return m_hiding; }
    float GetHideStart() const { return m_hideStart; }
    bool IsKillSent() const { return m_killSent; }
    float GetNotKillTime() const { return m_notKillTime; }
    const std::vector<Point>& GetArrowPoints() const { return m_arrowPoints; }
    const std::vector<std::string>& GetArrowDirections() const { return m_arrowDirections; }
    const RichText* GetShownText() const { return m_text; }
    const Rect& GetFrameRect() const { return m_frameRect; }
    HandButtonSimple* GetOkButton() const { return m_okButton.get(); }

private:
    void SetTextId(const std::string& id);
    void Layout();
    void KeyPress(int key);
    bool Inside(const Point& p) const;
    Point ButtonPoint(const Point& p) const;
    void DrawFrame(const RectangleTexture* texture) const;
    void DrawArrows() const;

    bool m_continueEnabled = false;
    Point m_corner = Point(-1, -1);
    int m_width = 0;
    int m_height = -1;
    RectangleTexture* m_frameTexture = nullptr;
    RectangleTexture* m_shadeTexture = nullptr;
    TooltipHelper::Sides m_frameBorders = {28, 30, 29, 30};
    std::unique_ptr<HandButtonSimple> m_okButton;
    Point m_buttonOffset = Point(0, 40);
    int m_buttonArea = 0;
    bool m_anchored = false;
    Point m_anchorPoint;
    std::string m_anchorRel;
    float m_elapsed = 0.0f;
    bool m_skipEnabled = false;
    RectangleTexture* m_arrowTexture = nullptr;
    SplinePath<float> m_scalePath;
    Point m_position;
    bool m_hiding = false;
    float m_hideStart = -1.0f;
    float m_scale = 1.0f;
    float m_alpha = 0.0f;
    bool m_killSent = false;
    Rect m_frameRect = Rect(-1, -1, -1, -1);
    // The text table's; null while the window shows no text.
    const RichText* m_text = nullptr;
    std::vector<Point> m_arrowPoints;
    std::vector<std::string> m_arrowDirections;
    bool m_continueWithoutButton = false;
    float m_notKillTime = 0.0f;
};
