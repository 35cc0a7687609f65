#pragma once

#include "engine/core/value_types.h"

#include <memory>
#include <string>

class ArtefactPicture;
class ISpyConstants;
class RectangleTexture;
class TooltipHelper;

// The random speeds and phase of a cell's wobble, drawn once per cell so
// that cells side by side never move in step.
struct WobbleParams {
    // Each speed is drawn as a magnitude first and then a random sign.
    WobbleParams();

    float a1 = 0.0f;
    float a2 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
    float k1 = 0.0f;
    float k2 = 0.0f;
    float phase = 0.0f;
};

// A value that moves towards its target at a fixed speed and stops exactly
// on it.
class SmoothValue {
public:
    explicit SmoothValue(float value) : m_value(value), m_target(value) {}

    void SetTarget(float target) { m_target = target; }
    // Value and target together: the value jumps.
    void Set(float value) { m_value = m_target = value; }
    bool IsRising() const { return m_target > m_value; }
    float GetValue() const { return m_value; }
    float GetTarget() const { return m_target; }
    void Update(float dt);

private:
    float m_speed = 10.0f; // per second
    float m_value;
    float m_target;
};

// One cell of the artefact panel: a square slot showing one artefact as not
// yet assembled (a silhouette on the "off" cell), assembled (lifted above
// its shadow, with a tooltip), carried by the pointer, flying back, placed
// (a tick), fading away, or appearing with a wobble and a shine. It is no
// widget: its owner advances its clock and calls its draws and hit tests.
class ISpyArtefactAssembled {
public:
    enum State {
        Empty = 0,
        NotAssembled = 1,
        FadingIn = 2,
        Shown = 3,
        Frozen = 4,
        Dragging = 5,
        Placed = 6,
        Fading = 7,
        Gone = 8,
        Dropping = 9,
        Appearing = 11,
        Appeared = 12,
        FlashingIn = 13,
    };

    // Null pictures are allowed: nothing is drawn for them.
    ISpyArtefactAssembled(RectangleTexture* cellTexture, RectangleTexture* cellOffTexture, bool wobbles);
    ~ISpyArtefactAssembled();
    ISpyArtefactAssembled(const ISpyArtefactAssembled&) = delete;
    ISpyArtefactAssembled& operator=(const ISpyArtefactAssembled&) = delete;

    void SetPosition(const Point& p);
    // The cell reads "TickPlacedPos" now and "LeftTooltipsOnItems" when an
    // artefact is set.
    void SetSettings(std::shared_ptr<const ISpyConstants> settings);
    // Loads the artefact's small pictures when they are not loaded and makes
    // the tooltip. A null artefact leaves the cell as it was.
    void SetArtefact(ArtefactPicture* artefact);

    void StartFadeOut();
    void ShowArtefact();
    void Freeze();
    void Unfreeze();
    void StartDrag(const Point& grab);
    void Place();
    void MarkPlaced();
    void StartFading();
    void StartDrop(float start, float end, const Point& pointer);
    void UpdateDrop(float panelTime);
    void StartAppear(float headStart, bool shineLoops);
    void EndAppear();
    void StartFlashIn(float delay);
    void StartGlint();
    // The altar's cells: a tooltip always on the left with a narrower text,
    // and the picture moved by the artefact's silhouette shift.
    void UseLeftTooltip();
    void SetPlacedAlpha(float alpha) { m_placedAlpha = alpha; }
    float GetPlacedAlpha() const { return m_placedAlpha; }

    void MouseOver();
    void MouseLeave();
    void HideTooltip();
    void ShowTooltipAt(const Point& p);
    void DrawTooltip();

    // Within the 56 x 56 square whose lower left corner is the cell's.
    bool IsNear(const Point& p) const;

    int GetState() const { return m_state; }
    bool IsEmpty() const { return m_state == Empty; }
    bool IsSet() const { return m_state == NotAssembled; }
    bool IsShown() const { return m_state == Shown; }
    bool IsDragging() const { return m_state == Dragging; }
    bool IsPlaced() const { return m_state == Placed; }
    bool IsDropping() const { return m_state == Dropping; }
    bool IsAppearing() const { return m_state == Appearing; }

    // Empty without an artefact.
    std::string GetArtefactId() const;
    bool HasArtefact() const { return m_artefact != nullptr; }
    ArtefactPicture* GetArtefact() const { return m_artefact; }
    const Point& GetPosition() const { return m_basePosition; }
    const Point& GetDrawPosition() const { return m_drawPosition; }
    // Where a carried artefact is held: its centre on the small picture.
    Point GetGrabCentre() const;
    TooltipHelper* GetTooltip() const { return m_tooltip.get(); }
    float GetLift() const;
    float GetDropProgress() const { return m_dropProgress; }
    float GetFlashProgress() const { return m_flashProgress; }
    bool IsGlintRunning() const { return m_glintRunning; }

    void Update(float dt);
    void DrawBackground();
    void DrawContent();
    // The panel draws its carried cell with these.
    void DrawDragged(const Point& pointer);
    void DrawDropping();

private:
    void UpdateDrawPosition();
    RectangleTexture* SmallTexture() const;
    // The small picture at (x, y) lifted by c above its shadow, then the
    // glint while it runs.
    void DrawPictureWithShadow(float x, float y, float lift);
    // The appearing and flash-in looks: shadow and picture each turned and
    // scaled about their middle, then the shine strip at its phase and the
    // glint.
    void DrawWobbling(float lift, float degrees, float scale, float stripPhase);
    void DrawStrip(float x, float y, float phase);
    void DrawTick(float alpha);
    void DrawOffLook();

    float m_restLift = 0.0f;
    Point m_drawPosition;
    Point m_basePosition;
    int m_state = Empty;
    ArtefactPicture* m_artefact = nullptr;
    float m_dropStartTime = 0.0f;
    float m_dropEndTime = 0.0f;
    Point m_dropFrom;
    RectangleTexture* m_cellTexture;
    RectangleTexture* m_cellOffTexture;
    float m_dropProgress = 0.0f;
    Point m_halfCell;
    RectangleTexture* m_tickTexture = nullptr;
    Point m_tickOffset;
    float m_placedAlpha = 0.0f;
    std::unique_ptr<TooltipHelper> m_tooltip;
    std::shared_ptr<const ISpyConstants> m_settings;
    float m_fadeStart = 0.0f;
    float m_fadeDuration = 1.0f;
    float m_fadeOutStart = 0.0f;
    float m_now = 0.0f;
    bool m_wobbles;
    float m_appearStart = 0.0f;
    float m_appearedAt = 0.0f;
    float m_flashProgress = 0.0f;
    float m_appearHold = 0.3f;
    std::unique_ptr<WobbleParams> m_wobble;
    std::unique_ptr<SmoothValue> m_lift;
    Point m_grabPoint;
    float m_dragStart = 0.0f;
    bool m_shineLoops = false;
    bool m_frozenAfterAppear = true;
    bool m_glintRunning = false;
    float m_glintDuration = 2.0f;
    float m_glintTime = 0.0f;
    bool m_offsetBySubstrShift = false;
};
