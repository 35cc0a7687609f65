// The altar level on the sample data: built from its element of the layers
// file as the factory builds it, with every resource file the start script
// reads, it finds its scene, its slots' actions, its constants, its amulet
// and flash tracks and the intro's seals without an error line.
#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"
#include "engine/render/text_variables.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_panel.h"
#include "artefacts/artefact_picture.h"
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "engine/render/image_loader.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/controller_manager.h"
#include "gui/gui_manager.h"
#include "gui/text_table.h"
#include "hidden/altar_amulet.h"
#include "hidden/ispy_regions.h"
#include "hidden/prepare_altar_level.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"
#include "tests/engine/render/fake_gfx_device.h"

#include <tinyxml2.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace sampledata {
namespace {

class AltarLevelDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(g_renderDevice.Create(std::make_unique<PixelFreeGfxDevice>(m_device), 1));
        ImageLoader::SetDecodeBuffers(m_buffers.View());
        m_playerBefore = gameInfo.defaultPlayer;
    }
    void TearDown() override
    {
        Core::kernel.Flush();
        Core::kernel.Update(1.0f);
        Core::effectObserver.Update(10.0f);
        artefactCatalogue.Clear();
        ArtefactPicture::ResetSharedState();
        gameInfo.defaultPlayer = m_playerBefore;
        Core::g_resourceManager.DestroyAll();
        particleManager.Clear();
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
        // The test's text manager published its variables too: a later test
        // that loads texts before publishing its own would read them.
        SetTextVariables(nullptr);
        g_renderDevice.ClearFonts();
        g_renderDevice.SetTexture(0);
        g_renderDevice.Release();
        ImageLoader::SetDecodeBuffers(DecodeBuffers());
        DataFolderTest::TearDown();
    }

    // Every resource file of the start script, every group uploaded.
    static void LoadEveryResource(const DataReferences& references)
    {
        Core::g_resourceManager.SetSoundSystem(nullptr);
        for (const std::string& file : references.resourceFiles) {
            Core::g_resourceManager.LoadResource(file);
        }
        std::set<std::string> groups;
        for (const auto& entry : Core::g_resourceManager.GetTextures()) {
            groups.insert(entry.second.group);
        }
        groups.erase("");
        for (const std::string& group : groups) {
            Core::g_resourceManager.UploadResourceGroup(group);
        }
    }

    static const tinyxml2::XMLElement* LevelElement(const tinyxml2::XMLDocument& layers)
    {
        for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
             layer = layer->NextSiblingElement("Layer")) {
            if (std::string(layer->Attribute("name")) == "PrepareAltarLevel") {
                return layer->FirstChildElement("Controls")->FirstChildElement("PrepareAltarLevel");
            }
        }
        return nullptr;
    }

private:
    FakeGfxRecord m_device;
    OwnedDecodeBuffers m_buffers;
    PlayerInfo m_playerBefore { "" };
};

TEST_F(AltarLevelDataTest, TheAltarLevelBuildsFromItsLayerWithItsSceneAmuletTracksAndSeals)
{
    const DataReferences references = CollectReferences();
    for (const char* file : { "AltarLevel.xml", "TextAltarLevel.xml", "AltarLevelEffects.xml" }) {
        EXPECT_TRUE(std::count(references.resourceFiles.begin(), references.resourceFiles.end(), file) == 1
            || std::count(references.textFiles.begin(), references.textFiles.end(), file) == 1
            || std::count(references.effectFiles.begin(), references.effectFiles.end(), file) == 1)
            << file << " is read by the start script";
    }
    LoadEveryResource(references);
    for (const std::string& file : references.particleFiles) {
        particleManager.LoadParticles(file);
    }
    for (const std::string& file : references.effectFiles) {
        particleManager.LoadEffects(file);
    }
    artefactCatalogue.Clear();
    artefactCatalogue.Load();
    Core::GUIManager gui;
    gui.PublishTextTable();
    for (const std::string& file : references.textFiles) {
        gui.LoadText(file);
    }
    gameInfo.defaultPlayer.usedArtefacts.clear();
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = LevelElement(layers);
    ASSERT_NE(element, nullptr);
    ASSERT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
    {
        PrepareAltarLevel level("GameField", element);
        level.InitLevel();
        EXPECT_EQ(level.GetLevelState(), PrepareAltarLevel::StateStart) << "a first visit";

        // Every artefact the altar wants has its slot where the pointer
        // reaches it, the training artefact among them.
        const ArtefactPanel& panel = level.GetArtefactPanel();
        ASSERT_EQ(panel.GetCellCount(), 2);
        for (const ArtefactPanel::CellPtr& cell : panel.GetCells()) {
            const ISpyRegion* region = level.GetRegions()->FindByArtefact(cell->GetArtefactId());
            ASSERT_NE(region, nullptr) << cell->GetArtefactId();
            EXPECT_LE(region->GetCentre().x, 530) << cell->GetArtefactId();
            EXPECT_LT(region->GetCentre().x + 40, panel.GetCellPosition(0).x) << "clear of the panel";
        }
        EXPECT_NE(level.GetRegions()->FindByArtefact(level.GetConstants().GetString("TrainArtefactId")), nullptr);
        EXPECT_EQ(level.GetConstants().GetString("TrainArtefactId"), "AltarStone");
        for (const char* name : { "DelayAfterLastUse", "InactionTimeHint", "InactionTimeTutorial",
                 "InactionTimeTutorial2", "RandomBlicDelayMin", "RandomBlicDelayMax" }) {
            EXPECT_GT(level.GetConstants().GetFloat(name), 0.0f) << name;
        }

        Amulet& amulet = level.GetAmulet();
        EXPECT_NE(amulet.texture, nullptr);
        EXPECT_NE(amulet.shadeTexture, nullptr);
        ASSERT_EQ(amulet.sectors.size(), 7u);
        for (const AmuletSector& sector : amulet.sectors) {
            EXPECT_NE(sector.texture, nullptr);
        }
        ASSERT_EQ(level.GetFlashTracks().size(), 7u);
        for (const Menu::KeyTrack& track : level.GetFlashTracks()) {
            EXPECT_GE(track.keys.size(), 2u);
        }

        // The closing show and the intro's seals run on it.
        for (float t = 0.0f; t < 1.0f; t += 0.05f) {
            level.Update(0.05f);
            Core::effectObserver.Update(0.05f);
            level.Draw();
        }
        amulet.Start();
        for (float t = 0.0f; t < 3.0f; t += 0.05f) {
            level.Update(0.05f);
            Core::effectObserver.Update(0.05f);
            level.Draw();
        }
        EXPECT_FALSE(level.GetFlashes().empty()) << "flashes fly while the amulet charges";
        // Its finish window is a layer this test does not build.
        amulet.Reset();
        level.AcceptMessage(Message("StartMult"));
        ASSERT_EQ(level.GetPresses().size(), 7u);
        for (const PressRecord& press : level.GetPresses()) {
            EXPECT_NE(press.texture, nullptr);
            EXPECT_FALSE(press.effectName.empty());
        }
        for (float t = 0.0f; t < 6.0f; t += 0.05f) {
            level.Update(0.05f);
            Core::effectObserver.Update(0.05f);
            level.Draw();
        }
        EXPECT_EQ(level.GetPressCount(), 7);
        level.AcceptMessage(Message("EndMult"));
    }
    EXPECT_TRUE(ErrorLines().empty()) << Listed(ErrorLines());
}

} // namespace
} // namespace sampledata
