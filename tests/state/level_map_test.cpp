/*
 * Tests how GameInfo loads the level map and the music list from XML files in the fixture's work
 * folder, and how it derives per-level values from the player's state. GameInfo reads level.xml
 * into levelParams and Music.xml into stageMusic. The tests check that a file that fails to parse
 * leaves the previous list in place and writes a line to the log, while a missing file does
 * neither. The rain volume, the game track name and the track fade are all worked out from
 * defaultPlayer's game type, stage and level numbers. The last test reads back the track records
 * of the global sound system.
 */
#include "state/level_map.h"

#include "engine/sound/sound_system.h"
#include "state/game_info.h"
#include "state_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace state_test;

// The Comment element comes before the first Level and is not read. The Extra element comes after
// it and counts as a level. The first level's children mix empty, foreign and blank-padded lines,
// and its rainVolume has leading zeros, so each reading rule gets one example.
const char* const kLevelMap = R"(<?xml version="1.0"?>
<LevelMap>
    <Comment name="before the first level"/>
    <Level name="m1" time="120" chips="5" sun_inc4="1.50" sun_inc5="2" sun_inc6="3" tip_time="10"
        qMusor="0" addBonusK="0.5" rainVolume="007" BGTime="900" BGStartTime="300" IsBonusLevel="false">
        <Line>abc</Line><Line/><Other>x</Other><Line>  de f </Line>
    </Level>
    <Level name="m2" time="60" chips="6" sun_inc4="1" sun_inc5="1" sun_inc6="1" tip_time="5"
        qMusor="2" addBonusK="1"/>
    <Extra name="m3" rainVolume="abc"/>
</LevelMap>
)";

// Every test builds its own GameInfo, so a list loaded by one test is never present in the next.
class LevelMapTest : public TempFolderTest {
protected:
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(LevelMapTest, ReadsEveryElementFromTheFirstLevelOnWithItsTextsAsWritten)
{
    // LoadLevelMap reads the file at work/level.xml, so writing it there is all the setup this
    // test needs.
    WriteText(work / "level.xml", kLevelMap);
    info->LoadLevelMap();
    ASSERT_EQ(info->levelParams.size(), 3u);

    const LevelParams& full = info->levelParams[0];
    const LevelParams& plain = info->levelParams[1];
    // Each row pairs a pointer to a string member of LevelParams with the text expected in both
    // levels. The loop below then checks twelve fields with one pair of assertions each.
    const struct {
        std::string LevelParams::*field;
        const char* full;
        const char* plain;
    } texts[] = {
        { &LevelParams::name, "m1", "m2" },
        { &LevelParams::time, "120", "60" },
        { &LevelParams::chips, "5", "6" },
        { &LevelParams::sun_inc4, "1.50", "1" },
        { &LevelParams::sun_inc5, "2", "1" },
        { &LevelParams::sun_inc6, "3", "1" },
        { &LevelParams::tip_time, "10", "5" },
        { &LevelParams::qMusor, "0", "2" },
        { &LevelParams::addBonusK, "0.5", "1" },
        { &LevelParams::rainVolume, "7", "0" },
        { &LevelParams::BGTime, "900", "1000" },
        { &LevelParams::BGStartTime, "300", "350" },
    };
    // full.*text.field picks the member that the row names. A mismatch reports both strings, but
    // not which row they came from.
    for (const auto& text : texts) {
        EXPECT_EQ(full.*text.field, text.full);
        EXPECT_EQ(plain.*text.field, text.plain);
    }
    EXPECT_TRUE(full.IsBonusLevel) << "present means a bonus level, whatever the value";
    EXPECT_FALSE(plain.IsBonusLevel);
    // The Other child is skipped. The empty Line stays as an empty string, and the blanks around
    // "de f" are kept.
    EXPECT_EQ(full.lines, (std::vector<std::string> { "abc", "", "  de f " }));
    EXPECT_TRUE(plain.lines.empty());

    // The absent rainVolume reads as "0". BGTime and BGStartTime default to "1000" and "350" in
    // the plain level above. Here, time is left empty.
    const LevelParams& other = info->levelParams[2];
    EXPECT_EQ(other.name, "m3") << "any element after the first level is a level";
    EXPECT_EQ(other.rainVolume, "0") << "a rain volume that is no number";
    EXPECT_EQ(other.time, "");
}

TEST_F(LevelMapTest, AFileThatDoesNotLoadKeepsThePreviousLevels)
{
    WriteText(work / "level.xml", kLevelMap);
    info->LoadLevelMap();
    ASSERT_EQ(info->levelParams.size(), 3u);

    // Removing the file makes the next load find no map at all, which must change nothing.
    fs::remove(work / "level.xml");
    info->LoadLevelMap();
    EXPECT_EQ(info->levelParams.size(), 3u);

    EXPECT_EQ(LogText().find("level.xml"), std::string::npos) << "a missing map is no error";

    // The first text has an unclosed Level tag. The second is a well-formed prologue with no
    // element. Both must fail to load.
    for (const char* unreadable : { "<LevelMap><Level name='x'></LevelMap>", "<?xml version='1.0'?><!-- none -->" }) {
        // The log is started again before each round, so the "Can't load" line from the previous
        // round cannot satisfy this round's check.
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        WriteText(work / "level.xml", unreadable);
        info->LoadLevelMap();
        EXPECT_EQ(info->levelParams.size(), 3u) << unreadable;
        EXPECT_NE(LogText().find("Can't load level.xml"), std::string::npos) << unreadable;
    }

    // A file that loads replaces the levels.
    WriteText(work / "level.xml", "<LevelMap><Level name='only'/></LevelMap>");
    info->LoadLevelMap();
    ASSERT_EQ(info->levelParams.size(), 1u);
    EXPECT_EQ(info->levelParams[0].name, "only");

    // A map that parses but holds no Level still replaces the list, here with an empty one.
    WriteText(work / "level.xml", "<LevelMap><Other name='x'/></LevelMap>");
    info->LoadLevelMap();
    EXPECT_TRUE(info->levelParams.empty());
}

// Runs each music file through LoadMusic and checks how many entries it gives, that every entry
// stays at its empty defaults, and which of the two log lines appears.
TEST_F(LevelMapTest, TheMusicListHasOneEmptyEntryPerStage)
{
    // entries is the expected size of stageMusic. logged expects the "missing element MusicInfo"
    // line, and unreadable expects the "Can't load Music.xml" line.
    struct Case {
        const char* file; // null: no file
        size_t entries;
        bool logged;
        bool unreadable;
    } cases[] = {
        { "<Sounds><Track name='a'/><MusicInfo><Note/><Stage startMusic='x' mainMusicDelay='3'/>"
          "<Stage/><Country/></MusicInfo></Sounds>",
            3, false, false },
        { "<Sounds><MusicInfo/></Sounds>", 0, false, false },
        { "<Sounds><Stage/></Sounds>", 0, true, false },
        { "<Sounds><MusicInfo>", 0, false, true },
        { "<?xml version='1.0'?><!-- no element -->", 0, false, true },
        { nullptr, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file != nullptr ? c.file : "no file");
        // Starting each round with five entries shows that LoadMusic sets the size in every case,
        // including a missing or unreadable file.
        info->stageMusic.assign(5, StageMusicInfo());
        // The file left by the previous round is removed, so the null case really runs without a
        // file.
        fs::remove(work / "Music.xml");
        if (c.file != nullptr) {
            WriteText(work / "Music.xml", c.file);
        }
        GetLog().Init((data / "Log" / "log.htm").string(), true);
        info->LoadMusic();
        // In the first case, MusicInfo has four children and yields three entries. The startMusic
        // and mainMusicDelay attributes still leave every field at its default.
        ASSERT_EQ(info->stageMusic.size(), c.entries);
        for (const StageMusicInfo& entry : info->stageMusic) {
            EXPECT_EQ(entry.startMusicName, "");
            EXPECT_EQ(entry.mainMusicName, "");
            EXPECT_EQ(entry.mainMusicDelay, 0.0f);
            EXPECT_EQ(entry.startFadeSpeed, 0.0f);
            EXPECT_EQ(entry.mainFadeSpeed, 0.0f);
        }
        // A Stage placed directly under Sounds, with no MusicInfo, is the only case that logs the
        // missing element.
        EXPECT_EQ(LogText().find("missing element MusicInfo") != std::string::npos, c.logged);
        EXPECT_EQ(LogText().find("Can't load Music.xml") != std::string::npos, c.unreadable);
    }
}

// Index 1 holds a full entry and index 0 a default one, so each getter must return its own field
// at the index asked for.
TEST_F(LevelMapTest, StageMusicGettersGiveTheirOwnFieldAndCheckTheIndex)
{
    StageMusicInfo entry;
    entry.startMusicName = "start";
    entry.mainMusicName = "main";
    entry.mainMusicDelay = 1.5f;
    entry.startFadeSpeed = 2.5f;
    entry.mainFadeSpeed = 3.5f;
    info->stageMusic = { StageMusicInfo(), entry };

    EXPECT_EQ(info->getStageStartMusicName(1), "start");
    EXPECT_EQ(info->getStageMainMusicName(1), "main");
    EXPECT_EQ(info->getStageMainMusicDelay(1), 1.5f);
    EXPECT_EQ(info->getStageStartFadeSpeed(1), 2.5f);
    EXPECT_EQ(info->getStageMainFadeSpeed(1), 3.5f);
    EXPECT_EQ(info->getStageStartMusicName(0), "");
    // Valid indices, including the default entry at 0, must not write the "no stage music" line.
    EXPECT_EQ(LogText().find("no stage music"), std::string::npos);

    // Indices -1, 2 and 100 lie below or past the two entries. Every getter returns an empty name
    // or 0.0f for them instead of reading out of range.
    for (int i : { -1, 2, 100 }) {
        EXPECT_EQ(info->getStageStartMusicName(i), "") << i;
        EXPECT_EQ(info->getStageMainMusicName(i), "") << i;
        EXPECT_EQ(info->getStageMainMusicDelay(i), 0.0f) << i;
        EXPECT_EQ(info->getStageStartFadeSpeed(i), 0.0f) << i;
        EXPECT_EQ(info->getStageMainFadeSpeed(i), 0.0f) << i;
    }
    // Only the last getter's name is looked for, and that line can only come from the out-of-range
    // calls.
    EXPECT_NE(LogText().find("getStageMainFadeSpeed"), std::string::npos) << "a script's bad index is reported";
}

// Checks that GetLevelRainVolume finds the current level's id through the level lists and then
// takes the rainVolume of the first levelParams entry with that name.
TEST_F(LevelMapTest, RainVolumeIsThatOfTheCurrentLevelsEntry)
{
    // Stage 1 of the match-3 list holds m1 and m2. The bonus list holds b1 in its first box.
    WriteText(work / "LevelList.xml",
        "<L><S><Levels type='Match3'><level id='m1'/><level id='m2'/></Levels></S></L>");
    WriteText(work / "BonusLevelList.xml", "<B><Box><Levels type='Match3'><level id='b1'/></Levels></Box></B>");
    info->LoadLevelLists();
    // Five entries are set by hand instead of loaded. m2 appears twice, with 30 and 99. For stage
    // 1, number 2, the id is m2 and the expected 30 shows that the earlier entry wins.
    info->levelParams.resize(5);
    const char* names[] = { "Altar", "m2", "m2", "b1", "" };
    const char* volumes[] = { "40", "30", "99", "12", "55" };
    for (int i = 0; i < 5; ++i) {
        info->levelParams[i].name = names[i];
        info->levelParams[i].rainVolume = volumes[i];
    }
    PlayerInfo& p = info->defaultPlayer;
    struct Case {
        const char* gameType;
        int stage, number;
        int volume;
    } cases[] = {
        { "Match3", 1, 2, 30 }, // the first entry of the name
        { "Match3", 1, 1, 0 }, // no entry
        { "Match3", 0, 1, 0 }, // the altar stage has no rain, entry or not
        { "BonusMatch3", 1, 1, 12 },
        { "Match3", 9, 1, 55 }, // read as stage 1 but outside the list: the empty name
    };
    for (const Case& c : cases) {
        p.currentGameType = c.gameType;
        p.stage = c.stage;
        // level, bonusStage and bonusLevel are set the same in every round, so only the type,
        // stage and number vary.
        p.level = 1;
        p.number = c.number;
        p.bonusStage = 1;
        p.bonusLevel = 1;
        EXPECT_EQ(info->GetLevelRainVolume(), c.volume) << c.gameType << " " << c.stage << "/" << c.number;
    }
}

// The expected Match3 suffixes follow (stage + 1) % 3 + 1. Stage 2 gives 3 % 3 + 1 = 1, and stage
// 0 gives 1 + 1 = 2. Stages outside 0..7 read as 1. The same formula with the bonus stage gives
// BonusMatch3's suffix, unclamped: 9 gives 10 % 3 + 1 = 2. Type names must match exactly, since
// "match3" falls to TimeOut.
TEST_F(LevelMapTest, GameTrackNamesFollowTheGameTypeAndTheStage)
{
    PlayerInfo& p = info->defaultPlayer;
    struct Case {
        const char* type;
        const char* current;
        int stage, bonusStage;
        const char* track;
    } cases[] = {
        { "Match3", "", 1, 5, "Match3_3" },
        { "Match3", "", 2, 5, "Match3_1" },
        { "Match3", "", 3, 5, "Match3_2" },
        { "Match3", "", 4, 5, "Match3_3" },
        { "Match3", "", 5, 5, "Match3_1" },
        { "Match3", "", 6, 5, "Match3_2" },
        { "Match3", "", 7, 5, "Match3_3" },
        { "Match3", "", 0, 5, "Match3_2" },
        { "Match3", "", 9, 5, "Match3_3" }, // a stage above 7 reads as 1
        { "Match3", "", -1, 5, "Match3_3" },
        { "BonusMatch3", "", 1, 2, "Match3_1" },
        { "BonusMatch3", "", 1, 9, "Match3_2" }, // the bonus stage is not clamped
        { "BonusMatch3", "", 1, -1, "Match3_1" },
        { "ISpy", "", 1, 1, "ISpy_1" },
        { "Bonus", "", 1, 1, "ISpy_2" },
        { "PrepareAltarLevel", "", 1, 1, "Altar" },
        { "Map", "", 1, 1, "TimeOut" },
        { "match3", "", 1, 1, "TimeOut" },
        // No type given: the active player's.
        { "", "ISpy", 1, 1, "ISpy_1" },
        { "", "Match3", 2, 1, "Match3_1" },
        { "", "", 1, 1, "TimeOut" },
        { "Bonus", "ISpy", 1, 1, "ISpy_2" },
    };
    // An empty type argument falls back to the player's currentGameType. A non-empty argument wins
    // over it, as the last row shows.
    for (const Case& c : cases) {
        p.currentGameType = c.current;
        p.stage = c.stage;
        p.bonusStage = c.bonusStage;
        EXPECT_EQ(info->GetGameTrackName(c.type), c.track)
            << "'" << c.type << "' '" << c.current << "' " << c.stage << " " << c.bonusStage;
    }
}

// GameTrackFadeFor returns no value for types that start no music. Otherwise it returns the track
// it was given, unchanged, with a fade of 6 s for the two match-3 types and 2 s for ISpy and
// Bonus. "ispy" shows the type match is case-sensitive.
TEST(GameTrackFadeTest, MatchThreeFadesInSlowlyHiddenObjectsQuicklyOthersNotAtAll)
{
    struct Case {
        const char* type;
        float seconds; // 0: no music
    } cases[] = {
        { "Match3", 6.0f }, { "BonusMatch3", 6.0f }, { "ISpy", 2.0f }, { "Bonus", 2.0f },
        { "PrepareAltarLevel", 0.0f }, { "Map", 0.0f }, { "", 0.0f }, { "ispy", 0.0f },
    };
    for (const Case& c : cases) {
        const std::optional<GameTrackFade> fade = GameTrackFadeFor(c.type, "Track_9");
        // A value is expected exactly when the table gives a positive fade time. ASSERT keeps the
        // dereference below from running on an empty optional.
        ASSERT_EQ(fade.has_value(), c.seconds > 0.0f) << c.type;
        if (fade) {
            EXPECT_EQ(fade->track, "Track_9") << c.type;
            EXPECT_EQ(fade->seconds, c.seconds) << c.type;
        }
    }
}

TEST_F(LevelMapTest, FadeInGameTrackStartsTheTrackOfTheCurrentLevelLooping)
{
    // Tracks known to the sound system; without a device they keep their
    // records, which show what was asked of them.
    const char* const tracks[] = { "Match3_1", "Match3_2", "Match3_3", "ISpy_1", "ISpy_2", "Altar", "TimeOut" };
    // g_soundSystem is global and outlives this test, so a track is added only when FindTrack does
    // not already have it.
    for (const char* name : tracks) {
        if (Sound::g_soundSystem.FindTrack(name) == nullptr) {
            Sound::g_soundSystem.AddTrack(name, "Common", "none.ogg", false, true, false, 1.0f);
        }
    }
    PlayerInfo& p = info->defaultPlayer;
    struct Case {
        const char* gameType;
        int stage, bonusStage;
        const char* track; // null: no music starts
        float seconds;
    } cases[] = {
        { "Match3", 2, 1, "Match3_1", 6.0f },
        { "BonusMatch3", 2, 3, "Match3_2", 6.0f },
        { "ISpy", 1, 1, "ISpy_1", 2.0f },
        { "Bonus", 1, 1, "ISpy_2", 2.0f },
        { "PrepareAltarLevel", 1, 1, nullptr, 0.0f },
        { "Map", 1, 1, nullptr, 0.0f },
    };
    // Every track is set back to stopped and not looping before each round. Only the track started
    // in this round can then be fading in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameType);
        for (const char* name : tracks) {
            Sound::g_soundSystem.FindTrack(name)->state = Sound::kTrackStopped;
            Sound::g_soundSystem.FindTrack(name)->loop = false;
        }
        p.currentGameType = c.gameType;
        p.stage = c.stage;
        p.bonusStage = c.bonusStage;
        // BonusMatch3 at bonus stage 3 gives (3 + 1) % 3 + 1 = 2, so Match3_2. The Altar and
        // TimeOut tracks exist, yet the altar and map types must start none.
        info->FadeInGameTrack();
        for (const char* name : tracks) {
            const Sound::SoundTrack& track = *Sound::g_soundSystem.FindTrack(name);
            const bool started = c.track != nullptr && std::string(name) == c.track;
            // Exactly one track, or none, may be fading in. The started one must loop and carry
            // the fade time as its duration.
            EXPECT_EQ(track.state == Sound::kTrackFadingIn, started) << name;
            if (started) {
                EXPECT_TRUE(track.loop);
                EXPECT_EQ(track.duration, c.seconds);
            }
        }
    }
}

} // namespace
