/*
 * Three rewards that fly along five-key splines of x, y and scale, each driven by a progress value
 * that grows by rate times dt. BonusMover counts a level statistic when it is built, puts its
 * flame among the field's effects, and hands the bonus to its RewardMoverLinks owner in OnFinish.
 * MoneyBagMover uses the same flight with its own statistic and atlas cell, starts a burst near
 * the end, and fades the bag out. BonusStoreMover holds its own particle effect and waits out a
 * delay as negative progress. On arrival it messages the store panel's counter once, and it lasts
 * until that effect is dead.
 */
#include "effects/reward_movers.h"

#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/gui_manager.h"
#include "gui/message.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The position in the table is the bonus index sent in the counter message.
struct StoreItem {
    const char* name;
    const char* icon;
};

// By bonus index.
const StoreItem kStoreItems[] = {
    { "Flash", "#LightningSmallIcon" },
    { "Bomb", "#BombSmallIcon" },
    { "Swaper", "#SwapSmallIcon" },
    { "Time", "#HourglassSmallIcon" },
};

// The gradient is computed once, after all keys are added.
void AddKeys(SplinePath<float>& path, std::initializer_list<float> keys)
{
    for (float key : keys) {
        path.addKey(key);
    }
    path.CalculateGradient(false);
}

// The level statistics of the bonuses by index.
const char* const kBonusStatistics[] = { "gL", "gB", "gS", "gT" };
// Bonus chips use atlas cells 14 to 17, which is the bonus index plus 14; the money bag uses cell
// 18.
const int kMoneyBag = 4;
const int kMoneyBagCell = 18;

} // namespace

BonusMover::BonusMover(const glm::vec3& from, const glm::vec3& to, int index, float moverRate, RewardMoverLinks* field)
    : BonusMover(from, to, index, moverRate, field,
          index % 5 >= 0 && index % 5 < 4 ? kBonusStatistics[index % 5] : std::string())
{
}

BonusMover::BonusMover(const glm::vec3& from, const glm::vec3& to, int index, float moverRate, RewardMoverLinks* field,
    const std::string& statistic)
    : GameEffect("BonusMover", moverRate), owner(field), start(from), end(to), bonus(index)
{
    // The statistic is counted once, when the mover is built.
    if (!statistic.empty()) {
        owner->CountLevelStat(statistic);
    }
    GUI::PlayControlSample("FallenVisBonus");
    const float x0 = from.x;
    const float y0 = from.y;
    const float x1 = to.x;
    const float y1 = to.y;
    // The chip swings out somewhere beside the straight way.
    const float r = RandomFloat((x1 + 50.0f) - (x0 - 50.0f)) + (x0 - 50.0f);
    AddKeys(pathX, { x0, x0, r, x1, x1 });
    AddKeys(pathY, { y0, y0 - 60.0f, (r - x1) * 0.4f + y1, y1, y1 });
    AddKeys(pathScale, { 1.0f, 1.15f, 1.15f, 1.15f, 1.0f });
    flame = owner->GetFieldEffects().StartEffect("BonusFlame");
    if (ParticleEffect* effect = flame.Get()) {
        const Point origin = owner->GetFieldOrigin();
        // The flame lives in the field's effects, so its position is given relative to the field's
        // origin.
        effect->posX = x0 - static_cast<float>(origin.x);
        effect->posY = y0 - static_cast<float>(origin.y);
        effect->Reset();
    }
}

void BonusMover::Update(float dt) { progress += rate * dt; }

bool BonusMover::IsFinished() { return killed || progress >= 1.0f; }

void BonusMover::DrawChip(int cell) const
{
    const float p = progress;
    // Adding 20 puts the 40-pixel chip, drawn from −20 to 20, with its top-left corner on the path
    // point.
    const float x = pathX.getGlobalFrame(p) + 20.0f;
    const float y = pathY.getGlobalFrame(p) + 20.0f;
    // The flame is moved only here, so it follows the chip only in frames where the chip is drawn.
    if (ParticleEffect* effect = flame.Get()) {
        const Point origin = owner->GetFieldOrigin();
        effect->posX = x - static_cast<float>(origin.x);
        effect->posY = y - static_cast<float>(origin.y);
    }
    RectangleTexture* squares = owner->GetSquaresTexture();
    if (squares == nullptr) {
        return;
    }
    squares->Bind();
    const float s = pathScale.getGlobalFrame(p);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x, y, 0.0f);
    g_renderDevice.Scale(s, s, 1.0f);
    g_renderDevice.DrawTexturedRectUV(Rect(-20, -20, 40, 40), AtlasCellUV(cell));
    g_renderDevice.PopMatrix();
}

void BonusMover::Draw() { DrawChip(bonus + 14); }

void BonusMover::OnFinish()
{
    // This runs for a killed mover too, so the bonus is handed over either way.
    owner->ReceiveBonus(bonus);
    if (ParticleEffect* effect = flame.Get()) {
        effect->Finish();
    }
}

MoneyBagMover::MoneyBagMover(const glm::vec3& from, const glm::vec3& to, float moverRate, RewardMoverLinks* field)
    : BonusMover(from, to, kMoneyBag, moverRate, field, "gC")
{
    name = "MoneyBagMover";
}

void MoneyBagMover::Update(float dt)
{
    BonusMover::Update(dt);
    // The burst starts only once, the first time progress passes 0.9.
    if (!boomStarted && progress > 0.9f) {
        boomStarted = true;
        ParticleEffectHandle boom = owner->GetFieldEffects().StartEffect("StatBoom1");
        if (ParticleEffect* effect = boom.Get()) {
            const Point origin = owner->GetFieldOrigin();
            // The burst is placed at end plus 20, the centre of the 40-pixel slot.
            effect->posX = end.x + 20.0f - static_cast<float>(origin.x);
            effect->posY = end.y + 20.0f - static_cast<float>(origin.y);
            effect->Reset();
        }
    }
}

void MoneyBagMover::Draw()
{
    // The bag fades out over the last tenth, as the burst starts.
    g_renderDevice.PushAlpha(ClampFloat(0.0f, 1.0f, (1.0f - progress) * 10.0f));
    DrawChip(kMoneyBagCell);
    g_renderDevice.PopAlpha();
}

BonusStoreMover::BonusStoreMover(
    const glm::vec3& from, const glm::vec3& to, const std::string& item, int stock, float delay)
    : BonusStoreMover(from, to, item, stock, delay, particleManager)
{
}

BonusStoreMover::BonusStoreMover(const glm::vec3& from, const glm::vec3& to, const std::string& item, int stock,
    float delay, ParticleManager& prototypes)
    : GameEffect("BonusStoreMover", 0.8f), start(from), end(to), flame(prototypes.FindEffect("BonusFlame")), count(stock)
{
    // Progress grows at 0.8 per unit of dt, so a delay of 0.4 keeps the mover waiting for 0.5
    // units.
    progress = -delay;
    const auto* found = std::find_if(std::begin(kStoreItems), std::end(kStoreItems),
        [&item](const StoreItem& known) { return item == known.name; });
    if (found != std::end(kStoreItems)) {
        // The bonus is the item's position in kStoreItems.
        bonus = static_cast<int>(found - std::begin(kStoreItems));
        icon = Core::g_resourceManager.GetTexture(found->icon);
        if (icon != nullptr) {
            icon->SetFilter(1);
        }
    } else {
        LogError("BonusStoreMover", "The store sold \"" + item + "\", which is no bonus: it flies without an icon and no counter hears of it");
    }
    const float x0 = from.x;
    const float y0 = from.y;
    const float x1 = to.x;
    const float y1 = to.y;
    AddKeys(pathX, { x0, x0, (x0 + x1) / 2.0f, x1, x1 });
    // The path dips 60 below the start, then passes through the midpoint of that low point and the
    // end. It arrives shrunk to 0.78.
    AddKeys(pathY, { y0, y0 + 60.0f, (y1 + y0 + 60.0f) / 2.0f, y1, y1 });
    AddKeys(pathScale, { 1.0f, 1.15f, 1.15f, 1.15f, 0.78f });
    flame.posX = x0;
    flame.posY = y0;
    flame.Reset();
}

void BonusStoreMover::SendCounter() const
{
    // An item name that is not in the table sends nothing.
    if (bonus < 0) {
        return;
    }
    Layer* store = Core::guiManager.getLayer("Store");
    Widget* panel = store != nullptr ? store->getWidget("BonusPanel") : nullptr;
    if (panel == nullptr) {
        LogError("BonusStoreMover", store == nullptr ? "No layer \"Store\": the bought bonus updates no counter"
                                                     : "No widget \"BonusPanel\" in the layer \"Store\": the bought bonus updates no counter");
        return;
    }
    Message message("UpdateCounter");
    message.getVariables().setInt("bonus", bonus);
    message.getVariables().setInt("num", count);
    panel->AcceptMessage(message);
}

void BonusStoreMover::Update(float dt)
{
    progress += rate * dt;
    // The counter is sent and the flame is finished once. The flame keeps updating afterwards, and
    // IsFinished waits for it to be dead.
    if (progress >= 1.0f && !counterSent) {
        SendCounter();
        flame.Finish();
        counterSent = true;
    }
    // While the delay runs, the flame sits at the start of the path.
    const float q = std::max(progress, 0.0f);
    flame.posX = pathX.getGlobalFrame(q);
    flame.posY = pathY.getGlobalFrame(q);
    flame.Update(dt);
}

bool BonusStoreMover::IsFinished() { return progress >= 1.0f && flame.dead; }

void BonusStoreMover::Draw()
{
    // Nothing is drawn while waiting.
    if (progress < 0.0f) {
        return;
    }
    flame.Draw();
    if (icon == nullptr) {
        return;
    }
    const float s = pathScale.getGlobalFrame(progress);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(pathX.getGlobalFrame(progress), pathY.getGlobalFrame(progress), 0.0f);
    g_renderDevice.Scale(s, s, 1.0f);
    icon->Bind();
    // The icon is centred on the path point.
    icon->Draw(Point(-icon->GetPictureWidth() / 2, -icon->GetPictureHeight() / 2));
    g_renderDevice.PopMatrix();
}
