#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <string>
#include <vector>

class RectangleTexture;
class RichText;

// The tutorial box of the first levels: a framed, shaded text with "tap to
// continue" under it, optionally a bouncing arrow pointing at a point of the
// screen and small pulsing arrows over others. It pops up, stays until the
// player clicks and remembers for each player which tips were shown. Its owner
// places it, forwards clicks and calls Update and Draw.
class HintWindow {
public:
    enum State { Hidden = 0, Appearing = 1, Shown = 2, Disappearing = 3 };

    HintWindow();

    // Shows the text of the tip unless the active player has seen it; mark
    // records it as seen. A tip the text table lacks is logged and not shown.
    void ShowText(const std::string& id, bool mark);
    // Hints are off for the active player, or the tip was seen.
    bool IsSuppressed(const std::string& id) const;
    // Closes the window when it has been shown long enough; whether the click
    // was taken.
    bool OnClick(const Point& p);
    void Hide();
    void Reset();
    bool IsHidden() const { return m_state == Hidden; }

    void SetTarget(const FPoint& target);
    void SetArrowAngle(float degrees) { m_arrowAngle = degrees; }
    // A small arrow over the point.
    void AddSmallArrow(const Point& p) { m_smallArrows.push_back(p); }

    // The centre, kept inside a 1024 x 768 area.
    void SetPosition(float x, float y);
    void PlaceAbove(float x, float y);
    void PlaceRightOf(float x, float y);
    void PlaceLeftOf(float x, float y);
    float GetRight() const;

    void Update(float dt);
    void Draw(float xOffset);

    void SetMinShownTime(float seconds) { m_minShownTime = seconds; }
    State GetState() const { return m_state; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    FPoint GetCentre() const { return m_centre; }
    bool IsArrowShown() const { return m_arrowShown; }
    float GetArrowAngle() const { return m_arrowAngle; }
    const std::vector<Point>& GetSmallArrows() const { return m_smallArrows; }
    const RichText* GetShownText() const { return m_text; }

private:
    void Layout();
    void DrawArrow(float t) const;
    void DrawSmallArrows(float t) const;

    int m_width = 0;
    int m_height = 0;
    float m_fadeTime = 0.5f;
    float m_minShownTime = 0.0f;
    State m_state = Hidden;
    RectangleTexture* m_frame = nullptr;
    RectangleTexture* m_shade = nullptr;
    RectangleTexture* m_arrow = nullptr;
    RectangleTexture* m_smallArrow = nullptr;
    // The text table's; null while nothing is shown.
    const RichText* m_text = nullptr;
    FPoint m_arrowTarget;
    bool m_arrowShown = false;
    float m_arrowAngle = 0.0f;
    FPoint m_centre = FPoint(240.0f, 160.0f);
    float m_animationTime = 0.0f;
    float m_stateTime = 0.0f;
    SplinePath<float> m_scaleCurve;
    std::vector<Point> m_smallArrows;
    bool m_continueShown = true;
    Point m_textOffset;
    Point m_continueOffset;
};
