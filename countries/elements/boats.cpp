/*
 * Reads and moves the rocking boats of Phoenicia and Troy. Both kinds share ReadHull for their
 * pictures and place, and PlaceBoat for the lean, drift and bob of each frame. Update only
 * advances the phase, plus the lights and parts of a Phoenician boat. Draw and DrawReflection
 * recompute the place from that phase, so the boat and its reflection stay in step. Phoenician
 * parts (BoatRhea) are drawn inside the boat's matrix and rock on top of its lean.
 */
#include "countries/elements/boats.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>

namespace Country {

namespace {

// The file counts a boat's y from the top.
constexpr int kBoatTop = 599;

// A null picture counts as zero size, so drawing places such a boat at its anchor.
int HalfWidth(const RectangleTexture* picture) { return picture != nullptr ? picture->GetPictureWidth() / 2 : 0; }

int HalfHeight(const RectangleTexture* picture) { return picture != nullptr ? picture->GetPictureHeight() / 2 : 0; }

// The boat's pictures and place, shared by both kinds.
template <class AnyBoat>
bool ReadHull(const tinyxml2::XMLElement* e, const DataPlace& at, bool clamped, AnyBoat& boat)
{
    // Each read runs before && whole, so every missing attribute is logged rather than only the
    // first one.
    bool whole = at.ReadPicture(e, "texDay", boat.dayPicture, clamped);
    whole = at.ReadPicture(e, "texNight", boat.nightPicture, clamped) && whole;
    whole = at.ReadPicture(e, "texMirror", boat.mirrorPicture, clamped) && whole;
    whole = at.Read(e, "speed", boat.drift) && whole;
    whole = at.ReadPoint(e, "Position", boat.x, boat.y) && whole;
    // Only the boat's y is turned from top-based to bottom-based; for example, 100 becomes 499.
    // The reflection offset is used as read.
    boat.y = kBoatTop - boat.y;
    whole = at.ReadPoint(e, "PositionMirror", boat.mirrorX, boat.mirrorY) && whole;
    whole = at.Read(e, "amp", boat.amp) && whole;
    whole = at.Read(e, "timeScale", boat.timeScale) && whole;
    // A random start phase means boats read together do not rock in step.
    boat.phase = RandomFloat(100.0f);
    return whole;
}

bool ReadRhea(const tinyxml2::XMLElement* e, const DataPlace& at, BoatRhea& rhea)
{
    bool whole = at.ReadPicture(e, "texDay", rhea.dayPicture, true);
    whole = at.ReadPicture(e, "texNight", rhea.nightPicture, true) && whole;
    const char* texture = e->Attribute("texture");
    // A part has a light unless "texture" is exactly "no". A missing attribute counts as a light.
    rhea.hasLight = texture == nullptr || std::strcmp(texture, "no") != 0;
    if (rhea.hasLight) {
        // The light mask's attributes are read from the part's own element.
        whole = ReadLightMask(e, at, rhea.light) && whole;
    }
    whole = at.Read(e, "amp", rhea.amp) && whole;
    whole = at.Read(e, "timeScale", rhea.timeScale) && whole;
    whole = at.ReadPoint(e, "Position", rhea.x, rhea.y) && whole;
    whole = at.ReadPoint(e, "PositionRotate", rhea.pivotX, rhea.pivotY) && whole;
    rhea.phase = RandomFloat(100.0f);
    return whole;
}

// A boat's reflection at its place off the boat, leaning the other way,
// its picture centred across and standing at y.
void DrawMirror(const BoatPlace& place, int mirrorX, int mirrorY, const RectangleTexture* picture, int y,
    const Color& colour)
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // The reflection is placed at the boat's current place plus its fixed offset, so it follows
    // the drift and bob. Its lean is negated.
    device.Translate(place.x + static_cast<float>(mirrorX), place.y + static_cast<float>(mirrorY), 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, -place.angle);
    DrawPicture(picture, -HalfWidth(picture), y, colour);
    device.PopMatrix();
    device.SetColor(Color::White());
}

// The elements of a run: the first and every sibling element after it,
// whatever its tag.
template <class Item, class Read>
std::vector<Item> ReadRun(const tinyxml2::XMLElement* first, const DataPlace& place, Read read)
{
    std::vector<Item> items;
    int number = 1;
    // The loop walks every following sibling whatever its tag. number counts all of them, and only
    // items whose read returns true are kept.
    for (const tinyxml2::XMLElement* e = first; e != nullptr; e = e->NextSiblingElement(), ++number) {
        Item item;
        if (read(e, place.Below(e->Name(), number), item)) {
            items.push_back(item);
        }
    }
    return items;
}

} // namespace

BoatPlace PlaceBoat(int x, int y, float drift, float amp, float phase, float bob)
{
    BoatPlace place;
    // Lean and bob follow sin and cos of the same phase. The drift runs 37 times slower; for
    // example, phase 0 gives no lean, the anchor x, and y raised by the full bob.
    place.angle = std::sin(phase) * RaisedByRain(amp);
    place.x = static_cast<float>(x) + drift * std::sin(phase / 37.0f);
    place.y = static_cast<float>(y) + bob * std::cos(phase);
    return place;
}

void BoatRhea::Update(float dt, float hour)
{
    phase += timeScale * dt;
    if (hasLight) {
        light.Update(dt, hour);
    }
}

void BoatRhea::Draw(const Color& day) const
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    // The product of two sines at different rates makes the part rock irregularly rather than in a
    // plain swing.
    const float angle = std::sin(phase) * std::sin(phase * 1.3f + 1.2f) * RaisedByRain(amp);
    device.Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, angle);
    // The three transforms rotate the part about its pivot point (x + pivotX, y + pivotY), which
    // is then placed at (x, y) of the boat's frame.
    device.Translate(static_cast<float>(-(pivotX + x)), static_cast<float>(-(pivotY + y)), 0.0f);
    DrawPicture(nightPicture, x, y);
    DrawPicture(dayPicture, x, y, day);
    if (hasLight) {
        light.Draw();
    }
    device.PopMatrix();
    device.SetColor(Color::White());
}

void Boat::Update(float dt, float hour)
{
    phase += timeScale * dt;
    if (hasLight) {
        light.Update(dt, hour);
    }
    for (BoatRhea& rhea : rheas) {
        rhea.Update(dt, hour);
    }
}

BoatPlace Boat::Place() const
{
    const float width = dayPicture != nullptr ? static_cast<float>(dayPicture->GetPictureWidth()) : 0.0f;
    // The bob grows with the picture's width and the lean. For example, a 200-pixel-wide boat with
    // amp 5 bobs 7 pixels.
    return PlaceBoat(x, y, drift, amp, phase, width * amp * 0.007f);
}

void Boat::DrawReflection(const Color& day) const
{
    // The reflection is opaque at night and half faded by full day; for example, day.a = 255 gives
    // 128.
    DrawMirror(Place(), mirrorX, mirrorY, mirrorPicture, 0, Color::FromAlpha(static_cast<uint8_t>(255 - day.a / 2)));
}

void Boat::Draw(const Color& day) const
{
    const BoatPlace place = Place();
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(place.x, place.y, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, place.angle);
    // The picture is centred across the anchor and starts at its y. The lean therefore turns about
    // the middle of that edge.
    const int left = -HalfWidth(dayPicture);
    DrawPicture(nightPicture, left, 0);
    DrawPicture(dayPicture, left, 0, day);
    if (hasLight) {
        light.Draw();
    }
    // Parts are drawn while the boat's matrix is still pushed, so they lean and move with the
    // hull.
    for (const BoatRhea& rhea : rheas) {
        rhea.Draw(day);
    }
    device.PopMatrix();
    device.SetColor(Color::White());
}

BoatPlace TroyBoat::Place() const
{
    // Troy's bob is a fixed 0.2 of the lean amplitude and does not depend on the picture's size.
    return PlaceBoat(x, y, drift, amp, phase, amp * 0.2f);
}

void TroyBoat::DrawReflection() const
{
    // Troy's reflection is centred on both axes, like its boat.
    DrawMirror(Place(), mirrorX, mirrorY, mirrorPicture, -HalfHeight(mirrorPicture), Color::White());
}

void TroyBoat::Draw(const Color& day) const
{
    const BoatPlace place = Place();
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(place.x, place.y, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, place.angle);
    const int left = -HalfWidth(dayPicture);
    // Centring on both axes makes a Troy boat rock about the middle of its picture.
    const int bottom = -HalfHeight(dayPicture);
    DrawPicture(nightPicture, left, bottom);
    DrawPicture(dayPicture, left, bottom, day);
    device.PopMatrix();
    device.SetColor(Color::White());
}

std::vector<Boat> ReadBoats(const tinyxml2::XMLElement* first, const DataPlace& place)
{
    return ReadRun<Boat>(first, place, [](const tinyxml2::XMLElement* e, const DataPlace& at, Boat& boat) {
        bool whole = ReadHull(e, at, true, boat);
        // hasLight is set even if the mask's read fails. In that case whole becomes false and the
        // boat is dropped anyway.
        if (const tinyxml2::XMLElement* mask = e->FirstChildElement("LightMask")) {
            boat.hasLight = true;
            whole = ReadLightMask(mask, at.Below("LightMask"), boat.light) && whole;
        }
        // A failed part is logged and left out without dropping its boat.
        boat.rheas = ReadRun<BoatRhea>(e->FirstChildElement("Rhea"), at, ReadRhea);
        return whole;
    });
}

std::vector<TroyBoat> ReadTroyBoats(const tinyxml2::XMLElement* first, const DataPlace& place)
{
    return ReadRun<TroyBoat>(first, place, [](const tinyxml2::XMLElement* e, const DataPlace& at, TroyBoat& boat) {
        // Troy's pictures are read with clamping off, unlike Phoenicia's.
        return ReadHull(e, at, false, boat);
    });
}

} // namespace Country
