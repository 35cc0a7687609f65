/*
 * Builds and animates the altar's closing show: the amulet read from XML with its sector pictures
 * and two spline paths, the crystal flashes that run a ribbon along a key track, and the seal
 * records of the mult. Amulet::Start leaves Hidden, and Update then moves from Appearing to
 * Charging to Complete as time passes, fading in the sectors that LightSector marks.
 * CrystalFlash::Update advances each ray until it ends, while Draw sets a boom flag that TakeBoom
 * hands out once. PressRecord::Update raises brightness after its press delay and runs the blink
 * counter that Draw turns into a glint.
 */
#include "hidden/altar_amulet.h"

#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/train_window.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const char kAmuletLogTitle[] = "Amulet";
constexpr float kAmuletPi = 3.1415925f;
constexpr int kAmuletSectors = 7;
constexpr int kFlashSegments = 50;

// A resource picture drawn smoothly and clamped at its edges; a missing one
// is logged by the lookup and gives null.
RectangleTexture* SmoothPicture(const std::string& id, bool clamped)
{
    RectangleTexture* texture = id.empty() ? nullptr : Core::g_resourceManager.GetTexture(id);
    if (texture != nullptr) {
        texture->SetFilter(kLinearFilter);
        if (clamped) {
            texture->SetAddressMode(1);
        }
    }
    return texture;
}

RectangleTexture* SmoothPictureOf(const tinyxml2::XMLElement* element, const char* attribute)
{
    std::string id;
    // id starts empty, so when nothing is read into it no lookup happens and the picture is null.
    ReadXmlString(element, attribute, id);
    return SmoothPicture(id, true);
}

// The picture centred on the current origin.
void DrawCentred(const RectangleTexture* texture)
{
    if (texture == nullptr) {
        return;
    }
    texture->Bind();
    // Half the picture's size back on each axis puts its middle on the origin; a width of 101
    // gives an offset of -50.
    texture->Draw(Point(-texture->GetPictureWidth() / 2, -texture->GetPictureHeight() / 2));
}

} // namespace

// --- Amulet ------------------------------------------------------------------------

Amulet::Amulet(const tinyxml2::XMLElement* element)
{
    texture = SmoothPictureOf(element, "Texture");
    shadeTexture = SmoothPictureOf(element, "TextureShade");
    // A null element gives no sectors, and the count check below then logs 0.
    const tinyxml2::XMLElement* child = element != nullptr ? element->FirstChildElement("Sectors") : nullptr;
    for (; child != nullptr; child = child->NextSiblingElement("Sectors")) {
        AmuletSector sector;
        sector.texture = SmoothPictureOf(child, "Texture");
        sector.position.ReadXml(child->FirstChildElement("Position"));
        sectors.push_back(sector);
    }
    // Fewer than seven sectors are only logged; the amulet still runs, and LightSector ignores
    // indices past the end.
    if (static_cast<int>(sectors.size()) < kAmuletSectors) {
        LogError(kAmuletLogTitle,
            "the amulet has " + std::to_string(sectors.size()) + " sectors of 7; the flashes of the tracks past "
                "them light nothing");
    }
    // scalePath runs 0, 0.6, 0.9, 1 and turnPath 0, 200, 320, 360 degrees; Draw samples both at
    // the same eased parameter while Appearing, so the amulet grows as it turns one full circle.
    for (float key : { 0.0f, 0.6f, 0.9f, 1.0f }) {
        scalePath.addKey(key);
    }
    for (float key : { 0.0f, 200.0f, 320.0f, 360.0f }) {
        turnPath.addKey(key);
    }
    scalePath.CalculateGradient(false);
    turnPath.CalculateGradient(false);
}

void Amulet::Reset()
{
    state = Hidden;
    time = 0.0f;
    scale = 1.0f;
    effects.KillAll();
    // The glow handle is replaced by an empty one, so it no longer refers into the group whose
    // effects were just killed.
    glow = ParticleEffectHandle();
    for (AmuletSector& sector : sectors) {
        sector.lit = false;
        sector.alpha = 0.0f;
        if (sector.texture != nullptr) {
            // Filter and clamping are set again on each reset, in case the resource textures were
            // changed since construction.
            sector.texture->SetFilter(kLinearFilter);
            sector.texture->SetAddressMode(1);
        }
    }
}

void Amulet::Start()
{
    // Start does not clear sectors or scale; Reset does that.
    state = Appearing;
    time = 0.0f;
}

void Amulet::LightSector(int index)
{
    if (index >= 0 && index < static_cast<int>(sectors.size())) {
        sectors[static_cast<size_t>(index)].lit = true;
    }
}

void Amulet::Update(float dt)
{
    if (state == Appearing) {
        // Appearing lasts one second of real time, and time restarts at 0 for Charging.
        time += dt;
        if (time > 1.0f) {
            state = Charging;
            time = 0.0f;
        }
    } else if (state == Charging) {
        // Charging runs at 0.87 speed, so reaching 3 takes about 3.45 seconds.
        time += 0.87f * dt;
        if (time > 3.0f) {
            state = Complete;
            // The glow is made once, on the frame that enters Complete, at the origin of the
            // amulet's matrix where effects.DrawAll draws it.
            glow = Core::effectObserver.CreateEffect(&effects, "LoadScreenGlow");
            if (ParticleEffect* effect = glow.Get()) {
                effect->posX = 0.0f;
                effect->posY = 0.0f;
                effect->Reset();
            }
            GUI::PlayControlSample("SunComplete");
            ShowTrainWindow("Train-Prepare-Finish", "");
        }
    } else if (state == Complete) {
        // Time keeps running in Complete so Draw's drift and sway continue.
        time += 0.87f * dt;
    }
    if (state == Charging || state == Complete) {
        // Lit sectors fade in at 0.7 a second (about 1.43 s to full) and unlit ones fade out at 1
        // a second, clamped to 0..1.
        for (AmuletSector& sector : sectors) {
            sector.alpha = sector.lit ? std::min(1.0f, sector.alpha + 0.7f * dt) : std::max(0.0f, sector.alpha - dt);
        }
    }
    // Below 0.8 scale grows 0.2 a second, up to 0.9 it grows 0.1, and from 0.9 it shrinks 0.05, so
    // any scale under 1 settles near 0.9.
    if (scale < 1.0f) {
        if (scale < 0.8f) {
            scale += 0.2f * dt;
        } else if (scale < 0.9f) {
            scale += 0.1f * dt;
        } else {
            scale -= 0.05f * dt;
        }
        scale = std::min(scale, 1.0f);
    }
}

void Amulet::Draw()
{
    if (state == Hidden) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    if (state == Appearing) {
        // sin(time*pi/2) goes from 0 to 1 over the second, so the amulet rises from y 320 to 380,
        // where the later states hover.
        device.Translate(280.0f, 320.0f + 60.0f * std::sin(time * kAmuletPi * 0.5f), 0.0f);
        const float e = ease(time, 0.0f, 0.1f);
        device.Rotate(0.0f, 0.0f, 1.0f, turnPath.getGlobalFrame(e));
        device.ScaleUniform(scalePath.getGlobalFrame(e));
        DrawCentred(texture);
        DrawCentred(shadeTexture);
    } else {
        // Afterwards it drifts at most 4 points around (280, 380) on products of sines at unequal
        // rates, and it sways up to 5 degrees.
        device.Translate(280.0f + 4.0f * std::sin(1.7f * time) * std::sin(time),
            380.0f + 4.0f * std::sin(time) * std::sin(2.3f * time), 0.0f);
        device.ScaleUniform(scale);
        device.Rotate(0.0f, 0.0f, 1.0f, 5.0f * std::sin(time * kAmuletPi * 0.47f));
        DrawCentred(texture);
        DrawCentred(shadeTexture);
        // Sectors are drawn inside the amulet's matrix, so they scale and sway with it, each faded
        // by its own alpha.
        for (const AmuletSector& sector : sectors) {
            if (sector.texture == nullptr) {
                continue;
            }
            device.PushAlpha(sector.alpha);
            sector.texture->Bind();
            sector.texture->Draw(sector.position);
            device.PopAlpha();
        }
        effects.DrawAll();
    }
    device.PopMatrix();
}

// --- CrystalFlash ------------------------------------------------------------------

CrystalFlash::CrystalFlash(const Menu::KeyTrack& track, int trackIndex)
    : m_color(track.color)
    , m_trackIndex(trackIndex)
    , m_ball(SmoothPicture("#flash_ball", false))
    , m_energy3(SmoothPicture("#Energy3", false))
    , m_energy2(SmoothPicture("#Energy2", false))
{
    // With fewer than two keys no ray is made and no sample is played, so the first Update already
    // returns true.
    if (track.keys.size() < 2) {
        return;
    }
    Ray ray;
    // speed is the progress gained per second; at 0.6 a ray takes about 1.67 s.
    ray.speed = RandomFloat(0.4f) + 0.6f;
    ray.ribbon.bandWidth = m_bandWidth;
    const size_t last = track.keys.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        const Menu::KeyTrack::Key& key = track.keys[i];
        float x = key.x;
        float y = key.y;
        // Only inner keys are moved at random; the end keys stay exactly on the track's ends.
        if (i > 0 && i < last) {
            x += RandomFloat(100.0f) - 50.0f;
            y += RandomFloat(100.0f) - 50.0f;
        }
        ray.ribbon.AddPoint(x, y, key.height);
    }
    ray.ribbon.Build(kFlashSegments);
    m_rays.push_back(std::move(ray));
    GUI::PlayControlSample("CrystallFlash");
}

bool CrystalFlash::Update(float dt)
{
    // The index only advances when nothing was erased, since finished rays are removed in place.
    for (size_t i = 0; i < m_rays.size();) {
        Ray& ray = m_rays[i];
        if (ray.delay > 0.0f) {
            ray.delay -= dt;
            ++i;
            continue;
        }
        // With bandWidth 1, BandHead is 3 x progress, so the head ball starts shrinking at
        // progress 0.6, at 150 a second; from 80 it reaches 0 in about 0.53 s.
        if (BandHead(ray) >= 1.8f) {
            ray.headSize -= 150.0f * dt;
        }
        ray.progress += ray.speed * dt;
        ray.ribbon.SetProgress(ray.progress, m_color);
        // Example: at speed 0.8 the ray is erased after 1.25 s.
        if (ray.progress >= 1.0f) {
            m_rays.erase(m_rays.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return m_rays.empty();
}

void CrystalFlash::Draw()
{
    if (m_rays.empty()) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // One additive blend and one pushed colour cover all three passes, and both are restored at
    // the end.
    device.SetBlendMode(kAdditiveBlending);
    device.PushColor(m_color);
    if (m_energy3 != nullptr) {
        m_energy3->Bind();
        for (Ray& ray : m_rays) {
            ray.ribbon.Draw();
        }
    }
    for (Ray& ray : m_rays) {
        // Scroll 2 and repeat 1.5 are left set after the second pass, so the first pass on the
        // next frame draws with them; they are set even without the energy2 picture.
        ray.ribbon.scroll = -1.5f;
        ray.ribbon.repeat = 2.0f;
        if (m_energy2 != nullptr) {
            m_energy2->Bind();
            ray.ribbon.Draw();
        }
        ray.ribbon.scroll = 2.0f;
        ray.ribbon.repeat = 1.5f;
    }
    if (m_ball != nullptr) {
        m_ball->Bind();
    }
    for (Ray& ray : m_rays) {
        int side = 0;
        // Until BandHead 1.2 (progress 0.4) the ball's side is 25 plus a random remainder; after
        // that it is headSize plus up to a third of it, and the first such frame raises the boom
        // once for the ray.
        if (BandHead(ray) <= 1.2f) {
            side = RandomRaw() % 24 + 25;
        } else {
            if (!ray.boomed) {
                ray.boomed = true;
                m_boom = true;
            }
            const int size = static_cast<int>(ray.headSize);
            // max(size, 0) keeps the modulus at 1 once headSize falls below zero; side is then
            // size itself, not positive, and the check below skips the ball.
            side = size + RandomRaw() % (1 + std::max(size, 0) / 3);
        }
        if (m_ball != nullptr && side > 0) {
            const glm::vec3 head = ray.ribbon.GetHeadPoint();
            const float s = static_cast<float>(side);
            device.DrawRectInset(head.x - s * 0.5f, head.y - s * 0.5f, s, s, 0.0f);
        }
    }
    device.PopColor();
    device.SetBlendMode(kNormalBlending);
}

bool CrystalFlash::TakeBoom()
{
    // Reading the flag clears it, so each boom is reported once even if Draw runs again before it
    // is asked for.
    const bool boom = m_boom;
    m_boom = false;
    return boom;
}

// --- PressRecord -------------------------------------------------------------------

PressRecord::PressRecord(const tinyxml2::XMLElement* element)
{
    texture = SmoothPictureOf(element, "texture");
    position.ReadXml(element->FirstChildElement("position"));
    // Turns the XML's y into the bottom-based y: a y of 100 is stored as 500.
    position.y = 600 - position.y;
    effectOffset.ReadXml(element->FirstChildElement("posEffect"));
    color.ReadXml(element->FirstChildElement("Color"));
    ReadXmlString(element, "nameEffect", effectName);
    ReadXmlFloat(element, "pause", pause);
    ReadXmlFloat(element, "pausePress", pressDelay);
    ReadXmlFloat(element, "time_scale", timeScale);
    // Each "Number" child's "n" is appended in document order, and a child without one adds 0.
    for (const tinyxml2::XMLElement* number = element->FirstChildElement("Number"); number != nullptr;
         number = number->NextSiblingElement("Number")) {
        int n = 0;
        ReadXmlInt(number, "n", n);
        emitterNumbers.push_back(n);
    }
}

Point PressRecord::Centre() const
{
    if (texture == nullptr) {
        return position;
    }
    return position + Point(texture->GetPictureWidth() / 2, texture->GetPictureHeight() / 2);
}

void PressRecord::StartBlink()
{
    blinking = true;
    // blink starts negative, so the first glint waits. Update raises it at 1.5 a second and Draw
    // shows the glint only between -1 and 2, so a start of -10 waits 6 s.
    blink = RandomFloat(10.0f) - 15.0f;
}

void PressRecord::StopBlink()
{
    blinking = false;
    // A blink still waiting below -1 ends at once, while a glint already showing finishes its run.
    if (blink < -1.0f) {
        blink = 2.0f;
    }
}

void PressRecord::Update(float dt)
{
    // Brightness holds until pressDelay runs out, then climbs at 100 x timeScale a second up to
    // 510; from -100 at timeScale 1 it reaches 0 after 1 s and 255 after 3.55 s.
    if (pressDelay > 0.0f) {
        pressDelay -= dt;
    } else {
        brightness = std::min(brightness + dt * 100.0f * timeScale, 510.0f);
    }
    if (blink < 2.0f) {
        blink += 1.5f * dt;
        if (blink >= 2.0f) {
            // When a glint ends, a blinking seal waits again from a new negative start; otherwise
            // blink rests at 2, which Update leaves alone.
            blink = blinking ? RandomFloat(12.0f) - 15.0f : 2.0f;
        }
    }
}

void PressRecord::Draw() const
{
    if (texture == nullptr) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    texture->Bind();
    const float b = std::max(brightness, 0.0f);
    // Up to 255, brightness is the seal's alpha as it fades in; negative values read as 0.
    if (b <= 255.0f) {
        device.PushAlpha(b / 255.0f);
        texture->Draw(position);
        device.PopAlpha();
    } else {
        texture->Draw(position);
        // Past 255 an additive copy flares: c = (b - 255) x 3 reaches 255 at b 340, 510 - c falls
        // back to 0 at b 425, and max keeps it at 0 up to 510. At b 300, c is 135, an alpha of
        // about 0.53.
        float c = (b - 255.0f) * 3.0f;
        if (c > 255.0f) {
            c = 510.0f - c;
        }
        c = std::max(c, 0.0f);
        device.SetBlendMode(kAdditiveBlending);
        device.PushAlpha(c / 255.0f);
        texture->Draw(position);
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    }
    if (blink > -1.0f && blink < 2.0f) {
        device.SetBlendMode(kAdditiveBlending);
        // The glint's alpha is sin((blink + 1) x pi / 3): 0 at -1, 1 at 0.5 and 0 again at 2.
        device.PushAlpha(std::sin((blink + 1.0f) * kAmuletPi / 3.0f));
        texture->Draw(position);
        device.PopAlpha();
        device.SetBlendMode(kNormalBlending);
    }
}
