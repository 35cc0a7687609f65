/*
 * Shows the caption "Round N" one letter at a time. Start builds a letter record for each
 * non-space character, with a staggered negative appear time, a random offset to fly in from, and
 * exit and vanish times. Update advances every letter's parameters by speed times dt and starts a
 * spark dot for some vanishing letters. Draw draws a shadow pass, a letter pass, then an additive
 * glow over vanishing letters, and then the sparks. finished is set true at the start of each Draw
 * and cleared by any letter still in play, so it is meaningful only after a Draw.
 */
#include "effects/round_caption.h"

#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kFont = "Round";
// A letter brightens within this much of its parameter and flies in within
// the next.
const float kBrightenSpan = 0.23f;
// These spans are measured in units of the letter's appear parameter.
const float kFlyInSpan = 0.3f;

// From the letter's random start opacity to 1 over the brightening span.
float OpacityOf(const RoundCaptionLetter& letter)
{
    // The cosine ease goes from startAlpha at appear 0 to 1 at 0.23. Halfway through, at 0.115,
    // the blend weight is 1 − cos(π/4) ≈ 0.29.
    const float a = letter.appear;
    if (a >= 0.0f && a < kBrightenSpan) {
        return LerpClamped(letter.startAlpha, 1.0f, 1.0f - std::cos(a / kBrightenSpan * kPi / 2.0f));
    }
    return 1.0f;
}

bool IsFlyingIn(const RoundCaptionLetter& letter) { return letter.appear > 0.0f && letter.appear < kFlyInSpan; }

} // namespace

RoundCaption::RoundCaption(Core::EffectObserver& observer)
    : position(500, 250)
    , sparks(observer)
{
    // The turn ends at 150 as exit nears 1, and the shrink scale falls to 0 as shrink nears 1.
    SetSplineKeys(angleSpline, { 0.0f, 0.0f, 0.0f, 150.0f }, true);
    SetSplineKeys(shrinkSpline, { 1.0f, 1.0f, 1.0f, 0.0f }, true);
    lightTexture = Core::g_resourceManager.GetTexture("#Light");
    // The constructor starts a caption right away, with speed 1 and a delay of 2.
    Start(1.0f, 2.0f);
}

RoundCaption::~RoundCaption() { sparks.Destroy(); }

void RoundCaption::Start(float newSpeed, float delay)
{
    finished = false;
    speed = newSpeed;
    letters.clear();
    RenderDevice& device = g_renderDevice;
    device.BindFont(kFont);
    text = TextTable::GetText("Round") + " " + std::to_string(gameInfo.getRound());
    const int n = static_cast<int>(text.size());
    const int width = device.GetTextWidth(text);
    const int lineHeight = device.GetBoundFont().lineHeight;
    // q starts at −50 and grows by 5 for each character, so left letters fly in from further left.
    // For example, character 12 has q 10, and its x offset is q plus −5 to 4.
    int q = -50;
    for (int i = 0; i < n; ++i, q += 5) {
        if (text[static_cast<size_t>(i)] == ' ') {
            continue;
        }
        RoundCaptionLetter letter;
        // placeX is the width of the text before the letter minus half the total width, which
        // centres the caption on position.
        letter.placeX = static_cast<float>(device.GetTextWidth(text.substr(0, static_cast<size_t>(i))) - width / 2);
        letter.placeY = 16.0f;
        const int offsetX = RandomInt(10) - 5 + q;
        const int offsetY = RandomInt(60) - 30;
        letter.startOffset = Point(offsetX, offsetY);
        // Each character appears 0.05 later than the one before; a delay of 2 gives character 3 an
        // appear of −2.15.
        letter.appear = -delay - 0.05f * static_cast<float>(i);
        letter.glyph = text.substr(static_cast<size_t>(i), 1);
        letter.glyphWidth = device.GetTextWidth(letter.glyph);
        letter.lineHeight = lineHeight;
        // With a 3 in 5 chance the dot counts as already done, so about 2 letters in 5 fire a
        // spark.
        letter.dotDone = RandomInt(5) < 3;
        // The ends of the caption turn away first, the middle last.
        letter.exit = std::max(-1.0f - 0.08f * static_cast<float>(i), -1.0f - 0.08f * static_cast<float>(n - 1 - i));
        // For n 8, letter 0 gets exit max(−1.0, −1.56) = −1.0, while letter 3 gets max(−1.24,
        // −1.32) = −1.24. Vanishing begins 0.5 to 0.8 after exit.
        letter.vanish = letter.exit - (0.5f + RandomFloat(0.3f));
        letter.vanishing = false;
        letter.shrink = 0.0f;
        // Only the first letter binds the font; the others rely on it staying bound for the rest
        // of the pass.
        letter.bindsFont = letters.empty();
        letter.startAlpha = RandomFloat(0.5f);
        letters.push_back(letter);
    }
}

void RoundCaption::Update(float dt)
{
    const float step = speed * dt;
    // total drives the glow's flicker.
    total += step;
    for (RoundCaptionLetter& letter : letters) {
        const float before = letter.appear;
        letter.appear += step;
        // Until a letter has appeared, only its appear value moves. In the frame where appear
        // crosses 0, exit and vanish do not advance yet.
        if (before < 0.0f) {
            continue;
        }
        // Once exit reaches 0 it runs at 0.7 speed, and it stops at 1, the end of the angle
        // spline.
        letter.exit += letter.exit < 0.0f ? step : 0.7f * step;
        letter.exit = std::min(letter.exit, 1.0f);
        letter.vanish += step;
        if (letter.vanish >= 0.0f) {
            letter.vanishing = true;
            // A letter without its dot fires one spark, at most once, after its shrink passes 0.5.
            if (letter.shrink > 0.5f && !letter.dotDone) {
                letter.dotDone = true;
                const ParticleEffectHandle handle = sparks.StartEffect("OneWildDot");
                if (ParticleEffect* dot = handle.Get()) {
                    // k is the same growth factor the letter pass uses, so the spark appears where
                    // the letter is drawn.
                    const float k = (letter.appear - kBrightenSpan) * 0.075f + 1.0f;
                    dot->posX = letter.placeX * k + static_cast<float>(letter.glyphWidth / 2 + position.x);
                    dot->posY = letter.placeY * k - 10.0f + static_cast<float>(letter.lineHeight / 2 + position.y);
                    dot->Reset();
                }
            }
        }
        if (letter.vanishing) {
            // Shrink runs at double speed, so it reaches 1 after 0.5 units of step.
            letter.shrink += 2.0f * step;
        }
    }
}

void RoundCaption::TranslateToCentreOf(const RoundCaptionLetter& letter) const
{
    g_renderDevice.Translate(static_cast<float>(letter.glyphWidth / 2 + position.x),
        static_cast<float>(letter.lineHeight / 2 + position.y), 0.0f);
}

void RoundCaption::ApplyFlyIn(const RoundCaptionLetter& letter) const
{
    if (!IsFlyingIn(letter)) {
        return;
    }
    const float u = letter.appear / kFlyInSpan;
    g_renderDevice.Translate(LerpClamped(static_cast<float>(letter.startOffset.x), 0.0f, u),
        LerpClamped(static_cast<float>(letter.startOffset.y), 0.0f, u), 0.0f);
}

float RoundCaption::TurnOf(const RoundCaptionLetter& letter) const
{
    if (letter.exit >= 0.0f) {
        return angleSpline.getGlobalFrame(letter.exit);
    }
    if (IsFlyingIn(letter)) {
        return LerpClamped(30.0f, 0.0f, ease(letter.appear / kFlyInSpan, 0.3f, 0.3f));
    }
    return 0.0f;
}

void RoundCaption::ApplyVanishing(const RoundCaptionLetter& letter)
{
    if (!letter.vanishing) {
        // Any letter that is not yet vanishing keeps the caption unfinished.
        finished = false;
        return;
    }
    // The scale is kept non-negative.
    const float s = std::max(shrinkSpline.getGlobalFrame(std::min(letter.shrink, 1.0f)), 0.0f);
    g_renderDevice.Scale(s, s, 1.0f);
}

void RoundCaption::DrawLetterPass(bool shadow)
{
    RenderDevice& device = g_renderDevice;
    for (const RoundCaptionLetter& letter : letters) {
        const float a = letter.appear;
        const float f = OpacityOf(letter);
        float k = 0.0f;
        if (shadow) {
            // Larger, lower and faint: the letter's shadow.
            if (letter.bindsFont) {
                // Only the first letter binds the font for this pass.
                device.BindFontAlpha(letter.fontName);
            }
            // The shadow's k uses 0.7 as its base where the letter uses 1.0. Both grow by 0.075
            // for each unit of appear past 0.23, so at appear 1.23 the shadow's k is 0.775 and its
            // scale is 1.7 × 0.775.
            k = (a - kBrightenSpan) * 0.075f + 0.7f;
            device.SetColor(Color(0, 0, 0, static_cast<uint8_t>(LerpClampedInt(0, 50, f))));
        } else {
            if (letter.bindsFont) {
                device.BindFont(letter.fontName);
            }
            k = (a - kBrightenSpan) * 0.075f + 1.0f;
            device.SetAlphaByte(LerpClampedInt(0, 255, f));
        }
        device.PushMatrix();
        TranslateToCentreOf(letter);
        const float scale = shadow ? 1.7f * k : k;
        device.Scale(scale, scale, 1.0f);
        // The shadow is lifted by 5k², so it rises as the letter grows.
        device.Translate(letter.placeX, shadow ? letter.placeY - 5.0f * k * k : letter.placeY, 0.0f);
        ApplyFlyIn(letter);
        device.Rotate(0.0f, 0.0f, 1.0f, TurnOf(letter));
        ApplyVanishing(letter);
        device.Translate(static_cast<float>(-letter.glyphWidth / 2), static_cast<float>(-letter.lineHeight / 2), 0.0f);
        // A letter that has not yet appeared gets its transforms but prints nothing.
        if (a >= 0.0f) {
            device.PrintString(0, 0, letter.glyph, 1.0f, 0, true);
        }
        device.PopMatrix();
    }
}

void RoundCaption::Draw()
{
    RenderDevice& device = g_renderDevice;
    // finished starts true each draw; any letter still in play clears it.
    finished = true;
    device.SetMatrixMode(RenderDevice::World);

    DrawLetterPass(true);
    DrawLetterPass(false);

    // The glow over vanishing letters, added to what is below.
    device.SetBlendMode(2);
    // Blend mode 2 is set before this, so the glow adds onto what is already drawn.
    if (lightTexture != nullptr) {
        lightTexture->Bind();
    }
    for (size_t index = 0; index < letters.size(); ++index) {
        const RoundCaptionLetter& letter = letters[index];
        const int j = static_cast<int>(index);
        const float k = (letter.appear - kBrightenSpan) * 0.075f + 1.0f;
        device.PushMatrix();
        TranslateToCentreOf(letter);
        device.Scale(k, k, 1.0f);
        device.Translate(letter.placeX, letter.placeY, 0.0f);
        ApplyFlyIn(letter);
        // The glow shows only from the start of vanishing until vanish reaches 0.55.
        if (letter.vanishing && letter.vanish < 0.55f) {
            finished = false;
            const float v = ClampFloat(0.0f, 1.0f, shrinkSpline.getGlobalFrame(letter.shrink));
            const float e = 1.0f - v;
            const float jf = static_cast<float>(j);
            // The product of two per-letter sines, each with its own frequency taken from j, keeps
            // the flicker between 0.1 and 0.9.
            const float flicker = std::sin(static_cast<float>((3 * j % 17) * 2 + 3) * total + 50.0f * jf) * 0.4f
                    * std::sin(static_cast<float>((20 * j % 13) * 3 + 2) * total - 30.0f * jf)
                + 0.5f;
            const float g = ClampFloat(0.0f, 1.0f, flicker);
            const float glowScale = 0.6f * v + 0.3f * g + 0.15f;
            device.Scale(glowScale, glowScale, 1.0f);
            // The glow alpha is g × (1 − v). As the shrink spline drops towards 0, the glow
            // brightens while the letter shrinks away.
            device.SetAlphaByte(LerpClampedInt(0, 255, g * e));
            device.Translate(static_cast<float>(-letter.glyphWidth / 2), static_cast<float>(-letter.lineHeight / 2),
                0.0f);
            if (lightTexture != nullptr) {
                lightTexture->Draw(Point(-lightTexture->GetPictureWidth() / 2, -lightTexture->GetPictureHeight() / 2));
            }
        }
        device.PopMatrix();
    }
    // Blending is set back to mode 0 before the sparks are drawn.
    device.SetBlendMode(0);
    sparks.DrawAll();
}
