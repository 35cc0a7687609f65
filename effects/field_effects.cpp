/*
 * Runs three effects on the match-3 field, each reaching the field only through FieldEffectsLinks.
 * Flash tiles a flickering lightning texture along the line between two points, with glowing balls
 * at its ends. It counts itself on the owner, and the last one to finish sends "FlashFinish".
 * FieldAppearance sweeps the frame alpha and an appear value for each cell of an 11 by 11 grid.
 * NewSector draws a fan of pulsing rays around a fixed sun point, and their length swells and then
 * shrinks once over the effect's life.
 */
#include "effects/field_effects.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/message.h"

#include <algorithm>
#include <cmath>

namespace {

// A bolt tile spans this many points of one texture width, and is this thick.
const float kTileLength = 128.0f;
const float kBoltHalfThickness = 16.0f;

int RollBallSize()
{
    // The span passed is the number of sizes from the smallest to the largest.
    return Flash::kSmallestBall + RandomInt(Flash::kLargestBall - Flash::kSmallestBall + 1);
}

} // namespace

Flash::Flash(FieldEffectsLinks* fieldOwner, int x0, int y0, int x1, int y1, float effectRate, float delay,
    float shineUntil)
    : GameEffect("Flash", effectRate)
    , fromX(x0)
    , fromY(y0)
    , toX(x1)
    , toY(y1)
    , boltTexture(Core::g_resourceManager.GetTexture("#flash"))
    , ballTexture(Core::g_resourceManager.GetTexture("#flash_ball"))
    , length(std::sqrt(static_cast<float>((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0))))
    , time(-delay)
    , duration(shineUntil)
    , owner(fieldOwner)
{
    ++owner->RunningFlashes();
}

void Flash::Update(float dt)
{
    time += dt;
    // Time starts at minus the delay, so a flash runs for delay plus shineUntil but is drawn only
    // after the delay.
    if (time >= duration) {
        finished = true;
    }
    rerollTimer += dt;
    // Ball sizes change every kRerollInterval, not on every frame.
    if (rerollTimer >= kRerollInterval) {
        rerollTimer = 0.0f;
        ballSize1 = RollBallSize();
        ballSize2 = RollBallSize();
    }
}

void Flash::OnFinish()
{
    // A field that was reset meanwhile counts from 0 again: it hears
    // nothing of a bolt it no longer waits for.
    int& running = owner->RunningFlashes();
    if (running <= 0) {
        return;
    }
    // Only the last running flash sends the message.
    if (--running == 0) {
        owner->TellField(Message("FlashFinish"));
    }
}

void Flash::Draw()
{
    if (time <= 0.0f) {
        return;
    }
    g_renderDevice.PushAlpha(0.75f);
    DrawBolt();
    DrawBall(fromX, fromY, ballSize1);
    DrawBall(toX, toY, ballSize2);
    g_renderDevice.PopAlpha();
}

void Flash::DrawBolt() const
{
    // A bolt whose two ends coincide is skipped.
    if (boltTexture == nullptr || !(length > 0.0f)) {
        return;
    }
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(static_cast<float>(fromX), static_cast<float>(fromY), 0.0f);
    const float radians = std::atan2(static_cast<float>(toY - fromY), static_cast<float>(toX - fromX));
    // Rotate takes degrees; after it, the bolt lies along local x from 0 to length.
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, radians / 3.1415925f * 180.0f);
    // The colour is white already: the alpha push set it, with the bolt's
    // opacity, which a plain white would undo.
    boltTexture->Bind();
    // A new start in the texture at every frame makes the bolt flicker.
    float u = RandomFloat(1.0f);
    float position = 0.0f;
    while (position < length) {
        // The first tile starts at texture column u and covers (1 - u) × 128 points; later tiles
        // cover 128. With u = 0.5 and length 300, the tiles run 0 to 64, 64 to 192, and 192 to 300
        // with uEnd = 108/128 = 0.84375.
        float end = position + (1.0f - u) * kTileLength;
        float uEnd = 1.0f;
        if (end >= length) {
            uEnd = u + (length - position) / kTileLength;
            end = length;
        }
        const glm::vec3 corners[4] = { { position, -kBoltHalfThickness, 0.0f }, { end, -kBoltHalfThickness, 0.0f },
            { position, kBoltHalfThickness, 0.0f }, { end, kBoltHalfThickness, 0.0f } };
        g_renderDevice.DrawQuad3D(corners, u, uEnd, 0.0f, 1.0f);
        position = end;
        u = 0.0f;
    }
    g_renderDevice.PopMatrix();
    g_renderDevice.SetBlendMode(kNormalBlending);
}

void Flash::DrawBall(int x, int y, int size) const
{
    if (ballTexture == nullptr) {
        return;
    }
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    ballTexture->Bind();
    // The ball is centred on its point, using integer halves of size.
    g_renderDevice.DrawTexturedRect(Rect(x - size / 2, y - size / 2, size, size), 0.0f, 1.0f, 0.0f, 1.0f);
    g_renderDevice.SetBlendMode(kNormalBlending);
}

FieldAppearance::FieldAppearance(float effectRate, FieldEffectsLinks* fieldOwner, bool cellsAppear, float wait)
    : GameEffect("FieldAppearance", effectRate), appearing(cellsAppear), owner(fieldOwner), delay(wait)
{
}

int FieldAppearance::CellOffset(int column, int row)
{
    // d = |(|row − 5| + 5) − column|, so cells with column = |row − 5| + 5 get offset 0. At the
    // extremes, row 0 column 10 gives 0, row 5 column 0 gives 57, and row 0 column 0 gives 115,
    // the largest.
    const int d = std::abs(std::abs(row - 5) + 5 - column);
    return d * 255 / 22;
}

void FieldAppearance::Update(float dt)
{
    delay -= dt;
    // Nothing changes until the wait has passed; delay keeps falling afterwards.
    if (delay >= 0.0f) {
        return;
    }
    progress += rate * dt;
    if (progress >= 1.0f) {
        progress = 1.0f;
        finished = true;
    }
    owner->SetFrameAlpha(appearing ? progress : 1.0f - progress);
    // Each cell's value runs twice as fast as the effect, from its offset
    // on, so that the sweep crosses the field.
    const int ramp = appearing ? LerpClampedInt(0, 510, progress) : LerpClampedInt(510, 0, progress);
    for (int column = 0; column < 11; ++column) {
        for (int row = 0; row < 11; ++row) {
            owner->SetCellAppear(column, row, std::clamp(ramp - CellOffset(column, row), 0, 255));
        }
    }
}

void RayState::Init()
{
    scale = 1.0f;
    alpha = 255;
    // A random start phase keeps the rays from pulsing together.
    phase = RandomFloat(2.0f * kPi);
    speed = RandomFloat(0.2f) + 0.25f;
    drift = 0.0f;
}

void RayState::Update(float dt)
{
    phase += speed * dt * 10.0f;
    // Alpha follows |sin(phase)|, scale ranges from 0.47 to 1.27, and drift wanders the ray's
    // angle slowly.
    alpha = static_cast<int>(std::fabs(std::sin(phase)) * 255.0f);
    scale = std::sin(phase) * 0.4f + 0.87f;
    drift += std::sin(phase) * 0.03f * dt;
}

NewSector::NewSector(FieldEffectsLinks* fieldOwner, float effectRate, const Color& sectorColor, int sectorIndex,
    float rayScale, int rayCount)
    : GameEffect("NewSector", effectRate)
    , owner(fieldOwner)
    , color(sectorColor)
    , sector(sectorIndex)
    , rays(static_cast<size_t>(std::max(rayCount, 0)))
    , texture(Core::g_resourceManager.GetTexture("#DotJpg"))
    , scale(rayScale)
{
    for (RayState& ray : rays) {
        ray.Init();
    }
}

float NewSector::RayDirection(int i, int n, int sectorIndex)
{
    // One sector's n rays span π/3.5, and each sector index shifts the fan by a further π/3.5.
    // Example: n = 4 and sector 0 give π/2.2 minus 0, π/14, 2π/14 and 3π/14.
    return kPi / 2.2f - (static_cast<float>(i) * kPi / (static_cast<float>(n) * 3.5f)
                            + static_cast<float>(sectorIndex) * kPi / 3.5f);
}

void NewSector::Update(float dt)
{
    progress += rate * dt;
    for (RayState& ray : rays) {
        ray.Update(dt);
    }
    // glow is 0 at the start, 1 at progress 0.5 and 0 again at 1.
    glow = std::sin(progress * kPi);
}

void NewSector::Draw()
{
    if (texture == nullptr) {
        return;
    }
    g_renderDevice.SetColor(Color(255, 255, 255, 255));
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(kSunX, kSunY, 0.0f);
    texture->Bind();
    g_renderDevice.SetBlendMode(kAdditiveBlending);
    const int n = static_cast<int>(rays.size());
    for (int i = 0; i < n; ++i) {
        const RayState& ray = rays[static_cast<size_t>(i)];
        const float a = RayDirection(i, n, sector) - ray.drift;
        // Each ray starts 20 points from the sun, along its direction.
        const float dx = std::cos(a) * 20.0f;
        const float dy = std::sin(a) * 20.0f;
        g_renderDevice.PushMatrix();
        g_renderDevice.Translate(dx, dy, 0.0f);
        // The offset's own direction (atan2 gives the same turn as the
        // arc tangent plus pi on the left half).
        g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, std::atan2(dy, dx) / 3.14159f * 180.0f);
        // Length follows glow × the ray's scale × the effect's scale; the y scale of 2s thickens
        // the 16-point quad.
        const float s = LerpClamped(0.0f, ray.scale, glow) * scale;
        g_renderDevice.SetColor(Color(color.r, color.g, color.b, static_cast<uint8_t>(std::clamp(ray.alpha, 0, 255))));
        g_renderDevice.Scale(s, 2.0f * s, 1.0f);
        g_renderDevice.DrawTexturedRect(Rect(-8, -8, 136, 16), 0.2f, 1.0f, 0.0f, 1.0f);
        g_renderDevice.PopMatrix();
    }
    g_renderDevice.SetBlendMode(kNormalBlending);
    g_renderDevice.SetColor(Color(255, 255, 255, 255));
    g_renderDevice.PopMatrix();
}
