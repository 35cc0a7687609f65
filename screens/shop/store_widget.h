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
    // More bonuses of a kind than any level can use in one offer.
    static constexpr int kMaxCount = 1000;

    std::string type; // "big_1" and "big_2" take the large layout
    int price = 0;
    int count = 0; // bonuses of each listed kind
    std::vector<StoreItem> items;

    // A price of at least a coin and a count of 1 to kMaxCount; any other
    // offer is shown but not sold, as it would give bonuses away or take
    // them.
    bool ForSale() const { return price >= 1 && count >= 1 && count <= kMaxCount; }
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
