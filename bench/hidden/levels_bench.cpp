// Frames of the sample hidden-object level and of the sample bonus quest,
// each built from its layer of the sample data as the game builds it, in
// play on SDL's offscreen driver:
//  - BM_HiddenLevel/0: the sample level (25 pictures, 11 of them pieces)
//    at rest;
//  - BM_HiddenLevel/1: the same level in a scene of 100 pictures (its own,
//    and copies of its furniture strewn over the room);
//  - BM_QuestActions: the bonus quest while its niches play their actions:
//    seven of its eight artefacts dropped one after another, and the frames
//    from each drop until its niche has played everything;
//  - BM_QuestCrystal: the quest's crystal scene, from the last drop until
//    the crystal's pieces lie in the scene.
// A frame is the level's update, the particle effects advanced and the
// level drawn. Each reports "update_us" and "draw_us", the main thread's CPU
// time of a frame's update and draw in microseconds, "frame_ms" the two
// together, "allocations_per_frame" and "frames_allocating", the heap
// allocations of a frame and the frames that made any (goal: none at rest;
// in the quest only the frames that start an action, an effect or a
// window, or that draw more than the graphics device's lists have held so
// far). The picks and drops between the frames are not counted.
//
// Runs on the built sample data, headless unless SDL_VIDEODRIVER says
// otherwise.
#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/ispy_artefact_assembled.h"
#include "bench/render/counting_new.h"
#include "bench/render/offscreen_bench.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/screen.h"
#include "gui/script/lua_host.h"
#include "hidden/ispy_bonus_field.h"
#include "hidden/ispy_field_control.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_regions.h"
#include "hidden/ispy_train_window.h"
#include "state/game_info.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
const int kRestFrames = benchcheck::Iterations(600);
constexpr int kScenePictures = 100;
constexpr const char* kLevelLayer = "ISpyFieldControl";
constexpr const char* kQuestLayer = "ISpyBonusField";

// The generated scene's file and the layers file, in the scratch folder.
std::string g_bigScene;
std::string g_layers;

// What the measured frames cost.
struct Frames {
    double updateSeconds = 0.0;
    double drawSeconds = 0.0;
    long allocations = 0;
    int frames = 0;
    int allocating = 0;

    void Report(benchmark::State& state) const
    {
        const double n = frames > 0 ? frames : 1;
        state.counters["update_us"] = updateSeconds / n * 1e6;
        state.counters["draw_us"] = drawSeconds / n * 1e6;
        state.counters["frame_ms"] = (updateSeconds + drawSeconds) / n * 1e3;
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / n;
        state.counters["frames_allocating"] = allocating;
        state.counters["frames"] = frames;
    }
};

Widget* LevelWidget(const char* layerName)
{
    Layer* layer = Core::guiManager.getLayer(layerName);
    return layer != nullptr ? layer->getWidget("GameField") : nullptr;
}

// The levels send their messages to the level that the scripts name.
void NameCurrentLevel(const char* layerName)
{
    Script::DoString(std::string("function getCurrentLayer() return '") + layerName + "' end");
}

// A tutorial window the level opened is closed as its scripts close it:
// the layer goes and the level hears of it.
void CloseWindows(const char* layerName)
{
    while (Core::screen.getMainLayerName() != layerName && Core::screen.GetLayers().size() > 1) {
        Core::screen.popLayer();
        LevelWidget(layerName)->AcceptMessage(Message("TrainWindowKilled"));
    }
}

// One frame of the level; measured into `frames` when given.
void Frame(Widget& level, Frames* frames)
{
    const long allocationsBefore = benchalloc::Count();
    const double start = BenchThreadCpuSeconds();
    level.Update(kFrameTime);
    Core::effectObserver.Update(kFrameTime);
    const double updated = BenchThreadCpuSeconds();
    DrawBenchFrame([&level] { level.Draw(); });
    const double drawn = BenchThreadCpuSeconds();
    const long allocations = benchalloc::Count() - allocationsBefore;
    if (frames != nullptr) {
        frames->updateSeconds += updated - start;
        frames->drawSeconds += drawn - updated;
        frames->allocations += allocations;
        frames->allocating += allocations > 0 ? 1 : 0;
        ++frames->frames;
    }
}

// Unmeasured frames while the level has not reached the state, at most
// for the time given; false when it did not get there.
template <typename Level>
bool RunUntil(Level& level, const char* layerName, int wanted, float seconds)
{
    for (float t = 0.0f; t < seconds && level.GetState() != wanted; t += kFrameTime) {
        Frame(level, nullptr);
        CloseWindows(layerName);
    }
    return level.GetState() == wanted;
}

// The active player at the first stage's level of the type, with its
// tutorial behind him and every tip seen.
int PlacePlayer(LevelType type, const std::string& gameType)
{
    PlayerInfo& player = gameInfo.GetPlayerInfo("Bench");
    player = PlayerInfo("Bench");
    player.stage = 1;
    player.number = 1;
    player.cycle = 1;
    player.currentGameType = gameType;
    player.isTrainedISpy = true;
    player.isTrainedBonus = true;
    const std::vector<LevelInfo>& levels = gameInfo.stages.at(0).levels;
    const auto found
        = std::find_if(levels.begin(), levels.end(), [type](const LevelInfo& level) { return level.type == type; });
    player.level = found != levels.end() ? static_cast<int>(found - levels.begin()) + 1 : 1;
    for (const char* tip : { "ISpyHintExists", "ISpyHintDelay", "BonusHintExists" }) {
        gameInfo.ShowHint(tip);
    }
    return player.level;
}

// The hidden-object level built on its layer and played past its caption
// and welcome window; null when it does not get there.
ISpyFieldControl* OpenHiddenLevel(const std::string& file)
{
    const int level = PlacePlayer(LevelTypeISpy, "ISpy");
    gameInfo.stages[0].levels[level - 1].file = file;
    auto* field = dynamic_cast<ISpyFieldControl*>(LevelWidget(kLevelLayer));
    if (field == nullptr) {
        return nullptr;
    }
    NameCurrentLevel(kLevelLayer);
    Core::screen.ForgetLayers();
    Core::screen.pushLayer(Core::guiManager.getLayer(kLevelLayer));
    gameInfo.InitISpy();
    field->ReleaseResources();
    field->InitLevel();
    return RunUntil(*field, kLevelLayer, ISpyFieldControl::STATE_PLAY, 30.0f) ? field : nullptr;
}

void BM_HiddenLevel(benchmark::State& state)
{
    const bool big = state.range(0) == 1;
    ISpyFieldControl* field = OpenHiddenLevel(big ? g_bigScene : "Levels\\ISpy_1.xml");
    if (field == nullptr) {
        state.SkipWithError("the level did not reach its play");
        return;
    }
    state.SetLabel(std::to_string(field->GetDrawList().GetCount()) + " pictures drawn");
    // The first second uploads what is drawn for the first time.
    for (int i = 0; i < 60; ++i) {
        Frame(*field, nullptr);
    }
    Frames frames;
    for (auto _ : state) {
        for (int i = 0; i < kRestFrames; ++i) {
            Frame(*field, &frames);
        }
    }
    frames.Report(state);
    if (field->GetState() != ISpyFieldControl::STATE_PLAY) {
        state.SkipWithError("the level left its play");
    }
    field->ReleaseResources();
}

BENCHMARK(BM_HiddenLevel)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The quest built on its layer with the stage's artefacts gathered, in play.
ISpyBonusField* OpenQuest()
{
    PlacePlayer(LevelTypeBonus, "Bonus");
    for (const std::string& id : gameInfo.GetStageArtefacts()) {
        gameInfo.AddFoundArtefact(id);
    }
    auto* quest = dynamic_cast<ISpyBonusField*>(LevelWidget(kQuestLayer));
    if (quest == nullptr) {
        return nullptr;
    }
    NameCurrentLevel(kQuestLayer);
    Core::screen.ForgetLayers();
    Core::screen.pushLayer(Core::guiManager.getLayer(kQuestLayer));
    gameInfo.InitBonus();
    quest->InitLevel();
    if (!RunUntil(*quest, kQuestLayer, ISpyBonusField::STATE_PLAY, 30.0f)) {
        return nullptr;
    }
    for (int i = 0; i < 60; ++i) {
        Frame(*quest, nullptr);
    }
    return quest;
}

// Picks the next artefact of the panel and drops it on its niche; false
// when none is left or it was not taken.
bool UseNextArtefact(ISpyBonusField& quest)
{
    ArtefactPanel& panel = quest.GetArtefactPanel();
    for (const ArtefactPanel::CellPtr& cell : panel.GetCells()) {
        if (cell->GetState() != ISpyArtefactAssembled::Shown) {
            continue;
        }
        quest.MouseDown(cell->GetPosition() + Point(10, 10));
        const ISpyRegion* niche = panel.IsCarrying() ? quest.GetRegions()->FindByArtefact(panel.GetCurrentArtefactId())
                                                     : nullptr;
        if (niche == nullptr) {
            return false;
        }
        quest.MouseMove(niche->GetCentre());
        quest.MouseDown(niche->GetCentre());
        return !panel.IsCarrying();
    }
    return false;
}

// Drops every artefact but the last, each once the niche before has played;
// `frames` measures the frames while the niches play.
bool PlayAllButTheLast(ISpyBonusField& quest, Frames* frames)
{
    const int cells = quest.GetArtefactPanel().GetCellCount();
    for (int use = 0; use + 1 < cells; ++use) {
        if (!UseNextArtefact(quest)) {
            return false;
        }
        for (int i = 0; i < 600 && (i < 2 || quest.GetRegions()->IsCurrentRunning()); ++i) {
            Frame(quest, frames);
        }
        // The artefact settles back into its cell before the next pick.
        for (int i = 0; i < 120; ++i) {
            Frame(quest, nullptr);
        }
    }
    return quest.GetState() == ISpyBonusField::STATE_PLAY;
}

void BM_QuestActions(benchmark::State& state)
{
    ISpyBonusField* quest = OpenQuest();
    if (quest == nullptr) {
        state.SkipWithError("the quest did not reach its play");
        return;
    }
    Frames frames;
    bool played = false;
    for (auto _ : state) {
        played = PlayAllButTheLast(*quest, &frames);
    }
    frames.Report(state);
    if (!played) {
        state.SkipWithError("an artefact was not used");
    }
    quest->ReleaseResources();
}

BENCHMARK(BM_QuestActions)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QuestCrystal(benchmark::State& state)
{
    ISpyBonusField* quest = OpenQuest();
    if (quest == nullptr || !PlayAllButTheLast(*quest, nullptr) || !UseNextArtefact(*quest)) {
        state.SkipWithError("the quest did not reach its last artefact");
        return;
    }
    Frames frames;
    for (auto _ : state) {
        for (int i = 0; i < 60 * 30 && quest->GetState() != ISpyBonusField::STATE_ASSEMBLE_CRYSTAL; ++i) {
            Frame(*quest, &frames);
            CloseWindows(kQuestLayer);
        }
    }
    frames.Report(state);
    if (quest->GetState() != ISpyBonusField::STATE_ASSEMBLE_CRYSTAL) {
        state.SkipWithError("the crystal's pieces did not come");
    }
    quest->ReleaseResources();
}

BENCHMARK(BM_QuestCrystal)->Iterations(1)->Unit(benchmark::kMillisecond);

// The sample level with copies of its furniture strewn over the room until
// the scene holds kScenePictures pictures; its pieces stay as they are.
bool WriteBigScene(const std::string& path)
{
    tinyxml2::XMLDocument level;
    if (level.LoadFile("Levels/ISpy_1.xml") != tinyxml2::XML_SUCCESS) {
        return false;
    }
    tinyxml2::XMLElement* objects = level.RootElement()->FirstChildElement("objects");
    if (objects == nullptr) {
        return false;
    }
    std::vector<const tinyxml2::XMLElement*> furniture;
    int count = 0;
    for (const tinyxml2::XMLElement* picture = objects->FirstChildElement("picture"); picture != nullptr;
         picture = picture->NextSiblingElement("picture")) {
        ++count;
        if (picture->FirstChildElement("attributes") == nullptr
            && std::string(picture->Attribute("objectId")) != "background") {
            furniture.push_back(picture);
        }
    }
    if (furniture.empty()) {
        return false;
    }
    for (int i = 0; count < kScenePictures; ++i, ++count) {
        tinyxml2::XMLElement* copy = furniture[i % furniture.size()]->DeepClone(&level)->ToElement();
        const float zoom = 0.5f + RandomFloat(0.5f);
        copy->SetAttribute("objectId", ("copy_" + std::to_string(i)).c_str());
        copy->SetAttribute("x", 240 + RandomInt(520));
        copy->SetAttribute("y", 40 + RandomInt(520));
        copy->SetAttribute("angle", RandomFloat(360.0f));
        copy->SetAttribute("xZoom", zoom);
        copy->SetAttribute("yZoom", zoom);
        objects->InsertAfterChild(objects->FirstChildElement("picture"), copy);
    }
    return level.SaveFile(path.c_str()) == tinyxml2::XML_SUCCESS;
}

// The two level layers and their tutorial windows of the sample layers
// file, in a file of their own: the benchmark builds only these.
bool WriteLevelLayers(const std::string& path)
{
    tinyxml2::XMLDocument all;
    if (all.LoadFile("Layers.xml") != tinyxml2::XML_SUCCESS) {
        return false;
    }
    tinyxml2::XMLDocument some;
    tinyxml2::XMLElement* root = some.NewElement("Layers");
    some.InsertEndChild(root);
    int levels = 0;
    for (const tinyxml2::XMLElement* layer = all.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const std::string name = layer->Attribute("name") != nullptr ? layer->Attribute("name") : "";
        const bool level = name == kLevelLayer || name == kQuestLayer;
        if (level || name.rfind("Welcome-", 0) == 0 || name.rfind("Train-ISpy-", 0) == 0
            || name.rfind("Train-Bonus-", 0) == 0) {
            root->InsertEndChild(layer->DeepClone(&some));
            levels += level ? 1 : 0;
        }
    }
    return levels == 2 && some.SaveFile(path.c_str()) == tinyxml2::XML_SUCCESS;
}

bool Prepare(OwnedDecodeBuffers& buffers)
{
    const std::filesystem::path scratch = std::filesystem::current_path();
    g_bigScene = (scratch / "ISpy_100.xml").string();
    g_layers = (scratch / "layers.xml").string();
    std::error_code failed;
    std::filesystem::current_path(AQN_DATA_DIR, failed);
    if (failed) {
        std::fprintf(stderr, "bench_hidden_levels: no sample data in %s\n", AQN_DATA_DIR);
        return false;
    }
    if (!WriteBigScene(g_bigScene) || !WriteLevelLayers(g_layers)) {
        std::fprintf(stderr, "bench_hidden_levels: the sample level or layers could not be read\n");
        return false;
    }
    ImageLoader::SetDecodeBuffers(buffers.View());
    GUI::SetLayerTextureLookup([](const std::string& id) { return Core::g_resourceManager.GetTexture(id); });
    Core::g_resourceManager.SetSoundSystem(nullptr);
    for (const char* file : { "Common.xml", "Match3.xml", "Screens.xml", "LevelControls.xml", "Map.xml" }) {
        Core::g_resourceManager.LoadResource(file);
    }
    // Pictures of other groups are uploaded when first drawn, in the frames
    // before the timing.
    Core::g_resourceManager.GetObjects().SetUploadOnFirstDraw(true);
    for (const char* group : { "Common", "ISpy", "Match3" }) {
        Core::g_resourceManager.UploadResourceGroup(group);
    }
    Core::guiManager.LoadText("Text.xml");
    Core::guiManager.PublishTextTable();
    particleManager.LoadParticles("Particles.xml");
    particleManager.LoadEffects("Particles.xml");
    particleManager.LoadEffects("Effects.xml");
    artefactCatalogue.Load();
    gameInfo.LoadLevelLists();
    gameInfo.LoadGameplayConst();
    gameInfo.profiles.emplace("Bench", PlayerInfo("Bench"));
    gameInfo.activePlayerName = "Bench";
    gameInfo.ResetPlayerLookup();

    Script::CreateState();
    Script::DoString("function BonusCrossFade() end");
    widgetFactory.Register({ "ISpyFieldControl", &CreateWidgetOf<ISpyFieldControl> });
    widgetFactory.Register({ "ISpyBonusField", &CreateWidgetOf<ISpyBonusField> });
    widgetFactory.Register({ "ISpyTrainWindow", &CreateWidgetOf<ISpyTrainWindow> });
    Core::guiManager.SetLayerLoadingProgress(false);
    Core::guiManager.LoadLayers(g_layers);
    return LevelWidget(kLevelLayer) != nullptr && LevelWidget(kQuestLayer) != nullptr;
}

void Finish()
{
    // The sounds' music dips wait in the kernel, which no frame here runs.
    Core::kernel.DeleteAll();
    Core::screen.ForgetLayers();
    Core::guiManager.DeleteLayers();
    Core::effectObserver.Update(10.0f);
    particleManager.Clear();
    Script::CloseState();
    artefactCatalogue.Clear();
    GUI::SetLayerTextureLookup(nullptr);
    Core::g_resourceManager.DestroyAll();
    ImageLoader::SetDecodeBuffers(DecodeBuffers());
}

} // namespace

int main(int argc, char** argv)
{
    SeedRandom(1);
    return RunWidgetBench(argc, argv, "bench_hidden_levels", Prepare, Finish);
}
