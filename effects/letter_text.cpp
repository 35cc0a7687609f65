/*
 * Builds one animated text effect and the word that appears letter by letter. SetKind fills six
 * curves with the keys of a numbered kind. Update advances progress and fires a pending sound
 * once. Draw samples the curves through FrameAt and prints the text twice: first an optional black
 * shadow, then the text itself, each in its own pushed world matrix. LayOutWordInLetters measures
 * a word in one font and gives every letter a print point and a start time. ShowWordInLetters
 * turns each of those letters into a kind-9 LetterText in an effect list.
 */
#include "effects/letter_text.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "gui/controls/control_services.h"

#include <cmath>

void SetSplineKeys(SplinePath<float>& spline, std::initializer_list<float> keys, bool recomputeGradients)
{
    spline.clear();
    for (float key : keys) {
        spline.addKey(key);
    }
    if (recomputeGradients) {
        spline.CalculateGradient(false);
    }
}

int AlphaByte(float value)
{
    // A negated comparison is used so that NaN, which fails every comparison, also returns 0 here;
    // positive infinity is caught by the next test.
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 255.0f) {
        return 255;
    }
    return static_cast<int>(value);
}

LetterText::LetterText(const std::string& shownText, const Point& centre, const Point& printAt, float startTime,
                       float effectRate)
    : GameEffect("LetterText", effectRate)
    , position(centre)
    , text(shownText)
    , printPoint(printAt)
{
    // The start time is turned into progress units. For example, a start of -0.24 s at rate 0.25
    // gives progress -0.06, which reaches 0 after 0.24 s of updates.
    progress = startTime * effectRate;
    // Every effect gets the kind-1 curves at once, so it can be drawn even if no kind is chosen;
    // ShowWordInLetters later replaces them with kind 9.
    SetKind(1);
}

void LetterText::SetKind(int newKind)
{
    kind = newKind;
    angleSpline.clear();
    scaleSpline.clear();
    alphaSpline.clear();
    stretchSpline.clear();
    offsetXSpline.clear();
    offsetYSpline.clear();
    // Only these kinds smooth their offsets; in the others the offset keys
    // keep their values as gradients.
    const bool smoothOffsets = newKind == 1 || newKind == 10 || newKind == 11;
    switch (newKind) {
    case 1:
        SetSplineKeys(scaleSpline, { 0.5f, 1.0f, 1.0f, 1.0f, 0.5f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 1.0f, 1.0f }, true);
        SetSplineKeys(angleSpline, { 0.0f, 0.0f }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f }, smoothOffsets);
        SetSplineKeys(offsetYSpline, { 0.0f, 0.0f }, smoothOffsets);
        break;
    case 2:
        SetSplineKeys(scaleSpline, { 1.0f, 1.0f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 0.8f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 1.2f, 1.0f, 1.01f, 1.02f, 1.5f }, true);
        SetSplineKeys(angleSpline, { 0.0f, 0.0f }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f }, smoothOffsets);
        SetSplineKeys(offsetYSpline, { 0.0f, 0.0f }, smoothOffsets);
        break;
    case 6:
        SetSplineKeys(scaleSpline, { 1.5f, 1.0f, 1.02f, 1.03f, 1.5f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 1.3f, 1.0f, 1.0f, 1.0f, 1.3f }, true);
        SetSplineKeys(angleSpline, { 0.0f, 0.0f }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f }, smoothOffsets);
        SetSplineKeys(offsetYSpline, { 0.0f, 0.0f }, smoothOffsets);
        break;
    case 8:
        SetSplineKeys(scaleSpline, { 0.0f, 1.0f, 1.0f, 1.1f, 2.0f, 5.0f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 1.0f, 1.0f }, true);
        SetSplineKeys(angleSpline, { 0.0f, 0.0f }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f }, smoothOffsets);
        SetSplineKeys(offsetYSpline, { 0.0f, 0.0f }, smoothOffsets);
        break;
    case 9: {
        SetSplineKeys(scaleSpline, { 0.44f, 0.68f, 0.68f, 0.68f, 0.68f, 0.92f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 0.7f, 1.1f, 1.0f, 1.0f, 1.0f, 1.5f }, true);
        // Drawn in this order: turn, then x, then y.
        const float lastAngle = RandomFloat(140.0f) - 70.0f;
        const float lastX = RandomFloat(1400.0f) - 700.0f;
        const float lastY = RandomFloat(1000.0f) - 500.0f;
        // The letter starts turned by 40, holds 0 over the middle keys, then turns to the random
        // last value as it flies off. Kind 9 is not in smoothOffsets, so its offset keys keep
        // their values as gradients.
        SetSplineKeys(angleSpline, { 40.0f, 0.0f, 0.0f, 0.0f, 0.0f, lastAngle }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, lastX }, smoothOffsets);
        SetSplineKeys(offsetYSpline, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, lastY }, smoothOffsets);
        break;
    }
    case 10:
        SetSplineKeys(scaleSpline, { 0.0f, 1.0f, 0.9f, 1.0f, 1.1f, 0.5f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, true);
        SetSplineKeys(angleSpline, { 0.0f, 0.0f }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f }, smoothOffsets);
        // Kind 10 drifts 50 points along y over its run, and its offsets are smoothed.
        SetSplineKeys(offsetYSpline, { 0.0f, 50.0f }, smoothOffsets);
        break;
    case 11:
        SetSplineKeys(scaleSpline, { 0.5f, 1.05f, 1.0f, 1.1f, 0.5f }, true);
        SetSplineKeys(alphaSpline, { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f }, true);
        SetSplineKeys(stretchSpline, { 1.0f, 1.0f }, true);
        SetSplineKeys(angleSpline, { 0.0f, 0.0f }, true);
        SetSplineKeys(offsetXSpline, { 0.0f, 0.0f }, smoothOffsets);
        SetSplineKeys(offsetYSpline, { 0.0f, 0.0f }, smoothOffsets);
        break;
    default:
        // No caller asks for another kind; empty curves keep the text
        // transparent rather than guessing an animation.
        break;
    }
}

void LetterText::SetSound(const std::string& sampleName)
{
    soundName = sampleName;
    pendingSound = true;
}

void LetterText::Update(float dt)
{
    progress += rate * dt;
    // Progress also grows while it is still negative. The sound therefore waits until the delay
    // has run out, and the flag makes sure it plays only once.
    if (pendingSound && progress >= 0.0f) {
        pendingSound = false;
        GUI::PlayControlSample(soundName);
    }
}

LetterText::Frame LetterText::FrameAt(float p) const
{
    Frame frame;
    frame.alpha = AlphaByte(alphaSpline.getGlobalFrame(p) * 255.0f);
    frame.scale = scaleSpline.getGlobalFrame(p);
    // The stretch is pulled halfway back towards 1: a curve value of 1.5 gives 1.25. Draw
    // multiplies x by this and divides y by it, so the area stays the same.
    frame.stretch = (stretchSpline.getGlobalFrame(p) - 1.0f) * 0.5f + 1.0f;
    frame.offsetX = offsetXSpline.getGlobalFrame(p);
    frame.offsetY = offsetYSpline.getGlobalFrame(p);
    frame.angle = angleSpline.getGlobalFrame(p);
    return frame;
}

void LetterText::Print() const
{
    if (attachedText) {
        g_renderDevice.PrintLines(printPoint, attachedText->GetLines(), 1, 2);
    } else {
        g_renderDevice.PrintString(printPoint, text, 1.0f, 2, true);
    }
}

void LetterText::Draw()
{
    // Before a negative start has run out nothing is drawn; from progress 1 on, IsFinished ends
    // the effect.
    if (progress < 0.0f || progress > 1.0f) {
        return;
    }
    const Frame f = FrameAt(progress);
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    if (!noShadow) {
        // Lower, larger and fading faster than the text as the text grows.
        device.PushMatrix();
        // The shadow is pushed 2 × (scale + 5) points along y: 12 at scale 1, 14 at scale 2.
        device.Translate(f.offsetX, f.offsetY - (f.scale + 5.0f) * 2.0f, 0.0f);
        device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
        device.Scale(1.2f * f.scale * f.stretch, 1.2f * f.scale / f.stretch, 1.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, f.angle);
        if (shadowAlphaFont) {
            device.BindFontAlpha(font);
        } else {
            device.BindFont(font);
        }
        // The shadow's opacity falls as the text grows. At alpha 255 and scale 1 it is 255 / 2.2,
        // which AlphaByte cuts to 115; at scale 0.2 it stays 255.
        const float shadowAlpha = static_cast<float>(f.alpha) / (1.5f * f.scale + 0.7f);
        device.SetColor(Color(0, 0, 0, static_cast<uint8_t>(AlphaByte(shadowAlpha))));
        Print();
        device.PopMatrix();
    }
    // The text pass works in the outer matrix that was pushed earlier, since the shadow's own
    // matrix has already been popped.
    device.Translate(static_cast<float>(position.x) + f.offsetX, static_cast<float>(position.y) + f.offsetY, 0.0f);
    device.Scale(f.scale * f.stretch, f.scale / f.stretch, 1.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, f.angle);
    device.SetAlphaByte(f.alpha);
    // Attached lines are printed without binding a font here. Plain text binds the plain form
    // again, which also undoes any alpha form the shadow pass bound.
    if (!attachedText) {
        device.BindFont(font);
    }
    Print();
    device.PopMatrix();
}

std::vector<WordLetter> LayOutWordInLetters(const std::string& text)
{
    RenderDevice& device = g_renderDevice;
    // Widths are measured in the font the letters are drawn with. The font stays bound after this
    // call.
    device.BindFont("LevelComplete");
    const int n = static_cast<int>(text.size());
    const int half = n / 2;
    const int wordWidth = device.GetTextWidth(text);
    std::vector<WordLetter> letters;
    letters.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // This maps i to a letter index k. For 5 letters, half is 2, so i = 0..4 gives k = 1, 0,
        // 2, 3, 4. For one letter, half is 0 and k is 0.
        const int k = i < half ? half - 1 - i : i;
        WordLetter letter;
        letter.letter = text.substr(static_cast<size_t>(k), 1);
        const int letterWidth = device.GetTextWidth(letter.letter);
        const int throughLetter = device.GetTextWidth(text.substr(0, static_cast<size_t>(k) + 1));
        // The width up to and including letter k, minus half that letter's width, gives the
        // letter's centre from the word's left edge. Subtracting half the word's width then
        // centres it. With a 100-point word of 20-point letters, k = 2 gives 6 - 50 - 10 + 60 = 6.
        // Integer division rounds each half down.
        letter.printPoint = Point(3 * k - wordWidth / 2 - letterWidth / 2 + throughLetter, 0);
        letter.startTime = -0.08f * static_cast<float>(k);
        letters.push_back(std::move(letter));
    }
    return letters;
}

void ShowWordInLetters(GameEffectSequence& list, const std::string& text, const std::string& sound)
{
    for (const WordLetter& letter : LayOutWordInLetters(text)) {
        // The centre is fixed, and at rate 0.25 each letter runs for 4 s after its delay.
        auto effect = std::make_unique<LetterText>(letter.letter, Point(490, 300), letter.printPoint,
                                                   letter.startTime, 0.25f);
        effect->SetFont("LevelComplete");
        if (!sound.empty()) {
            effect->SetSound(sound);
        }
        // The kind is set last: SetKind only rebuilds the curves, so the font and sound set above
        // are kept.
        effect->SetKind(9);
        list.push_back(std::move(effect));
    }
}
