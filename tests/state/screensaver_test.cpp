/*
 * Checks the game state's screensaver operations against recording fakes. It covers installing and
 * removing the screensaver through the desktop settings, exchanging options with the "SSOptions"
 * layer, swapping the stage background layers and choosing the next background at random. The
 * fixture wires one profile and both fakes into a GameInfo. Each test compares the fakes' call
 * lists and journal, the log lines and the state's fields with the sequence it expects. Rotation
 * tests steer the generator by seeding it, some with seeds found by search, so a given run of
 * draws repeats; two tests use the real user settings file in a temporary configuration folder
 * instead of the fake.
 */
#include "state/game_info.h"

#include "engine/core/math_utils.h"
#include "platform/registry.h"
#include "platform/screensaver_settings.h"
#include "screensaver_fakes.h"
#include "state_test_util.h"
#include "tests/support/environment_guard.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace state_test;
using Lines = std::vector<std::string>;

// One player, "Ann", in the first cycle at stage 3, with the recording
// links and settings installed.
class ScreensaverTest : public ::testing::Test {
protected:
    // Stage 3 of cycle 1 limits the rotation to stages 1 to 3, as the first-cycle test below
    // shows, and the fixed seed makes every test's draws repeat from run to run.
    void SetUp() override
    {
        info->profiles.emplace("Ann", PlayerInfo("Ann"));
        info->activePlayerName = "Ann";
        // Rebuilt after the profile is added and the active name set, so the state finds Ann as
        // the active player.
        info->ResetPlayerLookup();
        Ann().stage = 3;
        Ann().cycle = 1;
        // Both are pointers to the fixture's own fakes, so every call the state makes lands in
        // their recordings.
        info->screensaverLinks = &links;
        info->screensaverSettings = &settings;
        SeedRandom(77);
    }

    PlayerInfo& Ann() { return info->profiles.at("Ann"); }
    // Stage numbers are 1-based and the flags 0-based, so EnableOnly({ 1 }) sets only
    // backgroundEnabled[0]. Every stage not listed is switched off, so leftovers from an earlier
    // case never remain.
    void EnableOnly(std::set<int> stages)
    {
        for (int i = 0; i < kStageCount; ++i) {
            info->ssOptions.backgroundEnabled[i] = stages.count(i + 1) != 0;
        }
    }
    // Hands back what the links recorded so far and empties the journal, so the next check sees
    // only the calls made after this one.
    Lines Journal()
    {
        Lines taken = links.journal;
        links.journal.clear();
        return taken;
    }

    LogLines log;
    RecordingScreensaverLinks links;
    RecordingScreensaverSettings settings;
    // Declared after the fakes, so it is destroyed before them and its pointers to them never
    // outlive their targets.
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

// --- Installation ---------------------------------------------------------------

const char* const kDefaultLauncher = "/games/aquenor/Aquenor Screensaver.scr";

// For each case the settings fake is replaced, then a single enable or disable runs. Removing
// writes an empty command and "active 0", both on disable and on enable with no background
// selected. Installing writes the command, then "active 1", then a time-out of 60 only where none
// exists. A missing launcher writes nothing and logs the path tried and the error number the fake
// set.
TEST_F(ScreensaverTest, InstallationWritesWhatTheOptionsAsk)
{
    // A folder of 301 characters, so the path is built past 256 characters. The launcher is looked
    // for in the parent of the working folder: "/games/aquenor/data" leads to
    // "/games/aquenor/Aquenor Screensaver.scr", and the recorded install folder, with backslashes
    // turned to slashes, takes precedence over it.
    const std::string longFolder = "/" + std::string(300, 'd');
    const struct Case {
        const char* what;
        bool enable;
        bool background; // stage 1's background, the only one that can be selected
        const char* installPath; // none when null
        std::string currentDirectory;
        std::string launcher; // the file that exists, if any
        bool hasTimeout;
        bool timeoutFails;
        Lines calls;
        Lines logLines;
    } cases[] = {
        { "disabling what was never installed", false, true, nullptr, "/games/aquenor/data", "", false, false,
            { "command ", "active 0" }, {} },
        { "enabling with no background selected removes", true, false, nullptr, "/games/aquenor/data",
            kDefaultLauncher, false, false, { "command ", "active 0" }, {} },
        { "an existing time-out stays", true, true, nullptr, "/games/aquenor/data", kDefaultLauncher, true, false,
            { std::string("command ") + kDefaultLauncher, "active 1" }, {} },
        { "no time-out gives 60", true, true, nullptr, "/games/aquenor/data", kDefaultLauncher, false, false,
            { std::string("command ") + kDefaultLauncher, "active 1", "timeout 60" }, {} },
        { "a failing time-out is logged", true, true, nullptr, "/games/aquenor/data", kDefaultLauncher, false,
            true, { std::string("command ") + kDefaultLauncher, "active 1", "timeout 60" },
            { "Can't set ScreenSaveTimeOut to 60" } },
        { "a missing launcher changes nothing", true, true, nullptr, "/games/aquenor/data", "", false, false, {},
            { kDefaultLauncher, "2" } },
        { "the install folder recorded wins", true, true, "/opt/aqn", "/games/aquenor/data",
            "/opt/aqn/Aquenor Screensaver.scr", true, false,
            { "command /opt/aqn/Aquenor Screensaver.scr", "active 1" }, {} },
        { "the install folder recorded, written with backslashes", true, true, "/opt\\aqn", "/x/y",
            "/opt/aqn/Aquenor Screensaver.scr", true, false,
            { "command /opt/aqn/Aquenor Screensaver.scr", "active 1" }, {} },
        { "a working folder longer than 256 characters", true, true, nullptr, longFolder + "/data",
            longFolder + "/Aquenor Screensaver.scr", true, false,
            { "command " + longFolder + "/Aquenor Screensaver.scr", "active 1" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fake per case, so paths tested and calls made in one case never carry into the
        // next.
        settings = RecordingScreensaverSettings();
        settings.hasInstallPath = c.installPath != nullptr;
        settings.installPath = c.installPath != nullptr ? c.installPath : "";
        settings.currentDirectory = c.currentDirectory;
        if (!c.launcher.empty()) {
            settings.files.insert(c.launcher);
        }
        settings.hasTimeout = c.hasTimeout;
        settings.timeoutFails = c.timeoutFails;
        EnableOnly(c.background ? std::set<int> { 1 } : std::set<int> {});
        // Drops the log lines of earlier cases, so only this action's lines are compared.
        log.Take();

        if (c.enable) {
            info->EnableScreensaver();
        } else {
            info->DisableScreensaver();
        }
        EXPECT_EQ(settings.calls, c.calls);
        EXPECT_EQ(log.Take(), c.logLines);
        // ssEnable follows the request even where the launcher is missing and nothing is written.
        EXPECT_EQ(info->ssOptions.ssEnable, c.enable);
    }
}

// StartActionRows gives Ann a current action row; enabling and disabling then record the choice
// there as "1" or "0" under "ScreenSaver".
TEST_F(ScreensaverTest, EnableAndDisableNoteTheChoiceInTheActionStatistics)
{
    info->StartActionRows();
    info->EnableScreensaver();
    EXPECT_EQ(Ann().actionRows.back().GetValue("ScreenSaver"), "1");
    info->DisableScreensaver();
    EXPECT_EQ(Ann().actionRows.back().GetValue("ScreenSaver"), "0");
}

// Removing writes without looking for the launcher; only installing tests that the file exists,
// and it does so once per call.
TEST_F(ScreensaverTest, InstallationTestsTheLauncherOnlyWhenInstalling)
{
    settings.files.insert(kDefaultLauncher);
    info->InstallScreensaver(false);
    EXPECT_TRUE(settings.tested.empty());
    info->InstallScreensaver(true);
    EXPECT_EQ(settings.tested, Lines { kDefaultLauncher });
}

// The real settings file, in a configuration folder of the test's own.
TEST(UserScreensaverSettingsTest, TheGameInstallsAndRemovesThroughTheSettingsFile)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    // Points XDG_CONFIG_HOME into the temporary folder while the guard lives.
    EnvironmentGuard config("XDG_CONFIG_HOME", folder.Path() + "/config");
    const std::filesystem::path install = std::filesystem::path(folder.Path()) / "install folder";
    std::filesystem::create_directories(install);
    WriteText(install / "Aquenor Screensaver.scr", "launcher");
    const Platform::RegistryFile file = Platform::RegistryFile::User();
    // The install folder is recorded under the game's key, so installing finds the launcher
    // written just above. The folder's name holds a space, which must reach the command unchanged.
    ASSERT_TRUE(file.WriteString(Platform::kGameRegistryKey, Platform::kInstallPathValue, install.string()));

    Platform::UserScreensaverSettings settings;
    GameInfo info;
    info.screensaverSettings = &settings;
    info.InstallScreensaver(true);
    const std::string launcher = (install / "Aquenor Screensaver.scr").string();
    // The first install writes the full launcher path as the command, switches the screensaver on
    // and, with no time-out stored, sets 60.
    EXPECT_EQ(file.ReadString("boot", "SCRNSAVE.EXE").text, launcher);
    EXPECT_EQ(file.ReadString("Control Panel\\Desktop", "ScreenSaveActive").text, "1");
    EXPECT_EQ(file.ReadString("Control Panel\\Desktop", "ScreenSaveTimeOut").text, "60");

    // The user's own time-out stays when the game installs again.
    ASSERT_TRUE(file.WriteString("Control Panel\\Desktop", "ScreenSaveTimeOut", "300"));
    info.InstallScreensaver(true);
    EXPECT_EQ(file.ReadString("Control Panel\\Desktop", "ScreenSaveTimeOut").text, "300");

    // Removing keeps the command value present but empty, switches the screensaver off and leaves
    // the recorded install folder as it was.
    info.InstallScreensaver(false);
    const Platform::RegistryValue command = file.ReadString("boot", "SCRNSAVE.EXE");
    EXPECT_EQ(command.status, Platform::RegistryStatus::Found);
    EXPECT_EQ(command.text, "");
    EXPECT_EQ(file.ReadString("Control Panel\\Desktop", "ScreenSaveActive").text, "0");
    EXPECT_EQ(file.ReadString(Platform::kGameRegistryKey, Platform::kInstallPathValue).text, install.string());
}

TEST(UserScreensaverSettingsTest, AnUnreadableFileHasNoInstallFolderAndNoTimeOut)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Valid());
    EnvironmentGuard config("XDG_CONFIG_HOME", folder.Path());
    // A folder where the file should be cannot be read.
    std::filesystem::create_directories(Platform::RegistryFile::User().Path());
    Platform::UserScreensaverSettings settings;
    std::string installFolder = "unchanged";
    EXPECT_FALSE(settings.ReadInstallPath(installFolder));
    EXPECT_EQ(installFolder, "unchanged");
    EXPECT_FALSE(settings.HasScreensaverTimeout());
    EXPECT_FALSE(settings.SetScreensaverTimeout(60));
    int error = 0;
    EXPECT_FALSE(settings.LauncherExists(Platform::RegistryFile::User().Path(), error));
    EXPECT_NE(error, 0);
}

// --- The options layer ----------------------------------------------------------

TEST_F(ScreensaverTest, AMissingOptionsLayerIsLoggedAndChangesNothing)
{
    info->ssOptions.musicVolume = 33;
    // The read and the write each look for the layer first. Without it, each logs one line and
    // neither queries nor sends, so the volume set before stays and two identical lines are
    // logged.
    info->ReadSSOptionsFromLayer();
    info->SetSSOptionsToLayer();
    EXPECT_EQ(info->ssOptions.musicVolume, 33);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(log.Take(),
        Lines(2, "Screensaver : No layer \"SSOptions\": the screensaver options are not exchanged"));
}

TEST_F(ScreensaverTest, WithoutLinksTheOptionsStayAndTheRotationStillChooses)
{
    // With no links at all, the options read is skipped without failing, yet the rotation still
    // picks: the only enabled stage, 2, is index 1, and its message names StageLayer_2.
    info->screensaverLinks = nullptr;
    info->ssOptions.musicVolume = 33;
    info->ReadSSOptionsFromLayer();
    EXPECT_EQ(info->ssOptions.musicVolume, 33);
    EnableOnly({ 2 });
    EXPECT_EQ(info->RunFirstScreensaverBG().data, "StageLayer_2");
    EXPECT_EQ(info->ssBackgroundIndex, 1);
}

// --- The stage backgrounds --------------------------------------------------------

TEST_F(ScreensaverTest, UploadSwapsTheStageLayersInOrder)
{
    // Every stage layer gets a Background widget, so no send in this test is refused.
    for (int stage = 1; stage <= kStageCount; ++stage) {
        links.AddWidget("StageLayer_" + std::to_string(stage), "Background");
    }
    // Indices are 0-based and layers 1-based. Previous index 2 releases StageLayer_3 and sends its
    // background SoundOff with data 3. Then next index 4 sends SoundOn with 5, uploads
    // StageLayer_5 and sets the bolt range, so release always comes before upload.
    info->ssPrevStage = 2;
    info->ssNextStage = 4;
    info->UploadScreensaverBG();
    EXPECT_EQ(Journal(),
        (Lines { "release StageLayer_3", "send StageLayer_3/Background SoundOff 3 0",
            "send StageLayer_5/Background SoundOn 5 0", "upload StageLayer_5", "bolts 0 100" }));

    // A previous index of -1 means nothing was shown before, so there is no release and no
    // SoundOff.
    info->ssPrevStage = -1;
    info->ssNextStage = 0;
    info->UploadScreensaverBG();
    EXPECT_EQ(Journal(), (Lines { "send StageLayer_1/Background SoundOn 1 0", "upload StageLayer_1", "bolts 0 100" }));
}

TEST_F(ScreensaverTest, TheBoltsKeepToTheSkyOfTheStageUploaded)
{
    const struct {
        int next;
        const char* bolts;
    } cases[] = { { 0, "bolts 0 100" }, { 4, "bolts 0 100" }, { 5, "bolts 100 200" }, { 6, "bolts 200 300" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        info->ssPrevStage = -1;
        info->ssNextStage = c.next;
        info->UploadScreensaverBG();
        EXPECT_EQ(Journal().back(), c.bolts);
    }
}

// Each upload also draws cloudDriftFactor. Over 200 uploads, every magnitude must lie in [0.9,
// 1.1) and both signs must appear at least once.
TEST_F(ScreensaverTest, CloudDriftIsAMagnitudeAroundOneWithEitherSign)
{
    info->ssPrevStage = -1;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        info->UploadScreensaverBG();
        const float drift = info->cloudDriftFactor;
        EXPECT_GE(std::fabs(drift), 0.9f);
        EXPECT_LT(std::fabs(drift), 1.1f);
        negative = negative || drift < 0.0f;
        positive = positive || drift > 0.0f;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST_F(ScreensaverTest, AMissingStageLayerOrBackgroundIsLoggedAndTheGroupsStillMove)
{
    // StageLayer_1 does not exist and StageLayer_2 has no Background. The release and the upload
    // still happen. The missing layer is logged with no send, while the missing widget is logged
    // after the send that the fake refused.
    links.AddWidget("StageLayer_2", "Other");
    info->ssPrevStage = 0;
    info->ssNextStage = 1;
    info->UploadScreensaverBG();
    EXPECT_EQ(Journal(),
        (Lines { "release StageLayer_1", "send StageLayer_2/Background SoundOn 2 0", "upload StageLayer_2",
            "bolts 0 100" }));
    EXPECT_EQ(log.Take(),
        (Lines { "Screensaver : No layer \"StageLayer_1\": its background is not told \"SoundOff\"",
            "Screensaver: no widget \"Background\" in the layer \"StageLayer_2\"; it is skipped" }));
}

TEST_F(ScreensaverTest, ReleaseLastAndResetRainReachTheirParts)
{
    info->ssNextStage = 3;
    // ReleaseLastSS releases the layer of ssNextStage, so index 3 gives StageLayer_4; ResetRain
    // only resets the lightning.
    info->ReleaseLastSS();
    info->ResetRain();
    EXPECT_EQ(Journal(), (Lines { "release StageLayer_4", "reset lightning" }));
}

// --- The rotation -------------------------------------------------------------------

// A seed after which the first draws of RandomInt(n) are the values given:
// the generator rigged by searching its seeds.
uint32_t SeedGiving(int n, const std::vector<int>& draws)
{
    // Tries seeds from 1 upward and returns the first whose opening draws of RandomInt(n) equal
    // the wanted ones in order. Each try reseeds, so the caller must seed again with the result
    // before use. If the search runs out, it reports a failure and returns 1, and the test then
    // fails at its own checks.
    for (uint32_t seed = 1; seed < 100000000u; ++seed) {
        SeedRandom(seed);
        size_t matched = 0;
        while (matched < draws.size() && RandomInt(n) == draws[matched]) {
            ++matched;
        }
        if (matched == draws.size()) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

TEST_F(ScreensaverTest, WithTwoOrMoreEnabledTheRotationNeverRepeats)
{
    // Stages 1, 4 and 6, which are indices 0, 3 and 5, are all candidates. The first message's
    // last character gives the starting index: "StageLayer_4" gives '4' - '1' = 3.
    Ann().cycle = 2; // every stage reached
    EnableOnly({ 1, 4, 6 });
    int last = info->RunFirstScreensaverBG().data.back() - '1';
    std::set<int> seen { last };
    for (int i = 0; i < 300; ++i) {
        links.journal.clear();
        // Each step must move to a different enabled index. It records the old index as previous
        // and the new one as next, sets the current stage 1-based, and then puts "rain 1" and the
        // message in that order.
        const StateMessage message = info->RunNextScreensaverBG();
        const int index = info->ssBackgroundIndex;
        ASSERT_NE(index, last);
        ASSERT_TRUE(index == 0 || index == 3 || index == 5) << index;
        EXPECT_EQ(info->ssPrevStage, last);
        EXPECT_EQ(info->ssNextStage, index);
        EXPECT_EQ(info->ssCurrentStage, index + 1);
        EXPECT_EQ(message.publisher, "RunNextBackground");
        EXPECT_EQ(message.data, "StageLayer_" + std::to_string(index + 1));
        EXPECT_EQ(links.journal, (Lines { "rain 1", "put RunNextBackground " + message.data }));
        seen.insert(index);
        last = index;
    }
    // All three must be seen in 300 steps, so the rotation cannot be stuck between two of them.
    EXPECT_EQ(seen, (std::set<int> { 0, 3, 5 }));
}

TEST_F(ScreensaverTest, WithOneEnabledTheRotationShowsItAgain)
{
    // With a single candidate, the rule against repeats gives way: index 1 is shown every time and
    // becomes its own previous.
    EnableOnly({ 2 });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(info->RunNextScreensaverBG().data, "StageLayer_2");
        EXPECT_EQ(info->ssBackgroundIndex, 1);
    }
    EXPECT_EQ(info->ssPrevStage, 1);
}

TEST_F(ScreensaverTest, TheFirstCycleDrawsOnlyFromTheStagesReached)
{
    // All seven are enabled, but stage 3 in the first cycle limits the draws to indices 0 to 2.
    EnableOnly({ 1, 2, 3, 4, 5, 6, 7 });
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        info->RunNextScreensaverBG();
        seen.insert(info->ssBackgroundIndex);
    }
    EXPECT_EQ(seen, (std::set<int> { 0, 1, 2 }));
}

TEST_F(ScreensaverTest, AStoredStagePastTheLastCountsAsTheLast)
{
    // Stage 12 lies past the seven stages and counts as the last, so all seven indices appear.
    Ann().stage = 12;
    EnableOnly({ 1, 2, 3, 4, 5, 6, 7 });
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        info->RunNextScreensaverBG();
        seen.insert(info->ssBackgroundIndex);
    }
    EXPECT_EQ(seen, (std::set<int> { 0, 1, 2, 3, 4, 5, 6 }));
}

TEST_F(ScreensaverTest, TwentyMissesGiveAnEmptyMessageAndChangeNothing)
{
    // Stage 2 with stages 1 and 2 enabled, and current index 0, which must not repeat. A seed
    // whose first twenty RandomInt(2) draws are all 0 makes every try miss. The raw value that
    // follows twenty raw draws is noted first, so the check after the call shows that exactly
    // twenty draws were made.
    Ann().stage = 2;
    EnableOnly({ 1, 2 });
    info->ssBackgroundIndex = 0;
    info->ssPrevStage = 5;
    info->ssNextStage = 0;
    info->ssCurrentStage = 1;
    const uint32_t seed = SeedGiving(2, std::vector<int>(20, 0));
    SeedRandom(seed);
    for (int i = 0; i < 20; ++i) {
        RandomRaw();
    }
    const int twentyFirst = RandomRaw();

    SeedRandom(seed);
    // After twenty misses the message is empty. The index, previous, next and current stage keep
    // their values, and no link is reached.
    const StateMessage message = info->RunNextScreensaverBG();
    EXPECT_EQ(message.publisher, "");
    EXPECT_EQ(message.data, "");
    EXPECT_EQ(RandomRaw(), twentyFirst) << "drew more or less than 20 times";
    EXPECT_EQ(info->ssBackgroundIndex, 0);
    EXPECT_EQ(info->ssPrevStage, 5);
    EXPECT_EQ(info->ssNextStage, 0);
    EXPECT_EQ(info->ssCurrentStage, 1);
    EXPECT_TRUE(Journal().empty());

    // The twentieth draw still counts.
    std::vector<int> lastChance(19, 0);
    lastChance.push_back(1);
    // Nineteen misses followed by a 1 must still land on stage 2.
    SeedRandom(SeedGiving(2, lastChance));
    EXPECT_EQ(info->RunNextScreensaverBG().data, "StageLayer_2");
}

// The screensaver's start: the first background. With one background of
// the seven stages reached enabled, a start's twenty draws all missed once
// in twenty-two starts, and the screensaver opened on the title, which no
// key or move ends. Every start now shows a background where one can be
// shown; where none can, the title's empty message is logged.
TEST_F(ScreensaverTest, EveryStartShowsABackgroundWhereOneCanBeShown)
{
    Ann().cycle = 2; // every stage reached
    // Only stage 7 is enabled, with all seven stages reached. The search below finds a seed whose
    // twenty RandomInt(7) draws never give 6, and the start must still show StageLayer_7 instead
    // of the empty message.
    EnableOnly({ 7 });
    // A seed whose twenty draws all miss the seventh stage.
    uint32_t missing = 1;
    for (;; ++missing) {
        SeedRandom(missing);
        int draw = 0;
        // Counts draws until one hits index 6; a count of 20 means all twenty draws missed.
        while (draw < 20 && RandomInt(7) != 6) {
            ++draw;
        }
        if (draw == 20) {
            break;
        }
    }
    SeedRandom(missing);
    const StateMessage missed = info->RunFirstScreensaverBG();
    EXPECT_EQ(missed.data, "StageLayer_7") << "the twenty draws missed";
    EXPECT_EQ(info->ssBackgroundIndex, 6);
    EXPECT_EQ(info->ssCurrentStage, 7);
    // The start puts its message through the links, like a later rotation step.
    EXPECT_EQ(Journal().back(), "put RunNextBackground StageLayer_7");

    // Starts one after another, each with its own seed.
    for (uint32_t start = 1; start <= 500; ++start) {
        SeedRandom(start * 2654435761u);
        ASSERT_EQ(info->RunFirstScreensaverBG().data, "StageLayer_7") << "start " << start;
    }

    const struct {
        const char* what;
        int stage;
        std::set<int> enabled;
    } none[] = {
        { "before the first stage", 0, { 1 } },
        { "only stages not reached", 2, { 3, 5 } },
        { "none enabled", 4, {} },
    };
    // Three ways to have no candidate: no stage reached yet, only unreached stages enabled, or
    // none enabled. Each must return an empty publisher, reset the index to -1, leave the links
    // untouched and log the line.
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        // Back to the first cycle, so the stage limits which backgrounds count as reached.
        Ann().cycle = 1;
        Ann().stage = c.stage;
        EnableOnly(c.enabled);
        links.journal.clear();
        log.Take();
        EXPECT_EQ(info->RunFirstScreensaverBG().publisher, "");
        EXPECT_EQ(info->ssBackgroundIndex, -1);
        EXPECT_TRUE(Journal().empty());
        EXPECT_TRUE(log.Holds("Screensaver: no background can be shown")) << c.what;
    }
}

TEST_F(ScreensaverTest, BeforeTheFirstStageNothingIsDrawn)
{
    // At stage 0 the start returns without drawing: the raw value after seed 5 is the same as if
    // nothing had run, and the old index 4 is reset to -1.
    Ann().stage = 0;
    info->ssBackgroundIndex = 4;
    SeedRandom(5);
    const int next = RandomRaw();
    SeedRandom(5);
    EXPECT_EQ(info->RunFirstScreensaverBG().publisher, "");
    EXPECT_EQ(RandomRaw(), next);
    EXPECT_EQ(info->ssBackgroundIndex, -1);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ScreensaverTest, TheRainFollowsTheRainMode)
{
    EnableOnly({ 1 });
    const struct {
        int mode;
        const char* rain;
    } cases[] = { { ScreensaverOptions::Never, "rain 0" }, { ScreensaverOptions::Sometimes, "rain 1" },
        { ScreensaverOptions::Always, "rain 1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        info->ssOptions.rainMode = c.mode;
        info->RunNextScreensaverBG();
        EXPECT_EQ(Journal(), (Lines { c.rain, "put RunNextBackground StageLayer_1" }));
    }
}

TEST_F(ScreensaverTest, TheEditCopyCancelsTheOptionsScreen)
{
    info->ssOptions.musicVolume = 10;
    // The buffer holds a whole copy of the options. Restoring it undoes both the volume and the
    // background flag changed after the copy.
    info->CopySSOptionsToBuff();
    info->ssOptions.musicVolume = 90;
    info->ssOptions.backgroundEnabled[4] = true;
    info->CopySSOptionsFromBuff();
    EXPECT_EQ(info->ssOptions.musicVolume, 10);
    EXPECT_FALSE(info->ssOptions.backgroundEnabled[4]);
}

} // namespace
