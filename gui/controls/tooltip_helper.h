#pragma once

#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "engine/render/rich_text.h"

#include <string>

class RectangleTexture;

// The framed, shaded box of text that many widgets show beside a point of
// theirs. The owner places it, calls Show and Hide from its mouse handling and
// Update and Draw every frame. It shows after a delay, fades in and out in a
// tenth of a second, turns to the left near the right edge of the screen, and
// may be exclusive: showing one exclusive tooltip takes the place of the one
// shown before.
class TooltipHelper {
public:
    // The room kept on the four sides, in the order left, right, bottom, top.
    struct Sides {
        int left = 0;
        int right = 0;
        int bottom = 0;
        int top = 0;
    };

    // frameId: the resource id of the frame picture ("#HintWindow",
    // "#ArtefactTooltip" or another, which has no slices and no margins).
    // popUp: the box grows and fades in while it shows; without it the box is
    // drawn whole whatever its progress.
    TooltipHelper(const std::string& text, const Point& anchor, const Point& offset, const Point& flipOffset,
        int initialWidth, const std::string& frameId, bool popUp);
    ~TooltipHelper();
    TooltipHelper(const TooltipHelper&) = delete;
    TooltipHelper& operator=(const TooltipHelper&) = delete;

    // The text in the tooltip's font, wrapped to the initial width less the
    // margins; the width follows the text.
    void SetText(const std::string& text);
    void SetRichText(const RichText& text);
    // Also applied to the current text.
    void SetFont(const std::string& name);
    void SetPosition(const Point& anchor);
    void ShowAt(const Point& anchor);
    void SetShowDelay(float seconds) { m_showDelay = seconds; }
    // Also makes the tooltip exclusive.
    void SetHideDelay(float seconds);
    void SetSilent(bool silent) { m_silent = silent; }
    void SetFlipped(bool always) { m_alwaysFlipped = always; }
    // The box becomes this wide at once, and the next text is wrapped to it.
    void SetWidth(int width);
    // Room added to the drawn box beyond the text's.
    void SetExtraSize(int width, int height);

    void Show();
    void Hide();
    void Update(float dt);
    void Draw();
    // Inside the rectangle last drawn, before any mirroring; the right and
    // top edges are outside.
    bool Contains(const Point& p) const;

    int GetHeight() const;
    int GetWidth() const { return m_width; }
    int GetExtraWidth() const { return m_extraWidth; }
    const Sides& GetSlices() const { return m_slices; }
    float GetProgress() const { return m_progress; }
    bool IsShowing() const { return m_showing; }
    bool IsDelayRunning() const { return m_delayRunning; }
    const Rect& GetDrawnRect() const { return m_drawnRect; }
    const RichText& GetText() const { return m_text; }
    const Point& GetAnchor() const { return m_anchor; }

    // The exclusive tooltip shown now, or null.
    static TooltipHelper* GetCurrentExclusive() { return s_currentExclusive; }
    // Forgets the exclusive tooltip shown now, so that tests start afresh.
    static void ResetShared() { s_currentExclusive = nullptr; }

private:
    void Measure();
    // The box's height without the extra height.
    int BoxHeight() const;
    // Back to fully hidden at once, with nothing running.
    void ResetToHidden();

    std::string m_fontName = "Tutorial";
    RichText m_text;
    Point m_anchor;
    Point m_offset;
    Point m_flipOffset;
    int m_flipAxis = 0;
    int m_initialWidth = 0;
    int m_width = 0;
    RectangleTexture* m_frame = nullptr;
    RectangleTexture* m_shade = nullptr;
    Sides m_slices;
    Sides m_margins;
    Rect m_drawnRect = Rect(-1, -1, -1, -1);
    Point m_shadeOffset = Point(10, -15);
    SplinePath<float> m_scaleCurve;
    SplinePath<float> m_alphaCurve;
    float m_progress = 0.0f;
    float m_fadeFrom = 0.0f;
    float m_fadeTo = 0.0f;
    float m_fadeElapsed = 0.0f;
    bool m_animating = false;
    bool m_showing = false;
    bool m_delayRunning = false;
    float m_delayElapsed = 0.0f;
    float m_currentDelay = 0.0f;
    float m_showDelay = 0.0f;
    float m_hideDelay = 0.0f;
    int m_extraWidth = 0;
    int m_extraHeight = 0;
    bool m_silent = false;
    bool m_alwaysFlipped = false;
    bool m_exclusive = false;

    static TooltipHelper* s_currentExclusive;
};

// A frame picture stretched over a rectangle in nine pieces: the corners keep
// their size, the edges and the middle stretch. Nothing for a missing picture.
void DrawSlicedFrame(const RectangleTexture* texture, const Rect& rect, const TooltipHelper::Sides& slices);
// The same with the cuts taken from another picture's sizes, as a shade is
// cut where its frame is; nothing when either picture is missing.
void DrawSlicedFrame(const RectangleTexture* texture, const RectangleTexture* measure, const Rect& rect,
    const TooltipHelper::Sides& slices);
