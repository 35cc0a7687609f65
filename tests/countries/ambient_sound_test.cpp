// The ambient sound schedule: its lines, value lists and file, and what the
// sounds ask of the sound system over the day, through a sound system that
// plays into a recording output.
#include "countries/ambient_sound.h"

#include "engine/core/math_utils.h"
#include "engine/sound/sound_system.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/support/log_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Country {
namespace {

// The rows show how a line is read. A bracketed non-empty name anywhere makes a section. A setting
// splits at the first "="; the key keeps the spaces before it, while the value loses its leading
// spaces and its trailing ";", spaces and "\r".
TEST(ScheduleLineTest, SectionsSettingsAndTheRest)
{
    struct Case {
        const char* line;
        ScheduleLine::Kind kind;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        { "[Birds]", ScheduleLine::Section, "Birds", "" },
        { " see [Wind] here", ScheduleLine::Section, "Wind", "" },
        { "[]", ScheduleLine::Other, "", "" }, // an empty name is no section
        { "[Open", ScheduleLine::Other, "", "" },
        { "volume=0.5", ScheduleLine::Setting, "volume", "0.5" },
        { "volume =0.5", ScheduleLine::Setting, "volume ", "0.5" }, // a key that matches nothing
        { "volume= 0.5", ScheduleLine::Setting, "volume", "0.5" },
        { "  pause=5/10;  \r", ScheduleLine::Setting, "pause", "5/10" },
        { "pan=-0.5/0.5", ScheduleLine::Setting, "pan", "-0.5/0.5" },
        { "-- _key=x", ScheduleLine::Setting, "_key", "x" },
        { "loop=", ScheduleLine::Setting, "loop", "" },
        { "loop", ScheduleLine::Other, "", "" },
        { "=5", ScheduleLine::Other, "", "" },
        { "", ScheduleLine::Other, "", "" },
    };
    for (const Case& c : cases) {
        // Names the failing input in the message of any expectation below.
        SCOPED_TRACE(c.line);
        const ScheduleLine parsed = ParseScheduleLine(c.line);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.value, c.value);
    }
}

// Items are split by commas and ranges by "/", and a single number gives a range with min equal to
// max. A non-number reads 0, so "x/2" gives 0 to 2, and "..." yields no items at all.
TEST(ValueListTest, ItemsRangesAndTheLostLeadingPoint)
{
    struct Case {
        const char* value;
        std::vector<std::pair<float, float>> ranges;
    };
    const Case cases[] = {
        { "0.2/0.5,1", { { 0.2f, 0.5f }, { 1.0f, 1.0f } } },
        { "-0.5/0.5", { { -0.5f, 0.5f } } },
        { ".5", { { 5.0f, 5.0f } } },
        { "3,.5", { { 3.0f, 3.0f }, { 0.5f, 0.5f } } }, // only the first item loses its point
        { "x/2", { { 0.0f, 2.0f } } },
        { "", {} },
        { "...", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const RangeList ranges = ParseValueList(c.value);
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_FLOAT_EQ(ranges[i].min, c.ranges[i].first);
            EXPECT_FLOAT_EQ(ranges[i].max, c.ranges[i].second);
        }
    }
}

// An empty list gives 0 and a point range gives its value; 400 draws over [1, 2) and the point 10
// must land only there and must hit both.
TEST(ValueListTest, RandomValuesComeFromTheRangesOnly)
{
    SeedRandom(3);
    EXPECT_EQ(RandomFromRanges({}), 0.0f);
    EXPECT_EQ(RandomFromRanges({ { 0.7f, 0.7f } }), 0.7f);
    bool low = false;
    bool high = false;
    for (int i = 0; i < 400; ++i) {
        const float v = RandomFromRanges({ { 1.0f, 2.0f }, { 10.0f, 10.0f } });
        // The upper end of a real range is not reached: 2.0 itself would fail here.
        EXPECT_TRUE((v >= 1.0f && v < 2.0f) || v == 10.0f) << v;
        low = low || v < 2.0f;
        high = high || v == 10.0f;
    }
    EXPECT_TRUE(low && high);
}

// The file name passed here is the one the log lines quote, as the long-line test checks.
std::vector<AmbientSound> ReadText(const std::string& text)
{
    std::istringstream in(text);
    return ReadAmbientSchedule(in, "Test.txt");
}

// Here "[]" is not a section, so its type lines still belong to Birds: type 2 makes it night only
// and type 7 is ignored. Crickets has no type line and ends up day only, while loop=1 counts as
// true.
TEST(ScheduleFileTest, EntriesWithTheirSettings)
{
    LogLines log;
    const std::vector<AmbientSound> sounds = ReadText("volume=9\n"
                                                      "[Birds]\n"
                                                      "loop=false\n"
                                                      "pause=5/10\n"
                                                      "volume =0.1\n"
                                                      "volume= 0.5\n"
                                                      "pan=-0.5/0.5\n"
                                                      "[]\n"
                                                      "type=2\n"
                                                      "type=7\n"
                                                      "[Wind]\n"
                                                      "loop=true\n"
                                                      "fade=2.5\n"
                                                      "playtime=-1\n"
                                                      "type=0\n"
                                                      "[Crickets]\n"
                                                      "loop=1\n"
                                                      "[volume=0.25]\n"
                                                      "[Last]");
    // Birds, Wind, Crickets, the entry named "volume=0.25" and Last.
    ASSERT_EQ(sounds.size(), 5u);
    const AmbientSound& birds = sounds[0];
    EXPECT_EQ(birds.name, "Birds");
    EXPECT_FALSE(birds.loop);
    ASSERT_EQ(birds.pause.size(), 1u);
    EXPECT_FLOAT_EQ(birds.pause[0].min, 5.0f);
    EXPECT_FLOAT_EQ(birds.pause[0].max, 10.0f);
    ASSERT_EQ(birds.volume.size(), 1u); // the line before the first section counts for nothing
    EXPECT_FLOAT_EQ(birds.volume[0].min, 0.5f);
    EXPECT_EQ(birds.hours, kNightOnly); // "[]" is no section; type 7 changes nothing
    EXPECT_EQ(birds.state, kAmbientNeverOn);
    EXPECT_TRUE(birds.delay.empty());

    EXPECT_EQ(sounds[1].name, "Wind");
    EXPECT_TRUE(sounds[1].loop);
    EXPECT_FLOAT_EQ(sounds[1].fade, 2.5f);
    EXPECT_EQ(sounds[1].hours, kAnyHour);
    ASSERT_EQ(sounds[1].playtime.size(), 1u);
    EXPECT_FLOAT_EQ(sounds[1].playtime[0].min, -1.0f);

    // The line that starts the next entry is read as a setting of this one.
    EXPECT_EQ(sounds[2].name, "Crickets");
    EXPECT_TRUE(sounds[2].loop);
    EXPECT_EQ(sounds[2].hours, kDayOnly);
    ASSERT_EQ(sounds[2].volume.size(), 1u);
    EXPECT_FLOAT_EQ(sounds[2].volume[0].min, 0.25f);
    EXPECT_EQ(sounds[3].name, "volume=0.25");
    // An entry with no fade line gets fade 1.
    EXPECT_EQ(sounds[3].fade, 1.0f);
    EXPECT_EQ(sounds[4].name, "Last"); // the file ends on its section line
    EXPECT_TRUE(log.Take().empty());
}

TEST(ScheduleFileTest, ALongLineIsCutAtItsLimitAndTheRestIsStillRead)
{
    LogLines log;
    // The "=" of the long line is its 255th character: cut there, the value
    // is empty and the fade reads 0; whole, it would be 3.
    const std::string longLine = std::string(250, ' ') + "fade=3" + std::string(44, '3');
    const std::vector<AmbientSound> sounds = ReadText("[Rain]\n" + longLine + "\nloop=true\n[Frogs]\n");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].fade, 0.0f);
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_EQ(sounds[1].name, "Frogs");
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    // The line number counts from 1: the long line follows "[Rain]".
    EXPECT_NE(lines[0].find("Test.txt, line 2: longer than 255 characters"), std::string::npos) << lines[0];
}

// A file that cannot be opened is not an error worth a log line here.
TEST(ScheduleFileTest, AMissingFileGivesNoSoundsAndNoLogLine)
{
    LogLines log;
    EXPECT_TRUE(ReadAmbientScheduleFile("no-such-schedule.txt").empty());
    EXPECT_TRUE(log.Take().empty());
}

// A sample and a track of the environment, in a sound system that plays
// into a recording output.
class AmbientTimelineTest : public ::testing::Test {
protected:
    // The output's ownership moves into sound while out keeps a plain pointer to it. The track's
    // name matches the "[NightWind]" entries below, which is how those entries drive it.
    AmbientTimelineTest()
    {
        auto output = std::make_unique<RecordingAudioOutput>();
        out = output.get();
        sound = std::make_unique<Sound::SoundSystemImpl>(std::move(output));
        sound->Init(nullptr);
        sound->AddSample("Birds", "birds.wav", 4, 1.0f, -1.0f, 0.0f, -101);
        sound->AddTrack("NightWind", "Common", "wind.ogg", false, false, true, 1.0f);
        // Drops the calls made while setting up, so Run and TrackStarts see only the entry's own.
        out->Take();
        SeedRandom(5);
    }

    AmbientSound Read(const std::string& text)
    {
        const std::vector<AmbientSound> sounds = ReadText(text);
        // Falls back to a default entry so the test goes on after a failed expectation instead of
        // indexing an empty vector.
        EXPECT_EQ(sounds.size(), 1u);
        return sounds.empty() ? AmbientSound() : sounds[0];
    }

    // The times (seconds from the start) of the sample's plays while the
    // sound runs at the hour for the seconds given, in frames of 0.1 s.
    std::vector<float> Run(AmbientSound& ambient, float hour, float seconds)
    {
        std::vector<float> plays;
        // Rounded to whole frames: 5.0 s gives 50 frames, 1.1 s gives 11, 0.1 s gives 1.
        const int frames = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int frame = 1; frame <= frames; ++frame) {
            ambient.Update(0.1f, hour, *sound);
            for (const std::string& call : out->Take()) {
                if (call.rfind("SamplePlay(", 0) == 0) {
                    // A play in the first frame is recorded at 0.1 s, so an immediate play shows
                    // as 0.1.
                    plays.push_back(static_cast<float>(frame) * 0.1f);
                }
                // Every call is kept for TrackStarts, which counts track starts across several Run
                // calls.
                m_seen.push_back(call);
            }
        }
        return plays;
    }

    // StreamPlay calls of the track since the last look.
    int TrackStarts()
    {
        // Calls not yet taken, such as those from direct Update calls, are added before counting.
        for (const std::string& call : out->Take()) {
            m_seen.push_back(call);
        }
        int starts = 0;
        for (const std::string& call : m_seen) {
            starts += call.rfind("StreamPlay(", 0) == 0 ? 1 : 0;
        }
        // Each call is counted once: the next TrackStarts sees only calls made after this one.
        m_seen.clear();
        return starts;
    }

    Sound::SoundTrack& Wind() { return *sound->FindTrack("NightWind"); }

    RecordingAudioOutput* out = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> sound;

private:
    std::vector<std::string> m_seen;
};

TEST_F(AmbientTimelineTest, ADaySamplePlaysAtOnceThenEveryFiveToTenSecondsByDayOnly)
{
    AmbientSound birds = Read("[Birds]\nloop=false\npause=5/10\nvolume=0.5\npan=1\n");
    // Entries start never on, so nothing plays until SetState switches them on.
    EXPECT_TRUE(Run(birds, 12.0f, 5.0f).empty()); // never switched on
    birds.SetState(kAmbientOn, *sound);
    const std::vector<float> plays = Run(birds, 12.0f, 120.0f);
    // With pauses of at most 10 s, 120 s holds at least 12 plays.
    ASSERT_GE(plays.size(), 12u);
    EXPECT_FLOAT_EQ(plays[0], 0.1f);
    for (size_t i = 1; i < plays.size(); ++i) {
        EXPECT_GE(plays[i] - plays[i - 1], 4.99f);
        // The limits leave a frame's slack around 5 and 10 s, since plays land on 0.1 s frames.
        EXPECT_LE(plays[i] - plays[i - 1], 10.11f);
    }
    // pan=1 shows up as a sample pan of 100.
    EXPECT_EQ(sound->FindSample("Birds")->pan, 100);

    // Switched on afresh, as before each limit check below, where a play at an allowed hour comes
    // in the first frame.
    birds.SetState(kAmbientOn, *sound);
    for (const float hour : { 6.99f, 19.51f, 23.0f, 0.0f }) {
        SCOPED_TRACE(hour);
        EXPECT_TRUE(Run(birds, hour, 30.0f).empty());
    }
    // Both limits belong to the day.
    for (const float hour : { 7.0f, 19.5f }) {
        SCOPED_TRACE(hour);
        birds.SetState(kAmbientOn, *sound);
        EXPECT_EQ(Run(birds, hour, 0.1f).size(), 1u);
    }
}

TEST_F(AmbientTimelineTest, TheTypeChoosesTheHours)
{
    struct Case {
        const char* type;
        bool atNoon;
        bool atNight;
    };
    // Type 2 is night only, type 0 any hour, type 1 day only; pause=1 leaves room for several
    // plays in 3 s when the hour allows.
    const Case cases[] = { { "type=2", false, true }, { "type=0", true, true }, { "type=1", true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AmbientSound birds = Read(std::string("[Birds]\npause=1\n") + c.type + "\n");
        birds.SetState(kAmbientOn, *sound);
        EXPECT_EQ(!Run(birds, 12.0f, 3.0f).empty(), c.atNoon);
        EXPECT_EQ(!Run(birds, 23.0f, 3.0f).empty(), c.atNight);
    }
}

TEST_F(AmbientTimelineTest, ANightLoopFadesOutJustAfterSevenAndComesBackAfterItsPause)
{
    AmbientSound wind = Read("[NightWind]\nloop=true\nfade=2\nplaytime=100\npause=30\ntype=2\n");
    wind.SetState(kAmbientOn, *sound);
    // Starting the loop starts the stream once and fades it in over the fade setting, 2 s.
    wind.Update(0.1f, 6.9f, *sound);
    EXPECT_TRUE(wind.playing);
    EXPECT_EQ(TrackStarts(), 1);
    EXPECT_EQ(Wind().state, Sound::kTrackFadingIn);
    EXPECT_FLOAT_EQ(Wind().duration, 2.0f);

    // 7.0 still counts as night for this night entry, though it is day for the day sound above;
    // only 7.01 ends it.
    wind.Update(0.1f, 7.0f, *sound);
    EXPECT_TRUE(wind.playing);
    EXPECT_EQ(Wind().state, Sound::kTrackFadingIn);
    wind.Update(0.1f, 7.01f, *sound);
    EXPECT_FALSE(wind.playing);
    EXPECT_EQ(Wind().state, Sound::kTrackFadingOut);
    // Stopping at the end of its hours loads the pause, 30 s, into the timer.
    EXPECT_FLOAT_EQ(wind.timer, 30.0f);

    // Back in its hours it waits for its pause before it plays again.
    Run(wind, 22.0f, 29.0f);
    EXPECT_FALSE(wind.playing);
    // 29 s plus 1.1 s passes the 30 s pause, so it plays again.
    Run(wind, 22.0f, 1.1f);
    EXPECT_TRUE(wind.playing);
}

TEST_F(AmbientTimelineTest, ANegativePlayTimePlaysUntilTheHoursEnd)
{
    AmbientSound wind = Read("[NightWind]\nloop=true\nplaytime=-1\npause=5\ntype=2\n");
    wind.SetState(kAmbientOn, *sound);
    // A negative playtime never ends the play by itself: one stream start over 600 s and no fade
    // out.
    Run(wind, 23.0f, 600.0f);
    EXPECT_TRUE(wind.playing);
    EXPECT_TRUE(wind.endless);
    EXPECT_EQ(TrackStarts(), 1);
    EXPECT_NE(Wind().state, Sound::kTrackFadingOut);

    wind.Update(0.1f, 12.0f, *sound);
    EXPECT_FALSE(wind.playing);
    EXPECT_EQ(Wind().state, Sound::kTrackFadingOut);
    // The endless flag stays set after the stop.
    EXPECT_TRUE(wind.endless); // for the life of the entry
}

TEST_F(AmbientTimelineTest, SwitchedOffSoundsStaySilent)
{
    AmbientSound birds = Read("[Birds]\npause=1/2\ntype=0\n");
    AmbientSound wind = Read("[NightWind]\nloop=true\nplaytime=3\npause=1\ntype=0\n");
    birds.SetState(kAmbientOn, *sound);
    wind.SetState(kAmbientOn, *sound);
    // At hour 23 with type 0 both are allowed: the wind starts here and the birds play in their
    // first frame.
    wind.Update(0.1f, 23.0f, *sound);
    EXPECT_EQ(Run(birds, 23.0f, 0.1f).size(), 1u);
    ASSERT_TRUE(wind.playing);
    // Called only to clear the count, so the check after switching off counts only later starts.
    TrackStarts();

    birds.SetState(kAmbientOff, *sound);
    // Switching off stops a playing loop at once with a fade out, without waiting for its
    // playtime.
    wind.SetState(kAmbientOff, *sound);
    EXPECT_FALSE(wind.playing);
    EXPECT_EQ(Wind().state, Sound::kTrackFadingOut);
    // 60 s of updates, far beyond the 3 s playtime and 1 s pause, without any restart.
    for (int frame = 0; frame < 600; ++frame) {
        wind.Update(0.1f, 23.0f, *sound);
    }
    EXPECT_TRUE(Run(birds, 23.0f, 60.0f).empty());
    EXPECT_EQ(TrackStarts(), 0);
    EXPECT_FALSE(wind.playing);

    wind.SetState(kAmbientOn, *sound);
    // Switched on again, it plays on the very next update.
    wind.Update(0.1f, 23.0f, *sound);
    EXPECT_TRUE(wind.playing);
}

} // namespace
} // namespace Country
