/*
 * Moves, animates and draws the menu's large swimming fishes, each crossing the screen along a
 * random spline path and taking a new one when StepPastSegmentEnd reports true or a turned fish
 * backs below segment 1. Update moves the fish along its path (backwards once turned), plays out
 * any flash burst, recomputes the heading and side axes that Draw builds its quad from, and places
 * a layer-1 fish's bubble effect in the fish's own effect group. Draw runs once per layer pass,
 * records the hit rectangle that HitTest reads, and may move a layer-2 fish to layer 4. LightFrom
 * and FlashFrom start the burst that Update then runs through flash and flashBoost.
 */
#include "menu/scene/swimming_fish.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "menu/scene/fish_paths.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Menu {

// NewPath rolls 0.5..1.0, so layer 3 fishes get sizes 0.3..0.36; a roll of 0.75 gives layer 2 at
// size 0.6, and 0.65 gives layer 2 at 0.455.
float SwimmingFishDepth(float rolledSize, int& layer)
{
    if (rolledSize > 0.9f) {
        layer = 1;
        return rolledSize;
    }
    if (rolledSize > 0.7f) {
        layer = 2;
        return rolledSize * 0.8f;
    }
    if (rolledSize > 0.6f) {
        layer = 2;
        return rolledSize * 0.7f;
    }
    layer = 3;
    return rolledSize * 0.6f;
}

SwimmingFish::SwimmingFish() : m_effects(std::make_unique<ParticleEffectGroup>()) {}
SwimmingFish::~SwimmingFish() = default;
SwimmingFish::SwimmingFish(SwimmingFish&&) noexcept = default;
SwimmingFish& SwimmingFish::operator=(SwimmingFish&&) noexcept = default;

// NewPath zeroes t and segment, so both are rolled again after it; fishes then start spread over
// their paths instead of all at a path's start. The segment bound is the path's key count less 2.
void SwimmingFish::Init()
{
    NewPath();
    t = RandomFloat(0.99f);
    segment = RandomInt(path.getKeyCount() - 2);
}

// Marks the running bubble effect dead, drops the handle and clears m_bubbleStarted, so that
// Update starts a fresh bubble effect once the next path is in layer 1.
void SwimmingFish::EndBubble()
{
    if (ParticleEffect* effect = bubble.Get()) {
        effect->dead = true;
    }
    bubble = ParticleEffectHandle();
    m_bubbleStarted = false;
}

void SwimmingFish::NewPath()
{
    EndBubble();
    size = SwimmingFishDepth(0.5f + RandomFloat(0.5f), layer);
    // v drives both the animation rate and the movement, and the movement is scaled by size as
    // well: v 0.3 at size 0.6 gives frameSpeed 5.4 and speed 0.144.
    const float v = 0.2f + RandomFloat(0.25f);
    BuildCrossingPath(path, baseY);
    animation = FindFishFrames(RandomInt(6));
    t = 0.0f;
    frameSpeed = v * 18.0f;
    speed = v * size * 0.8f;
    frame = RandomFloat(0.99f);
    color = RandomColor(Color(220, 220, 220, 255), Color(255, 255, 255, 255));
    color.a = 255;
    flash = 0.0f;
    segment = 0;
    lit = false;
    turned = false;
    flashSpeed = 0.2f + RandomFloat(0.4f);
}

void SwimmingFish::Update(float dt)
{
    // The forward end of a segment is handled here at the start of the frame; the backward end is
    // handled below after t is moved.
    if (StepPastSegmentEnd(path, segment, t, frame)) {
        NewPath();
    }
    float b = speed;
    // flash grows at flashSpeed / size, so a small fish's reaction ends sooner: flashSpeed 0.4,
    // size 0.5, dt 0.02 add 0.016 a frame, about 62 frames in all. The burst factor rises fast and
    // then falls: near flash 0.1 it adds about 0.67 × flashBoost to speed, near 1 about 0.02.
    if (lit) {
        flash += flashSpeed * dt / size;
        if (flash > 1.0f) {
            flash = 0.0f;
            lit = false;
        } else {
            // A burst of speed that dies away.
            b = (std::sin(1.0f / (flash * 8.0f + 0.33f)) - 0.1f) * flashBoost + speed;
        }
    }
    const float d = dt * 1.14f * b;
    // A turned fish runs t down through 0 into the previous segment, and takes a new path when it
    // would go below segment 1.
    if (turned) {
        t -= d;
        if (t <= 0.0f) {
            --segment;
            t += 1.0f;
            if (segment < 1) {
                NewPath();
            }
        }
    } else {
        t += d;
    }
    // The animation uses the boosted b too, so the tail beats faster during a burst.
    frame += frameSpeed * dt * b;

    FishAxes(path, segment, t, size, heading, side);
    // Negating heading makes the quad face the direction a turned fish now swims.
    if (turned) {
        heading = -heading;
    }

    // The bubble effect is created once per path and then kept 65 × size ahead of the fish on its
    // heading side and 20 × size off its path point in y.
    if (layer == 1) {
        if (!m_bubbleStarted) {
            m_bubbleStarted = true;
            bubble = Core::effectObserver.CreateEffect(m_effects.get(), "BubbleFish");
            if (ParticleEffect* effect = bubble.Get()) {
                effect->Reset();
            }
        }
        if (ParticleEffect* effect = bubble.Get()) {
            const Vector3 p = path.getFrame(segment, t);
            effect->posX = heading.x < 0.0f ? p.x - size * 65.0f : p.x + size * 65.0f;
            effect->posY = p.y + size * 20.0f;
        }
    }
}

void SwimmingFish::Draw(int pass)
{
    if (layer != pass) {
        return;
    }
    // When no frame is found nothing is drawn and hitRect keeps its last value.
    const RectangleTexture* picture = FishFrameAt(animation, frame);
    if (picture == nullptr) {
        return;
    }
    picture->Bind();
    Vector3 p = path.getFrame(segment, t);
    if (turned) {
        p.x -= heading.x * 0.5f;
    }
    // Depth follows size: size 1 gives z -100, size 0.5 gives 0, size 0.3 gives 40.
    const float z = 100.0f - size * 200.0f;
    const glm::vec3 corners[4] = {
        { p.x, p.y, z },
        { p.x + heading.x, p.y + heading.y, z },
        { p.x + side.x, p.y + side.y, z },
        { p.x + heading.x + side.x, p.y + heading.y + side.y, z },
    };
    g_renderDevice.PushColor(color);
    g_renderDevice.DrawQuad3D(corners, 0.0f, 1.0f, 0.0f, 1.0f);
    g_renderDevice.PopColor();

    // A negative half width is folded into a positive one that reaches left of x: heading.x -120
    // gives w -60 and Rect(x - 60, y, 60, side.y). The values are truncated to int.
    const int w = static_cast<int>(heading.x * 0.5f);
    const int x = static_cast<int>(p.x);
    hitRect = w > 0 ? Rect(x, static_cast<int>(p.y), w, static_cast<int>(side.y))
                    : Rect(x + w, static_cast<int>(p.y), -w, static_cast<int>(side.y));

    if (layer == 1) {
        g_renderDevice.SetFogEnable(false);
        m_effects->DrawAll();
    }
    // Now and then a fish passes behind the scene's middle ground.
    if (layer == 2 && heading.x < 0.0f && p.x > 65.0f && p.x < 70.0f && p.y > 308.0f && p.y < 438.0f
        && RandomFloat(1.0f) < 0.5f) {
        layer = 4;
    }
}

void SwimmingFish::HitTest(const Point& point)
{
    // Half-open test: the rectangle's right and bottom edges are outside.
    const bool inside = point.x >= hitRect.x && point.x < hitRect.x + hitRect.width && point.y >= hitRect.y
        && point.y < hitRect.y + hitRect.height;
    if (inside) {
        // The light's x is put half the rectangle's width past the click on the side away from the
        // heading; LightFrom then decides whether the fish turns.
        LightFrom(heading.x < 0.0f ? point.x + hitRect.width / 2 : point.x - hitRect.width / 2);
    }
}

void SwimmingFish::LightFrom(int x)
{
    lit = true;
    const Vector3 p = path.getFrame(segment, t);
    const float fx = static_cast<float>(x);
    // The fish turns only when it is swimming towards x.
    if ((heading.x < 0.0f && p.x > fx) || (heading.x > 0.0f && p.x < fx)) {
        turned = true;
    }
    const float dx = std::fabs(fx - p.x);
    const float dz = std::fabs(-50.0f - (100.0f - size * 200.0f));
    // Example: size 1 puts z at -100, so dz is 50; dx 200 gives 4 × (1 - 0.25 - 0.167) ≈ 2.33. Far
    // fishes get 0 rather than a negative boost.
    flashBoost = std::max(0.0f, size * size * 4.0f * (1.0f - dx / 800.0f - dz / 300.0f));
}

void SwimmingFish::FlashFrom(const Point& p)
{
    lit = true;
    const Vector3 q = path.getFrame(segment, t);
    const float dx = std::fabs(static_cast<float>(p.x) - q.x);
    const float dz = std::fabs(-50.0f - (100.0f - size * 200.0f));
    flashBoost = std::max(0.0f, size * size * (1.0f - dx / 800.0f - dz / 300.0f));
    // The coin flip also clears turned, so a fish turned earlier may swim forwards again.
    turned = RandomFloat(1.0f) > 0.5f;
}

void ReadSwimmingFishes(const tinyxml2::XMLElement* fishes, std::vector<SwimmingFish>& list)
{
    list.clear();
    // Only the first "Fish" child is read; a null element or no child leaves the list empty.
    const tinyxml2::XMLElement* first = fishes != nullptr ? fishes->FirstChildElement("Fish") : nullptr;
    if (first == nullptr) {
        return;
    }
    int count = 0;
    float startY = 0.0f;
    float endY = 0.0f;
    ReadXmlInt(first, "numOfFishes", count);
    ReadXmlFloat(first, "StartY", startY);
    ReadXmlFloat(first, "EndY", endY);
    // Clamp takes the bounds first: a count of 150 becomes 100, and -3 becomes 0, each with a log
    // line.
    if (count < 0 || count > kMaxSwimmingFishes) {
        const int kept = Clamp(0, kMaxSwimmingFishes, count);
        LogError("Swimming fishes cut", "\"numOfFishes\" " + std::to_string(count) + " is out of 0.."
                + std::to_string(kMaxSwimmingFishes) + "; the scene has " + std::to_string(kept));
        count = kept;
    }
    // With the space reserved, emplace_back never reallocates while the list is filled.
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        list.emplace_back();
        SwimmingFish& fish = list.back();
        fish.baseY = startY + RandomFloat(endY - startY);
        fish.Init();
    }
}

} // namespace Menu
