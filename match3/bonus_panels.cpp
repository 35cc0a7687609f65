/*
 * Draws the player's bonus counters and coin count next to the match-3 field and reports presses
 * on them as messages. BonusPanel reads one static count per bonus kind, shared by every instance.
 * Messages fill these counts from gameInfo ("Init", "InitFromMatch3") or add to one of them
 * ("UpdateCounter"). A kind whose count is above zero is drawn as its icon plus an "x<n>" text,
 * cached per kind. CoinsPanel shortens and shrinks the active player's coin count to fit its box,
 * and a "SetMode" message of "Treasure" moves it to the treasure box.
 */
#include "match3/bonus_panels.h"

#include "effects/game_effect.h"
#include "engine/core/conversions.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "match3/match3_layout.h"
#include "state/game_info.h"
#include "state/player_info.h"

namespace GUI {

namespace {

const char kCounterFont[] = "ActiveFont";
// Counter texts never grow and never get wider than this.
const float kCounterTextWidth = 20.0f;

// One counter of the bonus panel, in the order they are drawn.
struct CounterPlace {
    int bonus;
    int textX;
    // A pointer to member, so that one static table can pick the matching icon field of whichever
    // panel is drawing.
    RectangleTexture* BonusPanel::*icon;
    Point iconCentre;
    float iconScale;
};

// The icon centres fall inside the slotRects of the same kind: bomb 241 lies in 216–256, lightning
// 341 in 313–353, time 437 in 408–448 and swap 531 in 506–546.
const CounterPlace kCounters[] = {
    { BonusBomb, 270, &BonusPanel::bombIcon, Point(241, 32), 0.72f },
    { BonusFlash, 365, &BonusPanel::lightningIcon, Point(341, 33), 0.72f },
    { BonusSwaper, 558, &BonusPanel::swapIcon, Point(531, 33), 0.78f },
    { BonusTime, 460, &BonusPanel::hourglassIcon, Point(437, 33), 0.72f },
};

// The coin count of the normal box and of the treasure box at most this long.
const size_t kCoinsLimit = 5;
const size_t kTreasureCoinsLimit = 10;
// Compared against the data of a "SetMode" message and against mode in Draw.
const char kTreasureMode[] = "Treasure";
// The press area reaches this far left of the coin box, where its coin is.
const int kPressWidening = 35;

// Only the left edge moves; the right edge stays where it was. A box at x 100 with width 60
// becomes x 65 with width 95, so it still ends at 160.
Rect Widened(const Rect& box)
{
    return Rect(box.x - kPressWidening, box.y, box.width + kPressWidening, box.height);
}

// Scales text down so it is no wider than limit, and never scales it up. Width 30 with limit 20
// gives about 0.667; width 0 or anything up to the limit gives 1, and no division happens.
float ShrinkToFit(int width, float limit)
{
    return static_cast<float>(width) > limit ? limit / static_cast<float>(width) : 1.0f;
}

} // namespace

// The cut happens at most once. 123456 with limit 5 is six characters and becomes "123K";
// 1234567890 with limit 5 becomes "1234567K", which is still longer than the limit.
std::string ShortenedCount(int value, size_t limit)
{
    std::string text = ToString(value);
    if (text.size() > limit) {
        text.resize(text.size() - 3);
        text += "K";
    }
    return text;
}

std::vector<int> BonusPanel::counts;

BonusPanel::BonusPanel(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name),
      slotRects { Rect(216, 10, 40, 40), Rect(313, 10, 40, 40), Rect(408, 10, 40, 40), Rect(506, 10, 40, 40) },
      bombIcon(GUI::LookUpLayerTexture("#BombSmallIcon")),
      lightningIcon(GUI::LookUpLayerTexture("#LightningSmallIcon")),
      hourglassIcon(GUI::LookUpLayerTexture("#HourglassSmallIcon")),
      swapIcon(GUI::LookUpLayerTexture("#SwapSmallIcon"))
{
    // resize only adds zeros for missing kinds, so a rebuilt panel keeps the counts already
    // stored.
    counts.resize(BonusKindCount, 0);
}

BonusPanel::~BonusPanel() = default;

bool BonusPanel::MouseDown(const Point& p)
{
    // Every slot posts the same "press" message, so the message does not say which bonus was
    // pressed. Returning true takes the press.
    for (const Rect& slot : slotRects) {
        if (slot.Contains(p)) {
            Core::MessageManager.putMessage(Message("BonusPanel", "press"));
            return true;
        }
    }
    return false;
}

void BonusPanel::Draw()
{
    RenderDevice& device = g_renderDevice;
    for (const CounterPlace& counter : kCounters) {
        // A count of zero or below draws neither the text nor the icon for that kind.
        const int count = counts[counter.bonus];
        if (count <= 0) {
            continue;
        }
        // Without the font only the text is skipped; the icon below still draws.
        if (device.BindFont(kCounterFont) != nullptr) {
            const std::string& text = CounterTextOf(counter.bonus, count);
            const float scale = ShrinkToFit(device.GetTextWidth(text), kCounterTextWidth);
            const float lineHeight = static_cast<float>(device.GetBoundFont().lineHeight);
            // The y value centres the scaled line on y 20. With line height 24 it is 8 at scale 1
            // and 14 at scale 0.5.
            device.PrintString(counter.textX, static_cast<int>(20.0f - lineHeight * scale / 2.0f), text, scale, 2,
                               false);
        }
        const RectangleTexture* icon = this->*counter.icon;
        if (icon != nullptr) {
            const Rect quad = icon->GetTextureRect();
            // The icon is drawn in a frame translated to its centre and then scaled, with its quad
            // offset by half its size, so the icon shrinks around its centre. A 40×40 icon at 0.72
            // covers about 28.8 points around (241, 32).
            device.PushMatrix();
            device.Translate(static_cast<float>(counter.iconCentre.x), static_cast<float>(counter.iconCentre.y), 0.0f);
            device.ScaleUniform(counter.iconScale);
            icon->Bind();
            icon->Draw(Point(-quad.width / 2, -quad.height / 2));
            device.PopMatrix();
        }
    }
    // Effects on the store's bonus-mover list are drawn after the counters, over them.
    DrawGameEffects(StoreBonusMoverList);
}

// The returned reference stays valid until m_counterTexts grows, which happens only when a higher
// bonus index is asked for.
const std::string& BonusPanel::CounterTextOf(int bonus, int count)
{
    if (m_counterTexts.size() <= static_cast<size_t>(bonus)) {
        m_counterTexts.resize(static_cast<size_t>(bonus) + 1);
    }
    CounterText& shown = m_counterTexts[static_cast<size_t>(bonus)];
    // The text is rebuilt only when the count changes: count 3 keeps "x3" until it becomes 4. The
    // empty check also covers a slot used for the first time.
    if (shown.text.empty() || shown.count != count) {
        shown.count = count;
        shown.text = "x" + ToString(count);
    }
    return shown.text;
}

void BonusPanel::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    // "Init" loads the counts from before the stage, "InitFromMatch3" loads the current counts,
    // and "UpdateCounter" adds "num" to one count. Any other publisher is ignored.
    if (publisher == "Init") {
        for (int i = 0; i < BonusKindCount; ++i) {
            counts[i] = gameInfo.getBonusQirBeforeStageCount(i);
        }
    } else if (publisher == "InitFromMatch3") {
        for (int i = 0; i < BonusKindCount; ++i) {
            counts[i] = gameInfo.getBonusQirCount(i);
        }
    } else if (publisher == "UpdateCounter") {
        const int bonus = message.getVariables().getInt("bonus");
        // This range check is what keeps a bad index out of the shared counts vector.
        if (bonus < 0 || bonus >= BonusKindCount) {
            LogError("BonusPanel", "UpdateCounter for bonus " + ToString(bonus) + ", which no counter shows; ignored");
            return;
        }
        counts[bonus] += message.getVariables().getInt("num");
    }
}

CoinsPanel::CoinsPanel(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name), hitRect(Widened(Match3Layout::coinsRect))
{
}

CoinsPanel::~CoinsPanel() = default;

bool CoinsPanel::MouseDown(const Point& p)
{
    if (!hitRect.Contains(p)) {
        return false;
    }
    Core::MessageManager.putMessage(Message("CoinsPanel", "press"));
    return true;
}

void CoinsPanel::Draw()
{
    RenderDevice& device = g_renderDevice;
    // Without the font nothing is drawn at all, since the panel is only text.
    if (device.BindFont(kCounterFont) == nullptr) {
        return;
    }
    // In treasure mode both the box and the length limit change. 1234567 coins shows "1234K" in
    // the normal box and "1234567" in the treasure box.
    const bool treasure = mode == kTreasureMode;
    const Rect& box = treasure ? Match3Layout::treasureRect : Match3Layout::coinsRect;
    const std::string text =
        ShortenedCount(gameInfo.GetActivePlayerCoins(), treasure ? kTreasureCoinsLimit : kCoinsLimit);
    const float scale = ShrinkToFit(device.GetTextWidth(text), static_cast<float>(box.width));
    const float lineHeight = static_cast<float>(device.GetBoundFont().lineHeight);
    // Text is printed from the box's right edge. The y shift keeps shrunk text in the middle of a
    // full line: line height 20 at scale 0.5 moves it down 5.
    device.PrintString(box.x + box.width, box.y + static_cast<int>((lineHeight - lineHeight * scale) / 2.0f), text,
                       scale, 1, false);
}

void CoinsPanel::AcceptMessage(const Message& message)
{
    if (message.getPublisher() != "SetMode") {
        return;
    }
    // Only "Treasure" changes hitRect; any other mode leaves the press area as it was.
    mode = message.getData();
    if (mode == kTreasureMode) {
        hitRect = Widened(Match3Layout::treasureRect);
    }
}

} // namespace GUI
