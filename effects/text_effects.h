#pragma once

// The fixed text effects of the match-3 field: the chain picture, the rising
// points of a run, the coins counted at a level's end and the "Ready" and
// "Go" of the level's intro. A picture or font that cannot be found was
// logged by its lookup; the effect then draws without it and still runs its
// time, its sample and its end.

#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <string>

class RectangleTexture;

// A chain picture turning in, pulsing and fading, with a shadow once it is
// large enough; about 2.2 s.
class ComboText : public GameEffect {
public:
    // The picture may be null; width and height are its picture size.
    ComboText(const std::string& text, const Point& position, RectangleTexture* picture, int width, int height);

    void Update(float dt) override { progress += rate * dt; }
    bool IsFinished() override { return killed || progress >= 1.0f; }
    void Draw() override;

    std::string text;
    Point position;
    RectangleTexture* picture;
    int width;
    int height;
    SplinePath<float> scaleSpline;
    SplinePath<float> alphaSpline;
    // Its gradients stay as added, so the picture swings past upright once.
    SplinePath<float> angleSpline;

private:
    void DrawPicture() const;
};

// "+N" in the font "scores", rising 20 points over about 1.1 s, the larger
// the longer the chain.
class ScoreLevitation : public GameEffect {
public:
    // The field passes true; false runs 1.2 times faster and swells once
    // more before it goes.
    ScoreLevitation(const std::string& text, const Point& position, int chain, bool steady);

    void Update(float dt) override { progress += rate * dt; }
    bool IsFinished() override { return killed || progress >= 1.0f; }
    void Draw() override;

    std::string text;
    Point position;
    float textScale;
    SplinePath<float> scaleSpline;
    SplinePath<float> alphaSpline;
};

// "+", a coin and a number, centred on the position and animated like the
// kind-10 points of a LetterText (whose name it carries).
class MoneyScoreText : public LetterText {
public:
    MoneyScoreText(const std::string& text, const Point& position, const Point& printPoint, float startTime,
                   float rate);

    void Draw() override;

    RectangleTexture* coin;
};

// "Ready" or "Go" with a dark halo and a glare sweeping over it, 1.67 s
// after its delay; its end fades the game music in. It ends only by running
// out, never by being killed.
class GoText : public GameEffect {
public:
    // A negative start time is a delay in seconds. The picture may be null.
    GoText(float startTime, RectangleTexture* picture, int x, int y, const std::string& sampleName);

    void Update(float dt) override;
    bool IsFinished() override;
    void Draw() override;

    RectangleTexture* picture;
    Point position;
    std::string sampleName; // emptied once it has played
    SplinePath<float> alphaSpline; // already 0..255
    SplinePath<float> scaleSpline;
};
