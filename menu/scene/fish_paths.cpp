/*
 * Helpers for the background fish that keep no state of their own. They lay a random path across
 * the screen, find and index a fish's frame animation, move a follower from one spline segment to
 * the next, and give the two axes of the quad a fish is drawn on.
 */
#include "menu/scene/fish_paths.h"

#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "engine/resources/frame_sequence.h"
#include "engine/resources/resource_manager.h"

#include <algorithm>

namespace Menu {

void BuildCrossingPath(SplinePath<Vector3>& path, float baseY)
{
    path.clear();
    // Keys are 200 points apart. Left to right they run -200, 0, ..., 1000; otherwise they run
    // 1000 down to -200. Either way the path starts and ends off an 800-wide screen.
    const bool leftToRight = RandomFloat(1.0f) < 0.5f;
    for (int k = 0; k < kCrossingKeys; ++k) {
        const float x = leftToRight ? -200.0f + 200.0f * static_cast<float>(k) : 1000.0f - 200.0f * static_cast<float>(k);
        const float y = baseY + RandomFloat(40.0f) - 20.0f;
        path.addKey(Vector3(x, y, 0.0f));
    }
    path.CalculateGradient(false);
}

const FrameSequence* FindFishFrames(int digit)
{
    // Short enough to stay in the string's own buffer: a new path allocates
    // nothing for its name.
    char name[] = "fish0";
    name[4] = static_cast<char>('0' + digit);
    return Core::g_resourceManager.FindResource(Core::g_resourceManager.GetFrameSequences(), name);
}

const RectangleTexture* FishFrameAt(const FrameSequence* frames, float phase)
{
    if (frames == nullptr || frames->GetFrameCount() <= 0) {
        return nullptr;
    }
    const int count = frames->GetFrameCount();
    // Truncation puts phase 0.5 of 8 frames on frame 4. Phase 1 gives 8 and a negative phase gives
    // a negative index; both are clamped into 0..7.
    const int frame = static_cast<int>(phase * static_cast<float>(count));
    return frames->GetFrame(std::clamp(frame, 0, count - 1));
}

bool StepPastSegmentEnd(const SplinePath<Vector3>& path, int& segment, float& t, float& phase)
{
    if (phase > 1.0f) {
        phase -= 1.0f;
    }
    if (t > 1.0f) {
        ++segment;
        t -= 1.0f;
        // Only one step is taken. With 7 keys, leaving segment 5 makes segment 6, and 6 >= 6 ends
        // the path.
        return segment >= path.getKeyCount() - 1;
    }
    return false;
}

void FishAxes(const SplinePath<Vector3>& path, int segment, float t, float size, Vector3& forward, Vector3& side)
{
    forward = path.getGradient(segment, t).Unit() * (128.0f * size);
    forward.z = 0.0f;
    side = PerpendicularXY(forward, 64.0f * size);
    // Heading right, (1, 0) turns to (0, 1). Heading left, (-1, 0) turns to (0, -1) and is flipped
    // back to (0, 1), so the side axis always points up.
    if (forward.x < 0.0f) {
        side = -side;
    }
}

Vector3 PerpendicularXY(const Vector3& heading, float length)
{
    return Vector3(-heading.y, heading.x, 0.0f).Unit() * length;
}

} // namespace Menu
