/*
 * Runs the coin store's offers. Each "Init" reloads them from the offers file, lays any saved
 * prices over the first ones and records the lowest price of the first four in StoreMinPrice. A
 * press of an offer's button arrives as a message whose publisher carries the offer's number.
 * Press remembers that offer in m_selected and asks the scripts to confirm or refuse. A later
 * "BuyBonus" charges that offer and credits its bonuses. Bought bonuses become movers in
 * StoreBonusMoverList, which Update advances and which "Reset" or the destructor empties. Mouse
 * input and drawing reach every offer shifted by its position.
 */
#include "screens/shop/store_widget.h"

#include "effects/game_effect.h"
#include "effects/reward_movers.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/layer_services.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/message_manager.h"
#include "match3/store_prices.h"
#include "screens/screens_layout.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The bonus kinds in the order of the player's counters, with the point of
// their slot in the store's bonus panel where a bought one lands.
struct StoreBonusKind {
    const char* id;
    Point target;
};
// The order is the counter order: StoreBonusIndex's bound of 4 and the index k that BuyBonus
// passes to gameInfo both rest on it.
const StoreBonusKind kStoreBonusKinds[] = {
    { "Flash", Point(334, 28) },
    { "Bomb", Point(238, 24) },
    { "Swaper", Point(525, 27) },
    { "Time", Point(426, 27) },
};

const char kStorePriceFont[] = "CountryName";
const float kStorePriceScale = 0.6f;
// Pixels between the coin and the price text; DrawOption counts it in the width it centres.
const int kCoinGap = 4;

// The counter index of a bonus kind, -1 for none.
int StoreBonusIndex(const std::string& id)
{
    // An exact match on the id, so "bomb" or an unknown id gives -1, and BuyBonus grants nothing
    // for that item.
    for (int k = 0; k < 4; ++k) {
        if (id == kStoreBonusKinds[k].id) {
            return k;
        }
    }
    return -1;
}

} // namespace

const char StoreWidget::kOptionsFile[] = "StoreOptions.xml";
RectangleTexture* StoreWidget::s_coin = nullptr;

StoreWidget::StoreWidget(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name)
{
    // Each construction looks the coin up again and overwrites the shared pointer; a null result
    // leaves prices drawn without a coin, which DrawOption checks.
    s_coin = GUI::LookUpLayerTexture("#StoreCoin");
}

// The mover list is not a member, so the store empties it when it goes.
StoreWidget::~StoreWidget() { StoreBonusMoverList.clear(); }

void StoreWidget::LoadOptions()
{
    tinyxml2::XMLDocument document;
    // Offers are numbered from 1 in file order; the number names both the button ("StoreOption3")
    // and its pictures, and Press parses it back from the button's name.
    int n = 1;
    for (const tinyxml2::XMLElement* element = Shop::FirstOption(document, kOptionsFile); element != nullptr;
         element = element->NextSiblingElement("option"), ++n) {
        auto option = std::make_unique<StoreOption>();
        ReadXmlString(element, "type", option->type);
        // The flags keep whether each attribute was read, so a missing price or count blocks the
        // sale instead of leaving 0.
        option->priced = ReadXmlInt(element, "price", option->price);
        option->counted = ReadXmlInt(element, "count", option->count);
        Shop::ReadOption(*option, element, "#StoreOption", n, "StoreOption" + std::to_string(n), this, true);
        // Without an "items" child the offer's item list stays empty.
        const tinyxml2::XMLElement* items = element->FirstChildElement("items");
        for (const tinyxml2::XMLElement* item = items != nullptr ? items->FirstChildElement("item") : nullptr;
             item != nullptr; item = item->NextSiblingElement("item")) {
            StoreItem entry;
            ReadXmlString(item, "id", entry.id);
            ReadXmlInt(item, "x", entry.offset.x);
            ReadXmlInt(item, "y", entry.offset.y);
            option->items.push_back(entry);
        }
        // The offer is kept in every case, so later offers keep numbers that match their buttons;
        // only the log line differs.
        if (!option->counted) {
            LogError("Store", "Offer " + std::to_string(n) + " of " + kOptionsFile + " has no count: it is not for sale");
        } else if (!option->priced) {
            LogError("Store", "Offer " + std::to_string(n) + " of " + kOptionsFile
                    + " has no price: it is not for sale unless the game state prices it");
        } else if (!option->ForSale()) {
            LogError("Store", "Offer " + std::to_string(n) + " of " + kOptionsFile + " has the price "
                    + std::to_string(option->price) + " and the count " + std::to_string(option->count)
                    + "; neither may be below 0: it is not for sale");
        }
        m_options.push_back(std::move(option));
    }
}

void StoreWidget::Init()
{
    // Every visit reads the offers anew; keeping the old ones would show
    // each offer twice, the copies at other prices than those charged.
    m_options.clear();
    // Reset together with the offers, since an old index would now name whatever offer sits at
    // that place.
    m_selected = -1;
    LoadOptions();
    // Saved prices go to offers by position: the i-th saved price replaces the i-th offer's, up to
    // the shorter of the two lists.
    if (storePriceTable.storePricesLoaded) {
        const size_t priced = std::min(m_options.size(), static_cast<size_t>(StorePriceTable::kCount));
        for (size_t i = 0; i < priced; ++i) {
            // A price below 0 would pay the player for the offer.
            if (storePriceTable.prices[i] < 0) {
                LogError("Store", "The saved price " + std::to_string(storePriceTable.prices[i]) + " of offer "
                        + std::to_string(i + 1) + " is below 0; the offer keeps its own, "
                        + std::to_string(m_options[i]->price));
                continue;
            }
            m_options[i]->price = storePriceTable.prices[i];
            // A saved price also makes an offer for sale when its file gave no price.
            m_options[i]->priced = true;
        }
    }
    // The lowest price of the first four offers that are sold.
    const size_t first = std::min<size_t>(m_options.size(), 4);
    bool any = false;
    for (size_t i = 0; i < first; ++i) {
        if (m_options[i]->ForSale()) {
            // The first offer for sale sets StoreMinPrice and later ones can lower it: prices 300,
            // -5, 150 and 900 give 150, because -5 is not for sale. With none for sale, the value
            // from before stays.
            StoreMinPrice = any ? std::min(StoreMinPrice, m_options[i]->price) : m_options[i]->price;
            any = true;
        }
    }
}

void StoreWidget::Press(const std::string& publisher)
{
    // The number follows the 11 characters of "StoreOption": "StoreOption3" gives 3. A shorter
    // name, or one without digits there, gives 0, which the range test refuses.
    const int number = publisher.size() > 11 ? std::atoi(publisher.c_str() + 11) : 0;
    if (number < 1 || number > static_cast<int>(m_options.size())) {
        LogError("Store", "No offer " + std::to_string(number) + " for the press of \"" + publisher + "\"");
        return;
    }
    if (!m_options[static_cast<size_t>(number - 1)]->ForSale()) {
        LogError("Store", "Offer " + std::to_string(number) + " is not for sale");
        return;
    }
    m_selected = number - 1;
    // Only a question goes out here; BuyBonus compares the coins with the price again.
    const bool shortOfCoins = m_options[m_selected]->price > gameInfo.GetActivePlayerCoins();
    Core::MessageManager.putMessage(Message(shortOfCoins ? "NoMoney" : "ConfirmPurchase"));
}

void StoreWidget::BuyBonus()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_options.size())) {
        LogError("Store", "\"BuyBonus\" with no offer pressed buys nothing");
        return;
    }
    const StoreOption& option = *m_options[m_selected];
    const int coins = gameInfo.GetActivePlayerCoins();
    // A second "BuyBonus" (a double click on the confirmation) must not
    // charge twice nor drive the coins below zero.
    if (option.price > coins) {
        Core::MessageManager.putMessage(Message("NoMoney"));
        return;
    }
    // The price is charged once per call, before the items. Each item then adds the offer's count
    // to both the current and the before-stage counter of its kind.
    gameInfo.setMoney(coins - option.price);
    for (size_t i = 0; i < option.items.size(); ++i) {
        const StoreItem& item = option.items[i];
        const int k = StoreBonusIndex(item.id);
        if (k < 0) {
            continue;
        }
        gameInfo.setBonusQirCount(k, SaturatingAdd(gameInfo.getBonusQirCount(k), option.count));
        gameInfo.setBonusQirBeforeStageCount(k, SaturatingAdd(gameInfo.getBonusQirBeforeStageCount(k), option.count));
        // The flight starts at the item's offset within the offer and ends at its kind's slot. The
        // last argument grows by 0.2 per item index (0.5, 0.7, 0.9), and skipped items count in
        // that index too.
        const Point from = option.position + item.offset;
        const Point to = kStoreBonusKinds[k].target;
        StoreBonusMoverList.push_back(std::make_unique<BonusStoreMover>(glm::vec3(from.x, from.y, 0.0f),
            glm::vec3(to.x, to.y, 0.0f), item.id, option.count, 0.5f + 0.2f * static_cast<float>(i)));
    }
    GUI::PlayControlSample("hint_ispy");
    gameInfo.SaveGameState();
}

void StoreWidget::AcceptMessage(const Message& message)
{
    // An offer's press is recognised by "StoreOption" anywhere in the publisher together with the
    // data "press".
    const std::string publisher = message.getPublisher();
    if (publisher == "Reset") {
        StoreBonusMoverList.clear();
    } else if (publisher == "Init") {
        Init();
    } else if (publisher.find("StoreOption") != std::string::npos && message.getData() == "press") {
        Press(publisher);
    } else if (publisher == "BuyBonus") {
        BuyBonus();
    }
}

// The Shop helpers shift the point to each offer's coordinates; the first button that takes the
// press ends the search.
bool StoreWidget::MouseDown(const Point& p) { return Shop::PressOptions(m_options, p); }

void StoreWidget::MouseUp(const Point& p) { Shop::ReleaseOptions(m_options, p); }

void StoreWidget::MouseMove(const Point& p) { Shop::MoveOverOptions(m_options, p); }

void StoreWidget::Update(float dt)
{
    // Called on every frame, before the buttons and movers advance.
    gameInfo.SetStoreMode();
    for (auto& option : m_options) {
        option->button->Update(dt);
    }
    UpdateStoreEffects(StoreBonusMoverList, dt);
}

void StoreWidget::Draw()
{
    for (const auto& option : m_options) {
        DrawOption(*option);
    }
}

void StoreWidget::DrawOption(const StoreOption& option) const
{
    RenderDevice& device = g_renderDevice;
    // Everything after this is drawn relative to the offer's corner; the matching PopMatrix keeps
    // the shifts of successive offers from adding up.
    device.PushMatrix();
    device.Translate(static_cast<float>(option.position.x), static_cast<float>(option.position.y), 0.0f);

    // The two big offer types use other anchor points for the title and the price.
    const bool big = option.type == ScreensLayout::coinStoreBigOffer1 || option.type == ScreensLayout::coinStoreBigOffer2;
    Point titlePoint = big ? Point(170, 97) : Point(75, 114);
    const Point pricePoint = big ? Point(164, 24) : Point(75, 27);
    option.button->Draw(Point(0, 0), 1.0f);
    if (option.price == 5500) {
        titlePoint.x += 18;
    }
    titlePoint.y -= 2;
    if (option.title != nullptr) {
        device.PrintLines(titlePoint, option.title->GetLines(), 1, 2);
    }

    const std::string price = std::to_string(option.price);
    const int width = device.GetTextWidthInFont(price, kStorePriceFont);
    const int coinWidth = s_coin != nullptr ? s_coin->GetPictureWidth() : 0;
    const int coinHeight = s_coin != nullptr ? s_coin->GetPictureHeight() : 0;
    // Coin, gap and scaled text form one row centred on the price point. A coin 20 wide and text
    // 50 wide give (20 + 30 + 4) / 2 = 27, so the coin starts 27 left of the point and the text
    // ends 27 right of it.
    const int half = (coinWidth + static_cast<int>(kStorePriceScale * static_cast<float>(width)) + kCoinGap) / 2;
    if (s_coin != nullptr) {
        s_coin->Bind();
        // The coin is centred vertically on the price point.
        s_coin->Draw(Point(pricePoint.x - half, pricePoint.y - coinHeight / 2));
    }
    // Without the font the price text is skipped, but the coin is still drawn.
    if (device.BindFont(kStorePriceFont) != nullptr) {
        device.PrintString(pricePoint.x - half + coinWidth + kCoinGap, pricePoint.y, price, kStorePriceScale, 0, true);
    }
    device.PopMatrix();
}
