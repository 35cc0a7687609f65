#pragma once

// The words and numbers that pop up on the match-3 field: one animated text
// whose scale, opacity, stretch, turn and offsets follow six curves chosen
// by a numbered kind, and the word that is revealed one letter at a time.

#include "effects/game_effect.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class RichText;

// Replaces the keys of a curve, spread evenly over 0..1. With
// `recomputeGradients` false every key keeps its value as its gradient, which
// is what gives some of the animations their overshoot.
void SetSplineKeys(SplinePath<float>& spline, std::initializer_list<float> keys, bool recomputeGradients);

// An alpha as a byte: the integer part of the value, kept within 0..255
// (also for values that are not finite).
int AlphaByte(float value);

// One animated text: a whole message, one letter of a word, or an attached
// block of formatted text. The curves run over `progress`, which grows by
// `rate` per second; the text shows while progress is within 0..1.
class LetterText : public GameEffect {
public:
    // The start time is 0 or negative: a negative one delays the animation
    // by as many seconds. The effect starts with kind 1.
    LetterText(const std::string& text, const Point& position, const Point& printPoint, float startTime,
               float rate);

    // Empties the six curves and gives them the keys of the kind: 1, 2, 6, 8,
    // 9, 10 or 11. Kind 9 draws its last turn and offsets at random here, so
    // that the letters of one word fly apart differently.
    void SetKind(int newKind);
    // The font of both passes.
    void SetFont(const std::string& fontName) { font = fontName; }
    // The sample plays once, at the first update at which the animation has
    // started. An unknown name plays nothing.
    void SetSound(const std::string& sampleName);
    void DisableShadow() { noShadow = true; }
    // The shadow pass prints with the font's alpha form: in black shaped by
    // the glyphs, whatever colours the glyph picture holds.
    void SetShadowAlphaFont() { shadowAlphaFont = true; }
    // From now on the formatted lines are printed instead of the text; the
    // effect keeps them alive.
    void AttachObject(std::shared_ptr<RichText> richText) { attachedText = std::move(richText); }

    void Update(float dt) override;
    bool IsFinished() override { return killed || progress >= 1.0f; }
    void Draw() override;

    Point position;
    std::string text;
    SplinePath<float> angleSpline;
    SplinePath<float> scaleSpline;
    SplinePath<float> alphaSpline;
    SplinePath<float> stretchSpline;
    SplinePath<float> offsetXSpline;
    SplinePath<float> offsetYSpline;
    // Where the text is printed inside the turned and scaled frame: (0, 0)
    // centres it on `position`.
    Point printPoint;
    int kind = 1;
    std::string font = "TextInPanel17";
    bool noShadow = false;
    bool shadowAlphaFont = false;
    bool pendingSound = false;
    std::string soundName;
    std::shared_ptr<RichText> attachedText;

protected:
    // The curves' values at the present progress, as both passes use them.
    struct Frame {
        int alpha = 0; // 0..255
        float scale = 0.0f;
        float stretch = 1.0f; // half the curve's distance from 1, plus 1
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float angle = 0.0f;
    };
    Frame FrameAt(float p) const;

private:
    void Print() const;
};

// One letter of a word written in letters: the character, where it is
// printed from the word's centre and its start time.
struct WordLetter {
    std::string letter;
    Point printPoint;
    float startTime = 0.0f;
};

// The letters of a word in the font "LevelComplete", in the order in which
// they are made: from the middle leftwards, then from the middle rightwards.
// They stand 3 points further apart than the font spaces them and start left
// to right 0.08 s apart. An empty text has none.
std::vector<WordLetter> LayOutWordInLetters(const std::string& text);

// The end-of-level word ("TimeIsOut", "LevelComplete"): one kind-9 letter
// per character in the font "LevelComplete" around (490, 300), appended to
// the list from the middle leftwards, then from the middle rightwards. The
// letters stand 3 points further apart than the font spaces them and start
// left to right 0.08 s apart; every letter plays the sample, when one is
// named, as it starts. An empty text makes no letters.
void ShowWordInLetters(GameEffectSequence& list, const std::string& text, const std::string& sound);
