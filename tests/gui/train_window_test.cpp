/*
 * Tests ShowTrainWindow, which is given a layer name and a text id. When the layer exists and
 * holds a TrainWindow widget, the function tells the top screen layer's GameField, or else its
 * Map, OnShowWindow, and then inits the TrainWindow and sets its text id if that id is not empty.
 * It then pushes the named layer on top. In the fixture layers, Both holds Map before GameField
 * and still has GameField chosen. A missing layer, or one without a TrainWindow, is logged and
 * leaves the screen and widgets untouched. Told reads and clears the widget journal, leaving out
 * move entries.
 */
#include "gui/train_window.h"

#include "gui/gui_manager.h"
#include "gui/screen.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using guitest::Journal;

// The program's layers: a level with a "GameField", a map screen with a
// "Map", a screen with both, a tutorial layer and a layer without a window.
class ShowTrainWindowTest : public guitest::LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        const std::string path = folder / "layers.xml";
        WriteWholeFile(path, R"(<Layers>
            <Layer name="Level"><Controls><Probe name="GameField"/><Probe name="Other"/></Controls></Layer>
            <Layer name="MapScreen"><Controls><Probe name="Map"/></Controls></Layer>
            <Layer name="Both"><Controls><Probe name="Map"/><Probe name="GameField"/></Controls></Layer>
            <Layer name="Plain"><Controls><Probe name="Other"/></Controls></Layer>
            <Layer name="Tutorial"><Controls><Probe name="TrainWindow"/></Controls></Layer>
            <Layer name="NoWindow"><Controls><Probe name="Window"/></Controls></Layer>
        </Layers>)");
        // Loads the six layers below, with layer loading progress turned off first.
        Core::guiManager.SetLayerLoadingProgress(false);
        Core::guiManager.LoadLayers(path);
    }

    void TearDown() override
    {
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        // The screen is emptied before the manager deletes its layers, so the screen holds none of
        // the deleted layers.
        Core::guiManager.DeleteLayers();
        LayerFixture::TearDown();
    }

    // What the widgets were told, moves and updates left out.
    static Journal Told()
    {
        Journal told;
        for (const std::string& entry : guitest::TheJournal()) {
            if (entry.find(":move") == std::string::npos) {
                told.push_back(entry);
            }
        }
        guitest::TheJournal().clear();
        return told;
    }

    TempFolder folder;
    LogLines log;
};

TEST_F(ShowTrainWindowTest, TheScreenOnTopDropsItsHoverAndTheTutorialGoesOverIt)
{
    const struct {
        const char* top;
        const char* textId;
        Journal told;
    } cases[] = {
        {"Level", "", {"GameField:OnShowWindow ", "TrainWindow:Init "}},
        {"Level", "TipText", {"GameField:OnShowWindow ", "TrainWindow:Init ", "TrainWindow:SetTextId TipText"}},
        {"MapScreen", "", {"Map:OnShowWindow ", "TrainWindow:Init "}},
        {"Both", "", {"GameField:OnShowWindow ", "TrainWindow:Init "}},
        {"Plain", "TipText", {"TrainWindow:Init ", "TrainWindow:SetTextId TipText"}},
        {nullptr, "", {"TrainWindow:Init "}},
    };
    for (const auto& c : cases) {
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        if (c.top != nullptr) {
            Core::screen.pushLayer(Core::guiManager.getLayer(c.top));
        }
        // Throws away the journal entries made by pushing the top layer, so only what
        // ShowTrainWindow tells is compared.
        Told();
        ShowTrainWindow("Tutorial", c.textId);
        const std::string name = c.top != nullptr ? c.top : "(empty screen)";
        EXPECT_EQ(Told(), c.told) << name;
        EXPECT_EQ(Core::screen.getMainLayerName(), "Tutorial") << name;
        // The tutorial layer goes on top of the existing layer without replacing it, so an empty
        // screen ends up with one layer.
        EXPECT_EQ(Core::screen.GetLayers().size(), c.top != nullptr ? 2u : 1u) << name;
    }
}

TEST_F(ShowTrainWindowTest, ALayerThatIsMissingOrHasNoWindowIsLoggedAndNothingHappens)
{
    for (const char* layer : {"Unknown", "NoWindow"}) {
        while (!Core::screen.GetLayers().empty()) {
            Core::screen.popLayer();
        }
        Core::screen.pushLayer(Core::guiManager.getLayer("Level"));
        Told();
        // The log is searched only from this length on, so a name logged in an earlier pass cannot
        // satisfy this one.
        const size_t before = log.Text().size();
        ShowTrainWindow(layer, "TipText");
        EXPECT_EQ(Told(), Journal{}) << layer;
        EXPECT_EQ(Core::screen.getMainLayerName(), "Level") << layer;
        EXPECT_EQ(Core::screen.GetLayers().size(), 1u) << layer;
        EXPECT_NE(log.Text().find(layer, before), std::string::npos) << layer;
    }
}

} // namespace
