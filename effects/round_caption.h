#pragma once

// The caption that announces the player's round at a level's start: the
// word for round, a blank and the number. Its letters fly in one after
// another from scattered points, turning and brightening; after a pause they
// turn away from both ends towards the middle, shrink to nothing under a
// flickering glow and leave a few sparks behind.

#include "effects/effect_observer.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <string>
#include <vector>

class RectangleTexture;

struct RoundCaptionLetter {
    Point startOffset; // where the letter flies in from, from its place
    float placeX = 0.0f; // left edge from the caption's centre
    float placeY = 0.0f; // height above the reference point
    float exit = 0.0f; // the turning away; starts negative
    float vanish = 0.0f; // starts below `exit`
    bool vanishing = false;
    float shrink = 0.0f;
    std::string glyph;
    float appear = 0.0f; // starts negative: the letter's delay
    bool dotDone = false; // no spark (any more)
    bool bindsFont = false; // the first letter binds the font for each pass
    std::string fontName = "Round";
    float startAlpha = 0.0f;
    int glyphWidth = 0;
    int lineHeight = 0;
};

// A plain object of its owner (the match-3 field, the hidden-object level's
// start), which starts it, updates it with the frame time and draws it until
// it reports itself finished. Only Draw decides that it has finished, so a
// caption that is never drawn never finishes.
class RoundCaption {
public:
    // At (500, 250), started with speed 1.0 and delay 2.0. The sparks are
    // effects of the observer given.
    explicit RoundCaption(Core::EffectObserver& observer = Core::effectObserver);
    // Destroys the sparks with their group.
    ~RoundCaption();

    RoundCaption(const RoundCaption&) = delete;
    RoundCaption& operator=(const RoundCaption&) = delete;

    // Rebuilds the caption from the text "Round" and the active player's
    // round, and starts it again. The delay is in units of the letters'
    // parameter, which grows by `speed` per second.
    void Start(float newSpeed, float delay);
    void SetPosition(const Point& point) { position = point; }
    void Update(float dt);
    // Draws and decides whether the caption has finished.
    void Draw();
    bool IsFinished() const { return finished; }

    const std::string& GetText() const { return text; }
    const Point& GetPosition() const { return position; }
    const std::vector<RoundCaptionLetter>& GetLetters() const { return letters; }
    const ParticleEffectGroup& GetSparks() const { return sparks; }

private:
    // The transforms the three passes share, up to the letter's turn.
    void ApplyFlyIn(const RoundCaptionLetter& letter) const;
    float TurnOf(const RoundCaptionLetter& letter) const;
    // Scales by the letter's shrink once it vanishes; else the caption is
    // not finished.
    void ApplyVanishing(const RoundCaptionLetter& letter);
    void TranslateToCentreOf(const RoundCaptionLetter& letter) const;
    // The shadows of the letters, or the letters themselves.
    void DrawLetterPass(bool shadow);

    std::string text;
    Point position;
    SplinePath<float> angleSpline;
    SplinePath<float> shrinkSpline;
    bool finished = false;
    std::vector<RoundCaptionLetter> letters;
    RectangleTexture* lightTexture = nullptr;
    ParticleEffectGroup sparks;
    float speed = 1.0f;
    float total = 0.0f; // drives the glow's flicker
};
