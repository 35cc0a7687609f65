/*
 * Fills the map's records from scene XML and animates and draws them. Each record's Read takes
 * attributes and child points from an element. Update methods advance fades, flashes and crystal
 * flights. Draw methods render from the current fields without changing them, though
 * MapCrystal::Draw also draws its flame group. Flag, boat and wave phases are not advanced in this
 * file; their Draw methods use whatever phase they hold.
 */
#include "menu/map/map_records.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/text_table.h"
#include "menu/scene/scene_reading.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Menu {

namespace {

// The picture of an id attribute, with linear filtering.
RectangleTexture* MapTexture(const tinyxml2::XMLElement& element, const char* attribute)
{
    return LinearSceneTextureOf(element, attribute, false);
}

Point MapChildPoint(const tinyxml2::XMLElement& element, const char* name)
{
    return SceneChildPoint(element, name);
}

Point MapElementPoint(const tinyxml2::XMLElement& element)
{
    // The float x and y attributes are truncated to ints, and out-of-range values saturate.
    return Point(SaturatedTruncate(SceneFloat(element, "x")), SaturatedTruncate(SceneFloat(element, "y")));
}

// The country names' fonts, named once: their names are too long to be
// held without the heap, and so would be allocated for every name printed.
const std::string kActiveNameFont("MapCountryActive");
const std::string kInactiveNameFont("MapCountryNoActive");

void DrawMapPicture(const RectangleTexture* texture, const Point& at)
{
    if (texture != nullptr) {
        texture->Bind();
        texture->Draw(at);
    }
}

} // namespace

// --- Flag ---------------------------------------------------------------------

void MapFlag::Read(const tinyxml2::XMLElement& element)
{
    timeScale = SceneFloat(element, "timeScale");
    amp1 = SceneFloat(element, "amp1");
    amp2 = SceneFloat(element, "amp2");
    cloth = MapTexture(element, "tex");
    pole = MapTexture(element, "texDrevko");
    shade = SceneFloat(element, "Shade");
    // The phase restarts at 0 on every read.
    phase = 0.0f;
    // Start points are replaced, not appended. Each child of key adds one point, in document
    // order.
    startPoints.clear();
    if (const tinyxml2::XMLElement* key = element.FirstChildElement("key")) {
        for (const tinyxml2::XMLElement* p = key->FirstChildElement(); p != nullptr; p = p->NextSiblingElement()) {
            startPoints.push_back(MapElementPoint(*p));
        }
    }
    clothOffset = MapChildPoint(element, "Position2");
}

void MapFlag::Draw(float x, float y) const
{
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(x, y, 0.0f);
    DrawMapPicture(pole, Point(0, 0));
    // The cloth is placed relative to the pole, offset by Position2.
    device.Translate(static_cast<float>(clothOffset.x), static_cast<float>(clothOffset.y), 0.0f);
    if (cloth != nullptr) {
        cloth->Bind();
        const float t = phase;
        const float W = static_cast<float>(cloth->GetPictureWidth());
        const float H = static_cast<float>(cloth->GetPictureHeight());
        // Texture sizes are held to at least 1, so the UV divisions below never divide by zero.
        const float TW = static_cast<float>(std::max(1, cloth->GetTextureWidth()));
        const float TH = static_cast<float>(std::max(1, cloth->GetTextureHeight()));
        // The amplitudes swing 0.25 around amp1 and amp2. drift lies between 0 and 0.3 and is
        // added to c on every strip, so the free end sags by up to 24 × 0.3 = 7.2.
        const float a1 = 0.25f * std::sin(0.8f * t) + amp1;
        const float a2 = 0.25f * std::sin(1.1f * t + 0.3f) + amp2;
        const float drift = 0.15f * std::sin(2.0f * std::sin(0.3f * t) + 0.7f * t) * std::sin(0.5f * t) + 0.15f;
        // f lies between 2 and 4, so the ripple phase step k runs from pi/12 to pi/6 per strip.
        const float f = std::sin(t) * std::sin(1.4f * t + 0.4f) + 3.0f;
        const float k = f * kPi / 24.0f;
        const auto grey = [this](float k1, float x, float weight) {
            // Brightness is shade minus a sine ripple scaled by (1 - shade) and the weight,
            // clamped to 0..255. With shade 0.8, the sine at 1 and full weight, the grey is (0.8 -
            // 0.2) × 255 = 153.
            const float g = (shade - (1.0f - shade) * std::sin(k1 + x) * weight) * 255.0f;
            const int v = Clamp(0, 255, SaturatedTruncate(g));
            return Color(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v), 255);
        };
        float c = 0.0f;
        glm::vec3 lower(0.0f, 0.0f, 0.0f);
        glm::vec3 upper(0.0f, H, 0.0f);
        // The cloth is 24 strips. Each quad's left edge is the previous strip's right edge, so the
        // strips join with no gaps.
        for (int j = 1; j <= 24; ++j) {
            const float fj = static_cast<float>(j);
            // w is 1/3, 2/3 and then 1 over the first three strips. The edge at the pole (x 0)
            // never moves, and the motion grows toward the free end; w0 is the left edge's weight.
            const float w = j <= 3 ? fj / 3.0f : 1.0f;
            const float w0 = j <= 3 ? (fj - 1.0f) / 3.0f : 1.0f;
            const float x = fj * W / 24.0f;
            c += drift;
            const float dy = a1 * w * std::sin(k * fj - 10.0f * t);
            const float dx = a2 * w * std::sin(k * fj - 7.0f * t);
            const glm::vec3 newLower(x + dx + 0.5f * w * std::sin(k * fj + 11.0f * t + 2.0f * fj) + 0.25f,
                dy + 0.5f * w * std::sin(k * fj + 15.0f * t + 3.0f + 2.0f * fj) + c, 0.0f);
            const glm::vec3 newUpper(x + dx + 0.5f * w * std::sin(k * fj + 5.0f * t + 2.0f + 2.0f * fj) + 0.25f,
                H + dy + 0.5f * w * std::sin(k * fj + 13.0f * t + 2.0f * fj) + c, 0.0f);
            const Color left = grey(k * (fj - 1.0f), x, w0);
            const Color right = grey(k * fj, x, w);
            const glm::vec3 corners[4] = { lower, newLower, upper, newUpper };
            const Color colors[4] = { left, right, left, right };
            // Strip j maps the picture's width from (j - 1)/24 to j/24, divided by the texture
            // width to get U.
            device.DrawQuad(corners, colors, (fj - 1.0f) * W / 24.0f / TW, fj * W / 24.0f / TW, 0.0f, H / TH);
            lower = newLower;
            upper = newUpper;
        }
    }
    device.PopMatrix();
}

// --- Country marker -------------------------------------------------------------

void MapCountryFishka::Read(const tinyxml2::XMLElement& element)
{
    marker = MapTexture(element, "name");
    reached = MapTexture(element, "nameSmall");
    reachedISpy = MapTexture(element, "nameISpy");
    background = LinearSceneTexture("#MapCountryNoActive", false);
    position = MapChildPoint(element, "position");
    points.clear();
    texts.clear();
    // Each positionSmall child adds one point in document order.
    for (const tinyxml2::XMLElement* p = element.FirstChildElement("positionSmall"); p != nullptr;
         p = p->NextSiblingElement("positionSmall")) {
        points.push_back(MapElementPoint(*p));
    }
    for (const tinyxml2::XMLElement* t = element.FirstChildElement("Texts"); t != nullptr;
         t = t->NextSiblingElement("Texts")) {
        const char* id = t->Attribute("Text");
        // A Texts child without a Text attribute still takes its slot, as an empty id, so later
        // text indices stay aligned.
        texts.emplace_back(id != nullptr ? id : "");
    }
}

bool MapCountryFishka::IsISpyPoint(int i) const
{
    const int n = static_cast<int>(points.size());
    // With 10 points the hidden-object points are 4 and 9. With 1 point, n / 2 - 1 is -1, so only
    // index 0 counts.
    return i == n / 2 - 1 || i == n - 1;
}

void MapCountryFishka::StartFlash()
{
    flash = 1;
    // The clock starts at -1 and the flash ends when it passes 1. With dt 0.5, the fifth update
    // ends it (at 1.5).
    flashClock = -1.0f;
}

void MapCountryFishka::Update(float dt)
{
    if (flash == 0) {
        return;
    }
    flashClock += dt;
    if (flashClock > 1.0f) {
        flash = 0;
        flashClock = -1.0f;
    }
}

void MapCountryFishka::Draw(float a, RectangleTexture* unreached, RectangleTexture* unreachedISpy, int pointIndex) const
{
    RenderDevice& device = g_renderDevice;
    DrawMapPicture(background, position);
    // Without unreached looks, the marker is drawn only when a is above 0.
    if (unreached != nullptr || a > 0.0f) {
        // Alpha applies only when no point is reached. Once the flag stands in the country, the
        // marker is drawn opaque whatever a is.
        const bool faded = pointIndex == -1 && a < 1.0f;
        if (faded) {
            device.PushAlpha(a);
        }
        DrawMapPicture(marker, position);
        if (faded) {
            device.PopAlpha();
        }
    }
    // The flash is drawn on the marker's own texture and driven by flashClock, also only when
    // pointIndex is -1.
    if (pointIndex == -1 && flash != 0 && marker != nullptr) {
        marker->Bind();
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.Translate(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f);
        device.DrawBlickStrip(static_cast<float>(marker->GetPictureWidth()),
            static_cast<float>(marker->GetPictureHeight()), static_cast<float>(marker->GetTextureWidth()),
            static_cast<float>(marker->GetTextureHeight()), 8, flashClock, 255.0f);
        device.PopMatrix();
    }
    const int n = static_cast<int>(points.size());
    for (int j = 0; j < n; ++j) {
        const bool ispy = IsISpyPoint(j);
        // Hidden-object pictures are shifted by (-2, -7) from their point.
        const Point at = ispy ? points[static_cast<size_t>(j)] - Point(2, 7) : points[static_cast<size_t>(j)];
        RectangleTexture* look = ispy ? reachedISpy : reached;
        bool fading = false;
        // Points after pointIndex, or all of them at -1, take the unreached look; the point at
        // pointIndex keeps its reached look but fades with a. For pointIndex 2 and a 0.5: points
        // 0–1 are reached, 2 is reached at half alpha, and 3 onward are unreached.
        if (unreached != nullptr) {
            if (pointIndex == -1 || j > pointIndex) {
                look = ispy ? unreachedISpy : unreached;
            } else if (j == pointIndex) {
                fading = true;
            }
        }
        if (fading) {
            device.PushAlpha(a);
        }
        DrawMapPicture(look, at);
        if (fading) {
            device.PopAlpha();
        }
    }
}

// --- Country name ---------------------------------------------------------------

void MapCountryText::Read(const tinyxml2::XMLElement& element)
{
    position = MapChildPoint(element, "position");
    const char* id = element.Attribute("Country");
    // A missing Country attribute leaves the name empty.
    name = id != nullptr ? TextTable::GetText(id) : std::string();
}

void MapCountryText::SetState(int newState)
{
    // Only an Active text fades out. Inactive requested of an Activating text switches at once,
    // with no fade.
    if (newState == Inactive && state == Active) {
        newState = Deactivating;
    }
    if (newState == Activating) {
        alpha = 0.0f;
    } else if (newState == Deactivating) {
        alpha = 1.0f;
    }
    state = newState;
}

void MapCountryText::Update(float dt)
{
    // Activation takes about 1 / 0.35 ≈ 2.9 time units, and deactivation about 1.4. Alpha is not
    // clamped on reaching Active, because the Active case of Draw ignores it.
    if (state == Activating) {
        alpha += 0.35f * dt;
        if (alpha > 1.0f) {
            state = Active;
        }
    } else if (state == Deactivating) {
        alpha -= 0.7f * dt;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            state = Inactive;
        }
    }
}

void MapCountryText::Draw() const
{
    RenderDevice& device = g_renderDevice;
    const auto print = [&](const std::string& font, float alphaFactor) {
        device.PushAlpha(alphaFactor);
        device.BindFont(font);
        device.PrintString(position, name, 1.0f, 2, false);
        device.PopAlpha();
    };
    switch (state) {
    case Active:
        print(kActiveNameFont, 1.0f);
        break;
    case Inactive:
        print(kInactiveNameFont, 1.0f);
        break;
    case Deactivating:
        // The inactive name is printed fully, and the active one fades out over it.
        print(kInactiveNameFont, 1.0f);
        print(kActiveNameFont, ClampFloat(0.0f, 1.0f, alpha));
        break;
    default: {
        // Activating: the name bounces and squashes while it crossfades to the active font.
        const float e = ease(alpha, 0.2f, 0.2f);
        // v reaches 1 at alpha 1/3, so the font crossfade ends in the first third of the
        // activation.
        const float v = ClampFloat(0.0f, 1.0f, alpha * 3.0f);
        // One and a half swing cycles that shrink as e grows. At e = 1/6, swing ≈ 1.33, scaling x
        // by 1.13 and y by 0.88.
        const float swing = (1.5f - e) * std::sin(3.0f * kPi * e);
        // One lift cycle of height 3. Its negative half is cut to 30%, so the dip is at most 0.9.
        float lift = 3.0f * std::sin(2.0f * kPi * e);
        if (lift < 0.0f) {
            lift *= 0.3f;
        }
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.Translate(static_cast<float>(position.x), static_cast<float>(position.y) + lift, 0.0f);
        device.Scale(1.0f + 0.1f * swing, 1.0f - 0.09f * swing, 1.0f);
        const auto printHere = [&](const std::string& font, float alphaFactor) {
            device.PushAlpha(alphaFactor);
            device.BindFont(font);
            // Printed at the origin, since the translation already holds the position, so the
            // scale acts about the name's anchor.
            device.PrintString(0, 0, name, 1.0f, 2, false);
            device.PopAlpha();
        };
        printHere(kInactiveNameFont, 1.0f - v);
        printHere(kActiveNameFont, v);
        device.PopMatrix();
        break;
    }
    }
}

// --- Country cover --------------------------------------------------------------

void MapCountryNoActive::Read(const tinyxml2::XMLElement& element)
{
    texture = MapTexture(element, "Texture");
    position = MapChildPoint(element, "Position");
    effectPosition = MapChildPoint(element, "PositionEffect");
}

void MapCountryNoActive::Update(float dt)
{
    // Fading in takes 2 time units at 0.5; fading out takes about 1.43 at 0.7.
    if (state == FadingIn) {
        alpha += 0.5f * dt;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            state = Shown;
        }
    } else if (state == FadingOut) {
        alpha -= 0.7f * dt;
        if (alpha < 0.0f) {
            alpha = 0.0f;
            state = Hidden;
        }
    }
}

void MapCountryNoActive::Draw() const
{
    if (state == Hidden) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    if (state == Shown) {
        // Shown draws at opaque white without touching the alpha stack.
        device.SetColor(Color(255, 255, 255, 255));
        DrawMapPicture(texture, position);
        return;
    }
    // Fading states draw at their alpha, capped at 1.
    device.PushAlpha(std::min(alpha, 1.0f));
    DrawMapPicture(texture, position);
    device.PopAlpha();
}

// --- Boats and waves ---------------------------------------------------------------

void MapBoat::Read(const tinyxml2::XMLElement& element)
{
    timeScale = SceneFloat(element, "timeScale");
    amp = SceneFloat(element, "amp");
    texture = MapTexture(element, "tex");
    const Point p = MapChildPoint(element, "Position");
    // A Position y of 100 ends at 499.
    position = FPoint(static_cast<float>(p.x), static_cast<float>(599 - p.y));
    // Each boat gets its own random phase, so the boats don't rock in step.
    phase = RandomFloat(100.0f);
}

void MapBoat::Draw() const
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // The boat bobs by 0.2 × amp on a cosine and tilts by amp on a sine of the same phase, so the
    // tilt peaks as the bob passes its middle.
    device.Translate(position.x, position.y + amp * 0.2f * std::cos(phase), 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, amp * std::sin(phase));
    // Shifting left by half the width makes the boat rock about the middle of the edge at its
    // origin.
    device.Translate(-static_cast<float>(texture->GetPictureWidth()) / 2.0f, 0.0f, 0.0f);
    DrawMapPicture(texture, Point(0, 0));
    device.PopMatrix();
}

void MapVolna::Read(const tinyxml2::XMLElement& element)
{
    texture = MapTexture(element, "tex");
    timeScale = SceneFloat(element, "timeScale");
    alpha = SceneFloat(element, "alpha");
    h = SceneFloat(element, "h");
    w = SceneFloat(element, "w");
    const Point p = MapChildPoint(element, "Position");
    position = FPoint(static_cast<float>(p.x), static_cast<float>(600 - p.y));
    phase = RandomFloat(10.0f);
}

void MapVolna::Draw() const
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // Two copies of the wave, at phase and 5/6 of it, so they run at different rates as the phase
    // grows.
    for (const float q : { phase, phase * 5.0f / 6.0f }) {
        // s runs from 0 to 1. The copy moves up to (w, h), and its alpha rises from alpha toward
        // 277, capped at 255. With alpha 100 it becomes opaque at s = 155/177 ≈ 0.88.
        const float s = std::sin(q) * 0.5f + 0.5f;
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.Translate(position.x + s * w, position.y + s * h, 0.0f);
        device.PushAlpha(std::min(255.0f, alpha + s * (277.0f - alpha)) / 255.0f);
        DrawMapPicture(texture, Point(0, 0));
        device.PopAlpha();
        device.PopMatrix();
    }
}

// --- Crystals ---------------------------------------------------------------------

MapCrystal::MapCrystal(const tinyxml2::XMLElement& element, int index, float pause, const Point& target)
{
    texture = MapTexture(element, "tex");
    const Point centre = MapChildPoint(element, "posCenter");
    const Point start = MapChildPoint(element, "posStart");
    // These keys drive the crystal's scale: it grows to 0.8, holds, and shrinks to nothing at the
    // target.
    for (const float key : { 0.0f, 0.2f, 0.8f, 0.8f, 0.0f }) {
        fadeCurve.addKey(key);
    }
    // A start at x 300 or beyond swings out 160 to the left and passes the centre from its right;
    // other starts mirror this. Start 500 with centre 400 gives the keys 500, 340, 390, 410, then
    // target.x.
    const bool right = start.x >= 300;
    xCurve.addKey(static_cast<float>(start.x));
    xCurve.addKey(static_cast<float>(right ? start.x - 160 : start.x + 160));
    xCurve.addKey(static_cast<float>(right ? centre.x - 10 : centre.x + 10));
    xCurve.addKey(static_cast<float>(right ? centre.x + 10 : centre.x - 10));
    xCurve.addKey(static_cast<float>(target.x));
    yCurve.addKey(static_cast<float>(start.y));
    // The second y key is halfway to the centre for starts at y 350 or less, and start.y - 350
    // otherwise. A start y of 500 gives 150.
    yCurve.addKey(start.y <= 350 ? static_cast<float>(start.y + centre.y) / 2.0f : static_cast<float>(start.y - 350));
    yCurve.addKey(static_cast<float>(centre.y));
    yCurve.addKey(static_cast<float>(centre.y));
    yCurve.addKey(static_cast<float>(target.y));
    for (SplinePath<float>* curve : { &fadeCurve, &xCurve, &yCurve }) {
        curve->CalculateGradient(false);
    }
    // Crystal i waits i pauses, so index 3 with pause 0.4 waits 1.2.
    delay = static_cast<float>(index) * pause;
    position = FPoint(static_cast<float>(start.x), static_cast<float>(start.y));
}

MapCrystal::~MapCrystal()
{
    flameGroup.Destroy();
}

float MapCrystal::Evaluate(const SplinePath<float>& curve, float t)
{
    const int keys = curve.getKeyCount();
    if (keys == 0) {
        return 0.0f;
    }
    // One key, or progress at or past 1, gives the last key's value.
    if (keys == 1 || t >= 1.0f) {
        return curve.keys().back().first;
    }
    // Progress is spread over keys - 1 segments. With 5 keys, t = 0.6 scales to 2.4, which is
    // segment 2 at 0.4. Negative t is held at the start of segment 0.
    const float scaled = std::max(0.0f, t) * static_cast<float>(keys - 1);
    const int segment = static_cast<int>(scaled);
    return curve.getFrame(segment, scaled - static_cast<float>(segment));
}

MapCrystal::Report MapCrystal::Update(float dt)
{
    // On the call after progress reaches 1, the flame is finished, its handle dropped and Arrived
    // returned once; later calls return Nothing.
    if (progress >= 1.0f) {
        if (!arrived) {
            arrived = true;
            if (ParticleEffect* effect = flame.Get()) {
                effect->Finish();
            }
            flame = ParticleEffectHandle();
            return Arrived;
        }
        return Nothing;
    }
    delay -= dt;
    if (delay >= 0.0f) {
        return Nothing;
    }
    // At the default speed of 0.4, the flight takes 2.5 time units after the delay.
    progress = std::min(1.0f, progress + speed * dt);
    if (!flameStarted) {
        // The flame starts on the first moving update only.
        flame = flameGroup.StartEffect("BonusFlame");
        flameStarted = true;
    }
    position = FPoint(Evaluate(xCurve, progress), Evaluate(yCurve, progress));
    if (ParticleEffect* effect = flame.Get()) {
        effect->posX = position.x;
        effect->posY = position.y;
    }
    // NearlyThere is reported once, on the first update with progress strictly between 0.8 and 1.
    // An update that jumps straight to 1 skips it.
    if (!nearlyReported && progress > 0.8f && progress < 1.0f) {
        nearlyReported = true;
        return NearlyThere;
    }
    return Nothing;
}

void MapCrystal::Draw()
{
    // The flame draws even without a texture, and before the crystal, so it sits beneath it.
    flameGroup.DrawAll();
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(position.x, position.y, 0.0f);
    device.ScaleUniform(Evaluate(fadeCurve, progress));
    // The tilt goes through 1.5 sine cycles of amplitude 7 over the flight.
    device.Rotate(0.0f, 0.0f, 1.0f, 7.0f * std::sin(3.0f * kPi * progress));
    texture->Bind();
    texture->Draw(Point(-texture->GetPictureWidth() / 2, -texture->GetPictureHeight() / 2));
    device.PopMatrix();
}

// --- Flights ------------------------------------------------------------------------

void MapArtefactFlight::Draw() const
{
    // progress starts at -0.7, so a flight stays invisible until progress climbs past 0.
    if (progress < 0.0f || picture == nullptr) {
        return;
    }
    // Alpha follows sin(progress × pi / 2), from 0 to 1 as progress goes from 0 to 1; progress 0.5
    // gives about 0.71.
    g_renderDevice.PushAlpha(std::sin(progress * kPi / 2.0f));
    DrawMapPicture(picture, position);
    g_renderDevice.PopAlpha();
}

} // namespace Menu
