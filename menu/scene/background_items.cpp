/*
 * Builds the menu background's items from XML elements chosen by their "type" attribute, then
 * animates and draws each one: plain and pulsing pictures, particle effects that stay put or
 * wander over an 800 by 600 screen, layered caustic light, swaying grass and fish swimming along
 * crossing paths. Each constructor reads its numbers from the element's attributes and its
 * position through Point::ReadXml. Update moves a phase forward by dt times the item's time scale,
 * and Draw renders from that phase. Items with a picture draw nothing when the picture is missing.
 */
#include "menu/scene/background_items.h"

#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "menu/scene/fish_paths.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <string>

namespace Menu {

namespace {

std::string TextureIdOf(const tinyxml2::XMLElement& element)
{
    std::string id;
    ReadXmlString(&element, "texId", id);
    return id;
}

// Numbers of an item are required; a missing one reads 0 like text that is
// not a number.
float RequiredFloat(const tinyxml2::XMLElement& element, const char* name)
{
    float value = 0.0f;
    ReadXmlFloat(&element, name, value);
    return value;
}

// Starting at 1 lets an item without "timeScale" animate at normal speed, in the same way that a
// missing required number stays 0.
float OptionalTimeScale(const tinyxml2::XMLElement& element)
{
    float value = 1.0f;
    ReadXmlFloat(&element, "timeScale", value);
    return value;
}

// The grey of a grass band edge: only the low byte of the level is used.
Color GreyOfLevel(int level)
{
    // Level 204, from a shade of 0.8, gives the opaque grey 204, 204, 204.
    const uint8_t g = static_cast<uint8_t>(level & 0xFF);
    return Color(g, g, g, 255);
}

} // namespace

// x and y are kept as floats so that the derived items can do their movement maths on them
// directly.
BackgroundItem::BackgroundItem(const tinyxml2::XMLElement& element)
{
    Point position;
    position.ReadXml(&element);
    x = static_cast<float>(position.x);
    y = static_cast<float>(position.y);
}

// The type must match exactly and is case-sensitive. A missing or unknown type returns null, so
// callers must skip null results.
std::unique_ptr<BackgroundItem> CreateBackgroundItem(const tinyxml2::XMLElement& element)
{
    const char* type = element.Attribute("type");
    if (type == nullptr) {
        return nullptr;
    }
    if (std::strcmp(type, "texture") == 0) {
        return std::make_unique<BackgroundTexture>(element);
    }
    if (std::strcmp(type, "effect") == 0) {
        return std::make_unique<BackgroundEffect>(element);
    }
    if (std::strcmp(type, "flyEffect") == 0) {
        return std::make_unique<BackgroundFlyEffect>(element);
    }
    if (std::strcmp(type, "caustic") == 0) {
        return std::make_unique<BackgroundCaustic>(element);
    }
    if (std::strcmp(type, "grass") == 0) {
        return std::make_unique<BackgroundGrass>(element);
    }
    if (std::strcmp(type, "fish") == 0) {
        return std::make_unique<BackgroundFish>(element);
    }
    if (std::strcmp(type, "alphaTexture") == 0) {
        return std::make_unique<BackgroundDynamicTexture>(element);
    }
    return nullptr;
}

// --- texture, alphaTexture -------------------------------------------------

BackgroundTexture::BackgroundTexture(const tinyxml2::XMLElement& element)
    : BackgroundItem(element), texture(Core::g_resourceManager.GetTexture(TextureIdOf(element)))
{
}

void BackgroundTexture::Draw()
{
    if (texture == nullptr) {
        return;
    }
    texture->Bind();
    texture->DrawAt(x, y);
}

BackgroundDynamicTexture::BackgroundDynamicTexture(const tinyxml2::XMLElement& element)
    : BackgroundTexture(element), timeScale(OptionalTimeScale(element))
{
}

float PulseBrightness(float time)
{
    // The two cosines multiply to a value in -1..1, so the result stays in 0..1 and the pulse
    // repeats only slowly. At time 0 it is (1 x 1 + 1) / 2 = 1, which is full brightness.
    return (std::cos(1.13f * time) * std::cos(0.73f * time) + 1.0f) * 0.5f;
}

void BackgroundDynamicTexture::Update(float dt)
{
    time += timeScale * dt;
}

void BackgroundDynamicTexture::Draw()
{
    if (texture == nullptr) {
        return;
    }
    // The pushed alpha is popped and the blending is restored in reverse order, so later draws are
    // unaffected.
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    g_renderDevice.PushAlpha(PulseBrightness(time));
    texture->Bind();
    texture->DrawAt(x, y);
    g_renderDevice.PopAlpha();
    g_renderDevice.SetBlendMode(kNormalBlending);
}

// --- effect, flyEffect -----------------------------------------------------

BackgroundEffect::BackgroundEffect(const tinyxml2::XMLElement& element) : BackgroundItem(element)
{
    std::string name;
    ReadXmlString(&element, "effId", name);
    effect = particleManager.FindEffect(name);
    // The position is cut to whole pixels, and Reset comes after it so the effect starts at that
    // point.
    effect.posX = std::trunc(x);
    effect.posY = std::trunc(y);
    effect.Reset();
}

void BackgroundEffect::Update(float dt)
{
    effect.Update(dt);
}

void BackgroundEffect::Draw()
{
    effect.Draw();
}

BackgroundFlyEffect::BackgroundFlyEffect(const tinyxml2::XMLElement& element)
    : BackgroundEffect(element), timeScale(OptionalTimeScale(element))
{
    // Random frequency ratios and a random start phase keep several fly effects from moving in
    // step.
    speedX = 1.0f + RandomFloat(1.5f);
    speedY = 1.0f + RandomFloat(1.5f);
    phase = RandomFloat(10.0f);
}

void BackgroundFlyEffect::Update(float dt)
{
    phase += timeScale * dt;
    // Each product of two sines or cosines stays within -1..1, so the effect wanders at most 200
    // px from the item on each axis. At phase 0 it sits at (x + 200, y).
    flyX = 200.0f * std::cos(phase) * std::cos(speedX * phase) + x;
    flyY = 200.0f * std::sin(phase) * std::sin(speedY * phase) + y;
    // One side a frame is brought back onto the screen.
    if (flyX > 800.0f) {
        flyX -= 800.0f;
    } else if (flyX < 0.0f) {
        flyX += 800.0f;
    } else if (flyY > 600.0f) {
        flyY -= 600.0f;
    } else if (flyY < 0.0f) {
        flyY += 600.0f;
    }
    // An effect at flyX 850 is moved to 50 before being cut to whole pixels.
    effect.posX = std::trunc(flyX);
    effect.posY = std::trunc(flyY);
    effect.Update(dt);
}

// --- caustic ---------------------------------------------------------------

BackgroundCaustic::BackgroundCaustic(const tinyxml2::XMLElement& element)
    : BackgroundItem(element),
      texture(Core::g_resourceManager.GetTexture("#BoxListCaustic")),
      alpha(RequiredFloat(element, "alpha")),
      timeScale(RequiredFloat(element, "timeScale"))
{
    // The caustic covers x..x+width by y..y+height, and both texture spans come from the width.
    // For example, width 300 over a 256-wide texture gives uMax 300/768 ≈ 0.39 and vMax 300/512 ≈
    // 0.59.
    const float width = RequiredFloat(element, "width");
    const float height = RequiredFloat(element, "height");
    left = x;
    right = x + width;
    bottom = y;
    top = y + height;
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
        texture->SetAddressMode(0);
        const float textureWidth = static_cast<float>(texture->GetTextureRect().width);
        if (textureWidth > 0.0f) {
            uMax = width / (3.0f * textureWidth);
            vMax = width / (2.0f * textureWidth);
        }
    }
    phase = RandomFloat(10.0f);
}

void BackgroundCaustic::Update(float dt)
{
    phase += timeScale * dt;
}

void BackgroundCaustic::Draw()
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // Alpha 0.5 becomes 127, and only the low byte is kept.
    const int a = static_cast<int>(alpha * 255.0f) & 0xFF;
    device.SetColor(Color(70, 70, 100, static_cast<uint8_t>(a)));
    texture->Bind();
    device.SetBlendMode(kAdditiveBlending);
    // Each of the three layers drifts its texture in its own direction as the phase grows.
    // Additive blending sums them into moving light.
    const float offsets[3][2] = {
        { 0.7f + 0.3f * phase, 3.5f - 2.0f * phase },
        { 0.7f + 0.5f * phase, 3.5f + 1.5f * phase },
        { 0.7f - 0.5f * phase, 3.5f - 0.5f * phase },
    };
    for (const auto& offset : offsets) {
        float du = offset[0];
        float dv = offset[1];
        // Whole turns of the wrapped pattern are dropped, so that the
        // coordinates stay small.
        if (std::fabs(uMin + du) > 1.0f) {
            // The value is cut toward zero. For example, uMin 0 and du 2.3 give du 0.3.
            du -= std::trunc(uMin + du);
        }
        if (std::fabs(vMin + dv) > 1.0f) {
            dv -= std::trunc(vMin + dv);
        }
        device.DrawRectRotated(left, right, bottom, top, uMin + du, uMax + du, vMin + dv, vMax + dv, 0);
    }
    device.SetBlendMode(kNormalBlending);
    device.SetColor(Color::White());
}

// --- grass -----------------------------------------------------------------

BackgroundGrass::BackgroundGrass(const tinyxml2::XMLElement& element)
    : BackgroundItem(element),
      texture(Core::g_resourceManager.GetTexture(TextureIdOf(element))),
      amp1(RequiredFloat(element, "amp1")),
      amp2(RequiredFloat(element, "amp2")),
      timeScale(RequiredFloat(element, "timeScale")),
      Shade(RequiredFloat(element, "Shade")),
      scale(RequiredFloat(element, "scale"))
{
    // A flipped blade is mirrored in Draw by a negative x scale.
    ReadXmlBool(&element, "flip", flip);
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
        texture->SetAddressMode(1);
    }
    phase = RandomFloat(20.0f);
}

void BackgroundGrass::Update(float dt)
{
    phase += timeScale * dt;
}

void BackgroundGrass::Draw()
{
    // Zero texture sizes would divide by zero in uRight and in the v coordinates below.
    if (texture == nullptr || texture->GetTextureWidth() <= 0 || texture->GetTextureHeight() <= 0) {
        return;
    }
    constexpr int kBands = 24;
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    device.Scale(flip ? -scale : scale, scale, scale);

    const float t = phase;
    const float width = static_cast<float>(texture->GetPictureWidth());
    const float height = static_cast<float>(texture->GetPictureHeight());
    const float textureHeight = static_cast<float>(texture->GetTextureHeight());
    // A picture 240 high gives bands 10 high. Band i then takes v from (i-1) x 10 to i x 10 over
    // the texture height.
    const float band = height / kBands;
    const float uRight = width / static_cast<float>(texture->GetTextureWidth());
    const float a1 = amp1 + 0.25f * std::sin(0.8f * t);
    const float a2 = amp2 + 0.25f * std::sin(1.1f * t + 0.3f);
    // The product of sines lies in -1..1, so lean stays in 0..0.5. Since it is added i times, the
    // tip shifts by up to 24 x 0.5 = 12.
    const float lean = 0.25f + 0.25f * std::sin(0.5f * t) * std::sin(2.0f * std::sin(0.3f * t) + 0.7f * t);
    // k lies in 2..4, so wave spans k half-turns over the 24 bands. With k = 3, wave(8) = π.
    const float k = 3.0f + std::sin(t) * std::sin(1.4f * t + 0.4f);
    const auto wave = [k](int n) { return static_cast<float>(n) * k * 3.1415925f / kBands; };

    glm::vec3 lowerLeft(0.0f, 0.0f, 0.0f);
    glm::vec3 lowerRight(width, 0.0f, 0.0f);
    // Each quad's lower edge is the previous quad's upper edge, starting from the flat root edge,
    // so the bands join without gaps.
    for (int i = 1; i <= kBands; ++i) {
        const int j = i - 1;
        const float fi = static_cast<float>(i);
        // The root stays nearly still.
        const float wx = i <= 3 ? fi / 30.0f : 1.0f;
        const float wy = i <= 3 ? fi / 3.0f : 1.0f;
        // wj lags wy by one band, so a band's lower side is shaded with the weight of the band
        // below. For i = 1, wj is 0 and the root edge keeps exactly Shade.
        const float wj = j < 3 ? static_cast<float>(j) / 3.0f : 1.0f;
        const float ai = wave(i);
        const float sway = a1 * wx * std::sin(ai - 10.0f * t);
        const float rise = fi * band + a2 * wy * std::sin(ai - 7.0f * t);
        const glm::vec3 upperLeft(sway + 0.5f * wx * std::sin(ai + 15.0f * t + 3.0f + 2.0f * fi) + fi * lean,
            rise + 0.5f * wy * std::sin(ai + 11.0f * t + 2.0f * fi) + 0.25f, 0.0f);
        const glm::vec3 upperRight(width + sway + 0.5f * wx * std::sin(ai + 13.0f * t + 2.0f * fi) + fi * lean,
            rise + 0.5f * wy * std::sin(ai + 5.0f * t + 2.0f + 2.0f * fi) + 0.25f, 0.0f);
        const Color gj = GreyOfLevel(
            static_cast<int>(255.0f * (Shade - (1.0f - Shade) * wj * std::sin(wave(j) + 5.0f * t + 2.0f))));
        const Color gi =
            GreyOfLevel(static_cast<int>(255.0f * (Shade - (1.0f - Shade) * wy * std::sin(ai + 5.0f * t + 2.0f))));
        const glm::vec3 corners[4] = { lowerLeft, lowerRight, upperLeft, upperRight };
        // The left corners take gj and the right corners take gi.
        const Color colors[4] = { gj, gi, gj, gi };
        texture->Bind();
        // u runs from 0 to uRight, which covers only the picture's part of the texture.
        device.DrawQuad(corners, colors, 0.0f, uRight, static_cast<float>(j) * band / textureHeight,
            fi * band / textureHeight);
        lowerLeft = upperLeft;
        lowerRight = upperRight;
    }
    device.PopMatrix();
}

// --- fish ------------------------------------------------------------------

BackgroundFish::BackgroundFish(const tinyxml2::XMLElement& element) : BackgroundItem(element)
{
    const float startY = RequiredFloat(element, "startY");
    const float endY = RequiredFloat(element, "endY");
    // baseY falls between startY and endY, picking the height at which this fish crosses.
    baseY = startY + RandomFloat(endY - startY);
    NewPath();
    // NewPath zeroes t and segment, and these draws then override them. As a result, the first
    // fish start at random points of their paths instead of all at the edge.
    t = RandomFloat(0.99f);
    segment = RandomInt(track.getKeyCount() - 2);
}

BackgroundFish::~BackgroundFish() = default;

void BackgroundFish::NewPath()
{
    // The old bubble effect is marked dead and its handle is dropped. Clearing m_bubbleStarted
    // lets Update create a fresh bubble effect for the new path.
    if (ParticleEffect* effect = bubble.Get()) {
        effect->dead = true;
    }
    bubble = ParticleEffectHandle();
    m_bubbleStarted = false;
    size = 0.4f + RandomFloat(0.4f);
    const float pathSpeed = 0.2f + RandomFloat(0.25f);
    BuildCrossingPath(track, baseY);
    frames = FindFishFrames(RandomInt(4));
    t = 0.0f;
    segment = 0;
    frameSpeed = 18.0f * pathSpeed;
    // Smaller fish swim more slowly. For example, pathSpeed 0.3 and size 0.6 give speed 0.144 and
    // frameSpeed 5.4.
    speed = pathSpeed * size * 0.8f;
    framePhase = RandomFloat(0.99f);
    color = RandomColor(Color(220, 220, 220, 255), Color(255, 255, 255, 255));
    // The random colour's alpha is overridden so the fish is always opaque.
    color.a = 255;
}

void BackgroundFish::Update(float dt)
{
    if (StepPastSegmentEnd(track, segment, t, framePhase)) {
        NewPath();
        // The segment is set to 0 again after NewPath, so the new path starts from its first key.
        segment = 0;
    }
    // Only fish larger than 0.5 trail bubbles. The bubbles sit 65 x size ahead on the side the
    // fish faces and 20 x size off in y.
    if (size > 0.5f) {
        const Vector3 p = track.getFrame(segment, t);
        const float bubbleX = forward.x >= 0.0f ? p.x + 65.0f * size : p.x - 65.0f * size;
        const float bubbleY = p.y + 20.0f * size;
        if (!m_bubbleStarted) {
            m_bubbleStarted = true;
            bubble = Core::effectObserver.CreateEffect(&effects, "BubbleFish");
            if (ParticleEffect* effect = bubble.Get()) {
                effect->posX = bubbleX;
                effect->posY = bubbleY;
                effect->Reset();
            }
        }
        if (ParticleEffect* effect = bubble.Get()) {
            effect->posX = bubbleX;
            effect->posY = bubbleY;
        }
    }
    // FishAxes runs after t moves, so Draw uses the new axes. The bubble placement above used the
    // previous frame's forward vector.
    t += dt * 1.14f * speed;
    framePhase += frameSpeed * dt * speed;
    FishAxes(track, segment, t, size, forward, side);
}

void BackgroundFish::Draw()
{
    // The bubbles behind the fish.
    effects.DrawAll();
    const RectangleTexture* picture = FishFrameAt(frames, framePhase);
    if (picture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The owner's fog tints the fish by its depth.
    device.SetFogEnable(true);
    picture->Bind();
    const Vector3 p = track.getFrame(segment, t);
    device.PushColor(color);
    // Size 0.4 gives z 20 and size 0.8 gives z -60, so larger fish get a different depth under the
    // fog.
    const float z = 100.0f - 200.0f * size;
    // The quad spans forward and side from the path point, so those two vectors set the fish's
    // size and facing.
    const glm::vec3 corners[4] = {
        { p.x, p.y, z },
        { p.x + forward.x, p.y + forward.y, z },
        { p.x + side.x, p.y + side.y, z },
        { p.x + forward.x + side.x, p.y + forward.y + side.y, z },
    };
    device.DrawQuad3D(corners, 0.0f, 1.0f, 0.0f, 1.0f);
    device.PopColor();
    device.SetFogEnable(false);
}

} // namespace Menu
