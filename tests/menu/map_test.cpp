/*
 * Tests the map menu layer against a recording render device. SetUp writes a small grey PNG for
 * every picture id the map looks up and loads them as the "Map" resource group. It also records
 * the map's sample names, names the seven countries, sets a seven-stage campaign and writes the
 * default MenuEffect.xml; a test may rewrite the file before MakeMap, because the map reads it
 * when built. Each test moves the player's progress with Place, drives the map with messages
 * through Send, advances it with Run and checks what it draws. CornersOf and DrawsWith only count
 * the draws made since the last DrawFrame.
 */
#include "menu/map/map.h"

#include "artefacts/artefact_panel.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/font.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/hand_button.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/engine/render/text_test_support.h"
#include "tests/engine/render/texture_test_support.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A picture id and the width and height of the filled PNG written for it.
struct MapPicture {
    const char* id;
    int width;
    int height;
};

// Every picture the map and its records look up, small; the button is
// 40 x 20 and the boat 30 x 10, so that their placing shows.
const MapPicture kMapPictures[] = {
    { "MapBackGround", 16, 16 }, { "MapSea", 16, 16 }, { "MapBorder", 16, 16 }, { "MapBorder8", 16, 16 },
    { "MapTopPapper", 32, 8 }, { "MapBottomPapper", 32, 8 }, { "MapPapper", 32, 32 }, { "MapPapperSmall", 32, 4 },
    { "MapPiramid", 8, 8 }, { "RollShadeTop", 32, 4 }, { "RollShadeBottom", 32, 4 },
    { "TexBetweenTextTop", 20, 4 }, { "TexBetweenTextBottom", 20, 4 }, { "ARROW", 64, 64 },
    { "MapNoActive", 8, 8 }, { "MapCountryNoActive", 12, 12 }, { "MapNoActiveISpy", 10, 10 },
    { "MapButton", 40, 20 }, { "Boat", 30, 10 }, { "Wave", 10, 10 }, { "Marker", 12, 12 }, { "Point", 6, 6 },
    { "PointHO", 7, 7 }, { "Cover", 16, 16 }, { "Cloth", 24, 16 }, { "Pole", 4, 32 }, { "Water", 16, 16 },
    { "Crystal", 16, 16 }, { "HintWindow", 32, 32 }, { "FramePiece", 8, 8 },
};

// Where the file puts things: country k's start point and its level
// points, all apart from each other.
Point StartOf(int k) { return Point(10 + 100 * k, 50); }
// Level points lie 30 apart down a column from y 100, so they never meet the start points at y 50;
// for example, country 2 point 1 is (220, 130).
Point LevelPointOf(int k, int j) { return Point(20 + 100 * k, 100 + 30 * j); }

// The "Map" section of the scene file: `countries` countries, the first
// with firstPoints level points, the others with otherPoints; one text more
// than points each.
std::string MapSection(int countries, int firstPoints, int otherPoints)
{
    // The section opens with one button named "altar", a 40 x 20 picture placed at (300, 590),
    // then the water layer and the flag whose key list follows.
    std::string xml = R"(<Map><Button><Button name="altar"><state normal="#MapButton" active="#MapButton"
        pressed="#MapButton"/><position x="300" y="590"/></Button></Button>
        <Water><Water tex="#Water" Speed="1" x="0" y="76" Width="800" Height="524" sX1="0.01" sY1="0.02"
        sX2="-0.01" sY2="0.015" sX3="0.005" sY3="-0.01" Scale="2" alpha="376"/></Water>
        <Flags><Flag timeScale="1" amp1="1" amp2="1" tex="#Cloth" texDrevko="#Pole" Shade="0.8"><key>)";
    // One flag key per country, at the country's start point, in country order.
    for (int k = 0; k < countries; ++k) {
        xml += "<p x=\"" + std::to_string(StartOf(k).x) + "\" y=\"" + std::to_string(StartOf(k).y) + "\"/>";
    }
    xml += R"(</key><Position2 x="4" y="30"/></Flag></Flags><Country>)";
    for (int k = 0; k < countries; ++k) {
        const std::string n = std::to_string(k + 1);
        // Country k is written as "Country<k+1>", which SetUp maps to "Land <k+1>", so stage 2
        // reads as "Land 2".
        xml += "<CountryText Country=\"Country" + n + "\" maxMove=\"0\"><position x=\"" + std::to_string(60 + 100 * k)
            + "\" y=\"400\"/></CountryText>";
        xml += "<CountryFishka name=\"#Marker\" nameSmall=\"#Point\" nameISpy=\"#PointHO\"><position x=\""
            + std::to_string(30 + 100 * k) + "\" y=\"420\"/>";
        // The defaults give the first country 5 points and every other country 9.
        const int points = k == 0 ? firstPoints : otherPoints;
        for (int j = 0; j < points; ++j) {
            xml += "<positionSmall x=\"" + std::to_string(LevelPointOf(k, j).x) + "\" y=\""
                + std::to_string(LevelPointOf(k, j).y) + "\"/>";
        }
        // The loop runs to points inclusive, so there is one text more than points: 5 points give
        // Desc1_0 through Desc1_5.
        for (int j = 0; j <= points; ++j) {
            xml += "<Texts Text=\"Desc" + n + "_" + std::to_string(j) + "\"/>";
        }
        // The cover sits at (100k, 300) and its effect at (100k + 50, 350); for country index 1
        // that is (150, 350), which the reading test checks.
        xml += "</CountryFishka><CountryNoActive Texture=\"#Cover\"><Position x=\"" + std::to_string(100 * k)
            + "\" y=\"300\"/><PositionEffect x=\"" + std::to_string(100 * k + 50) + "\" y=\"350\"/></CountryNoActive>";
    }
    // Two boats at y 150 and y 99 and one wave at y 100; the reading test expects 449 and 500 for
    // the boats and 500 for the wave.
    xml += R"(</Country>
        <Boats><Boat timeScale="1" amp="3" tex="#Boat" speed="0" texMirror="#Boat"><Position x="500" y="150"/>
        <PositionMirror x="0" y="0"/></Boat><Boat timeScale="2" amp="1" tex="#Boat" speed="0" texMirror="#Boat">
        <Position x="100" y="99"/><PositionMirror x="0" y="0"/></Boat></Boats>
        <Volna><Volna tex="#Wave" timeScale="1" alpha="100" h="2" w="5"><Position x="300" y="100"/></Volna></Volna>
        </Map>)";
    return xml;
}

// By default the file has seven countries, to match the seven stages of Campaign.
std::string MapSceneFile(int countries = 7, int firstPoints = 5, int otherPoints = 9)
{
    // Wraps the map section with an empty MyMainMenu element and a Mult section. That section
    // holds two crystals sharing the centre (400, 300) and starting at (300, 350) and (100, 500).
    // The 0.5 pause becomes the second crystal's delay.
    return R"(<MenuEffect><MyMainMenu/>)" + MapSection(countries, firstPoints, otherPoints)
        + R"(<Mult mapCrystalPause="0.5"><Crystals>
             <Crystal tex="#Crystal"><posCenter x="400" y="300"/><posStart x="300" y="350"/></Crystal>
             <Crystal tex="#Crystal"><posCenter x="400" y="300"/><posStart x="100" y="500"/></Crystal>
             </Crystals></Mult></MenuEffect>)";
}

// The map's own layer element: the panel's constants and the place of its assembled artefacts.
// MakeMap parses it for every map it builds.
const char* const kLayerElement = R"(<Map name="Map"><Constants><DropMaxX value="780"/><DropMinX value="600"/>
    <TrainArtefactId value="T"/><CellTextureId value="#Cell"/><CellOffTextureId value="#CellOff"/>
    <TickPlacedPos x="4" y="6"/><LeftTooltipsOnItems value="false"/></Constants>
    <AssembledArtefacts><pos x="610" y="120"/></AssembledArtefacts></Map>)";

// A level of the given type, with its round or level ids and the artefact ids its cells hold.
LevelInfo Level(int type, const std::vector<std::string>& levels, const std::vector<std::string>& artefacts)
{
    LevelInfo level;
    level.type = type;
    level.levelIds = levels;
    level.artefactIds = artefacts;
    return level;
}

// Stage 1: a match-3 level of two rounds, a hidden-object level, a match-3
// level of two rounds; the other stages one match-3 level of three rounds.
std::vector<LevelStage> Campaign(const std::vector<std::string>& hiddenIds)
{
    // Seven stages, one per country in the default file.
    std::vector<LevelStage> stages(7);
    // With four hidden ids, stage 1 holds 2 + 4 + 2 = 8 artefacts. That gives the 8 cells the
    // new-game test counts.
    stages[0].levels = {
        Level(LevelTypeMatch3, { "L1_1", "L1_2" }, { "A1_1", "A1_2" }),
        Level(LevelTypeISpy, { "ISpy_1" }, hiddenIds),
        Level(LevelTypeMatch3, { "L1_4", "L1_5" }, { "A1_4", "A1_5" }),
    };
    // Stage k + 1 gets rounds L<k+1>_1 to _3 and artefacts A<k+1>_1 to _3.
    for (int k = 1; k < 7; ++k) {
        const std::string s = std::to_string(k + 1);
        stages[static_cast<size_t>(k)].levels = {
            Level(LevelTypeMatch3, { "L" + s + "_1", "L" + s + "_2", "L" + s + "_3" },
                { "A" + s + "_1", "A" + s + "_2", "A" + s + "_3" }) };
    }
    return stages;
}

// Four hidden-object artefacts, one per cell of the tall column the hidden-object level frames.
const std::vector<std::string> kFourHidden = { "A1_9", "A1_10", "A1_11", "A1_12" };

class MapTest : public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        // The panel fixture's SetUp runs first, so the catalogue, texts and log it prepares exist
        // before the files below are written.
        PanelFixture::SetUp();
        std::string resources = "<Resources><Textures2D>";
        for (const MapPicture& picture : kMapPictures) {
            // Each picture gets an opaque grey file "map_<id>.png" and a texture entry under its
            // id in group "Map".
            const std::string file = std::string("map_") + picture.id + ".png";
            texturetest::WriteFilledPng(file, picture.width, picture.height, 200, 200, 200, 255);
            resources += std::string("<texture2D id=\"") + picture.id + "\" path=\"" + file + "\" group=\"Map\"/>";
        }
        WriteWholeFile("map.xml", resources + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("map.xml");
        // Uploading the group gives each texture a device handle, which Handle later compares with
        // the recorded draws.
        Core::g_resourceManager.UploadResourceGroup("Map");
        // These sample names are recorded so that TakeSamples can report when the map plays them.
        for (const char* sample : { "NewCountry", "MoveRollInMap", "MoveFlagInMap", "MapAllCollected" }) {
            RecordSample(sample);
        }
        for (int k = 1; k <= 7; ++k) {
            texts["Country" + std::to_string(k)] = "Land " + std::to_string(k);
        }
        texts["Round"] = "Round";
        texts["Journey"] = "Journey";
        // The descriptions a test puts into formatted are read through this table; TearDown sets
        // it back to null.
        TextTable::SetFormattedTexts(&formatted);
        gameInfo.timeShowHint = 3.0f;
        UseCampaign(kFourHidden);
        WriteWholeFile("MenuEffect.xml", MapSceneFile());
        // Drops the lines logged during setup, so each test's error checks see only its own lines.
        TakeErrorLines();
    }

    void TearDown() override
    {
        // The map is destroyed before the formatted table is unset and the panel fixture is torn
        // down.
        map.reset();
        TextTable::SetFormattedTexts(nullptr);
        PanelFixture::TearDown();
    }

    void UseCampaign(const std::vector<std::string>& hiddenIds)
    {
        // The cells of a map hold the catalogue's artefacts.
        map.reset();
        gameInfo.stages = Campaign(hiddenIds);
        // Collects every artefact id of every level in campaign order, keeping duplicates, and
        // loads them as the catalogue.
        std::vector<std::string> ids;
        for (const LevelStage& stage : gameInfo.stages) {
            for (const LevelInfo& level : stage.levels) {
                ids.insert(ids.end(), level.artefactIds.begin(), level.artefactIds.end());
            }
        }
        LoadCatalogue(ids);
    }

    Map& MakeMap()
    {
        // Any earlier map is replaced. The new map reads MenuEffect.xml as it stands now.
        map = std::make_unique<Map>("Map", &Parse(kLayerElement));
        return *map;
    }

    static void Place(int stage, int level, int number)
    {
        // Stage, level and round are 1-based, as the point-index cases show: (1, 1, 1) is a new
        // game.
        gameInfo.setStage(stage);
        gameInfo.setLevel(level);
        gameInfo.setNumber(number);
    }

    void Send(const std::string& name, const std::string& data = "")
    {
        // The data string defaults to empty for messages that need none.
        map->AcceptMessage(Message(name, data));
    }

    // The scripts' order before the map shows after a level.
    void Hop()
    {
        // The same four messages in the same order as the scripts send them; the tests that hop
        // rely on this order.
        Send("SetMoveFlag");
        Send("SetFlag");
        Send("InitLevel");
        Send("MoveFlag");
    }

    void Run(float seconds, float dt = 0.02f)
    {
        // The 1e-4 margin keeps float drift in t from adding one extra step. Run(2.0f) at 0.02
        // makes exactly 100 updates.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            map->Update(dt);
        }
    }

    Platform::GfxTexture Handle(const std::string& id)
    {
        // Textures are looked up as "#" plus the id; an id with no texture gives handle 0.
        const RectangleTexture* texture = Core::g_resourceManager.GetTexture("#" + id);
        return texture != nullptr ? DeviceTextureOf(*texture) : 0;
    }

    // The lower-left corners on the screen of the draws made with a picture
    // since the last look.
    std::vector<Point> CornersOf(const std::string& id)
    {
        // Each matching draw's vertices go through the draw's world matrix, read in column order.
        // x' = m0·x + m4·y + m12 and y' = m1·x + m5·y + m13. The rounded minimum of each is the
        // corner. The 40 x 20 button centred at (320, 20) gives (300, 10).
        const Platform::GfxTexture handle = Handle(id);
        std::vector<Point> corners;
        for (size_t i = m_seen; i < m_record.draws.size(); ++i) {
            const FakeGfxRecord::Draw& draw = m_record.draws[i];
            // A draw with no vertices would leave the minimum at 1e9, so it is skipped.
            if (draw.texture != handle || draw.vertices.empty()) {
                continue;
            }
            float minX = 1e9f;
            float minY = 1e9f;
            for (const Platform::GfxVertex& v : draw.vertices) {
                minX = std::min(minX, draw.world[0] * v.x + draw.world[4] * v.y + draw.world[12]);
                minY = std::min(minY, draw.world[1] * v.x + draw.world[5] * v.y + draw.world[13]);
            }
            corners.emplace_back(Round(minX), Round(minY));
        }
        return corners;
    }

    int DrawsWith(const std::string& id)
    {
        const Platform::GfxTexture handle = Handle(id);
        // Counts draws rather than corners, and a draw with no vertices still counts.
        return static_cast<int>(std::count_if(m_record.draws.begin() + static_cast<std::ptrdiff_t>(m_seen),
            m_record.draws.end(), [&](const FakeGfxRecord::Draw& draw) { return draw.texture == handle; }));
    }

    void DrawFrame()
    {
        // The mark is set before drawing, so the lookups that follow see only this frame's draws.
        m_seen = m_record.draws.size();
        map->Draw();
    }

    static bool Has(const std::vector<Point>& points, const Point& p)
    {
        return std::find(points.begin(), points.end(), p) != points.end();
    }

    std::map<std::string, RichText> formatted;
    std::unique_ptr<Map> map;

private:
    // Index in the recorded draws where the frame drawn last by DrawFrame begins.
    size_t m_seen = 0;
};

// --- The point a player's progress puts the flag on ------------------------------

TEST(MapPointIndex, CountsAPointPerMatch3RoundAndOnePerOtherLevel)
{
    // A match-3 round owns one point, and any other level owns one. The flag's point is the count
    // of finished ones minus one.
    LevelStage stage;
    stage.levels = {
        Level(LevelTypeMatch3, { "a", "b" }, { "A1", "A2" }),
        Level(LevelTypeISpy, { "h" }, { "H1", "H2", "H3", "H4" }),
        Level(LevelTypeMatch3, { "c", "d" }, { "A4", "A5" }),
        Level(LevelTypeBonus, { "q" }, { "Q" }),
    };
    LevelStage hiddenFirst;
    hiddenFirst.levels = {
        Level(LevelTypeISpy, { "h" }, { "H1", "H2", "H3", "H4" }),
        Level(LevelTypeISpy, { "k" }, { "K1", "K2" }),
        Level(LevelTypeMatch3, { "e", "f", "g" }, { "B1", "B2", "B3" }),
    };
    struct Case {
        const LevelStage* stage;
        int level;
        int number;
        int point;
    };
    // Worked through: at level 3 round 2 of the first stage, 2 rounds, 1 hidden-object level and 1
    // round are finished, which is 4, so point 3. A null stage gives -1.
    const Case cases[] = {
        { &stage, 1, 1, -1 }, // nothing finished: the start point
        { &stage, 1, 2, 0 },
        { &stage, 2, 1, 1 }, // the hidden-object level is played from its point
        { &stage, 3, 1, 2 },
        { &stage, 3, 2, 3 },
        { &stage, 4, 1, 4 }, // the quest, from the last point
        { &hiddenFirst, 1, 1, -1 },
        { &hiddenFirst, 2, 1, 0 }, // each earlier hidden-object level owns one point
        { &hiddenFirst, 3, 1, 1 },
        { &hiddenFirst, 3, 3, 3 },
        { nullptr, 2, 1, -1 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Map::PointIndexFor(c.stage, c.level, c.number), c.point)
            << "level " << c.level << " round " << c.number;
    }
}

// --- Reading the scene file ---------------------------------------------------------

TEST_F(MapTest, ReadsPositionsAsTheFileGivesThemAndASecondReadKeepsEveryList)
{
    // The default file, so seven countries, and the reading itself logs nothing.
    Map& m = MakeMap();
    ASSERT_TRUE(m.IsReady());
    ASSERT_EQ(m.GetBoats().size(), 2u);
    EXPECT_FLOAT_EQ(m.GetBoats()[0].position.x, 500.0f);
    // The first boat's y 150 is read as 599 - 150.
    EXPECT_FLOAT_EQ(m.GetBoats()[0].position.y, 599.0f - 150.0f);
    EXPECT_FLOAT_EQ(m.GetBoats()[1].position.y, 500.0f);
    ASSERT_EQ(m.GetWaves().size(), 1u);
    EXPECT_FLOAT_EQ(m.GetWaves()[0].position.y, 500.0f);
    // Everything else as written.
    EXPECT_EQ(m.GetMarkers()[2].points[1], LevelPointOf(2, 1));
    EXPECT_EQ(m.GetFlag().startPoints[3], StartOf(3));
    EXPECT_EQ(m.GetCovers()[1].effectPosition, Point(150, 350));
    // The button's centre: (x + w / 2, 600 - y + h / 2).
    ASSERT_EQ(m.GetButtons().GetButtons().size(), 1u);
    // The button is centred: x is 300 + 40 / 2, and y is 600 - 590 + 20 / 2.
    EXPECT_EQ(m.GetButtons().GetButtons()[0]->GetPosition(), Point(320, 20));
    DrawFrame();
    // The water's three layers, each drawn band by band.
    EXPECT_EQ(DrawsWith("Water"), 3 * Menu::DeepWater::kBands);
    TakeErrorLines(); // the fonts the test has not loaded

    // The test name takes key press 117 as a second read of the file. Every list must keep its
    // count rather than grow, and the read must log nothing.
    Send("KeyPress", "117");
    EXPECT_EQ(m.GetBoats().size(), 2u);
    EXPECT_EQ(m.GetWaves().size(), 1u);
    EXPECT_EQ(m.GetMarkers().size(), 7u);
    EXPECT_EQ(m.GetTexts().size(), 7u);
    EXPECT_EQ(m.GetCovers().size(), 7u);
    EXPECT_EQ(m.GetFlag().startPoints.size(), 7u);
    EXPECT_EQ(m.GetButtons().GetButtons().size(), 1u);
    const Lines errors = TakeErrorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MapTest, CrystalsSwingOutAndDownFromTheirStart)
{
    Map& m = MakeMap();
    // StartMult builds one crystal per entry in the Mult section and puts the map into intro mode.
    Send("StartMult");
    ASSERT_EQ(m.GetCrystals().size(), 2u);
    EXPECT_TRUE(m.IsIntroMode());
    const Menu::MapCrystal& first = *m.GetCrystals()[0];
    // Starting at exactly x 300: out to the left, then through the centre
    // from the left; at exactly y 350: halfway to the centre.
    const float xs[] = { 300.0f, 140.0f, 390.0f, 410.0f, static_cast<float>(StartOf(0).x) };
    const float ys[] = { 350.0f, 325.0f, 300.0f, 300.0f, static_cast<float>(StartOf(0).y) };
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(first.xCurve.keys()[static_cast<size_t>(k)].first, xs[k]) << k;
        EXPECT_FLOAT_EQ(first.yCurve.keys()[static_cast<size_t>(k)].first, ys[k]) << k;
    }
    const Menu::MapCrystal& second = *m.GetCrystals()[1];
    // The second crystal starts at (100, 500) and its curves differ from the first's; only its
    // second keys are checked.
    EXPECT_FLOAT_EQ(second.xCurve.keys()[1].first, 260.0f);
    EXPECT_FLOAT_EQ(second.yCurve.keys()[1].first, 150.0f);
    // The delay is the section's mapCrystalPause.
    EXPECT_FLOAT_EQ(second.delay, 0.5f);

    // The first crystal opens the first country when it has arrived.
    Run(2.6f);
    EXPECT_EQ(m.GetTexts()[0].state, Menu::MapCountryText::Activating);
    EXPECT_EQ(m.GetCovers()[0].state, Menu::MapCountryNoActive::FadingOut);
    EXPECT_EQ(m.GetStageIndex(), 1);
    // EndMult drops every crystal and leaves intro mode.
    Send("EndMult");
    EXPECT_TRUE(m.GetCrystals().empty());
    EXPECT_FALSE(m.IsIntroMode());
}

TEST_F(MapTest, MissingFileOrSectionLeavesTheMapInert)
{
    // First no file at all, then a file without a "Map" section; each must log exactly one line
    // naming the file.
    const std::string files[] = { "", "<MenuEffect><MyMainMenu/></MenuEffect>" };
    for (const std::string& file : files) {
        if (file.empty()) {
            std::remove("MenuEffect.xml");
        } else {
            WriteWholeFile("MenuEffect.xml", file);
        }
        Map& m = MakeMap();
        EXPECT_FALSE(m.IsReady());
        const Lines errors = TakeErrorLines();
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_NE(errors[0].find("MenuEffect.xml"), std::string::npos);
        // An inert map must take every message and an update without drawing the sea. Its panel
        // stays empty, and a press on the button's centre is not taken.
        Place(2, 1, 2);
        Send("SetFlag");
        Send("InitLevel");
        Send("MoveFlag");
        m.Update(0.5f);
        DrawFrame();
        EXPECT_TRUE(CornersOf("MapSea").empty());
        EXPECT_EQ(m.GetPanel().GetCellCount(), 0);
        EXPECT_FALSE(m.MouseDown(Point(320, 20)));
    }
}

TEST_F(MapTest, AShortSectionIsLoggedAndAnOddSavedPositionReadsNothingOutside)
{
    // Three countries of two points and three texts each.
    WriteWholeFile("MenuEffect.xml", "<MenuEffect>" + MapSection(3, 2, 2) + "</MenuEffect>");
    Map& m = MakeMap();
    ASSERT_TRUE(m.IsReady());
    const Lines errors = TakeErrorLines();
    EXPECT_FALSE(errors.empty());
    for (const std::string& line : errors) {
        EXPECT_NE(line.find("MenuEffect.xml"), std::string::npos) << line;
    }
    struct Case {
        int stage;
        int level;
        int number;
    };
    // Progress beyond what three countries of two points hold: stage 7, level 9, round 3 of stage
    // 2, and round 2 of level 3.
    for (const Case& c : { Case { 7, 1, 3 }, Case { 1, 9, 9 }, Case { 2, 1, 3 }, Case { 1, 3, 2 } }) {
        Place(c.stage, c.level, c.number);
        Hop();
        Run(2.0f);
        DrawFrame();
        Send("ReleaseResources");
        // The map reads progress but must leave all three values as they were.
        EXPECT_EQ(gameInfo.getStage(), c.stage);
        EXPECT_EQ(gameInfo.getLevel(), c.level);
        EXPECT_EQ(gameInfo.getNumber(), c.number);
    }
}

// --- Placing the flag -------------------------------------------------------------

TEST_F(MapTest, SetFlagAtTheFirstRoundOfAStagePutsTheFlagOnTheStartPoint)
{
    // Level 3 round 1 of stage 1 follows 3 finished points, so point 2. The target is that point
    // moved by (4, 4), which is (24, 164).
    Map& m = MakeMap();
    Place(1, 3, 1);
    Send("SetFlag");
    EXPECT_EQ(m.GetPointIndex(), 2);
    EXPECT_EQ(m.GetMoveTarget(), LevelPointOf(0, 2) + Point(4, 4));

    for (const bool moving : { false, true }) {
        SCOPED_TRACE(moving ? "moving" : "standing");
        Place(1, 3, 1);
        MakeMap();
        Send("SetFlag");
        ASSERT_EQ(map->GetTexts()[1].state, Menu::MapCountryText::Inactive);
        ASSERT_EQ(map->GetCovers()[1].state, Menu::MapCountryNoActive::Shown);
        // Round 1 of stage 2: no point is reached yet, so the target is the country's start point
        // with no offset.
        Place(2, 1, 1);
        if (moving) {
            Send("SetMoveFlag");
        }
        Send("SetFlag");
        EXPECT_EQ(map->GetStageIndex(), 1);
        EXPECT_EQ(map->GetPointIndex(), -1);
        EXPECT_EQ(map->GetMoveTarget(), StartOf(1));
        EXPECT_EQ(map->IsNewCountryRunning(), moving);
        EXPECT_EQ(map->GetCountryName(), "Land 2");
        EXPECT_EQ(map->GetTexts()[0].state, Menu::MapCountryText::Active);
        if (moving) {
            // The hop opens the country: it stays as it was until then, and
            // the flag stays where it stood.
            EXPECT_EQ(map->GetTexts()[1].state, Menu::MapCountryText::Inactive);
            EXPECT_EQ(map->GetCovers()[1].state, Menu::MapCountryNoActive::Shown);
            EXPECT_EQ(map->GetFlagPosition().x, static_cast<float>(LevelPointOf(0, 2).x + 4));
        } else {
            EXPECT_EQ(map->GetTexts()[1].state, Menu::MapCountryText::Active);
            EXPECT_EQ(map->GetCovers()[1].state, Menu::MapCountryNoActive::Hidden);
            EXPECT_EQ(map->GetFlagPosition().x, static_cast<float>(StartOf(1).x));
        }
        EXPECT_EQ(map->GetTexts()[2].state, Menu::MapCountryText::Inactive);
        EXPECT_EQ(map->GetCovers()[2].state, Menu::MapCountryNoActive::Shown);
    }
}

TEST_F(MapTest, MoveFlagSendsTheFinishedRoundsArtefactsIntoThePanel)
{
    struct Case {
        std::vector<std::string> hiddenIds;
        int level;
        int number;
        Lines flying;
    };
    // Each case gives the artefacts that fly for the rounds finished just before the placed one.
    const Case cases[] = {
        { kFourHidden, 1, 1, {} },                               // nothing finished
        { kFourHidden, 1, 2, { "A1_1" } },                       // a match-3 round
        { kFourHidden, 2, 1, { "A1_2" } },                       // the last round of a match-3 level
        { kFourHidden, 3, 1, kFourHidden },                      // the hidden-object level
        { { "A1_9", "A1_10" }, 3, 1, { "A1_9", "A1_10" } },      // one per id it has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " round " + std::to_string(c.number));
        // Each case rebuilds the campaign and catalogue for its hidden ids, then builds a fresh
        // map.
        UseCampaign(c.hiddenIds);
        Place(1, c.level, c.number);
        MakeMap();
        Hop();
        Lines flying;
        for (const Menu::MapArtefactFlight& flight : map->GetFlights()) {
            flying.push_back(flight.artefactId);
            ASSERT_NE(flight.picture, nullptr);
            // While its artefact is flying, each cell fades in.
            EXPECT_EQ(map->GetPanel().FindCell(flight.artefactId)->GetState(), ISpyArtefactAssembled::FadingIn);
        }
        EXPECT_EQ(flying, c.flying);
        EXPECT_TRUE(map->IsMoving());
        // The flights land into their cells; the frame comes with the last,
        // or at once on a new country.
        EXPECT_EQ(map->HasHighlightFrame(), c.flying.empty());
        // 2.5 s lands every flight, leaving each cell shown.
        Run(2.5f);
        EXPECT_TRUE(map->GetFlights().empty());
        for (const std::string& id : c.flying) {
            EXPECT_EQ(map->GetPanel().FindCell(id)->GetState(), ISpyArtefactAssembled::Shown) << id;
        }
        EXPECT_TRUE(map->HasHighlightFrame());
    }
}

TEST_F(MapTest, TheLastArtefactOfAStageStartsTheCellAnimationAndTheSample)
{
    // A bonus level appended to stage 1.
    gameInfo.stages[0].levels.push_back(Level(LevelTypeBonus, { "Quest" }, { "Crystal" }));
    Place(1, 4, 1); // round 6 of a stage of 8 artefacts
    MakeMap();
    Hop();
    ASSERT_EQ(map->GetFlights().size(), 1u);
    EXPECT_EQ(map->GetFlights()[0].artefactId, "A1_5");
    // Clears the samples recorded so far, so the count below covers only the run.
    TakeSamples();
    Run(2.5f);
    const Lines samples = TakeSamples();
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "MapAllCollected"), 1);
    for (const ArtefactPanel::CellPtr& cell : map->GetPanel().GetCells()) {
        EXPECT_EQ(cell->GetState(), ISpyArtefactAssembled::FlashingIn) << cell->GetArtefactId();
    }
}

// --- The hop ------------------------------------------------------------------------

TEST_F(MapTest, TheFlagWaitsThenHopsInAnArcAndOpensTheNewCountryOnce)
{
    Map& m = MakeMap();
    Place(1, 3, 2);
    Send("SetFlag");
    Send("InitLevel");
    const FPoint from = m.GetFlagPosition();
    Place(2, 1, 1);
    Hop();
    TakeSamples();

    // 0.7 s of delay.
    Run(0.6f, 0.1f);
    m.Update(0.15f);
    EXPECT_FLOAT_EQ(m.GetMoveProgress(), 0.0f);
    EXPECT_FLOAT_EQ(m.GetRollOffset(), 0.0f);
    EXPECT_TRUE(TakeSamples().empty());
    // Past the delay the hop runs at 0.7 a second, the roll beside it.
    m.Update(0.02f);
    EXPECT_NEAR(m.GetMoveProgress(), 0.014f, 1e-5f);
    EXPECT_EQ(TakeSamples(), (Lines { "MoveRollInMap", "MoveFlagInMap" }));
    // The time that brings progress from its current value to one half at 0.7 per second.
    const float untilHalf = (0.5f - m.GetMoveProgress()) / 0.7f;
    m.Update(untilHalf);
    ASSERT_NEAR(m.GetMoveProgress(), 0.5f, 1e-4f);
    const Point to = StartOf(1);
    EXPECT_NEAR(m.GetFlagPosition().x, from.x + (static_cast<float>(to.x) - from.x) * 0.5f, 0.01f);
    // Halfway along, the flag stands 15 higher than the straight line between its two points.
    EXPECT_NEAR(m.GetFlagPosition().y, from.y + (static_cast<float>(to.y) - from.y) * 0.5f + 15.0f, 0.01f);
    m.Update(0.02f);
    EXPECT_LT(m.GetRollOffset(), -100.0f);
    EXPECT_EQ(m.GetTexts()[1].state, Menu::MapCountryText::Inactive);

    // One more second ends the hop. The flag stands on the new start point, and the new country
    // opens with a single NewCountry sample.
    Run(1.0f);
    Lines samples = TakeSamples();
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "NewCountry"), 1);
    EXPECT_EQ(m.GetTexts()[1].state, Menu::MapCountryText::Activating);
    EXPECT_EQ(m.GetCovers()[1].state, Menu::MapCountryNoActive::FadingOut);
    EXPECT_FALSE(m.IsMoving());
    EXPECT_FLOAT_EQ(m.GetFlagPosition().x, static_cast<float>(to.x));
    EXPECT_FLOAT_EQ(m.GetFlagPosition().y, static_cast<float>(to.y));
    // Two more seconds bring no second NewCountry, and the roll has ended with its offset back at
    // zero.
    Run(2.0f);
    samples = TakeSamples();
    EXPECT_EQ(std::count(samples.begin(), samples.end(), "NewCountry"), 0);
    EXPECT_FALSE(m.IsRollActive());
    EXPECT_FLOAT_EQ(m.GetRollOffset(), 0.0f);
}

TEST_F(MapTest, ANewGameOpensTheFirstCountryAndFramesItsFirstCell)
{
    Map& m = MakeMap();
    Place(1, 1, 1);
    Send("SetFlag");
    Send("InitLevel");
    // On a new game, InitLevel at round 1 of stage 1 opens the first country and plays NewCountry
    // at once.
    EXPECT_EQ(TakeSamples(), (Lines { "NewCountry" }));
    EXPECT_EQ(m.GetTexts()[0].state, Menu::MapCountryText::Activating);
    EXPECT_TRUE(m.IsFirstCountry());
    ASSERT_TRUE(m.HasHighlightFrame());
    EXPECT_EQ(m.GetPanel().GetCellCount(), 8);
    // The tall frame of the hidden-object level round the column of four.
    Place(1, 2, 1);
    Send("InitLevel");
    // The frame's tile count: 2 × (13 + 47) - 4 = 116, using integer division.
    EXPECT_EQ(m.GetHighlightFrame()->GetTileCount(), 2 * (66 / 5 + 238 / 5) - 4);
}

// --- The new cycle, the point flash and the altar tip ---------------------------------

TEST_F(MapTest, TheNewCycleRunsBackAndHideNewCycleLetsThePulseEnd)
{
    Map& m = MakeMap();
    Place(1, 1, 1);
    Send("SetFlag");
    // NewCycle starts from the last point of the last country, index 8 in country 6, and locks
    // input.
    Send("NewCycle");
    EXPECT_TRUE(m.IsInputLocked());
    EXPECT_EQ(m.GetStageIndex(), 6);
    EXPECT_EQ(m.GetPointIndex(), 8);
    DrawFrame();
    m.MouseMove(Point(320, 20));
    // While locked, a press on the button's centre is not taken and leaves the button unpressed.
    EXPECT_FALSE(m.MouseDown(Point(320, 20)));
    EXPECT_FALSE(m.GetButtons().GetButtons()[0]->IsPressed());

    // A pulse takes pi / 2 s; shown, it starts again.
    Run(1.6f);
    EXPECT_GE(m.GetNoticePhase(), 0.0f);
    EXPECT_LT(m.GetNoticePhase(), 0.2f);
    // HideNewCycle stops no pulse at once: 0.5 s later the phase is still running, and 1.2 s after
    // that it has ended at -1.
    Send("HideNewCycle");
    m.Update(0.5f);
    EXPECT_GT(m.GetNoticePhase(), 0.0f);
    Run(1.2f);
    EXPECT_FLOAT_EQ(m.GetNoticePhase(), -1.0f);
    // 7 + 9 * 6 steps at 30 a second.
    Run(1.0f);
    EXPECT_FALSE(m.IsNewCycleRunning());
    EXPECT_EQ(m.GetStageIndex(), 0);
    EXPECT_EQ(m.GetPointIndex(), -1);
    // The lock ends a second after the tutorial window was asked for.
    EXPECT_FALSE(m.IsInputLocked());
    // After the lock ends, the press reaches the button, though MouseDown still returns false.
    m.MouseMove(Point(320, 20));
    EXPECT_FALSE(m.MouseDown(Point(320, 20)));
    EXPECT_TRUE(m.GetButtons().GetButtons()[0]->IsPressed());
}

TEST_F(MapTest, ThePointFlashWaitsAtTheLastPointAndWhileTheFlagMoves)
{
    Map& m = MakeMap();
    Place(2, 1, 2);
    Send("SetFlag");
    // With the flag standing, key press 109 and one step start the point flash.
    Send("KeyPress", "109");
    m.Update(0.02f);
    EXPECT_TRUE(m.IsPointFlashRunning());

    // Not while the flag moves: the clock starts again.
    MakeMap();
    Place(2, 1, 3);
    Hop();
    Send("KeyPress", "109");
    map->Update(0.02f);
    EXPECT_FALSE(map->IsPointFlashRunning());
    // While the flag moves, the flash does not run and its clock stays above 13.
    EXPECT_GT(map->GetPointFlashClock(), 13.0f);

    // Never at point 9 of the seventh country (here one of ten points).
    WriteWholeFile("MenuEffect.xml", MapSceneFile(7, 5, 10));
    // Seventh-country rounds 10 and 11 stand on points 8 and 9. At point 8 the clock runs down; at
    // point 9 it does not.
    gameInfo.stages[6].levels[0]
        = Level(LevelTypeMatch3, std::vector<std::string>(11, "L"), std::vector<std::string>(11, "A7_1"));
    for (const int round : { 10, 11 }) {
        MakeMap();
        Place(7, 1, round);
        Send("SetFlag");
        ASSERT_EQ(map->GetPointIndex(), round - 2);
        const float clock = map->GetPointFlashClock();
        map->Update(0.02f);
        EXPECT_EQ(map->GetPointFlashClock() < clock, round == 10) << round;
    }
}

TEST_F(MapTest, TheAltarTipWaitsFourSecondsAndAButtonClickRemovesIt)
{
    for (const bool click : { false, true }) {
        SCOPED_TRACE(click ? "click" : "no click");
        Map& m = MakeMap();
        // The tip shows only while the player's flag for it is set; each pass sets it again.
        gameInfo.SetNeedShowMapAltarTip(true);
        Place(2, 1, 2);
        Send("SetFlag");
        Send("InitLevel");
        Send("MoveFlag");
        ASSERT_TRUE(m.IsAltarTipShown());
        ASSERT_NE(m.GetAltarTip(), nullptr);
        // At 3.9 s the tip is shown but not yet displayed.
        Run(3.9f);
        EXPECT_FALSE(m.GetAltarTip()->IsShowing());
        if (click) {
            DrawFrame();
            // DrawFrame comes first, and then the press at the button's centre hides the tip and
            // clears the player's flag.
            m.MouseMove(Point(320, 20));
            m.MouseDown(Point(320, 20));
            EXPECT_FALSE(m.IsAltarTipShown());
            EXPECT_FALSE(gameInfo.getNeedShowMapAltarTip());
            Run(0.2f);
            EXPECT_FALSE(m.GetAltarTip()->IsShowing());
        } else {
            // At 4.1 s without a click, the tip is displayed, input is locked and the flag is
            // still set.
            Run(0.2f);
            EXPECT_TRUE(m.GetAltarTip()->IsShowing());
            EXPECT_TRUE(m.IsInputLocked());
            EXPECT_TRUE(gameInfo.getNeedShowMapAltarTip());
        }
    }
}

// --- Drawing ------------------------------------------------------------------------------

TEST_F(MapTest, TheEightCellBorderShowsOnlyOnTheFirstCountry)
{
    for (const int stage : { 1, 2 }) {
        MakeMap();
        Place(stage, 1, 2);
        Send("SetFlag");
        Send("InitLevel");
        DrawFrame();
        // The ordinary border is drawn once on every country; the eight-cell border only on
        // country 1.
        EXPECT_EQ(CornersOf("MapBorder8").size(), stage == 1 ? 1u : 0u) << stage;
        EXPECT_EQ(CornersOf("MapBorder").size(), 1u);
    }
}

TEST_F(MapTest, TheHopTargetAndShadowShowOnlyWhileTheFlagMoves)
{
    Map& m = MakeMap();
    Place(2, 1, 2);
    Send("SetFlag");
    Send("InitLevel");
    const Point target = m.GetMoveTarget();
    DrawFrame();
    std::vector<Point> marks = CornersOf("MapNoActive");
    // MapNoActive is 8 x 8, so a mark centred on the target has its corner at target - (4, 4). A
    // standing flag has none there.
    EXPECT_FALSE(Has(marks, target - Point(4, 4)));
    // Standing: the country's reached points at full strength, the rest
    // unreached.
    EXPECT_TRUE(Has(CornersOf("Point"), LevelPointOf(1, 0)));

    Place(2, 1, 3);
    Hop();
    // 0.8 s in, the hop is past its delay and moving.
    m.Update(0.8f);
    DrawFrame();
    marks = CornersOf("MapNoActive");
    EXPECT_TRUE(Has(marks, m.GetMoveTarget() - Point(4, 4)));
    // The shadow: the mark scaled round the flag.
    const size_t shadows = std::count_if(marks.begin(), marks.end(), [&](const Point& p) {
        return std::abs(p.x - Round(m.GetFlagPosition().x + 4.0f)) < 12;
    });
    EXPECT_GE(shadows, 1u);
}

TEST_F(MapTest, ACountryAtItsStartPointShowsEveryPointUnreached)
{
    Map& m = MakeMap();
    Place(3, 1, 1);
    Send("SetFlag");
    Send("InitLevel");
    DrawFrame();
    const std::vector<Point> unreached = CornersOf("MapNoActive");
    const std::vector<Point> unreachedISpy = CornersOf("MapNoActiveISpy");
    const std::vector<Point> reached = CornersOf("Point");
    for (int j = 0; j < 9; ++j) {
        // Points 3 and 8 use the hidden-object marks, whose corners lie (2, 7) below and left of
        // the point.
        const bool ispy = j == 3 || j == 8;
        const Point at = ispy ? LevelPointOf(2, j) - Point(2, 7) : LevelPointOf(2, j);
        EXPECT_TRUE(Has(ispy ? unreachedISpy : unreached, at)) << j;
        EXPECT_FALSE(Has(reached, LevelPointOf(2, j))) << j;
    }
    // The countries before it are reached, every point.
    EXPECT_TRUE(Has(reached, LevelPointOf(1, 0)));
    // A reached hidden-object point uses PointHO, with the same (2, 7) offset.
    EXPECT_TRUE(Has(CornersOf("PointHO"), LevelPointOf(1, 8) - Point(2, 7)));
    EXPECT_EQ(m.GetPointIndex(), -1);
}

TEST_F(MapTest, DuringARollTheOldDescriptionLeavesAndTheNewOneRisesFromBelow)
{
    // Both descriptions get one laid-out line, so round 2's text (Desc2_1) and round 3's (Desc2_2)
    // each draw a top edge.
    RichText description;
    description.AddLine("text", "NoFont", 180, 1.0f);
    description.Layout(true);
    for (const char* id : { "Desc2_1", "Desc2_2" }) {
        formatted[id] = description;
    }
    Map& m = MakeMap();
    Place(2, 1, 2);
    Send("SetFlag");
    Send("InitLevel");
    DrawFrame();
    std::vector<Point> tops = CornersOf("TexBetweenTextTop");
    ASSERT_EQ(tops.size(), 1u);
    const int rest = tops[0].y;

    Place(2, 1, 3);
    Hop();
    DrawFrame();
    tops = CornersOf("TexBetweenTextTop");
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0].y, rest);
    // When the hop begins, the new description's top edge is 256 below the old one.
    EXPECT_NEAR(tops[1].y, rest - 256, 1);

    Run(1.0f);
    DrawFrame();
    tops = CornersOf("TexBetweenTextTop");
    ASSERT_EQ(tops.size(), 2u);
    // A second later both have moved up and still lie 256 apart, while the roll offset is
    // negative.
    EXPECT_GT(tops[0].y, rest);
    EXPECT_NEAR(tops[1].y - tops[0].y, -256, 1);
    EXPECT_LT(m.GetRollOffset(), 0.0f);
}

TEST_F(MapTest, StartMusicControllerWithoutTheTrackChangesNothingAndLogsOnce)
{
    Map& m = MakeMap();
    Send("StartMusicController");
    Send("StartMusicController");
    const Lines errors = TakeErrorLines();
    // Two sends log only once, and the line names the layer "Map".
    ASSERT_EQ(errors.size(), 1u) << errors.front() << "\n" << errors.back();
    EXPECT_NE(errors[0].find("\"Map\""), std::string::npos);
    EXPECT_FLOAT_EQ(m.GetMusicScale(), 1.0f);
}

TEST_F(MapTest, PressAltarCountsAnActionOfTheMap)
{
    MakeMap();
    gameInfo.StartActionRows();
    // The count is read from the "AMap" value of the player's last action row; two presses must
    // raise it by 2.
    const std::string before = gameInfo.GetPlayerInfo("P").actionRows.back().GetValue("AMap");
    Send("PressAltar");
    Send("PressAltar");
    EXPECT_EQ(gameInfo.GetPlayerInfo("P").actionRows.back().GetValue("AMap"), std::to_string(std::stoi(before) + 2));
}

// The round's line under the country's name and the journey's line follow
// the player's round and cycle from one frame to the next, though the map
// keeps them between frames: in a font whose every printed character is one
// glyph, "Round 12" prints one glyph more than "Round 9" (the panel's font
// prints more beside it, the same in every frame).
TEST_F(MapTest, TheRoundAndJourneyLinesFollowTheirCountsFromFrameToFrame)
{
    // The block fonts are written under "font".
    std::filesystem::create_directories("font");
    std::vector<std::unique_ptr<Font>> fonts;
    // Clears the device's fonts when the test leaves, an early return from a failed ASSERT
    // included.
    struct FontsCleared {
        ~FontsCleared() { g_renderDevice.ClearFonts(); }
    } cleared;
    std::map<std::string, Platform::GfxTexture> glyphs;
    for (const char* name : { "TextInPanel17", "Journey" }) {
        texttest::WriteBlockFont(name);
        fonts.push_back(std::make_unique<Font>(name, false, 1.0f));
        ASSERT_TRUE(g_renderDevice.AddFont(*fonts.back()));
        ASSERT_NE(fonts.back()->GetTexture(), nullptr);
        // Each font's glyph texture handle, so that the quads printed in each font can be told
        // apart.
        glyphs[name] = DeviceTextureOf(*fonts.back()->GetTexture());
    }
    const int cycle = gameInfo.getCycle();
    MakeMap();
    // The glyphs a frame prints in each font.
    const auto printed = [this, &glyphs](const char* font) {
        const size_t from = m_record.draws.size();
        map->Draw();
        size_t quads = 0;
        for (size_t i = from; i < m_record.draws.size(); ++i) {
            if (m_record.draws[i].texture == glyphs[font]) {
                quads += m_record.draws[i].vertices.size() / 6;
            }
        }
        return quads;
    };
    // The round's digits and the journey's glyphs ("Journey" and the digits).
    struct Case {
        int number;
        int cycle;
        size_t roundDigits;
        size_t journeyGlyphs;
    };
    // The repeated first case shows a second frame prints the same. Cycle 1 gives "Journey" 7
    // glyphs + 1 digit = 8, and cycle 10 gives 7 + 2 = 9.
    const Case cases[] = { { 9, 1, 1, 8 }, { 9, 1, 1, 8 }, { 12, 1, 2, 8 }, { 12, 10, 2, 9 }, { 3, 2, 1, 8 } };
    size_t besideDigits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("round " + std::to_string(c.number) + " cycle " + std::to_string(c.cycle));
        Place(2, 1, c.number);
        gameInfo.setCycle(c.cycle);
        const size_t round = printed("TextInPanel17");
        // "Round" alone prints 5 glyphs.
        ASSERT_GE(round, c.roundDigits + 5); // "Round" and the digits at least
        // The first case fixes the count printed beside the round's digits; every later frame must
        // match it.
        if (besideDigits == 0) {
            besideDigits = round - c.roundDigits;
        }
        EXPECT_EQ(round - c.roundDigits, besideDigits);
        EXPECT_EQ(printed("Journey"), c.journeyGlyphs);
    }
    // Restores the cycle the fixture had before the test.
    gameInfo.setCycle(cycle);
}

} // namespace
