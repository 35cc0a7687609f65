/*
 * Reads and draws the swaying plants of the country backgrounds: trunks bent as a chain of
 * textured quads, palms whose leaves rock at the top of such a trunk, and trees that rock and
 * slide as one picture about a pivot. The readers walk the XML through DataPlace and read every
 * attribute even after one fails, so each gap is reported; they keep only complete entries. Each
 * draw lays a night picture and a day picture over each other, the day one tinted or the night one
 * faded by the day colour. SwayingTree::Draw stores the trunk top in topX and topY, and Palm::Draw
 * pins its leaves to the top that Draw returns.
 */
#include "countries/elements/plants.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Country {

namespace {

constexpr float kPlantPi = 3.1415925f;
constexpr float kHalfPlantPi = kPlantPi / 2.0f;

// The share of the picture the texture's u and v run over.
float USpan(const RectangleTexture& picture)
{
    // The picture may fill only part of its texture: a 300-pixel picture in a 512-pixel texture
    // gives 0.586. A texture of zero width gives 0 instead of dividing by zero.
    return picture.GetTextureWidth() > 0
        ? static_cast<float>(picture.GetPictureWidth()) / static_cast<float>(picture.GetTextureWidth())
        : 0.0f;
}

float VSpan(const RectangleTexture& picture)
{
    return picture.GetTextureHeight() > 0
        ? static_cast<float>(picture.GetPictureHeight()) / static_cast<float>(picture.GetTextureHeight())
        : 0.0f;
}

// The whole picture as the rectangle (x, y, its width, its height).
void DrawPictureRect(const RectangleTexture& picture, int x, int y)
{
    g_renderDevice.DrawTexturedRect(
        Rect(x, y, picture.GetPictureWidth(), picture.GetPictureHeight()), 0.0f, USpan(picture), 0.0f, VSpan(picture));
}

bool ReadSwayingTree(const tinyxml2::XMLElement* e, const DataPlace& at, SwayingTree& tree)
{
    // Each Read stands before the && so that every attribute is read and reported even after an
    // earlier one failed; whole ends false if any of them failed.
    bool whole = at.ReadPicture(e, "texDay", tree.dayPicture, true);
    whole = at.ReadPicture(e, "texNight", tree.nightPicture, true) && whole;
    whole = at.Read(e, "veter", tree.wind) && whole;
    whole = at.Read(e, "x", tree.x) && whole;
    float top = 0.0f;
    whole = at.Read(e, "y", top) && whole;
    // The file counts y up from the bottom of a 600-pixel screen, so 150 becomes 450.
    tree.y = 600.0f - top;
    whole = at.Read(e, "alfa", tree.sway) && whole;
    whole = at.Read(e, "nStep", tree.segments) && whole;
    whole = at.Read(e, "timeScale", tree.timeScale) && whole;
    // nStep divides the picture's height among the segments, so a value below one is refused.
    if (whole && tree.segments < 1) {
        at.Fault("\"nStep\" below 1");
        whole = false;
    }
    const char* upright = e->Attribute("Tree");
    // The trunk is upright unless the attribute reads exactly "false"; a missing attribute counts
    // as upright.
    tree.upright = upright == nullptr || std::string(upright) != "false";
    tree.speed = tree.timeScale;
    // The speed starts at the base time scale, and each tree gets its own random start in its
    // sway.
    tree.phase = RandomFloat(100.0f);
    return whole;
}

} // namespace

namespace {

// The chain of a bent trunk (see DrawBentTrunk), segment by segment:
// `segment` gets the lower left and right points of each and its upper
// left and right, those of the upright chain. Gives the centre of the top.
template <class Segment>
FPoint WalkBentTrunk(const RectangleTexture& picture, float sx, float sy, int segments, float bend, Segment&& segment)
{
    const float w = static_cast<float>(picture.GetPictureWidth());
    const float h = static_cast<float>(picture.GetPictureHeight());
    const int n = std::max(1, segments);
    const float half = w / 2.0f;
    const float length = h / static_cast<float>(n);
    FPoint left(sx - half, sy);
    FPoint right(sx + half, sy);
    FPoint centre(sx, sy);
    float a = 0.0f;
    // The bend, in degrees, is shared evenly among the segments, and each segment turns one share
    // more than the one below; with bend 30 over 3 segments they turn 10, 20 and 30, so the top
    // has turned by the whole bend and even the first segment is turned.
    const float turn = bend / 180.0f * kPlantPi / static_cast<float>(n);
    for (int s = 0; s < n; ++s) {
        a += turn;
        // At a = 0 the centre moves straight along +y by one segment's length and the new edge
        // lies level, half the width to either side, so no bend gives a plain upright strip.
        centre.x += std::cos(a + kHalfPlantPi) * length;
        centre.y += std::sin(a + kHalfPlantPi) * length;
        const FPoint newLeft(centre.x + std::cos(a + kPlantPi) * half, centre.y + std::sin(a + kPlantPi) * half);
        const FPoint newRight(centre.x + std::cos(a) * half, centre.y + std::sin(a) * half);
        segment(left, right, newLeft, newRight);
        left = newLeft;
        right = newRight;
    }
    // The midpoint of the last edge, which is the top of the trunk.
    return FPoint((right.x + left.x) / 2.0f, (right.y + left.y) / 2.0f);
}

} // namespace

FPoint DrawBentTrunk(const RectangleTexture& picture, float sx, float sy, int segments, float bend,
    const Color& colour, bool upright)
{
    // Each segment takes an equal band of v, starting from 0, and the full span of u.
    const float vStep = VSpan(picture) / static_cast<float>(std::max(1, segments));
    const float u1 = USpan(picture);
    // When the trunk is not upright every y is mirrored, so it grows the other way from sy.
    const float sign = upright ? 1.0f : -1.0f;
    const Color colours[4] = { colour, colour, colour, colour };
    float v = 0.0f;
    return WalkBentTrunk(picture, sx, sy, segments, bend,
        [&](const FPoint& left, const FPoint& right, const FPoint& newLeft, const FPoint& newRight) {
            const glm::vec3 corners[4] = {
                glm::vec3(left.x, sign * left.y, 0.0f),
                glm::vec3(right.x, sign * right.y, 0.0f),
                glm::vec3(newLeft.x, sign * newLeft.y, 0.0f),
                glm::vec3(newRight.x, sign * newRight.y, 0.0f),
            };
            g_renderDevice.DrawQuad(corners, colours, 0.0f, u1, v, v + vStep);
            v += vStep;
        });
}

FPoint BentTrunkTop(const RectangleTexture& picture, float sx, float sy, int segments, float bend)
{
    // The same walk with nothing drawn, used to find the top alone.
    return WalkBentTrunk(
        picture, sx, sy, segments, bend, [](const FPoint&, const FPoint&, const FPoint&, const FPoint&) {});
}

float SwayingTree::DrawnPhase() const
{
    // The bend (sin(2.2p + 4) sin(p) changes by 3.2 at most for a unit of
    // phase) turns the trunk's top about its foot, the picture's height
    // away at most.
    const RectangleTexture* sized = dayPicture != nullptr ? dayPicture : nightPicture;
    // Example: sway 15 on a 200-pixel picture gives 3.2 x 23.6 x 0.01745 x 200, about 264 pixels
    // for each unit of phase. With no picture the height is 0.
    const float height = sized != nullptr ? static_cast<float>(sized->GetPictureHeight()) : 0.0f;
    // In the heaviest rain (intensity 1) the sway is 2.36 times as wide: the
    // steps are those of that rain in any weather, so that rain setting in
    // does not move the tree to another phase.
    return DriftStep(phase, 3.2f * std::fabs(sway * 2.36f / 1.5f) * kPi / 180.0f * height);
}

DrawnTrunk SwayingTree::Draw(const Color& day)
{
    // Both are worked out from the base values each frame, so the rain never adds up across
    // frames.
    speed = RaisedByRain(timeScale, 0.3f);
    const float swayNow = RaisedByRain(sway, 1.36f);
    const auto bendAt = [&](float p) { return std::sin(p * 2.2f + 4.0f) * std::sin(p) * (swayNow / 1.5f) + wind; };
    // bend holds the bend at the true phase, which places topX and topY below; the pictures are
    // drawn at the bend of DrawnPhase.
    bend = bendAt(phase);
    DrawnTrunk drawn;
    // With no picture drawn, the top stays where the last draw left it.
    drawn.top = FPoint(topX, topY);
    drawn.bend = bendAt(DrawnPhase());
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    const Color white = Color::White();
    const RectangleTexture* last = nullptr;
    // The night picture goes first, untinted, and the day picture over it, tinted by the day
    // colour; last ends as the day picture whenever there is one.
    for (RectangleTexture* picture : { nightPicture, dayPicture }) {
        if (picture == nullptr) {
            continue;
        }
        const Color& colour = picture == dayPicture ? day : white;
        device.SetColor(colour);
        picture->Bind();
        const FPoint top = DrawBentTrunk(
            *picture, static_cast<float>(picture->GetPictureWidth() / 2), 0.0f, segments, drawn.bend, colour, upright);
        // The trunk was drawn in coordinates moved by (x, y), so its top is moved back by the same
        // amount.
        drawn.top = FPoint(x + top.x, y + top.y);
        last = picture;
    }
    device.PopMatrix();
    device.SetColor(white);
    // The top of the trunk as it bends now, which the picture stands
    // within half a pixel of.
    if (last != nullptr) {
        // The top is walked at the true bend rather than the drawn one.
        const FPoint top
            = BentTrunkTop(*last, static_cast<float>(last->GetPictureWidth() / 2), 0.0f, segments, bend);
        topX = x + top.x;
        topY = y + top.y;
    }
    return drawn;
}

void Palm::Update(float dt)
{
    trunk.Update(dt);
    for (PalmLeaf& leaf : leaves) {
        // Each leaf moves its own phase forward at its own time scale.
        leaf.phase += leaf.timeScale * dt;
    }
}

void Palm::Draw(const Color& day)
{
    // The leaves sit on the trunk's picture.
    const DrawnTrunk drawn = trunk.Draw(day);
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // The leaves are drawn in coordinates whose origin is the trunk's top as drawn in this frame.
    device.Translate(drawn.top.x, drawn.top.y, 0.0f);
    for (const PalmLeaf& leaf : leaves) {
        device.PushMatrix();
        // The product of the sines lies in -1..1, so a leaf swings within its angle either side of
        // the trunk's bend: angle 10 with bend 5 swings between -5 and 15.
        const float rot =
            leaf.angle * std::sin(leaf.phase * 3.0f + 1.2f) * std::sin(leaf.phase * 2.3f + 5.3f) + drawn.bend;
        const float pivotY = static_cast<float>(leaf.pivot.y);
        // Moving by -pivotY, rotating and moving back turns the leaf about (0, -pivot.y), the
        // point on the rectangle's edge at the pivot's x, since the rectangle starts at (-pivot.x,
        // -pivot.y).
        device.Translate(0.0f, -pivotY, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, rot);
        device.Translate(0.0f, pivotY, 0.0f);
        // A leaf with no night picture is not drawn, even when it has a day picture.
        if (leaf.nightPicture != nullptr) {
            // The day picture takes the night picture's rectangle.
            const Rect rect(-leaf.pivot.x, -leaf.pivot.y, leaf.nightPicture->GetPictureWidth(),
                leaf.nightPicture->GetPictureHeight());
            const float u1 = USpan(*leaf.nightPicture);
            const float v1 = VSpan(*leaf.nightPicture);
            device.SetColor(Color::White());
            leaf.nightPicture->Bind();
            device.DrawTexturedRect(rect, 0.0f, u1, 0.0f, v1);
            if (leaf.dayPicture != nullptr) {
                device.SetColor(day);
                leaf.dayPicture->Bind();
                device.DrawTexturedRect(rect, 0.0f, u1, 0.0f, v1);
            }
        }
        device.PopMatrix();
    }
    device.PopMatrix();
    device.SetColor(Color::White());
}

namespace {

// A tree's amplitudes raised in proportion to the rain.
void RaiseByRain(float& aA, float& aX, float& aY)
{
    // Each amplitude grows by its share of the rain, so intensity 0.5 turns 10 into 15; without
    // rain they stay as they are.
    if (rain.enabled) {
        const float e = std::fabs(rain.intensity);
        aA += e * aA;
        aX += e * aX;
        aY += e * aY;
    }
}

} // namespace

float Tree::DrawnPhase() const
{
    // The amplitudes of the heaviest rain (intensity 1 doubles them): the
    // steps are those of that rain in any weather, so that rain setting in
    // does not move the tree to another phase.
    const float aA = 2.0f * amplitudeAngle;
    const float aX = 2.0f * amplitudeX;
    const float aY = 2.0f * amplitudeY;
    // How far a pixel of the tree moves at most for a unit of phase: the
    // rock turns its farthest corner (sin(2.2p + 4) sin(p) changes by 3.2 at
    // most), and the sways move it all.
    float reach = 0.0f;
    // reach is the distance from the pivot to the farthest corner: a 200 x 300 picture pivoted at
    // (50, 280) gives hypot(150, 280), about 318.
    if (const RectangleTexture* sized = dayPicture != nullptr ? dayPicture : nightPicture) {
        const float w = static_cast<float>(sized->GetPictureWidth());
        const float h = static_cast<float>(sized->GetPictureHeight());
        reach = std::hypot(std::max(std::fabs(static_cast<float>(pivotX)), std::fabs(w - pivotX)),
            std::max(std::fabs(static_cast<float>(pivotY)), std::fabs(h - pivotY)));
    }
    // 3.0 and 2.4 bound how fast sin(3p) and cos(2.4p) change; the rock's term is its turn in
    // radians times the reach.
    return DriftStep(phase, 3.2f * std::fabs(aA) * kPi / 180.0f * reach + 3.0f * std::fabs(aX) + 2.4f * std::fabs(aY));
}

void Tree::Draw(const Color& day) const
{
    float aA = amplitudeAngle;
    float aX = amplitudeX;
    float aY = amplitudeY;
    RaiseByRain(aA, aX, aY);
    // The drawn phase, not the stored phase, sets the rock and both sways.
    const float phase = DrawnPhase();
    const float rock = std::sin(phase * 2.2f + 4.0f) * std::sin(phase) * aA;
    const float dx = std::sin(phase * 3.0f) * aX;
    const float dy = std::cos(phase * 2.4f) * aY;
    // The night picture takes what the day leaves of the alpha: day alpha 255 hides it, 0 shows it
    // fully, and 100 gives 155.
    const Color night(255, 255, 255, static_cast<uint8_t>(255 - day.a));
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(x + dx, y + dy, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, rock);
    // Both pictures take the day picture's rectangle.
    if (const RectangleTexture* sized = dayPicture != nullptr ? dayPicture : nightPicture) {
        const Rect rect(-pivotX, -pivotY, sized->GetPictureWidth(), sized->GetPictureHeight());
        const float u1 = USpan(*sized);
        const float v1 = VSpan(*sized);
        if (dayPicture != nullptr) {
            // The day picture is drawn opaque with the day colour's tint, under the night picture.
            device.SetColor(Color(day.r, day.g, day.b, 255));
            dayPicture->Bind();
            device.DrawTexturedRect(rect, 0.0f, u1, 0.0f, v1);
        }
        if (nightPicture != nullptr) {
            device.SetColor(night);
            nightPicture->Bind();
            device.DrawTexturedRect(rect, 0.0f, u1, 0.0f, v1);
        }
    }
    device.PopMatrix();
    // The shadow is drawn outside the tree's transform, at its own place and pivot, with the same
    // slide and rock and with the night alpha.
    if (hasShadow && shadowPicture != nullptr) {
        device.PushMatrix();
        device.Translate(shadowX + dx, shadowY + dy, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, rock);
        device.SetColor(night);
        shadowPicture->Bind();
        DrawPictureRect(*shadowPicture, -shadowPivotX, -shadowPivotY);
        device.PopMatrix();
    }
    device.SetColor(Color::White());
}

std::vector<SwayingTree> ReadSwayingTrees(const tinyxml2::XMLElement* first, const DataPlace& place)
{
    std::vector<SwayingTree> trees;
    if (first == nullptr) {
        return trees;
    }
    int number = 1;
    // number counts every sibling with first's name, whether read or not, so each DataPlace names
    // the entry's place among them.
    for (const tinyxml2::XMLElement* e = first; e != nullptr; e = e->NextSiblingElement(first->Name()), ++number) {
        SwayingTree tree;
        if (ReadSwayingTree(e, place.Below(first->Name(), number), tree)) {
            trees.push_back(tree);
        }
    }
    return trees;
}

bool ReadPalm(const tinyxml2::XMLElement* first, const DataPlace& place, Palm& palm)
{
    if (first == nullptr) {
        return false;
    }
    bool read = false;
    int number = 1;
    // Each complete trunk replaces the palm's trunk and clears its leaves, so the last complete
    // entry wins; an entry with a missing part is skipped entirely.
    for (const tinyxml2::XMLElement* e = first; e != nullptr; e = e->NextSiblingElement(first->Name()), ++number) {
        const DataPlace at = place.Below(first->Name(), number);
        SwayingTree trunk;
        if (!ReadSwayingTree(e, at, trunk)) {
            continue;
        }
        palm.trunk = trunk;
        palm.leaves.clear();
        int leafNumber = 1;
        for (const tinyxml2::XMLElement* l = e->FirstChildElement("Leaves"); l != nullptr;
             l = l->NextSiblingElement("Leaves"), ++leafNumber) {
            const DataPlace leafAt = at.Below("Leaves", leafNumber);
            PalmLeaf leaf;
            bool whole = leafAt.ReadPicture(l, "texLeavesDay", leaf.dayPicture, true);
            whole = leafAt.ReadPicture(l, "texLeavesNight", leaf.nightPicture, true) && whole;
            whole = leafAt.ReadPoint(l, "CenterRotate", leaf.pivot.x, leaf.pivot.y) && whole;
            whole = leafAt.Read(l, "timeScale", leaf.timeScale) && whole;
            whole = leafAt.Read(l, "angle", leaf.angle) && whole;
            // A leaf with any part missing is dropped, and the palm keeps the rest.
            if (whole) {
                palm.leaves.push_back(leaf);
            }
        }
        // read becomes true once any trunk is complete, whether or not it has any leaves.
        read = true;
    }
    return read;
}

void ReadTrees(const tinyxml2::XMLElement* element, const DataPlace& place, std::vector<Tree>& trees)
{
    // The list is emptied first, so a missing element leaves no trees.
    trees.clear();
    if (element == nullptr) {
        return;
    }
    int number = 1;
    for (const tinyxml2::XMLElement* e = element->FirstChildElement("Tree"); e != nullptr;
         e = e->NextSiblingElement("Tree"), ++number) {
        const DataPlace at = place.Below("Tree", number);
        Tree tree;
        bool whole = at.ReadPicture(e, "textureDay", tree.dayPicture);
        whole = at.ReadPicture(e, "textureNight", tree.nightPicture) && whole;
        whole = at.ReadPoint(e, "Position", tree.x, tree.y) && whole;
        whole = at.ReadPoint(e, "CenterRotate", tree.pivotX, tree.pivotY) && whole;
        whole = at.Read(e, "amplitudeAngle", tree.amplitudeAngle) && whole;
        whole = at.Read(e, "amplitudeX", tree.amplitudeX) && whole;
        whole = at.Read(e, "amplitudeY", tree.amplitudeY) && whole;
        whole = at.Read(e, "timeScale", tree.timeScale) && whole;
        // The shadow is optional, but once present all its parts must be read for the tree to be
        // kept.
        if (const tinyxml2::XMLElement* shadow = e->FirstChildElement("Shadow")) {
            const DataPlace shadowAt = at.Below("Shadow");
            tree.hasShadow = true;
            whole = shadowAt.ReadPicture(shadow, "texture", tree.shadowPicture) && whole;
            whole = shadowAt.ReadPoint(shadow, "Position", tree.shadowX, tree.shadowY) && whole;
            whole = shadowAt.ReadPoint(shadow, "CenterRotate", tree.shadowPivotX, tree.shadowPivotY) && whole;
        }
        tree.phase = RandomFloat(1000.0f);
        if (whole) {
            trees.push_back(tree);
        }
    }
}

} // namespace Country
