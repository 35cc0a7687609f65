#pragma once

// The treasure panel: packs of coins as image buttons with a title, a "$"
// and the pack's amount as the caption. The payment happens outside the
// game; "HavePurchase" with an offer's id credits its coins.

#include "gui/widget.h"
#include "screens/shop/shop_services.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

struct TreasureOption : Shop::Option {
    std::string id;
    float price = 0.0f; // kept, shown nowhere
    int amount = 0; // coins a purchase credits
    RectangleTexture* freeBadge = nullptr; // none without "freeTex"
};

class TreasureWidget : public Widget {
public:
    // Only the name is read of the element.
    TreasureWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~TreasureWidget() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::unique_ptr<TreasureOption>>& GetOptions() const { return m_options; }

    // The amount as a caption: a comma before the last three digits of a
    // text longer than three characters (1234567 reads "1234,567").
    static std::string Caption(int amount);

    // The override tables "Init" applies to the first six offers where an
    // entry is set (not zero); nothing writes them.
    static constexpr int kOverrideCount = 6;
    static int s_amounts[kOverrideCount];
    static float s_prices[kOverrideCount];

    static const char kOptionsFile[];

private:
    void LoadOptions();
    void Init();
    void HavePurchase(const std::string& id);

    std::vector<std::unique_ptr<TreasureOption>> m_options;
    std::map<std::string, int> m_index;
};
