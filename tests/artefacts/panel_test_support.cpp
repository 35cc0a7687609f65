/*
 * Builds the surroundings the panel tests run in and lets them read back what the panel did. SetUp
 * adds these pieces on top of ArtefactFixture: the textures in group "Panel", an artefact folder,
 * the panel's texts, a sound system recording into a RecordingAudioOutput, and a profile "P".
 * TearDown puts the global pointers back and empties the game state. Tests read results through
 * TakeSamples, which turns recorded "SamplePlay(handle," calls back into sample names registered
 * by RecordSample. They also use Take, which turns every draw recorded since the previous call
 * into a Drawn entry naming its picture and its screen box. m_seenDraws marks how far the draw
 * record has been read.
 */
#include "tests/artefacts/panel_test_support.h"

#include "artefacts/artefact_catalogue.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/control_services.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include "tests/engine/render/texture_test_support.h"

#include <algorithm>

namespace paneltest {

namespace {

// Registered in SetUp so that TakeSamples can name any play of these samples; a sample outside
// this list needs RecordSample in the test.
const char* const kSamples[] = { "artefact_mouse_over", "artefact_picked", "artefact_dropped",
    "artefact_element_flied", "crystal_element_flied", "ArtefactCollected", "fly_artefact_down", "crystal_ready",
    "big_tick_appearing" };

} // namespace

void PanelFixture::SetUp()
{
    ArtefactFixture::SetUp();
    // A fixed seed, so random choices made by the panel repeat from run to run.
    SeedRandom(7);
    TooltipHelper::ResetShared();
    // TearDown sets the links back to nullptr before the fixture, and with it links, is destroyed.
    Core::SetScreenLinks(&links);
    // The tooltips read their show delay from the common constants.
    WriteWholeFile("GameplayConst.xml",
        "<GameplayConst><Common><TooltipShowDelayDefault value=\"0\"/></Common></GameplayConst>");

    // Both cell pictures are kCellSide square and differ only in their grey, so PictureOf tells
    // them apart by device texture, not by size.
    texturetest::WriteFilledPng("cell.png", kCellSide, kCellSide, 90, 90, 90, 255);
    texturetest::WriteFilledPng("cell_off.png", kCellSide, kCellSide, 40, 40, 40, 255);
    texturetest::WriteFilledPng("tick.png", 30, 20, 0, 200, 0, 255);
    WriteWholeFile("panel.xml",
        "<Resources><Textures2D>"
        "<texture2D id=\"Cell\" path=\"cell.png\" group=\"Panel\"/>"
        "<texture2D id=\"CellOff\" path=\"cell_off.png\" group=\"Panel\"/>"
        "<texture2D id=\"TickPlaced\" path=\"tick.png\" group=\"Panel\"/>"
        "<texture2D id=\"TickAssembled\" path=\"tick.png\" group=\"Panel\"/>"
        "</Textures2D></Resources>");
    // The group must be uploaded after loading, since PictureOf compares draws with the device
    // textures these resources get.
    Core::g_resourceManager.LoadResource("panel.xml");
    Core::g_resourceManager.UploadResourceGroup("Panel");

    // Every artefact in LoadCatalogue points at this one folder, so all share a small picture of
    // kSmallWidth by kSmallHeight.
    artefacttest::WriteArtefactFolder("art/", kSmallWidth, kSmallHeight, { { 8, 8 } });

    texts["Artefact-NotAssembled"] = "Not yet assembled";
    texts["Artefact-Placed"] = "Placed";
    // The table gets the map's address, so the descriptions LoadCatalogue adds to texts later go
    // into the same map.
    TextTable::SetStrings(&texts);

    // The output is owned by sound from the next line on; audio stays a plain pointer to it until
    // sound.reset() in TearDown.
    audio = new RecordingAudioOutput;
    sound = std::make_unique<Sound::SoundSystemImpl>(std::unique_ptr<Platform::AudioOutput>(audio));
    sound->Init(nullptr);
    for (const char* name : kSamples) {
        RecordSample(name);
    }
    // Drops the calls made while registering samples, so TakeSamples sees only what the test
    // itself plays.
    audio->Take();
    // TearDown restores the global system before resetting sound, so controls never hold the
    // destroyed one.
    GUI::SetControlSoundSystem(sound.get());

    gameInfo.profiles.emplace("P", PlayerInfo("P"));
    gameInfo.activePlayerName = "P";
    // Called after the profiles change, as TearDown does too.
    gameInfo.ResetPlayerLookup();
    g_renderDevice.SetBlendMode(0);
    // Forgets the draws made during setup; m_seenDraws is still 0 here, so the first Take starts
    // at the first test draw.
    m_record.draws.clear();
    TakeErrorLines();
}

void PanelFixture::TearDown()
{
    GUI::SetControlSoundSystem(&Sound::g_soundSystem);
    sound.reset();
    artefactCatalogue.Clear();
    gameInfo.stages.clear();
    gameInfo.bonusBoxes.clear();
    gameInfo.profiles.clear();
    gameInfo.activePlayerName.clear();
    gameInfo.ResetPlayerLookup();
    Core::screen.ForgetLayers();
    Core::SetScreenLinks(nullptr);
    TooltipHelper::ResetShared();
    ArtefactFixture::TearDown();
}

std::shared_ptr<const ISpyConstants> PanelFixture::Constants(const std::string& children)
{
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    // The children become the inner text of one Constants element; the document is kept in
    // m_constantDocuments for the fixture's life rather than freed on return.
    document->Parse(("<Constants>" + children + "</Constants>").c_str());
    auto constants = std::make_shared<const ISpyConstants>(document->RootElement());
    m_constantDocuments.push_back(std::move(document));
    return constants;
}

std::shared_ptr<const ISpyConstants> PanelFixture::PanelConstants()
{
    return Constants(R"(<DropMaxX value="780"/><DropMinX value="600"/><TrainArtefactId value="T"/>
        <CellTextureId value="#Cell"/><CellOffTextureId value="#CellOff"/><TickPlacedPos x="4" y="6"/>
        <LeftTooltipsOnItems value="false"/>)");
}

void PanelFixture::LoadCatalogue(const std::vector<std::string>& ids)
{
    std::string xml = "<Artefacts>";
    for (const std::string& id : ids) {
        // All entries share the path, centre and silhouette shift, with one 4 by 4 element at the
        // origin, so tests tell artefacts apart only by id.
        xml += "<Artefact idArtefact=\"" + id + "\" path=\"art/\" isPrepareLevel=\"false\" cx=\""
            + std::to_string(kCentre.x) + "\" cy=\"" + std::to_string(kCentre.y) + "\" smallSubstrX=\""
            + std::to_string(kSubstrShift.x) + "\" smallSubstrY=\"" + std::to_string(kSubstrShift.y)
            + "\"><element x=\"0\" y=\"0\" cx=\"4\" cy=\"4\"/></Artefact>";
        // Gives each id the description text "About <id>".
        texts[id + "-Desc"] = "About " + id;
    }
    WriteWholeFile("Artefact.xml", xml + "</Artefacts>");
    // Clearing first keeps entries from an earlier LoadCatalogue call out of the new catalogue.
    artefactCatalogue.Clear();
    artefactCatalogue.Load();
}

void PanelFixture::RecordSample(const std::string& name)
{
    // One variant, so its handle is the first entry of variants.
    sound->AddSample(name, name + ".wav", 1, 1.0f, -1.0f, 0.0f, -101);
    const Platform::AudioHandle handle = sound->FindSample(name)->variants.at(0).first;
    // The key ends in a comma, so handle 1 gives "SamplePlay(1," and a call "SamplePlay(12,..."
    // does not match it.
    m_sampleByCall["SamplePlay(" + std::to_string(handle) + ","] = name;
}

Lines PanelFixture::TakeSamples()
{
    Lines played;
    for (const std::string& call : audio->Take()) {
        // A recorded call that starts with no registered key, such as any call other than
        // SamplePlay, adds nothing.
        for (const auto& [prefix, name] : m_sampleByCall) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                played.push_back(name);
            }
        }
    }
    return played;
}

std::string PanelFixture::PictureOf(const FakeGfxRecord::Draw& draw) const
{
    // Additive draws (destination factor One) are taken as shine strips before any texture is
    // compared.
    if (draw.destination == Platform::GfxBlendFactor::One) {
        return "strip";
    }
    const std::pair<const char*, const char*> resources[] = {
        { "#Cell", "cell" }, { "#CellOff", "off" }, { "#TickPlaced", "tick" } };
    for (const auto& [id, name] : resources) {
        const RectangleTexture* texture = Core::g_resourceManager.GetTexture(id);
        // A texture missing from the manager is skipped, not dereferenced.
        if (texture != nullptr && draw.texture == DeviceTextureOf(*texture)) {
            return name;
        }
    }
    // Checked after the panel textures, so a texture shared with one of those gets the panel name.
    for (int i = 0; i < artefactCatalogue.GetCount(); ++i) {
        const ArtefactPicture& picture = artefactCatalogue.GetArtefactAt(i);
        if (picture.GetSmallTexture() != nullptr && draw.texture == DeviceTextureOf(*picture.GetSmallTexture())) {
            return "small";
        }
        if (picture.GetSmallSubstrTexture() != nullptr
            && draw.texture == DeviceTextureOf(*picture.GetSmallSubstrTexture())) {
            return "substr";
        }
    }
    return "other";
}

std::vector<Drawn> PanelFixture::Take(bool foldStrips)
{
    std::vector<Drawn> drawn;
    for (size_t k = m_seenDraws; k < m_record.draws.size(); ++k) {
        const FakeGfxRecord::Draw& draw = m_record.draws[k];
        const std::string picture = PictureOf(draw);
        // Only a strip directly after another strip is dropped: strip, strip, cell, strip gives
        // strip, cell, strip, and the dropped one does not widen the kept entry.
        if (foldStrips && picture == "strip" && !drawn.empty() && drawn.back().picture == "strip") {
            continue;
        }
        // Start values for the bounds; a draw without vertices keeps x and y at 1e9 and gets width
        // -2e9.
        float x = 1e9f;
        float y = 1e9f;
        float right = -1e9f;
        const float* m = draw.world;
        for (const Platform::GfxVertex& v : draw.vertices) {
            // Applies the world matrix in column-major order: a vertex (10, 5) under the identity
            // with m[12] = 100 lands at x 110.
            x = std::min(x, v.x * m[0] + v.y * m[4] + m[12]);
            y = std::min(y, v.x * m[1] + v.y * m[5] + m[13]);
            right = std::max(right, v.x * m[0] + v.y * m[4] + m[12]);
        }
        const uint32_t colour = draw.vertices.empty() ? 0u : draw.vertices[0].color;
        // The colour is read as ARGB from the first vertex: 0x80FF0000 gives alpha 128 and rgb
        // 0xFF0000.
        drawn.push_back({ picture, x, y, right - x, static_cast<int>(colour >> 24), colour & 0xffffffu });
    }
    // Marks every draw as read, including the strips that folding dropped.
    m_seenDraws = m_record.draws.size();
    return drawn;
}

Lines PanelFixture::Pictures(const std::vector<Drawn>& drawn)
{
    Lines names;
    for (const Drawn& d : drawn) {
        names.push_back(d.picture);
    }
    return names;
}

// The same single stage is used for both the campaign and the bonus boxes. Every id gets the level
// id "round", and the player sits at stage 1, level 1.
void PanelFixture::SetStage(const std::vector<std::string>& ids, const std::string& gameType, int round)
{
    LevelInfo level;
    level.type = LevelTypeMatch3;
    level.artefactIds = ids;
    level.levelIds.assign(ids.size(), "round");
    LevelStage stage;
    stage.levels.push_back(level);
    gameInfo.stages = { stage };
    gameInfo.bonusBoxes = { stage };
    PlayerInfo& p = gameInfo.GetPlayerInfo("P");
    p.currentGameType = gameType;
    p.stage = 1;
    p.level = 1;
    p.number = round;
}

} // namespace paneltest
