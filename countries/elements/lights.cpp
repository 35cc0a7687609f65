/*
 * Reads and animates the background lights, flames and lit windows, each switched by the hour of
 * the day. A LightProjector flickers along a random closed spline, fades in and out of its hour
 * window, and can swing about a pivot. A Flame starts and finishes a particle effect through its
 * owner widget. The lights of the flames are added to the caller's light list, using each flame's
 * burning hours. A LitWindow picks a random evening schedule each afternoon unless its times are
 * fixed, and draws its part of a shared picture at a brightness of 0..255.
 */
#include "countries/elements/lights.h"

#include "countries/background_file.h"
#include "countries/sun_glow.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/widget.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

// Lights fade fully in half a second, windows in a quarter.
constexpr float kLightFadeRate = 2.0f;
// At 2 per second a flame's glow goes from 0 to 1 in half a second.
constexpr float kFlameGlowRate = 2.0f;
// This is in alpha units of 0..255, so a window lights fully in about a quarter of a second.
constexpr float kWindowLightRate = 1024.0f;
// The file counts a negative y from the top of the screen.
constexpr int kScreenTop = 599;

// For example, y = -100 becomes 499, while 0 and positive values are kept.
int FromTop(int y) { return y < 0 ? y + kScreenTop : y; }

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// A light of its own window, or of its flame's when ownWindow is false.
bool ReadLight(const tinyxml2::XMLElement* e, const DataPlace& at, bool ownWindow, LightProjector& light)
{
    float timeScale = 0.0f;
    bool whole = at.Read(e, "timeScale", timeScale);
    // The file's timeScale is slowed fivefold into the flicker phase rate, which wraps at 1.
    light.speed = timeScale / 5.0f;
    light.additive = e->BoolAttribute("addBlending", false);
    if (ownWindow) {
        // A flame's light keeps the start and end that ReadFlames set from the flame.
        whole = at.Read(e, "timeStart", light.start) && whole;
        whole = at.Read(e, "timeEnd", light.end) && whole;
    }
    whole = at.ReadPicture(e, "texture", light.picture) && whole;
    float alphaMin = 0.0f;
    float alphaMax = 0.0f;
    whole = at.Read(e, "alphaMin", alphaMin) && whole;
    whole = at.Read(e, "alphaMax", alphaMax) && whole;
    // The flicker is built even when alphaMin or alphaMax is missing, using whatever values were
    // read.
    BuildFlicker(light.flicker, alphaMin, alphaMax);
    if (const tinyxml2::XMLElement* projector = e->FirstChildElement("Projector")) {
        const DataPlace projectorAt = at.Below("Projector");
        light.hasProjector = true;
        whole = projectorAt.ReadPoint(projector, "CenterPos", light.pivotX, light.pivotY) && whole;
        whole = projectorAt.Read(projector, "angleMin", light.angleMin) && whole;
        whole = projectorAt.Read(projector, "angleMax", light.angleMax) && whole;
        whole = projectorAt.Read(projector, "timeScale", light.swingSpeed) && whole;
        whole = projectorAt.Read(projector, "timeStart", light.swingPhase) && whole;
    }
    whole = at.ReadPoint(e, "Position", light.x, light.y) && whole;
    light.y = FromTop(light.y);
    return whole;
}

// A window's rectangle as the file gives it, turned into screen points.
bool ReadWindowRect(const tinyxml2::XMLElement* parent, const DataPlace& at, bool flip, Rect& rect)
{
    const tinyxml2::XMLElement* e = at.Required(parent, "Rect");
    if (e == nullptr) {
        return false;
    }
    const DataPlace place = at.Below("Rect");
    bool whole = place.Read(e, "x", rect.x);
    whole = place.Read(e, "y", rect.y) && whole;
    whole = place.Read(e, "width", rect.width) && whole;
    whole = place.Read(e, "height", rect.height) && whole;
    // A negative y is counted from the top. When flip is set, the result is mirrored as 599 - y.
    rect.y = FromTop(rect.y);
    if (flip) {
        rect.y = kScreenTop - rect.y;
    }
    return whole;
}

} // namespace

void BuildFlicker(SplinePath<float>& flicker, float alphaMin, float alphaMax)
{
    // The first and last keys are both alphaMin, so when the phase wraps from 1 to 0 the flicker
    // joins without a jump. The keys between them are random in alphaMin..alphaMax.
    flicker.clear();
    flicker.addKey(alphaMin);
    for (int k = 1; k + 1 < kFlickerKeys; ++k) {
        flicker.addKey(alphaMin + RandomFloat(alphaMax - alphaMin));
    }
    flicker.addKey(alphaMin);
    flicker.CalculateGradient(false);
}

bool ReadLightMask(const tinyxml2::XMLElement* element, const DataPlace& place, LightProjector& light)
{
    return ReadLight(element, place, true, light);
}

bool HourWindow(float start, float end, float hour)
{
    // When start > end the window wraps past midnight. For example, start 20 and end 6 at hour 2
    // give h = 26 inside 20..30. Equal start and end give an empty window.
    const bool wraps = start > end;
    const float h = wraps && hour < end ? hour + 24.0f : hour;
    const float e = wraps ? end + 24.0f : end;
    return start <= h && h < e;
}

void LightProjector::Update(float dt, float hour)
{
    inside = HourWindow(start, end, hour);
    // The fade moves toward 1 inside the window and toward 0 outside, over half a second.
    fade = Clamp01(fade + (inside ? kLightFadeRate : -kLightFadeRate) * dt);
    phase += speed * dt;
    if (phase >= 1.0f) {
        // The phase is kept in 0..1 for SampleOverLife. Taking the floor also handles a step
        // longer than one cycle.
        phase -= std::floor(phase);
    }
    swingPhase += swingSpeed * dt;
}

int LightProjector::CurrentAlpha() const
{
    const float sampled = SampleOverLife(flicker, phase);
    // The flicker sample is clamped to 0..255 before the fade scales it, so a faded-out light
    // draws with alpha 0.
    const int a = std::min(255, std::max(0, static_cast<int>(sampled)));
    return static_cast<int>(static_cast<float>(a) * fade);
}

void LightProjector::Draw() const
{
    if (picture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    picture->Bind();
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(CurrentAlpha())));
    if (additive) {
        device.SetBlendMode(kAdditiveBlending);
    }
    if (hasProjector) {
        // The swing covers 1% to 99% of angleMin..angleMax.
        const float angle = angleMin + (angleMax - angleMin) * (std::sin(swingPhase) * 0.49f + 0.5f);
        const float cx = static_cast<float>(pivotX + x);
        const float cy = static_cast<float>(pivotY + y);
        device.PushMatrix();
        device.Translate(cx, cy, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, angle);
        // The picture is rotated about its pivot point offset from (x, y), and is then drawn at
        // (x, y).
        device.Translate(-cx, -cy, 0.0f);
        picture->Draw(Point(x, y));
        device.PopMatrix();
    } else {
        picture->Draw(Point(x, y));
    }
    if (additive) {
        // The blend mode is restored after an additive light so that later drawing uses normal
        // blending.
        device.SetBlendMode(kNormalBlending);
    }
    device.SetColor(Color::White());
}

bool Flame::Burning(float hour) const
{
    float end = start + duration;
    // For example, start 22 and duration 4 give end 2. Because end <= start, the flame burns when
    // hour > 22 or hour < 2. Both bounds are strict.
    if (end >= 24.0f) {
        end -= 24.0f;
    }
    if (end <= start) {
        return hour > start || hour < end;
    }
    return start < hour && hour < end;
}

void Flame::Update(float dt, float hour, Widget& owner)
{
    if (Burning(hour)) {
        glow = std::min(1.0f, glow + kFlameGlowRate * dt);
        // An effect is started only when none is running and one is named, so a burning flame
        // keeps a single effect.
        if (!effect.IsRunning() && !effectName.empty()) {
            effect = owner.AddEffect(effectName);
            if (ParticleEffect* running = effect.Get()) {
                running->posX = x;
                running->posY = y;
                running->Reset();
            }
        }
    } else {
        glow = std::max(0.0f, glow - kFlameGlowRate * dt);
        if (ParticleEffect* running = effect.Get()) {
            running->Finish();
        }
        // The handle is cleared after Finish, so the next burning spell starts a new effect.
        effect = ParticleEffectHandle();
    }
}

void LitWindow::Update(float dt, float hour)
{
    // Once a day between 12:00 and 16:00 the window picks a start of 16..21 and a duration of 4..8
    // hours, unless its times are fixed.
    if (!rolledToday && hour > 12.0f && hour < 16.0f) {
        rolledToday = true;
        if (!fixedTime) {
            start = 16.0f + RandomFloat(5.0f);
            duration = 4.0f + RandomFloat(4.0f);
        }
    }
    float end = start + duration;
    if (end > 24.0f) {
        end -= 24.0f;
    }
    if (start <= hour || hour < end) {
        lit = true;
    }
    float d = hour - start;
    if (d < 0.0f) {
        d += 24.0f;
    }
    // The elapsed time since start decides when the window goes dark, whatever the first test set.
    // For example, start 18 and duration 5 stay lit at 22:00 (4 hours) and switch off at 23:30.
    // Switching off also allows the next day's new schedule.
    if (d >= duration && lit) {
        lit = false;
        rolledToday = false;
    }
    light = std::min(255.0f, std::max(0.0f, light + (lit ? kWindowLightRate : -kWindowLightRate) * dt));
}

void LitWindow::Draw(float k) const
{
    if (picture == nullptr || picture->GetTextureWidth() <= 0 || picture->GetTextureHeight() <= 0) {
        return;
    }
    // k dims the window by half its value, and the alpha is clamped to 0..255.
    const int alpha = std::max(0, static_cast<int>(light - k / 2.0f));
    RenderDevice& device = g_renderDevice;
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(std::min(255, alpha))));
    picture->Bind();
    const float tw = static_cast<float>(picture->GetTextureWidth());
    const float th = static_cast<float>(picture->GetTextureHeight());
    // The destination is the window's screen rectangle, and the texture range is its source
    // rectangle divided by the texture size. For example, source.x 100 and width 50 in a 512-wide
    // texture give u from 0.195 to 0.293.
    device.DrawTexturedRect(Rect(x, y, source.width, source.height), static_cast<float>(source.x) / tw,
        static_cast<float>(source.x + source.width) / tw, static_cast<float>(source.y) / th,
        static_cast<float>(source.y + source.height) / th);
    device.SetColor(Color::White());
}

std::vector<LightProjector> ReadLights(const tinyxml2::XMLElement* element, const DataPlace& place)
{
    std::vector<LightProjector> lights;
    int number = 1;
    for (const tinyxml2::XMLElement* e = element != nullptr ? element->FirstChildElement("LightMask") : nullptr;
         e != nullptr; e = e->NextSiblingElement("LightMask"), ++number) {
        LightProjector light;
        if (ReadLight(e, place.Below("LightMask", number), true, light)) {
            lights.push_back(light);
        }
    }
    return lights;
}

std::vector<Flame> ReadFlames(
    const tinyxml2::XMLElement* element, const DataPlace& place, std::vector<LightProjector>& lights)
{
    std::vector<Flame> flames;
    int number = 1;
    for (const tinyxml2::XMLElement* e = element != nullptr ? element->FirstChildElement("Flame") : nullptr;
         e != nullptr; e = e->NextSiblingElement("Flame"), ++number) {
        const DataPlace at = place.Below("Flame", number);
        Flame flame;
        bool whole = at.Read(e, "startTime", flame.start);
        whole = at.Read(e, "duration", flame.duration) && whole;
        whole = at.Read(e, "effect", flame.effectName) && whole;
        // The position is required only when the flame has an effect, and a negative y is counted
        // from the top.
        if (!flame.effectName.empty()) {
            whole = at.Read(e, "x", flame.x) && whole;
            whole = at.Read(e, "y", flame.y) && whole;
            if (flame.y < 0.0f) {
                flame.y += static_cast<float>(kScreenTop);
            }
        }
        // An incomplete flame is dropped together with its light mask.
        if (!whole) {
            continue;
        }
        if (const tinyxml2::XMLElement* mask = e->FirstChildElement("LightMask")) {
            LightProjector light;
            light.start = flame.start;
            // The light's window copies the flame's hours, wrapped below 24. HourWindow then
            // handles the wrap past midnight.
            light.end = flame.start + flame.duration;
            if (light.end >= 24.0f) {
                light.end -= 24.0f;
            }
            if (ReadLight(mask, at.Below("LightMask"), false, light)) {
                lights.push_back(light);
            }
        }
        flames.push_back(flame);
    }
    return flames;
}

std::vector<LitWindow> ReadWindows(const tinyxml2::XMLElement* element, const DataPlace& place,
    RectangleTexture* picture, int offsetX, int offsetY, bool flip)
{
    std::vector<LitWindow> windows;
    int number = 1;
    for (const tinyxml2::XMLElement* e = element != nullptr ? element->FirstChildElement("Window") : nullptr;
         e != nullptr; e = e->NextSiblingElement("Window"), ++number) {
        const DataPlace at = place.Below("Window", number);
        LitWindow window;
        window.picture = picture;
        window.offsetX = offsetX;
        window.offsetY = offsetY;
        Rect rect;
        bool whole = ReadWindowRect(e, at, flip, rect);
        window.x = rect.x;
        window.y = rect.y;
        // The source rectangle is the window's place within the shared picture. For example,
        // rect.x 300 with offsetX 200 gives source.x 100.
        window.source = Rect(rect.x - offsetX, rect.y - offsetY, rect.width, rect.height);
        if (const tinyxml2::XMLElement* time = e->FirstChildElement("Time")) {
            const DataPlace timeAt = at.Below("Time");
            // Fixed times are never replaced by the daily random schedule.
            window.fixedTime = true;
            whole = timeAt.Read(time, "start", window.start) && whole;
            whole = timeAt.Read(time, "duration", window.duration) && whole;
        }
        if (const tinyxml2::XMLElement* mirror = e->FirstChildElement("Mirror")) {
            Rect mirrorRect;
            whole = ReadWindowRect(mirror, at.Below("Mirror"), flip, mirrorRect) && whole;
            window.hasMirror = true;
            window.mirrorRect = mirrorRect;
            window.mirrorSource =
                Rect(mirrorRect.x - offsetX, mirrorRect.y - offsetY, mirrorRect.width, mirrorRect.height);
        }
        // A window with a missing Rect, Time or Mirror value is logged and left out.
        if (whole) {
            windows.push_back(window);
        }
    }
    return windows;
}

} // namespace Country
