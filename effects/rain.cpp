/*
 * Runs one global storm for the country backgrounds and the menu scene. A phase runs from 0 to 1
 * at a random rate, and each time it passes 1 the weather switches between a calm spell and a
 * storm spell. In a storm spell the intensity follows a sine arc, limited by a cap drawn from the
 * level's storm strength. That intensity sets how often splashes spawn, whether lightning (with
 * delayed thunder) can start, and the alpha of the scrolling rain layers and of two particle
 * effects. InitPlaneRain must run before drawing; each frame Update advances the clock and
 * DrawRain marks the frame as drawn. Level, stage, round and thunder are reached through
 * RainLinks.
 */
#include "effects/rain.h"

#include "effects/particle_effect.h"
#include "engine/core/global_order.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_buffer.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>

// While set, the storm strength reads as 3, spell and flash intervals shorten, splashes use the
// sixth stage's points, and thunder stays silent.
bool MultIntroRunning = false;

Rain rain AQN_GLOBAL(Rain);
VertexBuffer g_rainVertexBuffer AQN_GLOBAL(RainVertexBuffer);

namespace {

const char* const kRainLogTitle = "Rain";
const char* const kRainPicture = "textures\\rain2.png";
const char* const kBoltPicture = "#FlashLighting";
const char* const kPointsFile = "CountryRain.xml";
constexpr float kRainPi = 3.14159f;
constexpr float kSplashStep = 0.03f;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The bolt never reaches below this height on the screen.
constexpr float kBoltFloor = 580.0f;

// The game state's level, place and the sound system.
class ProgramRainLinks : public RainLinks {
public:
    int GetStormStrength() override { return gameInfo.GetLevelRainVolume(); }
    int GetStage() override { return gameInfo.getStage(); }
    int GetRound() override { return gameInfo.getRound(); }
    void PlaySampleScaled(const std::string& name, float scale) override
    {
        Sound::g_soundSystem.PlaySampleScaled(name, scale);
    }
};

// The links that Links() returns until SetLinks gives others.
ProgramRainLinks g_programRainLinks;

// The light storm of strength 1, and the middle one of strength 2.
float LightOrMiddleCap()
{
    // A 30 in 100 chance of the light cap (0.3625 plus up to 0.0625); otherwise the middle cap
    // (0.5875 plus up to 0.0875). Neither can exceed 0.675, so neither can reach the 0.75 that
    // Update needs to start a flash.
    if (RandomInt(100) < 30) {
        return 0.3625f + RandomFloat(0.0625f);
    }
    return 0.5875f + RandomFloat(0.0875f);
}

// Does nothing when the handle has no live effect or the effect has no emitters.
void SetFirstEmitterAlpha(const ParticleEffectHandle& handle, float alpha)
{
    ParticleEffect* effect = handle.Get();
    if (effect != nullptr && !effect->emitters.empty()) {
        effect->emitters[0].colorFactor[3] = alpha;
    }
}

} // namespace

Rain::Rain() = default;
Rain::~Rain() = default;

RainLinks& Rain::Links()
{
    return m_links != nullptr ? *m_links : g_programRainLinks;
}

int Rain::StormStrength()
{
    // During the intro the storm is forced to strength 3, the one whose caps can reach lightning.
    return MultIntroRunning ? 3 : Links().GetStormStrength();
}

void Rain::InitPlaneRain()
{
    enabled = true;
    frozen = false;
    // This picks a new calm interval and rate but leaves phase alone, so the cycle continues from
    // wherever it was.
    ResetLightning();
    boltYMin = 100;
    boltYMax = 350;
    flashActive = false;
    thunderPending = false;
    intensity = 0.0f;

    // Loaded once: every later call finds it there.
    if (!rainTexture) {
        rainTexture = std::make_unique<RectangleTexture>();
        rainTexture->SetFilter(1);
        // If loading fails, the texture is never uploaded, and DrawRain skips the rain layers
        // because it checks IsUploaded.
        if (rainTexture->Load(kRainPicture)) {
            rainTexture->Upload(true);
        }
    }
    boltTexture = Core::g_resourceManager.GetTexture(kBoltPicture);
    // DrawBolt divides by the picture height, so a picture with no height is dropped as well;
    // DrawBolt returns early on null.
    if (boltTexture == nullptr || boltTexture->GetPictureHeight() <= 0) {
        LogError(kRainLogTitle, std::string("No picture ") + kBoltPicture + ": the lightning has no bolt");
        boltTexture = nullptr;
    } else {
        boltTexture->SetFilter(1);
    }

    // Each layer starts at a random fall and drift phase in its unit cycle. Layer 1 scrolls a
    // little faster in both directions.
    layers[0] = { RandomFloat(1.0f), RandomFloat(1.0f), 3.75f, 0.75f };
    layers[1] = { RandomFloat(1.0f), RandomFloat(1.0f), 4.55f, 0.91f };

    flashTimer = 0.0f;
    // The first flash may start once 5 to 10 units of flash time have passed and the intensity
    // allows it.
    nextFlash = 5.0f + RandomFloat(5.0f);
    flashDuration = 0.1f + RandomFloat(1.4f);

    // A missing file or stage gives that stage no splash points.
    tinyxml2::XMLDocument document;
    const bool loaded = document.LoadFile(NativePath(kPointsFile).c_str()) == tinyxml2::XML_SUCCESS;
    const tinyxml2::XMLElement* root = loaded ? document.RootElement() : nullptr;
    // Each call appends one list per stage. SpawnSplashes indexes by stage minus one, so it reads
    // the lists of the first call.
    for (int stage = 1; stage <= kStageCount; ++stage) {
        std::vector<Point> points;
        const std::string name = "Stage_" + std::to_string(stage);
        const tinyxml2::XMLElement* element = root != nullptr ? root->FirstChildElement(name.c_str()) : nullptr;
        for (const tinyxml2::XMLElement* point = element != nullptr ? element->FirstChildElement("Point") : nullptr;
             point != nullptr; point = point->NextSiblingElement("Point")) {
            Point p;
            p.ReadXml(point);
            points.push_back(p);
        }
        // An empty list is still pushed for a missing stage, which keeps each index equal to its
        // stage number minus one.
        rainPoints.push_back(points);
    }

    splashClock = 0.0f;
    // Until the first storm spell chooses a cap from the storm strength, the cap is 1.
    intensityCap = 1.0f;

    for (auto [handle, name] : { std::pair<ParticleEffectHandle*, const char*> { &rainEffect, "Rain" },
             std::pair<ParticleEffectHandle*, const char*> { &rainNoiseEffect, "RainNoise" } }) {
        // An effect still running from an earlier call is kept, not started a second time.
        if (handle->IsRunning()) {
            continue;
        }
        *handle = splashGroup.StartEffect(name);
        if (ParticleEffect* effect = handle->Get()) {
            // Both effects sit at the bottom centre of the 800 by 600 screen.
            effect->posX = 400.0f;
            effect->posY = 600.0f;
            effect->Reset();
        }
    }
}

void Rain::ResetLightning()
{
    stormHalf = false;
    // A calm spell lasts 100 to 250 units. Stage 1 stretches this to 240 to 480, an odd round
    // overrides it with 1000, and the intro overrides everything with 25 to 45. With rate set to
    // one over the interval, an interval of 200 gives a rate of 0.005, so the phase crosses 1
    // after 200 units of dt.
    float interval = 100.0f + RandomFloat(150.0f);
    if (Links().GetStage() == 1) {
        interval = 240.0f + RandomFloat(240.0f);
    }
    if (Links().GetRound() % 2 == 1) {
        interval = 1000.0f;
    }
    if (MultIntroRunning) {
        interval = 25.0f + RandomFloat(20.0f);
    }
    rate = 1.0f / interval;
    flashTimer = 0.0f;
    intensity = 0.0f;
    flashActive = false;
}

void Rain::StartStorm()
{
    // A phase of 1 sends the next AdvanceStorm into its new-spell branch, which flips stormHalf
    // from false to true and so begins a storm spell. The flash timer at -1 delays the flash check
    // by one unit.
    phase = 1.0f;
    stormHalf = false;
    enabled = true;
    flashTimer = -1.0f;
    flashActive = false;
    frozen = false;
}

void Rain::AdvanceStorm(float dt)
{
    // A frozen storm keeps its phase, but the intensity is still recomputed every call.
    if (!frozen) {
        phase += rate * dt;
    }
    if (phase < 1.0f) {
        // Example: with phase 0.1, the arc gives 2.5 × 0.309 ≈ 0.77; a cap of 0.4 then holds the
        // intensity at 0.4. Because the arc passes most caps early, the intensity stays flat at
        // the cap for most of the spell. A calm half gives 0.
        intensity = stormHalf ? std::min(intensityCap, 2.5f * std::sin(kRainPi * phase)) : 0.0f;
        return;
    }
    // A new spell; its first value is not capped yet.
    phase = rate * dt;
    intensity = 2.5f * std::sin(kRainPi * phase);
    const int stage = Links().GetStage();
    // A new spell lasts 180 to 300 units, 240 to 480 on stage 1, 120 to 240 on stage 5, and 25 to
    // 35 during the intro.
    float interval = 180.0f + RandomFloat(120.0f);
    if (stage == 1) {
        interval = 240.0f + RandomFloat(240.0f);
    } else if (stage == 5) {
        interval = 120.0f + RandomFloat(120.0f);
    }
    if (MultIntroRunning) {
        interval = 25.0f + RandomFloat(10.0f);
    }
    // Calm and storm halves alternate.
    stormHalf = !stormHalf;
    rate = 1.0f / interval;
    // Strength 0 makes the storm halves dry. Any other value outside 0 to 3 keeps the previous
    // cap.
    switch (StormStrength()) {
    case 0:
        intensityCap = 0.0f;
        break;
    case 1:
        intensityCap = 0.3625f + RandomFloat(0.0625f);
        break;
    case 2:
        intensityCap = LightOrMiddleCap();
        break;
    case 3:
        if (MultIntroRunning) {
            // During the intro the cap is 0.875 to 1.0. The other strength-3 branch is 0.8625 or
            // more. Both lie above 0.75, so strength 3 is the only level with lightning.
            intensityCap = 0.875f + RandomFloat(0.125f);
        } else if (RandomInt(100) < 50) {
            intensityCap = LightOrMiddleCap();
        } else {
            intensityCap = 0.8625f + RandomFloat(0.1375f);
        }
        break;
    default:
        break;
    }
}

void Rain::SpawnSplashes(float dt)
{
    splashClock += dt;
    // Clamping keeps the index inside the stage lists even for a stage number outside the range.
    int stage = MultIntroRunning ? 6 : Links().GetStage();
    stage = std::clamp(stage, 1, kStageCount);
    // With no points, the clock is reset so that elapsed time does not pile up into a burst later.
    if (static_cast<int>(rainPoints.size()) < stage || rainPoints[static_cast<size_t>(stage - 1)].empty()) {
        splashClock = 0.0f;
        return;
    }
    const std::vector<Point>& points = rainPoints[static_cast<size_t>(stage - 1)];
    // One splash trial runs for each 0.03 of elapsed time, and the remainder carries over. For
    // example, a dt of 0.1 gives three trials with 0.01 left.
    while (splashClock > kSplashStep) {
        // The left side runs from 100 to 9999, so a splash happens with a chance of about
        // (intensity × 10000 − 100) / 9900. An intensity of 0.5 gives about 49 percent; an
        // intensity of 0.01 or less never splashes; an intensity of 1 or more always does.
        if (RandomInt(9900) + 100 < static_cast<int>(intensity * 10000.0f)) {
            const Point& at = points[static_cast<size_t>(RandomInt(static_cast<int>(points.size())))];
            // Splashes low on the screen are brighter.
            const float brightness = 1.5f - std::min(static_cast<float>(at.y) / 200.0f, 1.0f) * 0.8f;
            // Brightness is 1.5 at y 0, 1.1 at y 100, and 0.7 from y 200 on.
            const ParticleEffectHandle splash = splashGroup.StartEffect("RainBlow");
            if (ParticleEffect* effect = splash.Get()) {
                // Without an emitter the splash keeps its default place and alpha, but it is still
                // reset.
                if (!effect->emitters.empty()) {
                    effect->emitters[0].colorFactor[3] = brightness;
                    effect->posX = static_cast<float>(at.x);
                    effect->posY = static_cast<float>(at.y);
                }
                effect->Reset();
            }
        }
        splashClock -= kSplashStep;
    }
}

void Rain::StartFlash()
{
    flashActive = true;
    flashCurve.clear();
    // The keys are 0, a peak of 255, a dip of up to 100, one to three random flickers, and back to
    // 0: five to seven keys in all, spread evenly over the flash duration by GetFlashBrightness.
    flashCurve.addKey(0.0f);
    flashCurve.addKey(255.0f);
    flashCurve.addKey(RandomFloat(100.0f));
    const int flickers = 1 + RandomInt(3);
    for (int k = 0; k < flickers; ++k) {
        flashCurve.addKey(RandomFloat(255.0f));
    }
    flashCurve.addKey(0.0f);
    flashCurve.CalculateGradient(false);
    flashDuration = MultIntroRunning ? 0.3f + RandomFloat(1.4f) : 0.7f + RandomFloat(0.5f);
    flashTimer = 0.0f;
    if (MultIntroRunning) {
        // During the intro the bolt lands at x 0 to 699 and y 350 to 479. Otherwise x is 50 to
        // 599, and y starts at boltYMin, covering 100 to 349 after InitPlaneRain.
        boltX = RandomInt(700);
        boltY = 350 + RandomInt(130);
    } else {
        boltX = RandomInt(550) + 50;
        boltY = boltYMin + RandomInt(std::max(0, boltYMax - boltYMin));
    }
    thunderTimer = 0.0f;
    thunderPending = true;
    // The thunder comes 0.1 to 0.5 units after the flash starts.
    thunderDelay = 0.1f + RandomFloat(0.4f);
}

void Rain::Update(float dt)
{
    if (!enabled) {
        return;
    }
    // The storm advances first, so splashes and the flash check use this frame's intensity.
    AdvanceStorm(dt);
    // Splashes only for the time in which the rain was drawn.
    if (drawnSinceUpdate) {
        // The flag is set by DrawRain and cleared below, so a frame that was never drawn spawns no
        // splashes.
        SpawnSplashes(dt);
    }
    drawnSinceUpdate = false;
    for (Layer& layer : layers) {
        layer.fallPhase += layer.fallSpeed * dt;
        if (layer.fallPhase >= 1.0f) {
            layer.fallPhase -= 1.0f;
        }
        layer.driftPhase += layer.driftSpeed * dt;
        if (layer.driftPhase >= 1.0f) {
            layer.driftPhase -= 1.0f;
        }
    }
    // Between flashes this timer measures the wait, compared with nextFlash. StartFlash sets it
    // back to zero, after which it measures time into the flash, compared with flashDuration.
    flashTimer += dt;
    if (thunderPending) {
        thunderTimer += dt;
    }
    // The 0.75 threshold is only reachable with strength-3 caps.
    if (flashTimer > nextFlash && !flashActive && intensity > 0.75f) {
        StartFlash();
    }
    // The sixth country's storm is silent: its thunder stays pending.
    if (thunderPending && thunderTimer >= thunderDelay && Links().GetStage() != 6) {
        thunderPending = false;
        // During the intro the pending thunder is cleared without a sound.
        if (!MultIntroRunning) {
            // Picks one of Thunder1 to Thunder5.
            Links().PlaySampleScaled("Thunder" + std::to_string(1 + RandomInt(5)), 1.0f);
        }
    }
    if (flashActive && flashTimer >= flashDuration) {
        flashTimer = 0.0f;
        flashActive = false;
        // The next flash waits 15 to 40 units, or 0.3 to 1.3 units during the intro.
        nextFlash = MultIntroRunning ? 0.3f + RandomFloat(1.0f) : 15.0f + RandomFloat(25.0f);
    }
}

int Rain::GetFlashBrightness() const
{
    const int keys = flashCurve.getKeyCount();
    if (keys == 0) {
        return 0;
    }
    // A zero duration counts as finished and yields the last key.
    const float t = flashDuration > 0.0f ? flashTimer / flashDuration : 1.0f;
    float value = flashCurve.keys().back().first;
    if (keys > 1 && t < 1.0f) {
        // The keys are spread evenly over t. Example: with six keys and t of 0.5, along is 2.5, so
        // the value is taken halfway through segment 2. A t of 1 or more gives the last key, which
        // is 0.
        const float along = std::max(t, 0.0f) * static_cast<float>(keys - 1);
        const int segment = static_cast<int>(along);
        value = flashCurve.getFrame(segment, along - static_cast<float>(segment));
    }
    // The value is clamped so it fits the colour byte.
    return std::clamp(static_cast<int>(value), 0, 255);
}

void Rain::DrawRain()
{
    // The frame is marked as drawn even when the rain is disabled or too faint to show.
    drawnSinceUpdate = true;
    if (!enabled) {
        return;
    }
    lastDrawnIntensity = intensity;
    if (intensity < 0.02f) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // Strength is 0 at intensity 0.2 and 1 at intensity 1.0; intensity 0.5 gives 0.375. At or
    // below 0.2 no layers are drawn.
    const float strength = (intensity - 0.2f) / 0.8f;
    if (rainTexture && rainTexture->IsUploaded()) {
        rainTexture->Bind();
        device.SetBlendMode(1);
        if (strength > 0.0f) {
            // The tilted, finer layer first, then the straight one.
            for (int l = 1; l >= 0; --l) {
                const float d = static_cast<float>(l);
                const float i = -d;
                // Layer 0 gets 200 × strength and layer 1 gets 164 × strength, capped at 255. A
                // strength of 0.375 gives 75 and 61.
                const int alpha = std::min(static_cast<int>((200.0f - d / 5.0f * 180.0f) * strength), 255);
                device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(alpha)));
                device.SetMatrixMode(RenderDevice::Texture);
                device.LoadIdentity();
                // The texture matrix moves with the layer's phases, so the streaks scroll while
                // the screen rectangle stays fixed. Layer 1 is rotated by −1.5, shifted by −0.2
                // and scaled 4.4 by 2.7; layer 0 is scaled 3 by 1.4.
                device.Rotate(0.0f, 0.0f, 1.0f, i * 1.5f);
                device.Translate(i / 5.0f - layers[l].driftPhase, layers[l].fallPhase, 0.0f);
                device.Scale(d * 1.4f + 3.0f, d * 1.3f + 1.4f, 1.0f);
                device.SetMatrixMode(RenderDevice::World);
                device.DrawRect(0, 0, kScreenWidth, kScreenHeight);
                // The texture matrix is reset so that later textured draws are not skewed.
                device.SetMatrixMode(RenderDevice::Texture);
                device.LoadIdentity();
                device.SetMatrixMode(RenderDevice::World);
            }
        }
        device.SetColor(Color(255, 255, 255, 255));
        device.SetBlendMode(1);
    }
    // The rain effect reaches full alpha at intensity 0.48. The noise effect ramps from intensity
    // 0.6 to full at 1.0. At or below zero an emitter keeps whatever alpha it had last.
    const float rainAlpha = std::min(1.0f, intensity / 0.48f);
    if (rainAlpha > 0.0f) {
        SetFirstEmitterAlpha(rainEffect, rainAlpha);
    }
    const float noiseAlpha = std::min(1.0f, (intensity - 0.6f) / 0.4f);
    if (noiseAlpha > 0.0f) {
        SetFirstEmitterAlpha(rainNoiseEffect, noiseAlpha);
    }
    // This draws every effect in the group: the rain, the noise and the splashes.
    splashGroup.DrawAll();
}

void Rain::DrawBolt()
{
    if (!enabled || !flashActive || boltTexture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(2);
    // Right after StartFlash the timer is 0, so the bolt starts invisible.
    const int alpha = flashTimer > 0.0f ? GetFlashBrightness() : 0;
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(alpha)));
    boltTexture->Bind();
    const int width = boltTexture->GetTextureWidth();
    const int height = boltTexture->GetTextureHeight();
    // The scale stretches the bolt to end near y 580. Example: boltY 200 with a picture 400 high
    // gives 380/400 − 0.05 = 0.9. At 1 or above, the bolt is drawn unscaled.
    const float scale = (kBoltFloor - static_cast<float>(boltY)) / static_cast<float>(boltTexture->GetPictureHeight())
        - 0.05f;
    if (scale >= 1.0f) {
        device.DrawRect(boltX, boltY, width, height);
    } else {
        device.SetMatrixMode(RenderDevice::World);
        device.PushMatrix();
        device.Translate(static_cast<float>(boltX), static_cast<float>(boltY), 0.0f);
        device.Scale(scale, scale, 1.0f);
        device.DrawRect(0, 0, width, height);
        device.PopMatrix();
    }
    device.SetBlendMode(1);
    device.SetColor(Color(255, 255, 255, 255));
}

void Rain::DrawFlash()
{
    if (!enabled || !flashActive) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(2);
    // The bound texture is saved and restored so that the untextured full-screen rectangle leaves
    // the caller's binding in place.
    const Platform::GfxTexture bound = device.GetLastBoundTexture();
    device.SetTexture(0);
    // The screen is washed at 35 percent of the flash brightness, at most 89.
    device.SetColor(Color(255, 255, 255, static_cast<uint8_t>(static_cast<int>(GetFlashBrightness() * 0.35f))));
    device.DrawRect(0, 0, kScreenWidth, kScreenHeight);
    device.SetTexture(bound);
    device.SetBlendMode(1);
    device.SetColor(Color(255, 255, 255, 255));
}
