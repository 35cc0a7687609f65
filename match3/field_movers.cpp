/*
 * Two GameEffect flights whose progress runs from 0 to 1 as Update adds rate times dt.
 * ArtefactMover moves its piece along four spline paths. The first time IsFinished sees progress
 * reach 1, it switches the mover to a glow phase with a new rate and ends the flame; only the
 * second completion finishes the effect. SwapBonusSquareMover takes the chip out of its cell when
 * it is built and draws a copy of the chip's strip along its paths. On completion it puts a
 * resting chip of the same kind into the target cell and marks the field changed, and OnFinish
 * sends "SwapFinish" to the owning field, which must outlive the mover.
 */
#include "match3/field_movers.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/strip_animation.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/message.h"
#include "match3/match3_field.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kMoversLogTitle = "Match-3 field";

// The flight's share of the rate, and the glow's rate after it.
constexpr float kArtefactFlightRate = 0.65f;
// With the 0.5 factor in Update, the flight lasts 1 / (0.65 * 0.5), about 3.1 seconds, and the
// glow lasts 1 / (1.55 * 0.5), about 1.3 seconds.
constexpr float kArtefactGlowRate = 1.55f;

} // namespace

// --- ArtefactMover -------------------------------------------------------------

const ArtefactPicture* ArtefactMover::PieceOf(int element)
{
    // Reads the current level's artefact index on every call, so each draw uses the artefact of
    // the level that is running now.
    const int index = Match3::artefactIndex;
    if (index < 0 || index >= artefactCatalogue.GetCount()) {
        return nullptr;
    }
    const ArtefactPicture& artefact = artefactCatalogue.GetArtefactAt(index);
    return element >= 0 && element < artefact.GetElementCount() ? &artefact : nullptr;
}

ArtefactMover::ArtefactMover(
    float startX, float startY, float originX, float originY, int element, ParticleEffectHandle pieceFlame)
    : GameEffect("ArtefactMover", kArtefactFlightRate)
    , start(startX, startY)
    , target(originX, originY)
    , piece(element)
    , flame(std::move(pieceFlame))
{
    if (const ArtefactPicture* artefact = PieceOf(piece)) {
        const Point place = artefact->GetElement(piece).position;
        // The target moves from the artefact's origin to this element's own position inside the
        // picture.
        target.x += static_cast<float>(place.x);
        target.y += static_cast<float>(place.y);
    } else {
        // It still flies its time, so that the field counts the piece in.
        LogError(kMoversLogTitle,
            "the collected piece " + std::to_string(piece) + " is no element of the level's artefact: it flies to the artefact's corner unseen");
    }
    GUI::PlayControlSample("FallenArtefact");
    // One random r shapes the middle key of both paths (x at r + 150, y at 3r/4 + 100). The start
    // key is repeated, and a small random offset is set just before the target.
    const float r = RandomFloat(300.0f);
    const float sx = start.x;
    const float sy = start.y;
    const float tx = target.x;
    const float ty = target.y;
    SetSplineKeys(pathX, { sx, sx, r + 150.0f, RandomFloat(5.0f) - 5.0f + tx, tx }, true);
    SetSplineKeys(pathY, { sy, sy - 60.0f, r * 3.0f / 4.0f + 100.0f, RandomFloat(5.0f) + ty, ty }, true);
    SetSplineKeys(pathScale, { 1.0f, 1.3f, 1.3f, 1.3f, 1.0f }, true);
    // The piece tilts to -20 degrees early in the flight and then straightens for the rest of it.
    SetSplineKeys(pathAngle, { 0.0f, -20.0f, 0.0f, 0.0f, 0.0f, 0.0f }, true);
    // The flame starts at the piece's start point and is restarted there.
    if (ParticleEffect* effect = flame.Get()) {
        effect->posX = sx;
        effect->posY = sy;
        effect->Reset();
    }
}

// The 0.5 halves the rate in both phases.
void ArtefactMover::Update(float dt) { progress += rate * dt * 0.5f; }

bool ArtefactMover::IsFinished()
{
    if (killed) {
        return true;
    }
    // Nothing happens until a phase completes. A second completion, in the glow phase, ends the
    // effect.
    if (progress < 1.0f) {
        return false;
    }
    if (phase == kGlowing) {
        return true;
    }
    // Arrived: the piece glows in place, without its flame.
    phase = kGlowing;
    // The glow restarts progress from 0 at its own rate. The handle is emptied so that Draw and
    // OnFinish no longer touch the flame.
    progress = 0.0f;
    rate = kArtefactGlowRate;
    if (ParticleEffect* effect = flame.Get()) {
        effect->Finish();
    }
    flame = ParticleEffectHandle();
    return false;
}

void ArtefactMover::Draw()
{
    const ArtefactPicture* artefact = PieceOf(piece);
    const bool flying = phase == kFlying;
    // In the glow phase t stays at 1, so the piece rests at the target with the paths' end scale
    // and angle.
    const float t = flying ? std::min(progress, 1.0f) : 1.0f;
    const float angle = pathAngle.getGlobalFrame(t);
    const float x = pathX.getGlobalFrame(t);
    const float y = pathY.getGlobalFrame(t);
    const float s = pathScale.getGlobalFrame(t);
    if (flying && artefact != nullptr) {
        // While flying, the flame follows the centre of the element's small picture.
        if (ParticleEffect* effect = flame.Get()) {
            const RectangleTexture& picture = artefact->GetElement(piece).smallTexture;
            effect->posX = x + static_cast<float>(picture.GetPictureWidth()) / 2.0f;
            effect->posY = y + static_cast<float>(picture.GetPictureHeight()) / 2.0f;
        }
    }
    if (artefact == nullptr) {
        return;
    }
    int alpha = 255;
    // The glow shrinks from 3 to 2.2 over the flight.
    float glowSize = LerpClamped(3.0f, 2.2f, t);
    if (!flying) {
        // The glow flares up once and dies away.
        const float flare = std::sin(progress * kPi);
        // Worked example: progress 0 gives alpha 255 and size 2.2. Progress 0.5 gives flare 1,
        // alpha about 0.707 * 555 = 392 and size 3.2. Progress 1 gives alpha 0.
        alpha = static_cast<int>(std::cos(progress * kPi / 2.0f) * (flare * 300.0f + 255.0f));
        glowSize = flare + 2.2f;
    }
    // The drawn scale grows from the element's small scale to 1 along the flight, times the path's
    // swell.
    const float e = LerpClamped(artefact->GetElement(piece).smallScale, 1.0f, t) * s;

    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x, y, 0.0f);
    if (flying) {
        // The shadow falls further below the piece the higher it flies.
        g_renderDevice.PushMatrix();
        // At swell 1.3 the shadow sits 15 points lower and its opacity is 128 - 3 = 125.
        g_renderDevice.Translate(0.0f, (s - 1.0f) * -50.0f, 0.0f);
        g_renderDevice.Scale(e, e, 1.0f);
        g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, angle);
        g_renderDevice.SetColor(Color(0, 0, 0, static_cast<uint8_t>(Clamp(0, 255, 128 - static_cast<int>((s - 1.0f) * 10.0f)))));
        artefact->DrawSmallElementAt(piece, 0, 0);
        // White is restored so that the piece drawn next is not tinted.
        g_renderDevice.SetColor(Color(255, 255, 255, 255));
        g_renderDevice.PopMatrix();
    }
    g_renderDevice.PushMatrix();
    g_renderDevice.Scale(e, e, 1.0f);
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, angle);
    // Dividing by 128 makes the resting 255 a glow strength of about 2.
    artefact->DrawElementGlow(piece, 0, 0, 0.0f, static_cast<float>(alpha) / 128.0f, glowSize);
    artefact->DrawSmallElementAt(piece, 0, 0);
    g_renderDevice.PopMatrix();
    g_renderDevice.PopMatrix();
}

void ArtefactMover::OnFinish()
{
    // Killed in flight: the flame is still held.
    if (ParticleEffect* effect = flame.Get()) {
        // After a normal finish the handle is already empty, so nothing is ended twice.
        effect->Finish();
    }
}

// --- SwapBonusSquareMover --------------------------------------------------

SwapBonusSquareMover::SwapBonusSquareMover(
    int fromColumn, int fromRow, int toColumn, int toRow, Match3* field, float moverRate)
    : GameEffect("SwapBonusSquareMover", moverRate)
    , column(fromColumn)
    , row(fromRow)
    , targetColumn(toColumn)
    , targetRow(toRow)
    , owner(field)
{
    Match3Cell* cell = owner->CellAt(column, row);
    // Without a chip or a target inside the grid, hasChip stays false. The mover then draws
    // nothing and places nothing, but it still finishes and sends "SwapFinish".
    if (cell == nullptr || !cell->chip || !InField(targetColumn, targetRow)) {
        // Nothing flies, but the field still hears the end of the swap.
        LogError(kMoversLogTitle,
            "the swap bonus moves no chip from cell (" + std::to_string(column) + ", " + std::to_string(row)
                + ") to cell (" + std::to_string(targetColumn) + ", " + std::to_string(targetRow) + ")");
        return;
    }
    hasChip = true;
    Chip& chip = *cell->chip;
    kind = chip.kind;
    // kind % 16 leaves the colour kinds 0..15 as they are. A missing strip leaves animation null,
    // and Draw skips it.
    animation = CopyChipAnimation(owner->shared, "ChipAnim" + std::to_string(kind % 16) + "_r");
    const FPoint at = chip.GetPosition();
    // Chip positions are field pixels, so the field origin is added to both ends. The target is
    // the target cell's lower-left corner.
    const float sx = at.x + static_cast<float>(owner->fieldOrigin.x);
    const float sy = at.y + static_cast<float>(owner->fieldOrigin.y);
    const float tx = static_cast<float>(targetColumn * kCellSize + owner->fieldOrigin.x);
    const float ty = static_cast<float>(targetRow * kCellSize + owner->fieldOrigin.y);
    position = glm::vec3(sx, sy, 0.0f);
    SetSplineKeys(pathX, { sx, sx, tx, tx }, true);
    SetSplineKeys(pathY, { sy, sy, ty, ty }, true);
    SetSplineKeys(pathScale, { 1.0f, 1.0f }, true);
    // The selection is dropped before the chip is destroyed on the next line, so the field keeps
    // no pointer to a freed chip.
    if (owner->selectedChip == &chip) {
        owner->selectedChip = nullptr;
    }
    cell->chip.reset();
}

SwapBonusSquareMover::~SwapBonusSquareMover() = default;

// No halving here: the flight lasts 1 / rate seconds.
void SwapBonusSquareMover::Update(float dt) { progress += rate * dt; }

bool SwapBonusSquareMover::IsFinished()
{
    if (progress < 1.0f) {
        return false;
    }
    // m_arrived makes the chip be placed only once, even if IsFinished is asked again.
    if (!m_arrived && hasChip) {
        // The target was checked to be inside the grid when hasChip was set, so CellAt is expected
        // to give a cell here.
        Match3Cell& cell = *owner->CellAt(targetColumn, targetRow);
        if (cell.chip && owner->selectedChip == cell.chip.get()) {
            owner->selectedChip = nullptr;
        }
        // Any chip already in the target cell is replaced. Appear mode -1 puts the new chip at
        // rest in its cell.
        cell.chip = Chip::Create(owner->shared, kind, targetColumn, targetRow, -1);
        owner->fieldChanged = true;
    }
    m_arrived = true;
    return true;
}

void SwapBonusSquareMover::Draw()
{
    if (!hasChip) {
        return;
    }
    const float t = std::min(progress, 1.0f);
    const float s = pathScale.getGlobalFrame(t);
    g_renderDevice.PushMatrix();
    // The 20-point shift moves the origin to the chip's centre, so the scale and the spin turn
    // about it; the strip is then drawn back at -20, -20.
    g_renderDevice.Translate(pathX.getGlobalFrame(t) + 20.0f, pathY.getGlobalFrame(t) + 20.0f, 0.0f);
    g_renderDevice.Scale(s, s, s);
    g_renderDevice.Rotate(0.0f, 0.0f, 1.0f, LerpClamped(0.0f, spin, t));
    if (animation) {
        // Worked example: t 0.5 shows frame 18, and t 1 wraps to frame 0.
        animation->SetFrame(static_cast<int>(t * kFlightFrames) % kFlightFrames);
        animation->Bind();
        animation->Draw(Point(-20, -20));
    }
    g_renderDevice.PopMatrix();
}

// Sent after every flight, including one that moved no chip.
void SwapBonusSquareMover::OnFinish() { owner->AcceptMessage(Message("SwapFinish")); }
