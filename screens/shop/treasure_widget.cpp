/*
 * Runs the treasure panel of coin packs. "Init" reloads the offers from their file, applies any
 * set entries of the static override tables to the first offers, and puts each amount on its
 * button as a grouped caption. Offers are indexed by id in m_index. "HavePurchase" with an id
 * credits that offer's amount, saves the game and calls the scripts' "HavePurchaseTreasure". Mouse
 * input and drawing reach each offer shifted by its position.
 */
#include "screens/shop/treasure_widget.h"

#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "gui/layer_services.h"
#include "screens/screens_layout.h"
#include "state/game_info.h"

#include <tinyxml2.h>

const char TreasureWidget::kOptionsFile[] = "TreasureOptions.xml";
// Zero-filled, so no offer is overridden until something writes these tables.
int TreasureWidget::s_amounts[kOverrideCount] = {};
float TreasureWidget::s_prices[kOverrideCount] = {};

TreasureWidget::TreasureWidget(const std::string& name, const tinyxml2::XMLElement*)
    : Widget(name)
{
}

TreasureWidget::~TreasureWidget() = default;

std::string TreasureWidget::Caption(int amount)
{
    // 25000 becomes "25,000"; 999 stays "999", since only texts longer than three characters get
    // the comma.
    std::string text = std::to_string(amount);
    if (text.size() > 3) {
        text.insert(text.size() - 3, ",");
    }
    return text;
}

void TreasureWidget::LoadOptions()
{
    tinyxml2::XMLDocument document;
    int n = 1;
    for (const tinyxml2::XMLElement* element = Shop::FirstOption(document, kOptionsFile); element != nullptr;
         element = element->NextSiblingElement("option"), ++n) {
        auto option = std::make_unique<TreasureOption>();
        // Attributes that are missing leave the defaults, so an offer without "amount" credits 0
        // coins.
        ReadXmlString(element, "id", option->id);
        ReadXmlFloat(element, "price", option->price);
        ReadXmlInt(element, "amount", option->amount);
        std::string badge;
        if (ReadXmlString(element, "freeTex", badge)) {
            option->freeBadge = GUI::LookUpLayerTexture(badge);
        }
        // The button is named after the id, not the number, and its normal picture is not used as
        // the selected one.
        Shop::ReadOption(*option, element, "#TreasureOption", n, "TreasureOption_" + option->id, this, false);
        // A repeated id maps to the later offer, so a purchase of that id credits the later
        // offer's amount.
        m_index[option->id] = n - 1;
        m_options.push_back(std::move(option));
    }
}

void TreasureWidget::Init()
{
    // Every visit reads the offers anew; keeping the old ones would show
    // each offer twice.
    m_options.clear();
    m_index.clear();
    LoadOptions();
    // An entry of the override tables replaces the file's value only when
    // it has been set: the tables are empty here, and emptied offers would
    // credit no coins and show "0". Offers beyond the tables keep what
    // their file gives.
    for (size_t i = 0; i < m_options.size() && i < static_cast<size_t>(kOverrideCount); ++i) {
        if (s_prices[i] != 0.0f) {
            m_options[i]->price = s_prices[i];
        }
        if (s_amounts[i] != 0) {
            m_options[i]->amount = s_amounts[i];
        }
    }
    for (auto& option : m_options) {
        // Set after the overrides, so the caption shows the amount that a purchase credits.
        option->button->SetCaption(0, 40, Caption(option->amount), "MapCountryActive");
    }
}

void TreasureWidget::HavePurchase(const std::string& id)
{
    const auto found = m_index.find(id);
    // For an unknown id the purchase is not credited, the game is not saved and the script is not
    // called.
    if (found == m_index.end()) {
        LogError("Treasure", "A purchase of \"" + id + "\", which no offer has, credits nothing");
        return;
    }
    // The amount is added to the active player's current coins.
    gameInfo.setMoney(gameInfo.GetActivePlayerCoins() + m_options[found->second]->amount);
    gameInfo.SaveGameState();
    GUI::CallScriptFunction("HavePurchaseTreasure");
}

void TreasureWidget::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Init") {
        Init();
    } else if (publisher == "HavePurchase") {
        HavePurchase(message.getData());
    }
    // An offer's own press is the scripts' to answer.
}

bool TreasureWidget::MouseDown(const Point& p) { return Shop::PressOptions(m_options, p); }

void TreasureWidget::MouseUp(const Point& p) { Shop::ReleaseOptions(m_options, p); }

void TreasureWidget::MouseMove(const Point& p) { Shop::MoveOverOptions(m_options, p); }

void TreasureWidget::Update(float dt)
{
    for (auto& option : m_options) {
        option->button->Update(dt);
    }
}

void TreasureWidget::Draw()
{
    RenderDevice& device = g_renderDevice;
    for (const auto& option : m_options) {
        // The push and pop around each offer keep one offer's shift from carrying into the next.
        device.PushMatrix();
        device.Translate(static_cast<float>(option->position.x), static_cast<float>(option->position.y), 0.0f);
        option->button->Draw(Point(0, 0), 1.0f);
        if (option->title != nullptr) {
            device.PrintLines(Point(105, 182), option->title->GetLines(), 1, 2);
        }
        if (device.BindFont("TreasureOption") != nullptr) {
            // The "$" is drawn only when the font binds; the title and the badge do not depend on
            // it.
            device.PrintString(105, 6, "$", 0.9f, 2, false);
        }
        if (option->freeBadge != nullptr) {
            option->freeBadge->Bind();
            // The badge point is relative to the offer as well, since the badge is drawn inside
            // the translation.
            option->freeBadge->Draw(ScreensLayout::treasureFreeBadge);
        }
        device.PopMatrix();
    }
}
