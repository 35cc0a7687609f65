// How the sample menus and small screens look, checked on the built data as
// a player would see them: the main menu's frame closes round the screen
// and its medallion carries an emblem; texts stand out from the pictures
// they are printed on; the menu's tips keep their words clear of their
// arrows and of the buttons; the map's country names stand apart; the
// more-games descriptions open where no button stands; and a tooltip that
// can reach other widgets of its layer is drawn after them.
#include "tests/data/data_picture.h"
#include "tests/data/sample_data_support.h"

#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "gui/message.h"
#include "engine/render/font_table.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_variables.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/gui_manager.h"
#include "gui/text_table.h"
#include "menu/my_main_menu.h"
#include "screens/shop/more_games_widget.h"
#include "state/game_info.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace screenlook {
namespace {

using sampledata::DataFolderTest;
using sampledata::Listed;
using sampledata::Picture;
using sampledata::PathOfTexture;
using sampledata::ReadPicture;

// The relative luminance of an sRGB colour, and the contrast of two.
double Luminance(double r, double g, double b)
{
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The luminance of a font's letters where they are filled: the lighter half
// of their solid pixels, since the outlined fonts draw a dark outline round
// a lighter fill, and the plain ones are one colour throughout.
double FillLuminance(const Picture& glyphs)
{
    std::vector<double> solid;
    for (int y = 0; y < glyphs.height; ++y) {
        for (int x = 0; x < glyphs.width; ++x) {
            if (glyphs.Alpha(x, y) >= 200) {
                const uint8_t* p = glyphs.At(x, y);
                solid.push_back(Luminance(p[2], p[1], p[0]));
            }
        }
    }
    EXPECT_FALSE(solid.empty()) << "a font without solid letters";
    if (solid.empty()) {
        return 0.0;
    }
    std::sort(solid.begin(), solid.end());
    double sum = 0.0;
    for (size_t k = solid.size() / 2; k < solid.size(); ++k) {
        sum += solid[k];
    }
    return sum / static_cast<double>(solid.size() - solid.size() / 2);
}

// The mean luminance of a part of a picture, in fractions of its size from
// its top left.
double MeanLuminance(const Picture& picture, double x0, double y0, double x1, double y1)
{
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(y0 * picture.height); y < static_cast<int>(y1 * picture.height); ++y) {
        for (int x = static_cast<int>(x0 * picture.width); x < static_cast<int>(x1 * picture.width); ++x) {
            const uint8_t* p = picture.At(x, picture.height - 1 - y);
            sum += Luminance(p[2], p[1], p[0]);
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

struct Box {
    double x0, y0, x1, y1; // screen points, y up
};

bool Overlap(const Box& a, const Box& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Describe(const Box& b)
{
    return "(" + std::to_string(static_cast<int>(b.x0)) + ", " + std::to_string(static_cast<int>(b.y0)) + ") to ("
        + std::to_string(static_cast<int>(b.x1)) + ", " + std::to_string(static_cast<int>(b.y1)) + ")";
}

// A menu tip's bouncing arrow: the picture's rectangle (-32, -4, 64, 54)
// round its tip, widened by its pulse (1.2 at most) and pushed back along
// its way by its bounce (8 at most), turned counter-clockwise; and its
// shadow the same 4 points right and 4 down.
bool UnderTheArrow(const Point& anchor, float degrees, double x, double y)
{
    const double a = degrees * 3.14159265358979 / 180.0;
    for (const Point& tip : { anchor, Point(anchor.x + 4, anchor.y - 4) }) {
        const double dx = x - tip.x;
        const double dy = y - tip.y;
        const double u = dx * std::cos(a) + dy * std::sin(a);
        const double v = -dx * std::sin(a) + dy * std::cos(a);
        if (u >= -32.0 * 1.2 && u <= 32.0 * 1.2 && v >= -4.0 && v <= 58.0) {
            return true;
        }
    }
    return false;
}

bool BoxUnderTheArrow(const Box& box, const Point& anchor, float degrees)
{
    for (double y = box.y0; y <= box.y1; y += 2.0) {
        for (double x = box.x0; x <= box.x1; x += 2.0) {
            if (UnderTheArrow(anchor, degrees, x, y)) {
                return true;
            }
        }
    }
    return false;
}

// The hint box's margins round its text: left, right, bottom, top.
constexpr int kHintMargins[4] = { 21, 21, 20, 18 };
// Its shade lies 10 points right of it and 15 down.
constexpr int kShadeRight = 10;
constexpr int kShadeDown = 15;

// Where a tooltip on the hint box with its anchor at `at` draws its box and
// its text.
void TooltipBoxes(const TooltipHelper& tip, const Point& at, Box& box, Box& text)
{
    Point p = at;
    const int width = tip.GetWidth();
    const int height = tip.GetHeight();
    if (p.y + height > 595) {
        p.y = 595 - height;
    }
    box = { static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.x + width),
        static_cast<double>(p.y + height) };
    const double centre = p.x + (width - kHintMargins[1] + kHintMargins[0]) / 2.0;
    const double textWidth = tip.GetText().GetWidth();
    const double bottom = p.y + kHintMargins[2] + (height - kHintMargins[3] - kHintMargins[2] - tip.GetText().GetHeight()) / 2.0;
    text = { centre - textWidth / 2.0, bottom, centre + textWidth / 2.0, bottom + tip.GetText().GetHeight() };
}

// The buttons of a section of "MenuEffect.xml", by name: their pictures'
// rectangles on the screen.
std::map<std::string, Box> MenuButtons(const std::string& section)
{
    std::map<std::string, Box> buttons;
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = document.RootElement()->FirstChildElement(section.c_str());
    const tinyxml2::XMLElement* list = element != nullptr ? element->FirstChildElement("Button") : nullptr;
    for (const tinyxml2::XMLElement* b = list != nullptr ? list->FirstChildElement() : nullptr; b != nullptr;
         b = b->NextSiblingElement()) {
        const RectangleTexture* picture =
            Core::g_resourceManager.GetTexture(b->FirstChildElement("state")->Attribute("normal"));
        // The screensaver button and the developer's altar button are not
        // made for a player.
        if (picture == nullptr || b->Attribute("name", "screensavers") || b->Attribute("name", "Menu_altar")) {
            continue;
        }
        const tinyxml2::XMLElement* at = b->FirstChildElement("position");
        const double x = at->IntAttribute("x");
        const double y = 600 - at->IntAttribute("y");
        buttons[b->Attribute("name")] = { x, y, x + picture->GetPictureWidth(), y + picture->GetPictureHeight() };
    }
    return buttons;
}

// The layer of that name in "Layers.xml".
const tinyxml2::XMLElement* LayerControls(const tinyxml2::XMLDocument& layers, const std::string& name)
{
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        if (name == layer->Attribute("name")) {
            return layer->FirstChildElement("Controls");
        }
    }
    return nullptr;
}

// A layer's push button: its picture's rectangle, the file giving its left
// edge and its bottom counted from the top of the screen.
Box LayerButton(const tinyxml2::XMLElement& button)
{
    const RectangleTexture* picture =
        Core::g_resourceManager.GetTexture(button.FirstChildElement("state")->Attribute("normal"));
    EXPECT_NE(picture, nullptr) << button.Attribute("name");
    const tinyxml2::XMLElement* at = button.FirstChildElement("position");
    const double x = at->IntAttribute("x");
    const double y = 600 - at->IntAttribute("y");
    const double w = picture != nullptr ? picture->GetPictureWidth() : 0;
    const double h = picture != nullptr ? picture->GetPictureHeight() : 0;
    return { x, y, x + w, y + h };
}

class ScreenLookTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<sampledata::PixelFreeGfxDevice>(m_device), 1));
        ImageLoader::SetDecodeBuffers(m_buffers.View());
        m_activeBefore = gameInfo.activePlayerName;
    }
    void TearDown() override
    {
        Core::kernel.Flush();
        Core::kernel.Update(1.0f);
        Core::effectObserver.Update(10.0f);
        gameInfo.profiles.erase(kPlayer);
        gameInfo.activePlayerName = m_activeBefore;
        gameInfo.ResetPlayerLookup();
        Core::g_resourceManager.DestroyAll();
        particleManager.Clear();
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
        SetTextVariables(nullptr);
        SetFontMetrics(nullptr);
        g_renderDevice.ClearFonts();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        DataFolderTest::TearDown();
    }

    // The resource lists, the program's texts measured in their fonts, and
    // a player of the tests' own.
    void LoadScreens()
    {
        Core::g_resourceManager.SetSoundSystem(nullptr);
        for (const char* file : { "Common.xml", "MainMenu.xml", "Screens.xml", "Shop.xml", "Map.xml" }) {
            Core::g_resourceManager.LoadResource(file);
        }
        SetFontMetrics(&g_renderDevice.GetFontTable());
        m_texts.LoadText("Text.xml");
        m_texts.PublishTextTable();
        gameInfo.LoadGameplayConst();
        gameInfo.profiles.emplace(kPlayer, PlayerInfo(kPlayer));
        gameInfo.activePlayerName = kPlayer;
        gameInfo.ResetPlayerLookup();
    }

    // The controls of a layer of "Layers.xml", after LoadScreens.
    const tinyxml2::XMLElement* ControlsOf(const std::string& layer)
    {
        if (m_layers.RootElement() == nullptr) {
            EXPECT_EQ(m_layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
        }
        const tinyxml2::XMLElement* controls = m_layers.RootElement() != nullptr ? LayerControls(m_layers, layer) : nullptr;
        EXPECT_NE(controls, nullptr) << layer;
        return controls;
    }

    Picture Read(const std::string& path) { return ReadPicture(path, m_pictureBuffers.View()); }
    Picture ReadTexture(const std::string& id) { return Read(PathOfTexture(id)); }

    static constexpr const char* kPlayer = "Konstantinopolis";

private:
    FakeGfxRecord m_device;
    OwnedDecodeBuffers m_buffers;
    OwnedDecodeBuffers m_pictureBuffers;
    Core::GUIManager m_texts;
    tinyxml2::XMLDocument m_layers;
    std::string m_activeBefore;
};

// The main menu draws its frame of four pictures round the sea scene: the
// top at (131, 572), the bottom at (22, 0), the left at (0, 0) and the right
// at (446, 0). Closed, they leave no gap along the screen's edges.
TEST_F(ScreenLookTest, TheMainMenusFrameClosesRoundTheScreen)
{
    const struct {
        const char* id;
        int x, y;
    } parts[] = { { "MainMenuTopPremium", 131, 572 }, { "MainMenuBottom", 22, 0 }, { "MainMenuLeft", 0, 0 },
        { "MainMenuRight", 446, 0 } };
    std::vector<std::pair<Picture, Point>> frame;
    for (const auto& part : parts) {
        frame.emplace_back(ReadTexture(part.id), Point(part.x, part.y));
    }
    const auto covered = [&frame](int x, int y) {
        for (const auto& [picture, at] : frame) {
            const int px = x - at.x;
            const int py = y - at.y;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height && picture.Alpha(px, py) >= 200) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> gaps;
    // The top and bottom bands, and the left and right edges.
    for (int x = 0; x < 800; ++x) {
        for (int y : { 4, 14, 24, 576, 586, 596 }) {
            if (!covered(x, y)) {
                gaps.push_back(std::to_string(x) + ", " + std::to_string(y));
            }
        }
    }
    for (int y = 0; y < 600; ++y) {
        for (int x : { 4, 14, 786, 796 }) {
            if (!covered(x, y)) {
                gaps.push_back(std::to_string(x) + ", " + std::to_string(y));
            }
        }
    }
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " points of the frame show the scene, the first: " << gaps.front();
}

// The plaque at the top of the menu's right side carries an emblem: a good
// part of its dark field is lit by something drawn on it.
TEST_F(ScreenLookTest, TheMenusMedallionCarriesAnEmblem)
{
    const Picture plaque = ReadTexture("UnderStart");
    ASSERT_GT(plaque.width, 40);
    // A part of the field left of the emblem (the plaque's middle is right
    // of the picture's, over the column of buttons).
    const double field = MeanLuminance(plaque, 0.22, 0.12, 0.3, 0.3);
    int lit = 0;
    int all = 0;
    for (int y = plaque.height / 5; y < plaque.height * 4 / 5; ++y) {
        for (int x = plaque.width / 5; x < plaque.width * 4 / 5; ++x) {
            const uint8_t* p = plaque.At(x, y);
            lit += Luminance(p[2], p[1], p[0]) > field * 3.0 + 0.05 ? 1 : 0;
            ++all;
        }
    }
    EXPECT_GT(lit * 10, all) << "only " << lit << " of " << all << " points of the plaque's middle stand out of its field";
}

// Each text stands out from the picture it is printed on: the fill of its
// font's letters against the picture's mean where the text stands, by the
// contrast that makes small print readable (3 : 1 at least).
TEST_F(ScreenLookTest, TextsStandOutFromThePicturesTheyArePrintedOn)
{
    const struct {
        const char* what;
        const char* font;
        const char* picture; // a texture id, or a picture path with a "\"
        double x0, y0, x1, y1; // the part of the picture under the text
    } cases[] = {
        { "the main menu's tips", "Tutorial", "HintWindow", 0.3, 0.3, 0.7, 0.7 },
        { "the more-games descriptions", "Hint", "HintWindow", 0.3, 0.3, 0.7, 0.7 },
        { "the more-games web button's words", "ButtonNormal", "Textures\\Buttons\\wide_button_normal.png", 0.2, 0.3, 0.8, 0.7 },
        { "the credits' headings", "CreditsHeading", "CreditsPapper", 0.0, 0.0, 1.0, 1.0 },
        { "the credits' lines", "TextInPanel17", "CreditsPapper", 0.0, 0.0, 1.0, 1.0 },
        { "the extras' names in their bands", "TextInPanel17", "screensavers_normal", 0.2, 0.8, 0.8, 0.9 },
        { "the store's prices on the gold card", "CountryName", "StoreOption2Normal", 0.45, 0.78, 0.75, 0.86 },
        { "the treasure's amounts on their cards", "MapCountryActive", "TreasureOption2Normal", 0.35, 0.28, 0.65, 0.37 },
        { "the store's heading on its plaque", "ActiveFont", "StoreBackdrop", 0.38, 0.05, 0.62, 0.11 },
        { "the treasure's heading on its plaque", "ActiveFont", "TreasureBackdrop", 0.38, 0.05, 0.62, 0.11 },
        { "the more-games heading on its plaque", "ActiveFont", "MoreGamesBackdrop", 0.38, 0.05, 0.62, 0.11 },
        { "the extras' heading on its plaque", "ActiveFont", "ExtrasBackdrop", 0.38, 0.05, 0.62, 0.11 },
        { "the players' names in their box", "ButtonNormal", "PlayersListBox", 0.2, 0.3, 0.8, 0.7 },
        { "the chosen player's name in its box", "Welcome", "PlayersListBox", 0.2, 0.3, 0.8, 0.7 },
        { "the bonus boxes' titles", "BonusBoxTitle", "BoxListBack", 0.25, 0.72, 0.75, 0.86 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture letters = Read(std::string("font\\") + c.font + ".png");
        const std::string picture = c.picture;
        const Picture under = picture.find('\\') != std::string::npos ? Read(picture) : ReadTexture(picture);
        if (letters.width == 0 || under.width == 0) {
            continue;
        }
        const double contrast = Contrast(FillLuminance(letters), MeanLuminance(under, c.x0, c.y0, c.x1, c.y1));
        EXPECT_GE(contrast, 3.0) << c.font << " on " << c.picture;
    }
}

// The menu's three tips, made as the menu makes them for a player of the
// third country: each keeps its words clear of its own bouncing arrow, and
// its box with its shade clear of the menu's buttons; the welcome line (a
// returning player of a long name) stays clear of every arrow and every
// box, and left of the right-hand side of the frame.
TEST_F(ScreenLookTest, TheMenusTipsKeepTheirWordsClearOfTheirArrowsAndTheButtons)
{
    LoadScreens();
    particleManager.LoadEffects("Effects.xml");
    const std::map<std::string, Box> buttons = MenuButtons("MyMainMenu");
    ASSERT_FALSE(buttons.empty());
    MyMainMenu menu("MyMainMenu", nullptr);
    gameInfo.setStage(3);
    gameInfo.GetPlayerInfo(kPlayer).isLoaded = true;
    gameInfo.SetFirstInitMainMenuIsPassed();

    g_renderDevice.BindFont("WelcomeName");
    const double welcomeWidth = menu.welcomeBackWidth + g_renderDevice.GetTextWidthInFont(kPlayer, "WelcomeName");
    const Point welcomeAt = gameInfo.posWelcomeInMainMenu;
    const Box welcome { static_cast<double>(welcomeAt.x), static_cast<double>(welcomeAt.y),
        welcomeAt.x + welcomeWidth, static_cast<double>(welcomeAt.y + g_renderDevice.GetFontHeight("WelcomeName")) };
    EXPECT_LE(welcome.x1, 566.0) << "the welcome line runs under the right-hand side of the frame";

    const struct {
        const char* tip;
        bool altar;
        int shownSS;
        bool moreGames;
    } tips[] = { { "the altar tip", true, 0, false }, { "the screensaver tip", false, 0, false },
        { "the more-games tip", false, 3, true } };
    for (const auto& t : tips) {
        SCOPED_TRACE(t.tip);
        gameInfo.SetNeedShowAltarTip(t.altar);
        gameInfo.setNumShowSS(t.shownSS);
        gameInfo.SetNeedShowKLVTip(t.moreGames);
        menu.AcceptMessage(Message("InitMainMenu"));
        const TooltipHelper* tip = t.altar ? menu.AltarTip() : t.moreGames ? menu.KLVTip() : menu.SSTip();
        ASSERT_NE(tip, nullptr);
        Box box;
        Box text;
        TooltipBoxes(*tip, tip->GetAnchor(), box, text);
        EXPECT_LE(box.x1, 810.0) << "the tip turns to the other side of its anchor";
        EXPECT_FALSE(BoxUnderTheArrow(text, menu.arrowAnchor, menu.arrowAngle))
            << "the arrow at " << menu.arrowAnchor.x << ", " << menu.arrowAnchor.y << " covers the words "
            << Describe(text);
        const Box shaded { box.x0, box.y0 - kShadeDown, box.x1 + kShadeRight, box.y1 };
        for (const auto& [name, rect] : buttons) {
            EXPECT_FALSE(Overlap(shaded, rect)) << "the tip " << Describe(shaded) << " covers " << name;
        }
        EXPECT_FALSE(Overlap(welcome, shaded)) << "the tip covers the welcome line " << Describe(welcome);
        EXPECT_FALSE(BoxUnderTheArrow(welcome, menu.arrowAnchor, menu.arrowAngle))
            << "the arrow covers the welcome line " << Describe(welcome);
    }
}

// The map's country names, in the font of a reached country, stand apart
// from each other (side by side, by more than a word's gap) and from every
// country's marker, and at least ten points above the flag that stands on
// their country's first point, its cloth waving up and down by some points.
TEST_F(ScreenLookTest, TheMapsCountryNamesStandApartFromEachOtherTheMarkersAndTheFlag)
{
    LoadScreens();
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* map = document.RootElement()->FirstChildElement("Map");
    ASSERT_NE(map, nullptr);
    const tinyxml2::XMLElement* flag = map->FirstChildElement("Flags")->FirstChildElement("Flag");
    const RectangleTexture* pole = Core::g_resourceManager.GetTexture(flag->Attribute("texDrevko"));
    const RectangleTexture* cloth = Core::g_resourceManager.GetTexture(flag->Attribute("tex"));
    ASSERT_NE(pole, nullptr);
    ASSERT_NE(cloth, nullptr);
    const tinyxml2::XMLElement* clothAt = flag->FirstChildElement("Position2");
    std::vector<Box> flags;
    for (const tinyxml2::XMLElement* p = flag->FirstChildElement("key")->FirstChildElement(); p != nullptr;
         p = p->NextSiblingElement()) {
        const double x = p->IntAttribute("x");
        const double y = p->IntAttribute("y");
        const double cx = x + clothAt->IntAttribute("x");
        const double cy = y + clothAt->IntAttribute("y");
        flags.push_back({ x, y, std::max(x + pole->GetPictureWidth(), cx + cloth->GetPictureWidth()),
            std::max(y + pole->GetPictureHeight(), cy + cloth->GetPictureHeight()) + 10.0 });
    }
    std::vector<std::pair<std::string, Box>> names;
    std::vector<Box> markers;
    const int height = g_renderDevice.GetFontHeight("MapCountryActive");
    for (const tinyxml2::XMLElement* e = map->FirstChildElement("Country")->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const tinyxml2::XMLElement* at = e->FirstChildElement("position");
        if (e->Name() == std::string("CountryText")) {
            const std::string name = TextTable::GetText(e->Attribute("Country"));
            const double width = g_renderDevice.GetTextWidthInFont(name, "MapCountryActive");
            const double x = at->IntAttribute("x");
            const double y = at->IntAttribute("y");
            names.push_back({ name, { x - width / 2.0, y, x + width / 2.0, y + height } });
        } else if (e->Name() == std::string("CountryFishka")) {
            const RectangleTexture* marker = Core::g_resourceManager.GetTexture(e->Attribute("name"));
            ASSERT_NE(marker, nullptr);
            const double x = at->IntAttribute("x");
            const double y = at->IntAttribute("y");
            markers.push_back({ x, y, x + marker->GetPictureWidth(), y + marker->GetPictureHeight() });
        }
    }
    ASSERT_EQ(names.size(), 7u);
    ASSERT_EQ(markers.size(), 7u);
    ASSERT_GE(flags.size(), 7u);
    for (size_t k = 0; k < names.size(); ++k) {
        const auto& [name, box] = names[k];
        SCOPED_TRACE(name + " " + Describe(box));
        for (size_t j = k + 1; j < names.size(); ++j) {
            const Box& other = names[j].second;
            // Two names side by side need a gap a reader sees as one
            // between words, or they read as one line.
            EXPECT_FALSE(Overlap({ box.x0 - 14, box.y0 - 4, box.x1 + 14, box.y1 + 4 }, other)) << names[j].first;
        }
        for (size_t j = 0; j < markers.size(); ++j) {
            EXPECT_FALSE(Overlap(box, markers[j])) << "the marker of country " << j + 1 << " " << Describe(markers[j]);
        }
        EXPECT_FALSE(Overlap(box, flags[k])) << "the flag " << Describe(flags[k]);
        EXPECT_GE(box.x0, 0.0);
        EXPECT_LE(box.x1, 558.0) << "the name runs under the map's border";
    }
}

// The paper scroll's rolls: the upper one is drawn with its foot at the
// panel's x (575 on the menu scenes and the map) and the lower one 4 or 5
// points left of it, each wobbling by 1.3 points at most; the rim of paper
// under the upper roll runs from 1 to 201 points right of the panel's x and
// from 7 to 26 points above the roll's foot. The rolls keep their knobs off
// the frame at the paper's right, on the altar screen and on the map, and
// the upper one covers the rim, so that no strip of it shows above.
TEST_F(ScreenLookTest, ThePaperScrollsRollsStayInsideTheFrameAndCoverTheRimOfPaper)
{
    const Picture roll = ReadTexture("MapTopPapper");
    ASSERT_GT(roll.width, 0);
    int rollRight = -1; // the roll's last opaque column
    for (int x = 0; x < roll.width; ++x) {
        for (int y = 0; y < roll.height; ++y) {
            rollRight = roll.Alpha(x, y) >= 32 ? x : rollRight;
        }
    }
    const double rollEnd = 575 + rollRight + 1 + 1.3;

    // The leftmost point of a picture at x0 right of column `from` that
    // passes `counts`, over some rows of the screen (y up, the picture's
    // foot at y0).
    const auto firstOf = [](const Picture& frame, int x0, int y0, int from, int rowLow, int rowHigh, auto counts) {
        int first = 800;
        for (int y = rowLow; y < rowHigh; ++y) {
            for (int x = std::max(from, x0); x < x0 + frame.width && x < first; ++x) {
                if (y - y0 >= 0 && y - y0 < frame.height && counts(frame, x - x0, y - y0)) {
                    first = x;
                }
            }
        }
        return first;
    };
    const auto opaque = [](const Picture& frame, int x, int y) { return frame.Alpha(x, y) >= 32; };
    const Picture altarRight = ReadTexture("AltarMenuRight");
    ASSERT_GT(altarRight.width, 0);
    EXPECT_LE(rollEnd, firstOf(altarRight, 800 - altarRight.width, 0, 575, 0, 600, opaque))
        << "the rolls reach over the altar screen's right side";
    // The map's rolls stand still: the upper at 502, the lower at 303. They
    // lie on the wood of the frame's side panel, whose gold (red well above
    // blue, where the wood is dark brown) closes the screen at the right.
    const Picture border = ReadTexture("MapBorder");
    ASSERT_GT(border.width, 0);
    const auto gold = [](const Picture& frame, int x, int y) {
        const uint8_t* p = frame.At(x, y);
        return frame.Alpha(x, y) >= 32 && p[2] >= 110 && p[2] - p[0] >= 70;
    };
    for (const int foot : { 502, 303 }) {
        EXPECT_LE(rollEnd, firstOf(border, 0, 0, 700, foot, foot + roll.height, gold))
            << "the map's roll at " << foot << " reaches over its frame";
    }

    EXPECT_GE(roll.height, 26) << "the rim of paper shows above the upper roll";
    ASSERT_GE(roll.width, 202);
    std::vector<int> open;
    for (int x = 4; x <= 201; ++x) {
        if (roll.Alpha(x, roll.height - 1) < 200) {
            open.push_back(x);
        }
    }
    EXPECT_TRUE(open.empty()) << open.size() << " columns of the roll's top row let the rim show, the first: "
                              << open.front();
}

// Each description of a level on the map's paper fits the paper's clip
// (200 points wide, 195 high, the description centred 93 points above its
// foot between its golden lines, which reach 17 points above the text and
// 25 below it) with a margin at both sides, and speaks to the player: the
// plate above it already names the country and the round, and the paper
// does not repeat them.
TEST_F(ScreenLookTest, TheMapsDescriptionsFitTheirPaperAndRepeatNotThePlate)
{
    LoadScreens();
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* map = document.RootElement()->FirstChildElement("Map");
    ASSERT_NE(map, nullptr);
    int country = 0;
    int descriptions = 0;
    for (const tinyxml2::XMLElement* e = map->FirstChildElement("Country")->FirstChildElement("CountryFishka");
         e != nullptr; e = e->NextSiblingElement("CountryFishka")) {
        ++country;
        const std::string name = TextTable::GetText("Country" + std::to_string(country));
        for (const tinyxml2::XMLElement* t = e->FirstChildElement("Texts"); t != nullptr;
             t = t->NextSiblingElement("Texts")) {
            const std::string id = t->Attribute("Text");
            SCOPED_TRACE(id);
            const RichText* text = TextTable::GetFormattedText(id);
            ASSERT_NE(text, nullptr);
            ++descriptions;
            EXPECT_LE(text->GetWidth(), 200 - 2 * 8);
            EXPECT_LE(93 + text->GetHeight() / 2 + 17, 195) << "it runs under the upper roll";
            EXPECT_GE(93 - text->GetHeight() / 2 - 25, 0) << "it runs under the lower roll";
            for (const RichTextLine& line : text->GetLines()) {
                EXPECT_EQ(line.text.find(name), std::string::npos) << line.text;
                EXPECT_EQ(line.text.find("round"), std::string::npos) << line.text;
            }
        }
    }
    EXPECT_EQ(country, 7);
    EXPECT_GE(descriptions, 7 * 6);
}

// Each bonus box's title stands on one line, wrapped as the list wraps it
// (at 400 points): a title broken after "the" reads as two.
TEST_F(ScreenLookTest, TheBonusBoxesTitlesStandOnOneLine)
{
    LoadScreens();
    for (int box = 1; box <= 3; ++box) {
        const std::string title = TextTable::GetText("BonusBoxTitle" + std::to_string(box));
        ASSERT_FALSE(title.empty()) << box;
        RichText text;
        text.SetText(title, "BonusBoxTitle", 400, 1.0f);
        EXPECT_EQ(text.GetLines().size(), 1u) << title;
    }
}

// Each bonus box is drawn by the effect of its state, whose first particle
// carries the chest: locked, with its key turning, and open. The three
// pictures differ where a player looks first, over the lid and the lock: a
// box whose list has opened does not keep its locked picture.
TEST_F(ScreenLookTest, TheBonusBoxesShowTheirChestLockedUnlockingAndOpen)
{
    tinyxml2::XMLDocument effects;
    ASSERT_EQ(effects.LoadFile("Particles.xml"), tinyxml2::XML_SUCCESS);
    std::map<std::string, std::string> textures;
    std::map<std::string, std::string> firstSystem;
    for (const tinyxml2::XMLElement* e = effects.RootElement()->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        const char* name = e->Attribute("name");
        if (name == nullptr) {
            continue;
        }
        if (std::string(e->Name()) == "ParticleSystem" && e->Attribute("texture") != nullptr) {
            textures[name] = e->Attribute("texture");
        } else if (std::string(e->Name()) == "Effect" && e->FirstChildElement("ParticleSystem") != nullptr) {
            firstSystem[name] = e->FirstChildElement("ParticleSystem")->Attribute("name");
        }
    }
    const auto chestOf = [&](const std::string& effect) {
        const auto system = firstSystem.find(effect);
        EXPECT_NE(system, firstSystem.end()) << "no effect " << effect;
        const auto texture = system != firstSystem.end() ? textures.find(system->second) : textures.end();
        EXPECT_NE(texture, textures.end()) << effect << " draws no picture first";
        return texture != textures.end() ? Read("textures\\Particles\\" + texture->second) : Picture();
    };
    // The mean difference of two pictures' colours and coverage over the
    // upper half, where the lid and the lock stand (rows counted from the
    // foot).
    const auto difference = [](const Picture& a, const Picture& b) {
        if (a.width != b.width || a.height != b.height || a.width == 0) {
            return 0.0;
        }
        double sum = 0.0;
        int count = 0;
        for (int y = a.height / 2; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
                }
                ++count;
            }
        }
        return sum / (4.0 * count);
    };
    gameInfo.LoadLevelLists();
    const int boxes = gameInfo.GetBonusBoxCount();
    ASSERT_GT(boxes, 0);
    for (int box = 1; box <= boxes; ++box) {
        const std::string name = "Box" + std::to_string(box);
        SCOPED_TRACE(name);
        const Picture locked = chestOf(name + "_lock");
        const Picture unlocking = chestOf(name + "_open_key");
        const Picture open = chestOf(name + "_open");
        EXPECT_GT(difference(locked, open), 4.0) << "the open box shows the locked chest";
        EXPECT_GT(difference(unlocking, open), 4.0) << "the open box shows the chest still shut";
        EXPECT_GT(difference(locked, unlocking), 0.5) << "the unlocking box shows no key in its lock";
    }
}

// The map lays its land over the whole screen and each country's marker,
// level points and mist at their places of MenuEffect.xml. The marker's
// round base (19 points from the middle of its 40 x 40 picture) and every
// level point (a dot of 12 at its place, or a ring of 16 at 2 left and 7
// below it) stand wholly on their land, and no land, shore or mist reaches
// into the strip of open sea before the frame's gold line at x 554.
TEST_F(ScreenLookTest, TheMapsLandsCarryTheirMarkersAndPointsAndLeaveOpenSeaBeforeTheFrame)
{
    LoadScreens();
    const Picture land = ReadTexture("MapBackGround");
    ASSERT_EQ(land.width, 800);
    ASSERT_EQ(land.height, 600);
    // The land's picture counts its rows from the foot, as the map does.
    const auto onLand = [&land](double cx, double cy, double radius) {
        for (int k = 0; k < 16; ++k) {
            const double a = k * 3.14159265 / 8.0;
            const int x = static_cast<int>(std::lround(cx + radius * std::cos(a)));
            const int y = static_cast<int>(std::lround(cy + radius * std::sin(a)));
            if (x < 0 || y < 0 || x >= land.width || y >= land.height || land.Alpha(x, y) < 250) {
                return false;
            }
        }
        return land.Alpha(static_cast<int>(cx), static_cast<int>(cy)) >= 250;
    };
    constexpr int kFrameLine = 554;
    constexpr int kOpenSea = 8;

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* map = document.RootElement()->FirstChildElement("Map");
    ASSERT_NE(map, nullptr);
    int markers = 0;
    int covers = 0;
    for (const tinyxml2::XMLElement* e = map->FirstChildElement("Country")->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        if (e->Name() == std::string("CountryFishka")) {
            ++markers;
            SCOPED_TRACE("country " + std::to_string(markers));
            const tinyxml2::XMLElement* at = e->FirstChildElement("position");
            EXPECT_TRUE(onLand(at->IntAttribute("x") + 20.0, at->IntAttribute("y") + 20.0, 19.0))
                << "the marker at " << at->IntAttribute("x") << ", " << at->IntAttribute("y") << " stands off its land";
            for (const tinyxml2::XMLElement* p = e->FirstChildElement("positionSmall"); p != nullptr;
                 p = p->NextSiblingElement("positionSmall")) {
                const double x = p->IntAttribute("x");
                const double y = p->IntAttribute("y");
                EXPECT_TRUE(onLand(x + 6.0, y + 6.0, 6.0) && onLand(x + 6.0, y + 1.0, 8.0))
                    << "the level point at " << x << ", " << y << " stands off its land";
            }
        } else if (e->Name() == std::string("CountryNoActive")) {
            ++covers;
            const Picture cover = ReadTexture(std::string(e->Attribute("Texture")).substr(1));
            const tinyxml2::XMLElement* at = e->FirstChildElement("Position");
            const int left = at->IntAttribute("x");
            int reach = -1; // the rightmost column of mist a player sees
            for (int y = 0; y < cover.height; ++y) {
                for (int x = 0; x < cover.width; ++x) {
                    reach = cover.Alpha(x, y) >= 12 ? std::max(reach, left + x) : reach;
                }
            }
            EXPECT_LT(reach, kFrameLine - 4) << e->Attribute("Texture") << " runs under the frame";
        }
    }
    EXPECT_EQ(markers, 7);
    EXPECT_EQ(covers, 7);
    // The sea between the bar of the buttons (its top at 76) and the frame's
    // top.
    std::vector<int> touching;
    for (int y = 76; y < 594; ++y) {
        for (int x = kFrameLine - kOpenSea; x < kFrameLine; ++x) {
            if (land.Alpha(x, y) >= 16) {
                touching.push_back(y);
                break;
            }
        }
    }
    EXPECT_TRUE(touching.empty()) << touching.size() << " rows of land reach within " << kOpenSea
                                  << " points of the frame, the first at y " << touching.front();
}

// The map's plate under the country's name and round (printed centred at
// 675, in the fonts "CountryName" and "TextInPanel17") holds the longest
// name with a margin at both sides, and ends above the paper's upper roll,
// whose foot stands at 502.
TEST_F(ScreenLookTest, TheMapsNamePlateHoldsEveryCountrysNameAboveTheRoll)
{
    LoadScreens();
    const Picture border = ReadTexture("MapBorder");
    const Picture roll = ReadTexture("MapTopPapper");
    ASSERT_EQ(border.width, 800);
    const auto light = [&border](int x, int y) {
        const uint8_t* p = border.At(x, y);
        return border.Alpha(x, y) >= 200 && Luminance(p[2], p[1], p[0]) > 0.5;
    };
    // The plate's light field along the row under the name, and down its
    // middle.
    const int row = 545;
    int x0 = 675;
    int x1 = 675;
    ASSERT_TRUE(light(675, row)) << "no plate under the country's name";
    while (x0 > 560 && light(x0 - 1, row)) {
        --x0;
    }
    while (x1 < 799 && light(x1 + 1, row)) {
        ++x1;
    }
    int lowest = row;
    while (lowest > 0 && light(675, lowest - 1)) {
        --lowest;
    }
    EXPECT_GE(lowest, 502 + roll.height) << "the paper's upper roll covers the plate's foot";
    for (int stage = 1; stage <= 7; ++stage) {
        const std::string name = TextTable::GetText("Country" + std::to_string(stage));
        const double half = g_renderDevice.GetTextWidthInFont(name, "CountryName") / 2.0;
        EXPECT_GE(675.0 - half - x0, 8.0) << name << " reaches the plate's left edge at " << x0;
        EXPECT_GE(x1 - 675.0 - half, 8.0) << name << " reaches the plate's right edge at " << x1;
    }
}

// The map's journey line ("Journey" and the journey's number, in the font
// "Journey" centred at (284, 570), swelling to 1.11 of its size while the
// new-journey notice pulses) stands on the dark plaque that hangs from the
// frame, not on the sea under the frame's top bar: the frame's picture is
// opaque under the line's letters and 4 points round them, from 3 points
// below the line's foot up to the screen's top, and dark enough there that
// the gold letters stand out.
TEST_F(ScreenLookTest, TheMapsJourneyLineStandsOnItsPlaque)
{
    LoadScreens();
    const Picture border = ReadTexture("MapBorder");
    ASSERT_EQ(border.width, 800);
    ASSERT_EQ(border.height, 600);
    for (int journey = 1; journey <= 9; ++journey) {
        const std::string line = TextTable::GetText("Journey") + " " + std::to_string(journey);
        SCOPED_TRACE(line);
        const double half = 1.11 * g_renderDevice.GetTextWidthInFont(line, "Journey") / 2.0;
        ASSERT_GT(half, 0.0);
        double sum = 0.0;
        int count = 0;
        for (int y = 570 - 3; y < 600; ++y) {
            for (int x = static_cast<int>(284.0 - half) - 4; x <= static_cast<int>(284.0 + half) + 4; ++x) {
                ASSERT_GE(border.Alpha(x, y), 250) << "the line stands over the sea at " << x << ", " << y;
                const uint8_t* p = border.At(x, y);
                sum += Luminance(p[2], p[1], p[0]);
                ++count;
            }
        }
        EXPECT_LT(sum / count, 0.35) << "the plaque under the line is as light as its letters";
    }
}

// The more-games descriptions open above or below their icons by the rule
// of the panel: on the sample's pages none of them, and no icon, meets a
// button of the page (the arrows either side of the icons among them), nor
// the web button.
TEST_F(ScreenLookTest, TheMoreGamesIconsAndDescriptionsStandWhereNoButtonStands)
{
    LoadScreens();
    const tinyxml2::XMLElement* controls = ControlsOf("MoreGames");
    ASSERT_NE(controls, nullptr);
    std::vector<std::pair<std::string, Box>> buttons;
    for (const tinyxml2::XMLElement* b = controls->FirstChildElement("Button"); b != nullptr;
         b = b->NextSiblingElement("Button")) {
        buttons.push_back({ b->Attribute("name"), LayerButton(*b) });
    }
    // An icon stands on its page only with its web page's link.
    advertisingLinks.clear();
    gameInfo.LoadAdvertisementLinks();
    MoreGamesWidget panel("MoreGames", controls->FirstChildElement("MoreGames"));
    advertisingLinks.clear();
    const HandButtonSimple* web = panel.GetTryButton();
    ASSERT_NE(web, nullptr);
    const RectangleTexture* webPicture = Core::g_resourceManager.GetTexture("#ButtonNormalPicture");
    ASSERT_NE(webPicture, nullptr);
    const Point centre = web->GetPosition();
    buttons.push_back({ "TryMoreGames",
        { centre.x - webPicture->GetPictureWidth() / 2.0, centre.y - webPicture->GetPictureHeight() / 2.0,
            centre.x + webPicture->GetPictureWidth() / 2.0, centre.y + webPicture->GetPictureHeight() / 2.0 } });
    const RectangleTexture* framePicture = Core::g_resourceManager.GetTexture("#KLV_Frame");
    ASSERT_NE(framePicture, nullptr);
    ASSERT_FALSE(panel.GetPages().empty());
    for (const auto& page : panel.GetPages()) {
        EXPECT_FALSE(page.empty()) << "a page of the sample shows no icon";
        for (const auto& icon : page) {
            Box box;
            Box text;
            const Point anchor = icon->description->GetAnchor();
            TooltipBoxes(*icon->description, Point(icon->position.x + anchor.x, icon->position.y + anchor.y), box, text);
            const Box shaded { box.x0, box.y0 - kShadeDown, box.x1 + kShadeRight, box.y1 };
            const Box frame { static_cast<double>(icon->position.x), static_cast<double>(icon->position.y),
                static_cast<double>(icon->position.x + framePicture->GetPictureWidth()),
                static_cast<double>(icon->position.y + framePicture->GetPictureHeight()) };
            for (const auto& [name, rect] : buttons) {
                EXPECT_FALSE(Overlap(shaded, rect))
                    << "the description of " << icon->link << " " << Describe(shaded) << " meets " << name;
                EXPECT_FALSE(Overlap(frame, rect)) << "the icon of " << icon->link << " " << Describe(frame) << " meets " << name;
            }
        }
    }
}

// A widget that opens a tooltip under the pointer is drawn after every
// widget of its layer that the tooltip can reach, so that the tooltip lies
// over them: the screensaver options' thumbnails open theirs below the
// pointer, down to some 90 points under the row and 300 to its right.
TEST_F(ScreenLookTest, ThumbnailTooltipsAreDrawnOverTheButtonsTheyReach)
{
    LoadScreens();
    const tinyxml2::XMLElement* controls = ControlsOf("SSOptions");
    ASSERT_NE(controls, nullptr);
    const tinyxml2::XMLElement* list = controls->FirstChildElement("ImageList");
    ASSERT_NE(list, nullptr);
    const RectangleTexture* strip = Core::g_resourceManager.GetTexture("#SmallBackgrounds");
    ASSERT_NE(strip, nullptr);
    const tinyxml2::XMLElement* at = list->FirstChildElement("position");
    const double left = at->IntAttribute("x");
    const double top = 600 - at->IntAttribute("y");
    const double bottom = top - strip->GetPictureHeight();
    const Box reach { left, bottom - 90.0, left + strip->GetPictureWidth() + 300.0, top };
    std::vector<std::string> under;
    bool after = false;
    for (const tinyxml2::XMLElement* e = controls->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        if (e == list) {
            after = true;
        } else if (after && e->Name() == std::string("Button") && Overlap(reach, LayerButton(*e))) {
            under.push_back(e->Attribute("name"));
        }
    }
    EXPECT_TRUE(under.empty()) << "the thumbnails' tooltip is drawn under the buttons drawn after it:" << Listed(under);
}

} // namespace
} // namespace screenlook
