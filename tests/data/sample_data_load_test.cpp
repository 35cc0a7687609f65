// The built data folder loads with the program's own loaders without an
// error line in the log: the settings, the game state with its level lists
// and constants, the resource files with their pictures and fonts, the sound
// lists with every sound, the layers files with their scripts, the text
// files, and the cursor.
#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"
#include "tests/engine/render/fake_gfx_device.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/assembling_grid.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/particle_manager.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_manager.h"
#include "engine/sound/sound_system.h"
#include "engine/system/settings.h"
#include "game/cursor.h"
#include "game/factory_types.h"
#include "game/screensaver_links.h"
#include "game/script_bindings.h"
#include "gui/controller_manager.h"
#include "gui/controls/hint_window.h"
#include "gui/controls/screen_widgets.h"
#include "gui/controls/smooth_button.h"
#include "gui/controls/text_button.h"
#include "gui/controls/text_list.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/controls/static_texture.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/script/free_functions.h"
#include "gui/script/lua_host.h"
#include "engine/render/text_variables.h"
#include "gui/text_table.h"
#include "gui/widget.h"
#include "hidden/bonus_scroll.h"
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_field_control.h"
#include "hidden/hint_button.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_regions.h"
#include "hidden/ispy_train_window.h"
#include "gui/controls/static_text.h"
#include "engine/render/font_metrics.h"
#include "engine/render/font_table.h"
#include "engine/render/rich_text.h"
#include "hidden/item_settings.h"
#include "hidden/side_controls.h"
#include "match3/bonus_panels.h"
#include "match3/level_data.h"
#include "match3/match3_field.h"
#include "match3/match3_shared.h"
#include "effects/effect_observer.h"
#include "effects/rain.h"
#include "menu/frame_piece_border.h"
#include "gui/controls/hand_button.h"
#include "menu/map/map.h"
#include "menu/history_scroll.h"
#include "menu/main_menu_fon_old.h"
#include "menu/my_main_menu.h"
#include "menu/prepare_altar_effects.h"
#include "menu/scene/altar_elements.h"
#include "menu/scene/background_items.h"
#include "menu/scene/key_track.h"
#include "menu/scene/sea_elements.h"
#include "menu/scroll_paper.h"
#include "platform/audio_openal.h"
#include "screens/movie/movie_player.h"
#include "screens/hi_scores.h"
#include "screens/mult_country.h"
#include "screens/screensaver_widgets.h"
#include "platform/screensaver_settings.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_lines.h"

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace sampledata {
namespace {

namespace fs = std::filesystem;

// The control of that type in the layer of that name in the layers file;
// null when there is none.
const tinyxml2::XMLElement* ControlOfLayer(
    const tinyxml2::XMLDocument& layers, const std::string& layer, const char* control)
{
    for (const tinyxml2::XMLElement* element = layers.RootElement()->FirstChildElement("Layer"); element != nullptr;
         element = element->NextSiblingElement("Layer")) {
        const char* name = element->Attribute("name");
        const tinyxml2::XMLElement* controls = element->FirstChildElement("Controls");
        if (name != nullptr && name == layer && controls != nullptr) {
            return controls->FirstChildElement(control);
        }
    }
    return nullptr;
}

// Whether the object of a resource entry is in video memory.
bool InMemory(const Texture& texture)
{
    return texture.IsUploaded();
}
bool InMemory(const FrameSequence& sequence)
{
    for (int k = 0; k < sequence.GetFrameCount(); ++k) {
        if (!sequence.GetFrame(k)->IsUploaded()) {
            return false;
        }
    }
    return sequence.GetFrameCount() > 0;
}
bool InMemory(const BigTexture& big)
{
    for (const BigTexture::Chunk& chunk : big.GetChunks()) {
        if (!chunk.texture->IsUploaded()) {
            return false;
        }
    }
    return !big.GetChunks().empty();
}
bool InMemory(const StripAnimation& strip)
{
    return strip.GetTexture() != nullptr && strip.GetTexture()->IsUploaded();
}

// The pictures the program looks up by id: the wide-screen margins, the
// loading cross, the boxes, arrows and country pictures of the hints and
// tooltips that controls embed, the pictures of the match-3 level's texts
// and round caption, the bonus panel's icons and the time bar.
const char* const kProgramPictures[] = {
    "widescreen_left", "widescreen_right",
    "ws_levels_left", "ws_loading_left", "ws_menu_left", "ws_klv_left", "ws_mult_left",
    "ws_store_left", "ws_match3_left", "ws_ispy_left", "ws_common_left", "ws_map_left",
    "ws_levels_right", "ws_loading_right", "ws_menu_right", "ws_klv_right", "ws_mult_right",
    "ws_store_right", "ws_match3_right", "ws_ispy_right", "ws_common_right", "ws_map_right",
    "ws_levels", "ws_menu", "ws_common",
    "CrossBackgroundWide", "CrossBigCycle", "CrossMiddleCycle",
    "HintWindow", "HintWindowShade", "ArtefactTooltip", "ARROW", "ARROW_SMALL", "CountryIcons",
    "Light", "Match3Coin", "ReadyText", "GoText", "Chain1Tex", "Chain2Tex", "Chain3Tex",
    "LightningSmallIcon", "BombSmallIcon", "HourglassSmallIcon", "SwapSmallIcon",
    "Time", "Bubble", "TimeSrez", "TimeSrezBlick", "TimeFix",
    "squarePieces", "squarePieces2", "flash", "flash_ball", "DotJpg",
};
// The fonts of the program's own texts: the developer overlay, the developer
// view and the pause veil, the tooltips, the players' hint, the match-3
// level's texts and round caption, and the match-3 screen's score, bonus
// counts and title.
const char* const kProgramFonts[] = { "arial", "arialSmall", "ActiveFont", "Tutorial", "Hint", "Help",
    "TextInPanel17", "TimeIsOut", "LevelComplete", "UnderArtefact", "scores", "Round", "ScoreBig", "bonus",
    "CountryName", "TextInPanel20" };
// The texts the players' hint and the tutorial hints show.
const char* const kHintStrings[] = { "Country1", "Country2", "Country3", "Country4", "Country5", "Country6",
    "Country7", "RoundSmall", "Cycle", "AltarOfThalorn" };
// The constants of the section "Common" that the hidden-object statistics
// and the tooltips read.
const char* const kCommonConstants[] = {
    "AccuracyBonusQuant", "AccuracyMaxBonus", "AccuracyOutstandingMinPercent", "AccuracyOutstandingBonus",
    "TooltipShowDelayDefault", "TutorialNotKillTime",
};
// The Lua functions the program calls by name, which the scripts define.
const char* const kProgramCalledFunctions[] = {
    "ResetFadeScreens", "GetFadeScreensNumber", "SetFadeScreensNumber",
    "getCurrentLayer", "HavePurchaseTreasure", "BonusCrossFade",
};
// Game types whose music the game state chooses.
const char* const kGameTypes[] = { "Match3", "BonusMatch3", "ISpy", "Bonus", "PrepareAltarLevel", "Map" };

// What the built data folder's files name and declare. Reading them all is
// the same for every test here (each runs in that folder), so the program
// reads them once.
const DataReferences& SampleReferences()
{
    static const DataReferences references = CollectReferences();
    return references;
}

using SampleDataLoadTest = DataFolderTest;

TEST_F(SampleDataLoadTest, SettingsKeepTheDataFolderAsWorkingFolder)
{
    const fs::path before = fs::current_path();
    LoadSettings("settings.ini");
    EXPECT_EQ(fs::current_path(), before);

    std::ifstream file("settings.ini");
    int lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        std::string key;
        std::string value;
        EXPECT_TRUE(ParseSettingsLine(line, key, value)) << "line " << lines + 1 << ": " << line;
    }
    // The six lines read by position, then the developer code by its key.
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(GetSettings().DebugAccessCode(), "hx3tb8nw2");
}

// The installed game is started in its install folder; its settings.ini
// takes it to the data folder.
TEST_F(SampleDataLoadTest, InstalledSettingsLeadToTheDataFolder)
{
    TempFolder elsewhere;
    fs::current_path(elsewhere.Path());
    LoadSettings(TestPaths::InstalledSettingsFile());
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(BuiltDataFolder()));
}

TEST_F(SampleDataLoadTest, GameStateLoadsWithDeveloperModeOff)
{
    GameInfo info;
    info.LoadGameState();
    info.LoadLevelLists();

    // Loading tells where the player's game-state file is, and nothing of
    // the sample data fails: no line is an error.
    const std::string userFile = WrittenFolder() + "/GameInfo.xml";
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    EXPECT_FALSE(info.IsDebugMode());
    EXPECT_TRUE(fs::exists(userFile));
    EXPECT_EQ(info.stages.size(), static_cast<size_t>(kStageCount));
    EXPECT_FALSE(info.bonusBoxes.empty());
    // The music getters are asked by stage.
    EXPECT_EQ(info.stageMusic.size(), info.stages.size());
    EXPECT_FALSE(info.levelParams.empty());
}

TEST_F(SampleDataLoadTest, CommonConstantsAreThere)
{
    for (const char* name : kCommonConstants) {
        ISpyConstants::GetCommonFloat(name);
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// Each level of the level map describes a field the match-3 level can
// build: at most 11 rows of one length of at most 11, and at most 8 kinds of
// chips, each a digit 1..9 or a letter A..G.
TEST_F(SampleDataLoadTest, EveryLevelFieldFits)
{
    GameInfo info;
    info.LoadLevelMap();
    ASSERT_FALSE(info.levelParams.empty());
    for (const LevelParams& level : info.levelParams) {
        SCOPED_TRACE(level.name);
        ASSERT_FALSE(level.lines.empty());
        EXPECT_LE(level.lines.size(), 11u);
        const size_t width = level.lines.front().size();
        EXPECT_GE(width, 1u);
        EXPECT_LE(width, 11u);
        for (const std::string& line : level.lines) {
            EXPECT_EQ(line.size(), width) << line;
        }
        EXPECT_GE(level.chips.size(), 1u);
        EXPECT_LE(level.chips.size(), 8u);
        for (char kind : level.chips) {
            EXPECT_TRUE((kind >= '1' && kind <= '9') || (kind >= 'A' && kind <= 'G')) << level.chips;
        }
        EXPECT_GT(std::stof(level.time), 0.0f);
    }
}

// Every match-3 round of the level lists reads as the field reads it, with
// no log line, and names no more pieces than its artefact has elements; the
// first round of the campaign and of the bonus chests have exactly as many,
// so they can be won. The bonus factors are all there.
TEST_F(SampleDataLoadTest, Match3LevelsReadAsTheFieldReadsThem)
{
    LogLines log;
    artefactCatalogue.Clear();
    artefactCatalogue.Load();
    log.Take(); // the pictures, which the catalogue's own test checks
    for (const char* file : { "LevelList.xml", "BonusLevelList.xml" }) {
        tinyxml2::XMLDocument list;
        ASSERT_EQ(list.LoadFile(file), tinyxml2::XML_SUCCESS) << file;
        bool firstRound = true;
        for (const tinyxml2::XMLElement* stage = list.RootElement()->FirstChildElement(); stage != nullptr;
             stage = stage->NextSiblingElement()) {
            for (const tinyxml2::XMLElement* levels = stage->FirstChildElement("Levels"); levels != nullptr;
                 levels = levels->NextSiblingElement("Levels")) {
                if (levels->Attribute("type", "Match3") == nullptr) {
                    continue;
                }
                const tinyxml2::XMLElement* round = levels->FirstChildElement("level");
                const tinyxml2::XMLElement* artefact = levels->FirstChildElement("artefact");
                for (; round != nullptr && artefact != nullptr; round = round->NextSiblingElement("level"),
                     artefact = artefact->NextSiblingElement("artefact")) {
                    const std::string name = round->Attribute("id");
                    SCOPED_TRACE(name);
                    const Match3LevelEntry level = LoadMatch3LevelEntry("level.xml", name);
                    EXPECT_TRUE(level.valid);
                    int pieces = 0;
                    int numberedBonuses = 0;
                    for (const auto& column : level.layout) {
                        pieces += static_cast<int>(std::count(std::begin(column), std::end(column), 'A'));
                        for (const char chip : { 'L', 'B', 'R', 'T' }) {
                            numberedBonuses
                                += static_cast<int>(std::count(std::begin(column), std::end(column), chip));
                        }
                    }
                    // A bonus chest's level numbers its bonus chips, and the
                    // player's record keeps the numbers of those taken one
                    // after the other without a separator: one digit each.
                    if (std::string(file) == "BonusLevelList.xml") {
                        EXPECT_LE(numberedBonuses, 9);
                    }
                    const std::string id = artefact->Attribute("id");
                    ASSERT_GE(artefactCatalogue.FindIndex(id), 0) << id;
                    const int elements = artefactCatalogue.GetArtefact(id).GetElementCount();
                    EXPECT_LE(pieces, elements) << id;
                    if (firstRound) {
                        EXPECT_EQ(pieces, elements) << id;
                        firstRound = false;
                    }
                }
            }
        }
    }
    EXPECT_EQ(LoadBonusFactors("GenerateBonusFactors.xml").size(), kBonusFactorCount);
    EXPECT_EQ(log.Take(), std::vector<std::string>());
    artefactCatalogue.Clear();
}

TEST_F(SampleDataLoadTest, SoundListsLoadEverySoundTheDataAndTheProgramName)
{
    Sound::SoundSystemImpl sound(
        std::make_unique<Platform::OpenAlAudioOutput>(Platform::OpenAlAudioOutput::Mode::Loopback));
    Core::ResourceManagerImpl lists;
    lists.SetSoundSystem(&sound);
    sound.SetListLoader(&lists);
    sound.Init(nullptr);
    ASSERT_TRUE(sound.IsInitialised());
    // What the start scripts do: every sound list, FonSound.xml too.
    sound.Reload();
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    const DataReferences& references = SampleReferences();
    ASSERT_FALSE(references.samples.empty());
    for (const std::string& name : references.samples) {
        const Sound::SoundSample* sample = sound.FindSample(name);
        ASSERT_NE(sample, nullptr) << name;
        for (const auto& variant : sample->variants) {
            EXPECT_NE(variant.first, 0u) << "sample " << name;
        }
    }
    for (const std::string& name : references.tracks) {
        const Sound::SoundTrack* track = sound.FindTrack(name);
        ASSERT_NE(track, nullptr) << name;
        EXPECT_NE(track->stream, 0u) << "track " << name;
    }

    // The program plays the rain from start-up on, and the game state picks
    // a track by game type and stage.
    GameInfo info;
    info.activePlayerName = "Player";
    info.profiles.emplace("Player", PlayerInfo("Player"));
    info.ResetPlayerLookup();
    std::set<std::string> programTracks = { "Rain" };
    for (int stage = 1; stage <= kStageCount; ++stage) {
        info.GetPlayerInfo("Player").stage = stage;
        info.GetPlayerInfo("Player").bonusStage = stage;
        for (const char* type : kGameTypes) {
            programTracks.insert(info.GetGameTrackName(type));
        }
    }
    for (const std::string& name : programTracks) {
        EXPECT_NE(sound.FindTrack(name), nullptr) << name;
    }
    sound.Release();
}

// The drawing device over the record and the decode buffers, with pictures
// read the way settings.ini says, as start-up sets them up; false when the
// device cannot be made. The working folder is the data folder.
bool StartPictureDevice(FakeGfxRecord& record, const OwnedDecodeBuffers& buffers)
{
    const bool made = g_renderDevice.Create(std::make_unique<PixelFreeGfxDevice>(record), 1);
    ImageLoader::SetDecodeBuffers(buffers.View());
    LoadSettings("settings.ini");
    ImageLoader::SetConvertedImages(GetSettings().convertedImages);
    return made;
}

void StopPictureDevice()
{
    // Entries a test loaded and left would stay held by their group while
    // the device they were uploaded to goes: the next test's upload of that
    // group would then find them held and upload nothing.
    Core::g_resourceManager.DestroyAll();
    g_renderDevice.ClearFonts();
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
    ImageLoader::SetConvertedImages(false);
}

class ResourceLoadTest : public DataFolderTest {
protected:
    void ExpectTitleScreenAfter(const char* startScript);
    void ExpectScreensaverOptionsScreen();
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(StartPictureDevice(m_device, m_buffers));
    }
    void TearDown() override
    {
        StopPictureDevice();
        DataFolderTest::TearDown();
    }

private:
    FakeGfxRecord m_device;
    OwnedDecodeBuffers m_buffers;
};

// The declared ids whose entries are missing or not in video memory.
template <class T>
std::vector<std::string> NotInMemory(const Core::ResourceMap<T>& map, const std::set<std::string>& declared)
{
    std::vector<std::string> missing;
    for (const std::string& id : declared) {
        const auto found = map.find(id);
        if (found == map.end() || !InMemory(*found->second.object)) {
            missing.push_back(id);
        }
    }
    return missing;
}

TEST_F(ResourceLoadTest, EveryResourceFileLoadsAndEveryGroupUploads)
{
    const DataReferences& references = SampleReferences();
    Core::ResourceManagerImpl manager;
    manager.SetSoundSystem(nullptr); // the sound lists have a test of their own
    for (const std::string& file : references.resourceFiles) {
        manager.LoadResource(file);
    }
    std::set<std::string> groups;
    const auto addGroups = [&groups](const auto& map) {
        for (const auto& entry : map) {
            groups.insert(entry.second.group);
            groups.insert(entry.second.group2);
        }
    };
    addGroups(manager.GetTextures());
    addGroups(manager.GetRectangleTextures());
    addGroups(manager.GetFrameSequences());
    addGroups(manager.GetBigTextures());
    groups.erase("");
    for (const std::string& group : groups) {
        manager.UploadResourceGroup(group);
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    const std::vector<std::string> notInMemory[] = {
        NotInMemory(manager.GetTextures(), references.textures),
        NotInMemory(manager.GetRectangleTextures(), references.rectangleTextures),
        NotInMemory(manager.GetFrameSequences(), references.frameSequences),
        NotInMemory(manager.GetBigTextures(), references.bigTextures),
        NotInMemory(manager.GetStripAnimations(), references.stripAnimations),
    };
    for (const std::vector<std::string>& ids : notInMemory) {
        EXPECT_TRUE(ids.empty()) << Listed(ids);
    }

    // Every font is in the device's table with its glyph picture uploaded:
    // binding it logs nothing.
    ASSERT_FALSE(references.fonts.empty());
    for (const std::string& font : references.fonts) {
        EXPECT_NE(g_renderDevice.BindFont(font), nullptr) << font;
        EXPECT_GT(g_renderDevice.GetFontHeight(font), 0) << font;
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    for (const char* id : kProgramPictures) {
        const RectangleTexture* picture = manager.GetTexture(std::string("#") + id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_TRUE(picture->IsUploaded()) << id;
    }
    for (const char* font : kProgramFonts) {
        EXPECT_EQ(references.fonts.count(font), 1u) << font;
    }
    manager.DestroyAll();
}

// The text table reads no manager's tables again.
void UnpublishTextTable()
{
    TextTable::SetStrings(nullptr);
    TextTable::SetFormattedTexts(nullptr);
    SetTextVariables(nullptr);
}

// The layers' pictures come from the resource manager of the test.
Core::ResourceManagerImpl* g_layerPictures = nullptr;

RectangleTexture* LayerPicture(const std::string& hashId)
{
    return g_layerPictures->GetTexture(hashId);
}

std::string LuaGlobalType(const char* name)
{
    lua_State* state = Script::GetState();
    lua_getglobal(state, name);
    const std::string type = luaL_typename(state, -1);
    lua_pop(state, 1);
    return type;
}

// A global of a Lua state as a number, 0 when it is none.
double LuaNumberOf(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
    lua_pop(state, 1);
    return value;
}

int FadeScreensNumber()
{
    lua_State* state = Script::GetState();
    lua_getglobal(state, "GetFadeScreensNumber");
    if (lua_pcall(state, 0, 1, 0) != LUA_OK) {
        lua_pop(state, 1);
        return -1;
    }
    const int number = static_cast<int>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return number;
}

// The particle systems and effects the start script loads, in the
// program's particle manager.
void LoadScriptEffects(const DataReferences& references)
{
    for (const std::string& file : references.particleFiles) {
        particleManager.LoadParticles(file);
    }
    for (const std::string& file : references.effectFiles) {
        particleManager.LoadEffects(file);
    }
}

// The layers files run their scripts through the Lua host and build their
// layers, with every control of the game, over the pictures of the resource
// files; the text files fill the text table. The pictures are the program's
// own resources: the match-3 field's time bar and artefact panel look theirs
// up there.
// Every resource file, text file and layers file of the sample data
// loaded as start-up loads them, with the layers' scripts in a Lua state of
// their own, for as long as the object lives.
class LoadedLayers {
public:
    explicit LoadedLayers(const DataReferences& references)
    {
        RegisterFactoryTypes();
        Core::ResourceManagerImpl& manager = Core::g_resourceManager;
        manager.SetSoundSystem(nullptr);
        for (const std::string& file : references.resourceFiles) {
            manager.LoadResource(file);
        }
        g_layerPictures = &manager;
        GUI::SetLayerTextureLookup(LayerPicture);
        // The countries start their waterfalls as they are built.
        LoadScriptEffects(references);
        Script::CreateState();
        Script::RegisterProgramBindings();
        // The texts are measured in the fonts the resource files load, as
        // the program measures them.
        SetFontMetrics(&g_renderDevice.GetFontTable());
        // The controls look their texts up in this manager's tables, as the
        // program's look them up in its own.
        gui = std::make_unique<Core::GUIManager>();
        gui->PublishTextTable();
        for (const std::string& file : references.textFiles) {
            gui->LoadText(file);
        }
        for (const std::string& file : references.layerFiles) {
            gui->LoadLayers(file);
        }
    }

    ~LoadedLayers()
    {
        UnpublishTextTable();
        gui.reset();
        SetFontMetrics(nullptr);
        Script::CloseState();
        // The lists' shared hint holds pictures of this test's manager.
        GUI::TextList::ResetShared();
        Core::kernel.Flush();
        Core::kernel.Update(0.0f);
        GUI::SetLayerTextureLookup(nullptr);
        g_layerPictures = nullptr;
        Core::g_resourceManager.DestroyAll();
        particleManager.Clear();
    }

    std::unique_ptr<Core::GUIManager> gui;
};

// The cases that only read the layers built over every resource file share
// one build of them for their suite: building them is most of each case's
// time. None of these cases changes what another one reads.
class SampleLayersTest : public DataFolderTest {
protected:
    static void SetUpTestSuite()
    {
        s_shared = new Shared;
        Shared& shared = *s_shared;
        // As each case's own set-up does, for the build of the layers.
        const fs::path oldWorkingFolder = fs::current_path();
        fs::create_directories(shared.written / "Log");
        PathUtils::SetDataFolder(shared.written.Path() + "/");
        GetLog().Init(shared.written / "Log/log.htm", true);
        fs::current_path(BuiltDataFolder());
        shared.deviceMade = StartPictureDevice(shared.device, shared.buffers);
        shared.loaded = std::make_unique<LoadedLayers>(SampleReferences());
        shared.loadErrors = ErrorLinesOf(ReadWholeFile(shared.written / "Log/log.htm"));
        GetLog().Init("", false);
        PathUtils::SetDataFolder("");
        fs::current_path(oldWorkingFolder);
    }
    static void TearDownTestSuite()
    {
        if (s_shared != nullptr) {
            s_shared->loaded.reset();
        }
        StopPictureDevice();
        delete s_shared;
        s_shared = nullptr;
    }
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(s_shared != nullptr && s_shared->deviceMade && s_shared->loaded != nullptr);
    }

    static Core::GUIManager& Gui() { return *s_shared->loaded->gui; }
    // The error lines the build of the layers logged.
    static const std::vector<std::string>& LoadErrors() { return s_shared->loadErrors; }

private:
    struct Shared {
        TempFolder written;
        FakeGfxRecord device;
        bool deviceMade = false;
        OwnedDecodeBuffers buffers;
        std::unique_ptr<LoadedLayers> loaded;
        std::vector<std::string> loadErrors;
    };
    static Shared* s_shared;
};

SampleLayersTest::Shared* SampleLayersTest::s_shared = nullptr;

TEST_F(SampleLayersTest, LayersWithTheirScriptsAndTextsLoad)
{
    const DataReferences& references = SampleReferences();
    Core::GUIManager& gui = Gui();
    EXPECT_TRUE(LoadErrors().empty()) << Listed(LoadErrors());

    ASSERT_FALSE(references.layers.empty());
    for (const std::string& name : references.layers) {
        const Layer* layer = gui.getLayer(name);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_TRUE(layer->HasHandler()) << name;
    }
    // The pause veil shows this text.
    EXPECT_EQ(gui.GetStrings().count("Paused"), 1u);
    for (const char* id : kHintStrings) {
        EXPECT_EQ(gui.GetStrings().count(id), 1u) << id;
    }
    EXPECT_EQ(references.formattedTexts.count("TapToContinue"), 1u);

    for (const char* name : kProgramCalledFunctions) {
        EXPECT_EQ(LuaGlobalType(name), "function") << name;
    }
    for (const Reference& handler : references.handlers) {
        EXPECT_EQ(LuaGlobalType(handler.name.c_str()), "function") << handler.from << ": " << handler.name;
    }
    // The controls of the option boards stand inside the parchment of
    // their board, away from its frame (the panel's parchment starts 15
    // points in from its left and top, 19 from its right and 21 from its
    // foot), and none stands over another; the headings and labels,
    // which have no hit rectangle, are placed by eye. The row of country
    // thumbnails keeps its own area; the veil under the board covers the
    // screen.
    for (const char* name : { "Options", "SSOptions" }) {
        SCOPED_TRACE(name);
        const Layer* layer = gui.getLayer(name);
        ASSERT_NE(layer, nullptr);
        const auto* board = dynamic_cast<const GUI::StaticTexture*>(layer->getWidget("Board"));
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->GetTexture(), nullptr);
        const Rect& frame = board->GetRect();
        const int left = frame.x + 15;
        const int right = frame.x + board->GetTexture()->GetPictureWidth() - 19;
        const int bottom = frame.y + 21;
        const int top = frame.y + board->GetTexture()->GetPictureHeight() - 15;
        std::vector<std::pair<std::string, Rect>> placed;
        for (const Widget* widget : layer->GetWidgets()) {
            const auto* thumbnails = dynamic_cast<const ImageList*>(widget);
            const Rect& r = thumbnails != nullptr ? thumbnails->GetArea() : widget->GetRect();
            if (widget == board || r.width == 0 || dynamic_cast<const SolidRect*>(widget) != nullptr) {
                continue;
            }
            EXPECT_GE(r.x, left) << widget->GetName();
            EXPECT_LE(r.x + r.width, right) << widget->GetName();
            EXPECT_GE(r.y, bottom) << widget->GetName();
            EXPECT_LE(r.y + r.height, top) << widget->GetName();
            for (const auto& [other, o] : placed) {
                const bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height
                    || o.y >= r.y + r.height;
                EXPECT_TRUE(apart) << widget->GetName() << " over " << other;
            }
            placed.emplace_back(widget->GetName(), r);
        }
    }

    // The screen keeps the number of fade layers across saving and
    // restoring its layers.
    Script::DoString("SetFadeScreensNumber(4)");
    EXPECT_EQ(FadeScreensNumber(), 4);
    Script::DoString("ResetFadeScreens()");
    EXPECT_EQ(FadeScreensNumber(), 0);
}

// Rectangles with y upwards; true when they share no point inside.
bool Apart(const Rect& a, const Rect& b)
{
    return a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
}

bool OnTheScreen(const Rect& r)
{
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= 800 && r.y + r.height <= 600;
}

std::string Described(const Rect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + " x "
        + std::to_string(r.height);
}

// Every tutorial window, as it opens with its text, and each of its arrows
// lies on the 800 x 600 screen: a window that runs past an edge cuts its
// text and hides its OK.
TEST_F(SampleLayersTest, EveryTutorialWindowAndItsArrowsStayOnTheScreen)
{
    const DataReferences& references = SampleReferences();
    const RectangleTexture* arrow = Core::g_resourceManager.GetTexture("#ARROW");
    const int arrowHalf = arrow != nullptr ? arrow->GetPictureWidth() / 4 : 0;
    int windows = 0;
    for (const std::string& name : references.layers) {
        const Layer* layer = Gui().getLayer(name);
        ASSERT_NE(layer, nullptr) << name;
        for (Widget* widget : layer->GetWidgets()) {
            auto* window = dynamic_cast<ISpyTrainWindow*>(widget);
            if (window == nullptr) {
                continue;
            }
            window->AcceptMessage(Message("Init"));
            if (window->GetShownText() == nullptr) {
                // A window whose text its level sets when it opens it.
                continue;
            }
            ++windows;
            const Rect frame(window->GetCorner().x, window->GetCorner().y, window->GetWindowWidth(),
                window->GetWindowHeight());
            EXPECT_TRUE(OnTheScreen(frame)) << name << ": the window " << Described(frame);
            for (const Point& tip : window->GetArrowPoints()) {
                const Rect around(tip.x - arrowHalf, tip.y, 2 * arrowHalf, 1);
                EXPECT_TRUE(OnTheScreen(around)) << name << ": an arrow at " << tip.x << ", " << tip.y;
            }
        }
    }
    EXPECT_GT(windows, 10);
}

// The hidden-object level's and the quest's tips about the hint button open
// beside the arrow that points at the button, not over the scene away from
// it, where the player would read the tip without seeing what it is about.
TEST_F(SampleLayersTest, TheHintButtonsTipsOpenBesideTheirArrowOnTheButton)
{
    const auto hintButtonOf = [](const char* layerName) -> const HintButton* {
        const Layer* layer = Gui().getLayer(layerName);
        Widget* field = layer != nullptr ? layer->getWidget("GameField") : nullptr;
        if (auto* quest = dynamic_cast<ISpyBonusField*>(field)) {
            return &quest->GetHintButton();
        }
        if (auto* level = dynamic_cast<ISpyFieldControl*>(field)) {
            return &level->GetHintButton();
        }
        return nullptr;
    };
    const struct {
        const char* tip;
        const char* level;
    } cases[] = {
        { "Train-ISpy-Hint-Exists", "ISpyFieldControl" },
        { "Train-ISpy-Hint-Delay", "ISpyFieldControl" },
        { "Train-Bonus-Hint-Exists", "ISpyBonusField" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        const HintButton* button = hintButtonOf(c.level);
        ASSERT_NE(button, nullptr);
        const Layer* layer = Gui().getLayer(c.tip);
        ASSERT_NE(layer, nullptr);
        auto* window = dynamic_cast<ISpyTrainWindow*>(layer->getWidget("TrainWindow"));
        ASSERT_NE(window, nullptr);
        window->AcceptMessage(Message("Init"));
        ASSERT_EQ(window->GetArrowPoints().size(), 1u);
        const Point tip = window->GetArrowPoints()[0];
        const Point hint = button->GetPosition();
        EXPECT_TRUE(tip.y == hint.y && tip.x > hint.x && tip.x - hint.x <= 60)
            << "the arrow at " << tip.x << ", " << tip.y << " is not on the hint button at " << hint.x << ", "
            << hint.y;
        // How far the window's frame lies from the arrow's point.
        const Rect frame(window->GetCorner().x, window->GetCorner().y, window->GetWindowWidth(),
            window->GetWindowHeight());
        const int dx = std::max({ frame.x - tip.x, 0, tip.x - (frame.x + frame.width) });
        const int dy = std::max({ frame.y - tip.y, 0, tip.y - (frame.y + frame.height) });
        EXPECT_LE(dx, 10) << "the window " << Described(frame);
        EXPECT_LE(dy, 60) << "the window " << Described(frame);
    }
}

// A text the content puts on a board, a card or a dialog, in the font it is
// printed in, fits inside it: the texts of the dialogs' boards, and the
// titles of the store's and the treasure's offers on their cards.
TEST_F(SampleLayersTest, EveryTextOnABoardOrACardFitsInsideIt)
{
    const DataReferences& references = SampleReferences();
    int texts = 0;
    for (const std::string& name : references.layers) {
        const Layer* layer = Gui().getLayer(name);
        const auto* board = layer != nullptr ? dynamic_cast<const GUI::StaticTexture*>(layer->getWidget("Board")) : nullptr;
        if (board == nullptr || board->GetTexture() == nullptr) {
            continue;
        }
        // Inside the board's frame, as the option boards keep their controls.
        const int inside = board->GetTexture()->GetPictureWidth() - 15 - 19;
        for (const Widget* widget : layer->GetWidgets()) {
            const auto* text = dynamic_cast<const GUI::StaticText*>(widget);
            if (text == nullptr) {
                continue;
            }
            ++texts;
            const std::string& plain = text->GetText();
            const int width = text->IsFormatted() && text->GetFormattedText() != nullptr
                ? text->GetFormattedText()->GetWidth()
                : g_renderDevice.GetTextWidthInFont(
                      plain.rfind('#', 0) == 0 ? TextTable::GetText(plain.substr(1)) : plain, text->GetFontName());
            EXPECT_LE(width, inside) << name << ": " << widget->GetName() << " on its board";
        }
    }
    EXPECT_GE(texts, 2);

    // The offers' titles on their cards, 4 points in from each side: a
    // title is centred on the card's title point, which the treasure has in
    // the middle of its card; the store's small cards have it at 75 (moved
    // 18 to the right on the offer of 5500 coins), its big ones at 170.
    struct Offers {
        const char* file;
        const char* picture;
    };
    for (const Offers& offers : { Offers { "StoreOptions.xml", "#StoreOption" }, Offers { "TreasureOptions.xml", "#TreasureOption" } }) {
        const bool store = std::string(offers.file) == "StoreOptions.xml";
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(offers.file), tinyxml2::XML_SUCCESS) << offers.file;
        int n = 1;
        for (const tinyxml2::XMLElement* option = document.RootElement()->FirstChildElement("option"); option != nullptr;
             option = option->NextSiblingElement("option"), ++n) {
            const std::string picture = offers.picture + std::to_string(n) + "Normal";
            const RectangleTexture* card = Core::g_resourceManager.GetTexture(picture);
            ASSERT_NE(card, nullptr) << picture;
            const char* title = option->Attribute("title");
            ASSERT_NE(title, nullptr) << offers.file << " option " << n;
            const RichText* text = TextTable::GetFormattedText(title);
            ASSERT_NE(text, nullptr) << title;
            int centre = card->GetPictureWidth() / 2;
            if (store) {
                const std::string type = option->Attribute("type") != nullptr ? option->Attribute("type") : "";
                centre = type.rfind("big", 0) == 0 ? 170 : 75 + (option->IntAttribute("price") == 5500 ? 18 : 0);
            }
            EXPECT_TRUE(centre - text->GetWidth() / 2 >= 4 && centre + text->GetWidth() / 2 <= card->GetPictureWidth() - 4)
                << offers.file << ": the title " << title << ", " << text->GetWidth() << " wide, on " << picture << ", "
                << card->GetPictureWidth() << " wide";
        }
    }
}

// The rolling credits carry the game's emblem with its foot
// kCreditsEmblemDepth points below the top of their text, where it rises
// from: no written line of the credits may stand where the emblem rolls.
TEST_F(ResourceLoadTest, TheCreditsLeaveRoomForTheirEmblem)
{
    Core::g_resourceManager.LoadResource("Common.xml");
    Core::g_resourceManager.LoadResource("Credits.xml");
    const RectangleTexture* logo = Core::g_resourceManager.GetTexture("#CreditsQuorvaneLogo");
    ASSERT_NE(logo, nullptr);
    // The lines are measured in the fonts the resource files load.
    SetFontMetrics(&g_renderDevice.GetFontTable());
    Core::GUIManager texts;
    texts.LoadText("CreditsText.xml");
    texts.PublishTextTable();
    SetFontMetrics(nullptr);
    const RichText* credits = TextTable::GetFormattedText("Credits");
    ASSERT_NE(credits, nullptr);
    // The emblem's span, in points below the top of the text.
    const float emblemTop = kCreditsEmblemDepth - static_cast<float>(logo->GetPictureHeight());
    const float emblemBottom = kCreditsEmblemDepth;
    float top = 0.0f;
    for (const RichTextLine& line : credits->GetLines()) {
        const float bottom = top + static_cast<float>(line.lineHeight) * line.scale;
        if (line.text.find_first_not_of(' ') != std::string::npos) {
            EXPECT_TRUE(bottom <= emblemTop || top >= emblemBottom)
                << "the credits' line \"" << line.text << "\" (" << top << " to " << bottom
                << " points below the top) stands under the emblem (" << emblemTop << " to " << emblemBottom << ")";
        }
        top = bottom;
    }
}

// The match-3 screen's fonts, their measures given to the formatted texts,
// and the text table: what a level lays out its captions and tips with.
// The measures are withdrawn again at the end.
class Match3Texts {
public:
    Match3Texts()
    {
        Core::g_resourceManager.LoadResource("Common.xml");
        Core::g_resourceManager.LoadResource("Match3.xml");
        SetFontMetrics(&g_renderDevice.GetFontTable());
        m_texts.LoadText("Text.xml");
        m_texts.PublishTextTable();
    }
    ~Match3Texts() { SetFontMetrics(nullptr); }
    Match3Texts(const Match3Texts&) = delete;
    Match3Texts& operator=(const Match3Texts&) = delete;

private:
    Core::GUIManager m_texts;
};

// A bonus level's side panel writes its artefact's description in the
// panel's title recess (from 14 to 74 points below the screen's top), at
// 0.6 of the size of its lines laid 190 points wide in the font
// "CountryName", centred half a line above the title point raised by 8:
// every description of the sample stays inside the recess. The lines stand
// 0.7 of the font's height apart, closer than its letters reach: the
// description of each artefact a bonus chest awards stands on one line, so
// that no two lines of it touch.
TEST_F(ResourceLoadTest, TheBonusLevelsDescriptionsFitTheirCaptionBox)
{
    const Match3Texts texts;
    ASSERT_GT(g_renderDevice.GetFontHeight("CountryName"), 0);
    tinyxml2::XMLDocument constants;
    ASSERT_EQ(constants.LoadFile("GameConstants.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* title = nullptr;
    for (const tinyxml2::XMLElement* e = constants.RootElement()->FirstChildElement(); e != nullptr && title == nullptr;
         e = e->NextSiblingElement()) {
        title = std::string(e->Name()) == "PanelTitlePos" ? e : e->FirstChildElement("PanelTitlePos");
    }
    ASSERT_NE(title, nullptr) << "GameConstants.xml: PanelTitlePos";
    const float centre = static_cast<float>(title->IntAttribute("y") + 8);
    gameInfo.LoadLevelLists();
    std::set<std::string> bonusArtefacts;
    for (const LevelStage& box : gameInfo.bonusBoxes) {
        for (const LevelInfo& level : box.levels) {
            bonusArtefacts.insert(level.artefactIds.begin(), level.artefactIds.end());
        }
    }
    ASSERT_FALSE(bonusArtefacts.empty());
    tinyxml2::XMLDocument file;
    ASSERT_EQ(file.LoadFile("Text.xml"), tinyxml2::XML_SUCCESS);
    int checked = 0;
    for (const tinyxml2::XMLElement* e = file.RootElement()->FirstChildElement("string"); e != nullptr;
         e = e->NextSiblingElement("string")) {
        const std::string id = e->Attribute("id") != nullptr ? e->Attribute("id") : "";
        if (id.size() < 5 || id.compare(id.size() - 5, 5, "-Desc") != 0) {
            continue;
        }
        ++checked;
        const RichText description(TextTable::GetText(id), "CountryName", 190, 0.7f);
        ASSERT_FALSE(description.GetLines().empty()) << id;
        float height = 0.0f;
        for (const RichTextLine& line : description.GetLines()) {
            height += static_cast<float>(line.lineHeight) * line.scale;
        }
        const float first = static_cast<float>(description.GetLines().front().lineHeight);
        const float top = 600.0f - (centre + 0.6f * (height / 2.0f + first / 2.0f));
        const float bottom = top + 0.6f * height;
        EXPECT_TRUE(top >= 14.0f && bottom <= 74.0f)
            << id << " (\"" << TextTable::GetText(id) << "\", " << description.GetLines().size()
            << " lines) stands from " << top << " to " << bottom << " points below the screen's top";
        if (bonusArtefacts.count(id.substr(0, id.size() - 5)) != 0) {
            EXPECT_EQ(description.GetLines().size(), 1u)
                << id << " (\"" << TextTable::GetText(id) << "\") is shown by a bonus level on lines that touch";
        }
    }
    EXPECT_GT(checked, 0);
}

// A bonus that reaches its slot for the first time has its tip open left of
// the slot's top (the lightning's at 402, the bomb's at 308, the swap's at
// 666 and the hourglass's at 572, each 50 points up), the window's right
// edge 30 points left of the arrow: every tip is narrow enough to stand
// there whole, not pushed over its arrow and its slot by the screen's left
// edge.
TEST_F(ResourceLoadTest, TheBonusTipsOpenBesideTheirSlots)
{
    const Match3Texts texts;
    ASSERT_GT(g_renderDevice.GetFontHeight("Hint"), 0);
    const struct {
        const char* id;
        float x;
    } tips[] = { { "TutorialTakeLight", 402.0f }, { "TutorialTakeBomb", 308.0f }, { "TutorialTakeSwaper", 666.0f },
        { "TutorialTakeTimeBonus", 572.0f } };
    for (const auto& tip : tips) {
        SCOPED_TRACE(tip.id);
        HintWindow window;
        window.ShowText(tip.id, false);
        ASSERT_NE(window.GetShownText(), nullptr);
        window.PlaceLeftOf(tip.x - 30.0f, 50.0f);
        EXPECT_LE(window.GetRight(), tip.x - 30.0f + 0.5f)
            << "the tip, " << window.GetWidth() << " points wide, is pushed over its arrow";
    }
    SetFontMetrics(nullptr);
}

// A match-3 level shows, when it loads, a tip about each of its special
// cells (the last of each kind, walking the columns from the left and each
// from the foot), its arrow on the top middle of that cell and its window
// left of the arrow, 30 points off. No tip of any level covers the score,
// right-aligned on x 185 in the side panel with its middle 303 points above
// the screen's foot, nor with the shade under it.
TEST_F(ResourceLoadTest, TheLevelsTipsLeaveTheScoreInView)
{
    const Match3Texts texts;
    const int scoreHeight = g_renderDevice.GetFontHeight("ScoreBig");
    ASSERT_GT(scoreHeight, 0);
    const Rect score(95, 303 - scoreHeight / 2, 90, scoreHeight);
    const std::map<char, const char*> tips = { { 'Z', "TutorialIce" }, { 'X', "TutorialDoubleIce" },
        { '-', "TutorialLock" }, { '+', "TutorialDoubleLock" }, { 'M', "TutorialDerbis" },
        { 'T', "TutorialTimeBonus" }, { 'L', "TutorialLight" }, { 'B', "TutorialBomb" },
        { 'R', "TutorialReshaffle" }, { '*', "TutorialBlock" } };
    tinyxml2::XMLDocument levels;
    ASSERT_EQ(levels.LoadFile("level.xml"), tinyxml2::XML_SUCCESS);
    int shown = 0;
    for (const tinyxml2::XMLElement* e = levels.RootElement()->FirstChildElement("Level"); e != nullptr;
         e = e->NextSiblingElement("Level")) {
        const std::string name = e->Attribute("name") != nullptr ? e->Attribute("name") : "";
        const Match3LevelEntry level = ReadMatch3LevelEntry(levels.RootElement(), name, "level.xml");
        if (!level.valid) {
            continue;
        }
        const Point origin = CentredFieldOrigin(level.width, level.height);
        for (const auto& [letter, id] : tips) {
            Point last(-1, -1);
            for (int column = 0; column < level.width; ++column) {
                for (int row = 0; row < level.height; ++row) {
                    last = level.layout[column][row] == letter ? Point(column, row) : last;
                }
            }
            if (last.x < 0) {
                continue;
            }
            ++shown;
            HintWindow window;
            window.ShowText(id, false);
            ASSERT_NE(window.GetShownText(), nullptr) << id;
            const float x = static_cast<float>(origin.x + last.x * kCellSize + 20);
            const float y = static_cast<float>(origin.y + (last.y + 1) * kCellSize);
            window.PlaceLeftOf(x - 30.0f, y);
            // The window and its shade, 10 points right of it and below.
            const FPoint centre = window.GetCentre();
            const Rect box(static_cast<int>(centre.x) - window.GetWidth() / 2,
                static_cast<int>(centre.y) - window.GetHeight() / 2 - 10, window.GetWidth() + 10,
                window.GetHeight() + 10);
            const bool apart = box.x + box.width <= score.x || score.x + score.width <= box.x
                || box.y + box.height <= score.y || score.y + score.height <= box.y;
            EXPECT_TRUE(apart) << name << ": the tip " << id << " of the cell " << last.x << ", " << last.y
                               << " covers the score (its window " << box.x << ".." << box.x + box.width << " across, "
                               << box.y << ".." << box.y + box.height << " up)";
        }
    }
    EXPECT_GT(shown, 0);
    SetFontMetrics(nullptr);
}

// When a hidden-object level's artefact is assembled, its card turns over
// to show the tick "#TickAssembled" 25 points right of and 17 above the
// artefact's corner, which lies where the artefact's centre meets the
// card's middle: the tick of every artefact the levels collect stays on its
// card, clear of the cards beside it and of the panel's edge.
TEST_F(ResourceLoadTest, TheTickOfAnAssembledArtefactStaysOnItsCard)
{
    Core::g_resourceManager.LoadResource("Common.xml");
    const RectangleTexture* tick = Core::g_resourceManager.GetTexture("#TickAssembled");
    ASSERT_NE(tick, nullptr);
    tinyxml2::XMLDocument constants;
    ASSERT_EQ(constants.LoadFile("GameplayConst.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* hidden = constants.RootElement()->FirstChildElement("HiddenObject");
    ASSERT_NE(hidden, nullptr);
    const tinyxml2::XMLElement* back = hidden->FirstChildElement("BackArtefactIncompleteTexture");
    const tinyxml2::XMLElement* middle = hidden->FirstChildElement("AssemblingCenterPos");
    ASSERT_TRUE(back != nullptr && middle != nullptr);
    const RectangleTexture* card = Core::g_resourceManager.GetTexture(back->Attribute("value"));
    ASSERT_NE(card, nullptr) << back->Attribute("value");
    tinyxml2::XMLDocument artefacts;
    ASSERT_EQ(artefacts.LoadFile("Artefact.xml"), tinyxml2::XML_SUCCESS);
    std::map<std::string, Point> centres;
    for (const tinyxml2::XMLElement* a = artefacts.RootElement()->FirstChildElement("Artefact"); a != nullptr;
         a = a->NextSiblingElement("Artefact")) {
        if (const char* id = a->Attribute("idArtefact")) {
            centres[id] = Point(a->IntAttribute("cx"), a->IntAttribute("cy"));
        }
    }
    gameInfo.LoadLevelLists();
    std::set<std::string> collected;
    for (const LevelStage& stage : gameInfo.stages) {
        for (const LevelInfo& level : stage.levels) {
            if (level.type == LevelTypeISpy) {
                collected.insert(level.artefactIds.begin(), level.artefactIds.end());
            }
        }
    }
    ASSERT_FALSE(collected.empty());
    for (const std::string& id : collected) {
        ASSERT_EQ(centres.count(id), 1u) << id;
        const Point corner = Point(middle->IntAttribute("x"), middle->IntAttribute("y")) - centres[id] + Point(25, 17);
        EXPECT_TRUE(corner.x >= 0 && corner.y >= 0 && corner.x + tick->GetPictureWidth() <= card->GetPictureWidth()
            && corner.y + tick->GetPictureHeight() <= card->GetPictureHeight())
            << "the tick of " << id << " stands at " << corner.x << ", " << corner.y << " on its card, "
            << tick->GetPictureWidth() << " x " << tick->GetPictureHeight() << " on " << card->GetPictureWidth()
            << " x " << card->GetPictureHeight();
    }
}

// The store's offers, laid on a grid, stand apart from each other.
TEST_F(ResourceLoadTest, CardsOnAGridStandApart)
{
    tinyxml2::XMLDocument store;
    ASSERT_EQ(store.LoadFile("StoreOptions.xml"), tinyxml2::XML_SUCCESS);
    Core::g_resourceManager.LoadResource("Shop.xml");
    std::vector<std::pair<std::string, Rect>> offers;
    int n = 1;
    for (const tinyxml2::XMLElement* option = store.RootElement()->FirstChildElement("option"); option != nullptr;
         option = option->NextSiblingElement("option"), ++n) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture("#StoreOption" + std::to_string(n) + "Normal");
        ASSERT_NE(picture, nullptr) << n;
        const tinyxml2::XMLElement* at = option->FirstChildElement("position");
        ASSERT_NE(at, nullptr);
        const Rect r(at->IntAttribute("x"), at->IntAttribute("y"), picture->GetPictureWidth(), picture->GetPictureHeight());
        const std::string offer = "StoreOptions.xml: offer " + std::to_string(n);
        EXPECT_TRUE(OnTheScreen(r)) << offer << " at " << Described(r);
        for (const auto& [other, o] : offers) {
            EXPECT_TRUE(Apart(r, o)) << offer << " over " << other;
        }
        offers.emplace_back(offer, r);
    }
}

// A picture that the paper scroll shows above its text is tall enough for
// the scroll's geometry: the scroll clips its top 21 rows and prints its
// text over its bottom 30, so a picture under 52 rows leaves the text above
// the clip.
TEST_F(ResourceLoadTest, ThePaperScrollsPicturesAreTallEnoughToShowTheirText)
{
    for (const char* file : { "MainMenu.xml", "MenuScene.xml" }) {
        Core::g_resourceManager.LoadResource(file);
    }
    std::vector<std::pair<std::string, std::string>> pictures { { "MainMenu.xml", "#AltarScroll" } };
    for (const char* file : { "MenuEffect.xml", "MenuEffectOld.xml" }) {
        const std::string text = ReadWholeFile(file);
        ASSERT_FALSE(text.empty()) << file;
        for (size_t at = text.find("texScroll=\""); at != std::string::npos; at = text.find("texScroll=\"", at + 1)) {
            const size_t start = at + 11;
            pictures.emplace_back(file, text.substr(start, text.find('"', start) - start));
        }
    }
    ASSERT_GT(pictures.size(), 7u);
    for (const auto& [file, id] : pictures) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        ASSERT_NE(picture, nullptr) << file << ": " << id;
        EXPECT_GE(picture->GetPictureHeight(), 52) << file << ": " << id << " is " << picture->GetPictureWidth()
                                                   << " x " << picture->GetPictureHeight();
    }
}

RectangleTexture* ProgramPicture(const std::string& hashId)
{
    return Core::g_resourceManager.GetTexture(hashId);
}

// Each start script (the game's and the screensaver's), run as start-up
// runs it after reading "Common.xml", puts its first screen on top of the
// program's screen through the bindings: the game's the main menu, whose
// "Title" then shows the title, the screensaver's the title at once.
TEST_F(ResourceLoadTest, EachStartScriptPutsItsFirstScreenOnTop)
{
    for (const char* startScript : { "start.lua", "start_ss.lua" }) {
        SCOPED_TRACE(startScript);
        ExpectTitleScreenAfter(startScript);
    }
}

// The frames of the program's kernel, 30 a second, as the frame loop runs
// them after the start script.
void RunFrames(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        Core::kernel.Flush();
        Core::kernel.Update(1.0f / 30.0f);
        Core::kernel.Flush();
    }
}

// The screen's frames, 30 a second: its layers' widgets run and its
// messages reach the top layer's script.
void RunScreenFrames(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        Core::screen.Update(1.0f / 30.0f);
        Core::screen.DispatchMessages();
    }
}

std::string StackNames()
{
    std::string names;
    for (const Layer* layer : Core::screen.GetLayers()) {
        names += (names.empty() ? "" : "|") + layer->GetName();
    }
    return names;
}

void PressButton(const char* button)
{
    Core::MessageManager.putMessage(Message(button, "press"));
    Core::screen.DispatchMessages();
}

// Desktop settings that have nothing recorded and take no change, so the
// options screen's OK changes nothing on the machine running the tests.
class RefusingScreensaverSettings : public Platform::ScreensaverSettings {
public:
    bool ReadInstallPath(std::string&) override { return false; }
    std::string CurrentDirectory() override { return "/nowhere/data"; }
    bool LauncherExists(const std::string&, int& errorNumber) override
    {
        errorNumber = 2;
        return false;
    }
    bool SetScreensaverCommand(const std::string& command) override
    {
        commands.push_back(command);
        return false;
    }
    bool SetScreensaverActive(bool) override { return false; }
    bool HasScreensaverTimeout() override { return false; }
    bool SetScreensaverTimeout(int) override { return false; }

    std::vector<std::string> commands;
};

// The screensaver's options open from the options screen with the game
// state's options; Cancel puts back what was changed, OK keeps what the
// screen shows, installs or removes the screensaver by it and closes.
void ResourceLoadTest::ExpectScreensaverOptionsScreen()
{
    ProgramScreensaverLinks links;
    RefusingScreensaverSettings settings;
    gameInfo.screensaverLinks = &links;
    gameInfo.screensaverSettings = &settings;
    const ScreensaverOptions before = gameInfo.ssOptions;
    gameInfo.ssOptions.musicVolume = 20;
    gameInfo.ssOptions.ssEnable = true;
    Layer* options = Core::guiManager.getLayer("SSOptions");
    ASSERT_NE(options, nullptr);
    const auto press = [](const char* button) {
        Core::MessageManager.putMessage(Message(button, "press"));
        Core::screen.GetMainLayer()->DispatchMessages();
    };

    press("Options");
    press("Screensaver");
    EXPECT_EQ(Core::screen.getMainLayerName(), "SSOptions");
    EXPECT_EQ(options->getWidget("Music")->QueryState(Message("GetPos")).getData(), "20");
    gameInfo.ssOptions.musicVolume = 90;
    press("Cancel");
    EXPECT_EQ(Core::screen.getMainLayerName(), "Options");
    EXPECT_EQ(gameInfo.ssOptions.musicVolume, 20);

    press("Screensaver");
    options->getWidget("Music")->AcceptMessage(Message("SetPos", "70"));
    press("Ok");
    EXPECT_EQ(Core::screen.getMainLayerName(), "Options");
    EXPECT_EQ(gameInfo.ssOptions.musicVolume, 70);
    // No player stands at a stage here, so no background is selected and
    // OK removes the screensaver.
    EXPECT_EQ(settings.commands, std::vector<std::string> { "" });
    press("Close");
    EXPECT_EQ(Core::screen.getMainLayerName(), "Title");
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    gameInfo.ssOptions = before;
    gameInfo.screensaverLinks = nullptr;
    gameInfo.screensaverSettings = nullptr;
}

// With a player at stage 2 who chose the first two backgrounds, the
// screensaver's start script shows one of them with its picture, and the
// next background's message puts up the other and releases the first.
TEST_F(ResourceLoadTest, TheScreensaverShowsTheStageBackgroundsChosen)
{
    RegisterFactoryTypes();
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("Common.xml");
    GUI::SetLayerTextureLookup(ProgramPicture);
    Core::guiManager.PublishTextTable();
    Script::CreateState();
    Script::RegisterProgramBindings();
    const std::string activeBefore = gameInfo.activePlayerName;
    const ScreensaverOptions optionsBefore = gameInfo.ssOptions;
    gameInfo.profiles.clear();
    PlayerInfo ann("Ann");
    ann.stage = 2;
    gameInfo.profiles.emplace("Ann", ann);
    gameInfo.activePlayerName = "Ann";
    gameInfo.ResetPlayerLookup();
    for (int i = 0; i < kStageCount; ++i) {
        gameInfo.ssOptions.backgroundEnabled[i] = i < 2;
    }
    ProgramScreensaverLinks links;
    gameInfo.screensaverLinks = &links;
    Script::FreeFunctionLinks& scriptLinks = Script::GetFreeFunctionLinks();
    scriptLinks.loadEffects = [](const std::string& path) { particleManager.LoadEffects(path); };
    scriptLinks.loadParticles = [](const std::string& path) { particleManager.LoadParticles(path); };

    Script::DoFile("start_ss.lua");
    scriptLinks.loadEffects = nullptr;
    scriptLinks.loadParticles = nullptr;
    const std::string first = StackNames();
    ASSERT_TRUE(first == "StageLayer_1" || first == "StageLayer_2") << first;
    // The match-3 field of the first stage's layer shows nothing over it.
    EXPECT_TRUE(Match3::previewMode);
    const std::string second = first == "StageLayer_1" ? "StageLayer_2" : "StageLayer_1";
    // Each shows its country: Rome and Greece.
    const auto picture = [](const std::string& layer) {
        return Core::g_resourceManager.GetTexture(layer == "StageLayer_1" ? "#RomeNight" : "#GreeceNight");
    };
    ASSERT_NE(picture(first), nullptr);
    EXPECT_TRUE(picture(first)->IsUploaded());
    EXPECT_FALSE(picture(second)->IsUploaded());

    EXPECT_EQ(gameInfo.RunNextScreensaverBG().data, second);
    Core::screen.DispatchMessages();
    EXPECT_EQ(StackNames(), second);
    EXPECT_TRUE(picture(second)->IsUploaded());
    EXPECT_FALSE(picture(first)->IsUploaded());
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    Match3::previewMode = false;
    gameInfo.setPreviewSSMode(false);
    particleManager.Clear();
    gameInfo.screensaverLinks = nullptr;
    gameInfo.ssOptions = optionsBefore;
    gameInfo.ssBackgroundIndex = -1;
    gameInfo.profiles.clear();
    gameInfo.activePlayerName = activeBefore;
    gameInfo.ResetPlayerLookup();
    Core::screen.ForgetLayers();
    Core::guiManager.DeleteLayers();
    UnpublishTextTable();
    Script::CloseState();
    GUI::TextList::ResetShared();
    Core::kernel.Flush();
    Core::kernel.Update(0.0f);
    GUI::SetLayerTextureLookup(nullptr);
    Core::g_resourceManager.DestroyAll();
}

void ResourceLoadTest::ExpectTitleScreenAfter(const char* startScript)
{
    RegisterFactoryTypes();
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("Common.xml");
    GUI::SetLayerTextureLookup(ProgramPicture);
    Core::guiManager.PublishTextTable();
    Script::CreateState();
    Script::RegisterProgramBindings();
    gameInfo.screenMode = ScreenModeEmpty;

    const std::string activeBefore = gameInfo.activePlayerName;
    gameInfo.profiles.clear();
    gameInfo.ResetPlayerLookup();
    // As start-up does: the level lists are read before the script runs (the
    // menu names the player's level by them).
    const std::vector<LevelStage> stagesBefore = gameInfo.stages;
    const std::vector<LevelStage> boxesBefore = gameInfo.bonusBoxes;
    gameInfo.LoadLevelLists();

    // As start-up does: the scripts' effects files reach the particle manager.
    Script::FreeFunctionLinks& links = Script::GetFreeFunctionLinks();
    links.loadEffects = [](const std::string& path) { particleManager.LoadEffects(path); };
    links.loadParticles = [](const std::string& path) { particleManager.LoadParticles(path); };

    Script::DoFile(startScript);
    const bool game = std::string(startScript) == "start.lua";
    if (game) {
        // The game's loading picture waits for a click, which posts "Start";
        // the next ones before it has gone change nothing.
        EXPECT_EQ(StackNames(), "LoadScreen");
        EXPECT_FALSE(gameInfo.loadingProgressOn) << "the loading picture let the progress frames go";
        for (int click = 0; click < 2; ++click) {
            Core::MessageManager.putMessage(Message("Start"));
        }
        Core::screen.DispatchMessages();
        gameInfo.loadingProgressOn = true;
    }
    EXPECT_EQ(StackNames(), game ? "MainMenuFon|MyMainMenu" : "Title");
    RunFrames(60);
    // The game opens on the main menu, which names where the player stands;
    // its "Title" puts the title over it.
    const std::string base = game ? "MainMenuFon|MyMainMenu|" : "";
    if (game) {
        EXPECT_EQ(gameInfo.screenMode, ScreenModeMenu);
        const auto& variables = Core::guiManager.GetVariables();
        ASSERT_EQ(variables.count("LevelName"), 1u);
        // Before the first country, which the intro of "New game" leads to.
        EXPECT_EQ(variables.at("LevelName"), "");
        const RectangleTexture* surface = Core::g_resourceManager.GetTexture("#MenuSurface");
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->IsUploaded());
        PressButton("Title");
    }

    links.loadEffects = nullptr;
    links.loadParticles = nullptr;
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    // The game makes its first player; the screensaver plays for nobody.
    EXPECT_EQ(gameInfo.getNumberOfPlayers(), game ? 1 : 0);
    EXPECT_EQ(gameInfo.isPlayerExist("Player"), game);
    EXPECT_EQ(gameInfo.activePlayerName, game ? "Player" : activeBefore);
    if (game) {
        // A new game before the first stage: the intro is still to come.
        const PlayerInfo& player = gameInfo.GetPlayerInfo("Player");
        EXPECT_EQ(player.stage, 0);
        EXPECT_EQ(player.level, 1);
        EXPECT_EQ(player.number, 1);
        EXPECT_EQ(player.cycle, 1);
    }
    gameInfo.profiles.clear();
    gameInfo.ResetPlayerLookup();
    gameInfo.activePlayerName = activeBefore;
    EXPECT_EQ(StackNames(), base + "Title");
    EXPECT_EQ(CallLuaStringFunction("getCurrentLayer"), "Title");
    EXPECT_EQ(gameInfo.screenMode, ScreenModeCommon);
    for (const char* id : { "#TitleBackground", "#StartCrossBackground" }) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_TRUE(picture->IsUploaded()) << id;
    }

    // The title's handler: the hint blinks when pressed and stops when
    // pressed again; "Quit" closes the application.
    Layer* title = Core::guiManager.getLayer("Title");
    ASSERT_NE(title, nullptr);
    // The title shows where the player stands: a first player has not set
    // out yet; the screensaver's has no player to show.
    const Widget* progress = title->getWidget("Progress");
    const Widget* progressRound = title->getWidget("ProgressRound");
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progressRound, nullptr);
    EXPECT_EQ(progress->GetText(), game ? "A new journey awaits" : "");
    EXPECT_EQ(progressRound->GetText(), "");
    const auto* hint = dynamic_cast<const GUI::TextButton*>(title->getWidget("Hint"));
    ASSERT_NE(hint, nullptr);
    static int closes = 0;
    closes = 0;
    const auto closeApplication = links.closeApplication;
    links.closeApplication = [] { ++closes; };
    struct Press {
        const char* button;
        bool hintBlinks;
        int closes;
    } presses[] = { { "Hint", true, 0 }, { "Hint", false, 0 }, { "Quit", false, 1 } };
    EXPECT_FALSE(hint->IsBlinking());
    for (const Press& press : presses) {
        PressButton(press.button);
        EXPECT_EQ(hint->IsBlinking(), press.hintBlinks) << press.button;
        EXPECT_EQ(closes, press.closes) << press.button;
        if (std::string(press.button) == "Hint") {
            // The advice also opens the title's tutorial, which a click
            // closes: it shrinks away and its layer goes.
            EXPECT_EQ(StackNames(), base + "Title|TitleTutorial");
            PressButton("Train-OK");
            RunScreenFrames(15);
            EXPECT_EQ(StackNames(), base + "Title");
        }
    }
    links.closeApplication = closeApplication;

    // "Play" goes back to the menu, whose "Title" brings the title again.
    if (game) {
        PressButton("Play");
        EXPECT_EQ(StackNames(), "MainMenuFon|MyMainMenu");
        PressButton("Title");
        EXPECT_EQ(StackNames(), base + "Title");
        EXPECT_EQ(inputRouter.GetLayer(), title);
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    }

    // "About" slides the title away as the screen about the game comes in,
    // which takes the mouse once it is in place; "Credits" flies the rolling
    // credits in over the veil of "Cross4", and a click on them ("Exit")
    // flies them out and clears the veil; "Back" slides the title back into
    // its place.
    Layer* about = Core::guiManager.getLayer("About");
    Layer* credits = Core::guiManager.getLayer("Credits");
    Layer* veilLayer = Core::guiManager.getLayer("Cross4");
    ASSERT_NE(about, nullptr);
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(veilLayer, nullptr);
    const Widget* veil = veilLayer->getWidget("BlackScreen");
    ASSERT_NE(veil, nullptr);
    // A slide puts the widgets of the layer it brings in back to their
    // initial positions: every widget must stay where the layer file puts it.
    std::vector<std::pair<const Widget*, Rect>> places;
    for (const Layer* layer : { title, about, credits }) {
        for (const Widget* widget : layer->GetWidgets()) {
            places.emplace_back(widget, widget->GetRect());
        }
    }
    const struct Step {
        const char* button;
        const char* during;
        const char* after;
        Layer* input; // on top at the end
        int veilAlpha;
    } steps[] = {
        { "About", "Title|About", "About", about, 0 },
        { "Credits", "About|Cross4|Credits", "About|Cross4|Credits", credits, 128 },
        { "Exit", "About|Cross4|Credits", "About", about, 0 },
        { "Back", "About|Title", "Title", title, 0 },
    };
    for (const Step& step : steps) {
        if (std::string(step.button) == "Exit") {
            credits->getWidget("Scroll")->MouseDown(Point(400, 300));
            Core::screen.DispatchMessages();
        } else {
            PressButton(step.button);
        }
        EXPECT_EQ(StackNames(), base + step.during) << step.button;
        RunFrames(36);
        EXPECT_EQ(StackNames(), base + step.after) << step.button;
        EXPECT_EQ(inputRouter.GetLayer(), step.input) << step.button;
        EXPECT_EQ(step.input->GetOffset(), glm::vec3(0.0f)) << step.button;
        EXPECT_EQ(step.input->GetAngle(), 0.0f) << step.button;
        EXPECT_EQ(veil->GetColor(), Color(0, 0, 0, static_cast<unsigned char>(step.veilAlpha))) << step.button;
        for (const auto& [widget, rect] : places) {
            EXPECT_TRUE(widget->GetRect() == rect) << step.button << ": " << widget->GetLayerName() << " "
                                                   << widget->GetName() << " moved";
        }
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    // The players' screen opens from the title on the active player's name
    // and goes back to it.
    if (game) {
        auto* names = dynamic_cast<GUI::TextList*>(Core::guiManager.getLayer("Players")->getWidget("Names"));
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->GetItems(), std::vector<std::string>{ "Player" });
        for (const char* button : { "Players", "Back" }) {
            Core::MessageManager.putMessage(Message(button, "press"));
            Core::screen.GetMainLayer()->DispatchMessages();
            EXPECT_EQ(Core::screen.getMainLayerName(), std::string(button) == "Back" ? "Title" : "Players");
        }
        EXPECT_EQ(names->QueryState(Message("CurrentItem")).getData(), "Player");
        // The only player cannot go: "Delete" is off.
        const auto* remove = dynamic_cast<const GUI::SmoothButton*>(Core::guiManager.getLayer("Players")->getWidget("Delete"));
        ASSERT_NE(remove, nullptr);
        EXPECT_FALSE(remove->IsEnabled());
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

        // "New player" makes the typed name a player: the players' list
        // takes it at once, and the title tells where the new player stands.
        title->getWidget("Progress")->AcceptMessage(Message("SetString", "stale"));
        Widget* typed = Core::guiManager.getLayer("NewPlayer")->getWidget("Name");
        // The board opened, the keys typed, and the board left by a button.
        const auto typeName = [typed](const std::string& keys, const char* button) {
            PressButton("NewPlayer");
            EXPECT_EQ(Core::screen.getMainLayerName(), "NewPlayer");
            for (char key : keys) {
                typed->AcceptMessage(Message("KeyPress", std::to_string(-key)));
            }
            PressButton(button);
        };
        typeName("ANN", "Ok");
        EXPECT_EQ(Core::screen.getMainLayerName(), "Title");
        EXPECT_EQ(names->GetItems(), (std::vector<std::string> { "Player", "ann" }));
        EXPECT_EQ(gameInfo.activePlayerName, "ann");
        EXPECT_EQ(progress->GetText(), "A new journey awaits");
        // With two players either may go: the first player comes back
        // beside the new one.
        gameInfo.profiles.emplace("Player", PlayerInfo("Player"));
        gameInfo.ResetPlayerLookup();
        PressButton("Players");
        EXPECT_EQ(Core::screen.getMainLayerName(), "Players");
        EXPECT_TRUE(remove->IsEnabled());
        PressButton("Back");
        // A player on the road: the country by its name, the round and the
        // journey under it.
        gameInfo.setStage(3);
        typeName("ANN", "Ok");
        EXPECT_EQ(progress->GetText(), "Sunspire");
        EXPECT_EQ(progressRound->GetText(), "Round " + std::to_string(gameInfo.getRound()) + ", journey "
                + std::to_string(gameInfo.getCycle()));
        // "Cancel" closes the board and makes no player of what was typed.
        typeName("BO", "Cancel");
        EXPECT_EQ(Core::screen.getMainLayerName(), "Title");
        EXPECT_EQ(names->GetItems(), (std::vector<std::string> { "Player", "ann" }));
        EXPECT_EQ(gameInfo.activePlayerName, "ann");
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        gameInfo.profiles.clear();
        gameInfo.ResetPlayerLookup();
        gameInfo.activePlayerName = activeBefore;
    }
    if (game) {
        ExpectScreensaverOptionsScreen();
    }

    Core::screen.ForgetLayers();
    Core::guiManager.DeleteLayers();
    UnpublishTextTable();
    Script::CloseState();
    GUI::TextList::ResetShared();
    Core::kernel.Flush();
    Core::kernel.Update(0.0f);
    GUI::SetLayerTextureLookup(nullptr);
    // The groups the menu held go before their entries do.
    Core::g_resourceManager.ReleaseResourceGroup("MainMenu");
    Core::g_resourceManager.DestroyAll();    // Each start script loads the effects afresh.
    particleManager.Clear();
    gameInfo.stages = stagesBefore;
    gameInfo.bonusBoxes = boxesBefore;
}

// The artefact catalogue holds every artefact the level lists award, reads
// without an error line, and every picture of every artefact loads: a
// missing picture would only show as an empty texture.
TEST_F(ResourceLoadTest, EveryArtefactOfTheLevelListsLoadsWithItsPictures)
{
    Core::g_resourceManager.SetSoundSystem(nullptr);
    Core::g_resourceManager.LoadResource("Common.xml");
    Core::g_resourceManager.UploadResourceGroup("Common");
    ArtefactPicture::ResetSharedState();
    ArtefactCatalogue catalogue;
    catalogue.Load();
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    GameInfo info;
    info.LoadLevelLists();
    std::set<std::string> awarded;
    for (const auto* list : { &info.stages, &info.bonusBoxes }) {
        for (const LevelStage& stage : *list) {
            for (const LevelInfo& level : stage.levels) {
                awarded.insert(level.artefactIds.begin(), level.artefactIds.end());
            }
        }
    }
    ASSERT_FALSE(awarded.empty());
    for (const std::string& id : awarded) {
        EXPECT_GE(catalogue.FindIndex(id), 0) << id;
    }

    bool prepareLevel = false;
    bool withoutId = false;
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        ArtefactPicture& picture = catalogue.GetArtefactAt(i);
        SCOPED_TRACE(picture.GetId());
        prepareLevel = prepareLevel || picture.IsPrepareLevel();
        withoutId = withoutId || picture.GetId() == PathUtils::GetFileName(picture.GetPath());
        picture.LoadTextures();
        picture.LoadElementTextures();
        picture.LoadSmallTextures();
        picture.LoadListTextures();
        std::vector<const RectangleTexture*> textures = { picture.GetSmallTexture() };
        if (!picture.IsPrepareLevel()) {
            textures.insert(textures.end(),
                { picture.GetFullTexture(), picture.GetSubstrTexture(), picture.GetSmallSubstrTexture() });
        }
        if (picture.IsSubstrList()) {
            textures.insert(textures.end(), { picture.GetListTexture(), picture.GetListActiveTexture() });
        }
        ASSERT_GT(picture.GetElementCount(), 0);
        for (int k = 0; k < picture.GetElementCount(); ++k) {
            textures.push_back(&picture.GetElement(k).bigTexture);
            if (picture.HasSmallElements()) {
                textures.push_back(&picture.GetElement(k).smallTexture);
            }
        }
        for (const RectangleTexture* texture : textures) {
            ASSERT_NE(texture, nullptr);
            EXPECT_TRUE(texture->IsUploaded());
        }
        picture.ReleaseListTextures();
        picture.ReleaseSmallTextures();
        picture.ReleaseElementTextures();
        picture.ReleaseTextures();
    }
    EXPECT_TRUE(prepareLevel) << "the altar's preparation has an artefact";
    EXPECT_TRUE(withoutId) << "an entry is named after its folder";
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    ArtefactPicture::ResetSharedState();
    Core::g_resourceManager.DestroyAll();
}

// While it lives: the common resources, the artefact catalogue and the level
// lists are loaded, and the default player plays the first level of the first
// stage's match-3 rounds; all of it is dropped again at the end.
class StageOneArtefacts {
public:
    StageOneArtefacts()
        : m_before(gameInfo.defaultPlayer)
    {
        Core::g_resourceManager.SetSoundSystem(nullptr);
        Core::g_resourceManager.LoadResource("Common.xml");
        Core::g_resourceManager.UploadResourceGroup("Common");
        ArtefactPicture::ResetSharedState();
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
        gameInfo.LoadLevelLists();
        PlayerInfo& player = gameInfo.defaultPlayer;
        player.currentGameType = "Match3";
        player.stage = 1;
        player.level = 1;
        player.number = 1;
    }
    ~StageOneArtefacts()
    {
        artefactCatalogue.Clear();
        gameInfo.stages.clear();
        gameInfo.bonusBoxes.clear();
        gameInfo.defaultPlayer = m_before;
        ArtefactPicture::ResetSharedState();
        Core::g_resourceManager.DestroyAll();
    }
    StageOneArtefacts(const StageOneArtefacts&) = delete;
    StageOneArtefacts& operator=(const StageOneArtefacts&) = delete;

private:
    const PlayerInfo m_before;
};

// Every hidden-object level (the sample level, and each level file the level
// lists name) reads with the game's reader without an error line, and each
// element of its scene is a piece of an artefact of the catalogue. A
// hidden-object level shows every piece of each of its artefacts, so that it
// can be completed: those a level list gives it, or, for a level no list
// names yet, those its pieces belong to.
TEST_F(ResourceLoadTest, HiddenObjectLevelsHoldPiecesOfTheCatalogue)
{
    const StageOneArtefacts stageOne;
    std::map<std::string, std::set<std::string>> levels = { { "Levels\\ISpy_1.xml", {} } };
    std::set<std::string> bonusLevels;
    for (const auto* list : { &gameInfo.stages, &gameInfo.bonusBoxes }) {
        for (const LevelStage& stage : *list) {
            for (const LevelInfo& level : stage.levels) {
                if (level.type == LevelTypeISpy) {
                    levels[level.file].insert(level.artefactIds.begin(), level.artefactIds.end());
                } else if (level.type == LevelTypeBonus) {
                    bonusLevels.insert(level.file);
                }
            }
        }
    }
    for (const std::string& file : bonusLevels) {
        levels.emplace(file, std::set<std::string>());
    }
    const ItemSettings settings;
    for (const auto& [file, listed] : levels) {
        SCOPED_TRACE(file);
        const ISpyLevelFile level(file);
        ASSERT_TRUE(level.IsLoaded());
        ASSERT_GT(level.GetPictures().GetCount(), 0);
        const ISpyItemList items(level.GetPictures(), settings, nullptr, nullptr);
        std::map<std::string, std::set<int>> pieces;
        for (const auto& [id, item] : items.GetItems()) {
            if (!item->IsElement()) {
                continue;
            }
            const int index = artefactCatalogue.FindIndex(item->GetArtefactId());
            ASSERT_GE(index, 0) << id << " names " << item->GetArtefactId();
            EXPECT_GE(item->GetElementIndex(), 0) << id;
            EXPECT_LT(item->GetElementIndex(), artefactCatalogue.GetArtefactAt(index).GetElementCount()) << id;
            if (bonusLevels.count(file) == 0) {
                EXPECT_EQ(item->GetState(), ISpyItem::InScene) << id << " can be found";
            }
            EXPECT_TRUE(pieces[item->GetArtefactId()].insert(item->GetElementIndex()).second) << id << " twice";
        }
        if (bonusLevels.count(file) != 0) {
            continue;
        }
        std::set<std::string> artefacts = listed;
        if (artefacts.empty()) {
            for (const auto& entry : pieces) {
                artefacts.insert(entry.first);
            }
        }
        EXPECT_FALSE(artefacts.empty());
        for (const std::string& artefact : artefacts) {
            const int index = artefactCatalogue.FindIndex(artefact);
            ASSERT_GE(index, 0) << artefact;
            const int count = artefactCatalogue.GetArtefactAt(index).GetElementCount();
            EXPECT_EQ(static_cast<int>(pieces[artefact].size()), count) << artefact << ": every piece lies in the scene";
        }
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// The sample bonus quest's regions read their actions file without an error
// line, and each artefact of the first stage has its region: the quest's
// panel holds the whole stage, and its crystal comes only once every
// artefact is placed.
TEST_F(ResourceLoadTest, TheBonusQuestHasARegionForEachArtefactOfItsStage)
{
    const ISpyLevelFile level("Levels\\Bonus_1.xml");
    ASSERT_TRUE(level.IsLoaded());
    const ItemSettings settings;
    ISpyItemList items(level.GetPictures(), settings, nullptr, nullptr);
    ISpyRegionList regions(level.GetPictures(), &items, nullptr);
    ISpyDrawList drawList;
    FillDrawList(level.GetPictures(), items, regions, drawList);
    regions.LoadActions("Levels\\Bonus_1Actions.xml", &drawList);
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    for (const char* artefact : { "A1_1", "A1_2", "A1_9", "A1_10", "A1_11", "A1_12", "A1_4", "A1_5" }) {
        const ISpyRegion* region = regions.FindByArtefact(artefact);
        ASSERT_NE(region, nullptr) << artefact;
        EXPECT_NE(region->GetMask(), nullptr) << artefact;
        EXPECT_NE(region->GetOutline(), nullptr) << artefact;
    }
    EXPECT_EQ(regions.GetRegions().size(), 8u);
}

// The sample bonus quest, built from its element of the layers file as the
// factory builds it, reads its level, its actions and the constants of its
// play without an error line, with a cell for each artefact of the stage,
// and its training artefact has a niche.
TEST_F(ResourceLoadTest, TheBonusQuestBuildsFromItsLayerWithEveryConstant)
{
    const StageOneArtefacts stageOne;
    PlayerInfo& player = gameInfo.defaultPlayer;
    player.currentGameType = "Bonus";
    player.level = 4;
    ASSERT_EQ(gameInfo.getTypeLevel(), "TYPE_BONUS");
    for (const std::string& id : gameInfo.GetStageArtefacts()) {
        gameInfo.AddFoundArtefact(id);
    }
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = ControlOfLayer(layers, "ISpyBonusField", "ISpyBonusField");
    ASSERT_NE(element, nullptr);
    {
        ISpyBonusField quest("GameField", element);
        quest.InitLevel();
        EXPECT_EQ(quest.GetArtefactPanel().GetCellCount(), 8);
        EXPECT_TRUE(quest.GetCrystal().HasCrystal());
        const ISpyConstants& constants = quest.GetConstants();
        for (const char* name : { "InactionTimeTutorial2", "UseRegionPointsBase", "UseRegionPointsStep",
                 "FindElementPointsBase", "FindElementPointsStep", "RandomBlicDelayMin", "RandomBlicDelayMax" }) {
            EXPECT_GT(constants.GetFloat(name), 0.0f) << name;
        }
        EXPECT_NE(quest.GetRegions()->FindByArtefact(constants.GetString("TrainArtefactId")), nullptr);
        quest.ReleaseResources();
    }
    gameInfo.ClearSavedData();
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// The artefact panel of each level that owns one reads its constants and
// pictures without an error line, the first stage fills the layout of eight,
// and the altar's panel holds the two artefacts it wants.
TEST_F(ResourceLoadTest, ArtefactPanelsFillFromTheSampleData)
{
    const StageOneArtefacts stageOne;
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    tinyxml2::XMLDocument owner;
    owner.Parse(R"(<AssembledArtefacts><pos x="620" y="200"/>
        <ElementsWanted file="Levels\AltarElementsWanted.xml"/></AssembledArtefacts>)");
    for (const char* section : { "HiddenObject", "Quest", "Altar" }) {
        SCOPED_TRACE(section);
        ArtefactPanel panel(owner.RootElement(), std::make_shared<ISpyConstants>("GameplayConst.xml", section), false);
        panel.FillForLevel(false);
        EXPECT_EQ(panel.GetCellCount(), 8);
        panel.FillForAltar();
        ASSERT_EQ(panel.GetCellCount(), 2);
        panel.FreezeExceptTraining();
        const bool altar = std::string(section) == "Altar";
        EXPECT_EQ(panel.GetCells()[0]->GetState(), altar ? ISpyArtefactAssembled::Shown : ISpyArtefactAssembled::Frozen)
            << "the altar's training artefact stays pickable";
        panel.RemoveAllCells();

        // An artefact assembled there reads its cards and constants.
        tinyxml2::XMLDocument grid;
        grid.Parse(R"(<AssemblingArtefacts><pos x="40" y="300"/><spacing x="180" y="180"/></AssemblingArtefacts>)");
        AssemblingGrid assembling(
            grid.RootElement(), std::make_shared<ISpyConstants>("GameplayConst.xml", section), nullptr);
        assembling.BuildForMatch3();
        ASSERT_EQ(assembling.GetItemCount(), 1);
        assembling.Release();
        ISpyArtefactAssembling item(&artefactCatalogue.GetArtefact("A1_1"), 40, 300,
            std::make_shared<ISpyConstants>("GameplayConst.xml", section), nullptr, 1, true, true, -1, true, false);
        item.LoadTextures();
        item.Draw();
        item.Release();
    }
    for (const char* id : { "#ArtefactCell", "#ArtefactCellOff", "#TickPlaced", "#ArtefactBackComplete",
             "#ArtefactBackIncomplete", "#TickAssembled" }) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_TRUE(picture->IsUploaded()) << id;
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// What the match-3 screen shows of the level's artefact fits where it is
// drawn: each piece lying on the field is drawn centred in its cell, so it
// is no bigger than a cell, and has a small picture as big as itself (the
// side panel puts the small pieces at the pieces' places in the picture);
// the artefact stands inside the left panel between the score and the
// title; the slots of the stage's artefacts stand inside the panel below
// the score.
TEST_F(ResourceLoadTest, MatchThreeArtefactsFitTheFieldAndTheLeftPanel)
{
    const StageOneArtefacts stageOne;
    Core::g_resourceManager.LoadResource("Screens.xml");
    // The score's font, which the scripts read before a level opens.
    Core::g_resourceManager.LoadResource("Match3.xml");

    // The field's own constants, read as the field reads them.
    tinyxml2::XMLDocument constantsFile;
    ASSERT_EQ(constantsFile.LoadFile("GameConstants.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = constantsFile.RootElement();
    auto constants
        = std::make_shared<ISpyConstants>(root->FirstChildElement("Constants"), "GameplayConst.xml", "Common");
    AssemblingGrid grid(root->FirstChildElement("AssemblingArtefacts"), constants, nullptr);
    ArtefactPanel slots(root->FirstChildElement("AssembledArtefacts"), constants, false);

    const RectangleTexture* leftPanel = Core::g_resourceManager.GetTexture("#LeftPanel");
    const RectangleTexture* slot = Core::g_resourceManager.GetTexture("#ArtefactCell");
    ASSERT_NE(leftPanel, nullptr);
    ASSERT_NE(slot, nullptr);
    const int panelRight = leftPanel->GetPictureWidth() - 10; // its gold trim
    const int scoreHalf = (g_renderDevice.GetFontHeight("ScoreBig") + 1) / 2;
    ASSERT_GT(scoreHalf, 0);
    const int scoreTop = 303 + scoreHalf;
    const int scoreBottom = 303 - scoreHalf;
    const int titleBottom = constants->GetPoint("PanelTitlePos").y - 40; // two lines, the second 20 lower

    std::set<std::string> awarded;
    for (const auto* list : { &gameInfo.stages, &gameInfo.bonusBoxes }) {
        for (const LevelStage& stage : *list) {
            for (const LevelInfo& level : stage.levels) {
                if (level.type == LevelTypeMatch3) {
                    awarded.insert(level.artefactIds.begin(), level.artefactIds.end());
                }
            }
        }
    }
    ASSERT_FALSE(awarded.empty());
    for (const std::string& id : awarded) {
        SCOPED_TRACE(id);
        const int index = artefactCatalogue.FindIndex(id);
        ASSERT_GE(index, 0);
        const ArtefactPicture& picture = artefactCatalogue.GetArtefactAt(index);
        EXPECT_TRUE(picture.HasSmallElements()) << "the flying piece and the panel draw the small pictures";
        for (int e = 0; e < picture.GetElementCount(); ++e) {
            const ArtefactElement& piece = picture.GetElement(e);
            SCOPED_TRACE("piece " + std::to_string(e + 1));
            EXPECT_LE(piece.bigTexture.GetPictureWidth(), kCellSize);
            EXPECT_LE(piece.bigTexture.GetPictureHeight(), kCellSize);
            EXPECT_EQ(piece.smallTexture.GetPictureWidth(), piece.bigTexture.GetPictureWidth());
            EXPECT_EQ(piece.smallTexture.GetPictureHeight(), piece.bigTexture.GetPictureHeight());
        }
        const Point origin = grid.GetPosition() + constants->GetPoint("AssemblingCenterPos") - picture.GetBigShift();
        const RectangleTexture* full = picture.GetFullTexture();
        ASSERT_NE(full, nullptr);
        EXPECT_GE(origin.x, 0);
        EXPECT_LE(origin.x + full->GetPictureWidth(), panelRight);
        EXPECT_GE(origin.y, scoreTop);
        EXPECT_LE(origin.y + full->GetPictureHeight(), titleBottom);
    }

    slots.FillForLevel(false);
    ASSERT_GT(slots.GetCellCount(), 0);
    for (const auto& cell : slots.GetCells()) {
        const Point corner = cell->GetPosition();
        SCOPED_TRACE(std::to_string(corner.x) + ", " + std::to_string(corner.y));
        EXPECT_GE(corner.x, 0);
        EXPECT_LE(corner.x + slot->GetPictureWidth(), panelRight);
        EXPECT_GE(corner.y, 0);
        EXPECT_LE(corner.y + slot->GetPictureHeight(), scoreBottom);
    }

    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    slots.RemoveAllCells();
    grid.Release();
}

// A rectangle grown by `by` on every side.
Rect Grown(const Rect& r, int by) { return Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by); }

// The hidden-object level's side panel, as the level lays out each of its
// levels: the cards of the four artefacts being assembled stand two by two,
// a visible gap apart, inside the panel (its gilded rim begins at 190)
// between the score and the hint button, below the country's title, and
// on the panel as the level draws it, not over the scene past its edge;
// and every artefact's picture, drawn from its card's corner moved by the
// artefact's big shift, stays inside its card with a margin, with each of
// its pieces.
TEST_F(ResourceLoadTest, TheHiddenObjectLevelsCardsStandApartAndHoldTheirArtefacts)
{
    constexpr int kCardGap = 4;
    constexpr int kClearance = 2;
    constexpr int kPictureMargin = 4;
    constexpr int kSidePanelRight = 190;
    // The hint button's plate stands this far left of and below its centre.
    const Point plateShift(136, 29);
    // The round's line hangs this far below the title point.
    constexpr int kRoundDrop = 13;

    const StageOneArtefacts stageOne;
    Core::g_resourceManager.LoadResource("LevelControls.xml");
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* field = ControlOfLayer(layers, "ISpyFieldControl", "ISpyFieldControl");
    ASSERT_NE(field, nullptr);
    // The constants as the level reads them: the layer's own over the file's.
    const auto constants
        = std::make_shared<ISpyConstants>(field->FirstChildElement("Constants"), "GameplayConst.xml", "HiddenObject");
    AssemblingGrid grid(field->FirstChildElement("AssemblingArtefacts"), constants, nullptr);

    // The panel as drawn: its own picture, and on the first stage the
    // match-3 panel's picture over it where "Background8Shift" puts that.
    Core::g_resourceManager.LoadResource("Screens.xml");
    const auto& pictures = Core::g_resourceManager.GetRectangleTextures();
    const auto maskOf = [&pictures](const std::string& id) {
        const auto entry = pictures.find(id.substr(1));
        EXPECT_NE(entry, pictures.end()) << id;
        return entry != pictures.end() ? std::make_unique<RectangleTexture>(entry->second.path, true)
                                       : nullptr;
    };
    const std::unique_ptr<RectangleTexture> panel = maskOf(constants->GetString("PanelBackground"));
    const std::unique_ptr<RectangleTexture> overlay = maskOf("#LeftPanel8");
    ASSERT_TRUE(panel != nullptr && overlay != nullptr);
    const Point overlayAt = constants->GetPoint("Background8Shift");
    // The first point round a rectangle's edge, every 2 points, where
    // neither picture is opaque; none when the panel holds it all.
    const auto offThePanel = [&](const Rect& r, bool firstStage) -> std::optional<Point> {
        std::vector<Point> edge;
        for (int x = r.x; x < r.x + r.width; x += 2) {
            edge.emplace_back(x, r.y);
            edge.emplace_back(x, r.y + r.height - 1);
        }
        for (int y = r.y; y < r.y + r.height; y += 2) {
            edge.emplace_back(r.x, y);
            edge.emplace_back(r.x + r.width - 1, y);
        }
        for (const Point& p : edge) {
            if (!panel->HitTest(p) && !(firstStage && overlay->HitTest(p - overlayAt))) {
                return p;
            }
        }
        return std::nullopt;
    };

    Rect card;
    for (const char* back : { "BackArtefactIncompleteTexture", "BackArtefactCompleteTexture" }) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(constants->GetString(back));
        ASSERT_NE(picture, nullptr) << back;
        card.width = std::max(card.width, picture->GetPictureWidth());
        card.height = std::max(card.height, picture->GetPictureHeight());
    }

    // What stands round the cards (y grows upwards): the title and the
    // round's line above the title point lowered by the round's drop; the
    // score's digits, centred on its point, from their baseline to their
    // ascent; the hint button and its plate.
    std::vector<std::pair<std::string, Rect>> around;
    const Point title = constants->GetPoint("PanelTitlePos");
    around.emplace_back("the country's title", Rect(0, title.y - kRoundDrop, kSidePanelRight, 600));
    FontMetrics score;
    ASSERT_TRUE(ReadFontMetrics(FontMetricsPath("ScoreBig"), score));
    const Point scoreAt = constants->GetPoint("ScoreCounterPos");
    const int baseline = scoreAt.y - score.lineHeight / 2 + score.descent;
    around.emplace_back("the score", Rect(0, baseline, kSidePanelRight, score.ascent));
    const Point hint = constants->GetPoint("HintButtonPos");
    const RectangleTexture* lens = Core::g_resourceManager.GetTexture("#ButtonHintISpy");
    const RectangleTexture* plate = Core::g_resourceManager.GetTexture("#hint_substr");
    ASSERT_TRUE(lens != nullptr && plate != nullptr);
    around.emplace_back("the hint button", Rect(hint.x - lens->GetPictureWidth() / 2, hint.y - lens->GetPictureHeight() / 2,
                                                lens->GetPictureWidth(), lens->GetPictureHeight()));
    around.emplace_back("the hint button's plate",
        Rect(hint.x - plateShift.x, hint.y - plateShift.y, plate->GetPictureWidth(), plate->GetPictureHeight()));

    int levels = 0;
    for (size_t s = 0; s < gameInfo.stages.size(); ++s) {
        for (size_t l = 0; l < gameInfo.stages[s].levels.size(); ++l) {
            if (gameInfo.stages[s].levels[l].type != LevelTypeISpy) {
                continue;
            }
            ++levels;
            gameInfo.defaultPlayer.stage = static_cast<int>(s) + 1;
            gameInfo.defaultPlayer.level = static_cast<int>(l) + 1;
            const std::string level = "stage " + std::to_string(s + 1) + " level " + std::to_string(l + 1) + ": ";
            grid.BuildForISpy();
            ASSERT_EQ(grid.GetItemCount(), 4) << level;
            std::vector<std::pair<std::string, Rect>> cards;
            for (int i = 0; i < grid.GetItemCount(); ++i) {
                const auto item = grid.GetItem(i);
                const std::string name = level + "the card of " + item->GetId();
                const Rect r(item->GetPosition().x, item->GetPosition().y, card.width, card.height);
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kSidePanelRight && r.y + r.height <= 600)
                    << name << " at " << Described(r) << " runs out of the side panel";
                if (const std::optional<Point> off = offThePanel(r, s == 0)) {
                    ADD_FAILURE() << name << " at " << Described(r) << " hangs over the scene at (" << off->x
                                  << ", " << off->y << ")";
                }
                for (const auto& [other, o] : cards) {
                    EXPECT_TRUE(Apart(Grown(r, kCardGap), o))
                        << name << " at " << Described(r) << " stands less than " << kCardGap << " from " << other
                        << " at " << Described(o);
                }
                for (const auto& [other, o] : around) {
                    EXPECT_TRUE(Apart(Grown(r, kClearance), o))
                        << name << " at " << Described(r) << " stands less than " << kClearance << " from " << other
                        << " at " << Described(o);
                }
                cards.emplace_back(name, r);

                // The picture, and each piece at its place in it.
                const Rect inside = Grown(r, -kPictureMargin);
                const RectangleTexture* picture = artefactCatalogue.GetArtefact(item->GetId()).GetSubstrTexture();
                ASSERT_NE(picture, nullptr) << item->GetId();
                std::vector<std::pair<std::string, Rect>> parts { { "picture",
                    Rect(r.x + item->GetBigShift().x, r.y + item->GetBigShift().y, picture->GetPictureWidth(),
                        picture->GetPictureHeight()) } };
                for (int e = 0; e < item->GetElementCount(); ++e) {
                    const RectangleTexture* piece = item->GetElementTexture(e);
                    ASSERT_NE(piece, nullptr) << item->GetId() << " piece " << e + 1;
                    const Point at = item->GetPosition() + item->GetElementPosition(e);
                    parts.emplace_back("piece " + std::to_string(e + 1),
                        Rect(at.x, at.y, piece->GetPictureWidth(), piece->GetPictureHeight()));
                }
                for (const auto& [part, p] : parts) {
                    EXPECT_TRUE(p.x >= inside.x && p.y >= inside.y && p.x + p.width <= inside.x + inside.width
                        && p.y + p.height <= inside.y + inside.height)
                        << level << item->GetId() << "'s " << part << " at " << Described(p) << " runs past "
                        << kPictureMargin << " inside its card at " << Described(r);
                }
            }
            grid.Release();
        }
    }
    EXPECT_GT(levels, 0);
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

// A won level drains the time left from the bar in "+N" labels, each
// rising from the height that the time still left fills (460 points for
// the level's whole time, 3 points a second): on every level the labels
// stand at least a line of their font apart, rather than piling up.
TEST_F(ResourceLoadTest, TheTimeBonusLabelsOfAWonLevelStandALineApart)
{
    Core::g_resourceManager.LoadResource("Common.xml");
    const int line = g_renderDevice.GetFontHeight("ActiveFont");
    ASSERT_GT(line, 0);
    tinyxml2::XMLDocument constants;
    ASSERT_EQ(constants.LoadFile("GameplayConst.xml"), tinyxml2::XML_SUCCESS);
    const int step = constants.RootElement()->FirstChildElement("TimeBonus")->IntAttribute("value");
    ASSERT_GT(step, 0);
    tinyxml2::XMLDocument levels;
    ASSERT_EQ(levels.LoadFile("level.xml"), tinyxml2::XML_SUCCESS);
    int longest = 0;
    for (const tinyxml2::XMLElement* level = levels.RootElement()->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level")) {
        longest = std::max(longest, level->IntAttribute("time"));
    }
    ASSERT_GT(longest, 0);
    EXPECT_GE(460.0 * step / 3.0 / longest, line) << "a step of " << step << " points on a level of " << longest
                                                  << " s";
}

// The hi-score table's columns stand at least this far apart where their
// texts come closest.
constexpr int kHiScoreColumnGap = 8;

// A name as long as the new-player box takes, in its widest letters,
// printed at full size centred on its column of the hi-score table, stays
// clear of the widest place number before it and of the widest country line
// after it; one letter more would not. The country line of every country,
// with every round the campaign's level lists reach and any of two digits,
// stays clear of the journey after it (its word and a number of one digit).
TEST_F(ResourceLoadTest, TheNewPlayerBoxTakesWhatTheHiScoreColumnHolds)
{
    Core::g_resourceManager.LoadResource("Common.xml");
    Core::g_resourceManager.LoadResource("Screens.xml");
    Core::GUIManager texts;
    texts.LoadText("Text.xml");
    texts.PublishTextTable();
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    int limit = -1;
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
        if (layer->Attribute("name", "NewPlayer") == nullptr || controls == nullptr) {
            continue;
        }
        for (const tinyxml2::XMLElement* box = controls->FirstChildElement("EditBox"); box != nullptr;
             box = box->NextSiblingElement("EditBox")) {
            if (box->Attribute("name", "Name") != nullptr) {
                limit = box->IntAttribute("limit", -1);
            }
        }
    }
    ASSERT_GT(limit, 0) << "the new-player box's limit";
    // The keys the box takes: letters, digits and the space.
    std::string keys = " ";
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys += c;
        keys += static_cast<char>(c - 'A' + 'a');
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys += c;
    }
    int widest = 0;
    for (const char c : keys) {
        widest = std::max(widest, g_renderDevice.GetTextWidthInFont(std::string(1, c), HiScores::kNameFont));
    }
    int place = 0;
    for (int n = 1; n <= HiScores::kRows; ++n) {
        place = std::max(place, g_renderDevice.GetTextWidthInFont(std::to_string(n), HiScores::kPlaceFont));
    }
    ASSERT_GT(widest, 0);
    ASSERT_GT(place, 0);

    // The rounds a player can reach: every level of a stage is one round
    // per level id.
    GameInfo info;
    info.LoadLevelLists();
    ASSERT_EQ(info.stages.size(), static_cast<size_t>(kStageCount));
    // The country line and the cycle print in the place's font.
    const char* const lineFont = HiScores::kPlaceFont;
    int widestLine = 0;
    std::string widestText;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        int rounds = 0;
        for (const LevelInfo& level : info.stages[static_cast<size_t>(stage - 1)].levels) {
            rounds += static_cast<int>(level.levelIds.size());
        }
        ASSERT_GT(rounds, 0) << "stage " << stage;
        // A campaign of longer countries reaches rounds of two digits.
        for (int round = 1; round <= std::max(rounds, 10); ++round) {
            HiScoresElem entry;
            entry.stage = stage;
            entry.round = round;
            const std::string line = HiScores::MakeRow(1, entry).progress;
            const int width = g_renderDevice.GetTextWidthInFont(line, lineFont);
            if (width > widestLine) {
                widestLine = width;
                widestText = line;
            }
        }
    }
    int widestCycle = 0;
    for (int cycle = 1; cycle <= 9; ++cycle) {
        widestCycle = std::max(widestCycle,
            g_renderDevice.GetTextWidthInFont(TextTable::GetText("Cycle") + " " + std::to_string(cycle), lineFont));
    }
    ASSERT_GT(widestLine, 0);
    ASSERT_GT(widestCycle, 0);
    EXPECT_LE(widestLine / 2 + widestCycle / 2 + kHiScoreColumnGap, HiScores::kCycleColumn - HiScores::kProgressColumn)
        << "\"" << widestText << "\" (" << widestLine << " points) runs into the cycle (" << widestCycle << " points)";

    const int leftRoom = 2 * (HiScores::kNameColumn - HiScores::kPlaceColumn - kHiScoreColumnGap) - place;
    const int rightRoom = 2 * (HiScores::kProgressColumn - HiScores::kNameColumn - kHiScoreColumnGap) - widestLine;
    const int room = std::min(leftRoom, rightRoom);
    EXPECT_LE(limit * widest, room) << limit << " letters of " << widest << " points, beside \"" << widestText << "\"";
    EXPECT_GT((limit + 1) * widest, room) << "the box could take a letter more";
    UnpublishTextTable();
}

// The closing credits on the altar screen end the campaign either way: a
// click on them ("GameWin") or their end, which their scroll reports with
// "Exit" at every frame from then on, enters the player's result and then
// takes the player to the hi-score table, once, and only while the altar
// stands on top.
TEST_F(SampleDataLoadTest, TheAltarsCreditsEndTheCampaignByAClickOrByTheirEnd)
{
    const bool saveEnabled = gameInfo.saveEnabled;
    gameInfo.saveEnabled = false;
    Script::CreateState();
    Script::RegisterProgramBindings();
    ASSERT_TRUE(Script::DoFile("altar.lua"));
    // The screen and the layers the script reaches, as plain tables that
    // count what is asked of them.
    Script::DoString(R"(
        won, entered, top = 0, 0, "Altar"
        EnterResult = function()
            assert(won == 0, "the result was entered after the table showed")
            entered = entered + 1
        end
        local widget = { AcceptMessage = function() end }
        local layer = { getWidget = function() return widget end }
        GUI = { getLayer = function() return layer end }
        Screen = { getMainLayerName = function() return top end, popLayer = function() top = "MyMainMenu" end }
        MapHandler = function() end
        ShowHiScores = function() won = won + 1 end
    )");
    ASSERT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    struct Case {
        const char* message;
        const char* data;
        int won;
    };
    for (const Case& c : { Case { "GameWin", "", 1 }, Case { "Exit", "", 1 }, Case { "Other", "", 0 } }) {
        Script::DoString(std::string("won, entered, top = 0, 0, \"Altar\" AltarHandler(Message(\"") + c.message + "\", \""
            + c.data + "\")) AltarHandler(Message(\"" + c.message + "\", \"" + c.data + "\")) assert(won == "
            + std::to_string(c.won) + ", \"" + c.message + " took the player to the hi-scores \" .. won .. \" times\")"
            + " assert(entered == won, \"" + c.message + " entered the result \" .. entered .. \" times\")");
        EXPECT_TRUE(ErrorLines().empty()) << c.message << Listed(ErrorLines());
    }
    // Over another screen the scroll's end is not the altar's.
    Script::DoString("won, top = 0, \"HiScores\" AltarHandler(Message(\"Exit\", \"\")) assert(won == 0, \"Exit under the table\")");
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    Script::CloseState();
    gameInfo.saveEnabled = saveEnabled;
}

// Each developer key's snippet runs through the program's bindings without
// an error line: it names only what scripts can reach.
TEST_F(SampleDataLoadTest, KeyMapSnippetsRunThroughTheBindings)
{
    const DataReferences& references = SampleReferences();
    ASSERT_FALSE(references.keyScripts.empty());
    const int debugScreen = gameInfo.debugScreen;
    const bool saveEnabled = gameInfo.saveEnabled;
    gameInfo.saveEnabled = false;
    Script::CreateState();
    Script::RegisterProgramBindings();
    for (const Reference& snippet : references.keyScripts) {
        Script::DoString(snippet.name);
        EXPECT_TRUE(ErrorLines().empty()) << snippet.from << ": " << snippet.name << Listed(ErrorLines());
    }
    Script::CloseState();
    gameInfo.debugScreen = debugScreen;
    gameInfo.saveEnabled = saveEnabled;
}

// The effects files the start script names load, systems first, with every
// picture and every system they name; each effect has particles to show.
TEST_F(ResourceLoadTest, ParticleEffectsLoadWithTheirPicturesAndSystems)
{
    const DataReferences& references = SampleReferences();
    ASSERT_FALSE(references.particleFiles.empty());
    ASSERT_FALSE(references.effectFiles.empty());
    ParticleManager manager;
    for (const std::string& file : references.particleFiles) {
        manager.LoadParticles(file);
    }
    for (const std::string& file : references.effectFiles) {
        manager.LoadEffects(file);
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    EXPECT_EQ(manager.GetEffectCount(), references.effects.size());
    for (const std::string& name : references.effects) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(manager.HasEffect(name));
        const ParticleEffect& effect = manager.FindEffect(name);
        ASSERT_FALSE(effect.emitters.empty());
        for (const ParticleEmitter& emitter : effect.emitters) {
            EXPECT_GT(emitter.GetParticleCount(), 0);
            ASSERT_NE(emitter.texture, nullptr);
            EXPECT_TRUE(emitter.texture->IsUploaded());
            if (emitter.isAnimation) {
                EXPECT_GT(emitter.GetLastFrame(), 0);
            }
        }
    }
}

// The controls round a hidden-object scene, built with each level's section
// of constants over the program's pictures and texts, find everything they
// look up without a log line, and the side panel is hit where its picture
// is and not where the scene shows beside it.
TEST_F(ResourceLoadTest, TheLevelControlsFindTheirPicturesTextsAndConstants)
{
    Core::ResourceManagerImpl& manager = Core::g_resourceManager;
    manager.SetSoundSystem(nullptr);
    for (const char* file : { "Common.xml", "Screens.xml", "LevelControls.xml" }) {
        manager.LoadResource(file);
    }
    for (const char* group : { "Title", "Match3", "ISpy" }) {
        manager.UploadResourceGroup(group);
    }
    GUI::SetLayerTextureLookup(ProgramPicture);
    {
        Core::GUIManager texts;
        texts.LoadText("Text.xml");
        texts.PublishTextTable();
        Widget level("GameField");
        for (const char* section : { "HiddenObject", "Quest" }) {
            SCOPED_TRACE(section);
            const ISpyConstants constants("GameplayConst.xml", section);
            HintButton hint(&level, constants);
            hint.Reset();
            GameMenuButton menu(&level, constants);
            ISpyPanel panel(constants);
            ScoreCounter score(constants, 0);
            EXPECT_TRUE(panel.HitTest(Point(20, 300)));
            // The quest's panel is wider: it holds the quest's scroll.
            EXPECT_FALSE(panel.HitTest(Point(std::string(section) == "Quest" ? 260 : 190, 300)));
            EXPECT_GT(hint.GetFillTime(), 0.0f);
        }
        BonusScroll scroll;
        for (int country = 1; country <= kStageCount; ++country) {
            scroll.SetCountry(country);
            EXPECT_NE(scroll.GetGodPicture(), nullptr) << country;
            EXPECT_NE(scroll.GetCrystalPicture(), nullptr) << country;
            EXPECT_NE(TextTable::GetFormattedText(scroll.GetGodTextId()), nullptr) << country;
            EXPECT_NE(TextTable::GetFormattedText(scroll.GetCrystalTextId()), nullptr) << country;
        }
        EXPECT_FALSE(TextTable::GetText("HintReady").empty());
        EXPECT_FALSE(TextTable::GetText("HintNotReady").empty());
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        UnpublishTextTable();
    }
    GUI::SetLayerTextureLookup(nullptr);
    manager.DestroyAll();
}

// The menu scenes' pieces find their pictures and animations in the sample
// data once the scenes' group is uploaded: building and drawing them logs no
// missing name. (The fishes' bubbles are among the effects checked above.)
TEST_F(ResourceLoadTest, MenuScenePiecesFindTheSampleContent)
{
    Core::g_resourceManager.LoadResource("Screens.xml");
    Core::g_resourceManager.LoadResource("MenuScene.xml");
    Core::g_resourceManager.UploadResourceGroup("MainMenu");
    Core::g_resourceManager.UploadResource("FramePiece");
    for (const char* id : { "#Fishka", "#BoxListCaustic", "#SeaGrass", "#FramePiece" }) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_TRUE(picture->IsUploaded()) << id;
    }
    for (int digit = 0; digit < 6; ++digit) {
        const FrameSequence* frames = Core::g_resourceManager.FindResource(
            Core::g_resourceManager.GetFrameSequences(), "fish" + std::to_string(digit));
        ASSERT_NE(frames, nullptr) << digit;
        EXPECT_GE(frames->GetFrameCount(), 2) << "the tail swings over a few frames";
        EXPECT_TRUE(InMemory(*frames)) << digit;
    }

    tinyxml2::XMLDocument items;
    ASSERT_EQ(items.Parse("<Items>"
                  "<Item type='caustic' x='0' y='0' width='800' height='200' alpha='0.5' timeScale='1'/>"
                  "<Item type='grass' texId='#SeaGrass' x='40' y='0' flip='0' scale='1' timeScale='1' amp1='2' "
                  "amp2='1' Shade='0.7'/></Items>"),
        tinyxml2::XML_SUCCESS);
    std::vector<std::unique_ptr<Menu::BackgroundItem>> scene;
    for (const tinyxml2::XMLElement* item = items.RootElement()->FirstChildElement(); item != nullptr;
         item = item->NextSiblingElement()) {
        scene.push_back(Menu::CreateBackgroundItem(*item));
        ASSERT_NE(scene.back(), nullptr);
    }
    FramePieceBorder border;
    border.Init(Rect(80, 301, 88, 48), Color(255, 255, 32, 255), 4, 1.0f, 1.5f, 255);
    for (int frame = 0; frame < 30; ++frame) {
        for (auto& item : scene) {
            item->Update(0.1f);
            item->Draw();
        }
        border.Update(0.1f);
        border.Draw();
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    scene.clear();
    Core::g_resourceManager.DestroyAll();
}

// The country map finds its scene, pictures, fonts and texts in the sample
// data and draws a hop without a missing name; its countries have the points
// and descriptions the level list needs: no stage's rounds reach past them,
// and the first stage's hidden-object level is played from a hidden-object
// point, the second of the first country.
// The buttons of the main menu and of the map as MenuEffect.xml places them:
// the tips' arrows (at the anchors and turns the menu and the map draw them
// with) point at the button each tip speaks of, and no two of the menu's
// buttons, nor a button and the medallion, cover each other.
TEST_F(ResourceLoadTest, TheTipsPointAtTheirButtonsAndTheMenusButtonsStandApart)
{
    Core::ResourceManagerImpl& manager = Core::g_resourceManager;
    manager.SetSoundSystem(nullptr);
    for (const char* file : { "Common.xml", "Screens.xml", "MainMenu.xml", "Map.xml" }) {
        manager.LoadResource(file);
    }
    tinyxml2::XMLDocument file;
    ASSERT_EQ(file.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    // Each button's rectangle: its "position" is the lower-left corner,
    // counted from the top, of its normal picture.
    const auto buttonsOf = [&](const char* section) {
        std::map<std::string, Rect> buttons;
        const tinyxml2::XMLElement* group = file.RootElement()->FirstChildElement(section)->FirstChildElement("Button");
        for (const tinyxml2::XMLElement* b = group->FirstChildElement(); b != nullptr; b = b->NextSiblingElement()) {
            const RectangleTexture* picture = manager.GetTexture(b->FirstChildElement("state")->Attribute("normal"));
            EXPECT_NE(picture, nullptr) << b->Attribute("name");
            if (picture == nullptr) {
                continue;
            }
            const tinyxml2::XMLElement* at = b->FirstChildElement("position");
            buttons[b->Attribute("name")] = Rect(at->IntAttribute("x"), 600 - at->IntAttribute("y"),
                picture->GetPictureWidth(), picture->GetPictureHeight());
        }
        return buttons;
    };
    const auto inside = [](const Rect& r, float x, float y) {
        return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
    };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const std::map<std::string, Rect> menu = buttonsOf("MyMainMenu");
    const std::map<std::string, Rect> map = buttonsOf("Map");
    ASSERT_EQ(menu.count("moregames"), 1u);

    // An arrow points down before its turn (degrees, counter-clockwise): its
    // tip stands on the anchor, and within 40 points along its way it meets
    // the button.
    const struct Tip {
        const std::map<std::string, Rect>* buttons;
        const char* button;
        Point anchor;
        float angle;
    } tips[] = {
        { &menu, "ButtonAltar", MyMainMenu::kAltarTipAnchor, MyMainMenu::kAltarTipAngle },
        { &menu, "Screensaver", MyMainMenu::kScreensaverTipAnchor, MyMainMenu::kScreensaverTipAngle },
        { &menu, "moregames", MyMainMenu::kMoreGamesTipAnchor, MyMainMenu::kMoreGamesTipAngle },
        { &map, "altar", Map::kAltarTipAnchor, Map::kAltarTipAngle },
    };
    for (const Tip& tip : tips) {
        ASSERT_EQ(tip.buttons->count(tip.button), 1u) << tip.button;
        const Rect& r = tip.buttons->at(tip.button);
        const float a = tip.angle * 3.14159265f / 180.0f;
        bool met = false;
        for (int step = 0; step <= 40 && !met; ++step) {
            met = inside(r, tip.anchor.x + std::sin(a) * step, tip.anchor.y - std::cos(a) * step);
        }
        EXPECT_TRUE(met) << "the tip's arrow at " << tip.anchor.x << ", " << tip.anchor.y << " misses " << tip.button;
        // No other button of its screen lies in the arrow's way first.
        for (const auto& [name, other] : *tip.buttons) {
            if (name != tip.button) {
                EXPECT_FALSE(inside(other, tip.anchor.x + std::sin(a) * 8.0f, tip.anchor.y - std::cos(a) * 8.0f))
                    << tip.button << "'s arrow points at " << name;
            }
        }
    }

    const RectangleTexture* medallion = manager.GetTexture("#UnderStart");
    ASSERT_NE(medallion, nullptr);
    const Rect medallionRect(MyMainMenu::kMedallionCorner.x, MyMainMenu::kMedallionCorner.y,
        medallion->GetPictureWidth(), medallion->GetPictureHeight());
    for (auto a = menu.begin(); a != menu.end(); ++a) {
        EXPECT_FALSE(overlap(a->second, medallionRect)) << a->first << " covers the medallion";
        for (auto b = std::next(a); b != menu.end(); ++b) {
            EXPECT_FALSE(overlap(a->second, b->second)) << a->first << " and " << b->first;
        }
        // The right-hand column stays on the screen.
        EXPECT_LE(a->second.x + a->second.width, 800) << a->first;
    }
    for (auto a = map.begin(); a != map.end(); ++a) {
        for (auto b = std::next(a); b != map.end(); ++b) {
            EXPECT_FALSE(overlap(a->second, b->second)) << a->first << " and " << b->first;
        }
    }
    manager.DestroyAll();
}

TEST_F(ResourceLoadTest, TheMapFindsItsSampleContentAndEveryRoundHasAPointAndAText)
{
    Core::ResourceManagerImpl& manager = Core::g_resourceManager;
    manager.SetSoundSystem(nullptr);
    for (const char* file :
        { "Common.xml", "Screens.xml", "Shop.xml", "Match3.xml", "LevelControls.xml", "MenuScene.xml", "Map.xml" }) {
        manager.LoadResource(file);
    }
    particleManager.LoadEffects("Effects.xml");
    particleManager.LoadEffects("MapEffects.xml");
    gameInfo.LoadLevelLists();
    gameInfo.profiles.emplace("Map", PlayerInfo("Map"));
    gameInfo.activePlayerName = "Map";
    gameInfo.ResetPlayerLookup();
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = ControlOfLayer(layers, "Map", "Map");
    ASSERT_NE(element, nullptr);
    {
        Core::GUIManager texts;
        texts.LoadText("Text.xml");
        texts.PublishTextTable();
        ArtefactPicture::ResetSharedState();
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
        Map map("Map", element);
        ASSERT_TRUE(map.IsReady());
        std::vector<std::string> buttons;
        for (const HandButton* button : map.GetButtons().GetButtons()) {
            buttons.push_back(button->GetName());
        }
        EXPECT_EQ(buttons, (std::vector<std::string> { "menu", "play", "altar", "quest", "store", "help" }));
        ASSERT_EQ(map.GetMarkers().size(), static_cast<size_t>(kStageCount));
        ASSERT_EQ(gameInfo.stages.size(), static_cast<size_t>(kStageCount));
        for (int k = 0; k < kStageCount; ++k) {
            SCOPED_TRACE("stage " + std::to_string(k + 1));
            const Menu::MapCountryFishka& country = map.GetMarkers()[static_cast<size_t>(k)];
            EXPECT_EQ(country.points.size(), k == 0 ? 5u : 9u);
            EXPECT_EQ(country.texts.size(), k == 0 ? 6u : 10u);
            const LevelStage& stage = gameInfo.stages[static_cast<size_t>(k)];
            for (int level = 1; level <= static_cast<int>(stage.levels.size()); ++level) {
                const LevelInfo& info = stage.levels[static_cast<size_t>(level - 1)];
                const int rounds = info.type == LevelTypeMatch3 ? static_cast<int>(info.artefactIds.size()) : 1;
                for (int number = 1; number <= rounds; ++number) {
                    const int point = Map::PointIndexFor(&stage, level, number);
                    EXPECT_LT(point, static_cast<int>(country.points.size())) << level << "/" << number;
                    EXPECT_LT(point + 1, static_cast<int>(country.texts.size())) << level << "/" << number;
                    if (info.type != LevelTypeMatch3) {
                        EXPECT_TRUE(country.IsISpyPoint(point)) << "level " << level;
                    }
                }
            }
            for (const std::string& id : country.texts) {
                EXPECT_NE(TextTable::GetFormattedText(id), nullptr) << id;
            }
        }
        const LevelStage& first = gameInfo.stages[0];
        ASSERT_GE(first.levels.size(), 2u);
        EXPECT_EQ(first.levels[1].type, LevelTypeISpy);
        EXPECT_EQ(Map::PointIndexFor(&first, 2, 1), 1);

        // The first level won: the flag hops while its artefact flies in.
        gameInfo.setStage(1);
        gameInfo.setLevel(1);
        gameInfo.setNumber(1);
        map.AcceptMessage(Message("SetFlag"));
        map.AcceptMessage(Message("InitLevel"));
        gameInfo.setNumber(2);
        for (const char* step : { "SetMoveFlag", "SetFlag", "InitLevel", "MoveFlag" }) {
            map.AcceptMessage(Message(step));
        }
        EXPECT_EQ(map.GetFlights().size(), 1u);
        for (int frame = 0; frame < 60; ++frame) {
            map.Update(0.05f);
            map.Draw();
        }
        EXPECT_FALSE(map.IsMoving());
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        UnpublishTextTable();
    }
    artefactCatalogue.Clear();
    particleManager.Clear();
    gameInfo.stages.clear();
    gameInfo.bonusBoxes.clear();
    gameInfo.profiles.clear();
    gameInfo.activePlayerName.clear();
    gameInfo.ResetPlayerLookup();
    manager.DestroyAll();
}

// The old menu scene reads its section and the intro's stone tracks from the
// sample file whole, finds every picture, text and effect they name, and
// runs through the town, the storm, the dive and the altar without a log
// line.
TEST_F(ResourceLoadTest, TheOldMenuSceneRunsOnTheSampleContent)
{
    const DataReferences& references = SampleReferences();
    for (const char* file : { "Common.xml", "Screens.xml", "LevelControls.xml", "MenuScene.xml", "MainMenu.xml",
             "MenuSceneOld.xml" }) {
        Core::g_resourceManager.LoadResource(file);
    }
    for (const char* group : { "MainMenu", "MainMenuOld", "Title", "Match3" }) {
        Core::g_resourceManager.UploadResourceGroup(group);
    }
    LoadScriptEffects(references);
    const bool dev = gameInfo.dev;
    gameInfo.dev = false;
    {
        Core::GUIManager gui;
        gui.PublishTextTable();
        for (const char* file : { "Text.xml", "TextOldMenu.xml" }) {
            gui.LoadText(file);
        }
        MainMenuFonOld scene("MainMenuFonOld", nullptr);
        EXPECT_EQ(scene.stones.stones.size(), 7u);
        EXPECT_EQ(scene.rays.size(), 7u);
        EXPECT_EQ(scene.lightMasks.size(), 7u);
        EXPECT_EQ(scene.keyTracks.size(), 7u);
        EXPECT_EQ(scene.slotTooltips.size(), 7u);
        EXPECT_TRUE(scene.hasAltarPlane);
        EXPECT_FALSE(scene.fishTracks.empty());
        ASSERT_EQ(scene.townItems.size(), 1u);
        const Menu::TownPlaneItem& town = scene.townItems[0];
        EXPECT_FALSE(town.waves.empty());
        EXPECT_FALSE(town.stormWaves.empty());
        EXPECT_FALSE(town.flags.empty());
        EXPECT_FALSE(town.effectNames.empty());
        ASSERT_EQ(town.boats.size(), 2u);
        EXPECT_FALSE(town.boats[0].splashName.empty()) << "one boat splashes";
        EXPECT_TRUE(town.boats[1].splashName.empty()) << "the other does not";
        const auto run = [&scene](float seconds) {
            for (float t = 0.0f; t < seconds; t += 0.05f) {
                scene.Update(0.05f);
                scene.Draw();
            }
        };
        scene.AcceptMessage(Message("Init"));
        run(1.0f);
        scene.AcceptMessage(Message("StartMult"));
        EXPECT_EQ(scene.carriedStones.size(), 7u) << "the intro's stone tracks";
        scene.AcceptMessage(Message("MultStorm"));
        run(2.0f);
        scene.AcceptMessage(Message("MultMoveDown"));
        run(7.0f);
        EXPECT_EQ(scene.mode, MainMenuFonOld::StonesCarried);
        scene.AcceptMessage(Message("MultPress"));
        EXPECT_FLOAT_EQ(scene.scroll, 1250.0f) << "the altar view";
        scene.AcceptMessage(Message("EndMult"));
        run(1.0f);
        EXPECT_EQ(scene.mode, MainMenuFonOld::PlainMenu);
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        UnpublishTextTable();
    }
    gameInfo.dev = dev;
    rain.enabled = false;
    Core::kernel.Flush();
    Core::kernel.Update(1.0f);
    Core::effectObserver.RemoveFinished();
    for (const char* group : { "MainMenu", "MainMenuOld", "Title", "Match3" }) {
        Core::g_resourceManager.ReleaseResourceGroup(group);
    }
    Core::g_resourceManager.DestroyAll();
    particleManager.Clear();
}

// The altar screen reads the main menu's scene section of the sample file
// whole: seven stones, rays, flash tracks and slot tips, the grass in front
// of the stones and behind them, a tree, the tremble and its own two
// buttons. With every picture, text, sample and effect of the sample data it
// lights the stones of the stages reached, lets the seventh fall with its
// final flashes and rolls the closing credits, without a log line.
TEST_F(ResourceLoadTest, TheAltarScreenRunsOnTheSampleContent)
{
    const DataReferences& references = SampleReferences();
    Core::ResourceManagerImpl& manager = Core::g_resourceManager;
    manager.SetSoundSystem(nullptr);
    for (const std::string& file : references.resourceFiles) {
        manager.LoadResource(file);
    }
    const char* const kGroups[] = { "MainMenu", "ISpy", "Title", "Credits" };
    for (const char* group : kGroups) {
        manager.UploadResourceGroup(group);
    }
    LoadScriptEffects(references);
    gameInfo.profiles.emplace("Altar", PlayerInfo("Altar"));
    gameInfo.activePlayerName = "Altar";
    gameInfo.ResetPlayerLookup();
    gameInfo.setCycle(1);
    gameInfo.setStage(4);
    {
        Core::GUIManager gui;
        gui.PublishTextTable();
        for (const char* file : { "Text.xml", "TextOldMenu.xml", "CreditsText.xml" }) {
            gui.LoadText(file);
        }
        PrepareAltarEffects altar("Altar", nullptr);
        EXPECT_EQ(altar.stones.size(), 7u);
        EXPECT_EQ(altar.rays.size(), 7u);
        EXPECT_EQ(altar.keyTracks.size(), 7u);
        EXPECT_EQ(altar.slotTooltips.size(), 7u);
        EXPECT_FALSE(altar.frontGrass.empty());
        EXPECT_FALSE(altar.backGrass.empty()) << "the container right after the front grass";
        EXPECT_FALSE(altar.trees.empty());
        EXPECT_GT(altar.trembleX.getKeyCount(), 1);
        std::vector<std::string> buttons;
        for (const HandButton* button : altar.buttons.GetButtons()) {
            buttons.push_back(button->GetName());
        }
        EXPECT_EQ(buttons, (std::vector<std::string> { "map", "back" }));
        for (RectangleTexture* picture : { altar.fon, altar.altar, altar.simvol, altar.hole, altar.menuLeft,
                 altar.menuRight, altar.menuTop, altar.menuBottom, altar.arrow, altar.scrollPicture }) {
            EXPECT_NE(picture, nullptr);
        }
        const auto run = [&altar](float seconds) {
            for (float t = 0.0f; t < seconds; t += 0.05f) {
                altar.Update(0.05f);
                altar.Draw();
            }
        };
        altar.AcceptMessage(Message("Init"));
        EXPECT_EQ(altar.stoneCount, 3) << "three countries finished";
        run(2.0f);
        altar.AcceptMessage(Message("ReleaseResources"));

        gameInfo.setStage(1);
        altar.AcceptMessage(Message("NewArtefact"));
        run(12.0f);
        EXPECT_EQ(altar.stoneCount, 7);
        EXPECT_EQ(altar.creditsRunning, 1) << "the closing credits roll";
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        altar.AcceptMessage(Message("ReleaseResources"));
        UnpublishTextTable();
    }
    Core::MessageManager.Clear();
    gameInfo.profiles.clear();
    gameInfo.activePlayerName.clear();
    gameInfo.ResetPlayerLookup();
    Core::kernel.Flush();
    Core::effectObserver.RemoveFinished();
    for (const char* group : kGroups) {
        manager.ReleaseResourceGroup(group);
    }
    manager.DestroyAll();
    particleManager.Clear();
}

// The movie the movie test screen plays loads through a movie player with
// every resource it names, in the caption font its screen reads, and no log
// line; it runs its script and plays to its end: the gull's trigger hides
// it, the script rocks the ship, and the caption, rendered into its own
// texture, is centred on its place.
TEST_F(ResourceLoadTest, TheSampleMovieFindsEveryResourceAndPlaysToItsEnd)
{
    const DataReferences& references = SampleReferences();
    ASSERT_EQ(std::count(references.resourceFiles.begin(), references.resourceFiles.end(), "Movie.xml"), 1);
    Core::g_resourceManager.LoadResource("Movie.xml");
    // The effects' pictures come to this test's device.
    particleManager.GetTextureCache().Clear();
    MoviePlayer player;
    player.Load("video\\666.xml");
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    EXPECT_TRUE(player.HasScript());
    EXPECT_FALSE(player.IsInitPending());

    const MoviePlayerResources& resources = player.GetResources();
    for (const char* id : { "sun", "sea", "ship" }) {
        ASSERT_NE(resources.FindTexture(id), nullptr) << id;
        EXPECT_TRUE(resources.FindTexture(id)->IsUploaded()) << id;
    }
    const std::shared_ptr<const MovieFrameList> gull = resources.FindFrames("gull");
    ASSERT_NE(gull, nullptr);
    ASSERT_EQ(gull->size(), 9u);
    for (const MovieTexture& frame : *gull) {
        EXPECT_TRUE(frame->IsUploaded());
    }
    ASSERT_NE(resources.FindEffect("spray"), nullptr);
    ASSERT_FALSE(resources.FindEffect("spray")->emitters.empty());
    EXPECT_TRUE(resources.FindEffect("spray")->emitters.front().texture->IsUploaded());

    std::map<std::string, const MoviePlayerObject*> objects;
    for (const auto& object : player.GetObjects()) {
        objects[object->GetId()] = object.get();
    }
    ASSERT_EQ(objects.size(), 6u);
    for (const char* id : { "sun", "sea", "ship" }) {
        const auto* picture = dynamic_cast<const MoviePlayerPicture*>(objects[id]);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_EQ(picture->GetTexture(), resources.FindTexture(id)) << id;
    }
    const auto* bird = dynamic_cast<const MoviePlayerAnimation*>(objects["gull"]);
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->IsPingPong());
    ASSERT_NE(dynamic_cast<const MoviePlayerEffect*>(objects["spray"]), nullptr);
    const auto* caption = dynamic_cast<const MoviePlayerText*>(objects["caption"]);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->GetTexture(), nullptr);
    ASSERT_TRUE(caption->GetTexture()->IsUploaded());
    const ObjectInterpolator& placed = caption->GetInterpolator();
    EXPECT_NEAR(placed.GetCenterX(), caption->GetTexture()->GetPictureWidth() / 2.0f, 1.0f);
    EXPECT_NEAR(placed.GetCenterY(), caption->GetTexture()->GetPictureHeight() / 2.0f, 1.0f);

    // Played as the widget plays it, a frame of 0.04 s at a time.
    player.SetPaused(false);
    std::set<int> gullFrames;
    float lastShown = -1.0f;
    float hiddenFrom = 2.0f;
    float shipLowest = 0.0f;
    float shipHighest = 0.0f;
    for (int frame = 0; frame < 1000 && player.IsLoaded(); ++frame) {
        if (!bird->IsVisible()) {
            hiddenFrom = std::min(hiddenFrom, player.GetProgress());
        } else {
            lastShown = player.GetProgress();
            gullFrames.insert(bird->GetStepper().GetCurrent());
        }
        shipLowest = std::min(shipLowest, objects["ship"]->GetLuaObject().y);
        shipHighest = std::max(shipHighest, objects["ship"]->GetLuaObject().y);
        player.Update(0.04f);
        player.Draw(0, 1.0f);
    }
    EXPECT_FALSE(player.IsLoaded());
    // Hidden at the step that passes frame 150 (progress 0.75), for good.
    EXPECT_LT(lastShown, 0.75f);
    EXPECT_GE(hiddenFrom, 0.75f);
    EXPECT_LT(hiddenFrom, 0.75f + 0.04f / 8.0f);
    EXPECT_EQ(gullFrames.size(), gull->size()) << "the wings beat through every frame";
    EXPECT_LT(shipLowest, -4.0f);
    EXPECT_GT(shipHighest, 4.0f);
    EXPECT_GT(LuaNumberOf(player.GetLuaState(), "rocks"), 150.0);
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    Core::g_resourceManager.DestroyAll();
    particleManager.GetTextureCache().Clear();
}

// The cutscenes' screen reads its eight layings and the intro's marks from
// the sample file, finds every picture, text, crystal and effect they name,
// loads every movie they play without a log line (the last scene of each
// country long enough for its roll), and plays a country's cutscene to its
// end and the history row.
TEST_F(ResourceLoadTest, TheCutscenesRunOnTheSampleContent)
{
    const DataReferences& references = SampleReferences();
    EXPECT_EQ(std::count(references.resourceFiles.begin(), references.resourceFiles.end(), "Mult.xml"), 1);
    Core::g_resourceManager.SetSoundSystem(nullptr);
    for (const char* file : { "Common.xml", "Screens.xml", "Match3.xml", "Mult.xml" }) {
        Core::g_resourceManager.LoadResource(file);
    }
    for (const char* group : { "Common", "Mult", "Match3" }) {
        Core::g_resourceManager.UploadResourceGroup(group);
    }
    LoadScriptEffects(references);
    ArtefactPicture::ResetSharedState();
    artefactCatalogue.Clear();
    artefactCatalogue.Load();
    gameInfo.profiles.emplace("Mult", PlayerInfo("Mult"));
    gameInfo.activePlayerName = "Mult";
    gameInfo.ResetPlayerLookup();
    const bool dev = gameInfo.dev;
    gameInfo.dev = false;
    {
        Core::GUIManager gui;
        gui.PublishTextTable();
        for (const char* file : { "Text.xml", "TextMult.xml" }) {
            gui.LoadText(file);
        }
        tinyxml2::XMLDocument layers;
        ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* element = ControlOfLayer(layers, "Mult", "MultCountry");
        ASSERT_NE(element, nullptr);
        MultCountry mult("Mult", element);
        const std::vector<MultLaying>& layings = mult.GetLayings();
        ASSERT_EQ(layings.size(), 8u);
        EXPECT_EQ(layings[0].scenes.size(), 5u) << "the intro's subtitles and music";
        std::set<std::string> movies = { "Video/Intro.xml" };
        for (const MultLaying& laying : layings) {
            SCOPED_TRACE(laying.index);
            EXPECT_NE(laying.tex, nullptr);
            EXPECT_NE(laying.texNoOpen, nullptr);
            EXPECT_NE(laying.texNoMult, nullptr);
            EXPECT_FALSE(laying.countryName.empty());
            EXPECT_LE(laying.nameScale, 1.0f);
            EXPECT_GT(laying.nameScale, 0.5f) << "the caption fits its picture";
            for (const MultScene& scene : laying.scenes) {
                for (const MultSubtitle& subtitle : scene.texts) {
                    EXPECT_NE(TextTable::GetFormattedText(subtitle.text), nullptr) << subtitle.text;
                }
                if (!scene.movieName.empty()) {
                    movies.insert(scene.movieName);
                }
            }
            if (laying.index > 0) {
                EXPECT_EQ(laying.scenes.size(), 3u);
                EXPECT_GE(artefactCatalogue.FindIndex(laying.crystalName), 0) << laying.crystalName;
                MoviePlayer last;
                last.Load(laying.scenes.back().movieName);
                EXPECT_GE(last.GetDuration(), 10.0f) << "the roll starts 9.5 s before the end";
            }
        }
        EXPECT_EQ(layings[1].crystalName, "RomeCutsceneCrystal");
        for (int mark = 1; mark < 7; ++mark) {
            EXPECT_GT(mult.IntroTime(mark), mult.IntroTime(mark - 1)) << mark;
        }
        EXPECT_LT(mult.IntroTime(6) * 4.0f + 2.0f, 60.0f) << "the intro lasts under a minute";
        for (const std::string& movie : movies) {
            MoviePlayer player;
            player.Load(movie);
            EXPECT_TRUE(player.IsLoaded()) << movie;
            EXPECT_GT(player.GetDuration(), 0.0f) << movie;
            EXPECT_FALSE(player.GetObjects().empty()) << movie;
        }
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

        gameInfo.setStage(3);
        mult.AcceptMessage(Message("InitMult"));
        ASSERT_NE(mult.GetAssembling(), nullptr);
        bool ended = false;
        int states = 0;
        for (int frame = 0; frame < 2000 && !ended; ++frame) {
            mult.Update(0.05f);
            mult.Draw();
            while (!Core::MessageManager.IsEmpty()) {
                ended = ended || Core::MessageManager.TakeNewest().getPublisher() == "EndMult";
            }
            states = std::max(states, mult.GetSceneState());
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(states, 8) << "the roll, the zoom, the crystal and its shine";
        mult.AcceptMessage(Message("ReleaseResources"));
        mult.AcceptMessage(Message("InitHistory"));
        mult.Update(0.05f);
        mult.Draw();
        mult.AcceptMessage(Message("ReleaseResources"));
        EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
        UnpublishTextTable();
    }
    gameInfo.dev = dev;
    gameInfo.profiles.erase("Mult");
    gameInfo.activePlayerName.clear();
    gameInfo.ResetPlayerLookup();
    Core::kernel.Flush();
    Core::kernel.Update(1.0f);
    Core::effectObserver.RemoveFinished();
    Core::MessageManager.Clear();
    Core::g_resourceManager.DestroyAll();
    particleManager.Clear();
    ArtefactPicture::ResetSharedState();
    artefactCatalogue.Clear();
}

// The paper scroll and the sea and altar records find their pictures in the
// sample data once the groups of their scenes are uploaded, and the stones
// and slots answer the mouse only over their opaque pixels.
TEST_F(ResourceLoadTest, ThePaperAndTheSceneRecordsFindTheSampleContent)
{
    for (const char* file : { "Common.xml", "Screens.xml", "LevelControls.xml", "MenuScene.xml" }) {
        Core::g_resourceManager.LoadResource(file);
    }
    for (const char* group : { "MainMenu", "Title", "Match3" }) {
        Core::g_resourceManager.UploadResourceGroup(group);
    }
    ScrollPaper paper(false);
    for (const RectangleTexture* picture : { paper.topRoll, paper.bottomRoll, paper.paper, paper.paperEdge,
             paper.topShade, paper.bottomShade }) {
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->IsUploaded()) << picture->GetName();
    }
    const RichText text("Sample", "TextInPanel17", 180, 1.0f);
    paper.ShowText(&text, Core::g_resourceManager.GetTexture("#AltarSymbol0"));

    const char* const sceneXml = "<Scene>"
        "<Cloud texture='#CloudFront' textureStorm='#CloudStorm' y='400' x='0' v='10'/>"
        "<CloudBack texture='#CloudBack' y='440' x='0' v='5'/>"
        "<Water tex='#DeepWater' Speed='0.01' x='0' y='0' Width='800' Height='300' sX1='1' sY1='1' sX2='-1'"
        " sY2='1' sX3='1' sY3='-1' Scale='2' alpha='120'/>"
        "<ToolTips Texture='#AltarSlot0' Text='None'><Position x='100' y='300'/></ToolTips>"
        "<Stone texture='#AltarStone0' texSimvol='#AltarSymbol0' Number='0'><position x='100' y='300'/></Stone>"
        "<Ray angle='0'><PositionStart x='400' y='300'/></Ray>"
        "<LightMask texture='#AltarLightMask' alphaMin='0' alphaMax='255' timeScale='1'/>"
        "<WaterGrass tex='#WaterGrass' amp1='2' amp2='1' timeScale='1' Shade='0.7'/>"
        "<Tree texture='#AltarTree' amplitudeAngle='2' timeScale='1'/></Scene>";
    tinyxml2::XMLDocument scene;
    ASSERT_EQ(scene.Parse(sceneXml), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = scene.RootElement();
    Menu::MenuCloud front;
    front.Read(*root->FirstChildElement("Cloud"));
    Menu::MenuCloud back;
    back.Read(*root->FirstChildElement("CloudBack"));
    Menu::DeepWater water;
    water.Read(*root->FirstChildElement("Water"));
    Menu::SlotTooltip slot;
    slot.Read(*root->FirstChildElement("ToolTips"));
    Menu::AltarStone stone;
    stone.Read(*root->FirstChildElement("Stone"));
    Menu::AltarRay ray;
    ray.Read(*root->FirstChildElement("Ray"));
    ray.SwitchOn(1.0f);
    Menu::MenuLightMask mask;
    mask.Read(*root->FirstChildElement("LightMask"));
    Menu::WaterGrass grass;
    grass.Read(*root->FirstChildElement("WaterGrass"));
    Menu::MenuTree tree;
    tree.Read(*root->FirstChildElement("Tree"));
    Menu::KeyTrack track;
    track.keys = { { 100, 300, 20 }, { 200, 350, 10 } };
    Menu::CrystalFlash flash(track, Point(500, 300), 0);
    Menu::MenuBubble bubble;
    bubble.Respawn(true);
    const RectangleTexture* bubblePicture = Core::g_resourceManager.GetTexture("#Bubble");
    ASSERT_NE(bubblePicture, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        paper.Update(0.1f);
        paper.Draw(0.0f, 0.0f);
        front.Draw(0.0f, 0.5f);
        back.Draw(0.0f, 0.0f);
        water.Draw(0.5f);
        stone.Draw();
        stone.DrawSymbol();
        ray.Update(0.1f);
        ray.Draw();
        mask.Draw();
        grass.Draw();
        tree.Draw();
        flash.Update(0.1f);
        flash.Draw(-1);
        bubble.Update(0.1f, 0.5f);
        bubblePicture->Bind();
        bubble.Draw(10.0f, 200);
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());

    for (const char* id : { "#AltarStone3", "#AltarSlot5" }) {
        const RectangleTexture* picture = Core::g_resourceManager.GetTexture(id);
        ASSERT_NE(picture, nullptr) << id;
        EXPECT_TRUE(picture->HasBiteMask()) << id;
        EXPECT_FALSE(picture->HitTest(Point(2, 2))) << id << ": a clear margin";
        EXPECT_TRUE(picture->HitTest(Point(32, 32))) << id << ": an opaque middle";
    }
    // DestroyAll keeps the frame animations' entries: released, the next
    // test's upload of the group loads them again on its own device.
    for (const char* group : { "MainMenu", "Title", "Match3" }) {
        Core::g_resourceManager.ReleaseResourceGroup(group);
    }
    Core::g_resourceManager.DestroyAll();
}

TEST_F(ResourceLoadTest, CursorPicturesLoad)
{
    Cursor cursor;
    cursor.Load();
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

} // namespace
} // namespace sampledata
