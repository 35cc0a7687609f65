// The history pages and the history screen's row of countries, laid out as
// the program draws them on the sample data: each page lies on a desk that
// hides the screen it opens over, shows all it holds between the scroll's
// rolls and beside its button, and the row names each country as the map
// does, each name on its tile.
#include "tests/data/data_picture.h"
#include "tests/data/sample_data_support.h"

#include "effects/particle_manager.h"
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
        // The cutscenes' screen asks for the effect it assembles its crystal
        // with, which the effects not loaded here leave as an empty one.
        particleManager.Clear();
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

    // The middle, across, of the ink of a picture the resource files load
    // (between its leftmost and rightmost half-opaque pixels); -1 for none.
    static int InkMiddle(const RectangleTexture* texture)
    {
        for (const auto& entry : Core::g_resourceManager.GetRectangleTextures()) {
            if (Core::g_resourceManager.GetTexture("#" + entry.first) != texture) {
                continue;
            }
            OwnedDecodeBuffers buffers;
            const Picture picture = ReadPicture(entry.second.path, buffers.View());
            int left = picture.width;
            int right = -1;
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    if (picture.Alpha(x, y) >= 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            }
            return right < 0 ? -1 : (left + right + 1) / 2;
        }
        return -1;
    }

private:
    FakeGfxRecord m_record;
    OwnedDecodeBuffers m_buffers;
    std::unique_ptr<Core::GUIManager> m_texts;
    tinyxml2::XMLDocument m_layers;
};

// What a page holds, in points of the page: x from the page's left (the
// scroll's reference point), y from the page's top, negative downward.
struct PageExtent {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
};

PageExtent ExtentOf(const HistoryImage& item)
{
    PageExtent extent;
    extent.left = item.position.x;
    if (const auto* text = dynamic_cast<const HistoryText*>(&item)) {
        // The lines hang below the position.
        extent.right = item.position.x + (text->text != nullptr ? text->text->GetWidth() : 0);
        extent.top = item.position.y;
        extent.bottom = item.position.y - (text->text != nullptr ? text->text->GetHeight() : 0);
    } else if (const auto* picture = dynamic_cast<const HistoryPicture*>(&item)) {
        // A picture stands on its position.
        const RectangleTexture* texture = picture->texture;
        extent.right = item.position.x + (texture != nullptr ? texture->GetPictureWidth() : 0);
        extent.bottom = item.position.y;
        extent.top = item.position.y + (texture != nullptr ? texture->GetPictureHeight() : 0);
    }
    return extent;
}

// The scroll prints its page in the coordinates of its clip, whose foot
// lies 44 points above the screen's, moved up by `height - scroll`: where
// the page's top stands on the screen at the start of the page and at its
// end.
constexpr int kPageClipFoot = 44;

int PageTopAtStart(HistoryScroll& scroll)
{
    scroll.Start(nullptr, false);
    scroll.Update(0.0f);
    return kPageClipFoot + static_cast<int>(static_cast<float>(scroll.height) - scroll.scroll);
}

int PageTopAtEnd(HistoryScroll& scroll)
{
    scroll.Start(nullptr, false);
    scroll.scroller.SetPosition(scroll.scroller.GetRange());
    scroll.Update(0.0f);
    return kPageClipFoot + static_cast<int>(static_cast<float>(scroll.height) - scroll.scroll);
}

// The lowest point of the screen that shows the sheet above the lower roll,
// which bends the upper half of its picture into bands that curl 3 points,
// standing on the scroll's reference point less 279.
int LowerRollTop(const HistoryScroll& scroll)
{
    const int rollDepth = scroll.smallPaper != nullptr ? scroll.smallPaper->GetPictureHeight() / 2 : 0;
    return scroll.paperPos.y - 279 + rollDepth + 2 * 3;
}

// The history pages (the story before a new game and its end) lie on a
// picture of the whole screen with no see-through pixel, drawn first: the
// screen the page opens over (the main menu's buttons, the new journey's
// map) stays hidden, and the scroll's arrows and slider, right of the
// paper, stand on it.
TEST_F(ScreenPagesDataTest, TheHistoryPagesLieOnADeskThatHidesTheScreenBeneath)
{
    tinyxml2::XMLDocument credits;
    ASSERT_EQ(credits.LoadFile("Credits.xml"), tinyxml2::XML_SUCCESS);
    for (const char* layer : { "History", "EndHistory" }) {
        SCOPED_TRACE(layer);
        const tinyxml2::XMLElement* desk = FirstControl(layer);
        ASSERT_NE(desk, nullptr);
        ASSERT_STREQ(desk->Name(), "StaticTexture") << "the first control draws first, under the scroll";
        const tinyxml2::XMLElement* texture = desk->FirstChildElement("texture");
        ASSERT_TRUE(texture != nullptr && texture->Attribute("id") != nullptr);
        const std::string id = texture->Attribute("id");
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(PlacedRect(*desk, *picture), Rect(0, 0, 800, 600)) << id << " does not cover the screen";

        std::string path;
        for (const tinyxml2::XMLElement* entry = credits.RootElement()->FirstChildElement("Textures2D")->FirstChildElement();
             entry != nullptr; entry = entry->NextSiblingElement()) {
            if ("#" + std::string(entry->Attribute("id")) == id) {
                path = entry->Attribute("path");
            }
        }
        ASSERT_FALSE(path.empty()) << id << " is not a picture of Credits.xml, whose group the pages upload";
        PictureRecord record;
        ImageLoader loader(record, NativePath(path));
        ASSERT_TRUE(loader.Load()) << path;
        EXPECT_FALSE(record.hasAlpha) << path << " lets the screen beneath show through";
    }
}

// Each history page shows everything it holds: read to its end, its last
// line stands wholly above the lower roll (letters that hang below the
// line included), and no line or picture reaches the column of the page's
// button, so nothing the reader scrolls passes under it; nor does the page
// run on for long past its content. The button stands on the sheet between
// the rolls, and the rolls hide the sheet's ends, over which the scroll
// still prints, with no seam of bare texture under them.
TEST_F(ScreenPagesDataTest, EachHistoryPageShowsAllItHoldsBetweenTheRollsAndBesideItsButton)
{
    struct Page {
        const char* layer;
        const char* mode;
    };
    for (const Page& page : { Page { "History", "history" }, Page { "EndHistory", "end" } }) {
        SCOPED_TRACE(page.layer);
        HistoryScroll scroll(page.mode);
        ASSERT_FALSE(scroll.items.empty());
        const RectangleTexture* roll = scroll.smallPaper;
        ASSERT_NE(roll, nullptr);
        // The scroll draws its sheet over (px + 20, 44, 590, 512) and prints
        // over (px, 44, 590, 512), from its left; its rolls bend the upper
        // half of their picture into bands that curl 4 points on top,
        // standing on py + 205, and 3 below, standing on py - 279.
        const Point reference = scroll.paperPos;
        const int sheetLeft = reference.x + 20;
        const int sheetRight = sheetLeft + 590;
        const int rollDepth = roll->GetPictureHeight() / 2;
        const int topRollFoot = reference.y + 205;
        const int lowerRollTop = LowerRollTop(scroll);
        EXPECT_GE(topRollFoot + rollDepth + 2 * 4, kPageClipFoot + 512) << "the upper roll leaves the sheet's top edge bare";
        EXPECT_LE(reference.y - 279, kPageClipFoot) << "the lower roll stands above the sheet's foot";
        EXPECT_EQ(ImageLoader::PowerOfTwoSide(roll->GetPictureHeight()), roll->GetPictureHeight())
            << "the rolls turn through the whole texture, which would show its padding";
        // The seam under the lower roll takes as much of the rolls' texture,
        // across, as the sheet takes of its own.
        const RectangleTexture* sheet = scroll.paper;
        ASSERT_NE(sheet, nullptr);
        EXPECT_LE(sheet->GetPictureWidth() * roll->GetTextureWidth(), roll->GetPictureWidth() * sheet->GetTextureWidth())
            << "the seam under the lower roll runs past the rolls' paper into its texture's empty margin";

        const tinyxml2::XMLElement* control = Control(page.layer, "Continue");
        ASSERT_NE(control, nullptr);
        const tinyxml2::XMLElement* state = control->FirstChildElement("state");
        ASSERT_TRUE(state != nullptr && state->Attribute("normal") != nullptr);
        const RectangleTexture* look = Core::g_resourceManager.GetTexture(state->Attribute("normal"));
        ASSERT_NE(look, nullptr) << state->Attribute("normal");
        const Rect button = PlacedRect(*control, *look);
        EXPECT_TRUE(button.x >= sheetLeft + 4 && button.x + button.width <= sheetRight - 4 && button.y >= lowerRollTop + 2
            && button.y + button.height <= topRollFoot - 2)
            << "the button (" << button.x << ", " << button.y << ", " << button.width << " x " << button.height
            << ") is not on the sheet between the rolls";

        EXPECT_GE(scroll.pageHeight, 410) << "a page shorter than the scroll's view scrolls backwards";
        const int endTop = PageTopAtEnd(scroll);
        const int startTop = PageTopAtStart(scroll);
        int lowest = 0;
        for (const std::unique_ptr<HistoryImage>& item : scroll.items) {
            const PageExtent extent = ExtentOf(*item);
            SCOPED_TRACE("the item at " + std::to_string(item->position.x) + ", " + std::to_string(item->position.y));
            EXPECT_GE(reference.x + extent.left, sheetLeft + 8) << "it starts at the sheet's left edge";
            EXPECT_LE(reference.x + extent.right, button.x - 4) << "it reaches the column of the button";
            if (const auto* picture = dynamic_cast<const HistoryPicture*>(item.get())) {
                const int middle = reference.x + extent.left + InkMiddle(picture->texture);
                EXPECT_NEAR(middle, (sheetLeft + sheetRight) / 2, 2) << "the picture stands off the sheet's middle";
            }
            EXPECT_LE(startTop + extent.top, topRollFoot) << "its top lies under the upper roll at the start";
            EXPECT_GE(endTop + extent.bottom, lowerRollTop + 2) << "its foot lies under the lower roll at the end";
            lowest = std::min(lowest, extent.bottom);
        }
        EXPECT_LE(endTop + lowest, button.y + button.height + 40)
            << "read to its end, the page shows empty paper above its button";
    }
}

// The story before a new game reads to a finished end: down the page no
// stretch of empty paper taller than a few lines stands between one item and
// the next, and read to its end, its last line stands level with the page's
// button (the button that begins the journey beside the farewell that closes
// the page), while its title has passed wholly under the upper roll, no cut
// letters of it peeking out below the roll.
TEST_F(ScreenPagesDataTest, TheStoryPageReadsToItsEndWithoutBlankPaperItsLastLineBesideItsButton)
{
    HistoryScroll scroll("history");
    ASSERT_GE(scroll.items.size(), 2u);
    const tinyxml2::XMLElement* control = Control("History", "Continue");
    ASSERT_NE(control, nullptr);
    const RectangleTexture* look =
        Core::g_resourceManager.GetTexture(control->FirstChildElement("state")->Attribute("normal"));
    ASSERT_NE(look, nullptr);
    const Rect button = PlacedRect(*control, *look);

    std::vector<PageExtent> extents;
    for (const std::unique_ptr<HistoryImage>& item : scroll.items) {
        extents.push_back(ExtentOf(*item));
    }
    std::sort(extents.begin(), extents.end(), [](const PageExtent& a, const PageExtent& b) { return a.top > b.top; });
    for (size_t k = 1; k < extents.size(); ++k) {
        EXPECT_LE(extents[k - 1].bottom - extents[k].top, 60)
            << "empty paper between the item ending at " << extents[k - 1].bottom << " and the one starting at "
            << extents[k].top;
    }

    const int endTop = PageTopAtEnd(scroll);
    const int lastFoot = endTop + extents.back().bottom;
    EXPECT_TRUE(lastFoot >= button.y && lastFoot <= button.y + button.height)
        << "read to its end, the last line's foot stands at " << lastFoot << ", not beside the button ("
        << button.y << " to " << button.y + button.height << ")";
    // The title is the first line of the page's first text; the upper
    // roll's foot stands at 505.
    const auto* first = dynamic_cast<const HistoryText*>(scroll.items.front().get());
    ASSERT_TRUE(first != nullptr && first->text != nullptr && !first->text->GetLines().empty());
    const int titleFoot = first->position.y - first->text->GetLines().front().lineHeight;
    EXPECT_GE(endTop + titleFoot, scroll.paperPos.y + 205)
        << "read to its end, the title's foot peeks out below the upper roll";
}

// The story before a new game shows its button as the reader nears the end
// of the page, once its view has come within 265 points of the page's foot:
// by then the story's closing words (the text "HistoryPageEnd") have come
// wholly into view above the lower roll, letters that hang below the line
// included. At the start they stand partly under the roll, so the button is
// not there before the reader has scrolled to them.
TEST_F(ScreenPagesDataTest, TheStoryShowsItsButtonOnceItsClosingWordsHaveComeIntoView)
{
    HistoryScroll scroll("history");
    const RichText* closing = TextTable::GetFormattedText("HistoryPageEnd");
    ASSERT_NE(closing, nullptr);
    const HistoryImage* words = nullptr;
    for (const std::unique_ptr<HistoryImage>& item : scroll.items) {
        const auto* text = dynamic_cast<const HistoryText*>(item.get());
        words = text != nullptr && text->text == closing ? item.get() : words;
    }
    ASSERT_NE(words, nullptr) << "the page does not hold the story's closing words";
    const int foot = ExtentOf(*words).bottom;
    const int inView = LowerRollTop(scroll) + 2;
    const auto pageTop = [&scroll] {
        return kPageClipFoot + static_cast<int>(static_cast<float>(scroll.height) - scroll.scroll);
    };

    scroll.Start(nullptr, false);
    scroll.Update(0.0f);
    EXPECT_LT(pageTop() + foot, inView) << "the closing words stand wholly in view at the start";
    EXPECT_FALSE(scroll.buttonShown) << "the button shows before the reader has scrolled";
    // The page moved up a point at a time, as its arrows move it.
    for (float position = 0.0f; !scroll.buttonShown && position >= scroll.scroller.GetRange(); position -= 1.0f) {
        scroll.scroller.SetPosition(position);
        scroll.Update(0.0f);
    }
    ASSERT_TRUE(scroll.buttonShown) << "read to its end, the page never shows its button";
    EXPECT_GE(pageTop() + foot, inView) << "the button shows while the closing words still stand under the lower roll";
}

// The credits roll their emblem and its divider down the middle of the
// sheet, under their centred lines (the scroll draws the emblem 160 points
// right of its reference point).
TEST_F(ScreenPagesDataTest, TheCreditsEmblemStandsOnTheMiddleOfTheSheet)
{
    HistoryScroll scroll("credits");
    ASSERT_NE(scroll.logo, nullptr);
    const int sheetMiddle = scroll.paperPos.x + 20 + 590 / 2;
    EXPECT_NEAR(scroll.paperPos.x + 160 + InkMiddle(scroll.logo), sheetMiddle, 2);
}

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
