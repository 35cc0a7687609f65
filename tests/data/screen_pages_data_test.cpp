// The history screen's row of countries, laid out as the program draws it
// on the sample data: the row names each country as the map does, each
// name on its tile.
#include "tests/data/sample_data_support.h"

#include "engine/core/value_types.h"
#include "engine/render/font_metrics.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/settings.h"
#include "engine/render/text_variables.h"
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "menu/history_scroll.h"
#include "screens/mult_country.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace sampledata {
namespace {

// The drawing device over a record, pictures read as settings.ini says, the
// resource files and texts of the pages and of the cutscenes' screen loaded,
// and the texts measured in the fonts they load.
class ScreenPagesDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<PixelFreeGfxDevice>(m_record), 1));
        ImageLoader::SetDecodeBuffers(m_buffers.View());
        LoadSettings("settings.ini");
        ImageLoader::SetConvertedImages(GetSettings().convertedImages);
        Core::g_resourceManager.SetSoundSystem(nullptr);
        for (const char* file : { "Common.xml", "Screens.xml", "Credits.xml", "Mult.xml", "Map.xml" }) {
            Core::g_resourceManager.LoadResource(file);
        }
        SetFontMetrics(&g_renderDevice.GetFontTable());
        m_texts = std::make_unique<Core::GUIManager>();
        for (const char* file : { "Text.xml", "TextMult.xml", "CreditsText.xml" }) {
            m_texts->LoadText(file);
        }
        m_texts->PublishTextTable();
        ASSERT_EQ(m_layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    }

    void TearDown() override
    {
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
        SetTextVariables(nullptr);
        m_texts.reset();
        SetFontMetrics(nullptr);
        Core::MessageManager.Clear();
        Core::g_resourceManager.DestroyAll();
        g_renderDevice.ClearFonts();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        ImageLoader::SetConvertedImages(false);
        DataFolderTest::TearDown();
    }

    // The control of that name in the layer of that name; null for none.
    const tinyxml2::XMLElement* Control(const std::string& layer, const std::string& name) const
    {
        for (const tinyxml2::XMLElement* element = m_layers.RootElement()->FirstChildElement("Layer");
             element != nullptr; element = element->NextSiblingElement("Layer")) {
            const tinyxml2::XMLElement* controls = element->FirstChildElement("Controls");
            if (controls == nullptr || layer != element->Attribute("name")) {
                continue;
            }
            for (const tinyxml2::XMLElement* control = controls->FirstChildElement(); control != nullptr;
                 control = control->NextSiblingElement()) {
                if (control->Attribute("name") != nullptr && name == control->Attribute("name")) {
                    return control;
                }
            }
        }
        return nullptr;
    }

    // The first control of the layer; null for none.
    const tinyxml2::XMLElement* FirstControl(const std::string& layer) const
    {
        for (const tinyxml2::XMLElement* element = m_layers.RootElement()->FirstChildElement("Layer");
             element != nullptr; element = element->NextSiblingElement("Layer")) {
            const tinyxml2::XMLElement* controls = element->FirstChildElement("Controls");
            if (controls != nullptr && layer == element->Attribute("name")) {
                return controls->FirstChildElement();
            }
        }
        return nullptr;
    }

    // Where a control of a layer file stands, in points of the screen with y
    // up: its "position" gives its left and, from the screen's top, its
    // foot; its size is its picture's.
    static Rect PlacedRect(const tinyxml2::XMLElement& control, const RectangleTexture& picture)
    {
        const tinyxml2::XMLElement* position = control.FirstChildElement("position");
        const int x = position != nullptr ? position->IntAttribute("x") : 0;
        const int y = position != nullptr ? position->IntAttribute("y") : 0;
        return Rect(x, 600 - y, picture.GetPictureWidth(), picture.GetPictureHeight());
    }

private:
    FakeGfxRecord m_record;
    OwnedDecodeBuffers m_buffers;
    std::unique_ptr<Core::GUIManager> m_texts;
    tinyxml2::XMLDocument m_layers;
};

// The history screen's row names each country as the map does, and every
// name, at the size the row gives it (the widest laid 70 points wide),
// stays inside its tile's rim, reached or not.
TEST_F(ScreenPagesDataTest, TheHistoryRowNamesEachCountryAsTheMapDoesAndKeepsTheNamesOnTheirTiles)
{
    const tinyxml2::XMLElement* element = Control("Mult", "Mult");
    ASSERT_NE(element, nullptr);
    MultCountry mult("Mult", element);
    const std::vector<MultLaying>& layings = mult.GetLayings();
    ASSERT_EQ(layings.size(), 8u);
    for (const MultLaying& laying : layings) {
        SCOPED_TRACE(laying.countryName);
        if (laying.index > 0) {
            EXPECT_EQ(laying.countryName, TextTable::GetText("Country" + std::to_string(laying.index)));
        }
        for (const RectangleTexture* tile : { laying.tex, laying.texNoOpen }) {
            ASSERT_NE(tile, nullptr);
            for (const char* font : { "MultCountryOpen", "MultCountryNoOpen" }) {
                const float width = static_cast<float>(g_renderDevice.GetTextWidthInFont(laying.countryName, font))
                    * laying.nameScale;
                EXPECT_LE(width, static_cast<float>(tile->GetPictureWidth() - 4))
                    << "in " << font << " on a tile " << tile->GetPictureWidth() << " wide";
            }
        }
    }
}

} // namespace
} // namespace sampledata
