/*
 * Reads and animates the parts of the undersea menu scene. These are scrolling cloud bands with an
 * optional storm band, deep water drawn as three drifting additive layers, bubbles that rise or
 * sink, slot pictures with hover tooltips and a sweeping highlight, a pulsing altar light that
 * posts a message as it hides, and stones carried off by a fish school. Each part's Read fills it
 * from an XML element, Update advances it by a time step, and Draw renders it through the global
 * render device. Cloud and water Draws take a storm share s from 0 to 1 that crossfades the calm
 * look into the storm look.
 */
#include "menu/scene/sea_elements.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/scene_reading.h"

#include <glm/vec3.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Menu {

namespace {

uint8_t AlphaByte(float factor)
{
    // A factor of 0.5 gives 127, since 127.5 is truncated. Factors above 1 give 255 and negative
    // ones give 0.
    return static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(factor * 255.0f)));
}

Color WithAlphaScaled(Color color, float factor)
{
    // An alpha of 200 with factor 0.25 gives 50.
    color.a = static_cast<uint8_t>(Clamp(0, 255, SaturatedTruncate(static_cast<float>(color.a) * factor)));
    return color;
}

} // namespace

// --- Clouds ----------------------------------------------------------------

void MenuCloud::Read(const tinyxml2::XMLElement& element)
{
    texture = LinearSceneTextureOf(element, "texture", false);
    stormTexture = nullptr;
    // Only elements named "Cloud" can have a storm band; any other name keeps stormTexture null,
    // and Draw then never shows a storm for it.
    if (std::strcmp(element.Name(), "Cloud") == 0) {
        stormTexture = LinearSceneTextureOf(element, "textureStorm", false);
    }
    // y is reset before reading, so a missing "y" gives 0 rather than a value left from an earlier
    // Read.
    y = 0;
    ReadXmlInt(&element, "y", y);
    x = SceneFloat(element, "x");
    xStorm = x;
    ReadXmlFloat(&element, "xStorm", xStorm);
    const float variation = SceneFloat(element, "vVariation");
    // The variation is drawn on each Read: v = 10 with vVariation 2 gives a speed anywhere in
    // 8..12. vStorm defaults to this drawn value.
    v = SceneFloat(element, "v") + RandomRange(-variation, variation);
    move = SceneChildPoint(element, "Move");
    vStorm = v;
    ReadXmlFloat(&element, "vStorm", vStorm);
    stormTimer = 0.0f;
    ReadXmlFloat(&element, "stormTimer", stormTimer);
    storm = 0;
}

void MenuCloud::Update(float dt)
{
    if (storm != 0) {
        // During a storm only the storm band moves and the normal band stands still. The timer
        // gains 0.1 per unit of time, so from 0 it reaches the full fade-in of 1 after 10 units.
        stormTimer += 0.1f * dt;
        xStorm += vStorm * dt;
    } else {
        x += v * dt;
    }
}

void MenuCloud::Draw(float t, float s)
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // t is how far the band has moved along Move: t = 0.5 with Move (0, -100) shifts it by (0,
    // -50).
    device.Translate(LerpClamped(0.0f, static_cast<float>(move.x), t), LerpClamped(0.0f, static_cast<float>(move.y), t),
        0.0f);
    Color c(255, 255, 255, 255);
    if (s > 0.0f && stormTexture != nullptr) {
        // Draw keeps xStorm within about 800 either way by moving it 1600 at a time, so 850
        // becomes -750.
        if (xStorm > 800.0f) {
            xStorm -= 1600.0f;
        } else if (xStorm < -800.0f) {
            xStorm += 1600.0f;
        }
        const float k = ClampFloat(0.0f, 1.0f, stormTimer);
        device.PushMatrix();
        // The band slides in from the side it moves away from.
        device.Translate(
            LerpClamped(-static_cast<float>(Sign(vStorm)) * 700.0f, 0.0f, ease(k, 0.1f, 0.3f)) + xStorm, 0.0f, 0.0f);
        device.PushColor(Color(255, 255, 255, AlphaByte(k)));
        stormTexture->Bind();
        device.DrawTexturedRect(Rect(0, y, 800, 128), 0.0f, PictureUShare(*stormTexture), 0.0f, PictureVShare(*stormTexture));
        device.PopColor();
        device.PopMatrix();
        // The normal band fades as the storm grows: s = 0.25 leaves it an alpha of 191.
        c.a = AlphaByte(1.0f - s);
    }
    device.PushColor(c);
    if (texture != nullptr) {
        texture->Bind();
        // The scroll goes into u: x = 512 shifts the picture by half a 1024-wide texture. The
        // picture's share is added, so the 800-wide rect shows exactly one picture width.
        const float u = x / 1024.0f;
        device.DrawTexturedRect(Rect(0, y, 800, 128), u, PictureUShare(*texture) + u, 0.0f, PictureVShare(*texture));
    }
    // The matrix and the colour were each pushed once, whether or not a storm band was drawn, and
    // both are popped here.
    device.PopMatrix();
    device.PopColor();
}

// --- Deep water ------------------------------------------------------------

void DeepWater::Read(const tinyxml2::XMLElement& element)
{
    ReadLayers(element);
    // ReadLayers sets stormTexture to null, so the storm picture has to be set after it; in the
    // other order it would be lost.
    stormTexture = LinearSceneTexture("#DeepWater", false);
}

void DeepWater::ReadLayers(const tinyxml2::XMLElement& element)
{
    x = SceneFloat(element, "x");
    y = SceneFloat(element, "y");
    Width = SceneFloat(element, "Width");
    Height = SceneFloat(element, "Height");
    texture = LinearSceneTextureOf(element, "tex", false);
    stormTexture = nullptr;
    alpha = SceneFloat(element, "alpha");
    // Only the low byte of the alpha counts.
    color = Color(70, 70, 100, static_cast<uint8_t>(SaturatedTruncate(alpha) & 0xff));
    stormColor = Color(40, 40, 60, 130);
    sX1 = SceneFloat(element, "sX1");
    sY1 = SceneFloat(element, "sY1");
    sX2 = SceneFloat(element, "sX2");
    sY2 = SceneFloat(element, "sY2");
    sX3 = SceneFloat(element, "sX3");
    sY3 = SceneFloat(element, "sY3");
    Scale = SceneFloat(element, "Scale");
    time = 0.0f;
    Speed = SceneFloat(element, "Speed");
}

namespace {

// The three drifting layers of a deep water in a colour, added to the screen,
// band by band, each band at its own drawn time. The layers' offsets and
// scale go into the texture coordinates, so that each layer stays one run of
// triangles whatever its bands' times.
void DrawDeepWaterLayers(const DeepWater& water, const RectangleTexture& layerTexture, const Color& color)
{
    // A fully transparent colour draws nothing, so the device state is left unchanged.
    if (color.a == 0) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    float times[DeepWater::kBands];
    float edges[DeepWater::kBands + 1];
    // Each band's time is computed once here rather than once per layer.
    for (int band = 0; band < DeepWater::kBands; ++band) {
        times[band] = water.DrawnTime(band);
        edges[band] = water.y + water.Height * static_cast<float>(band) / static_cast<float>(DeepWater::kBands);
    }
    // The top edge is set directly rather than by the band formula, so the last band ends exactly
    // at y + Height.
    edges[DeepWater::kBands] = water.y + water.Height;
    device.SetColor(color);
    layerTexture.Bind();
    // The texture matrix is reset, so the texture coordinates alone carry the drift.
    device.SetMatrixMode(RenderDevice::Texture);
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::World);
    device.SetBlendMode(kAdditiveBlending);
    const float right = water.x + water.Width;
    for (int layer = 0; layer < 3; ++layer) {
        for (int band = 0; band < DeepWater::kBands; ++band) {
            const float time = times[band];
            // Layers 0 and 1 get fixed extra offsets, so the three layers do not line up when time
            // is 0.
            const float offsets[3][2] = {
                { time * water.sX1 + 0.7f, time * water.sY1 + 3.5f },
                { time * water.sX2 + 2.6f, time * water.sY2 + 1.0f },
                { time * water.sX3, time * water.sY3 },
            };
            const float u = offsets[layer][0];
            const float v = offsets[layer][1];
            const float v0 = static_cast<float>(band) / static_cast<float>(DeepWater::kBands);
            const float v1 = static_cast<float>(band + 1) / static_cast<float>(DeepWater::kBands);
            const glm::vec3 corners[4] = {
                { water.x, edges[band], 0.0f },
                { right, edges[band], 0.0f },
                { water.x, edges[band + 1], 0.0f },
                { right, edges[band + 1], 0.0f },
            };
            // A band's v runs over its own share of Scale, so neighbouring bands with the same
            // time join into one continuous picture.
            device.DrawQuad3D(corners, u, water.Scale + u, water.Scale * v0 + v, water.Scale * v1 + v);
        }
    }
    // Additive blending and the colour set for the layers are put back to normal blending and
    // opaque white.
    device.SetBlendMode(kNormalBlending);
    device.SetColor(Color(255, 255, 255, 255));
}

} // namespace

float DeepWater::FastestPixels() const
{
    // A texture coordinate of 1 spans Width / Scale pixels across and
    // Height / Scale up: the pixels a unit of time moves the fastest layer.
    if (!(Scale > 0.0f)) {
        return 0.0f;
    }
    const float across = std::max({ std::fabs(sX1), std::fabs(sX2), std::fabs(sX3) }) * Width / Scale;
    const float up = std::max({ std::fabs(sY1), std::fabs(sY2), std::fabs(sY3) }) * Height / Scale;
    return std::max(across, up);
}

float DeepWater::DrawnTime(int band) const
{
    const float fastest = FastestPixels();
    // With no drift, or a speed that is not finite, every band shows the raw time.
    if (!(fastest > 0.0f) || !std::isfinite(fastest)) {
        return time;
    }
    // Band b steps b / kBands of a step after band 0.
    const float lag = kDriftStepPixels / fastest * static_cast<float>(band) / static_cast<float>(kBands);
    // DriftStep runs on a clock set back by the lag, and the lag is added back, so each band's
    // steps come at their own moment.
    return DriftStep(time - lag, fastest) + lag;
}

void DeepWater::Draw(float s)
{
    Color c = color;
    if (s > 0.0f) {
        // The storm's speed stays after the storm.
        Speed = 0.015f + 0.02f * s;
        // The calm layers fade out as the storm ones fade in: at s = 0.5, both draw the same
        // blended colour at half its alpha.
        c = WithAlphaScaled(LerpColor(color, stormColor, s), 1.0f - s);
    }
    if (texture != nullptr) {
        DrawDeepWaterLayers(*this, *texture, c);
    }
    if (s > 0.0f && stormTexture != nullptr) {
        DrawDeepWaterLayers(*this, *stormTexture, WithAlphaScaled(LerpColor(color, stormColor, s), s));
    }
    g_renderDevice.SetColor(Color(255, 255, 255, 255));
}

// --- Bubbles ---------------------------------------------------------------

void MenuBubble::Respawn(bool up)
{
    // A draw of 0.75 gives size 0.6, 0.65 gives 0.455 and 0.5 gives 0.3, so big bubbles are fewer
    // and relatively larger.
    const float s0 = RandomRange(0.3f, 0.77f);
    if (s0 > 0.7f) {
        size = s0 * 0.8f;
    } else if (s0 > 0.6f) {
        size = s0 * 0.7f;
    } else {
        size = s0 * 0.6f;
    }
    // A size of 0.3 rises 450..600 points per unit of time.
    speed = (1500.0f + RandomFloat(500.0f)) * size;
    const float r = RandomFloat(300.0f);
    x = RandomFloat(800.0f);
    // A bubble moving up starts below the screen, and one moving down starts above it. The extra
    // r, up to 300, staggers their entry.
    y = up ? -100.0f - r : 600.0f + r;
    z = 0.0f;
    phase = RandomFloat(6.283185f);
    phaseSpeed = 3.0f + RandomFloat(4.0f);
}

void MenuBubble::Update(float dt, float delta)
{
    phase += phaseSpeed * dt;
    y += speed * dt * delta;
    // The edge that is checked depends on the direction, and respawning places the bubble back on
    // the opposite side.
    if ((delta > 0.0f && y > 600.0f) || (delta < 0.0f && y < 0.0f)) {
        Respawn(delta > 0.0f);
    }
}

void MenuBubble::Draw(float stretch, int alpha)
{
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(kAdditiveBlending);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The sideways sway reaches 20 x size points either way, driven by the bubble's own phase.
    device.Translate(20.0f * size * std::sin(phase), 0.0f, 0.0f);
    const float w = 64.0f * size;
    // The first six copies are trails at growing offsets above and below with falling alpha; the
    // last is the bubble itself at full alpha, drawn last. For alpha 200 the copies get 120, 120,
    // 80, 80, 40, 40 and 200.
    const struct {
        int alpha;
        float offset;
    } copies[7] = {
        { alpha * 3 / 5, stretch },
        { alpha * 3 / 5, -stretch / 2.0f },
        { alpha * 2 / 5, 2.0f * stretch },
        { alpha * 2 / 5, -stretch },
        { alpha / 5, 3.0f * stretch },
        { alpha / 5, -1.5f * stretch },
        { alpha, 0.0f },
    };
    for (const auto& copy : copies) {
        device.SetAlphaByte(copy.alpha);
        const float bottom = y + copy.offset;
        const glm::vec3 corners[4] = {
            glm::vec3(x, bottom, z),
            glm::vec3(x + w, bottom, z),
            glm::vec3(x, bottom + w, z),
            glm::vec3(x + w, bottom + w, z),
        };
        device.DrawQuad3D(corners, 0.0f, 1.0f, 0.0f, 1.0f);
    }
    device.PopMatrix();
    device.SetBlendMode(kNormalBlending);
}

// --- Slot tooltips ---------------------------------------------------------

SlotTooltip::SlotTooltip() = default;
// These are defined in this file, which includes TooltipHelper's definition, because destroying or
// move-assigning a std::unique_ptr needs the complete type.
SlotTooltip::~SlotTooltip() = default;
SlotTooltip::SlotTooltip(SlotTooltip&&) noexcept = default;
SlotTooltip& SlotTooltip::operator=(SlotTooltip&&) noexcept = default;

void SlotTooltip::Read(const tinyxml2::XMLElement& element)
{
    texture = LinearSceneTextureOf(element, "Texture", true);
    const Point place = SceneChildPoint(element, "Position");
    x = place.x;
    y = place.y;
    sweep = 0.0f;
    // Without a picture the hit rect has no size, so no point falls inside it.
    hitRect = Rect(x, y, texture != nullptr ? texture->GetPictureWidth() : 0,
        texture != nullptr ? texture->GetPictureHeight() : 0);
    std::string textId;
    ReadXmlString(&element, "Text", textId);
    tooltip = std::make_unique<TooltipHelper>(
        TextTable::GetText(textId), Point(0, 0), Point(10, 5), Point(0, 0), 250, "#HintWindow", true);
    // The tooltip waits 0.5 after the pointer arrives before it shows.
    tooltip->SetShowDelay(0.5f);
}

void SlotTooltip::Update(float dt)
{
    if (tooltip == nullptr) {
        return;
    }
    tooltip->Update(dt);
    if (tooltip->IsShowing()) {
        // The sweep climbs 3 per unit while the tooltip shows. After passing 2 it jumps to -3 and
        // reaches the drawn range at -1 after 2/3 of a unit, which gives a pause between sweeps.
        sweep += 3.0f * dt;
        if (sweep > 2.0f) {
            sweep = -3.0f;
        }
    }
}

void SlotTooltip::MouseMove(const Point& p)
{
    if (tooltip == nullptr) {
        return;
    }
    // The point must fall inside the rect and also pass the picture's own hit test, measured from
    // the picture's corner.
    if (InsideHitRect(hitRect, p) && texture != nullptr && texture->HitTest(p - Point(x, y))) {
        tooltip->ShowAt(p);
    } else {
        tooltip->Hide();
    }
    // Every move restarts the highlight at -1.5, so it becomes visible 1/6 of a unit after the
    // tooltip shows.
    sweep = -1.5f;
}

void SlotTooltip::Draw()
{
    // The strip is drawn only while the tooltip is appearing or shown and the sweep is inside
    // -1..2.
    if (tooltip == nullptr || texture == nullptr || tooltip->GetProgress() <= 0.0f || sweep <= -1.0f
        || sweep >= 2.0f) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    texture->Bind();
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    device.DrawBlickStrip(static_cast<float>(texture->GetPictureWidth()), static_cast<float>(texture->GetPictureHeight()),
        static_cast<float>(texture->GetTextureWidth()), static_cast<float>(texture->GetTextureHeight()), 24, sweep,
        255.0f);
    device.PopMatrix();
}

// --- Altar light -----------------------------------------------------------

void AltarLight::Read(const tinyxml2::XMLElement& element)
{
    alpha = 0.0f;
    phase = 0.0f;
    timeScale = 1.0f;
    // The time scale keeps 1 when the attribute is missing.
    ReadXmlFloat(&element, "timeScale", timeScale);
    hiding = 0;
    hideWay = 0;
    texture = SceneTextureOf(element, "texId");
    position.ReadXml(&element);
}

void AltarLight::Update(float dt)
{
    if (hiding == 0) {
        hideWay = 0;
        // When not hiding, the phase cycles 0..1, and any wrong way left from an earlier hide is
        // forgotten. Alpha then goes 0, 0.5, 1 at phases 0, 0.25, 0.5.
        phase += timeScale * dt;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
    } else {
        if (hideWay == 0) {
            // The way out is chosen once, when the hide begins: back while
            // the light is still rising, forward otherwise.
            hideWay = phase > 0.0f && phase < 0.5f ? -1 : 1;
        }
        if (hideWay < 0) {
            // The hide runs at the plain step, not scaled by timeScale.
            phase -= dt;
            if (phase <= 0.0f) {
                // Reaching 0 posts "LightHide" and turns the light forward.
                Core::MessageManager.putMessage(Message("LightHide"));
                phase = 0.0f;
                hideWay = 1;
            }
        } else if (phase < 1.0f) {
            phase += dt;
            if (phase >= 1.0f) {
                // Reaching 1 posts "LightHide" as well and sets the phase to 0, where alpha is 0.
                Core::MessageManager.putMessage(Message("LightHide"));
                phase = 0.0f;
            }
        }
    }
    alpha = (1.0f - std::cos(2.0f * 3.1415925f * phase)) * 0.5f;
}

void AltarLight::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(kAdditiveBlending);
    device.PushAlpha(alpha);
    texture->Bind();
    texture->Draw(position);
    device.PopAlpha();
    device.SetBlendMode(kNormalBlending);
}

// --- Carried stones --------------------------------------------------------

void CarriedStone::Read(const AltarStone& stone, const tinyxml2::XMLElement& element)
{
    stoneTexture = stone.texture;
    symbolTexture = stone.symbol;
    stonePos = stone.position;
    symbolPos = stone.symbolPosition;
    // t below 0 is a wait before the stone moves. From 0 to 1 the stone flies to the school, and
    // from 1 to 2 it drifts along posMove.
    t = SceneFloat(element, "pauseStone");
    alpha = 255;
    spin = 0.0f;
    posCenter = SceneFloat(element, "posCenter");
    posMove = SceneChildPoint(element, "posMove");
    FishTrack track;
    // The read's result is not checked. A track that cannot be followed leaves the school with no
    // fishes, and Draw then takes the school's centre as (0, 0).
    ReadFishTrack(&element, track);
    school.SetTrack(track, true);
    fading = 0;
}

void CarriedStone::Update(float dt)
{
    if (fading != 0) {
        // Truncation removes at least 1 each frame while fading: 255 - 40 x 0.016 = 254.36, which
        // becomes 254.
        alpha = std::max(0, static_cast<int>(static_cast<float>(alpha) - 40.0f * dt));
    }
    if (t < 0.0f) {
        t += dt;
    } else if (t < 1.0f) {
        // The flight takes about 1.1 units of time, and the drift then takes 5 units until t is
        // held at 2.
        t += 0.9f * dt;
    } else {
        t = std::min(2.0f, t + 0.2f * dt);
    }
    if (t >= 0.0f) {
        spin += 0.13f * dt;
    }
    school.Update(dt);
}

void CarriedStone::DrawSymbol()
{
    if (symbolTexture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    if (fading != 0) {
        // The alpha is applied only while fading, and the colour goes back to opaque white after
        // the symbol is drawn.
        device.SetAlphaByte(alpha);
    }
    symbolTexture->Bind();
    symbolTexture->Draw(symbolPos);
    device.SetColor(Color(255, 255, 255, 255));
}

void CarriedStone::Draw()
{
    RenderDevice& device = g_renderDevice;
    if (stoneTexture != nullptr) {
        stoneTexture->Bind();
        const float halfW = static_cast<float>(stoneTexture->GetPictureWidth()) / 2.0f;
        const float halfH = static_cast<float>(stoneTexture->GetPictureHeight()) / 2.0f;
        const float centreX = static_cast<float>(stonePos.x) + halfW;
        const float centreY = static_cast<float>(stonePos.y) + halfH;
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.SetColor(Color(255, 255, 255, 255));
        if (t <= 0.0f) {
            // Moving to the picture's centre and drawing at minus half its size makes the stone
            // rotate about its own centre.
            device.Translate(centreX, centreY, 0.0f);
        } else {
            float cx = 0.0f;
            float cy = 0.0f;
            if (!school.fishes.empty()) {
                // The average fish position is recomputed on each draw, so the stone follows the
                // school as it swims.
                for (const SchoolFish& fish : school.fishes) {
                    cx += fish.position.x;
                    cy += fish.position.y;
                }
                cx /= static_cast<float>(school.fishes.size());
                cy /= static_cast<float>(school.fishes.size());
            }
            cx += posCenter;
            if (t < 1.0f) {
                const float e = ease(t, 0.0f, 0.5f);
                device.Translate(LerpClamped(centreX, cx, e), LerpClamped(centreY, cy, e), 0.0f);
            } else {
                const float e = ease(t - 1.0f, 0.5f, 0.0f);
                device.Translate(cx + LerpClamped(0.0f, static_cast<float>(posMove.x), e),
                    cy + LerpClamped(0.0f, static_cast<float>(posMove.y), e), 0.0f);
            }
            // The stone rocks by up to 7 about the z axis once its flight has begun.
            device.Rotate(0.0f, 0.0f, 1.0f, 7.0f * std::sin(15.0f * spin));
        }
        stoneTexture->Draw(Point(-SaturatedTruncate(halfW), -SaturatedTruncate(halfH)));
        device.PopMatrix();
    }
    // Only the front layer of the school is drawn, after the stone and so over it.
    school.DrawLayer(0, 0.0f);
}

} // namespace Menu
