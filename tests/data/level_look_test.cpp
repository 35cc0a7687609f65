// How the sample levels look, checked on the built data as a player sees
// them: the silhouette of an artefact not yet assembled stays inside the
// recess of its panel cell; the match-3 field's captions and warnings stay
// between the side panels, and the time bonus's "+N" inside the window; the
// score stands on the bare stone of the side panel, clear of the artefact's
// card above it, and the hidden-object level's score on even stone; the hint
// button's plate lies whole inside the window; the bonus quest's crystal and
// its count stand in the recess of its panel, and its paper shows the
// crystal in the colour of its pieces.
#include "tests/data/data_picture.h"
#include "tests/data/sample_data_support.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "engine/render/font.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/font_metrics.h"
#include "engine/render/image_loader.h"
#include "gui/gui_manager.h"
#include "gui/text_table.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace levellook {
namespace {

using sampledata::DataFolderTest;
using sampledata::PathOfTexture;
using sampledata::Picture;

// The view of the field between the side panels: the left panel is 200
// points wide, the right panel's gold edge starts at 748.
constexpr double kFieldLeft = 200.0;
constexpr double kFieldRight = 748.0;
// An artefact panel cell's rim, round its recess.
constexpr int kCellRim = 5;

// The luminance of a pixel, 0 dark .. 1 white.
double LuminanceAt(const Picture& picture, int x, int y)
{
    const uint8_t* p = picture.At(x, y);
    return (0.2126 * p[2] + 0.7152 * p[1] + 0.0722 * p[0]) / 255.0;
}

// A text printed centred on a point at scale 1: its ink's left and right
// ends from that point, as the glyph quads put them.
struct Ink {
    double left = 0.0;
    double right = 0.0;
};

class LevelLookTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ImageLoader::SetDecodeBuffers(m_buffers.View());
        m_texts.LoadText("Text.xml");
        m_texts.PublishTextTable();
    }
    void TearDown() override
    {
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        DataFolderTest::TearDown();
    }

    Picture Read(const std::string& path) { return sampledata::ReadPicture(path, m_buffers.View()); }

    // The first control of a layer of a layer file, or null.
    static const tinyxml2::XMLElement* FirstControlOf(const tinyxml2::XMLDocument& layers, const char* layerName)
    {
        for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
             layer = layer->NextSiblingElement("Layer")) {
            const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
            if (layer->Attribute("name", layerName) && controls != nullptr) {
                return controls->FirstChildElement();
            }
        }
        return nullptr;
    }

    // The ink of a text in a font of the data folder, centred on 0.
    static Ink InkOf(const std::string& text, const std::string& fontName)
    {
        FontMetrics metrics;
        EXPECT_TRUE(ReadFontMetrics(FontMetricsPath(fontName), metrics)) << fontName;
        const DeviceFont font = BuildDeviceFont(metrics, 1024, 1024, Font::kDefaultTrack, Font::kNoSpaceSize);
        GlyphBuffer glyphs;
        FillGlyphBuffer(font, text, 0xFFFFFFFFu, glyphs);
        EXPECT_GT(glyphs.glyphCount, 0) << text;
        double left = 1e9;
        double right = -1e9;
        for (int i = 0; i < glyphs.glyphCount * GlyphBuffer::kVerticesPerGlyph; ++i) {
            left = std::min(left, static_cast<double>(glyphs.vertices[i].x) + font.xOffset);
            right = std::max(right, static_cast<double>(glyphs.vertices[i].x) - font.xOffset);
        }
        const double half = glyphs.penWidth / 2.0;
        return { left - half, right - half };
    }

    // The points a text shows on the screen, y up, printed as the game
    // prints it: centred on x, its cell's foot on y or, centred
    // vertically, its cell's middle; a point shows where its glyph's
    // picture is more than a quarter opaque.
    std::vector<Point> InkPoints(
        const std::string& text, const std::string& fontName, Point at, float scale, bool centreVertically)
    {
        FontMetrics metrics;
        EXPECT_TRUE(ReadFontMetrics(FontMetricsPath(fontName), metrics)) << fontName;
        std::string picturePath = FontMetricsPath(fontName);
        picturePath.replace(picturePath.size() - 3, 3, "png");
        const Picture atlas = Read(picturePath);
        std::vector<Point> points;
        if (atlas.width == 0) {
            return points;
        }
        const DeviceFont font
            = BuildDeviceFont(metrics, atlas.width, atlas.height, Font::kDefaultTrack, Font::kNoSpaceSize);
        GlyphBuffer glyphs;
        FillGlyphBuffer(font, text, 0xFFFFFFFFu, glyphs);
        const TextOrigin origin
            = PrintStringOrigin(at.x, at.y, scale, 2, centreVertically, glyphs.penWidth, font.baselineHeight);
        for (int g = 0; g < glyphs.glyphCount; ++g) {
            const Platform::GfxVertex* quad = &glyphs.vertices[static_cast<size_t>(g) * GlyphBuffer::kVerticesPerGlyph];
            // Corners 0 and 5: the lower left and the upper right.
            const int u0 = static_cast<int>(std::lround(quad[0].u * atlas.width));
            const int u1 = static_cast<int>(std::lround(quad[5].u * atlas.width));
            const int v0 = static_cast<int>(std::lround(quad[0].v * atlas.height));
            const int v1 = static_cast<int>(std::lround(quad[5].v * atlas.height));
            for (int y = std::max(v0, 0); y < std::min(v1, atlas.height); ++y) {
                for (int x = std::max(u0, 0); x < std::min(u1, atlas.width); ++x) {
                    if (atlas.Alpha(x, y) > 64) {
                        points.emplace_back(
                            static_cast<int>(std::lround(origin.x + scale * (quad[0].x + static_cast<float>(x - u0)))),
                            static_cast<int>(std::lround(origin.y + scale * static_cast<float>(y - v0))));
                    }
                }
            }
        }
        EXPECT_FALSE(points.empty()) << text;
        return points;
    }

private:
    OwnedDecodeBuffers m_buffers;
    Core::GUIManager m_texts;
};

// An artefact whose pieces are not all found shows, in its cell, the cell's
// "off" picture and over it the artefact's "smallSubstr.png" from the cell's
// corner, shifted by the artefact's "smallSubstrX"/"smallSubstrY": every
// silhouette stays inside the cell's recess, never on its rim or beyond it.
TEST_F(LevelLookTest, SilhouettesStayInsideTheirCellsRecess)
{
    const Picture cell = Read("Textures\\Artefacts\\Panel\\cell_off.png");
    ASSERT_GT(cell.width, 2 * kCellRim);
    tinyxml2::XMLDocument catalogue;
    ASSERT_EQ(catalogue.LoadFile("Artefact.xml"), tinyxml2::XML_SUCCESS);
    int checked = 0;
    for (const tinyxml2::XMLElement* artefact = catalogue.RootElement()->FirstChildElement("Artefact");
         artefact != nullptr; artefact = artefact->NextSiblingElement("Artefact")) {
        if (artefact->Attribute("isPrepareLevel", "true")) {
            continue;
        }
        const std::string path = artefact->Attribute("path");
        SCOPED_TRACE(path);
        const Picture silhouette = Read(path + "smallSubstr.png");
        const int dx = artefact->IntAttribute("smallSubstrX", 0);
        const int dy = artefact->IntAttribute("smallSubstrY", 0);
        int outside = 0;
        for (int y = 0; y < silhouette.height; ++y) {
            for (int x = 0; x < silhouette.width; ++x) {
                const int cx = x + dx;
                const int cy = y + dy;
                if (silhouette.Alpha(x, y) > 8
                    && (cx < kCellRim || cy < kCellRim || cx >= cell.width - kCellRim || cy >= cell.height - kCellRim)) {
                    ++outside;
                }
            }
        }
        EXPECT_EQ(outside, 0) << "pixels of the silhouette on the cell's rim or beyond it";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The texts the match-3 field prints over its field, where and how large
// the field prints them while they are fully shown: the time warning
// (centred on x 500, 1.03 times its size at the most), the lost life's
// caption (on x 537 with its shadow 1.2 times as large), and the end words
// letter by letter (on x 490 at 0.68 of their size, 3 points between
// letters). Each stays between the side panels.
TEST_F(LevelLookTest, FieldCaptionsStayBetweenTheSidePanels)
{
    const struct {
        const char* textId;
        const char* font;
        double centre;
        double scale;
        bool spacedLetters;
    } captions[] = {
        { "HarryUpTimeIsOut", "TimeIsOut", 500.0, 1.03, false },
        { "YouLoseLife", "ActiveFont", 537.0, 1.2, false },
        { "LevelComplete", "LevelComplete", 490.0, 0.68, true },
        { "TimeIsOut", "LevelComplete", 490.0, 0.68, true },
    };
    for (const auto& caption : captions) {
        const std::string text = TextTable::GetText(caption.textId);
        SCOPED_TRACE(std::string(caption.textId) + ": " + text);
        ASSERT_FALSE(text.empty());
        Ink ink = InkOf(text, caption.font);
        if (caption.spacedLetters) {
            const double spread = 3.0 * static_cast<double>(text.size() - 1) / 2.0;
            ink = { ink.left - spread, ink.right + spread };
        }
        EXPECT_GE(caption.centre + caption.scale * ink.left, kFieldLeft);
        EXPECT_LE(caption.centre + caption.scale * ink.right, kFieldRight);
    }
}

// A won level drains its time into "+N" labels of the font "ActiveFont",
// centred on x 770 over the time bar and grown to 1.1 times their size at
// the most, N being the constant "TimeBonus": each stays inside the window.
TEST_F(LevelLookTest, TimeBonusPointsStayInsideTheWindow)
{
    tinyxml2::XMLDocument constants;
    ASSERT_EQ(constants.LoadFile("GameplayConst.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* step = constants.RootElement()->FirstChildElement("TimeBonus");
    ASSERT_NE(step, nullptr);
    const std::string label = "+" + std::to_string(static_cast<int>(step->FloatAttribute("value")));
    const Ink ink = InkOf(label, "ActiveFont");
    EXPECT_LE(770.0 + 1.1 * ink.right, 800.0) << label;
}

// The country's name and its round's line under it, as each screen prints
// them on its plate: the map from fixed points (the name's foot at
// (675, 540) in "CountryName", the round's 13 points lower in
// "TextInPanel17"), the hidden-object level and the bonus quest from
// "PanelTitlePos" (the round's foot 13 points under the name's), the match-3
// field centred on it (the name narrowed to 160 points at the most, the
// round in "TextInPanel20" 20 points lower). For every country and round,
// wherever a letter of the name stands over a letter of the round, at least
// three clear rows lie between them.
TEST_F(LevelLookTest, TheCountrysNameAndItsRoundStandApartOnTheirPlates)
{
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const auto layerConstants = [&layers](const char* layerName) -> const tinyxml2::XMLElement* {
        const tinyxml2::XMLElement* control = FirstControlOf(layers, layerName);
        return control != nullptr ? control->FirstChildElement("Constants") : nullptr;
    };
    tinyxml2::XMLDocument fieldFile;
    ASSERT_EQ(fieldFile.LoadFile("GameConstants.xml"), tinyxml2::XML_SUCCESS);
    const ISpyConstants hidden(layerConstants("ISpyFieldControl"), "GameplayConst.xml", "HiddenObject");
    const ISpyConstants quest(layerConstants("ISpyBonusField"), "GameplayConst.xml", "Quest");
    const ISpyConstants field(fieldFile.RootElement()->FirstChildElement("Constants"), "GameplayConst.xml", "Common");

    constexpr int kRoundDrop = 13;
    struct Plate {
        const char* screen;
        Point name;
        Point round;
        const char* roundFont;
        bool centred;
        int widest;
    };
    const Point hiddenTitle = hidden.GetPoint("PanelTitlePos");
    const Point questTitle = quest.GetPoint("PanelTitlePos");
    const Point fieldTitle = field.GetPoint("PanelTitlePos");
    const Plate plates[] = {
        { "the map", Point(675, 540), Point(675, 527), "TextInPanel17", false, 0 },
        { "the hidden-object level", hiddenTitle, hiddenTitle - Point(0, kRoundDrop), "TextInPanel17", false, 0 },
        { "the bonus quest", questTitle, questTitle - Point(0, kRoundDrop), "TextInPanel17", false, 0 },
        { "the match-3 field", fieldTitle, fieldTitle - Point(0, 20), "TextInPanel20", true, 160 },
    };
    FontMetrics nameMetrics;
    ASSERT_TRUE(ReadFontMetrics(FontMetricsPath("CountryName"), nameMetrics));
    const DeviceFont nameFont = BuildDeviceFont(nameMetrics, 1024, 1024, Font::kDefaultTrack, Font::kNoSpaceSize);
    for (const Plate& plate : plates) {
        SCOPED_TRACE(plate.screen);
        for (int stage = 1; stage <= 7; ++stage) {
            const std::string name = TextTable::GetText("Country" + std::to_string(stage));
            ASSERT_FALSE(name.empty());
            const int width = MeasureTextWidth(nameFont, name, nullptr);
            const float scale
                = plate.widest > 0 && width > plate.widest ? static_cast<float>(plate.widest) / static_cast<float>(width) : 1.0f;
            // The lowest ink of the name in each column.
            std::vector<int> lowest(800, 10000);
            for (const Point& p : InkPoints(name, "CountryName", plate.name, scale, plate.centred)) {
                if (p.x >= 0 && p.x < 800) {
                    lowest[static_cast<size_t>(p.x)] = std::min(lowest[static_cast<size_t>(p.x)], p.y);
                }
            }
            for (int round = 1; round <= 9; ++round) {
                const std::string line = TextTable::GetText("Round") + " " + std::to_string(round);
                int gap = 10000;
                for (const Point& p : InkPoints(line, plate.roundFont, plate.round, 1.0f, plate.centred)) {
                    for (int x = std::max(p.x - 1, 0); x <= std::min(p.x + 1, 799); ++x) {
                        gap = std::min(gap, lowest[static_cast<size_t>(x)] - p.y - 1);
                    }
                }
                EXPECT_GE(gap, 3) << name << " over \"" << line << "\"";
            }
        }
    }
}

// The score, right-aligned on x 185 with its middle 303 points above the
// screen's foot in the font "ScoreBig", at most 90 points wide, stands on
// the side panel's bare stone: as light there as the stone just under the
// title plaque, not in the darker recess of the artefact's card.
TEST_F(LevelLookTest, TheScoreStandsOnTheSidePanelsBareStone)
{
    const Picture panel = Read("Textures\\Match3\\left_panel.png");
    ASSERT_EQ(panel.height, 600);
    FontMetrics score;
    ASSERT_TRUE(ReadFontMetrics(FontMetricsPath("ScoreBig"), score));
    const int half = (score.lineHeight + 1) / 2;
    auto mean = [&panel](int x0, int x1, int y0, int y1) {
        double sum = 0.0;
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                sum += LuminanceAt(panel, x, y);
                ++count;
            }
        }
        return sum / count;
    };
    // Screen rows y up, as the picture stands from the screen's foot.
    const double underScore = mean(95, 185, 303 - half, 303 + half);
    const double bareStone = mean(95, 185, 600 - 96, 600 - 82);
    EXPECT_GT(underScore, 0.85 * bareStone);
}

// The artefact panel of an element (the child "AssembledArtefacts" of a
// layer's control or of the field's constants) and the lower left corners
// of the cells it lays out for the player's stage (or bonus chest), as the
// level fills it.
std::vector<Point> StageCells(const tinyxml2::XMLElement* panel)
{
    const ArtefactPanel layout(panel, nullptr, false);
    const std::vector<Point> places = layout.GetLayout(gameInfo.GetCurrentLevelArtefactCount());
    const size_t count = std::min(places.size(), gameInfo.GetStageArtefacts().size());
    return std::vector<Point>(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(count));
}

// How far a point lies outside the nearest of some 56-point cells.
double DistanceToCells(const std::vector<Point>& cells, int x, int y)
{
    double nearest = 1e9;
    for (const Point& c : cells) {
        const double dx = std::max({ static_cast<double>(c.x - x), 0.0, static_cast<double>(x - (c.x + 55)) });
        const double dy = std::max({ static_cast<double>(c.y - y), 0.0, static_cast<double>(y - (c.y + 55)) });
        nearest = std::min(nearest, std::hypot(dx, dy));
    }
    return nearest;
}

// A rim of gold, as the panels' trays are edged: red well above blue,
// where the panels' stone and the trays' beds are greyish.
bool IsGold(const Picture& picture, int x, int y)
{
    const uint8_t* p = picture.At(x, y);
    return p[2] >= 110 && p[2] - p[0] >= 70;
}

// Each stage's artefacts stand in a panel laid out for them, on the map and
// on the match-3 field. On the map the frame pictures ("#MapBorder", and on
// the first country "#MapBorder8" at (558, 0)) lie under every cell and a
// little round it; no gold of them runs where the dotted highlight of the
// next level's cell stands (7 points round the cell, its pieces a point
// further on the lower left), so that the highlight shows whole on plain
// wood; and on the first country the eight cells' frame hides whatever the
// later countries' picture shows in the panel. On the match-3 field's panel
// of the later countries and of the bonus chests (the first country's has
// its own picture over it), each cell stands with a margin on the panel's
// sunk recess, darker than the bare stone round the score, and no gold rim
// runs round a place that no cell takes.
TEST_F(LevelLookTest, EveryStagesArtefactCellsStandInAPanelLaidOutForThem)
{
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* mapPanel = nullptr;
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
        if (layer->Attribute("name", "Map") && controls != nullptr && controls->FirstChildElement("Map") != nullptr) {
            mapPanel = controls->FirstChildElement("Map")->FirstChildElement("AssembledArtefacts");
        }
    }
    ASSERT_NE(mapPanel, nullptr);
    tinyxml2::XMLDocument constants;
    ASSERT_EQ(constants.LoadFile("GameConstants.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* fieldPanel = constants.RootElement()->FirstChildElement("AssembledArtefacts");
    ASSERT_NE(fieldPanel, nullptr);

    const Picture border = Read(PathOfTexture("MapBorder"));
    const Picture border8 = Read(PathOfTexture("MapBorder8"));
    const Picture leftPanel = Read(PathOfTexture("LeftPanel"));
    ASSERT_TRUE(border.width == 800 && border8.width > 0 && leftPanel.width > 0);
    const auto framed = [&](int x, int y, bool firstCountry) {
        const int x8 = x - 558;
        return border.Alpha(x, y) >= 250
            || (firstCountry && x8 >= 0 && x8 < border8.width && y < border8.height && border8.Alpha(x8, y) >= 250);
    };

    const PlayerInfo before = gameInfo.defaultPlayer;
    gameInfo.LoadLevelLists();
    PlayerInfo& player = gameInfo.defaultPlayer;
    player.level = 1;
    player.number = 1;
    std::vector<Point> fieldPlaces; // every place a later or bonus round's cell takes
    std::vector<std::vector<Point>> fieldLayouts;
    for (int stage = 1; stage <= static_cast<int>(gameInfo.stages.size()); ++stage) {
        SCOPED_TRACE("country " + std::to_string(stage));
        player.currentGameType = "Match3";
        player.stage = stage;
        const std::vector<Point> cells = StageCells(mapPanel);
        ASSERT_FALSE(cells.empty());
        for (const Point& c : cells) {
            for (int y = c.y - 2; y <= c.y + 57; ++y) {
                for (int x = c.x - 2; x <= c.x + 57; ++x) {
                    ASSERT_TRUE(framed(x, y, stage == 1))
                        << "on the map, the cell at " << c.x << ", " << c.y << " stands on bare wood at " << x << ", " << y;
                }
            }
        }
        if (stage == 1) {
            for (int y = 8; y < 290; ++y) {
                for (int x = 570; x < 790; ++x) {
                    if (border.Alpha(x, y) != 0) {
                        ASSERT_TRUE(framed(x, y, true) && border8.Alpha(x - 558, y) >= 250)
                            << "the later countries' panel shows on the first country's map at " << x << ", " << y;
                    }
                }
            }
        }
        // The map as the player sees it there: the first country's frame
        // over the later countries' picture.
        const auto gold = [&](int x, int y) {
            const int x8 = x - 558;
            if (stage == 1 && x8 >= 0 && x8 < border8.width && y < border8.height && border8.Alpha(x8, y) >= 128) {
                return IsGold(border8, x8, y);
            }
            return border.Alpha(x, y) >= 128 && IsGold(border, x, y);
        };
        for (const Point& c : cells) {
            for (int y = c.y - 8; y <= c.y + 59; ++y) {
                for (int x = c.x - 8; x <= c.x + 59; ++x) {
                    ASSERT_FALSE(DistanceToCells(cells, x, y) > 0.0 && gold(x, y))
                        << "on the map, gold runs through the highlight round the cell at " << c.x << ", " << c.y
                        << " at " << x << ", " << y;
                }
            }
        }
        if (stage > 1) {
            fieldLayouts.push_back(StageCells(fieldPanel));
        }
    }
    for (int box = 1; box <= static_cast<int>(gameInfo.bonusBoxes.size()); ++box) {
        player.currentGameType = "BonusMatch3";
        player.bonusStage = box;
        fieldLayouts.push_back(StageCells(fieldPanel));
    }
    gameInfo.defaultPlayer = before;
    gameInfo.stages.clear();
    gameInfo.bonusBoxes.clear();

    ASSERT_FALSE(fieldLayouts.empty());
    // The bare stone the score stands on, in the panel's middle.
    double stone = 0.0;
    int stonePoints = 0;
    for (int y = 290; y < 316; ++y) {
        for (int x = 20; x < 170; ++x) {
            stone += LuminanceAt(leftPanel, x, y);
            ++stonePoints;
        }
    }
    stone /= stonePoints;
    for (const std::vector<Point>& cells : fieldLayouts) {
        SCOPED_TRACE(std::to_string(cells.size()) + " cells on the field's panel");
        ASSERT_FALSE(cells.empty());
        fieldPlaces.insert(fieldPlaces.end(), cells.begin(), cells.end());
        // The ring from 1 to 3 points round each cell, where no other cell
        // stands, lies on the recess: inside the picture and darker than
        // the bare stone.
        for (const Point& c : cells) {
            double ring = 0.0;
            int ringPoints = 0;
            for (int y = c.y - 3; y <= c.y + 58; ++y) {
                for (int x = c.x - 3; x <= c.x + 58; ++x) {
                    const double d = DistanceToCells(cells, x, y);
                    if (d < 1.0) {
                        continue;
                    }
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < leftPanel.width && y < leftPanel.height)
                        << "the cell at " << c.x << ", " << c.y << " stands at the panel's edge";
                    ring += LuminanceAt(leftPanel, x, y);
                    ++ringPoints;
                }
            }
            ASSERT_GT(ringPoints, 0);
            EXPECT_LT(ring / ringPoints, 0.85 * stone)
                << "the cell at " << c.x << ", " << c.y << " stands on no dark recess";
        }
    }
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 186; ++x) {
            if (IsGold(leftPanel, x, y)) {
                ASSERT_LE(DistanceToCells(fieldPlaces, x, y), 10.0)
                    << "the field's panel has a tray's rim round no cell at " << x << ", " << y;
            }
        }
    }
}

// The hidden-object level's score, centred on its point in the font
// "ScoreBig", stands on even stone of the side panel as the level draws it
// on the first stage: the panel's own picture with the match-3 panel's over
// it where "Background8Shift" puts that. No edge of a recess runs through
// the digits: under their lower half the panel is as light as under their
// upper half.
TEST_F(LevelLookTest, TheHiddenObjectLevelsScoreStandsOnEvenStone)
{
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* field = nullptr;
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer");
         layer != nullptr; layer = layer->NextSiblingElement("Layer")) {
        const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
        if (layer->Attribute("name", "ISpyFieldControl") && controls != nullptr) {
            field = controls->FirstChildElement("ISpyFieldControl");
        }
    }
    ASSERT_NE(field, nullptr);
    // The constants as the level reads them: the layer's own over the file's.
    const ISpyConstants constants(field->FirstChildElement("Constants"), "GameplayConst.xml", "HiddenObject");
    const Picture panel = Read(PathOfTexture(constants.GetString("PanelBackground").substr(1)));
    const Picture overlay = Read(PathOfTexture("LeftPanel8"));
    ASSERT_TRUE(panel.width > 0 && overlay.width > 0);
    const Point shift = constants.GetPoint("Background8Shift");
    // The colour a screen point shows, y up: the overlay's where it is
    // opaque, else the panel's.
    const auto luminance = [&](int x, int y) {
        const int ox = x - shift.x;
        const int oy = y - shift.y;
        if (ox >= 0 && oy >= 0 && ox < overlay.width && oy < overlay.height && overlay.Alpha(ox, oy) == 255) {
            return LuminanceAt(overlay, ox, oy);
        }
        EXPECT_TRUE(x < panel.width && y < panel.height && panel.Alpha(x, y) == 255)
            << "the score at (" << x << ", " << y << ") is off the panel";
        return x < panel.width && y < panel.height ? LuminanceAt(panel, x, y) : 0.0;
    };
    FontMetrics score;
    ASSERT_TRUE(ReadFontMetrics(FontMetricsPath("ScoreBig"), score));
    const Point at = constants.GetPoint("ScoreCounterPos");
    // Printed centred on its point both ways: the figures stand on the
    // baseline and reach three quarters of the ascent.
    const int baseline = at.y - score.lineHeight / 2 + score.descent;
    const int top = baseline + score.ascent * 3 / 4;
    const int middle = (baseline + top) / 2;
    const Ink ink = InkOf("8888", "ScoreBig");
    auto mean = [&](int y0, int y1) {
        double sum = 0.0;
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = at.x + static_cast<int>(ink.left); x < at.x + static_cast<int>(ink.right); ++x) {
                sum += luminance(x, y);
                ++count;
            }
        }
        return sum / count;
    };
    const double lower = mean(baseline, middle);
    const double upper = mean(middle, top);
    EXPECT_NEAR(lower / upper, 1.0, 0.1)
        << "under the score's lower half " << lower << ", under its upper half " << upper;
}

// Every element of that name below an element, in document order.
void Collect(const tinyxml2::XMLElement& parent, const char* name, std::vector<const tinyxml2::XMLElement*>& found)
{
    for (const tinyxml2::XMLElement* child = parent.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (std::string(child->Name()) == name) {
            found.push_back(child);
        }
        Collect(*child, name, found);
    }
}

// The levels with a hint button draw its plate 136 points left of the
// button's middle and 29 below it: where a layer puts its button, the
// plate's visible part stays inside the window.
TEST_F(LevelLookTest, TheHintButtonsPlateLiesInsideTheWindow)
{
    const Picture plate = Read("Textures\\ISpy\\hint_plate.png");
    ASSERT_GT(plate.width, 0);
    int left = plate.width;
    int right = -1;
    for (int y = 0; y < plate.height; ++y) {
        for (int x = 0; x < plate.width; ++x) {
            if (plate.Alpha(x, y) > 8) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left);
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    std::vector<const tinyxml2::XMLElement*> buttons;
    Collect(*layers.RootElement(), "HintButtonPos", buttons);
    ASSERT_FALSE(buttons.empty());
    for (const tinyxml2::XMLElement* button : buttons) {
        const int x = button->IntAttribute("x") - 136;
        SCOPED_TRACE("a hint button at x " + std::to_string(button->IntAttribute("x")));
        EXPECT_GE(x + left, 0);
        EXPECT_LT(x + right, 800);
    }
}

// The element of an artefact in the artefact catalogue, or null.
const tinyxml2::XMLElement* ArtefactOf(const tinyxml2::XMLDocument& catalogue, const std::string& id)
{
    const tinyxml2::XMLElement* artefact = catalogue.RootElement()->FirstChildElement("Artefact");
    while (artefact != nullptr && !artefact->Attribute("idArtefact", id.c_str())) {
        artefact = artefact->NextSiblingElement("Artefact");
    }
    return artefact;
}

// Once the bonus quest's crystal breaks, the cells of its artefacts fade
// out of the recess at the foot of the quest's panel, and the crystal being
// assembled and the counter plate fade in there: the crystal's silhouette
// from the grid's "pos", placed as its level widget places it (its middle
// "AssemblingCenterPos" from there), and the plate as the panel draws it
// (from 3 points left of the screen's corner and 1 below), each whole
// inside the recess, below the god's scroll and on the screen, and apart.
// The count of the missing pieces, printed from "AssemblingCircleShift"
// past the crystal's place as the crystal prints it, stands with all its
// ink on the plate's dark seat, whichever count it shows; and once the
// crystal is whole, with no count, the seat looks finished, not an empty
// disc.
TEST_F(LevelLookTest, TheQuestsCrystalAndItsCountStandInThePanelsRecess)
{
    // The recess of the quest panel's artefacts, y up: the picture's rows
    // 342..590 from its top.
    const int recessLeft = 28;
    const int recessRight = 218;
    const int recessFoot = 10;
    const int recessTop = 258;
    // The count is printed at 0.875 of its font's size.
    const float countScale = 0.875f;

    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* quest = FirstControlOf(layers, "ISpyBonusField");
    ASSERT_NE(quest, nullptr);
    const ISpyConstants constants(quest->FirstChildElement("Constants"), "GameplayConst.xml", "Quest");
    const tinyxml2::XMLElement* grid = quest->FirstChildElement("AssemblingArtefacts");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->FirstChildElement("pos"), nullptr);
    const Point gridPos(grid->FirstChildElement("pos")->IntAttribute("x"), grid->FirstChildElement("pos")->IntAttribute("y"));

    // The quest's crystal: the artefact its level hides the pieces of.
    tinyxml2::XMLDocument level;
    ASSERT_EQ(level.LoadFile(NativePath("Levels\\Bonus_1.xml").c_str()), tinyxml2::XML_SUCCESS);
    std::string crystalId;
    std::vector<const tinyxml2::XMLElement*> attributes;
    Collect(*level.RootElement(), "attributes", attributes);
    for (const tinyxml2::XMLElement* a : attributes) {
        if (a->Attribute("idArtefact") != nullptr) {
            crystalId = a->Attribute("idArtefact");
        }
    }
    ASSERT_FALSE(crystalId.empty());
    tinyxml2::XMLDocument catalogue;
    ASSERT_EQ(catalogue.LoadFile("Artefact.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* crystal = ArtefactOf(catalogue, crystalId);
    ASSERT_NE(crystal, nullptr) << crystalId;
    const Point place = gridPos + constants.GetPoint("AssemblingCenterPos")
        - Point(crystal->IntAttribute("cx"), crystal->IntAttribute("cy"));
    const Point silhouetteAt = place + Point(crystal->IntAttribute("bigShiftX", 0), crystal->IntAttribute("bigShiftY", 0));
    const Picture silhouette = Read(std::string(crystal->Attribute("path")) + "substr.png");
    const Picture plate = Read(PathOfTexture("ISpyBonusBackgroundWithCount"));
    ASSERT_GT(silhouette.width, 0);
    ASSERT_GT(plate.width, 0);

    const auto inTheRecess = [&](const Point& p) {
        return p.x >= recessLeft && p.x <= recessRight && p.y >= recessFoot && p.y <= recessTop;
    };
    std::vector<Point> crystalPoints;
    for (int y = 0; y < silhouette.height; ++y) {
        for (int x = 0; x < silhouette.width; ++x) {
            if (silhouette.Alpha(x, y) > 8) {
                crystalPoints.push_back(silhouetteAt + Point(x, y));
            }
        }
    }
    ASSERT_FALSE(crystalPoints.empty());
    const Point plateAt(-3, -1);
    int crystalOut = 0;
    int overThePlate = 0;
    for (const Point& p : crystalPoints) {
        crystalOut += inTheRecess(p) ? 0 : 1;
        const Point onThePlate = p - plateAt;
        if (onThePlate.x >= 0 && onThePlate.y >= 0 && onThePlate.x < plate.width && onThePlate.y < plate.height
            && plate.Alpha(onThePlate.x, onThePlate.y) > 8) {
            ++overThePlate;
        }
    }
    EXPECT_EQ(crystalOut, 0) << "points of the crystal outside the recess, from " << silhouetteAt.x << ", "
                             << silhouetteAt.y;
    EXPECT_EQ(overThePlate, 0) << "points of the crystal over the counter plate";
    int plateOut = 0;
    for (int y = 0; y < plate.height; ++y) {
        for (int x = 0; x < plate.width; ++x) {
            plateOut += plate.Alpha(x, y) > 8 && !inTheRecess(plateAt + Point(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(plateOut, 0) << "points of the counter plate outside the recess";

    const Point countAt = place + constants.GetPoint("AssemblingCircleShift");
    int pieces = 0;
    for (const tinyxml2::XMLElement* e = crystal->FirstChildElement("element"); e != nullptr;
         e = e->NextSiblingElement("element")) {
        ++pieces;
    }
    ASSERT_GT(pieces, 0);
    long inkX = 0;
    long inkY = 0;
    long inkCount = 0;
    for (int count = pieces; count >= 1; --count) {
        SCOPED_TRACE("the count " + std::to_string(count));
        const Point at(static_cast<int>(std::lround(static_cast<float>(countAt.x)
                           - ISpyArtefactAssembling::CountShift(count))),
            countAt.y);
        int offTheSeat = 0;
        for (const Point& p : InkPoints(std::to_string(count), constants.GetString("AssemblingCountFont"), at,
                 countScale, false)) {
            inkX += p.x;
            inkY += p.y;
            ++inkCount;
            const Point onThePlate = p - plateAt;
            const bool onTheSeat = onThePlate.x >= 0 && onThePlate.y >= 0 && onThePlate.x < plate.width
                && onThePlate.y < plate.height && plate.Alpha(onThePlate.x, onThePlate.y) > 200
                && LuminanceAt(plate, onThePlate.x, onThePlate.y) < 0.25;
            offTheSeat += onTheSeat ? 0 : 1;
        }
        EXPECT_EQ(offTheSeat, 0) << "points of the count off the plate's dark seat";
    }

    // Once the crystal is whole the plate stays with no count on it: where
    // the counts stood (11 points round the middle of their ink) the seat
    // shows its own work, no even dark disc.
    ASSERT_GT(inkCount, 0);
    const Point seat(
        static_cast<int>(inkX / inkCount) - plateAt.x, static_cast<int>(inkY / inkCount) - plateAt.y);
    std::vector<double> shades;
    for (int y = seat.y - 11; y <= seat.y + 11; ++y) {
        for (int x = seat.x - 11; x <= seat.x + 11; ++x) {
            if ((x - seat.x) * (x - seat.x) + (y - seat.y) * (y - seat.y) <= 121 && x >= 0 && y >= 0
                && x < plate.width && y < plate.height && plate.Alpha(x, y) > 200) {
                shades.push_back(LuminanceAt(plate, x, y));
            }
        }
    }
    ASSERT_GT(shades.size(), 300u) << "the seat is not on the plate";
    double mean = 0.0;
    for (double shade : shades) {
        mean += shade / static_cast<double>(shades.size());
    }
    double spread = 0.0;
    for (double shade : shades) {
        spread += (shade - mean) * (shade - mean) / static_cast<double>(shades.size());
    }
    const auto [darkest, lightest] = std::minmax_element(shades.begin(), shades.end());
    EXPECT_GT(std::sqrt(spread), 0.02) << "the seat is an even disc of luminance " << mean;
    EXPECT_GT(*lightest - *darkest, 0.08) << "the seat is an even disc of luminance " << mean;
}

// The paper of the bonus quest turns, as its crystal breaks, from the
// country's god to the crystal: the crystal it shows is the one its pieces
// come from, of the same colour, for every country's crystal.
TEST_F(LevelLookTest, TheQuestsPaperShowsTheCrystalInItsOwnColour)
{
    struct Shown {
        const char* paper;
        const char* crystal;
    };
    const Shown shown[] = {
        { "god-mars-crystal", "RomeCrystal" },
        { "god-apollo-crystal", "GreeceCrystal" },
        { "god-aphrodite-crystal", "TroyCrystal" },
        { "god-el-crystal", "PhoeniciaCrystal" },
        { "god-semiramis-crystal", "BabylonCrystal" },
        { "god-amun-crystal", "EgyptCrystal" },
        { "god-elissa-crystal", "CarthageCrystal" },
    };
    // The mean blue, green and red of a picture's opaque pixels.
    const auto meanColour = [](const Picture& picture) {
        std::vector<double> sum(3, 0.0);
        int count = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.Alpha(x, y) > 200) {
                    for (int c = 0; c < 3; ++c) {
                        sum[static_cast<size_t>(c)] += picture.At(x, y)[c];
                    }
                    ++count;
                }
            }
        }
        EXPECT_GT(count, 0);
        for (double& channel : sum) {
            channel /= std::max(count, 1);
        }
        return sum;
    };
    tinyxml2::XMLDocument catalogue;
    ASSERT_EQ(catalogue.LoadFile("Artefact.xml"), tinyxml2::XML_SUCCESS);
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.paper);
        const tinyxml2::XMLElement* crystal = ArtefactOf(catalogue, s.crystal);
        ASSERT_NE(crystal, nullptr) << s.crystal;
        const std::vector<double> pieces = meanColour(Read(std::string(crystal->Attribute("path")) + "full.png"));
        const std::vector<double> paper = meanColour(Read(PathOfTexture(s.paper)));
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(paper[c], pieces[c], 24.0) << "channel " << c << " (blue, green, red)";
        }
    }
}

} // namespace
} // namespace levellook
