/*
 * Loads fish-school tracks from XML and runs one school along a track. SetTrack gives each fish
 * its own jittered copy of the track's keys and a start near the end of the first segment. Update
 * then advances every fish by the school's time scale once the pause has run out. DrawLayer draws
 * the fishes of one depth layer as tinted quads in a perspective view, working out each fish's
 * layer from its depth until Update marks its run over with kSchoolRunOver. SetTrack has to come
 * first for the school to have any fishes.
 */
#include "menu/scene/fish_school.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/system/log.h"
#include "menu/scene/fish_paths.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Menu {

bool ReadFishTrack(const tinyxml2::XMLElement* element, FishTrack& track)
{
    // The reset keeps counts, keys and spreads from an earlier read out of this one. A track
    // rejected for having one key still holds that key on return.
    track = FishTrack();
    if (element == nullptr) {
        return false;
    }
    ReadXmlInt(element, "numFishes", track.numFishes);
    if (track.numFishes < 0 || track.numFishes > FishTrack::kMaxFishes) {
        // Clamp takes the bounds first, so 600 becomes 500 and -3 becomes 0.
        const int kept = Clamp(0, FishTrack::kMaxFishes, track.numFishes);
        LogError("Fish school cut", "\"numFishes\" " + std::to_string(track.numFishes) + " of a \""
                + element->Name() + "\" element is out of 0.." + std::to_string(FishTrack::kMaxFishes)
                + "; the school has " + std::to_string(kept));
        track.numFishes = kept;
    }
    ReadXmlFloat(element, "timeScale", track.timeScale);
    ReadXmlFloat(element, "pause", track.pause);
    // Attributes a key leaves out keep the previous key's value.
    Vector3 value;
    Vector3 spread;
    for (const tinyxml2::XMLElement* key = element->FirstChildElement("key"); key != nullptr;
         key = key->NextSiblingElement("key")) {
        ReadXmlFloat(key, "x", value.x);
        ReadXmlFloat(key, "y", value.y);
        ReadXmlFloat(key, "z", value.z);
        ReadXmlFloat(key, "vx", spread.x);
        ReadXmlFloat(key, "vy", spread.y);
        ReadXmlFloat(key, "vz", spread.z);
        // Keys and spreads grow together, one entry each per key; SetTrack indexes the spreads by
        // key on that basis.
        track.keys.addKey(value);
        track.spreads.push_back(spread);
    }
    if (track.keys.getKeyCount() < 2) {
        LogError("Fish track skipped",
            "a \"" + std::string(element->Name()) + "\" element has " + std::to_string(track.keys.getKeyCount())
                + " \"key\" children; a school needs at least two to swim along");
        return false;
    }
    return true;
}

void ReadFishTracks(const tinyxml2::XMLElement* section, std::vector<FishTrack>& tracks)
{
    tracks.clear();
    if (section != nullptr) {
        for (const tinyxml2::XMLElement* element = section->FirstChildElement("FishTrack"); element != nullptr;
             element = element->NextSiblingElement("FishTrack")) {
            FishTrack track;
            // Tracks that fail to read are dropped, so positions in the list need not match
            // element order.
            if (ReadFishTrack(element, track)) {
                tracks.push_back(std::move(track));
            }
        }
    }
    if (tracks.empty()) {
        LogError("No fish school",
            "the section \"" + std::string(section != nullptr ? section->Name() : "(none)")
                + "\" has no \"FishTrack\" that a school can swim along");
    }
}

const FishTrack* ChooseFishTrack(const std::vector<FishTrack>& tracks)
{
    if (tracks.empty()) {
        return nullptr;
    }
    // The pointer is into the vector, so it is good only until the list is cleared or regrown, as
    // ReadFishTracks does.
    return &tracks[static_cast<size_t>(RandomInt(static_cast<int>(tracks.size())))];
}

int SchoolLayerOfDepth(float z)
{
    // For example, z = -50 fails the first test and passes the second, giving layer 1; z = -150
    // exactly falls through to layer 3.
    if (z > -20.0f) {
        return 0;
    }
    if (z > -70.0f) {
        return 1;
    }
    if (z > -150.0f) {
        return 2;
    }
    return 3;
}

namespace {

// The fish's place on its path with its vertical bobbing.
Vector3 SchoolFishPosition(const SchoolFish& fish)
{
    Vector3 p = fish.path.getFrame(fish.segment, fish.t);
    // The product of two sines keeps the bob within 20 points either way and makes it irregular.
    p.y += std::sin(fish.bob) * 20.0f * std::sin(fish.bob * 1.2f + 2.0f);
    return p;
}

// Tail swing, -0.3..0.3 of the fish's width: out over the first half of the
// phase and back over the second.
float TailSwing(float wiggle)
{
    // In the second half of the phase the swing returns from 0.3 to -0.3, with that half rescaled
    // to 0..1 for the easing.
    if (wiggle >= 0.5f) {
        return LerpClamped(0.3f, -0.3f, ease((wiggle - 0.5f) * 2.0f, 0.3f, 0.7f));
    }
    return LerpClamped(-0.3f, 0.3f, ease(wiggle * 2.0f, 0.3f, 0.7f));
}

} // namespace

void SchoolFish::Update(float dt)
{
    // A run ends at segment keyCount - 2: with 5 keys, a fish stops once it enters segment 3 and
    // stays there.
    if (segment >= path.getKeyCount() - 2) {
        return;
    }
    // Deeper fishes are slower.
    const float s = (position.z + 300.0f) * speedScale / 800.0f;
    // With speedScale 1, z = 100 gives s = 0.5 and z = -100 gives 0.25. At z = -300 or deeper, s
    // is 0 or negative.
    bob += s * dt;
    wiggle += dt * 7.0f * s;
    // A negative s can push the phase below 0, where it is held at 0. Above 1 it wraps, so 1.3
    // becomes 0.3.
    if (wiggle < 0.0f) {
        wiggle = 0.0f;
    } else if (wiggle > 1.0f) {
        wiggle -= std::floor(wiggle);
    }
    t += dt * 1.14f * s;
    if (t > 1.0f) {
        ++segment;
        t -= 1.0f;
        if (segment >= path.getKeyCount() - 2) {
            layer = kSchoolRunOver;
        }
    }
    // The position is refreshed after the step, so the draw and the next step's depth-based speed
    // both use the new place.
    position = SchoolFishPosition(*this);
}

void FishSchool::SetTrack(const FishTrack& track, bool tight)
{
    timeScale = track.timeScale;
    pause = track.pause;
    restTime = 0.0f;
    const int keyCount = track.keys.getKeyCount();
    // The loop below reads one spread per key. A shorter spread list, like a track of fewer than
    // two keys, therefore empties the school.
    if (keyCount < 2 || static_cast<int>(track.spreads.size()) < keyCount) {
        fishes.clear();
        segmentCount = 0;
        return;
    }
    fishes.resize(static_cast<size_t>(std::max(0, track.numFishes)));
    const float spreadAlong = tight ? 0.3f : 0.99f;
    for (SchoolFish& fish : fishes) {
        // The product of two draws leans toward 0, so most fishes start near t = 1, the end of the
        // first segment. A tight school keeps r below 0.09; a loose one keeps it below about 0.98.
        const float r = RandomFloat(spreadAlong) * RandomFloat(spreadAlong);
        fish.segment = 0;
        fish.size = 1.3f + RandomFloat(0.7f);
        fish.wiggle = RandomFloat(0.99f);
        fish.speedScale = 1.0f;
        fish.layer = 0;
        fish.bob = RandomFloat(10.0f);
        fish.color = RandomColor(Color(220, 220, 220, 200), Color(255, 255, 255, 255));
        fish.t = 1.0f - r;
    }
    segmentCount = keyCount - 1;
    for (SchoolFish& fish : fishes) {
        // Each fish copies the track's keys, then moves each key by up to its spread either way; a
        // spread x of 10 moves x anywhere in -10..10.
        fish.path = track.keys;
        fish.lastSegment = keyCount - 1;
        for (int k = 0; k < keyCount; ++k) {
            const Vector3& spread = track.spreads[static_cast<size_t>(k)];
            Vector3& value = fish.path.keys()[static_cast<size_t>(k)].first;
            value.x += RandomFloat(2.0f * spread.x) - spread.x;
            value.y += RandomFloat(2.0f * spread.y) - spread.y;
            value.z += RandomFloat(2.0f * spread.z) - spread.z;
        }
        fish.path.CalculateGradient(true);
        // Where it starts, so that a draw before the first update shows it
        // there and its first step has the speed of its depth.
        fish.position = SchoolFishPosition(fish);
    }
}

void FishSchool::Update(float dt)
{
    // The pause counts down by the unscaled step, and the school holds until the pause goes below
    // 0.
    pause -= dt;
    if (pause >= 0.0f) {
        return;
    }
    for (SchoolFish& fish : fishes) {
        fish.Update(timeScale * dt);
    }
    // restTime follows the front fish only, growing at 1.5 times the scaled step.
    if (!fishes.empty() && fishes.front().segment == fishes.front().lastSegment) {
        restTime += dt * 1.5f * timeScale;
    }
}

void FishSchool::DrawLayer(int layer, float sceneY)
{
    RenderDevice& device = g_renderDevice;
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(RenderDevice::Projection);
    device.PushMatrix();
    // At depth 400 the view spans the 800 x 600 screen.
    device.SetPerspective(-4.0f, 4.0f, -3.0f, 3.0f, 4.0f, 1000.0f);
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.LoadIdentity();
    // Puts the scene origin at the screen's bottom-left corner at depth 400, where one unit is one
    // pixel; sceneY scrolls the scene vertically.
    device.Translate(-400.0f, sceneY - 300.0f, -400.0f);
    for (SchoolFish& fish : fishes) {
        // Layers from 4 up, kSchoolRunOver included, are left as they are, so a finished fish
        // never comes back into a drawn layer.
        if (fish.layer < 4) {
            fish.layer = SchoolLayerOfDepth(fish.position.z);
        }
        if (fish.layer != layer || fish.path.getKeyCount() < 2) {
            continue;
        }
        const Vector3& p = fish.position;
        // Fishes grow toward the viewer. At z = -20 with size 1.4, k = 1.4, which gives a heading
        // 21 long and a side 6.3 long.
        const float k = (p.z + 300.0f) / 280.0f * fish.size;
        Vector3 heading = fish.path.getGradient(fish.segment, fish.t).Unit() * (k * 15.0f);
        const Vector3 side = PerpendicularXY(heading, k * 4.5f);
        heading = heading + side * TailSwing(fish.wiggle);
        // Deep fishes turn blue-dark.
        const float light = ClampFloat(0.0f, 1.0f, p.z / 400.0f + 1.0f);
        Color color = fish.color;
        // Only red and green are dimmed, while blue and alpha stay. So z = -200 halves red and
        // green, and z = -400 or deeper removes them.
        color.r = static_cast<uint8_t>(static_cast<float>(color.r) * light);
        color.g = static_cast<uint8_t>(static_cast<float>(color.g) * light);
        const glm::vec3 corners[4] = {
            { p.x, p.y, p.z },
            { p.x + heading.x, p.y + heading.y, p.z + heading.z },
            { p.x + side.x, p.y + side.y, p.z + side.z },
            { p.x + heading.x + side.x, p.y + heading.y + side.y, p.z + heading.z + side.z },
        };
        device.PushColor(color);
        device.DrawQuad3D(corners, 0.0f, 1.0f, 0.0f, 1.0f);
        device.PopColor();
    }
    // The matrices are popped in reverse order: world first, then projection, then the caller's
    // matrix mode is restored.
    device.PopMatrix();
    device.SetMatrixMode(RenderDevice::Projection);
    device.PopMatrix();
    device.SetMatrixMode(mode);
}

} // namespace Menu
