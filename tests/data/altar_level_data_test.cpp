// The altar level on the sample data: built from its element of the layers
// file as the factory builds it, with every resource file the start script
// reads, it finds its scene, its slots' actions, its constants, its amulet
// and flash tracks and the intro's seals without an error line.
#include "tests/data/loaded_sample_fixture.h"

#include "artefacts/artefact_panel.h"
#include "hidden/altar_amulet.h"
#include "hidden/ispy_regions.h"
#include "hidden/prepare_altar_level.h"
#include "state/ispy_constants.h"

#include <algorithm>
#include <string>

namespace sampledata {
namespace {

class AltarLevelDataTest : public LoadedSampleDataTest {
};

TEST_F(AltarLevelDataTest, TheAltarLevelBuildsFromItsLayerWithItsSceneAmuletTracksAndSeals)
{
    for (const char* file : { "AltarLevel.xml", "TextAltarLevel.xml", "AltarLevelEffects.xml" }) {
        EXPECT_TRUE(std::count(references.resourceFiles.begin(), references.resourceFiles.end(), file) == 1
            || std::count(references.textFiles.begin(), references.textFiles.end(), file) == 1
            || std::count(references.effectFiles.begin(), references.effectFiles.end(), file) == 1)
            << file << " is read by the start script";
    }
    const tinyxml2::XMLElement* element = LayerControl("PrepareAltarLevel", "PrepareAltarLevel");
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
