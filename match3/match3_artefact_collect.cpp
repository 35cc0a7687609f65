// What happens when a special chip leaves the field at the bottom: bonus
// chips and money bags fly to their slots, artefact pieces to their places
// in the artefact's picture; the last piece wins the level, and the whole
// artefact is collected and sent to the artefact panel.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/assembling_grid.h"
#include "effects/game_effect.h"
#include "effects/letter_text.h"
#include "effects/particle_effect.h"
#include "effects/reward_movers.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/render/texture.h"
#include "gui/text_table.h"
#include "gui/timed_action_queue.h"
#include "match3/artefact_collecting.h"
#include "match3/field_movers.h"
#include "match3/match3_field.h"
#include "state/game_info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kPieceArrivalMs = 3500;
constexpr float kRewardFlightRate = 0.35f;
constexpr int kMoneyBagCoins = 500;
constexpr int kCompletionCheckMs = 4500;
// Element bits a collected-pieces mask can hold.
constexpr int kMaskBits = 31;

void OnPieceArrivedAction(void* field)
{
    static_cast<Match3*>(field)->OnPieceArrived();
}

void CheckArtefactCompleteAction(void* field)
{
    static_cast<Match3*>(field)->CheckArtefactComplete();
}

int ElementBit(int element)
{
    return element >= 0 && element < kMaskBits ? 1 << element : 0;
}

// The level's artefact, null when the level has none.
ArtefactPicture* LevelArtefact()
{
    const int index = Match3::artefactIndex;
    return index >= 0 && index < artefactCatalogue.GetCount() ? &artefactCatalogue.GetArtefactAt(index)
                                                              : nullptr;
}

} // namespace

void Match3::TakeChipOffField(Chip& chip)
{
    const int kind = chip.kind;
    const FPoint at = chip.GetPosition();
    if (kind >= ChipMoneyBag && kind <= ChipFlash) {
        TakeBonusOffField(chip, at);
        return;
    }
    if (kind > ChipFirstPiece) {
        return;
    }
    const int element = ChipFirstPiece - kind;
    info.AddPieces(1);
    ParticleEffectHandle flame = effects.StartEffect("ArtefactFlame1");
    const Point picture = artefactOrigin - fieldOrigin;
    LowerEffectList.push_back(std::make_unique<ArtefactMover>(
        at.x, at.y, static_cast<float>(picture.x), static_cast<float>(picture.y), element, flame));
    piecesInFlight.push_back(element);
    ++piecesInFlightCount;
    if (piecesInFlightCount > 1) {
        const Point shown(Round(at.x), Round(at.y) + 40);
        auto count = std::make_unique<LetterText>(
            TextTable::GetText("PiecesOfArtefact") + " x" + std::to_string(piecesInFlightCount), shown,
            Point(0, 0), 0.0f, 0.5f);
        count->SetKind(8);
        count->SetFont("ActiveFont");
        LowerEffectList.push_back(std::move(count));
    }
    delayedActions.AddCallback(&OnPieceArrivedAction, this, kPieceArrivalMs);
    int mask = collectedPieces;
    for (const int flying : piecesInFlight) {
        mask |= ElementBit(flying);
    }
    if (IsArtefactComplete(mask)) {
        levelOver = true;
        delayedActions.AddCallback(&CheckArtefactCompleteAction, this, kCompletionCheckMs);
    }
}

void Match3::TakeBonusOffField(const Chip& chip, const FPoint& at)
{
    const glm::vec3 start(
        at.x + static_cast<float>(fieldOrigin.x), at.y + static_cast<float>(fieldOrigin.y), 0.0f);
    const bool bag = chip.kind == ChipMoneyBag;
    const int slot = bag ? kBonusMoneyBag : ChipFlash - chip.kind;
    const glm::vec3 corner(
        static_cast<float>(bonusSlots[slot].x), static_cast<float>(bonusSlots[slot].y), 0.0f);
    if (bag) {
        GameEffectList.push_back(std::make_unique<MoneyBagMover>(start, corner, kRewardFlightRate, this));
    } else {
        GameEffectList.push_back(std::make_unique<BonusMover>(start, corner, slot, kRewardFlightRate, this));
        // The slot gets the bonus when the mover arrives.
        ++bonusSlots[slot].inFlight;
    }
    if (!shared.secondCampaign) {
        // A money bag has no stock in the main campaign (only a restored
        // field can hold one there).
        if (!bag) {
            info.AddBonusCount(slot);
        }
    } else {
        --bonusChipSerial;
        // The bonus level remembers which of its numbered chips were taken.
        if (chip.bonusSerial > 0) {
            info.SetLevelRecords(info.GetLevelRecords() + ToString(chip.bonusSerial));
        }
        if (bag) {
            info.setMoney(info.GetActivePlayerCoins() + kMoneyBagCoins);
            info.setBagCoinsOnLevel(info.getBagCoinsOnLevel() + kMoneyBagCoins);
        } else {
            info.AddBonusQirCount(slot);
        }
    }
    // The level's clock stands until the player's next move.
    timerRunning = false;
}

void Match3::OnPieceArrived()
{
    if (piecesInFlight.empty()) {
        return;
    }
    --piecesInFlightCount;
    const int element = piecesInFlight.front();
    piecesInFlight.pop_front();
    collectedPieces |= ElementBit(element);
}

void Match3::CheckArtefactComplete()
{
    if (IsArtefactComplete(collectedPieces)) {
        EndLevel(0);
    }
}

bool Match3::IsArtefactComplete(int mask) const
{
    const ArtefactPicture* artefact = LevelArtefact();
    const int count = artefact != nullptr ? artefact->GetElementCount() : 0;
    if (count <= 0 || count > kMaskBits) {
        return false;
    }
    // Only the artefact's own elements count: a stray higher bit (a level
    // or saved field naming an element it does not have) must not make the
    // level unwinnable.
    const int all = static_cast<int>((uint32_t { 1 } << count) - 1);
    return (mask & all) == all;
}

// --- Collecting the whole artefact -------------------------------------------

ArtefactCollecting::ArtefactCollecting(Match3* field)
    : GameEffect("ArtefactCollecting", 1.0f)
    , owner(field)
{
    owner->PlayFieldSample("ArtefactCollected");
    owner->collectedPieces = 0;
    owner->collectingArtefact = true;
    progress = 0.0f;
}

ArtefactCollecting::~ArtefactCollecting()
{
    if (ParticleEffect* running = dust.Get()) {
        running->Finish();
    }
}

void ArtefactCollecting::Update(float dt)
{
    const ArtefactPicture* artefact = LevelArtefact();
    const RectangleTexture* full = artefact != nullptr ? artefact->GetFullTexture() : nullptr;
    const Rect size = full != nullptr ? full->GetRect() : Rect();
    const Point origin = Match3::artefactOrigin;
    const float centreX = static_cast<float>(size.width) * 0.5f + static_cast<float>(origin.x);
    const float centreY = static_cast<float>(size.height) * 0.5f + static_cast<float>(origin.y);
    if (ParticleEffect* running = dust.Get()) {
        const float t = progress;
        running->posX = centreX + std::sin(100.0f * t) * 30.0f * std::sin(t);
        running->posY = centreY + std::sin(87.0f * t) * 30.0f * std::sin(1.3f * t);
    }
    progress += speed * dt;
    const float shown = std::min(progress, 1.0f);
    speed = 0.22f;
    if (!dustStarted) {
        dustStarted = true;
        dust = owner->AddEffect("ArtDustMy");
        if (ParticleEffect* started = dust.Get()) {
            started->posX = centreX;
            started->posY = centreY;
            started->Reset();
        }
    }
    owner->collectingProgress = shown;
    owner->collectingScale = 1.4f * shown;
}

bool ArtefactCollecting::IsFinished()
{
    if (killed || flown) {
        return true;
    }
    if (progress < 1.0f) {
        return false;
    }
    if (ParticleEffect* running = dust.Get()) {
        running->Finish();
    }
    dust = ParticleEffectHandle();
    owner->collectingArtefact = false;
    if (const ArtefactPicture* artefact = LevelArtefact()) {
        owner->assemblingGrid->FlyToPanel(artefact->GetId());
    }
    flown = true;
    return true;
}
