#pragma once

// Drawing that the country backgrounds share round their own pictures: the
// night's stars, pictures laid at points, and the grey hazes with which the
// rain dulls the horizon and the foreground.

#include "engine/core/value_types.h"

class ParticleEffectGroup;
class ParticleEffectHandle;
class RectangleTexture;

namespace Country {

class LightingKeys;
class SuperCountry;

// Rain raises an amount by its share while it rains: amount + amount *
// factor * the rain's intensity.
float RaisedByRain(float amount, float factor = 1.0f);

// The shared back of every scene: the sky, the stars at their alpha (their
// picture's lower edge at starsY), the sun and the moon, ending in opaque
// white; the clouds follow where the country wants them.
void DrawSky(SuperCountry& country, const RectangleTexture* stars, int starsAlpha, int starsY = 443);
// The sky and then the clouds.
void DrawSkyAndClouds(SuperCountry& country, const RectangleTexture* stars, int starsAlpha, int starsY = 443);
// The sun glow where the sun stands, its rays dimmed by the rain.
void DrawSunGlow(const SuperCountry& country, LightingKeys& sunGlow);

// An effect of the group that runs while `running` holds: started once,
// placed at (x, y) and reset; outside its time finished (it ends by itself)
// and forgotten.
void KeepEffect(ParticleEffectGroup& group, ParticleEffectHandle& effect, bool running, const char* name, float x,
    float y);

// The stars' alpha: 0 outside the night that starts at `start` and lasts
// `length` hours, else sin(hours into the night / length * pi) * 300,
// less the share `dim` (the rain's, where it hides them), clamped to 0..255.
int StarsAlpha(float hour, float start, float length, float dim = 0.0f);

// The picture at a point in a colour; a missing picture draws nothing.
void DrawPicture(const RectangleTexture* picture, int x, int y, const Color& colour = Color::White());
// The day picture over its night picture when day: only while the day
// colour's alpha is above 0.
void DrawWhenDay(const RectangleTexture* picture, int x, int y, const Color& day);

// An untextured band over the screen's width from y0 (colour c0) to y1
// (colour c1).
void DrawBand(float y0, const Color& c0, float y1, const Color& c1);

// The rain's grey haze along the horizon, from y 394 up and fading down to
// y 290, and the rain clouds over it. r: the rain's intensity as the
// country takes it.
void DrawHorizonHaze(SuperCountry& country, float r);

// The rain's layers and its flash over everything, ending in opaque white.
void DrawRainInFront();

// A haze of the tint's colour from `top` to the top of the screen, its
// alpha rising with r to `peak`, and fading below `top` to the bottom (to
// an alpha of at most 10).
void DrawRisingHaze(const Color& tint, int peak, float r, float top);
// The rain's haze over the foreground: grey by the day's alpha, as above.
void DrawForegroundHaze(const Color& day, float r, float top);

} // namespace Country
