/*
 * Builds and runs the two chip-destruction effects. SquareDestroyerD fetches the two shared piece
 * strips once, until ForgetStripTextures clears them, and lays out eight pieces on a circle around
 * the chip's centre. While its time is negative it only counts down the delay and may show a copy
 * of the chip's animation; after that it moves the pieces under gravity and drag and fades them
 * over the last 0.8 of their second. SquareDestroyerMy wraps a copy of the "ChipDestroy" particle
 * prototype and hands update, draw and the end test to it.
 */
#include "effects/chip_destroyers.h"

#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/resources/strip_animation.h"
#include "gui/controls/control_services.h"

#include <cmath>

namespace {

// The pieces of the colour chips, sixteen rows of eight with kind 0 at the
// top, and of debris and the covers, four rows with kind -1 at the bottom.
bool g_stripsFetched = false;
RectangleTexture* g_chipPieces = nullptr;
RectangleTexture* g_coverPieces = nullptr;

const int kPieceCount = 8;

} // namespace

SquareDestroyerD::SquareDestroyerD(int kind, int centreX, int centreY, const std::string& sampleName, float delay)
    : GameEffect("SquareDestroyer", 0.2f), time(-delay), sample(sampleName), x(centreX), y(centreY)
{
    progress = 0.0f;
    if (!g_stripsFetched) {
        // A missing strip is logged by the lookup; its pieces are then not
        // drawn, but the effect still runs its time.
        g_chipPieces = Core::g_resourceManager.GetTexture("#squarePieces");
        g_coverPieces = Core::g_resourceManager.GetTexture("#squarePieces2");
        g_stripsFetched = true;
        // After ForgetStripTextures runs, g_stripsFetched is false again, so the next effect built
        // fetches both strips anew.
        Core::g_resourceManager.ForgetOnDestroy(&SquareDestroyerD::ForgetStripTextures);
    }
    // Only a delayed colour chip gets the animation copy: Draw shows it only while time is below
    // zero, so an undelayed chip would never show it.
    if (delay != 0.0f && kind >= 0 && kind < 16) {
        const StripAnimation* source = Core::g_resourceManager.FindResource(
            Core::g_resourceManager.GetStripAnimations(), "ChipAnim" + std::to_string(kind) + "_b");
        if (source != nullptr) {
            animation = std::make_unique<StripAnimation>(*source);
            animation->SetFilter(1);
        }
    }

    // Cover and debris pieces start farther from the centre, 17 points out against 10.
    const float radius = kind < 0 ? 17.0f : 10.0f;
    float a = RandomFloat(2.0f) * kPi;
    pieces.reserve(kPieceCount);
    for (int i = 0; i < kPieceCount; ++i) {
        // The offsets truncate toward zero. For a colour chip at a = 0: dx = 10, dy = 0, so vx =
        // 150 points per second and vy is 150 plus the random part.
        const float dx = std::trunc(std::cos(a) * radius);
        const float dy = std::trunc(std::sin(a) * radius);
        SquarePiece piece;
        piece.x = static_cast<float>(x) + dx;
        piece.y = static_cast<float>(y) + dy;
        piece.vx = dx * 15.0f;
        piece.vy = RandomFloat(200.0f) + dy * 5.0f + 150.0f;
        piece.ay = -900.0f;
        piece.angle = RandomFloat(360.0f);
        // Spin leans against the horizontal flight: a piece with dx = 10 loses 100 degrees per
        // second.
        piece.spin = RandomFloat(90.0f) - 45.0f - dx * 10.0f;
        piece.index = i;
        pieces.push_back(piece);
        // The step is 2π/8, so the eight pieces sit 45 degrees apart, starting from the random
        // angle.
        a += 2.0f * kPi / kPieceCount;
    }

    // Kinds outside both strips (the field passes none) have no row and
    // draw nothing.
    if (kind < 0 && kind >= -4) {
        texture = g_coverPieces;
        // Example: ice (-2) takes rows 0.25 to 0.5, and debris (-1) takes 0 to 0.25.
        rowStart = static_cast<float>(-kind - 1) * 0.25f;
        rowEnd = static_cast<float>(-kind) * 0.25f;
    } else if (kind >= 0 && kind < 16) {
        texture = g_chipPieces;
        // Example: kind 0 takes 0.9375 to 1.0, and kind 15 takes 0 to 0.0625.
        rowStart = 1.0f - static_cast<float>(kind + 1) / 16.0f;
        rowEnd = 1.0f - static_cast<float>(kind) / 16.0f;
    }
}

SquareDestroyerD::~SquareDestroyerD() = default;

void SquareDestroyerD::ForgetStripTextures()
{
    g_stripsFetched = false;
    g_chipPieces = nullptr;
    g_coverPieces = nullptr;
}

void SquareDestroyerD::Update(float dt)
{
    // The update that carries time past zero plays the sample and returns, so pieces first move on
    // the update after it.
    if (time <= 0.0f) {
        time += dt;
        if (time > 0.0f && !sample.empty()) {
            GUI::PlayControlSample(sample);
        }
        return;
    }
    // Pieces move at three quarters of field time, but progress takes the full dt, so the effect
    // still lasts one second. For example, dt = 0.02 gives f = 0.015.
    const float f = dt * 0.75f;
    progress += dt;
    for (SquarePiece& piece : pieces) {
        piece.angle += piece.spin * f;
        piece.x += piece.vx * f;
        // Position moves with the velocity from before this step's change.
        piece.y += piece.vy * f;
        piece.vy += piece.ay * f;
        // Horizontal drag: at f = 0.015, vx is divided by 1.0075 on each update.
        piece.vx /= f * 0.5f + 1.0f;
        // After a short rise the pieces fall faster.
        if (progress > 0.1f) {
            piece.vy -= 1000.0f * f;
        }
    }
}

// Ends one second of updates after the delay.
bool SquareDestroyerD::IsFinished() { return progress >= 1.0f; }

void SquareDestroyerD::Draw()
{
    if (time >= 0.0f && progress >= 0.0f && progress < 1.0f) {
        if (texture == nullptr) {
            return;
        }
        const bool fading = progress >= 0.2f;
        if (fading) {
            // Alpha is 1 at progress 0.2, 0.5 at 0.6 and 0 at 1.0.
            g_renderDevice.PushAlpha(LerpClamped(1.0f, 0.0f, (progress - 0.2f) / 0.8f));
        }
        texture->Bind();
        for (const SquarePiece& piece : pieces) {
            g_renderDevice.PushMatrix();
            g_renderDevice.Translate(piece.x, piece.y, 0.0f);
            g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, piece.angle);
            // Each piece shows its own eighth of the row: piece 3 spans u 0.375 to 0.5, on a 32 by
            // 32 quad centred on the piece.
            const float u0 = static_cast<float>(piece.index) * 0.125f;
            g_renderDevice.DrawTexturedRect(Rect(-16, -16, 32, 32), u0, u0 + 0.125f, rowStart, rowEnd);
            g_renderDevice.PopMatrix();
        }
        if (fading) {
            g_renderDevice.PopAlpha();
        }
    } else if (animation != nullptr && time < 0.0f) {
        // The chip itself stays in view until its pieces burst.
        animation->SetFrame(0);
        const StripFrames& frames = animation->GetFrames();
        animation->Bind();
        // Frame 0 is centred on the chip's centre, using integer halves of the frame size.
        animation->Draw(Point(x - frames.GetFrameWidth() / 2, y - frames.GetFrameHeight() / 2));
    }
}

// Takes its prototype from the program's particle manager.
SquareDestroyerMy::SquareDestroyerMy(int x, int y) : SquareDestroyerMy(x, y, particleManager) {}

SquareDestroyerMy::SquareDestroyerMy(int x, int y, ParticleManager& prototypes)
    : GameEffect("SquareDestroyer", 0.1f), effect(std::make_unique<ParticleEffect>(prototypes.FindEffect("ChipDestroy")))
{
    effect->posX = static_cast<float>(x);
    effect->posY = static_cast<float>(y);
    // Reset runs after the position is set.
    effect->Reset();
}

SquareDestroyerMy::~SquareDestroyerMy() = default;

void SquareDestroyerMy::Update(float dt) { effect->Update(dt); }

bool SquareDestroyerMy::IsFinished() { return effect->dead; }

void SquareDestroyerMy::Draw() { effect->Draw(); }
