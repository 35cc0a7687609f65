/*
 * Helpers that the country backgrounds call while drawing and updating. DrawSky and
 * DrawSkyAndClouds draw the sky: the gradient, the stars, the sun and the moon, and the clouds if
 * asked. DrawSunGlow places the glow on the evaluated sun, and KeepEffect keeps a particle effect
 * alive only inside a time window. StarsAlpha gives the stars' alpha over a night window, and the
 * grey rain hazes are built from untextured gradient bands. None of these functions keeps state of
 * its own; they act on the country, the global render device and the rain, and several reset the
 * colour to white or turn texturing back on so the next draw starts from a known state.
 */
#include "countries/scenery.h"

#include "countries/sun_glow.h"
#include "countries/super_country.h"
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

constexpr float kSceneryPi = 3.1415925f;

} // namespace

float RaisedByRain(float amount, float factor)
{
    // With a rain reduction of 0.5 and factor 1, an amount of 10 becomes 15; with a reduction of 0
    // it comes back unchanged.
    return amount + amount * factor * SuperCountry::RainReduction();
}

void DrawSky(SuperCountry& country, const RectangleTexture* stars, int starsAlpha, int starsY)
{
    RenderDevice& device = g_renderDevice;
    device.SetColor(Color::White());
    country.sky.Draw();
    DrawPicture(stars, 0, starsY, Color::FromAlpha(static_cast<uint8_t>(starsAlpha)));
    // White again after the stars, so the stars' alpha colour does not tint the sun and moon.
    device.SetColor(Color::White());
    country.skyLights.Draw();
}

void DrawSkyAndClouds(SuperCountry& country, const RectangleTexture* stars, int starsAlpha, int starsY)
{
    DrawSky(country, stars, starsAlpha, starsY);
    country.DrawClouds();
}

void DrawSunGlow(const SuperCountry& country, LightingKeys& sunGlow)
{
    const FPoint sun = country.skyLights.GetSunPosition();
    sunGlow.SetPosition(sun.x, sun.y);
    sunGlow.Draw(SuperCountry::RainReduction());
}

void KeepEffect(ParticleEffectGroup& group, ParticleEffectHandle& effect, bool running, const char* name, float x,
    float y)
{
    if (running) {
        // A new effect is made only when the handle has stopped running, so calling this every
        // frame inside the window keeps one effect instead of stacking new ones.
        if (!effect.IsRunning()) {
            effect = Core::effectObserver.CreateEffect(&group, name);
            // If the handle holds no effect after creation, nothing is placed and the next call
            // tries again.
            if (ParticleEffect* started = effect.Get()) {
                started->posX = x;
                started->posY = y;
                started->Reset();
            }
        }
    } else {
        if (ParticleEffect* started = effect.Get()) {
            started->Finish();
        }
        // The handle is emptied so the next running window starts a fresh effect.
        effect = ParticleEffectHandle();
    }
}

int StarsAlpha(float hour, float start, float length, float dim)
{
    // Hours wrap past midnight: for a night starting at 20, hour 2 is 6 hours in.
    float into = hour - start;
    if (into < 0.0f) {
        into += 24.0f;
    }
    if (into >= length) {
        return 0;
    }
    // With start 20 and length 10, hour 1 is 5 hours in, so sin(pi/2) * 300 = 300, clamped to 255.
    // With dim 0.5 the result is 150.
    const int alpha = static_cast<int>(std::sin(into / length * kSceneryPi) * 300.0f * (1.0f - dim));
    return std::min(255, std::max(0, alpha));
}

void DrawPicture(const RectangleTexture* picture, int x, int y, const Color& colour)
{
    if (picture == nullptr) {
        return;
    }
    g_renderDevice.SetColor(colour);
    picture->Bind();
    picture->Draw(Point(x, y));
}

void DrawWhenDay(const RectangleTexture* picture, int x, int y, const Color& day)
{
    if (day.a > 0) {
        DrawPicture(picture, x, y, day);
    }
}

void DrawBand(float y0, const Color& c0, float y1, const Color& c1)
{
    RenderDevice& device = g_renderDevice;
    device.EnableTexture(false);
    // The quad spans x 0 to 800, the full width, with its first two corners at y0 and its last two
    // at y1, so the colour grades only vertically.
    const glm::vec3 corners[4] = {
        glm::vec3(0.0f, y0, 0.0f),
        glm::vec3(800.0f, y0, 0.0f),
        glm::vec3(0.0f, y1, 0.0f),
        glm::vec3(800.0f, y1, 0.0f),
    };
    const Color colours[4] = { c0, c0, c1, c1 };
    device.DrawQuad(corners, colours, 0.0f, 1.0f, 0.0f, 1.0f);
    device.EnableTexture(true);
}

void DrawHorizonHaze(SuperCountry& country, float r)
{
    const Color c0(100, 100, 100, static_cast<uint8_t>(LerpClampedInt(0, 100, r)));
    const Color c1(100, 100, 100, 0);
    // The first band is a flat c0 from 394 to 600. The second fades from c0 at 394 to fully
    // transparent at 290.
    DrawBand(394.0f, c0, 600.0f, c0);
    DrawBand(394.0f, c0, 290.0f, c1);
    // The rain clouds get r scaled to 0..255 and rounded up, so any rain above 0 gives them at
    // least 1.
    country.DrawRainClouds(std::ceil(r * 255.0f));
}

void DrawRainInFront()
{
    rain.DrawRain();
    rain.DrawFlash();
    g_renderDevice.SetColor(Color::White());
}

void DrawRisingHaze(const Color& tint, int peak, float r, float top)
{
    const Color c0(tint.r, tint.g, tint.b, static_cast<uint8_t>(LerpClampedInt(0, peak, r)));
    const Color c1(tint.r, tint.g, tint.b, static_cast<uint8_t>(LerpClampedInt(0, 10, r)));
    DrawBand(top, c0, 600.0f, c0);
    DrawBand(top, c0, 0.0f, c1);
}

void DrawForegroundHaze(const Color& day, float r, float top)
{
    const int a = day.a;
    // At full day (alpha 255) the grey is 141 and the peak is 80. At night (alpha 0) the grey is
    // 50 and the peak is 107, so the night haze is darker and denser.
    const uint8_t g = static_cast<uint8_t>(a * 91 / 255 + 50);
    DrawRisingHaze(Color(g, g, g, 255), 107 - a * 27 / 255, r, top);
}

} // namespace Country
