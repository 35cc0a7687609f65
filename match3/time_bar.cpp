/*
 * Animates and draws the time bar as a column of tinted liquid with rising bubbles. Each frame,
 * Update ages, moves, spawns and removes bubbles. Draw then lays the liquid, its edge and glint,
 * the bubbles and the splash effects for a fill fraction. The two calls share the bubble list.
 * DrawBubble marks a bubble popped once it rises above the liquid, and the next Update starts its
 * splash before erasing it. ColourAt blends the keyed colours by height, so the liquid edge, the
 * bubbles and the splashes take the same tint at the same height. Spawn timing and speed fields
 * are public so that time effects can drive them.
 */
#include "match3/time_bar.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// Where the liquid stands on the screen.
const int kLiquidX = 762;
const int kLiquidBottom = 41;
const float kEdgeX = 766.0f;
const float kEdgeRise = 23.0f;
const float kGlintX = 767.0f;
const float kGlintFloor = 30.0f;
// Within this many points of the top the glint fades out.
const float kGlintFade = 70.0f;
const float kBubbleStartX = 773.0f;
const float kBubbleStartY = 40.0f;

// Returns the named texture with filter 1 set; a missing texture stays null, and each use below
// checks for null before drawing.
RectangleTexture* LinearTexture(const char* id)
{
    RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(1);
    }
    return texture;
}

} // namespace

// The colour keys run from red at height 0 to green from 160 up, and ColourAt blends between
// neighbours. The first spawn interval takes the same form Update uses, with maxInterval's default
// of 0.9.
TimeBar::TimeBar(Core::EffectObserver& observer)
    : colourKeys { { 0, Color(238, 37, 0) }, { 80, Color(205, 65, 3) }, { 160, Color(148, 255, 108) },
                   { 480, Color(148, 255, 108) } },
      bubbleTexture(LinearTexture("#Bubble")),
      fillTexture(LinearTexture("#Time")),
      edgeTexture(LinearTexture("#TimeSrez")),
      glintTexture(LinearTexture("#TimeSrezBlick")),
      splashes(observer),
      spawnInterval(RandomFloat(0.9f - 0.05f) + 0.05f)
{
}

TimeBar::~TimeBar() { splashes.Destroy(); }

void TimeBar::Update(float dt)
{
    // The index is advanced only when a bubble stays, because erasing shifts the rest down onto
    // the same index.
    for (size_t i = 0; i < bubbles.size();) {
        TimeBarBubble& bubble = bubbles[i];
        if (bubble.dead) {
            bubbles.erase(bubbles.begin() + static_cast<long>(i));
            continue;
        }
        // Popped is set by DrawBubble in the last Draw; the splash is started here before the
        // bubble is erased.
        if (bubble.popped) {
            Splash(bubble);
            bubbles.erase(bubbles.begin() + static_cast<long>(i));
            continue;
        }
        // Age grows at 0.3 per unit of dt. A bubble that passes its lifetime is still drawn this
        // frame and is erased on the next Update.
        bubble.age += 0.3f * dt;
        if (bubble.age > bubble.lifetime) {
            bubble.dead = true;
        } else {
            bubble.y += bubble.speed * dt;
        }
        ++i;
    }
    spawnTimer += dt;
    // A spawn interval of 0 makes the next positive dt add a bubble at once; TimeBonus relies on
    // this.
    if (spawnTimer > spawnInterval) {
        spawnInterval = RandomFloat(maxInterval - 0.05f) + 0.05f;
        spawnTimer = 0.0f;
        AddBubble();
    }
}

void TimeBar::AddBubble()
{
    TimeBarBubble bubble;
    bubble.x = kBubbleStartX + RandomFloat(7.0f);
    bubble.y = kBubbleStartY;
    // Speed depends on speedFactor and is scaled by 80, unlike the speeds SetBubbleSpeed gives to
    // live bubbles.
    bubble.speed = (RandomFloat(speedFactor - 0.3f) + 0.3f) * 80.0f;
    bubble.growth = RandomFloat(0.09f) + 0.03f;
    bubble.lifetime = RandomFloat(0.5f) + 0.5f;
    bubbles.push_back(bubble);
}

// The handle is kept in lastSplash. If the group yields no effect, the bubble just disappears
// without a splash.
void TimeBar::Splash(const TimeBarBubble& bubble)
{
    lastSplash = splashes.StartEffect("TimeSplash");
    ParticleEffect* splash = lastSplash.Get();
    if (splash == nullptr) {
        return;
    }
    splash->posX = bubble.x;
    splash->posY = bubble.y;
    splash->Reset();
    // The emitter's colour factors are 0..1, so the 0..255 components are divided by 255.
    if (!splash->emitters.empty()) {
        const Color colour = ColourAt(bubble.y - 42.0f);
        float* factor = splash->emitters.front().colorFactor;
        factor[0] = static_cast<float>(colour.r) / 255.0f;
        factor[1] = static_cast<float>(colour.g) / 255.0f;
        factor[2] = static_cast<float>(colour.b) / 255.0f;
    }
}

// Example: factor 2 gives new bubbles (RandomFloat(1.7) + 0.3) × 80, while live ones get
// RandomFloat(1) + 1 with no ×80.
void TimeBar::SetBubbleSpeed(float factor)
{
    speedFactor = factor;
    for (TimeBarBubble& bubble : bubbles) {
        if (!bubble.dead && !bubble.popped) {
            bubble.speed = RandomFloat(factor - 1.0f) + 1.0f;
        }
    }
}

void TimeBar::Clear()
{
    bubbles.clear();
    splashes.KillAll();
    // The handle is reset along with the kill, so lastSplash refers to no killed effect.
    lastSplash = ParticleEffectHandle();
}

// Finds the first key strictly above the height and blends linearly from the key before it.
// Example: height 120 finds key 160 with 80 before it, so t = (120 − 80) / 80 = 0.5, halfway
// between their colours.
Color TimeBar::ColourAt(float height) const
{
    if (colourKeys.empty()) {
        return Color::White();
    }
    const auto next = std::find_if(colourKeys.begin(), colourKeys.end(),
        [height](const std::pair<const int, Color>& key) { return static_cast<float>(key.first) > height; });
    // Heights at or above the last key keep its colour.
    if (next == colourKeys.end()) {
        return std::prev(next)->second;
    }
    // Heights below the first key find the first key itself, so prev equals next and that colour
    // is returned unblended.
    const auto prev = next == colourKeys.begin() ? next : std::prev(next);
    if (prev == next) {
        return next->second;
    }
    const float t = (height - static_cast<float>(prev->first)) / static_cast<float>(next->first - prev->first);
    return LerpColor(prev->second, next->second, ClampFloat(0.0f, 1.0f, t));
}

void TimeBar::Draw(float fill)
{
    RenderDevice& device = g_renderDevice;
    const int pictureHeight = fillTexture != nullptr ? fillTexture->GetPictureHeight() : 0;
    const int textureHeight = fillTexture != nullptr ? fillTexture->GetTextureHeight() : 0;
    // The liquid height is the fill fraction of the picture height. With no fill texture both
    // heights are 0, and the edge, glint and bubble tops are placed as for an empty bar.
    const float h = static_cast<float>(pictureHeight) * fill;
    DrawLiquid(h, pictureHeight, textureHeight);

    if (edgeTexture != nullptr) {
        device.PushColor(ColourAt(h));
        edgeTexture->Bind();
        edgeTexture->DrawAt(kEdgeX, h + kEdgeRise);
        device.PopColor();
    }

    if (glintTexture != nullptr) {
        const float top = static_cast<float>(pictureHeight);
        // Example: with a picture height of 460 and h = 430, the glint is within 70 of the top, so
        // its alpha is 30 / 70 ≈ 0.43.
        const float alpha = h > top - kGlintFade ? ClampFloat(0.0f, 1.0f, (top - h) / kGlintFade) : 1.0f;
        device.PushAlpha(alpha);
        glintTexture->Bind();
        glintTexture->DrawAt(kGlintX, std::max(h, kGlintFloor));
        device.PopAlpha();
    }

    device.SetBlendMode(2);
    // The pop height scales the texture height, not the picture height, and adds 40. It can
    // therefore differ from h when the picture is smaller than its texture.
    const float bubbleTop = static_cast<float>(textureHeight) * fill + 40.0f;
    for (TimeBarBubble& bubble : bubbles) {
        DrawBubble(bubble, bubbleTop);
    }
    device.SetBlendMode(0);

    splashes.DrawAll();
}

// Draws floor(h) full rows in one rect, mapped onto as many texel rows, then the partly filled row
// above it. Example: h = 100.3 draws 100 rows, then row 100 at alpha 0.3. A height below 1 draws
// nothing.
void TimeBar::DrawLiquid(float h, int pictureHeight, int textureHeight) const
{
    if (fillTexture == nullptr || pictureHeight <= 0 || textureHeight <= 0) {
        return;
    }
    const int rows = static_cast<int>(std::floor(h));
    if (rows <= 0) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    const int width = fillTexture->GetPictureWidth();
    // u1 limits the horizontal texture coordinate to the picture inside a possibly wider texture.
    const float u1 = static_cast<float>(width) / static_cast<float>(fillTexture->GetTextureWidth());
    const float texels = static_cast<float>(textureHeight);
    fillTexture->Bind();
    device.DrawTexturedRect(Rect(kLiquidX, kLiquidBottom, width, rows), 0.0f, u1, 0.0f,
                            static_cast<float>(rows) / texels);
    // The next row fades in with the fraction of it that is filled, so the
    // surface moves smoothly.
    device.PushAlpha(ClampFloat(0.0f, 1.0f, h - static_cast<float>(rows)));
    device.DrawTexturedRect(Rect(kLiquidX, kLiquidBottom + rows, width, 1), 0.0f, u1,
                            static_cast<float>(rows) / texels, static_cast<float>(rows + 1) / texels);
    device.PopAlpha();
}

// The bubble is taken as non-const because a bubble above top is marked popped here and skipped;
// Update then splashes and erases it.
void TimeBar::DrawBubble(TimeBarBubble& bubble, float top) const
{
    if (bubble.y > top) {
        bubble.popped = true;
        return;
    }
    if (bubbleTexture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // Life is age over lifetime. In its last tenth, alpha falls linearly to 0; for example, life
    // 0.95 gives 0.05 × 255 / 0.1 ≈ 127.
    const float life = bubble.lifetime > 0.0f ? bubble.age / bubble.lifetime : 1.0f;
    int alpha = 255;
    if (life > 0.9f) {
        alpha = std::max(0, static_cast<int>((1.0f - life) * 255.0f / 0.1f));
    }
    Color colour = ColourAt(bubble.y - 40.0f);
    colour.a = static_cast<uint8_t>(std::min(alpha, 255));
    device.PushMatrix();
    // The bubble sways up to 2.5 points on a sine of its age. It grows from scale 0.1 by growth ×
    // life and is drawn centred on its position.
    device.Translate(bubble.x + std::sin(17.5f * bubble.age) * 2.5f, bubble.y, 0.0f);
    device.ScaleUniform(bubble.growth * life + 0.1f);
    device.PushColor(colour);
    bubbleTexture->Bind();
    const Rect quad = bubbleTexture->GetTextureRect();
    bubbleTexture->Draw(Point(-quad.width / 2, -quad.height / 2));
    device.PopColor();
    device.PopMatrix();
}

float TimeBarFill(float shownTime, float timeToLevel)
{
    // The negated test also maps a NaN level time to 0. Example: 30 of 60 seconds gives 0.5, and
    // 90 of 60 is clamped to 1.
    if (!(timeToLevel > 0.0f)) {
        return 0.0f;
    }
    return ClampFloat(0.0f, 1.0f, shownTime / timeToLevel);
}

void DrawTimeBarPanel(TimeBar& bar, float shownTime, float timeToLevel, const RectangleTexture* timeFixTexture)
{
    bar.Draw(TimeBarFill(shownTime, timeToLevel));
    if (timeFixTexture != nullptr) {
        timeFixTexture->Bind();
        timeFixTexture->Draw(Point(763, 28));
    }
}
