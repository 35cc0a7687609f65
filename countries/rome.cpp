/*
 * Draws and animates the Rome garden: the sky, garden, fountain and flowers, two waterfall effects
 * tinted between a night blue and the day colour, two torches lit at night, trees and cypresses in
 * two layers, mist strips and falling leaves. The constructor fetches the pictures, places both
 * waterfalls at one point and reads the section. It then builds kLeaves leaves, putting kind 0
 * into the back list and the rest into the front. A leaf runs t from 0 to 1 while falling and on
 * from 1 while lying or sliding, fades out after 1.5, and is rebuilt in place once its fade
 * reaches 0. Kinds above 2 never fall and start at 1.
 */
#include "countries/rome.h"

#include "countries/background_file.h"
#include "countries/scenery.h"
#include "effects/particle_effect.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace Country {

namespace {

constexpr float kLeafPi = 3.1415925f;
// Both waterfalls spring from one point.
constexpr float kWaterfallX = 680.0f;
constexpr float kWaterfallY = 237.0f;
// The waterfalls' colours at night; by day they take the day colour.
const Color kNightFall(200, 200, 240, 255);
const Color kFaintNightFall(200, 200, 240, 100);

float RF(float m) { return RandomFloat(m); }

RectangleTexture* RomePicture(const char* id, bool linear = false)
{
    RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
    // Linear filtering is set only when asked and the picture exists; the leaves ask for it.
    if (picture != nullptr && linear) {
        picture->SetFilter(kLinearFilter);
    }
    return picture;
}

// Appends keys each the previous plus the step.
void AddSteps(SplinePath<float>& path, float start, const float* steps, int count)
{
    // count steps give count + 1 keys: start 10 with steps 2 and 3 gives 10, 12, 15.
    float value = start;
    path.addKey(value);
    for (int i = 0; i < count; ++i) {
        value += steps[i];
        path.addKey(value);
    }
}

void TintEffect(const ParticleEffectHandle& handle, const Color& colour)
{
    ParticleEffect* effect = handle.Get();
    if (effect == nullptr) {
        return;
    }
    // Each channel, scaled to 0..1, becomes every emitter's colour factor, e.g. 200 gives about
    // 0.78; an effect that is gone is left alone.
    const float factors[4] = { colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f };
    for (ParticleEmitter& emitter : effect->emitters) {
        std::copy(std::begin(factors), std::end(factors), emitter.colorFactor);
    }
}

float LastKey(const SplinePath<float>& path)
{
    // Gives 0 for an empty path, else the first member of the last key.
    return path.getKeyCount() > 0 ? path.keys().back().first : 0.0f;
}

} // namespace

void FallingLeaf::Build(int newKind, float r)
{
    kind = newKind;
    speed = 0.11f + RF(0.06f);
    // fade starts just above 0 because Update treats exactly 0 as spent and rebuilds the leaf.
    fade = 0.01f;
    // A leaf is renewed in place every few seconds: its paths keep room
    // for their longest lists, so that renewing takes no memory.
    fallX.clear();
    slideX.clear();
    fallY.clear();
    turn.clear();
    fallX.keys().reserve(6);
    slideX.keys().reserve(9);
    fallY.keys().reserve(6);
    turn.keys().reserve(12);
    // moves ends at 1 only when r is 0 and the slide path is one of the two moving ones; under
    // rain a leaf lies still where it lands.
    moves = r != 0.0f ? 0.0f : 1.0f;
    float X = 0.0f;
    float yEnd = 0.0f;
    float x1 = 0.0f;
    float yStart = 0.0f;
    // Kinds 0 to 2 fall from (x1, yStart) to (X, yEnd); the others get only their resting point.
    switch (kind) {
    case 0:
    case 1:
        X = kind == 0 ? 280.0f + RF(20.0f) : 200.0f + RF(100.0f);
        yEnd = kind == 0 ? 149.0f + RF(21.0f) : 100.0f + RF(33.0f);
        x1 = kind == 0 ? 165.0f + RF(119.0f) : 165.0f + RF(130.0f);
        yStart = x1 < 227.0f ? 352.0f + RF(64.0f) : 260.0f + RF(132.0f);
        break;
    case 2:
        X = 75.0f + RF(73.0f);
        yEnd = RF(35.0f);
        x1 = RF(20.0f);
        yStart = 315.0f + RF(182.0f);
        break;
    case 3:
        X = 74.0f + RF(21.0f);
        yEnd = RF(23.0f);
        break;
    case 4:
        X = 226.0f + RF(17.0f);
        yEnd = 110.0f + RF(22.0f);
        break;
    default:
        X = 283.0f + RF(14.0f);
        yEnd = 147.0f + RF(15.0f);
        break;
    }
    if (kind <= 2) {
        // The y keys lie at 0, 0.84, 1.76, 2.76 and 3.84 fifths of the drop before yEnd at 5, the
        // steps growing from 0.84 to 1.16 so the fall quickens. Each x moves a fifth of the way
        // from x1 toward X, plus jitter.
        const float dy = (yStart - yEnd) / 5.0f;
        for (int i = 0; i < 5; ++i) {
            const float fi = static_cast<float>(i);
            fallX.addKey(RF(40.0f) - 20.0f + x1 - (x1 - X) / 5.0f * fi);
            fallY.addKey(yStart - (1.0f - 0.04f * (5.0f - fi)) * fi * dy);
            // The rain blows the landing point sideways, and the later keys
            // with it.
            X += static_cast<float>(RandomInt(7) + 13) * r;
        }
    }
    fallX.addKey(X);
    fallY.addKey(yEnd);
    // Leaves that land at a smaller yEnd are larger: yEnd 0 gives 1.25 and 170 gives 0.75.
    scale = 1.25f - yEnd / 340.0f;
    const int v = RandomInt(3);
    if (v == 0) {
        const float steps[8] = { scale * RF(3.0f), scale * RF(7.0f), scale * (7.0f + RF(6.0f)),
            scale * (17.0f + RF(10.0f)), scale * (17.0f + RF(11.0f)), scale * (35.0f + RF(10.0f)),
            scale * (35.0f + RF(10.0f)), scale * (17.0f + RF(11.0f)) };
        AddSteps(slideX, X, steps, 8);
    } else if (v == 1) {
        const float steps[8] = { scale * RF(3.0f), scale * RF(7.0f), scale * (7.0f + RF(6.0f)),
            scale * (8.0f + RF(5.0f)), scale * (7.0f + RF(6.0f)), scale * (15.0f + RF(3.0f)), 12.0f + RF(3.0f),
            scale * (7.0f + RF(7.0f)) };
        AddSteps(slideX, X, steps, 8);
    } else {
        // The lone key is never used as x: with moves 0, Draw takes LandingX.
        slideX.addKey(0.0f);
        moves = 0.0f;
    }
    // Under rain or with no slide, the turn path is a single 0. A dry leaf tumbles with the first
    // slide path and rocks with the second.
    if (r != 0.0f || v == 2) {
        turn.addKey(0.0f);
        if (v == 2) {
            moves = 0.0f;
        }
    } else if (v == 0) {
        // The leaf tumbles over and over.
        const float keys[12] = { 0.0f, 0.0f, 0.0f, 15.0f + RF(30.0f), 55.0f + RF(30.0f), 175.0f + RF(50.0f),
            325.0f + RF(50.0f), 425.0f + RF(50.0f), 525.0f + RF(50.0f), 585.0f + RF(30.0f), 665.0f + RF(30.0f),
            805.0f + RF(30.0f) };
        for (float key : keys) {
            turn.addKey(key);
        }
    } else {
        // The leaf rocks.
        const float keys[12] = { 0.0f, 0.0f, 0.0f, 15.0f + RF(30.0f), 15.0f + RF(30.0f), RF(25.0f), RF(25.0f),
            15.0f + RF(30.0f), 15.0f + RF(30.0f), RF(15.0f), RF(15.0f), 15.0f + RF(30.0f) };
        for (float key : keys) {
            turn.addKey(key);
        }
    }
    for (SplinePath<float>* path : { &fallX, &slideX, &fallY, &turn }) {
        path->CalculateGradient(false);
    }
}

void FallingLeaf::Update(float dt, float r)
{
    // Past t 1.5, fade follows 4 - 2t and reaches 0 at t 2, e.g. t 1.75 gives 0.5; before that it
    // climbs at 15 times speed per second up to 1.
    if (fade != 0.0f) {
        if (t > 1.5f) {
            fade = std::max(0.0f, 4.0f - 2.0f * t);
        } else if (fade < 1.0f) {
            fade = std::min(1.0f, fade + dt * 15.0f * speed);
        }
        t += speed * dt;
    }
    if (fade == 0.0f) {
        // Back leaves stay behind the trees; front leaves never go there.
        const int renewed = kind == 0 ? 0 : 1 + RandomInt(5);
        // The leaf stays in its list: a falling kind restarts at t 0 and a lying one at t 1, both
        // fading in from 0.01.
        Build(renewed, r);
        t = renewed <= 2 ? 0.0f : 1.0f;
    }
}

float FallingLeaf::LandingX() const { return LastKey(fallX); }

float FallingLeaf::LandingY() const { return LastKey(fallY); }

void FallingLeaf::Draw(const Color& dayColour) const
{
    // Both pictures are needed, and the texture size divides below.
    if (dayPicture == nullptr || nightPicture == nullptr || dayPicture->GetTextureWidth() <= 0
        || dayPicture->GetTextureHeight() <= 0) {
        return;
    }
    const float w = static_cast<float>(dayPicture->GetPictureWidth());
    const float h = static_cast<float>(dayPicture->GetPictureHeight());
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    float x = 0.0f;
    float y = 0.0f;
    if (t < 1.0f) {
        x = SampleOverLife(fallX, t);
        y = SampleOverLife(fallY, t);
        // The swing stays within 17 either way, about a point half the width across and 20 along.
        const float angle = 17.0f * std::sin(std::sin(t * 3.0f * kLeafPi) * 0.5f * 6.283185f);
        device.Translate(x + w / 2.0f, y + 20.0f, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, angle);
        device.Translate(-x - w / 2.0f, -y - 20.0f, 0.0f);
    } else {
        // The slide and turn paths are sampled at t - 1; the fade ends the leaf at t 2, so p stays
        // below 1.
        const float p = t - 1.0f;
        x = SampleOverLife(slideX, p);
        y = LandingY();
        float angle = SampleOverLife(turn, p);
        // A still leaf lies unturned at its landing point.
        if (moves == 0.0f) {
            angle = 0.0f;
            x = LandingX();
        }
        device.Translate(x + w / 2.0f, y + h / 2.0f, 0.0f);
        device.Rotate(0.0f, 0.0f, 1.0f, -angle);
        device.Translate(-x - w / 2.0f, -y - h / 2.0f, 0.0f);
    }
    // The scaled rect keeps its far corner on (x + w, y + h): scale 0.75 with w 40 moves it by 10.
    device.Translate(x + w * (1.0f - scale), y + h * (1.0f - scale), 0.0f);
    device.ScaleUniform(scale);
    const Rect rect(0, 0, dayPicture->GetPictureWidth(), dayPicture->GetPictureHeight());
    const float u1 = w / static_cast<float>(dayPicture->GetTextureWidth());
    const float v1 = h / static_cast<float>(dayPicture->GetTextureHeight());
    nightPicture->Bind();
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(static_cast<int>(fade * 255.0f) & 0xFF)));
    device.DrawTexturedRect(rect, 0.0f, u1, 0.0f, v1);
    dayPicture->Bind();
    // The day picture's alpha is the day alpha less the faded part: day alpha 200 and fade 0.5
    // give 72.
    const int dayAlpha = static_cast<int>(std::max(0.0f, static_cast<float>(dayColour.a) - (1.0f - fade) * 255.0f));
    device.SetColor(Color(dayColour.r, dayColour.g, dayColour.b, static_cast<uint8_t>(dayAlpha)));
    device.DrawTexturedRect(rect, 0.0f, u1, 0.0f, v1);
    device.PopMatrix();
    device.SetColor(Color::White());
}

Rome::Rome(const std::string& name, const tinyxml2::XMLElement* element)
    : SuperCountry(name, element)
{
    stars = RomePicture("#RomeStars");
    day = RomePicture("#RomeDay");
    night = RomePicture("#RomeNight");
    fountainNight = RomePicture("#RomeFountainNight");
    fountainDay = RomePicture("#RomeFountainDay");
    flowersNight = RomePicture("#RomeFlowersNight");
    flowersDay = RomePicture("#RomeFlowersDay");
    torchHolder = RomePicture("#RomeFakel");
    tableNight = RomePicture("#RomeTableNight");
    tableDay = RomePicture("#RomeTableDay");
    oneFlowerNight = RomePicture("#RomeOneFlowerNight");
    oneFlowerDay = RomePicture("#RomeOneFlowerDay");
    for (int i = 0; i < kLeafPictures; ++i) {
        const std::string number = std::to_string(i + 1);
        dayLeafPictures[i] = RomePicture(("#RomeLeaf" + number + "Day").c_str(), true);
        nightLeafPictures[i] = RomePicture(("#RomeLeaf" + number + "Night").c_str(), true);
    }
    // Both effects go into the country's group, which the destructor destroys, and are reset at
    // the waterfalls' common point.
    for (ParticleEffectHandle* fall : { &waterfall1, &waterfall2 }) {
        *fall = Core::effectObserver.CreateEffect(&effects, fall == &waterfall1 ? "RomeWaterFall" : "RomeWaterFall2");
        if (ParticleEffect* effect = fall->Get()) {
            effect->posX = kWaterfallX;
            effect->posY = kWaterfallY;
            effect->Reset();
        }
    }
    LoadRome();
    // The leaves are built with the rain reduction as it stands at construction.
    const float r = RainReduction();
    // The lists never grow, so the leaves never move.
    backLeaves.reserve(kLeaves);
    frontLeaves.reserve(kLeaves);
    for (int n = 0; n < kLeaves; ++n) {
        // Each leaf takes one random picture index for both its day and night pictures.
        const int kind = RandomInt(6);
        const int i = RandomInt(kLeafPictures);
        // Built in its list: a copy would not keep the room its paths
        // reserve for renewing.
        FallingLeaf& leaf = (kind == 0 ? backLeaves : frontLeaves).emplace_back();
        leaf.dayPicture = dayLeafPictures[i];
        leaf.nightPicture = nightLeafPictures[i];
        leaf.Build(kind, r);
        // Falling kinds start anywhere in their fall or lying span and lying kinds anywhere in
        // theirs, so the leaves begin out of step.
        leaf.t = kind <= 2 ? RandomFloat(1.99f) : 1.0f + RandomFloat(0.99f);
    }
}

Rome::~Rome()
{
    effects.Destroy();
}

void Rome::LoadRome()
{
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* section = LoadBackgroundSection(document, countryName);
    const DataPlace place(kBackgroundsFile, countryName);
    auto child = [section](const char* tag) {
        return section != nullptr ? section->FirstChildElement(tag) : nullptr;
    };
    lights = ReadLights(child("LightMasks"), place.Below("LightMasks"));
    sunGlow = std::make_unique<LightingKeys>(child("SunGlow"), place.Below("SunGlow"));
    ReadTrees(child("Tree"), place.Below("Tree"), trees);
    const tinyxml2::XMLElement* cypress = child("Cypress");
    const DataPlace cypressAt = place.Below("Cypress");
    // Front cypresses are Cypress elements under Cypress; the back ones sit one level deeper,
    // under CypressBack.
    cypresses = ReadSwayingTrees(
        cypress != nullptr ? cypress->FirstChildElement("Cypress") : nullptr, cypressAt);
    const tinyxml2::XMLElement* back = cypress != nullptr ? cypress->FirstChildElement("CypressBack") : nullptr;
    backCypresses = ReadSwayingTrees(
        back != nullptr ? back->FirstChildElement("Cypress") : nullptr, cypressAt.Below("CypressBack"));
    // Flames are read after the lights, which they are given.
    flames = ReadFlames(child("Flames"), place.Below("Flames"), lights);
    strips = ReadStripList(child("Strips"), place.Below("Strips"), false);
}

void Rome::Update(float dt)
{
    UpdateBase(dt);
    const float h = time * 24.0f;
    for (Strip& strip : strips) {
        strip.Update(dt, h, false);
    }
    // Leaves rebuilt this frame take the current rain reduction.
    const float r = RainReduction();
    for (std::vector<FallingLeaf>* leaves : { &frontLeaves, &backLeaves }) {
        for (FallingLeaf& leaf : *leaves) {
            leaf.Update(dt, r);
        }
    }
    UpdateLights(lights, dt, h);
    UpdateFlames(flames, dt, h, *this);
    UpdatePlants(trees, dt);
    UpdatePlants(cypresses, dt);
    UpdatePlants(backCypresses, dt);
    // Each torch burns over a night window that crosses midnight, the second 0.4 h later at both
    // ends: 20.2 to 6.2 against 19.8 to 5.8.
    KeepEffect(effects, torch1, h > 19.8f || h < 5.8f, "RomeFlame", 127.0f, 329.0f);
    KeepEffect(effects, torch2, h > 20.2f || h < 6.2f, "RomeFlame2", 289.0f, 320.0f);
    sunGlow->Evaluate(h);
    sunGlow->rays.Update(dt);
    rain.Update(dt);
}

void Rome::TintWaterfalls()
{
    // Day alpha 0 keeps the night colours and 255 gives the day colour; the second fall is fainter
    // at night.
    const float a = static_cast<float>(dayColour.a) / 255.0f;
    TintEffect(waterfall1, LerpColor(kNightFall, dayColour, a));
    TintEffect(waterfall2, LerpColor(kFaintNightFall, dayColour, a));
}

void Rome::Draw()
{
    const Color& d = dayColour;
    const float h = time * 24.0f;
    const float r = RainReduction();
    // 1. The sky and what is in it.
    DrawSkyAndClouds(*this, stars, StarsAlpha(h, 20.0f, 8.0f));
    // 2. The rain's haze along the horizon and its clouds.
    if (rain.enabled) {
        DrawHorizonHaze(*this, r);
    }
    // 3.
    rain.DrawBolt();
    // 4.-6. The garden behind the trees.
    DrawPicture(night, 0, 0);
    DrawWhenDay(day, 0, 0, d);
    DrawPlants(backCypresses, d);
    DrawPicture(flowersNight, 0, 0);
    DrawPicture(fountainNight, 421, 77);
    DrawWhenDay(flowersDay, 0, 0, d);
    DrawWhenDay(fountainDay, 421, 77, d);
    // 7. The waterfalls and the torches.
    TintWaterfalls();
    // The falls were tinted for this frame's day colour just before this draw.
    effects.DrawAll();
    // 8.
    DrawPicture(torchHolder, 96, 253);
    DrawPicture(tableNight, 596, 41);
    DrawPicture(tableDay, 596, 41, d);
    // 9.-14.
    DrawLights(lights);
    DrawPlants(trees, d);
    // Back leaves go over the trees but under the near flower and the cypresses; front leaves go
    // over all of them.
    for (const FallingLeaf& leaf : backLeaves) {
        leaf.Draw(d);
    }
    DrawPicture(oneFlowerNight, 135, 134);
    DrawPicture(oneFlowerDay, 135, 134, d);
    DrawPlants(cypresses, d);
    for (const FallingLeaf& leaf : frontLeaves) {
        leaf.Draw(d);
    }
    // 15.-17.
    if (rain.enabled) {
        DrawForegroundHaze(d, r, 365.0f);
    }
    // The strips go over the rain haze and under the rain in front.
    for (Strip& strip : strips) {
        strip.Draw();
    }
    DrawRainInFront();
}

} // namespace Country
