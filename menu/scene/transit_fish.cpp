/*
 * Sets up, moves and draws a fish crossing the menu scene on a spline path. Init picks size,
 * speed, animation and a random place on the path. Update advances t and the frame, rebuilds the
 * heading and side vectors and adds the scene's scroll to offsetY. Draw uses those vectors as the
 * quad's edges, so Update must run before the first Draw.
 */
#include "menu/scene/transit_fish.h"

#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "menu/scene/fish_paths.h"

#include <algorithm>
#include <cmath>

namespace Menu {

void TransitFish::Init(float scale)
{
    size = 0.6f + RandomFloat(0.4f);
    // Sizes above 0.9 are kept and smaller ones shrink by band, widening the gap between near and
    // far fish: 0.85 becomes 0.765, 0.75 becomes 0.525 and 0.65 becomes 0.325.
    if (!(size > 0.9f)) {
        size *= size > 0.8f ? 0.9f : (size > 0.7f ? 0.7f : 0.5f);
    }
    size *= scale;
    const float v = 0.2f + RandomFloat(0.25f);
    BuildCrossingPath(path, baseY);
    animation = FindFishFrames(RandomInt(6));
    frameSpeed = v * 18.0f;
    // Speed grows with size, so larger, nearer fish swim faster; frameSpeed leaves size out, but
    // Update multiplies the frame step by speed as well.
    speed = size * v * 0.8f;
    frame = RandomFloat(0.99f);
    color = RandomColor(Color(220, 220, 220, 255), Color(255, 255, 255, 255));
    color.a = 255;
    offsetY = 0.0f;
    t = RandomFloat(0.99f);
    segment = RandomInt(path.getKeyCount() - 2);
}

bool TransitFish::Update(float dt, float sceneDelta, float swing)
{
    if (path.getKeyCount() < 2) {
        return true;
    }
    // The last key starts no segment: nothing may read past it.
    if (StepPastSegmentEnd(path, segment, t, frame)) {
        return true;
    }
    t += dt * 1.14f * speed;
    frame += frameSpeed * dt * speed;
    heading = path.getGradient(segment, t).Unit() * (size * 128.0f);
    heading.z = 0.0f;
    side = PerpendicularXY(heading, size * 64.0f);
    // Nearer fishes move faster than the scene.
    offsetY += LerpClamped(1.0f, std::min(size + 1.0f, 2.0f), std::sin(kPi * swing)) * sceneDelta;
    const float y = offsetY + path.getFrame(segment, t).y;
    // The fish is removed once it is off screen in its direction of travel: below 650 when speed
    // is positive, above -50 when speed is negative.
    return (speed > 0.0f && y > 650.0f) || (speed < 0.0f && y < -50.0f);
}

void TransitFish::Draw(float scrollSpeed)
{
    const RectangleTexture* picture = FishFrameAt(animation, frame);
    if (picture == nullptr) {
        return;
    }
    picture->Bind();
    const Vector3 p = path.getFrame(segment, t);
    const Vector3 across = heading.x < 0.0f ? -side : side;
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(p.x, offsetY + p.y, 0.0f);
    const auto drawAt = [&](float dy) {
        // A parallelogram with one edge along the heading (size*128 long) and one along the side
        // vector (size*64 long), shifted by dy along y.
        const glm::vec3 corners[4] = {
            { 0.0f, dy, 0.0f },
            { heading.x, heading.y + dy, 0.0f },
            { across.x, across.y + dy, 0.0f },
            { heading.x + across.x, heading.y + across.y + dy, 0.0f },
        };
        device.DrawQuad3D(corners, 0.0f, 1.0f, 0.0f, 1.0f);
    };
    // Example: scrollSpeed 2 and size 0.5 give v = 3.6, so the copies sit at 3.6, -1.8, 7.2, -3.6,
    // 10.8 and -5.4 along y, with alpha falling from 150 to 50 with distance.
    const float v = scrollSpeed * 3.0f * std::max(size, 0.6f);
    if (std::fabs(scrollSpeed) > 0.0f) {
        const struct {
            float shift;
            int alpha;
        } copies[] = {
            { v, 150 }, { -v / 2.0f, 150 }, { 2.0f * v, 100 }, { -v, 100 }, { 3.0f * v, 50 }, { -1.5f * v, 50 },
        };
        for (const auto& copy : copies) {
            device.SetAlphaByte(copy.alpha);
            drawAt(copy.shift);
        }
    }
    device.SetColor(Color::White());
    drawAt(0.0f);
    device.PopMatrix();
}

} // namespace Menu
