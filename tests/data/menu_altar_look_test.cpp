// How the main menu, the altar screen and the altar level look on the
// sample data, checked where a player would see a fault: the menu's sea
// items show (grass of no size or black bands draw nothing a player can
// call grass) and its fishes keep below the title, the right-hand column
// stands under the medallion on its plank, the bottom buttons and the tips
// keep off the frame's right side; the altar's paper and name plate keep
// clear of its frame and its slab, the sea floor behind the altar goes on
// from the water above it without a seam, the altar stands whole between the
// frame's sides, its tablets rest in its seats and its symbols in the cups
// of its slab, its weed grows clear of the seats; the altar level's tutorial
// windows open where they hide none of the slots, cells, paper or board they
// speak of.
#include "tests/data/data_picture.h"
#include "tests/data/loaded_sample_fixture.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "gui/controls/tooltip_helper.h"
#include "hidden/altar_level_panel.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_train_window.h"
#include "hidden/prepare_altar_level.h"
#include "menu/my_main_menu.h"
#include "menu/scroll_paper.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace sampledata::menualtarlook {

// A rectangle of the screen, y up, edges included.
struct ScreenArea {
    int x0, y0, x1, y1;
    bool Meets(const ScreenArea& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

std::ostream& operator<<(std::ostream& out, const ScreenArea& a)
{
    return out << "(" << a.x0 << ", " << a.y0 << ")..(" << a.x1 << ", " << a.y1 << ")";
}

// A picture of the resources with its opaque pixels, where a screen draws
// it (its lower-left corner, y up).
struct Placed {
    std::unique_ptr<RectangleTexture> picture;
    Point at;

    bool Opaque(int x, int y) const { return picture != nullptr && picture->HitTest(Point(x, y) - at); }
    ScreenArea Area() const
    {
        const Rect r = picture != nullptr ? picture->GetRect() : Rect();
        return { at.x, at.y, at.x + r.width - 1, at.y + r.height - 1 };
    }
    // Whether any opaque pixel lies in the area, looked at every `step`.
    bool OpaqueIn(const ScreenArea& a, int step = 2) const
    {
        for (int y = a.y0; y <= a.y1; y += step) {
            for (int x = a.x0; x <= a.x1; x += step) {
                if (Opaque(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }
};

// `alphaLimit`: the alpha above which a pixel counts (0: any that shows at
// all; a higher one leaves out faint shades round a picture).
Placed PlaceResource(const std::string& id, const Point& at, int alphaLimit = 0)
{
    const auto& list = Core::g_resourceManager.GetRectangleTextures();
    const auto entry = list.find(id.substr(1));
    EXPECT_NE(entry, list.end()) << id;
    Placed placed;
    placed.at = at;
    if (entry != list.end()) {
        placed.picture = std::make_unique<RectangleTexture>(entry->second.path, true);
        if (alphaLimit > 0) {
            placed.picture->SetAlphaLimit(alphaLimit);
            EXPECT_TRUE(placed.picture->Load(entry->second.path)) << id;
        }
    }
    return placed;
}

// An element's "x" and "y" child as written, and flipped (600 - y).
Point ChildPoint(const tinyxml2::XMLElement& element, const char* child)
{
    const tinyxml2::XMLElement* at = element.FirstChildElement(child);
    EXPECT_NE(at, nullptr) << child;
    return at != nullptr ? Point(at->IntAttribute("x"), at->IntAttribute("y")) : Point();
}

// A button of a scene's section where the menus place it: its normal
// picture's rectangle, the file giving its left edge and its bottom counted
// from the top of the screen. An empty area when its picture is missing.
ScreenArea ButtonArea(const tinyxml2::XMLElement& button)
{
    const RectangleTexture* face
        = Core::g_resourceManager.GetTexture(button.FirstChildElement("state")->Attribute("normal"));
    EXPECT_NE(face, nullptr) << button.Attribute("name");
    const Point at = ChildPoint(button, "position");
    const int w = face != nullptr ? face->GetPictureWidth() : 1;
    const int h = face != nullptr ? face->GetPictureHeight() : 1;
    return { at.x, 600 - at.y, at.x + w - 1, 600 - at.y + h - 1 };
}

// The altar's paper sheet at its height for a text and picture, with its
// rolls above and below it (their ends, which the paper draws from the
// sheet's left edge at the roll picture's whole width, aside).
ScreenArea SheetOf(const ScrollPaper& paper)
{
    const int half = static_cast<int>(paper.halfHeight);
    const int roll = paper.topRoll != nullptr ? paper.topRoll->GetPictureHeight() : 0;
    return { paper.x - 2, paper.y - half, paper.x + 207, paper.y + half + roll };
}

// The paper of the altar screen (or, `lower`, of the altar level) showing
// the text of that id with that picture.
ScreenArea SheetFor(bool lower, const std::string& textId, const std::string& picture)
{
    ScrollPaper paper(lower);
    paper.SetText(TextTable::GetFormattedText(textId), Core::g_resourceManager.GetTexture(picture));
    EXPECT_GT(paper.halfHeight, 20.0f) << textId;
    return SheetOf(paper);
}

class MenuAltarLookTest : public LoadedSampleDataTest {
protected:
    void SetUp() override
    {
        LoadedSampleDataTest::SetUp();
        ASSERT_EQ(m_scenes.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
        ASSERT_EQ(m_constants.LoadFile("GameplayConst.xml"), tinyxml2::XML_SUCCESS);
    }

    const tinyxml2::XMLElement& Section(const char* name) const
    {
        const tinyxml2::XMLElement* section = m_scenes.RootElement()->FirstChildElement(name);
        EXPECT_NE(section, nullptr) << name;
        return section != nullptr ? *section : *m_scenes.RootElement();
    }

    // The children of a container of the scene's section, in order.
    std::vector<const tinyxml2::XMLElement*> Children(const char* section, const char* container, const char* tag) const
    {
        std::vector<const tinyxml2::XMLElement*> out;
        const tinyxml2::XMLElement* list = Section(section).FirstChildElement(container);
        for (const tinyxml2::XMLElement* e = list != nullptr ? list->FirstChildElement(tag) : nullptr; e != nullptr;
             e = e->NextSiblingElement(tag)) {
            out.push_back(e);
        }
        return out;
    }

    // The altar's frame where the altar screen draws it, and its name plate.
    std::vector<Placed> AltarFrame() const
    {
        std::vector<Placed> frame;
        frame.push_back(PlaceResource("#AltarMenuLeft", Point(0, 0)));
        frame.push_back(PlaceResource("#AltarMenuTop", Point(133, 510)));
        frame.push_back(PlaceResource("#AltarMenuBottom", Point(24, 0)));
        const RectangleTexture* right = Core::g_resourceManager.GetTexture("#AltarMenuRight");
        EXPECT_NE(right, nullptr);
        frame.push_back(PlaceResource("#AltarMenuRight", Point(800 - (right != nullptr ? right->GetPictureWidth() : 0), 0)));
        return frame;
    }

    tinyxml2::XMLDocument m_scenes;
    tinyxml2::XMLDocument m_constants;
};

// The menu's sea shows its grass: a blade of no size ("scale" missing)
// draws nothing, and a "Shade" below one half turns bands of it black (or,
// the grey being a byte, white). Its fishes swim below the welcome line: a
// fish reaches 20 points either side of its path and up to 51 above it.
TEST_F(MenuAltarLookTest, TheMenusSeaShowsItsGrassAndKeepsItsFishesBelowTheTitle)
{
    const tinyxml2::XMLElement* welcome = m_constants.RootElement()->FirstChildElement("PosWelcomeInMainMenu");
    ASSERT_NE(welcome, nullptr);
    const int welcomeBottom = welcome->IntAttribute("y");
    int grasses = 0;
    int fishes = 0;
    const tinyxml2::XMLElement* background = Section("MainMenuFon").FirstChildElement("TownPlane");
    ASSERT_NE(background, nullptr);
    background = background->FirstChildElement("Background");
    ASSERT_NE(background, nullptr);
    for (const tinyxml2::XMLElement* item = background->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        const std::string type = item->Attribute("type") != nullptr ? item->Attribute("type") : "";
        if (type == "grass") {
            ++grasses;
            for (const char* needed : { "scale", "Shade", "timeScale", "amp1", "amp2" }) {
                EXPECT_NE(item->Attribute(needed), nullptr) << "a blade of grass without \"" << needed << "\"";
            }
            EXPECT_GE(item->FloatAttribute("scale"), 0.5f);
            EXPECT_GE(item->FloatAttribute("Shade"), 0.5f);
            EXPECT_LE(item->FloatAttribute("Shade"), 1.0f);
        } else if (type == "fish") {
            ++fishes;
            EXPECT_LT(item->FloatAttribute("endY") + 20.0f + 0.8f * 64.0f, static_cast<float>(welcomeBottom))
                << "a fish swims through the welcome line or the title";
            EXPECT_GE(item->FloatAttribute("startY") - 20.0f, 40.0f) << "a fish swims under the bottom plank";
        }
    }
    EXPECT_GE(grasses, 2);
    EXPECT_GE(fishes, 1);
}

// The right-hand buttons stand in a column under the medallion's middle (the
// plaque at (594, 390), where the menu draws it), on the plank of the
// frame's right side with some wood to their left.
TEST_F(MenuAltarLookTest, TheMenusColumnStandsUnderTheMedallionOnItsPlank)
{
    const Placed medallion = PlaceResource("#UnderStart", Point(594, 390));
    const Placed side = PlaceResource("#MainMenuRight", Point(446, 0));
    ASSERT_NE(medallion.picture, nullptr);
    const ScreenArea plaqueArea = medallion.Area();
    const int middleRow = (plaqueArea.y0 + plaqueArea.y1) / 2;
    int left = plaqueArea.x1;
    int right = plaqueArea.x0;
    for (int x = plaqueArea.x0; x <= plaqueArea.x1; ++x) {
        if (medallion.Opaque(x, middleRow)) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_LT(left, right);
    const double middle = (left + right + 1) / 2.0;
    int buttons = 0;
    for (const tinyxml2::XMLElement* button : Children("MyMainMenu", "Button", "ButtonRight")) {
        const char* name = button->Attribute("name");
        const ScreenArea rect = ButtonArea(*button);
        EXPECT_NEAR((rect.x0 + rect.x1 + 1) / 2.0, middle, 3.0) << name << " stands aside of the medallion's middle";
        const int y = (rect.y0 + rect.y1) / 2;
        EXPECT_TRUE(side.Opaque(rect.x0 - 8, y)) << name << " reaches the plank's edge";
        EXPECT_TRUE(side.Opaque(rect.x1 + 8, y)) << name;
        ++buttons;
    }
    EXPECT_EQ(buttons, 10);
}

// The altar's and the profile's buttons on the menu's bottom plank stand
// apart, and clear of the right side's plank by a few points of water.
TEST_F(MenuAltarLookTest, TheMenusBottomButtonsKeepOffTheRightSide)
{
    const Placed side = PlaceResource("#MainMenuRight", Point(446, 0));
    std::vector<ScreenArea> areas;
    for (const char* tag : { "ButtonAltar", "ButtonProfile" }) {
        const std::vector<const tinyxml2::XMLElement*> buttons = Children("MyMainMenu", "Button", tag);
        ASSERT_EQ(buttons.size(), 1u) << tag;
        const ScreenArea rect = ButtonArea(*buttons.front());
        for (int y = rect.y0; y <= rect.y1; ++y) {
            ASSERT_FALSE(side.Opaque(rect.x1 + 4, y)) << tag << " " << rect << " reaches the right side at " << y;
        }
        areas.push_back(rect);
    }
    EXPECT_FALSE(ScreenArea({ areas[0].x0 - 4, areas[0].y0, areas[0].x1 + 4, areas[0].y1 }).Meets(areas[1]))
        << areas[0] << " and " << areas[1];
}

// The screensaver's and the more-games tips, made as the menu makes them,
// keep their box and its shade (10 points right of it) off the plank of the
// frame's right side. (The altar's tip stands at the left frame's edge
// where the menu places it.)
TEST_F(MenuAltarLookTest, TheMenusTipsKeepOffTheRightSideOfTheFrame)
{
    const Placed side = PlaceResource("#MainMenuRight", Point(446, 0));
    gameInfo.LoadGameplayConst();
    MyMainMenu menu("MyMainMenu", nullptr);
    gameInfo.setStage(3);
    gameInfo.SetFirstInitMainMenuIsPassed();
    const struct {
        const char* tip;
        int shownSS;
        bool moreGames;
    } tips[] = { { "the screensaver tip", 0, false }, { "the more-games tip", 3, true } };
    for (const auto& t : tips) {
        SCOPED_TRACE(t.tip);
        gameInfo.SetNeedShowAltarTip(false);
        gameInfo.setNumShowSS(t.shownSS);
        gameInfo.SetNeedShowKLVTip(t.moreGames);
        menu.AcceptMessage(Message("InitMainMenu"));
        const TooltipHelper* tip = t.moreGames ? menu.KLVTip() : menu.SSTip();
        ASSERT_NE(tip, nullptr);
        const Point at = tip->GetAnchor();
        const ScreenArea shaded { at.x, at.y - 15, at.x + tip->GetWidth() + 10, at.y + tip->GetHeight() };
        EXPECT_FALSE(side.OpaqueIn(shaded, 1)) << "the tip " << shaded << " lies on the frame";
    }
}

// The altar screen's paper, at the height of each text it shows, and its
// name plate stand clear of the frame's planks and of the altar's slab.
TEST_F(MenuAltarLookTest, TheAltarsPaperAndNamePlateKeepClearOfItsFrameAndSlab)
{
    std::vector<ScreenArea> sheets { SheetFor(false, "ScrollAltarText", "#AltarScroll") };
    for (const tinyxml2::XMLElement* stone : Children("MainMenuFon", "Stone", "Stone")) {
        sheets.push_back(SheetFor(false, stone->Attribute("text"), stone->Attribute("texScroll")));
    }
    const Placed plate = PlaceResource("#CountryName0", Point(609, 470));
    // The slab's own faint shade round it may lie under the paper.
    const Placed altar = PlaceResource("#Altar", Point(0, 0), 100);
    for (const Placed& plank : AltarFrame()) {
        for (const ScreenArea& sheet : sheets) {
            EXPECT_FALSE(plank.OpaqueIn(sheet)) << "the frame reaches under the paper " << sheet;
        }
        const ScreenArea p = plate.Area();
        for (int y = p.y0; y <= p.y1; y += 2) {
            for (int x = p.x0; x <= p.x1; x += 2) {
                ASSERT_FALSE(plate.Opaque(x, y) && plank.Opaque(x, y)) << "the name plate lies on the frame at " << x
                                                                        << ", " << y;
            }
        }
    }
    for (const ScreenArea& sheet : sheets) {
        EXPECT_FALSE(altar.OpaqueIn(sheet)) << "the paper " << sheet << " covers the altar";
    }
}

// The altar stands whole in the frame's opening: none of its stone (its
// faint shade on the sand aside) runs under the frame's sides, and it ends as
// far from the one side as from the other, so that neither end looks cut off.
TEST_F(MenuAltarLookTest, TheAltarStandsWholeBetweenTheFramesSides)
{
    const Placed altar = PlaceResource("#Altar", Point(0, 0), 200);
    ASSERT_NE(altar.picture, nullptr);
    const std::vector<Placed> frame = AltarFrame();
    ASSERT_EQ(frame.size(), 4u);
    const Placed& left = frame[0];
    const Placed& right = frame[3];
    const ScreenArea a = altar.Area();
    int first = a.x1;
    int last = a.x0;
    for (int y = a.y0; y <= a.y1; ++y) {
        for (int x = a.x0; x <= a.x1; ++x) {
            if (!altar.Opaque(x, y)) {
                continue;
            }
            first = std::min(first, x);
            last = std::max(last, x);
            ASSERT_FALSE(left.Opaque(x, y) || right.Opaque(x, y)) << "the altar runs under the frame at " << x << ", "
                                                                  << y;
        }
    }
    ASSERT_LT(first, last) << "no stone in the altar's picture";
    // The sides' inner edges, in a row where the altar stands.
    int leftEdge = 0;
    while (leftEdge < 400 && left.Opaque(leftEdge + 1, a.y1)) {
        ++leftEdge;
    }
    int rightEdge = 799;
    while (rightEdge > 400 && right.Opaque(rightEdge - 1, a.y1)) {
        --rightEdge;
    }
    EXPECT_NEAR(first - leftEdge, rightEdge - last, 4) << "the altar x " << first << ".." << last
                                                       << " between the frame's sides at " << leftEdge << " and "
                                                       << rightEdge;
}

// On the way down to the altar the sea floor's water rises into view under
// the deep water above it (drawn from 550 up, the floor from 0, each 600
// high): the floor's top row goes on from the row of the water above that it
// meets, with no seam across the screen.
TEST_F(MenuAltarLookTest, TheSeaFloorGoesOnFromTheWaterAboveWithoutASeam)
{
    OwnedDecodeBuffers floorBuffers;
    OwnedDecodeBuffers aboveBuffers;
    const Picture floor = ReadPicture(sampledata::PathOfTexture("AltarFon"), floorBuffers.View());
    const Picture above = ReadPicture(sampledata::PathOfTexture("FonSeaBetween"), aboveBuffers.View());
    ASSERT_EQ(floor.height, 600);
    ASSERT_EQ(above.height, 600);
    ASSERT_EQ(floor.width, above.width);
    // Rows counted from the bottom of the screen: the floor's top row lies
    // at 599, over the water above's lowest 50 rows; its row 50 lies at 600.
    const int floorTop = floor.height - 1;
    const int aboveRow = floor.height - 550;
    for (int c = 0; c < 3; ++c) {
        double difference = 0.0;
        for (int x = 0; x < floor.width; ++x) {
            difference += std::abs(floor.At(x, floorTop)[c] - above.At(x, aboveRow)[c]);
        }
        EXPECT_LT(difference / floor.width, 5.0) << "channel " << c << " steps across the seam";
    }
}

// The altar screen's buttons stand on its top board, and "map" under the
// point (283, 550) where the altar's arrow points at it.
TEST_F(MenuAltarLookTest, TheAltarsButtonsStandOnItsTopBoard)
{
    const Placed board = PlaceResource("#AltarMenuTop", Point(133, 510));
    int buttons = 0;
    for (const tinyxml2::XMLElement* button : Children("MainMenuFon", "Button", "ButtonAltar")) {
        const char* name = button->Attribute("name");
        const ScreenArea rect = ButtonArea(*button);
        for (const Point& corner : { Point(rect.x0, rect.y0), Point(rect.x1, rect.y0), Point(rect.x0, rect.y1),
                 Point(rect.x1, rect.y1) }) {
            EXPECT_TRUE(board.Opaque(corner.x, corner.y)) << name << " " << rect << " reaches off the board";
        }
        if (std::string(name) == "map") {
            EXPECT_TRUE(rect.Meets({ 283, 550, 283, 550 })) << "the altar's arrow points beside " << rect;
            EXPECT_NEAR((rect.x0 + rect.x1) / 2.0, 283.0, 2.0);
        }
        ++buttons;
    }
    EXPECT_EQ(buttons, 2);
}

// The tablets rest in the seats of the altar (every opaque pixel of a
// tablet lies on the altar, not on the sand), each slot's hint lies on its
// tablet's seat, and the tablets' symbols light in the cups carved for them
// on the slab, apart from each other and clear of the paper.
TEST_F(MenuAltarLookTest, TheAltarsTabletsRestInItsSeatsAndItsSymbolsOnItsSlab)
{
    const Placed altar = PlaceResource("#Altar", Point(0, 0));
    const ScreenArea sheet = SheetFor(false, "ScrollAltarText", "#AltarScroll");
    const std::vector<const tinyxml2::XMLElement*> stones = Children("MainMenuFon", "Stone", "Stone");
    const std::vector<const tinyxml2::XMLElement*> tips = Children("MainMenuFon", "SlotToolTips", "ToolTips");
    ASSERT_EQ(stones.size(), 7u);
    ASSERT_EQ(tips.size(), 7u);
    std::vector<Placed> symbols;
    for (const tinyxml2::XMLElement* stone : stones) {
        const int number = stone->IntAttribute("Number");
        SCOPED_TRACE(number);
        const Point written = ChildPoint(*stone, "position");
        const Placed tablet = PlaceResource(stone->Attribute("texture"), Point(written.x, 600 - written.y));
        const ScreenArea a = tablet.Area();
        for (int y = a.y0; y <= a.y1; y += 2) {
            for (int x = a.x0; x <= a.x1; x += 2) {
                ASSERT_FALSE(tablet.Opaque(x, y) && !altar.Opaque(x, y)) << "the tablet lies off the altar at " << x
                                                                          << ", " << y;
            }
        }
        ASSERT_LT(number, 7);
        EXPECT_EQ(ChildPoint(*tips[static_cast<size_t>(number)], "Position"), Point(a.x0, a.y0))
            << "the slot's hint lies elsewhere than its seat";

        const Point mark = ChildPoint(*stone, "posSimvol");
        symbols.push_back(PlaceResource(stone->Attribute("texSimvol"), Point(mark.x, 600 - mark.y)));
        const Placed& symbol = symbols.back();
        const ScreenArea s = symbol.Area();
        EXPECT_FALSE(s.Meets(sheet)) << "the symbol " << s << " lies under the paper";
        for (int y = s.y0; y <= s.y1; ++y) {
            for (int x = s.x0; x <= s.x1; ++x) {
                ASSERT_FALSE(symbol.Opaque(x, y) && !altar.Opaque(x, y)) << "the symbol lies off the slab at " << x
                                                                          << ", " << y;
            }
        }
    }
    // Each symbol lights in a cup carved for it: the slab under its centre
    // is darker than the slab between it and its neighbour.
    const auto& list = Core::g_resourceManager.GetRectangleTextures();
    const auto entry = list.find("Altar");
    ASSERT_NE(entry, list.end());
    OwnedDecodeBuffers buffers;
    const Picture stone = ReadPicture(entry->second.path, buffers.View());
    ASSERT_EQ(stone.height, 360);
    const auto shade = [&stone](int x, int y) {
        const uint8_t* p = stone.At(x, y);
        return p[0] + p[1] + p[2];
    };
    for (size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        const ScreenArea a = symbols[i].Area();
        const ScreenArea b = symbols[i + 1 < symbols.size() ? i + 1 : i - 1].Area();
        const int cx = (a.x0 + a.x1) / 2;
        const int cy = (a.y0 + a.y1) / 2;
        const int between = (cx + (b.x0 + b.x1) / 2) / 2;
        EXPECT_LT(shade(cx, cy) + 40, shade(between, cy)) << "no cup under the symbol at " << cx << ", " << cy;
    }
    for (size_t i = 0; i < symbols.size(); ++i) {
        for (size_t j = i + 1; j < symbols.size(); ++j) {
            const ScreenArea a = symbols[i].Area();
            for (int y = a.y0; y <= a.y1; ++y) {
                for (int x = a.x0; x <= a.x1; ++x) {
                    ASSERT_FALSE(symbols[i].Opaque(x, y) && symbols[j].Opaque(x, y)) << "symbols " << i << " and " << j;
                }
            }
        }
    }
}

// The altar screen's weed, as far as its sway takes it (its lean of up to
// half a point a band over 24 bands to the right, and "amp1" and a little
// more either way), grows clear of the seats, which the tablets fill, and
// of the slab and the pillar; its shading keeps to greys of 40 % or more.
TEST_F(MenuAltarLookTest, TheAltarsWeedGrowsClearOfTheSeatsAndTheSlab)
{
    const Placed altar = PlaceResource("#Altar", Point(0, 0));
    std::vector<ScreenArea> seats;
    for (const tinyxml2::XMLElement* tip : Children("MainMenuFon", "SlotToolTips", "ToolTips")) {
        const Point at = ChildPoint(*tip, "Position");
        seats.push_back({ at.x + 6, at.y + 6, at.x + 57, at.y + 57 });
    }
    ASSERT_EQ(seats.size(), 7u);
    std::vector<const tinyxml2::XMLElement*> grasses = Children("MainMenuFon", "WaterGrass", "WaterGrass");
    for (const tinyxml2::XMLElement* back : Children("MainMenuFon", "GrassBack", "WaterGrass")) {
        grasses.push_back(back);
    }
    ASSERT_GE(grasses.size(), 2u);
    for (const tinyxml2::XMLElement* grass : grasses) {
        const Point written = ChildPoint(*grass, "Position");
        SCOPED_TRACE(std::to_string(written.x) + ", " + std::to_string(written.y));
        EXPECT_GE(grass->FloatAttribute("Shade"), 0.7f);
        const Placed blade = PlaceResource(grass->Attribute("tex"), Point(written.x, 599 - written.y));
        ASSERT_NE(blade.picture, nullptr);
        const ScreenArea picture = blade.Area();
        int first = picture.x1;
        int last = picture.x0;
        for (int y = picture.y0; y <= picture.y1; ++y) {
            for (int x = picture.x0; x <= picture.x1; ++x) {
                if (blade.Opaque(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        const int sway = static_cast<int>(std::ceil(grass->FloatAttribute("amp1") + 0.75f));
        const int amp2 = static_cast<int>(std::ceil(grass->FloatAttribute("amp2") + 0.75f));
        const ScreenArea reach { first - sway, picture.y0, last + 12 + sway, picture.y1 + amp2 };
        for (const ScreenArea& seat : seats) {
            EXPECT_FALSE(reach.Meets(seat)) << "the weed " << reach << " sways over the seat " << seat;
        }
        // The slab and the pillar: the altar above its step's top.
        const ScreenArea above { reach.x0, std::max(reach.y0, 176), reach.x1, reach.y1 };
        if (above.y0 <= above.y1) {
            EXPECT_FALSE(altar.OpaqueIn(above)) << "the weed " << reach << " sways over the slab or the pillar";
        }
    }
}

// The altar level's first-visit tutorial windows, laid out as they lay
// themselves out, with their shade (8 points right, 12 down): inside the
// frame's opening, under the top board, and clear of the slots, the cells
// of the artefacts, the paper, the altar's hole, the title and the menu
// button; no arrow is drawn over its own window.
TEST_F(MenuAltarLookTest, TheAltarLevelsTutorialWindowsHideNothingTheyTalkAbout)
{
    gameInfo.LoadLevelLists();
    const tinyxml2::XMLElement* element = LayerControl("PrepareAltarLevel", "PrepareAltarLevel");
    ASSERT_NE(element, nullptr);
    auto level = std::make_unique<PrepareAltarLevel>("GameField", element);
    level->InitLevel();

    std::vector<ScreenArea> keepClear;
    for (const ArtefactPanel::CellPtr& cell : level->GetArtefactPanel().GetCells()) {
        const Point at = cell->GetPosition();
        keepClear.push_back({ at.x, at.y, at.x + 55, at.y + 55 });
    }
    ASSERT_EQ(keepClear.size(), 2u);
    keepClear.push_back(SheetOf(level->GetAltarPanel().GetScroll()));
    const Placed hole = PlaceResource("#AltarHole", Point(431, 246));
    keepClear.push_back(hole.Area());
    const ISpyConstants& constants = level->GetConstants();
    const RectangleTexture* title = Core::g_resourceManager.GetTexture(constants.GetString("TitleTextureId"));
    ASSERT_NE(title, nullptr);
    const Point titleAt = level->GetAltarPanel().GetTitlePos();
    keepClear.push_back({ titleAt.x, titleAt.y, titleAt.x + title->GetPictureWidth(), titleAt.y + title->GetPictureHeight() });
    const RectangleTexture* button = Core::g_resourceManager.GetTexture("#AltarMenuNormal");
    ASSERT_NE(button, nullptr);
    const Point buttonAt = constants.GetPoint("ButtonMenuPos");
    keepClear.push_back({ buttonAt.x - button->GetPictureWidth() / 2, buttonAt.y - button->GetPictureHeight() / 2,
        buttonAt.x + button->GetPictureWidth() / 2, buttonAt.y + button->GetPictureHeight() / 2 });
    const ISpyLevelFile scene(PrepareAltarLevel::kLevelFile);
    const ISpyPictureList& pictures = scene.GetPictures();
    ASSERT_GT(pictures.GetCount(), 0);
    const Placed board = PlaceResource("#AltarMenuTop", Point(133, 510));

    int windows = 0;
    for (const char* layer :
        { "Train-Prepare-Hello", "Train-Prepare-Items", "Train-Prepare-Slots", "Train-Prepare-Drag", "Train-Prepare-Use" }) {
        SCOPED_TRACE(layer);
        const tinyxml2::XMLElement* control = LayerControl(layer, "ISpyTrainWindow");
        ASSERT_NE(control, nullptr);
        ISpyTrainWindow window("TrainWindow", control);
        window.AcceptMessage(Message("Init"));
        ASSERT_GT(window.GetWindowWidth(), 0);
        const Point corner = window.GetCorner();
        const ScreenArea frame { corner.x, corner.y, corner.x + window.GetWindowWidth(),
            corner.y + window.GetWindowHeight() };
        const ScreenArea shaded { frame.x0, frame.y0 - 12, frame.x1 + 8, frame.y1 };
        EXPECT_GE(shaded.x0, 24);
        EXPECT_LE(shaded.x1, 784);
        EXPECT_GE(shaded.y0, 40);
        EXPECT_FALSE(board.OpaqueIn(shaded)) << "the window " << shaded << " lies on the top board";
        for (const ScreenArea& area : keepClear) {
            EXPECT_FALSE(shaded.Meets(area)) << "the window " << shaded << " covers " << area;
        }
        for (int i = 0; i < pictures.GetCount(); ++i) {
            const ISpyPicture& picture = *pictures.Get(i);
            for (int y = shaded.y0; y <= shaded.y1; y += 2) {
                for (int x = shaded.x0; x <= shaded.x1; x += 2) {
                    ASSERT_FALSE(picture.HitTest(Point(x, y)))
                        << "the window covers " << picture.GetAttribute("objectId") << " at " << x << ", " << y;
                }
            }
        }
        // The arrow's picture, (-32, -6, 64, 64) round its point, bouncing
        // back along its way by up to 8 points and widened by up to a
        // tenth, turned as its direction says.
        const std::vector<Point>& arrows = window.GetArrowPoints();
        for (size_t a = 0; a < arrows.size(); ++a) {
            const std::string& direction = window.GetArrowDirections()[a];
            const double turn = (direction == "left" ? -90.0 : direction == "up-right" ? 135.0 : 0.0) * 3.14159265358979 / 180.0;
            for (int y = frame.y0; y <= frame.y1; y += 2) {
                for (int x = frame.x0; x <= frame.x1; x += 2) {
                    const double dx = x - arrows[a].x;
                    const double dy = y - arrows[a].y;
                    const double u = dx * std::cos(turn) + dy * std::sin(turn);
                    const double v = -dx * std::sin(turn) + dy * std::cos(turn);
                    ASSERT_FALSE(std::fabs(u) <= 32.0 * 1.2 && v >= -6.0 && v <= 66.0)
                        << "the arrow at " << arrows[a].x << ", " << arrows[a].y << " lies over its window at " << x
                        << ", " << y;
                }
            }
        }
        ++windows;
    }
    EXPECT_EQ(windows, 5);
    level.reset();
    gameInfo.ClearSavedData();
}

} // namespace sampledata::menualtarlook
