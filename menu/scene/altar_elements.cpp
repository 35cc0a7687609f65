/*
 * Reads, animates and draws the altar screen's scene pieces: light masks, rays, stones, crystal
 * flashes, swaying water grass and trees. Each piece is filled once by Read from an XML element's
 * attributes and children, advanced by Update with the frame's dt, and drawn by Draw through the
 * global render device. Draw pushes and pops alpha, colour or matrix around its own drawing and
 * restores normal blending afterwards. Positions given from the screen top are flipped against
 * 600, or 599 for grass. BuildSwayStrip computes the band edges and shades that WaterGrass::Draw
 * turns into textured quads.
 */
#include "menu/scene/altar_elements.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "menu/scene/key_track.h"
#include "menu/scene/scene_reading.h"

#include <glm/vec3.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Menu {

namespace {

// A child point given from the top of the screen.
Point FlippedChildPoint(const tinyxml2::XMLElement& element, const char* name, int top)
{
    Point point = SceneChildPoint(element, name);
    // Example: with top 600, a child point at y 100 ends up at y 500.
    point.y = top - point.y;
    return point;
}

} // namespace

// --- Light mask ------------------------------------------------------------

void MenuLightMask::Read(const tinyxml2::XMLElement& element)
{
    // Starts at full strength; Update then eases it toward on or off.
    level = 1.0f;
    float alphaMin = 0.0f;
    float alphaMax = 0.0f;
    ReadXmlFloat(&element, "alphaMin", alphaMin);
    ReadXmlFloat(&element, "alphaMax", alphaMax);
    alphaTrack.clear();
    // The track has 52 keys: alphaMin, then 50 random values between alphaMin and alphaMax, then
    // alphaMin again. The phase wraps from 1 back to 0, and both ends are alphaMin, so the loop
    // has no jump in alpha.
    alphaTrack.addKey(alphaMin);
    for (int k = 0; k < 50; ++k) {
        alphaTrack.addKey(RandomRange(alphaMin, alphaMax));
    }
    alphaTrack.addKey(alphaMin);
    alphaTrack.CalculateGradient(false);
    position = FlippedChildPoint(element, "Position", 600);
    phase = 0.0f;
    timeScale = SceneFloat(element, "timeScale");
    on = 1;
    texture = LinearSceneTextureOf(element, "texture", true);
}

void MenuLightMask::Update(float dt)
{
    if (on != 0) {
        // Rises 0.15 per second and falls 0.2 per second. From 0, full strength takes about 6.7 s;
        // from 1, going dark takes 5 s.
        level = std::min(1.0f, level + 0.15f * dt);
    } else {
        level = std::max(0.0f, level - 0.2f * dt);
    }
    phase += timeScale * dt;
    // Keeps only the fraction, so a phase of 1.3 becomes 0.3 and the track is read again from its
    // start.
    if (phase >= 1.0f) {
        phase -= std::floor(phase);
    }
}

int MenuLightMask::TrackAlpha() const
{
    // The track value is truncated and clamped to 0..255 before it is used as an alpha.
    return Clamp(0, 255, SaturatedTruncate(alphaTrack.getGlobalFrame(phase)));
}

void MenuLightMask::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The mask's alpha is the track value scaled by level. Example: track 128 at level 0.5 gives
    // about 0.25.
    device.PushAlpha(static_cast<float>(TrackAlpha()) * level / 255.0f);
    texture->Bind();
    texture->Draw(position);
    device.PopAlpha();
}

// --- Ray -------------------------------------------------------------------

void AltarRay::Read(const tinyxml2::XMLElement& element)
{
    start = SceneChildPoint(element, "PositionStart");
    end = SceneChildPoint(element, "PositionEnd");
    angle = SceneFloat(element, "angle");
    // A random start time of 0..10 puts each ray at a different point of its pulse and sway.
    time = RandomFloat(10.0f);
    level = 0.0f;
    on = 0;
    color = Color(255, 255, 255, 255);
    if (const tinyxml2::XMLElement* child = element.FirstChildElement("Color")) {
        color.ReadXml(child);
    }
    texture = LinearSceneTexture("#AltarRay", false);
    // Default fade speed. At 0.3, a fade in or out takes about 3.3 s, since level changes by speed
    // × dt.
    speed = 0.3f;
}

void AltarRay::SwitchOn(float newSpeed)
{
    on = 1;
    // A speed of 0 keeps the current speed and changes only the direction.
    if (newSpeed != 0.0f) {
        speed = newSpeed;
    }
}

void AltarRay::SwitchOff(float newSpeed)
{
    on = 0;
    if (newSpeed != 0.0f) {
        speed = newSpeed;
    }
}

void AltarRay::Update(float dt)
{
    // The pulse clock runs at 0.3 of real time whether the ray is on or off.
    time += dt * 0.3f;
    if (on != 0 && level < 1.0f) {
        level = std::min(1.0f, level + speed * dt);
    } else if (on == 0 && level > 0.0f) {
        level = std::max(0.0f, level - speed * dt);
    }
}

int AltarRay::DrawnAlpha() const
{
    const float a = time * 0.2f;
    // The peak alpha swings between 58 and 96 (77 ± 19), and level scales it from 0 up to that
    // peak.
    return LerpClampedInt(0, static_cast<int>(std::sin(7.0f * a) * 19.0f + 77.0f), level);
}

void AltarRay::Draw()
{
    if (level <= 0.0f || texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const float a = time * 0.2f;
    // s moves between 0.25 and 1.25. k is s scaled by level, so a ray at level 0 would have zero
    // length.
    const float s = std::sin(7.0f * a) * 0.5f + 0.75f;
    const float k = LerpClamped(0.0f, s, level);
    // The ray sways up to 7 either side of its configured angle.
    const float rotation = angle + 7.0f * std::sin(3.0f * a);
    device.SetBlendMode(kAdditiveBlending);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(start.x), static_cast<float>(start.y), 0.0f);
    device.PushColor(Color(color.r, color.g, color.b, static_cast<uint8_t>(DrawnAlpha())));
    device.Rotate(0.0f, 0.0f, 1.0f, rotation);
    // Width scales from 1.5 to 1.5 + 0.2k and length scales with 2.5k. The ray is anchored at
    // start.
    device.Scale(k * 0.2f + 1.5f, k * 2.5f, 1.0f);
    texture->Bind();
    // The picture is centred across start and shifted 250 along negative y before rotation and
    // scale.
    texture->Draw(Point(-(texture->GetPictureWidth() / 2), -250));
    device.PopMatrix();
    device.PopColor();
    device.SetBlendMode(kNormalBlending);
}

// --- Stone -----------------------------------------------------------------

void AltarStone::Read(const tinyxml2::XMLElement& element)
{
    texture = SceneTextureOf(element, "texture");
    symbol = SceneTextureOf(element, "texSimvol");
    scrollPicture = SceneTextureOf(element, "texScroll");
    ReadXmlString(&element, "text", text);
    // Emptied here; Draw sets the hit area from the picture, so Hover finds nothing until the
    // stone has been drawn.
    hitRect = Rect();
    position = FlippedChildPoint(element, "position", 600);
    symbolPosition = FlippedChildPoint(element, "posSimvol", 600);
    ReadXmlInt(&element, "Number", number);
    ReadXmlString(&element, "soundName", sound);
}

float AltarStone::GlowAlpha() const
{
    // Glow stays 0 until light passes 0.5. Example: light 1.5 gives 0.6, and light from about 2.17
    // gives the full 1.0.
    return ClampFloat(0.0f, 1.0f, (light - 0.5f) * 0.6f);
}

void AltarStone::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    texture->Bind();
    texture->Draw(position);
    const float glow = GlowAlpha();
    if (glow > 0.0f) {
        device.SetBlendMode(kAdditiveBlending);
        device.PushAlpha(glow);
        // An additive second copy at glow alpha brightens the stone without changing its outline.
        texture->Draw(position);
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    }
    hitRect = Rect(position.x, position.y, texture->GetPictureWidth(), texture->GetPictureHeight());
}

void AltarStone::DrawSymbol()
{
    if (symbolVisible == 0 || symbol == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    if (symbolFading != 0) {
        // symbolAlpha is on a 0..255 scale; its fraction is dropped before conversion to the
        // device's 0..1 alpha.
        device.PushAlpha(static_cast<float>(static_cast<int>(symbolAlpha)) / 255.0f);
    }
    symbol->Bind();
    symbol->Draw(symbolPosition);
    const float glow = GlowAlpha();
    if (glow > 0.0f) {
        device.SetBlendMode(kAdditiveBlending);
        device.PushAlpha(glow);
        symbol->Draw(symbolPosition);
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    }
    if (symbolFading != 0) {
        device.PopAlpha();
    }
}

void AltarStone::FadeSound(bool in)
{
    // A stone without a sound name is silent. A name that is not a loaded track is logged only
    // once per stone.
    if (sound.empty()) {
        return;
    }
    Sound::SoundSystemImpl& soundSystem = Sound::g_soundSystem;
    if (soundSystem.FindTrack(sound) == nullptr) {
        if (!m_soundMissingSaid) {
            m_soundMissingSaid = true;
            LogError("Unknown track", "The altar stone " + std::to_string(number) + " names the track \"" + sound
                + "\", which is not loaded");
        }
        return;
    }
    if (in) {
        soundSystem.FadeInTrack(sound, 0.3f, true);
    } else {
        soundSystem.FadeOutTrack(sound, 0.3f);
    }
}

int AltarStone::Hover(const Point& p, bool mouseTaken)
{
    // When another control holds the mouse, a hovered stone fades its sound out but reports
    // StoneNotOver, not StoneLeft.
    if (mouseTaken) {
        if (hovered != 0) {
            FadeSound(false);
            hovered = 0;
        }
        return StoneNotOver;
    }
    // A cheap rectangle test comes first, then a per-pixel test in the picture's own coordinates.
    if (texture != nullptr && InsideHitRect(hitRect, p) && texture->HitTest(p - position)) {
        if (hovered == 0) {
            FadeSound(true);
            hovered = 1;
            return StoneEntered;
        }
        return StoneStillOver;
    }
    if (hovered != 0) {
        FadeSound(false);
        hovered = 0;
        return StoneLeft;
    }
    return StoneNotOver;
}

bool AltarStone::FadeSymbol(float dt)
{
    // The symbol fades only while symbolFading is set, at 100 per second, so a full 255 takes 2.55
    // s. The result is true only in the update that reaches 0; afterwards the alpha stays 0 and
    // the result is false.
    if (symbolAlpha != 0.0f && symbolFading != 0) {
        symbolAlpha -= 100.0f * dt;
        if (symbolAlpha < 0.0f) {
            symbolAlpha = 0.0f;
            return true;
        }
    }
    return false;
}

void AltarStones::Read(const tinyxml2::XMLElement& container)
{
    stones.clear();
    numberOfIndex.clear();
    indexOfNumber.clear();
    // Starts at the first "Stone" element, then walks every following sibling whatever its name.
    // Each one is read as a stone.
    for (const tinyxml2::XMLElement* element = container.FirstChildElement("Stone"); element != nullptr;
         element = element->NextSiblingElement()) {
        AltarStone stone;
        stone.Read(*element);
        const int index = static_cast<int>(stones.size());
        numberOfIndex[index] = stone.number;
        // If two stones share a number, the later list position wins in this map, while both stay
        // in the list.
        indexOfNumber[stone.number] = index;
        stones.push_back(std::move(stone));
    }
}

// --- Crystal flash -----------------------------------------------------------

CrystalFlash::CrystalFlash(const KeyTrack& track, const Point& target, int ownerIndex, float size)
    : ball(LinearSceneTexture("#flash_ball", false)),
      energy3(LinearSceneTexture("#Energy3", false)),
      energy2(LinearSceneTexture("#Energy2", false)),
      color(track.color),
      owner(ownerIndex),
      sizeFactor(size)
{
    if (track.keys.empty()) {
        // Nothing to run along: the flash is over before it began.
        finished = true;
        return;
    }
    const KeyTrack::Key& last = track.keys.back();
    // Two ribbons follow the track. The second waits 0.5 s, and each travels at 0.6 to 1.0 per
    // second, taking 1 to about 1.7 s.
    ribbons.resize(2);
    for (size_t b = 0; b < ribbons.size(); ++b) {
        FlashRibbon& flash = ribbons[b];
        flash.progress = 0.0f;
        flash.speed = 0.6f + RandomFloat(0.4f);
        flash.delay = 0.5f * static_cast<float>(b);
        flash.color = track.color;
        for (const KeyTrack::Key& key : track.keys) {
            flash.ribbon.AddPoint(key.x, key.y, key.height);
        }
        const float tx = static_cast<float>(target.x);
        const float ty = static_cast<float>(target.y);
        // Extra points are added only when the target lies at least 100 to the right of the last
        // key. Example: last key x 200, target x 450 gives h 2.5. That adds points at x 300 and
        // 400, each moving a third of the rise toward the target plus a random vertical offset,
        // before the target itself at x 450.
        const float h = (tx - last.x) / 100.0f;
        for (int i = 1; h >= 1.0f && static_cast<float>(i) <= h; ++i) {
            const float fi = static_cast<float>(i);
            flash.ribbon.AddPoint(last.x + 100.0f * fi, last.y + (ty - last.y) * fi / 3.0f + RandomFloat(130.0f) - 30.0f,
                25.0f);
        }
        flash.ribbon.AddPoint(tx, ty, 5.0f);
        // Once built, the ribbon's progress runs from 0 to 1 along all these points.
        flash.ribbon.Build(50);
        flash.sparkSize = 80.0f;
    }
    // Played only for a flash that has keys, since the early return above skips it.
    Sound::g_soundSystem.PlaySample("CrystallFlash");
}

void CrystalFlash::Update(float dt)
{
    for (auto it = ribbons.begin(); it != ribbons.end();) {
        FlashRibbon& flash = *it;
        // A delayed ribbon only counts down its delay; its progress does not move yet.
        if (flash.delay > 0.0f) {
            flash.delay -= dt;
            ++it;
            continue;
        }
        // The head spark shrinks by 150 per second once the scaled progress reaches 1.8. With
        // sizeFactor 0.5 that is at progress 0.9; with sizeFactor 0 it never shrinks, because a
        // ribbon is removed at progress 1.
        if ((sizeFactor * 2.0f + 1.0f) * flash.progress >= 1.8f) {
            flash.sparkSize -= 150.0f * dt;
        }
        flash.progress += flash.speed * dt;
        flash.ribbon.SetProgress(flash.progress, flash.color);
        if (flash.progress >= 1.0f) {
            it = ribbons.erase(it);
            // Set when the first ribbon reaches its end, even while the delayed ribbon is still in
            // the list and still drawn.
            finished = true;
        } else {
            ++it;
        }
    }
}

void CrystalFlash::Draw(int ownerFilter)
{
    // An ownerFilter of -1 draws flashes of every owner. A flash with no ribbons left draws
    // nothing.
    if ((ownerFilter != -1 && ownerFilter != owner) || ribbons.empty()) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(kAdditiveBlending);
    device.PushColor(color);
    if (energy3 != nullptr) {
        energy3->Bind();
        for (FlashRibbon& flash : ribbons) {
            flash.ribbon.Draw();
        }
    }
    if (energy2 != nullptr) {
        energy2->Bind();
        for (FlashRibbon& flash : ribbons) {
            // The energy2 pass scrolls and repeats the strip differently. Each ribbon is then left
            // with scroll 2.0 and repeat 1.5, which the next frame's energy3 pass uses.
            flash.ribbon.scroll = -1.5f;
            flash.ribbon.repeat = 2.0f;
            flash.ribbon.Draw();
            flash.ribbon.scroll = 2.0f;
            flash.ribbon.repeat = 1.5f;
        }
    }
    if (ball != nullptr) {
        ball->Bind();
        for (const FlashRibbon& flash : ribbons) {
            const glm::vec3 head = flash.ribbon.GetHeadPoint();
            float size = 0.0f;
            // Early in the flight the head ball jitters around 25 plus a random step. Later its
            // size follows sparkSize plus up to a third of it, and once sparkSize has shrunk to 0
            // or below no ball is drawn.
            if ((sizeFactor * 2.0f + 1.0f) * flash.progress <= 1.2f) {
                size = 25.0f + static_cast<float>(RandomInt(24));
            } else {
                const float range = 1.0f + std::max(0.0f, flash.sparkSize) / 3.0f;
                size = flash.sparkSize + static_cast<float>(static_cast<int>(RandomFloat(range)));
            }
            if (size > 0.0f) {
                const float half = size / 2.0f;
                const glm::vec3 corners[4] = {
                    glm::vec3(head.x - half, head.y - half, 0.0f),
                    glm::vec3(head.x + half, head.y - half, 0.0f),
                    glm::vec3(head.x - half, head.y + half, 0.0f),
                    glm::vec3(head.x + half, head.y + half, 0.0f),
                };
                device.DrawQuad3D(corners, 0.0f, 1.0f, 0.0f, 1.0f);
            }
        }
    }
    device.PopColor();
    device.SetBlendMode(kNormalBlending);
}

// --- Swaying bands ----------------------------------------------------------

void BuildSwayStrip(const SwayShape& shape, float phase, SwayStrip& strip)
{
    // The band count is capped at kMaxSwayBands, the size of the strip's arrays.
    const int bands = std::min(shape.bands, kMaxSwayBands);
    const float b = shape.step;
    const float w = shape.cross;
    const float a = std::sin(0.8f * phase) * 0.25f + shape.amp1;
    const float bb = std::sin(1.1f * phase + 0.3f) * 0.25f + shape.amp2;
    // q lies between 2 and 4, so the wave along the whole strip spans between 2π and 4π.
    const float q = std::sin(phase) * std::sin(1.4f * phase + 0.4f) + 3.0f;
    // The shading never wraps past black or white.
    const auto factor = [&shape](float wave, float weight) {
        return ClampFloat(0.0f, 1.0f, shape.shade - (1.0f - shape.shade) * wave * weight);
    };
    // Edge 0 is the fixed, flat base from 0 to the cross width; only the edges above it move.
    strip.edges[0] = SwayStrip::Edge{0.0f, 0.0f, w, 0.0f};
    float shift = 0.0f;
    float prevTheta = 0.0f;
    for (int i = 1; i <= bands; ++i) {
        const float fi = static_cast<float>(i);
        const float theta = q * kPi / static_cast<float>(bands) * fi;
        // The first three edges ramp their movement in from the base. Sideways sway grows as i
        // over firstSidewaysDivisor and vertical sway as i / 3; from edge 4 on both are at full
        // weight.
        const float f = i <= 3 ? fi / shape.firstSidewaysDivisor : 1.0f;
        const float g = i <= 3 ? fi / 3.0f : 1.0f;
        const float f0 = i <= 3 ? (fi - 1.0f) / 3.0f : 1.0f;
        SwayStrip::Edge& edge = strip.edges[i];
        edge.xL = std::sin(theta - 10.0f * phase) * a * f + std::sin(theta + 15.0f * phase + 3.0f + 2.0f * fi) * 0.5f * f;
        edge.xR = w + std::sin(theta - 10.0f * phase) * a * f + std::sin(theta + 13.0f * phase + 2.0f * fi) * 0.5f * f;
        edge.yL = fi * b + std::sin(theta - 7.0f * phase) * bb * g + std::sin(theta + 11.0f * phase + 2.0f * fi) * 0.5f * g
            + 0.25f;
        edge.yR = fi * b + std::sin(theta - 7.0f * phase) * bb * g
            + std::sin(theta + 5.0f * phase + 2.0f + 2.0f * fi) * 0.5f * g + 0.25f;
        // The lean accumulates, so edge i is shifted by i × lean and the strip bends further
        // toward its top.
        shift += shape.lean;
        edge.xL += shift;
        edge.xR += shift;
        // Example: shade 0.8 with a wave of 1 at weight 1 gives 0.8 − 0.2 × 1 = 0.6.
        strip.leftShade[i] = factor(std::sin(prevTheta + fi * b), f0);
        strip.rightShade[i] = factor(std::sin(theta + fi * b), g);
        prevTheta = theta;
    }
}

// --- Water grass -------------------------------------------------------------

void WaterGrass::Read(const tinyxml2::XMLElement& element)
{
    texture = LinearSceneTextureOf(element, "tex", true);
    amp1 = SceneFloat(element, "amp1");
    amp2 = SceneFloat(element, "amp2");
    phase = RandomFloat(20.0f);
    timeScale = SceneFloat(element, "timeScale");
    shade = SceneFloat(element, "Shade");
    flash = 0.0f;
    lit = 0;
    // Grass positions are flipped against 599, not 600.
    position = FlippedChildPoint(element, "Position", 599);
}

void WaterGrass::Update(float dt)
{
    phase += timeScale * dt;
    if (lit != 0) {
        // While lit, the flash runs from 0 to 1 at the grass's own time scale, then clears itself.
        flash += timeScale * dt;
        if (flash > 1.0f) {
            flash = 0.0f;
            lit = 0;
        }
    }
}

void WaterGrass::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
    texture->Bind();
    const float w = static_cast<float>(texture->GetPictureWidth());
    const float h = static_cast<float>(texture->GetPictureHeight());
    const float tw = static_cast<float>(texture->GetTextureWidth());
    const float th = static_cast<float>(texture->GetTextureHeight());
    // Only the picture's share of a larger texture is sampled; a texture of zero size maps to 0.
    const float uMax = tw > 0.0f ? w / tw : 0.0f;
    SwayShape shape;
    shape.bands = 24;
    shape.step = h / 24.0f;
    shape.cross = w;
    shape.amp1 = amp1;
    shape.amp2 = amp2;
    // During a flash the lean loses up to 3 per band at flash 0.5. Accumulated over 24 bands, that
    // bends the grass top up to 72 sideways.
    shape.lean = std::sin(0.5f * phase) * 0.25f * std::sin(2.0f * std::sin(0.3f * phase) + 0.7f * phase) + 0.25f
        - 3.0f * std::sin(kPi * flash);
    shape.shade = shade;
    shape.firstSidewaysDivisor = 30.0f;
    SwayStrip strip;
    BuildSwayStrip(shape, phase, strip);
    const auto grey = [](float factor) {
        const uint8_t g = static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(factor * 255.0f)));
        return Color(g, g, g, 255);
    };
    for (int i = 1; i <= shape.bands; ++i) {
        const SwayStrip::Edge& lower = strip.edges[i - 1];
        const SwayStrip::Edge& upper = strip.edges[i];
        const Color s0 = grey(strip.leftShade[i]);
        const Color s1 = grey(strip.rightShade[i]);
        const glm::vec3 corners[4] = {
            glm::vec3(lower.xL, lower.yL, 0.0f),
            glm::vec3(lower.xR, lower.yR, 0.0f),
            glm::vec3(upper.xL, upper.yL, 0.0f),
            glm::vec3(upper.xR, upper.yR, 0.0f),
        };
        const Color colors[4] = {s0, s1, s0, s1};
        const float fi = static_cast<float>(i);
        // Each band takes the matching horizontal slice of the picture, so the 24 slices together
        // cover its full height.
        const float v0 = th > 0.0f ? (fi - 1.0f) * shape.step / th : 0.0f;
        const float v1 = th > 0.0f ? fi * shape.step / th : 0.0f;
        device.DrawQuad(corners, colors, 0.0f, uMax, v0, v1);
    }
    device.PopMatrix();
}

void ReadWaterGrasses(const tinyxml2::XMLElement& container, std::vector<WaterGrass>& grasses)
{
    grasses.clear();
    // Unlike stones and trees, only elements named "WaterGrass" are read; other siblings are
    // skipped.
    for (const tinyxml2::XMLElement* element = container.FirstChildElement("WaterGrass"); element != nullptr;
         element = element->NextSiblingElement("WaterGrass")) {
        grasses.emplace_back();
        grasses.back().Read(*element);
    }
}

// --- Tree ------------------------------------------------------------------

void MenuTree::Read(const tinyxml2::XMLElement& element)
{
    texture = LinearSceneTextureOf(element, "texture", false);
    const Point place = SceneChildPoint(element, "Position");
    x = static_cast<float>(place.x);
    y = static_cast<float>(place.y);
    center = SceneChildPoint(element, "CenterRotate");
    amplitudeAngle = SceneFloat(element, "amplitudeAngle");
    amplitudeX = SceneFloat(element, "amplitudeX");
    amplitudeY = SceneFloat(element, "amplitudeY");
    // A random start phase of up to 1000 keeps trees from swaying in step.
    phase = RandomFloat(1000.0f);
    timeScale = SceneFloat(element, "timeScale");
}

void MenuTree::Update(float dt)
{
    // The phase advances at five times the configured time scale.
    phase += timeScale * dt * 5.0f;
}

void MenuTree::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The product of two sines keeps the rotation within ± amplitudeAngle while varying its
    // rhythm.
    const float rotation = amplitudeAngle * std::sin(phase) * std::sin(2.2f * phase + 4.0f);
    const float dx = amplitudeX * std::sin(3.0f * phase);
    const float dy = amplitudeY * std::cos(2.4f * phase);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(x + dx, y + dy, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, rotation);
    texture->Bind();
    device.SetColor(Color(255, 255, 255, 255));
    // The picture is drawn offset by minus center, so the tree rotates around its CenterRotate
    // point.
    device.DrawTexturedRect(Rect(-center.x, -center.y, texture->GetPictureWidth(), texture->GetPictureHeight()),
        0.0f, PictureUShare(*texture), 0.0f, PictureVShare(*texture));
    device.PopMatrix();
}

void ReadMenuTrees(const tinyxml2::XMLElement& container, std::vector<MenuTree>& trees)
{
    trees.clear();
    // As with stones, this starts at the first "Tree" element and then reads every following
    // sibling as a tree, whatever its name.
    for (const tinyxml2::XMLElement* element = container.FirstChildElement("Tree"); element != nullptr;
         element = element->NextSiblingElement()) {
        trees.emplace_back();
        trees.back().Read(*element);
    }
}

} // namespace Menu
