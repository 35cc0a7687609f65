/*
 * Reads, animates and draws the town scene's plane items, its sky rays and its light strips. Each
 * TownPlaneItem reads its waves, storm waves, boats, flags and particle effects from its element's
 * children, updates them together, and draws them in two calls: a reflection layer with the boats'
 * mirror pictures, then the picture, the storm overlay, the waves, the boats, the effects and the
 * flags, under one scroll transform. The storm's strength arrives as the alpha of the storm colour
 * and becomes fades, greying and tints. Sky rays and strips stand apart, each drawn from the time
 * and mode it is given; ReadTownPlane and ReadMenuStrips rebuild their lists from an element.
 */
#include "menu/scene/town_elements.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/scene_reading.h"

#include <glm/vec3.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Menu {

namespace {

Point TopChildPoint(const tinyxml2::XMLElement& element, const char* name)
{
    // y is measured against a height of 600: a child y of 100 gives 500. Only the waves'
    // "Position" and the items' "PositionStart" are read this way; other points are used as
    // written.
    Point point = SceneChildPoint(element, name);
    point.y = 600 - point.y;
    return point;
}

void DrawPictureAt(RectangleTexture* texture, const Point& at)
{
    // A missing texture draws nothing.
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

} // namespace

// --- Waves -------------------------------------------------------------------

void TownWave::Read(const tinyxml2::XMLElement& element)
{
    texture = LinearSceneTextureOf(element, "tex", false);
    alpha = SceneFloat(element, "alpha");
    position = TopChildPoint(element, "Position");
    // A random starting phase keeps the waves of a plane out of step.
    phase = RandomFloat(kTwoPi);
    timeScale = SceneFloat(element, "timeScale");
    h = SceneFloat(element, "h");
    w = SceneFloat(element, "w");
    pause = 0.0f;
    std::string seaText;
    ReadXmlString(&element, "sea", seaText);
    // Only "true" or "1" select sea mode; any other text or no attribute gives the swinging mode.
    sea = seaText == "true" || seaText == "1";
}

void TownWave::Update(float dt)
{
    // A wave waits while pause is not negative; Read sets it to 0, so the first update only pushes
    // it below 0.
    if (pause >= 0.0f) {
        pause -= dt;
        return;
    }
    phase += timeScale * dt;
    // Wrapping at 1.5π lands on -0.5π, where the sine has the same value of -1, so the brightness
    // and a swinging wave's offset do not jump; the wave then rests 1 to 2 seconds at its
    // faintest.
    if (phase > 1.5f * kPi) {
        phase -= kTwoPi;
        pause = 1.0f + RandomFloat(1.0f);
    }
}

float TownWave::DrawnAlpha() const
{
    const float c = std::sin(phase) * 0.5f + 0.5f;
    // Brightness runs from "alpha" at the sine's low up to 287 at its high, cut at 255, which
    // gives a flat top: alpha 100 gives 193.5 at c 0.5 and 255 at c 1.
    return std::min(255.0f, c * (287.0f - alpha) + alpha);
}

void TownWave::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    float dx = 0.0f;
    float dy = 0.0f;
    if (sea) {
        // Sea mode slides with phase itself, from -0.5 to 1.5 times (w, h), and jumps back at the
        // wrap; at phase π it sits at (w, h), where the swinging mode is at (0.5w, 0.5h).
        dx = w * phase / kPi;
        dy = h * phase / kPi;
    } else {
        const float c = std::sin(phase) * 0.5f + 0.5f;
        dx = c * w;
        dy = c * h;
    }
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(dx + static_cast<float>(position.x), dy + static_cast<float>(position.y), 0.0f);
    // The 0..255 brightness is passed as a fraction.
    device.PushAlpha(DrawnAlpha() / 255.0f);
    DrawPictureAt(texture, Point(0, 0));
    device.PopAlpha();
    device.PopMatrix();
}

// --- Flags -------------------------------------------------------------------

void TownFlag::Read(const tinyxml2::XMLElement& element)
{
    texture = LinearSceneTextureOf(element, "tex", true);
    amp1 = SceneFloat(element, "amp1");
    amp2 = SceneFloat(element, "amp2");
    shade = SceneFloat(element, "Shade");
    // All flags start at phase 0.
    phase = 0.0f;
    timeScale = SceneFloat(element, "timeScale");
    position = SceneChildPoint(element, "Position");
}

void TownFlag::Draw(const Color& tint)
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float w = static_cast<float>(texture->GetPictureWidth());
    const float h = static_cast<float>(texture->GetPictureHeight());
    const float tw = static_cast<float>(texture->GetTextureWidth());
    const float th = static_cast<float>(texture->GetTextureHeight());
    SwayShape shape;
    shape.bands = 15;
    // The picture's width is split into 15 bands, so the strip has 16 edges; a 150-pixel picture
    // gives steps of 10.
    shape.step = w / 15.0f;
    shape.cross = h;
    shape.amp1 = amp1;
    shape.amp2 = amp2;
    // The product of two sines times 0.15, plus 0.15, keeps the lean between 0 and 0.3.
    shape.lean = std::sin(0.5f * phase) * 0.15f * std::sin(2.0f * std::sin(0.3f * phase) + 0.7f * phase) + 0.15f;
    shape.shade = shade;
    shape.firstSidewaysDivisor = 3.0f;
    SwayStrip strip;
    BuildSwayStrip(shape, phase, strip);
    // Each tint channel is multiplied by the band's shade factor and clamped: 200 at factor 1.2
    // gives 240.
    const auto shaded = [&tint](float factor) {
        const auto channel = [factor](uint8_t value) {
            return static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(static_cast<float>(value) * factor)));
        };
        return Color(channel(tint.r), channel(tint.g), channel(tint.b), 255);
    };
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    texture->Bind();
    // The picture may fill only part of its texture, so v stops at h / th; a texture with zero
    // height gives 0 instead of dividing.
    const float vMax = th > 0.0f ? h / th : 0.0f;
    for (int i = 1; i <= shape.bands; ++i) {
        // The grass's point (x, y) lies at (-y, x) on the flag: the bands
        // run out from the pole, the grass's sides become top and bottom.
        const SwayStrip::Edge& nearEdge = strip.edges[i - 1];
        const SwayStrip::Edge& farEdge = strip.edges[i];
        const glm::vec3 corners[4] = {
            glm::vec3(-nearEdge.yL, nearEdge.xL, 0.0f),
            glm::vec3(-farEdge.yL, farEdge.xL, 0.0f),
            glm::vec3(-nearEdge.yR, nearEdge.xR, 0.0f),
            glm::vec3(-farEdge.yR, farEdge.xR, 0.0f),
        };
        // The colours follow the corner order: the grass's left side becomes the flag's bottom
        // edge and the right side its top.
        const Color bottom = shaded(strip.leftShade[i]);
        const Color top = shaded(strip.rightShade[i]);
        const Color colors[4] = {bottom, bottom, top, top};
        const float fi = static_cast<float>(i);
        // Band i spans [(i - 1) × step, i × step] of the picture: 10-pixel steps in a 256-wide
        // texture give u from 0 to about 0.039 for band 1.
        const float u0 = tw > 0.0f ? (fi - 1.0f) * shape.step / tw : 0.0f;
        const float u1 = tw > 0.0f ? fi * shape.step / tw : 0.0f;
        device.DrawQuad(corners, colors, u0, u1, 0.0f, vMax);
    }
    device.PopMatrix();
}

// --- Boats -------------------------------------------------------------------

TownBoat::TownBoat() : m_effects(std::make_unique<ParticleEffectGroup>()) {}
TownBoat::~TownBoat() = default;
TownBoat::TownBoat(TownBoat&&) noexcept = default;
TownBoat& TownBoat::operator=(TownBoat&&) noexcept = default;

// A boat starts in a random direction; without "volnaName" it gets no splash and no steady effect.
void TownBoat::Read(const tinyxml2::XMLElement& element)
{
    dayPicture = LinearSceneTextureOf(element, "texDay", true);
    mirrorPicture = LinearSceneTextureOf(element, "texMirror", true);
    amp = SceneFloat(element, "amp");
    timeScale = SceneFloat(element, "timeScale");
    speed = SceneFloat(element, "speed");
    // A boat that never moves on starts at its start time: no division by
    // a speed of 0.
    const float startTime = SceneFloat(element, "StartTime");
    phase = speed != 0.0f ? startTime / speed : startTime;
    start = SceneChildPoint(element, "PosStart");
    end = SceneChildPoint(element, "PosEnd");
    mirrorOffset = SceneChildPoint(element, "PositionMirror");
    current = FPoint(static_cast<float>(start.x), static_cast<float>(start.y));
    flipped = RandomInt(2) == 1 ? 1 : 0;
    splashName.clear();
    ReadXmlString(&element, "volnaName", splashName);
    splashPosition = splashName.empty() ? Point() : SceneChildPoint(element, "PosVolna");
    armed = 0;
    m_steadyStarted = false;
}

// The effect belongs to the boat's own group, which Draw renders; the handle is empty when no
// effect was created.
ParticleEffectHandle TownBoat::StartEffect(const std::string& name, float x, float y)
{
    ParticleEffectHandle handle = Core::effectObserver.CreateEffect(m_effects.get(), name);
    if (ParticleEffect* effect = handle.Get()) {
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
    }
    return handle;
}

void TownBoat::Update(float dt)
{
    phase += dt * timeScale;
    const float along = speed * phase;
    // t is the fractional part of speed × phase, so the boat crosses from one end to the other and
    // starts over.
    const float t = along - std::floor(along);
    // t is smaller than this frame's step only just after a wrap, and a new direction is rolled
    // then. Example: speed 0.05, dt 0.02, timeScale 1 give a step of 0.001, and phase 20.01 gives
    // t 0.0005. With speed 0, t stays 0 and 0 < 0 never holds, so the boat never turns.
    if (t < speed * dt * timeScale) {
        flipped = RandomInt(2) == 1 ? 1 : 0;
    }
    const float rock = std::sin(phase);
    const float fromX = static_cast<float>(flipped != 0 ? end.x : start.x);
    const float fromY = static_cast<float>(flipped != 0 ? end.y : start.y);
    const float toX = static_cast<float>(flipped != 0 ? start.x : end.x);
    const float toY = static_cast<float>(flipped != 0 ? start.y : end.y);
    current = FPoint(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
    // A rock past 0.3 on one side arms the splash and a rock past -0.3 on the other fires it, so
    // at most one splash comes per rocking cycle; the sides swap with the direction.
    if (flipped == 0 ? rock > 0.3f : rock < -0.3f) {
        armed = 1;
    }
    if (splashName.empty()) {
        return;
    }
    if (armed != 0 && (flipped == 0 ? rock < -0.3f : rock > 0.3f)) {
        splash = StartEffect(splashName, static_cast<float>(splashPosition.x - 5),
            static_cast<float>(splashPosition.y));
        armed = 0;
    }
    // The steady effect starts on the first update after Read and is not started again.
    if (!m_steadyStarted) {
        m_steadyStarted = true;
        steady = StartEffect(splashName + "Static", static_cast<float>(splashPosition.x),
            static_cast<float>(splashPosition.y));
    }
}

float TownBoat::RockAmplitude(float f) const
{
    // In a storm the rocking grows by 1.5 per unit of strength: f 1 gives amp + 1.5.
    return f > 0.0f ? amp + f * 1.5f : amp;
}

void TownBoat::DrawMirror(float f)
{
    if (mirrorPicture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float rocking = RockAmplitude(f);
    const float w = static_cast<float>(mirrorPicture->GetPictureWidth());
    const float h = static_cast<float>(mirrorPicture->GetPictureHeight());
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The reflection bobs like the boat but turns the other way (negative angle) and pivots about
    // its own centre, moved by mirrorOffset from the boat's place.
    device.Translate(current.x, current.y + 0.2f * rocking * std::cos(phase), 0.0f);
    device.Translate(static_cast<float>(mirrorOffset.x) + w / 2.0f, static_cast<float>(mirrorOffset.y) + h / 2.0f,
        0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, -std::sin(phase) * rocking);
    if (flipped != 0) {
        device.Scale(-1.0f, 1.0f, 1.0f);
    }
    DrawPictureAt(mirrorPicture, Point(-static_cast<int>(w) / 2, -static_cast<int>(h) / 2));
    device.PopMatrix();
}

void TownBoat::Draw(float f)
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    const float rocking = RockAmplitude(f);
    const bool greyed = f > 0.0f;
    if (greyed) {
        // In a storm, Draw also moves phase forward by timeScale × f / 250 on each call, on top of
        // Update, so the boats rock faster.
        phase += timeScale * f / 250.0f;
        // Grey falls with the storm: f 1 gives 178.
        const uint8_t grey = static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(255.0f - 77.0f * f)));
        device.PushColor(Color(grey, grey, grey, 255));
    }
    if (dayPicture != nullptr) {
        const float w = static_cast<float>(dayPicture->GetPictureWidth());
        const float h = static_cast<float>(dayPicture->GetPictureHeight());
        device.PushMatrix();
        device.Translate(w / 2.0f + current.x, h / 2.0f + 0.2f * rocking * std::cos(phase) + current.y, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, std::sin(phase) * rocking);
        if (flipped != 0) {
            device.Scale(-1.0f, 1.0f, 1.0f);
        }
        DrawPictureAt(dayPicture, Point(-static_cast<int>(w) / 2, -static_cast<int>(h) / 2));
        device.PopMatrix();
    }
    // The colour is popped before the effects are drawn, so the splashes are not greyed.
    if (greyed) {
        device.PopColor();
    }
    m_effects->DrawAll();
    device.PopMatrix();
}

// --- Town-plane items ----------------------------------------------------------

TownPlaneItem::TownPlaneItem() : m_effects(std::make_unique<ParticleEffectGroup>()) {}
TownPlaneItem::~TownPlaneItem() = default;
TownPlaneItem::TownPlaneItem(TownPlaneItem&&) noexcept = default;
TownPlaneItem& TownPlaneItem::operator=(TownPlaneItem&&) noexcept = default;

void TownPlaneItem::Read(const tinyxml2::XMLElement& element)
{
    // The reflection picture is read from "texMiracle".
    picture = LinearSceneTextureOf(element, "tex", true);
    stormPicture = LinearSceneTextureOf(element, "texStorm", true);
    mirrorPicture = LinearSceneTextureOf(element, "texMiracle", true);
    position = TopChildPoint(element, "PositionStart");
    move = SceneChildPoint(element, "Move");
    // The scales are set to 1 before reading, and keep that value when ReadXmlFloat does not set
    // them.
    scaleX = 1.0f;
    scaleY = 1.0f;
    ReadXmlFloat(&element, "ScaleX", scaleX);
    ReadXmlFloat(&element, "ScaleY", scaleY);
    const auto readWaves = [&element](const char* name, std::vector<TownWave>& list) {
        list.clear();
        for (const tinyxml2::XMLElement* child = element.FirstChildElement(name); child != nullptr;
             child = child->NextSiblingElement(name)) {
            list.emplace_back();
            list.back().Read(*child);
        }
    };
    readWaves("Volna", waves);
    readWaves("VolnaStorm", stormWaves);
    boats.clear();
    // The scan ends at the first "Boat" without "amp"; any later "Boat" is not read.
    for (const tinyxml2::XMLElement* child = element.FirstChildElement("Boat");
         child != nullptr && child->Attribute("amp") != nullptr; child = child->NextSiblingElement("Boat")) {
        boats.emplace_back();
        boats.back().Read(*child);
    }
    flags.clear();
    for (const tinyxml2::XMLElement* child = element.FirstChildElement("Flags"); child != nullptr;
         child = child->NextSiblingElement("Flags")) {
        flags.emplace_back();
        flags.back().Read(*child);
    }
    effectNames.clear();
    effectPositions.clear();
    // Effect names and positions are kept in two lists at the same index.
    for (const tinyxml2::XMLElement* child = element.FirstChildElement("Effects"); child != nullptr;
         child = child->NextSiblingElement("Effects")) {
        std::string name;
        ReadXmlString(child, "name", name);
        effectNames.push_back(name);
        effectPositions.push_back(SceneChildPoint(*child, "position"));
    }
    // Read does not create effects; the next Update starts them.
    effectsStarted = false;
}

void TownPlaneItem::Update(float dt)
{
    for (TownWave& wave : waves) {
        wave.Update(dt);
    }
    for (TownWave& wave : stormWaves) {
        wave.Update(dt);
    }
    for (TownFlag& flag : flags) {
        flag.Update(dt);
    }
    for (TownBoat& boat : boats) {
        boat.Update(dt);
    }
    // The effects start once, on the first update after Read; their handles are not kept, and they
    // live and draw within the item's group.
    if (!effectNames.empty() && !effectsStarted) {
        effectsStarted = true;
        for (size_t k = 0; k < effectNames.size(); ++k) {
            const ParticleEffectHandle handle = Core::effectObserver.CreateEffect(m_effects.get(), effectNames[k]);
            if (ParticleEffect* effect = handle.Get()) {
                effect->posX = static_cast<float>(effectPositions[k].x);
                effect->posY = static_cast<float>(effectPositions[k].y);
                effect->Reset();
            }
        }
    }
}

// Pushes a World matrix that the caller must pop. Scrolling by a moves the item towards move and
// scales it from 1 towards (scaleX, scaleY); the extra shift keeps x = w / 2 in place: w 800 and
// sx 0.9 give a shift of 40, and 400 × 0.9 + 40 = 400.
void TownPlaneItem::PushScrollTransform(float a) const
{
    RenderDevice& device = g_renderDevice;
    const float tx = LerpClamped(0.0f, static_cast<float>(move.x), a);
    const float ty = LerpClamped(0.0f, static_cast<float>(move.y), a);
    const float sx = LerpClamped(1.0f, scaleX, a);
    const float sy = LerpClamped(1.0f, scaleY, a);
    const float w = picture != nullptr ? static_cast<float>(picture->GetPictureWidth()) : 0.0f;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(tx, ty, 0.0f);
    device.Translate(w / 2.0f * (1.0f - sx), 0.0f, 0.0f);
    device.Scale(sx, sy, 1.0f);
}

void TownPlaneItem::DrawFirstLayer(float a, const Color& stormColor)
{
    RenderDevice& device = g_renderDevice;
    // The storm's strength is the storm colour's alpha, 0..255.
    const float s = static_cast<float>(stormColor.a);
    PushScrollTransform(a);
    // The reflections fade with the storm but never fully: s 255 leaves alpha 0.49.
    device.PushAlpha(1.0f - s / 500.0f);
    DrawPictureAt(mirrorPicture, position);
    for (TownBoat& boat : boats) {
        boat.DrawMirror(s / 255.0f);
    }
    device.PopAlpha();
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

void TownPlaneItem::DrawSecondLayer(float a, bool stormMode, const Color& stormColor)
{
    RenderDevice& device = g_renderDevice;
    const uint8_t s = stormColor.a;
    // With a at 0 nothing is pushed, and the pop at the end is skipped under the same test.
    if (a > 0.0f) {
        PushScrollTransform(a);
    }
    DrawPictureAt(picture, position);
    if (stormMode) {
        device.PushColor(stormColor);
        DrawPictureAt(stormPicture, position);
        device.PopColor();
        // In a storm the calm waves are drawn with alpha 255 - s, so they fade as the storm waves,
        // drawn below in the full storm colour, take over.
        device.PushColor(Color(stormColor.r, stormColor.g, stormColor.b, static_cast<uint8_t>(255 - s)));
    }
    for (TownWave& wave : waves) {
        wave.Draw();
    }
    if (stormMode) {
        device.PopColor();
        device.PushColor(stormColor);
        for (TownWave& wave : stormWaves) {
            wave.Draw();
        }
        device.PopColor();
    }
    const float f = static_cast<float>(s) / 255.0f;
    for (TownBoat& boat : boats) {
        boat.Draw(f);
    }
    m_effects->DrawAll();
    const float sf = static_cast<float>(s);
    // The flag tint loses half of s in red and blue and a quarter in green: s 255 gives (127, 191,
    // 127).
    const Color tint(static_cast<uint8_t>(255.0f - sf * 0.5f), static_cast<uint8_t>(255.0f - sf * 0.25f),
        static_cast<uint8_t>(255.0f - sf * 0.5f), 255);
    for (TownFlag& flag : flags) {
        flag.Draw(tint);
    }
    if (a > 0.0f) {
        device.SetMatrixMode(RenderDevice::World);
        device.PopMatrix();
    }
}

void ReadTownPlane(const tinyxml2::XMLElement& townPlane, std::vector<TownPlaneItem>& items)
{
    items.clear();
    // Every child element becomes an item, whatever its name.
    for (const tinyxml2::XMLElement* child = townPlane.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        items.emplace_back();
        items.back().Read(*child);
    }
}

// --- Sky rays ------------------------------------------------------------------

void SkyRays::Build()
{
    for (int k = 0; k < kCount; ++k) {
        // The rays' x rise in steps of 500 / 14 from 300; each y is rolled a little above 680.
        points[k].x = static_cast<int>(300.0f + 500.0f * static_cast<float>(k) / 14.0f);
        points[k].y = 680 + RandomInt(40);
    }
    texture = LinearSceneTexture("#FonRay", false);
}

int SkyRays::RayAlpha(int k, float time, float darkness, bool plainMode)
{
    const float f = 0.2f * time + 3.0f * static_cast<float>(k);
    // The raw alpha runs between 1 and 39; outside plain mode darkness scales it down: raw 30 at
    // darkness 0.5 gives 15.
    int alpha = static_cast<int>(std::sin(7.0f * f) * 19.0f + 20.0f);
    if (!plainMode) {
        alpha = static_cast<int>((1.0f - darkness) * static_cast<float>(alpha));
    }
    return Clamp(0, 255, alpha);
}

void SkyRays::Draw(float time, float darkness, bool plainMode)
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // Additive blending and the colour set per ray are put back to normal blending and white after
    // the loop.
    device.SetBlendMode(kAdditiveBlending);
    device.SetMatrixMode(RenderDevice::World);
    texture->Bind();
    // The centre wobbles by up to 3 around 600.
    const float centre = std::sin(time) + 600.0f + std::sin(0.91f * time) + std::sin(1.11f * time);
    const int halfWidth = texture->GetPictureWidth() / 2;
    for (int k = 0; k < kCount; ++k) {
        const float f = 0.2f * time + 3.0f * static_cast<float>(k);
        const float x = 2.0f * std::sin(2.3f * f) + static_cast<float>(points[k].x);
        // The tilt grows with the ray's distance from the centre: x 300 gives about (300 - 600) /
        // 2.52 + 100 ≈ -19, plus the sine.
        const float angle = (x - centre) / 2.52f + 100.0f + std::sin(3.0f * f);
        const float s = std::sin(7.0f * f) * 0.5f + 0.75f;
        device.PushMatrix();
        device.Translate(x, static_cast<float>(points[k].y), 0.0f);
        device.SetColor(Color(255, 255, 0, static_cast<uint8_t>(RayAlpha(k, time, darkness, plainMode))));
        device.Rotate(0.0f, 0.0f, 1.0f, angle);
        // s runs from 0.25 to 1.25, so the width scale stays between 1.06 and 1.31 and the length
        // scale between 0.625 and 3.125.
        device.Scale(s * 0.25f + 1.0f, s * 2.5f, 1.0f);
        // Drawing at -halfWidth, -16 pivots the ray about a point 16 below its top on its middle.
        texture->Draw(Point(-halfWidth, -16));
        device.PopMatrix();
    }
    device.SetBlendMode(kNormalBlending);
    device.SetColor(Color(255, 255, 255, 255));
}

// --- Light strips ----------------------------------------------------------------

void MenuStrip::Read(const tinyxml2::XMLElement& element, bool plainMode)
{
    time = 0.0f;
    texture = LinearSceneTextureOf(element, "Texture", false);
    ribbon = SplineRibbon();
    if (const tinyxml2::XMLElement* keys = element.FirstChildElement("Keys")) {
        for (const tinyxml2::XMLElement* key = keys->FirstChildElement(); key != nullptr;
             key = key->NextSiblingElement()) {
            // Each child of "Keys", whatever its name, adds a ribbon point.
            ribbon.AddPoint(SceneFloat(*key, "x"), SceneFloat(*key, "y"), SceneFloat(*key, "Height"));
        }
    }
    ribbon.Build(50);
    minColor = Color();
    maxColor = Color();
    minColor.ReadXml(element.FirstChildElement("ColorsMin"));
    maxColor.ReadXml(element.FirstChildElement("ColorsMax"));
    // A fixed colour with alpha 0 means none: in plain mode CurrentColor blends between min and
    // max, otherwise it uses (0, 50, 80).
    fixedColor = plainMode ? Color(0, 0, 0, 0) : Color(0, 50, 80, 255);
    scale1 = SceneFloat(element, "Scale1");
    scale2 = SceneFloat(element, "Scale2");
    speed1 = SceneFloat(element, "Speed1");
    speed2 = SceneFloat(element, "Speed2");
    alpha = SceneFloat(element, "alpha");
    ySpeed = SceneFloat(element, "ySpeed");
}

Color MenuStrip::CurrentColor() const
{
    const float c = (std::sin(time) + 1.0f) / 2.0f;
    Color color = fixedColor.a != 0 ? fixedColor : LerpColor(minColor, maxColor, c);
    // The strip's alpha comes from "alpha", clamped: 300 gives 255.
    color.a = static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(alpha)));
    return color;
}

void MenuStrip::Draw()
{
    RenderDevice& device = g_renderDevice;
    const Color color = CurrentColor();
    const float passes[2][2] = {{scale1, speed1}, {scale2, speed2}};
    device.SetMatrixMode(RenderDevice::World);
    // The two passes share the ribbon, so the second pass's repeat and scroll stay set afterwards;
    // each pass moves up and down by sin(time) × ySpeed × its own speed.
    for (const auto& pass : passes) {
        ribbon.repeat = pass[0];
        ribbon.SetColor(time, color);
        ribbon.scroll = pass[1];
        device.PushMatrix();
        device.Translate(0.0f, -std::sin(time) * ySpeed * pass[1], 0.0f);
        // Without a texture the matrix is pushed and popped but nothing is drawn.
        if (texture != nullptr) {
            texture->Bind();
            ribbon.Draw();
        }
        device.PopMatrix();
    }
    device.SetColor(Color(255, 255, 255, 255));
}

void ReadMenuStrips(const tinyxml2::XMLElement& strips, bool plainMode, std::vector<MenuStrip>& list)
{
    // Only "Strip" children are read, into a list emptied first.
    list.clear();
    for (const tinyxml2::XMLElement* strip = strips.FirstChildElement("Strip"); strip != nullptr;
         strip = strip->NextSiblingElement("Strip")) {
        list.emplace_back();
        list.back().Read(*strip, plainMode);
    }
}

} // namespace Menu
