// The game state's screensaver options over a layer of real check boxes and
// sliders with a stand-in for the background chooser, and the program links
// to the message queue and the rain.
#include "game/screensaver_links.h"

#include "effects/rain.h"
#include "gui/layer.h"
#include "state/game_info.h"
#include "tests/gui/controls/controls_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlstest::ControlsFixture;
using controlstest::Lines;
using controlstest::TakeMessages;

// The chooser of the stage backgrounds, reduced to its seven switches.
class FakeBackgroundChooser : public Widget {
public:
    FakeBackgroundChooser()
        : Widget("ZCountries")
    {
    }
    // The integer parameter is the stage index and is expected to be from 0 to kStageCount - 1.
    // EnableBackground sets that stage's flag, DisableBackground clears it, and any other
    // publisher leaves the flags unchanged.
    void AcceptMessage(const Message& message) override
    {
        const int i = message.getIntegerParam();
        if (message.getPublisher() == "EnableBackground") {
            enabled[i] = true;
        } else if (message.getPublisher() == "DisableBackground") {
            enabled[i] = false;
        }
    }
    // A GetBackgroundState query is answered with "1" or "0" for the stage in the integer
    // parameter, in a message carrying the chooser's name. Every other query goes to the base
    // Widget.
    Message QueryState(const Message& message) override
    {
        if (message.getPublisher() == "GetBackgroundState") {
            return Message(GetName(), enabled[message.getIntegerParam()] ? "1" : "0");
        }
        return Widget::QueryState(message);
    }

    // One flag per stage, all false at the start. The tests read these flags directly to see which
    // backgrounds the links switched on.
    bool enabled[kStageCount] = {};
};

// The on and off pictures are the #On and #Off added in SetUp, so a layer built from this text
// needs SetUp to have run first.
const char kCheckBoxes[] = R"(
    <CheckBox name="EnableScreensaver"><state on="#On" off="#Off"/></CheckBox>
    <CheckBox name="RealTime"><state on="#On" off="#Off"/></CheckBox>
    <CheckBox name="EnableRain"><state on="#On" off="#Off"/></CheckBox>)";
// Each slider's position carries a volume that is exchanged as text, for example "30" for a volume
// of 30.
const char kSliders[] = R"(
    <Slider name="Music"><state inactive="#Track" active="#Fill" manipulator="#Knob"/></Slider>
    <Slider name="Environment"><state inactive="#Track" active="#Fill" manipulator="#Knob"/></Slider>)";

class ScreensaverLinksTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        // The controls' markup refers to the pictures by these names, so the pictures must exist
        // before any layer is built.
        pictures.Add("#On", 30, 20);
        pictures.Add("#Off", 30, 20);
        pictures.Add("#Track", 220, 10);
        pictures.Add("#Fill", 220, 10);
        pictures.Add("#Knob", 20, 16);
        // The game state reaches the layer only through this pointer, so it must be set before
        // SetSSOptionsToLayer or ReadSSOptionsFromLayer is called.
        info.screensaverLinks = &links;
    }

    // The options layer of the controls given, with the chooser or without.
    void BuildOptions(const std::string& controls, bool chooser)
    {
        BuildLayer(controls);
        // The chooser is added after the markup widgets are built. m_chooser stays null when
        // chooser is false.
        if (chooser) {
            m_chooser = new FakeBackgroundChooser();
            TheLayer().AddWidget(m_chooser);
        }
    }
    std::string StateOf(const std::string& widget, const char* query)
    {
        // The query text becomes the message's publisher, and the widget's reply data is returned,
        // for example "1" or "0" for GetState and the position for GetPos.
        return TheLayer().getWidget(widget)->QueryState(Message(query)).getData();
    }

    GameInfo info;
    // Only the name "SSOptions" resolves to the fixture's layer; any other name gives nullptr.
    ProgramScreensaverLinks links { [this](const std::string& name) {
        return name == "SSOptions" ? &TheLayer() : nullptr;
    } };
    FakeBackgroundChooser* m_chooser = nullptr;
};

TEST_F(ScreensaverLinksTest, TheOptionsMakeTheRoundTripThroughTheLayer)
{
    BuildOptions(std::string(kCheckBoxes) + kSliders, true);
    ScreensaverOptions& options = info.ssOptions;
    options.ssEnable = false;
    for (int i = 0; i < kStageCount; ++i) {
        // Stages 0, 2 and 6 are enabled, which matches the shown array checked below.
        options.backgroundEnabled[i] = i == 0 || i == 2 || i == 6;
    }
    options.timeMode = ScreensaverOptions::RealTime;
    // Sometimes shows as a checked EnableRain box, which is "1" below.
    options.rainMode = ScreensaverOptions::Sometimes;
    options.musicVolume = 30;
    options.environmentVolume = 70;
    info.SetSSOptionsToLayer();

    EXPECT_EQ(StateOf("EnableScreensaver", "GetState"), "0");
    EXPECT_EQ(StateOf("RealTime", "GetState"), "1");
    EXPECT_EQ(StateOf("EnableRain", "GetState"), "1");
    EXPECT_EQ(StateOf("Music", "GetPos"), "30");
    EXPECT_EQ(StateOf("Environment", "GetPos"), "70");
    const bool shown[kStageCount] = { true, false, true, false, false, false, true };
    for (int i = 0; i < kStageCount; ++i) {
        EXPECT_EQ(m_chooser->enabled[i], shown[i]) << i;
    }

    const ScreensaverOptions before = options;
    // The options are reset and then ssEnable and timeMode are set opposite to what the layer
    // shows. The read must overwrite them for the checks to pass, so a default value cannot make
    // the test pass by chance.
    options = ScreensaverOptions();
    options.ssEnable = true;
    options.timeMode = ScreensaverOptions::FastTime;
    info.ReadSSOptionsFromLayer();
    EXPECT_EQ(options.ssEnable, before.ssEnable);
    for (int i = 0; i < kStageCount; ++i) {
        EXPECT_EQ(options.backgroundEnabled[i], before.backgroundEnabled[i]) << i;
    }
    EXPECT_EQ(options.timeMode, before.timeMode);
    EXPECT_EQ(options.rainMode, before.rainMode);
    EXPECT_EQ(options.musicVolume, 30);
    EXPECT_EQ(options.environmentVolume, 70);
}

TEST_F(ScreensaverLinksTest, RainAlwaysShowsAsOffAndComesBackAsNever)
{
    BuildOptions(std::string(kCheckBoxes) + kSliders, true);
    // Always shows as an unchecked rain box. Reading it back gives Never, so Always does not
    // survive the round trip, while FastTime shows as "0" and comes back as FastTime.
    info.ssOptions.rainMode = ScreensaverOptions::Always;
    info.ssOptions.timeMode = ScreensaverOptions::FastTime;
    info.SetSSOptionsToLayer();
    EXPECT_EQ(StateOf("EnableRain", "GetState"), "0");
    EXPECT_EQ(StateOf("RealTime", "GetState"), "0");
    info.ReadSSOptionsFromLayer();
    EXPECT_EQ(info.ssOptions.rainMode, ScreensaverOptions::Never);
    EXPECT_EQ(info.ssOptions.timeMode, ScreensaverOptions::FastTime);
}

TEST_F(ScreensaverLinksTest, AMissingWidgetIsSkippedAndTheOthersAreStillExchanged)
{
    // The layer as the sample data has it before the chooser exists, and
    // without the environment slider.
    BuildOptions(std::string(kCheckBoxes)
            + R"(<Slider name="Music"><state inactive="#Track" active="#Fill" manipulator="#Knob"/></Slider>)",
        false);
    info.ssOptions.musicVolume = 40;
    info.SetSSOptionsToLayer();
    EXPECT_EQ(StateOf("Music", "GetPos"), "40");

    // These changes are made on the widgets directly, as a user would make them, so the read has
    // to pick them up from the layer.
    TheLayer().getWidget("Music")->AcceptMessage(Message("SetPos", "60"));
    TheLayer().getWidget("EnableScreensaver")->AcceptMessage(Message("SetState", "0"));
    // There is no Environment slider and no chooser, so these values must come through
    // ReadSSOptionsFromLayer unchanged.
    info.ssOptions.environmentVolume = 55;
    info.ssOptions.backgroundEnabled[3] = true;
    info.ReadSSOptionsFromLayer();
    EXPECT_EQ(info.ssOptions.musicVolume, 60);
    EXPECT_FALSE(info.ssOptions.ssEnable);
    EXPECT_EQ(info.ssOptions.environmentVolume, 55);
    EXPECT_TRUE(info.ssOptions.backgroundEnabled[3]);
}

TEST_F(ScreensaverLinksTest, TheRotationQueuesItsMessageAndSwitchesTheRain)
{
    info.profiles.emplace("Ann", PlayerInfo("Ann"));
    info.activePlayerName = "Ann";
    // The active player's stage picks the first background: stage 1 gives StageLayer_1.
    info.profiles.at("Ann").stage = 1;
    info.ResetPlayerLookup();
    info.ssOptions.rainMode = ScreensaverOptions::Never;
    // Rain starts on while rainMode is Never, so the run has to switch it off.
    rain.enabled = true;

    const StateMessage message = info.RunFirstScreensaverBG();
    EXPECT_EQ(message.data, "StageLayer_1");
    EXPECT_EQ(TakeMessages(), (Lines { "RunNextBackground StageLayer_1" }));
    EXPECT_FALSE(rain.enabled);

    info.ssNextStage = 6;
    // For stage 6 the upload sets the bolt height range to 200 to 300.
    info.UploadScreensaverBG();
    EXPECT_EQ(rain.boltYMin, 200);
    EXPECT_EQ(rain.boltYMax, 300);
    // The rain object is not owned by the fixture, so its fields are put back for the tests that
    // follow.
    rain.enabled = false;
    rain.boltYMin = 0;
    rain.boltYMax = 0;
}

} // namespace
