#pragma once

// The coin store: offers of bonuses for the second campaign's match-3
// levels, each an image button with a title and a price. A press only asks
// ("NoMoney" or "ConfirmPurchase" to the scripts); "BuyBonus" from the
// scripts buys, and the bought bonuses fly into the layer's bonus panel.

#include "gui/widget.h"
#include "screens/shop/shop_services.h"

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

// One bonus kind an offer grants, and where its flight starts relative to
// the offer.
struct StoreItem {
    std::string id; // "Bomb", "Flash", "Time" or "Swaper"
    Point offset;
};

struct StoreOption : Shop::Option {
    std::string type; // "big_1" and "big_2" take the large layout
    int price = 0;
    int count = 0; // bonuses of each listed kind
    // A price and a count were given (the price by the offers' file or the
    // saved prices): a forgotten one must not make the offer free or empty.
    bool priced = true;
    bool counted = true;
    std::vector<StoreItem> items;

    // A negative price would pay the player for the offer, a negative count
    // take bonuses away: such an offer is shown but not sold. A price of 0
    // is the content's choice: the offer is free.
    bool ForSale() const { return priced && counted && price >= 0 && count >= 0; }
};

class StoreWidget : public Widget {
public:
    // Only the name is read of the element.
    StoreWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~StoreWidget() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Appends the offers of "StoreOptions.xml".
    void LoadOptions();
    void BuyBonus();

    const std::vector<std::unique_ptr<StoreOption>>& GetOptions() const { return m_options; }
    int GetSelected() const { return m_selected; }

    // The file the offers are read from.
    static const char kOptionsFile[];

private:
    void Init();
    void Press(const std::string& publisher);
    void DrawOption(const StoreOption& option) const;

    std::vector<std::unique_ptr<StoreOption>> m_options;
    // The offer pressed last; -1 before any.
    int m_selected = -1;

    // The coin beside every price, shared by all stores.
    static RectangleTexture* s_coin;
};
