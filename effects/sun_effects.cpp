/*
 * Runs the four sun effects. ActiveSun and KillerSun build every ray's ribbon once in their
 * constructors. Each frame AdvanceRays counts a ray's delay down, then moves its progress and runs
 * the effect's own step, and erases the ray once its progress reaches 1. DrawRayPasses draws the
 * surviving rays in two textured passes before the balls at their heads. Both end when their
 * vector of rays is empty. KillerSun also changes the sun's owner through SunEffectsLinks: it
 * destroys cells, lowers the energy, drains sectors and, in OnFinish, refills the field. SunBurner
 * owns its own texture, and SunRing samples three spline paths per layer.
 */
#include "effects/sun_effects.h"

#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"

#include <algorithm>
#include <cmath>

namespace {

// A resource texture for the rays, sampled smoothly; a missing one is
// logged by the lookup and leaves null.
RectangleTexture* RayTexture(const std::string& id)
{
    RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
    if (texture) {
        texture->SetFilter(1);
    }
    return texture;
}

// (2b + 1) x progress: where the front edge of the band is along the ray.
float BandHead(const EnergyRay& ray, float bandWidth) { return (2.0f * bandWidth + 1.0f) * ray.progress; }

// Binds the texture; false, and nothing bound, when it is missing.
bool BindIfPresent(const RectangleTexture* texture)
{
    if (!texture) {
        return false;
    }
    texture->Bind();
    return true;
}

// The two ribbon passes of both ray effects: the energy texture normally
// (with each ray's own repeat when `ownRepeat`), then the second texture
// added with scroll -1.5 and repeat 2, leaving scroll 2 and repeat 1.5 for
// the next frame's first pass. A missing texture skips its pass.
void DrawRayPasses(std::vector<EnergyRay>& rays, const RectangleTexture* first, const RectangleTexture* second,
                   bool ownRepeat)
{
    RenderDevice& device = g_renderDevice;
    device.SetBlendMode(0);
    if (BindIfPresent(first)) {
        for (EnergyRay& ray : rays) {
            if (ownRepeat) {
                // The second pass below leaves repeat at 1.5, so each ray's own repeat is restored
                // here before every frame's first pass.
                ray.ribbon.repeat = ray.repeat;
            }
            ray.ribbon.Draw();
        }
    }
    device.SetBlendMode(2);
    const bool secondBound = BindIfPresent(second);
    // Scroll and repeat are set even when the second texture is missing, so the values the next
    // frame's first pass sees do not depend on that texture.
    for (EnergyRay& ray : rays) {
        ray.ribbon.scroll = -1.5f;
        ray.ribbon.repeat = 2.0f;
        if (secondBound) {
            ray.ribbon.Draw();
        }
        ray.ribbon.scroll = 2.0f;
        ray.ribbon.repeat = 1.5f;
    }
}

// Every ray once: a waiting ray only counts its delay down; a running one
// moves on and takes its step (its band, the effect's own work), and is
// removed after that step once it has reached its end.
template <class Step>
void AdvanceRays(std::vector<EnergyRay>& rays, float dt, Step step)
{
    // The size is read again on each turn because an erase shortens the vector, and i only moves
    // on when nothing was erased.
    for (size_t i = 0; i < rays.size();) {
        EnergyRay& ray = rays[i];
        // A ray still waiting does not move. Its delay can end up below zero by part of a frame,
        // and that leftover is not added to its progress.
        if (ray.delay > 0.0f) {
            ray.delay -= dt;
            ++i;
            continue;
        }
        ray.progress += ray.speed * dt;
        // The step runs before the removal test, so it always sees the last progress, even one
        // past 1. KillerSun relies on this for its hit and its sector drain.
        step(ray);
        if (ray.progress >= 1.0f) {
            rays.erase(rays.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// A square of the side centred on a point, with the whole bound texture.
void DrawBall(float x, float y, int side)
{
    const float s = static_cast<float>(side);
    g_renderDevice.DrawRectInset(x - s * 0.5f, y - s * 0.5f, s, s, 0.0f);
}

} // namespace

// --- ActiveSun -------------------------------------------------------------------

ActiveSun::ActiveSun()
    : GameEffect("ActiveSun", 0.1f)
    , energyTexture(RayTexture("#Energy"))
    , energy2Texture(RayTexture("#Energy2"))
    , ballTexture(RayTexture("#flash_ball"))
{
    // The centre comes from the default member initialisers (503, 38), which are already set when
    // the body runs.
    const float cx = centerX;
    const float cy = centerY;

    // Sparks: two groups of two short rays leaving the sun side by side.
    for (int g = 0; g < 2; ++g) {
        const float h = RandomFloat(4.0f * kPi) - 2.0f * kPi;
        // e carries the group index, so group 1's delay (0.4 + e below) is one second longer than
        // group 0's for the same random draws.
        const float e = RandomFloat(0.7f) + 0.3f + static_cast<float>(g);
        for (int k = 0; k < 2; ++k) {
            // The cos and sin take separate random offsets, so the end lies near, but not exactly
            // on, the circle of radius 27.
            const float endX = cx + 27.0f * std::cos(h + RandomFloat(0.349f) - 0.1745f);
            const float endY = cy + 27.0f * std::sin(h + RandomFloat(0.349f) - 0.1745f);
            const float midX = (cx + endX) * 0.5f;
            const float midY = (cy + endY) * 0.5f;
            const float jx = midX + RandomFloat(10.0f) - 5.0f;
            const float jy = midY + RandomFloat(10.0f) - 5.0f;
            EnergyRay ray;
            ray.ribbon.AddPoint(cx, cy, 5.0f);
            ray.ribbon.AddPoint(midX, midY, 5.0f);
            // Sign of the ray's direction on each axis pushes the third point further out from the
            // sun, by 7 to 15 on x and on y.
            const float offX = static_cast<float>(Sign(endX - cx)) * (RandomFloat(8.0f) + 7.0f);
            const float offY = static_cast<float>(Sign(endY - cy)) * (RandomFloat(8.0f) + 7.0f);
            ray.ribbon.AddPoint(jx + offX, jy + offY, 5.0f);
            // Width 0 at the end makes the spark taper to a point.
            ray.ribbon.AddPoint(endX, endY, 0.0f);
            ray.speed = RandomFloat(0.1f) + 1.3f;
            ray.delay = RandomFloat(0.1f) + 0.4f + e;
            AddRay(std::move(ray), 1.0f, false);
        }
    }

    // Long rays to the four bonus slots, by kind: the middle points and the
    // x of the end.
    struct Middle {
        float x;
        float y;
        float width;
    };
    struct Kind {
        std::vector<Middle> middles;
        float endX;
    };
    const Kind kinds[4] = {
        { { { 550, 64, 7 }, { 609, 56, 5 } }, 670 },
        { { { 551, 78, 5 } }, 577 },
        { { { 435, 70, 5 } }, 406 },
        { { { 450, 65, 7 }, { 390, 75, 5 } }, 309 },
    };
    // Five rays, each index adding a third of a second to the delay.
    for (int i = 0; i < 5; ++i) {
        EnergyRay ray;
        ray.speed = RandomFloat(0.6f) + 2.5f;
        ray.delay = RandomFloat(0.3f) + static_cast<float>(i) / 3.0f;
        const int kind = RandomInt(4);
        const float a = RandomFloat(kPi);
        // The ends of kinds 2 and 3 lie left of the sun (x 406 and 309 against 503). A quarter
        // turn added to b makes cos b negative, so these rays leave from the left of the 40 by 35
        // ellipse around the sun.
        const float b = RandomFloat(kPi / 2.0f) + (kind >= 2 ? kPi / 2.0f : 0.0f);
        ray.ribbon.AddPoint(cx + 40.0f * std::cos(b), cy + 35.0f * std::sin(b), 5.0f);
        const float jitter = kind == 3 ? 15.0f : 10.0f;
        for (const Middle& middle : kinds[kind].middles) {
            const float x = middle.x + RandomFloat(2.0f * jitter) - jitter;
            const float y = middle.y + RandomFloat(2.0f * jitter) - jitter;
            ray.ribbon.AddPoint(x, y, middle.width);
        }
        // The end falls on a circle of radius 25 around (endX, 27), at a random angle over half a
        // turn.
        ray.ribbon.AddPoint(kinds[kind].endX + 25.0f * std::cos(a), 27.0f + 25.0f * std::sin(a), 0.0f);
        // Only these long rays set hasHead, so only they get a ball in Draw.
        AddRay(std::move(ray), 10.0f, true);
    }

    // Flickers right over the sun.
    for (int i = 0; i < 5; ++i) {
        EnergyRay ray;
        const float widths[3] = { 5.0f, 10.0f, 5.0f };
        for (const float width : widths) {
            const float x = cx + RandomFloat(6.0f) - 3.0f;
            const float y = cy + RandomFloat(6.0f) - 3.0f;
            ray.ribbon.AddPoint(x, y, width);
        }
        ray.speed = 0.7f;
        ray.delay = RandomFloat(0.5f) + static_cast<float>(i);
        AddRay(std::move(ray), 1.0f, false);
    }

    // Rings: a zigzag around the sun, pinched to a line at its outer and
    // inner points.
    float b = RandomFloat(5.0f);
    for (int i = 0; i < 4; ++i) {
        // b accumulates, so the four rings are turned by 0, 1, 3 and 6 eighteenths of π on top of
        // the random start.
        b += static_cast<float>(i) * kPi / 18.0f;
        EnergyRay ray;
        // j takes 0, 2.3, 4.6, 6.9, 9.2, 11.5 and 13.8, which gives seven triples and 21 points.
        // In units of 2π/15, each triple runs outer, middle, inner over angles j to j + 2, then
        // jumps back out at j + 2.3. The last point sits at 15.8 units, a little past a full turn.
        for (float j = 0.0f; j < 15.0f; j += 2.3f) {
            const float step = 2.0f * kPi / 15.0f;
            const float radii[3] = { 40.0f, 35.0f, 30.0f };
            const float widths[3] = { -1.0f, 10.0f, -1.0f };
            for (int p = 0; p < 3; ++p) {
                const float angle = (j + static_cast<float>(p)) * step + b;
                // Unlike the other rays, x here takes sin and y takes cos.
                ray.ribbon.AddPoint(cx + radii[p] * std::sin(angle), cy + radii[p] * std::cos(angle), widths[p]);
            }
        }
        ray.speed = 0.7f;
        ray.delay = RandomFloat(0.5f) + static_cast<float>(i);
        AddRay(std::move(ray), 1.0f, false);
    }
}

void ActiveSun::AddRay(EnergyRay ray, float repeat, bool hasHead)
{
    ray.repeat = repeat;
    ray.hasHead = hasHead;
    ray.ribbon.bandWidth = bandWidth;
    // Every ray gets 50 segments. bandWidth is copied onto the ribbon before the build.
    ray.ribbon.Build(50);
    rays.push_back(std::move(ray));
}

void ActiveSun::Update(float dt)
{
    // The active sun only moves each ray's band. Its rays have no other effect.
    AdvanceRays(rays, dt, [](EnergyRay& ray) { ray.ribbon.SetBandAlpha(ray.progress); });
}

bool ActiveSun::IsFinished()
{
    return rays.empty();
}

void ActiveSun::Draw()
{
    RenderDevice& device = g_renderDevice;
    DrawRayPasses(rays, energyTexture, energy2Texture, true);
    if (BindIfPresent(ballTexture)) {
        device.SetColor(Color());
        for (const EnergyRay& ray : rays) {
            if (!ray.hasHead) {
                continue;
            }
            const glm::vec3 head = ray.ribbon.GetHeadPoint();
            // The side is about 62.8 × sin(progress). At progress 0.5 it is 62.8 × 0.479 ≈ 30. A
            // waiting ray has progress 0 and side 0, so it gets no ball until the side truncates
            // to at least 1.
            const int side = static_cast<int>(std::sin(ray.progress) * 40.0f * kPi * 0.5f);
            if (side > 0) {
                DrawBall(head.x, head.y, side);
            }
        }
    }
    // The colour is reset and blend mode 0 set back after the additive passes, for whatever draws
    // next.
    device.SetColor(Color());
    device.SetBlendMode(0);
}

// --- KillerSun -------------------------------------------------------------------

Color KillerSun::RayColor(int index)
{
    static const Color colors[7] = {
        Color(255, 223, 0), Color(62, 128, 255), Color(255, 211, 0), Color(255, 107, 67),
        Color(254, 94, 235), Color(100, 255, 140), Color(0, 194, 255),
    };
    // The double modulo maps negative indices too: −1 gives (−1 + 7) % 7 = 6.
    return colors[((index % 7) + 7) % 7];
}

KillerSun::KillerSun(const std::vector<Point>& targets, SunEffectsLinks* sunOwner)
    : GameEffect("KillerSun", 0.1f)
    , energyTexture(RayTexture("#Energy3"))
    , energy2Texture(RayTexture("#Energy2"))
    , ballTexture(RayTexture("#flash_ball"))
    , owner(sunOwner)
{
    // Starting the effect already counts the stat, marks the killer sun as running and clears the
    // sun's full flag on the owner.
    owner->CountLevelStat("SunU");
    owner->SetKillerSunRunning(true);
    owner->SetSunFull(false);
    const int m = static_cast<int>(targets.size());
    // No target: nothing to carry, and the sun ends at once.
    energyPerRay = m > 0 ? 1.2f / static_cast<float>(m) : 0.0f;
    const Point origin = owner->GetFieldOrigin();
    for (int k = 0; k < m; ++k) {
        EnergyRay ray;
        ray.column = targets[static_cast<size_t>(k)].x;
        ray.row = targets[static_cast<size_t>(k)].y;
        ray.speed = RandomFloat(0.3f) + 0.8f;
        ray.delay = RandomFloat(3.0f);
        ray.colorIndex = k % 7;
        ray.color = RayColor(ray.colorIndex);
        // The rays of one colour share their sector's 255 between them.
        const int sameColour = (m - 1 - ray.colorIndex) / 7 + 1;
        ray.drain = 255 / sameColour;
        ray.headSize = 80.0f;
        // Cells are 40 pixels wide. The +20 aims at the centre of the cell, offset by the field's
        // origin.
        const float tx = static_cast<float>(ray.column * 40 + origin.x + 20);
        const float ty = static_cast<float>(ray.row * 40 + origin.y + 20);
        // The starts sit a seventh of a turn apart by index on a circle of radius 23 around (500,
        // 40).
        const float theta = 2.0f * kPi * static_cast<float>(k) / 7.0f + kPi / 6.0f;
        const float r1 = RandomFloat(100.0f);
        // r2 bends the middle point toward the target's side of the sun, more strongly the further
        // the target lies below y 40.
        const float r2 = static_cast<float>(Sign(tx - 500.0f)) * (RandomFloat(2.5f) + 0.5f) * (ty - 40.0f) / 500.0f;
        ray.ribbon.bandWidth = bandWidth;
        ray.ribbon.AddPoint(500.0f + 23.0f * std::sin(theta), 40.0f + 23.0f * std::cos(theta), 5.0f);
        // The middle is the widest point, 25 against 5 at both ends.
        ray.ribbon.AddPoint((tx + 500.0f) * 0.5f + r2 * r1, (ty + 40.0f) * 0.25f + r1 * 1.3f, 25.0f);
        ray.ribbon.AddPoint(tx, ty, 5.0f);
        ray.ribbon.Build(50);
        rays.push_back(std::move(ray));
    }
}

void KillerSun::Hit(EnergyRay& ray)
{
    // The flag is set first, so the hit test in Update fires only once per ray.
    ray.hit = true;
    // RandomFloat(0.3) + 0.8 can go above 1, so min caps the value there.
    owner->PlaySunSample("SunChipDestroy", std::min(RandomFloat(0.3f) + 0.8f, 1.0f));
    owner->DestroyCell(ray.column, ray.row);
    const Point origin = owner->GetFieldOrigin();
    owner->StartFieldEffect("SunExplode", static_cast<float>(origin.x + ray.column * 40 + 20),
                            static_cast<float>(origin.y + ray.row * 40 + 20));
    ApproachValue& energy = owner->SunEnergy();
    energy.SubtractFromTarget(energyPerRay);
    // The energy target is floored at zero after the subtraction.
    if (energy.target < 0.0f) {
        energy.SetTarget(0.0f);
    }
}

void KillerSun::Update(float dt)
{
    AdvanceRays(rays, dt, [this, dt](EnergyRay& ray) {
        ray.ribbon.SetProgress(ray.progress, ray.color);
        if (ray.soundPending) {
            owner->PlaySunSample("SunRay", std::min(RandomFloat(0.3f) + 0.8f, 1.0f));
            ray.soundPending = false;
        }
        // With bandWidth 1 the head is 3 × progress. It passes 1.5, which triggers the hit, once
        // progress goes above 0.5. It reaches 1.8 at progress 0.6.
        const float head = BandHead(ray, bandWidth);
        if (head >= 1.8f || ray.hit) {
            // From 80 the ball shrinks at 150 per second, so it is gone after about 0.53 s.
            ray.headSize -= 150.0f * dt;
        }
        // Tested before the ray can end, so that a ray that crosses its
        // whole length in one long frame still destroys its cell.
        if (!ray.hit && head > 1.5f) {
            Hit(ray);
        }
        if (ray.progress >= 1.0f) {
            const int value = owner->GetSunSectorValue(ray.colorIndex);
            // The sector loses this ray's drain at its end, floored at zero.
            owner->SetSunSectorValue(ray.colorIndex, std::max(0, value - ray.drain));
        }
    });
}

bool KillerSun::IsFinished()
{
    return rays.empty();
}

void KillerSun::Draw()
{
    RenderDevice& device = g_renderDevice;
    // Without ownRepeat, the first pass uses whatever repeat the ribbon holds: 6 on the first
    // frame, 1.5 after that.
    DrawRayPasses(rays, energyTexture, energy2Texture, false);
    if (BindIfPresent(ballTexture)) {
        for (const EnergyRay& ray : rays) {
            // The ball shows at the sun shortly before its ray starts.
            if (ray.delay >= 0.7f) {
                continue;
            }
            int side = 0;
            // While progress is at most 0.4 (head 1.2 with bandWidth 1), the ball flickers at a
            // random side of 25 to 48.
            if (BandHead(ray, bandWidth) <= 1.2f) {
                side = RandomRaw() % 24 + 25;
            } else {
                const int size = static_cast<int>(ray.headSize);
                // Later the side is the shrinking head size plus up to a third of it, e.g. 60 to
                // 80 for a size of 60. max keeps the modulus at least 1 once the size goes
                // negative, and a side of 0 or less draws nothing.
                side = size + RandomRaw() % (1 + std::max(size, 0) / 3);
            }
            if (side > 0) {
                const glm::vec3 head = ray.ribbon.GetHeadPoint();
                device.SetColor(ray.color);
                DrawBall(head.x, head.y, side);
                device.SetColor(Color());
            }
        }
    }
    device.SetColor(Color());
    device.SetBlendMode(0);
}

void KillerSun::OnFinish()
{
    // The chips fall first. Then every sector is emptied, and only then are the busy and running
    // flags cleared.
    owner->FallAndRefill();
    for (int i = 0; i < owner->GetSunSectorCount(); ++i) {
        owner->SetSunSectorValue(i, 0);
    }
    owner->SetBusy(false);
    owner->SetKillerSunRunning(false);
}

// --- SunBurner -------------------------------------------------------------------

SunBurner::SunBurner(float rate, SunEffectsLinks* sunOwner)
    : GameEffect("SunBurner", rate)
    , texture(std::make_unique<RectangleTexture>())
    , owner(sunOwner)
{
    // Without its picture the glows run unseen and still pulse the sun.
    const char* const path = "./textures/Particles/loadglow.png";
    // A failed read is logged. A failed upload drops the texture without a log. Either way Draw
    // then returns at once.
    if (!texture->Load(path)) {
        LogError("SunBurner", std::string("Cannot read the picture ") + path);
        texture.reset();
    } else if (!texture->Upload(true)) {
        texture.reset();
    }
    for (int i = 0; i < 10; ++i) {
        BurnerGlow glow;
        // Times of 0, −0.25 … −2.25 at 1.5 per second start the glows 1/6 s apart. Each lasts 2/3
        // s, so the last one ends after about 2.17 s.
        glow.time = -0.25f * static_cast<float>(i);
        glows.push_back(glow);
    }
}

SunBurner::~SunBurner()
{
    // The lists may be cleared before the burner has ended.
    ReleaseTexture();
}

void SunBurner::ReleaseTexture()
{
    if (texture) {
        texture->Unload();
        texture.reset();
    }
}

void SunBurner::Update(float dt)
{
    for (size_t i = 0; i < glows.size();) {
        glows[i].time += 1.5f * dt;
        if (glows[i].time > 1.0f) {
            // Each ending glow adds a pulse of 0.09, ten of them in all.
            owner->AddSunPulse(0.09f);
            glows.erase(glows.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (glows.empty()) {
        // finished is never reset, so the burner stays ended.
        finished = true;
    }
}

bool SunBurner::IsFinished()
{
    if (finished) {
        // The texture is freed on the first call that finds the burner finished. ReleaseTexture
        // does nothing once it is null, so later calls and the destructor have no further effect.
        ReleaseTexture();
    }
    return finished;
}

void SunBurner::Draw()
{
    if (!texture) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    texture->Bind();
    device.SetBlendMode(2);
    // The offset of half the picture centres it on the translated point, so the scale shrinks it
    // about its centre.
    const Point centred(-texture->GetPictureWidth() / 2, -texture->GetPictureHeight() / 2);
    for (const BurnerGlow& glow : glows) {
        if (glow.time <= 0.0f) {
            continue;
        }
        device.PushMatrix();
        device.Translate(504.0f, 38.0f, 0.0f);
        // The scale falls from 6 to 0 as time goes 0 to 1, while the alpha rises as sin(time), up
        // to about 0.84.
        device.ScaleUniform(LerpClamped(glow.startScale, 0.0f, glow.time));
        device.PushAlpha(std::sin(glow.time));
        texture->Draw(centred);
        device.PopAlpha();
        device.PopMatrix();
    }
    device.SetBlendMode(0);
}

// --- SunRing ---------------------------------------------------------------------

SunRing::SunRing(float rate, const Color& ringColor)
    : GameEffect("SunRing", rate)
    , color(ringColor)
{
    // Alpha rises to 130 and back to 0. The angle swings to a random value within ±10 degrees and
    // back. The scale goes 1, 1.2, 1.3, 1.
    alphaPath.addKey(0.0f);
    alphaPath.addKey(130.0f);
    alphaPath.addKey(0.0f);
    anglePath.addKey(0.0f);
    anglePath.addKey(RandomFloat(20.0f) - 10.0f);
    anglePath.addKey(0.0f);
    for (const float scale : { 1.0f, 1.2f, 1.3f, 1.0f }) {
        scalePath.addKey(scale);
    }
    alphaPath.CalculateGradient(false);
    anglePath.CalculateGradient(false);
    scalePath.CalculateGradient(false);
    for (int k = 0; k < 8; ++k) {
        // The layers use "#Sun_1" to "#Sun_8". A missing one leaves its slot null and is skipped
        // in Draw.
        textures[k] = Core::g_resourceManager.GetTexture("#Sun_" + std::to_string(k + 1));
    }
    spread = RandomFloat(0.4f) + 0.8f;
}

void SunRing::Update(float dt)
{
    progress += rate * dt;
}

bool SunRing::IsFinished()
{
    return progress >= 1.0f;
}

void SunRing::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(500.0f, 40.0f, 0.0f);
    device.SetBlendMode(2);
    for (int k = 0; k < 8; ++k) {
        if (!textures[k]) {
            continue;
        }
        // Layer k lags by (k − 1) × spread / 8 on a clock three times as fast. With spread 1.2,
        // layer 7 reaches t = 1 at progress (1 + 0.9) / 3 ≈ 0.63. Every layer has faded to alpha 0
        // before the ring ends at progress 1.
        const float t = ClampFloat(0.0f, 1.0f, progress * 3.0f - static_cast<float>(k - 1) * spread * 0.125f);
        Color layer = color;
        // The alpha is clamped to 0–255 before the byte conversion, in case the spline overshoots.
        layer.a = static_cast<uint8_t>(ClampFloat(0.0f, 255.0f, alphaPath.getGlobalFrame(t)));
        device.SetColor(layer);
        textures[k]->Bind();
        device.PushMatrix();
        const float scale = scalePath.getGlobalFrame(t);
        device.Scale(scale, scale, scale);
        device.Rotate(0.0f, 0.0f, 1.0f, anglePath.getGlobalFrame(t));
        // A 64 by 64 square centred on the sun, sized by the layer's scale.
        device.DrawRect(-32, -32, 64, 64);
        device.PopMatrix();
    }
    device.SetBlendMode(0);
    device.SetColor(Color());
    device.PopMatrix();
}
