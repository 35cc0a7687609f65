// The scenes of the altar level and the bonus quest on the sample data, as a
// player sees them: every slot and niche is drawn in the scene (its click
// region alone is invisible until the pointer is over it), a placed
// artefact shows in its slot, the altar level's panel, title, paper scroll,
// slots and frame keep clear of each other and of the altar's seats, the
// tutorials' arrows point at the training artefact and its slot, the quest's
// side panel holds its scroll, the quest's artefacts look apart, and the
// altar's paper holds its texts' lines.
#include "tests/data/loaded_sample_fixture.h"

#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "hidden/altar_level_panel.h"
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_picture.h"
#include "hidden/ispy_regions.h"
#include "hidden/prepare_altar_level.h"
#include "menu/scroll_paper.h"
#include "state/ispy_constants.h"

#include <tinyxml2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sampledata::scenelayout {

// A rectangle of the screen, y up, edges included.
struct Area {
    int x0, y0, x1, y1;
    bool Meets(const Area& other) const
    {
        return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
    // How far a point lies outside, 0 inside.
    int DistanceTo(const Point& p) const
    {
        const int dx = std::max({ x0 - p.x, 0, p.x - x1 });
        const int dy = std::max({ y0 - p.y, 0, p.y - y1 });
        return std::max(dx, dy);
    }
};

std::ostream& operator<<(std::ostream& out, const Area& a)
{
    return out << "(" << a.x0 << ", " << a.y0 << ")..(" << a.x1 << ", " << a.y1 << ")";
}

Area AreaOfPicture(const ISpyPicture& picture)
{
    const FPoint corner = picture.GetCorner();
    const Rect size = picture.GetTexture() != nullptr ? picture.GetTexture()->GetRect() : Rect();
    const int x = static_cast<int>(corner.x);
    const int y = static_cast<int>(corner.y);
    return { x, y, x + size.width - 1, y + size.height - 1 };
}

// The arrows of a tutorial window's layer, as the window reads them.
std::vector<Point> ArrowsOf(const tinyxml2::XMLElement* window)
{
    std::vector<Point> points;
    for (const tinyxml2::XMLElement* arrow = window != nullptr ? window->FirstChildElement("arrow") : nullptr;
         arrow != nullptr; arrow = arrow->NextSiblingElement("arrow")) {
        points.emplace_back(arrow->IntAttribute("x"), arrow->IntAttribute("y"));
    }
    return points;
}

// A level file of the sample data with its actions file, read as the levels
// read them.
struct SceneFiles {
    const char* level;
    const char* actions;
};
const SceneFiles kScenes[] = {
    { "Levels\\PrepareAltar.xml", "Levels\\PrepareAltarActions.xml" },
    { "Levels\\Bonus_1.xml", "Levels\\Bonus_1Actions.xml" },
};

// The pictures of a level file by object id, and the ids of the region
// masks by region.
struct ScenePictures {
    explicit ScenePictures(const char* path)
        : file(path)
    {
        const ISpyPictureList& list = file.GetPictures();
        for (int i = 0; i < list.GetCount(); ++i) {
            ISpyPicture* picture = list.Get(i);
            const std::string id = picture->GetAttribute("objectId");
            byId[id] = picture;
            order.push_back(picture);
            if (picture->HasAttribute("regionId") && picture->HasAttribute("type")
                && picture->GetAttribute("type") == "mask") {
                masks[picture->GetAttribute("regionId")] = picture;
            }
        }
    }
    // Drawn in the scene from the start: no region's, no hidden piece's.
    static bool IsSceneryShown(const ISpyPicture& picture)
    {
        return !picture.HasAttribute("regionId") && !picture.HasAttribute("idArtefact")
            && picture.GetAttribute("isVisible") == "true";
    }

    ISpyLevelFile file;
    std::map<std::string, ISpyPicture*> byId;
    std::map<std::string, ISpyPicture*> masks;
    std::vector<ISpyPicture*> order;
};

// The screen points, every `step` points, where a picture is opaque.
std::vector<Point> OpaquePoints(const ISpyPicture& picture, int step)
{
    std::vector<Point> points;
    const Area area = AreaOfPicture(picture);
    for (int y = area.y0; y <= area.y1; y += step) {
        for (int x = area.x0; x <= area.x1; x += step) {
            if (picture.HitTest(Point(x, y))) {
                points.emplace_back(x, y);
            }
        }
    }
    return points;
}

class SceneLayoutDataTest : public LoadedSampleDataTest {
protected:
    void SetUp() override
    {
        LoadedSampleDataTest::SetUp();
        gameInfo.LoadLevelLists();
    }

    // A picture of the resources where a screen draws it, y up.
    static Area AreaOfResource(const std::string& id, const Point& at)
    {
        const RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
        EXPECT_NE(texture, nullptr) << id;
        const Rect size = texture != nullptr ? texture->GetRect() : Rect();
        return { at.x, at.y, at.x + size.width - 1, at.y + size.height - 1 };
    }

    // The first stage's bonus quest as its layer builds it, read and ready.
    std::unique_ptr<ISpyBonusField> BuildTheQuest()
    {
        PlayerInfo& player = gameInfo.defaultPlayer;
        player.currentGameType = "Bonus";
        player.stage = 1;
        player.level = 4;
        player.number = 1;
        EXPECT_EQ(gameInfo.getTypeLevel(), "TYPE_BONUS");
        const tinyxml2::XMLElement* element = LayerControl("ISpyBonusField", "ISpyBonusField");
        EXPECT_NE(element, nullptr);
        auto quest = std::make_unique<ISpyBonusField>("GameField", element);
        quest->InitLevel();
        return quest;
    }

    std::unique_ptr<PrepareAltarLevel> BuildTheAltarLevel()
    {
        const tinyxml2::XMLElement* element = LayerControl("PrepareAltarLevel", "PrepareAltarLevel");
        EXPECT_NE(element, nullptr);
        auto level = std::make_unique<PrepareAltarLevel>("GameField", element);
        level->InitLevel();
        return level;
    }

    std::vector<Point> ArrowsOf(const std::string& layer) const
    {
        return scenelayout::ArrowsOf(LayerControl(layer, "ISpyTrainWindow"));
    }
};

// A region is invisible until the pointer is over it: the scene draws
// what lies under it (a niche, a slot's stand), so that a player sees where
// the artefacts go before searching with the pointer.
TEST_F(SceneLayoutDataTest, EverySlotAndNicheIsDrawnInTheScene)
{
    for (const SceneFiles& scene : kScenes) {
        SCOPED_TRACE(scene.level);
        const ScenePictures pictures(scene.level);
        ASSERT_FALSE(pictures.masks.empty());
        for (const auto& [region, mask] : pictures.masks) {
            SCOPED_TRACE(region);
            const std::vector<Point> points = OpaquePoints(*mask, 4);
            ASSERT_FALSE(points.empty());
            // The room's background is scenery too; what shows the slot is a
            // picture about the mask's size that covers it.
            const Area maskArea = AreaOfPicture(*mask);
            const int maskWidth = maskArea.x1 - maskArea.x0 + 1;
            bool shown = false;
            for (const ISpyPicture* picture : pictures.order) {
                const Area area = AreaOfPicture(*picture);
                if (!ScenePictures::IsSceneryShown(*picture) || area.x1 - area.x0 + 1 > 2 * maskWidth) {
                    continue;
                }
                const auto covered = std::count_if(
                    points.begin(), points.end(), [picture](const Point& p) { return picture->HitTest(p); });
                shown = shown || covered == static_cast<long>(points.size());
            }
            EXPECT_TRUE(shown) << "nothing in the scene shows where the region lies";
        }
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// Placing an artefact shows its own picture in its slot: the region's
// actions show a picture hidden at the start, lying on the region, of the
// artefact's small picture.
TEST_F(SceneLayoutDataTest, APlacedArtefactShowsInItsSlot)
{
    for (const SceneFiles& scene : kScenes) {
        SCOPED_TRACE(scene.level);
        const ScenePictures pictures(scene.level);
        tinyxml2::XMLDocument level;
        ASSERT_EQ(level.LoadFile(NativePath(scene.level).c_str()), tinyxml2::XML_SUCCESS);
        std::map<std::string, std::string> texturePaths;
        for (const tinyxml2::XMLElement* texture
             = level.RootElement()->FirstChildElement("Resources")->FirstChildElement("texture2D");
             texture != nullptr; texture = texture->NextSiblingElement("texture2D")) {
            texturePaths[texture->Attribute("id")] = texture->Attribute("path");
        }
        std::map<std::string, std::string> textureOf;
        for (const tinyxml2::XMLElement* picture
             = level.RootElement()->FirstChildElement("objects")->FirstChildElement("picture");
             picture != nullptr; picture = picture->NextSiblingElement("picture")) {
            textureOf[picture->Attribute("objectId")] = picture->Attribute("textureId");
        }
        tinyxml2::XMLDocument actions;
        ASSERT_EQ(actions.LoadFile(NativePath(scene.actions).c_str()), tinyxml2::XML_SUCCESS);
        int regions = 0;
        for (const tinyxml2::XMLElement* region = actions.RootElement()->FirstChildElement("region");
             region != nullptr; region = region->NextSiblingElement("region"), ++regions) {
            const std::string artefact = region->Attribute("idArtefact");
            SCOPED_TRACE(artefact);
            const auto mask = pictures.masks.find(region->Attribute("idRegion"));
            ASSERT_NE(mask, pictures.masks.end());
            const std::string small = artefactCatalogue.GetArtefact(artefact).GetPath() + "small.png";
            bool shown = false;
            for (const tinyxml2::XMLElement* action = region->FirstChildElement("action"); action != nullptr;
                 action = action->NextSiblingElement("action")) {
                const char* objectId = action->Attribute("objectId");
                if (std::string(action->Attribute("type")) != "show" || objectId == nullptr) {
                    continue;
                }
                const auto picture = pictures.byId.find(objectId);
                ASSERT_NE(picture, pictures.byId.end()) << objectId;
                EXPECT_EQ(picture->second->GetAttribute("isVisible"), "false") << objectId << " waits hidden";
                const FPoint centre = picture->second->GetCentre();
                EXPECT_TRUE(mask->second->HitTest(Point(static_cast<int>(centre.x), static_cast<int>(centre.y))))
                    << objectId << " lies on its slot";
                shown = shown || texturePaths[textureOf[objectId]] == small;
            }
            EXPECT_TRUE(shown) << "no action shows " << small;
        }
        EXPECT_EQ(regions, static_cast<int>(pictures.masks.size()));
    }
}

// The altar level's top board holds the title; its right side the paper
// scroll with the altar's text and, on the altar's step, the cells of the
// artefacts, which lie whole on the scene's tray; none covers another or the
// frame (the title lies wholly on the top board), and the slots stand clear
// of them, of the altar's hole and of the seats of the altar's seven
// tablets, which the altar screen fills.
TEST_F(SceneLayoutDataTest, TheAltarLevelsTitleScrollCellsAndSlotsLeaveEachOtherClear)
{
    const std::unique_ptr<PrepareAltarLevel> level = BuildTheAltarLevel();
    const ScrollPaper& scroll = level->GetAltarPanel().GetScroll();
    ASSERT_NE(scroll.topRoll, nullptr);
    const Rect roll = scroll.topRoll->GetRect();
    const int half = static_cast<int>(scroll.halfHeight);
    ASSERT_GT(half, 20) << "the scroll shows the altar's text";
    const Area paper { scroll.x - 4, scroll.y - half - 6, scroll.x + roll.width + 4, scroll.y + half + roll.height + 2 };
    const Area title
        = AreaOfResource(level->GetConstants().GetString("TitleTextureId"), level->GetAltarPanel().GetTitlePos());
    EXPECT_FALSE(title.Meets(paper)) << title << " and " << paper;

    std::vector<Area> cells;
    for (const ArtefactPanel::CellPtr& cell : level->GetArtefactPanel().GetCells()) {
        const Point at = cell->GetPosition();
        cells.push_back({ at.x, at.y, at.x + 55, at.y + 55 });
        EXPECT_FALSE(cells.back().Meets(paper)) << cell->GetArtefactId() << " " << cells.back() << " and " << paper;
        EXPECT_FALSE(cells.back().Meets(title)) << cell->GetArtefactId();
    }
    ASSERT_EQ(cells.size(), 2u);

    // Each artefact's small picture, in the middle of its cell (56 across
    // with a rim 5 wide), leaves the cell's rim showing round it: it covers
    // less than a quarter of the rim.
    tinyxml2::XMLDocument artefacts;
    ASSERT_EQ(artefacts.LoadFile("Artefact.xml"), tinyxml2::XML_SUCCESS);
    for (const ArtefactPanel::CellPtr& cell : level->GetArtefactPanel().GetCells()) {
        const tinyxml2::XMLElement* entry = artefacts.RootElement()->FirstChildElement("Artefact");
        while (entry != nullptr && entry->Attribute("idArtefact", cell->GetArtefactId().c_str()) == nullptr) {
            entry = entry->NextSiblingElement("Artefact");
        }
        ASSERT_NE(entry, nullptr) << cell->GetArtefactId();
        const RectangleTexture small(std::string(entry->Attribute("path")) + "small.png", true);
        const int dx = (56 - small.GetPictureWidth()) / 2;
        const int dy = (56 - small.GetPictureHeight()) / 2;
        int rim = 0;
        int covered = 0;
        for (int y = 0; y < 56; ++y) {
            for (int x = 0; x < 56; ++x) {
                if (std::min({ x, y, 55 - x, 55 - y }) >= 5) {
                    continue;
                }
                ++rim;
                covered += small.HitTest(Point(x - dx, y - dy)) ? 1 : 0;
            }
        }
        EXPECT_LT(covered * 4, rim) << cell->GetArtefactId() << "'s small picture hides its cell's rim";
    }

    // The frame's borders where the altar screen draws them, by their
    // opaque pixels.
    struct Border {
        const char* id;
        Point at;
    };
    const RectangleTexture* right = Core::g_resourceManager.GetTexture("#AltarMenuRight");
    ASSERT_NE(right, nullptr);
    const Border borders[] = { { "#AltarMenuLeft", Point(0, 0) }, { "#AltarMenuTop", Point(133, 510) },
        { "#AltarMenuBottom", Point(24, 0) }, { "#AltarMenuRight", Point(800 - right->GetRect().width, 0) } };
    for (const Border& border : borders) {
        const auto entry = Core::g_resourceManager.GetRectangleTextures().find(std::string(border.id).substr(1));
        ASSERT_NE(entry, Core::g_resourceManager.GetRectangleTextures().end()) << border.id;
        const RectangleTexture picture(entry->second.path, true);
        std::vector<Area> placed = cells;
        const bool board = std::string(border.id) == "#AltarMenuTop";
        if (!board) {
            placed.push_back(title);
        }
        for (const Area& area : placed) {
            for (int y = area.y0; y <= area.y1; y += 2) {
                for (int x = area.x0; x <= area.x1; x += 2) {
                    ASSERT_FALSE(picture.HitTest(Point(x, y) - border.at)) << border.id << " covers " << area;
                }
            }
        }
        if (board) {
            for (const Point& corner : { Point(title.x0, title.y0), Point(title.x1, title.y0), Point(title.x0, title.y1),
                     Point(title.x1, title.y1) }) {
                EXPECT_TRUE(picture.HitTest(corner - border.at)) << "the title " << title << " crosses the board's edge";
            }
        }
    }

    // The seats of the tablets, as the altar screen's slot tooltips lie on
    // them, and the altar's hole.
    tinyxml2::XMLDocument menu;
    ASSERT_EQ(menu.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* tips = menu.RootElement()->FirstChildElement("MainMenuFon")->FirstChildElement(
        "SlotToolTips");
    ASSERT_NE(tips, nullptr);
    std::vector<Area> keepClear { paper, title, cells[0], cells[1] };
    for (const tinyxml2::XMLElement* tip = tips->FirstChildElement("ToolTips"); tip != nullptr;
         tip = tip->NextSiblingElement("ToolTips")) {
        const tinyxml2::XMLElement* position = tip->FirstChildElement("Position");
        const Point at(position->IntAttribute("x"), position->IntAttribute("y"));
        keepClear.push_back(AreaOfResource(tip->Attribute("Texture"), at));
    }
    EXPECT_EQ(keepClear.size(), 11u);
    keepClear.push_back(AreaOfResource("#AltarHole", Point(431, 246)));
    const ScenePictures pictures(PrepareAltarLevel::kLevelFile);
    int trays = 0;
    for (const ISpyPicture* picture : pictures.order) {
        if (!ScenePictures::IsSceneryShown(*picture) && !picture->HasAttribute("regionId")) {
            continue;
        }
        const Area area = AreaOfPicture(*picture);
        // The tray under the cells holds both of them whole, on its
        // opaque stone, and keeps clear of the rest.
        const bool tray = picture->GetAttribute("objectId") == "offering_tray";
        trays += tray ? 1 : 0;
        if (tray) {
            for (const Area& cell : cells) {
                for (const Point& corner : { Point(cell.x0, cell.y0), Point(cell.x1, cell.y0), Point(cell.x0, cell.y1),
                         Point(cell.x1, cell.y1) }) {
                    EXPECT_TRUE(picture->HitTest(corner)) << "the cell " << cell << " stands off the tray " << area;
                }
            }
        }
        for (const Area& other : keepClear) {
            if (tray && (&other == &keepClear[2] || &other == &keepClear[3])) {
                continue;
            }
            // The pictures' clear margins may overlap: their opaque pixels
            // must not.
            for (int y = std::max(area.y0, other.y0); y <= std::min(area.y1, other.y1); ++y) {
                for (int x = std::max(area.x0, other.x0); x <= std::min(area.x1, other.x1); ++x) {
                    ASSERT_FALSE(picture->HitTest(Point(x, y)))
                        << picture->GetAttribute("objectId") << " at " << x << ", " << y << " in " << other;
                }
            }
        }
    }
    EXPECT_EQ(trays, 1) << "the cells lie on no tray of the scene";
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// The tutorials point at what they speak of: the altar level's arrows at
// the training artefact's cell and at the top of its slot, the quest's at
// the training artefact's cell, the only one its drag tip lets the player
// pick up (a niche lit for another artefact would take no drop).
TEST_F(SceneLayoutDataTest, TheTutorialsArrowsPointAtTheTrainingArtefactAndItsSlot)
{
    constexpr int kNear = 12;
    {
        const std::unique_ptr<PrepareAltarLevel> level = BuildTheAltarLevel();
        const std::string training = level->GetConstants().GetString("TrainArtefactId");
        const ArtefactPanel::CellPtr cell = level->GetArtefactPanel().FindCell(training);
        ASSERT_NE(cell, nullptr) << training;
        const Area cellArea { cell->GetPosition().x, cell->GetPosition().y, cell->GetPosition().x + 55,
            cell->GetPosition().y + 55 };
        for (const char* layer : { "Train-Prepare-Items", "Train-Prepare-Drag" }) {
            const std::vector<Point> arrows = ArrowsOf(layer);
            ASSERT_EQ(arrows.size(), 1u) << layer;
            EXPECT_LE(cellArea.DistanceTo(arrows[0]), kNear) << layer << " points elsewhere than " << cellArea;
        }
        const ISpyRegion* slot = level->GetRegions()->FindByArtefact(training);
        ASSERT_NE(slot, nullptr);
        const std::vector<Point> arrows = ArrowsOf("Train-Prepare-Slots");
        ASSERT_EQ(arrows.size(), 1u);
        bool onTheSlot = false;
        for (int below = 0; below <= kNear; ++below) {
            onTheSlot = onTheSlot || slot->GetMask()->HitTest(arrows[0] - Point(0, below));
        }
        EXPECT_TRUE(onTheSlot) << "the slots' arrow points at the altar, not at " << training << "'s slot";
    }
    {
        const std::unique_ptr<ISpyBonusField> quest = BuildTheQuest();
        const std::string training = quest->GetConstants().GetString("TrainArtefactId");
        const ArtefactPanel::CellPtr cell = quest->GetArtefactPanel().FindCell(training);
        ASSERT_NE(cell, nullptr) << training;
        const Point at = cell->GetPosition();
        const Area cellArea { at.x, at.y, at.x + 55, at.y + 55 };
        for (const char* layer : { "Train-Bonus-Items", "Train-Bonus-Drag" }) {
            const std::vector<Point> arrows = ArrowsOf(layer);
            ASSERT_EQ(arrows.size(), 1u) << layer;
            EXPECT_LE(cellArea.DistanceTo(arrows[0]), kNear) << layer << " points elsewhere than " << cellArea;
            // No other cell lies nearer.
            for (const ArtefactPanel::CellPtr& other : quest->GetArtefactPanel().GetCells()) {
                const Point o = other->GetPosition();
                EXPECT_GE(Area({ o.x, o.y, o.x + 55, o.y + 55 }).DistanceTo(arrows[0]), cellArea.DistanceTo(arrows[0]))
                    << layer << " nearer " << other->GetArtefactId();
            }
        }
        quest->ReleaseResources();
    }
    gameInfo.ClearSavedData();
}

// The quest's scroll reaches 250 points in from the screen's left: its side
// panel is as wide, and the first stage's second picture, which lies over
// the panel, either reaches as far or lies out of sight.
TEST_F(SceneLayoutDataTest, TheQuestsSidePanelHoldsItsScroll)
{
    const std::unique_ptr<ISpyBonusField> quest = BuildTheQuest();
    const ISpyConstants& constants = quest->GetConstants();
    const RectangleTexture* roll = Core::g_resourceManager.GetTexture("#MapTopPapper");
    ASSERT_NE(roll, nullptr);
    // The scroll's origin and where its top roll starts, with its wobble.
    const int reach = -50 + 75 + roll->GetRect().width + 2;
    const Area panel = AreaOfResource(constants.GetString("PanelBackground"), Point(0, 0));
    EXPECT_GE(panel.x1 + 1, reach) << "the scroll crosses the panel's edge";
    const Area overlay = AreaOfResource("#LeftPanel8", constants.GetPoint("Background8Shift"));
    EXPECT_TRUE(overlay.x1 < 0 || overlay.x1 + 1 >= reach) << "the first stage's picture " << overlay;
    quest->ReleaseResources();
    gameInfo.ClearSavedData();
}

// The quest's cells and its niches' tooltips tell the artefacts apart: no
// two of them share a picture.
TEST_F(SceneLayoutDataTest, TheQuestsArtefactsLookApart)
{
    const std::unique_ptr<ISpyBonusField> quest = BuildTheQuest();
    std::map<std::string, std::string> artefactOfPicture;
    for (const ArtefactPanel::CellPtr& cell : quest->GetArtefactPanel().GetCells()) {
        const std::string path = artefactCatalogue.GetArtefact(cell->GetArtefactId()).GetPath();
        const auto [other, fresh] = artefactOfPicture.emplace(path, cell->GetArtefactId());
        EXPECT_TRUE(fresh) << cell->GetArtefactId() << " looks as " << other->second << ": " << path;
    }
    EXPECT_EQ(artefactOfPicture.size(), 8u);
    quest->ReleaseResources();
    gameInfo.ClearSavedData();
}

// The altar's paper shows its text centred on a sheet 210 points wide and
// cuts what passes its sides: every line of the texts it shows keeps within
// 190 points.
TEST_F(SceneLayoutDataTest, TheAltarsPaperHoldsEveryLineOfItsTexts)
{
    std::set<std::string> ids { "ScrollAltarText" };
    for (const char* file : { "MenuEffect.xml", "MenuEffectOld.xml" }) {
        tinyxml2::XMLDocument scenes;
        ASSERT_EQ(scenes.LoadFile(file), tinyxml2::XML_SUCCESS) << file;
        for (const tinyxml2::XMLElement* section = scenes.RootElement()->FirstChildElement(); section != nullptr;
             section = section->NextSiblingElement()) {
            const tinyxml2::XMLElement* stones = section->FirstChildElement("Stone");
            for (const tinyxml2::XMLElement* stone = stones != nullptr ? stones->FirstChildElement("Stone") : nullptr;
                 stone != nullptr; stone = stone->NextSiblingElement("Stone")) {
                ids.insert(stone->Attribute("text"));
            }
        }
    }
    EXPECT_GE(ids.size(), 8u) << "the default text and the seven stones' stories";
    for (const std::string& id : ids) {
        const RichText* text = TextTable::GetFormattedText(id);
        ASSERT_NE(text, nullptr) << id;
        EXPECT_GT(text->GetWidth(), 0) << id;
        EXPECT_LE(text->GetWidth(), 190) << id << ": a line is cut at the paper's sides";
    }
}

} // namespace sampledata::scenelayout
