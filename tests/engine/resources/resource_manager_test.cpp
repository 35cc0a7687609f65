/*
 * Tests BasicResourceManager built over FakeResourceObjects, whose objects write each upload,
 * release, read-ahead and free into one shared ResourceJournal, so each test compares the journal
 * with the lines expected. Resource files are written into a temporary folder and read through
 * LoadResource, loading-progress steps are counted through a global hook, and LogLines catches
 * logged lines. The tests cover group holds, the frame timer pause, lookups, section order,
 * duplicate ids, fonts, unusable files, shutdown and the sound lists read back through the
 * manager.
 */
#include "engine/resources/basic_resource_manager_impl.h"

#include "engine/resources/loading_progress.h"
#include "engine/sound/sound_system.h"
#include "engine/system/hi_res_timer.h"

#include "tests/engine/resources/fake_resource_objects.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Every member must compile for any objects that keep the manager's rules.
template class Core::BasicResourceManager<FakeResourceObjects>;

namespace {

using Lines = std::vector<std::string>;
using TestManager = Core::BasicResourceManager<FakeResourceObjects>;

// Set to zero in each fixture constructor, since the hook and this count outlive any one test.
int s_loadingSteps = 0;
void CountLoadingStep()
{
    ++s_loadingSteps;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    // m_manager is declared after m_journal, so the journal exists when the FakeResourceObjects is
    // built from it; members are destroyed in reverse, so objects freed with the manager still
    // find the journal. The sound tests set a sound system of their own afterwards.
    ResourceManagerTest() : m_manager(FakeResourceObjects(m_journal))
    {
        m_manager.SetSoundSystem(nullptr);
        s_loadingSteps = 0;
        SetLoadingProgressStep(CountLoadingStep);
    }
    // Clears the hook so nothing counts into s_loadingSteps once the fixture is gone.
    ~ResourceManagerTest() override { SetLoadingProgressStep(nullptr); }

    // Loads a resource file made of the body inside "Resources".
    void Load(const std::string& body, const std::string& name = "res.xml")
    {
        // Loading the same name again overwrites the file; another name adds a second file to the
        // same manager.
        WriteWholeFile(m_folder / name, "<Resources>" + body + "</Resources>");
        m_manager.LoadResource(m_folder / name);
    }

    ResourceJournal m_journal;
    TempFolder m_folder;
    LogLines m_log;
    TestManager m_manager;
};

// ---------------------------------------------------------------------------
// Groups

// Three rectangle textures, none uploaded while the file is read.
const char kGroupFile[] = R"(<Textures2D>
    <texture2D id="both" path="both.png" group="Menu" group2="Map" upload="false"/>
    <texture2D id="same" path="same.png" group="Menu" group2="Menu" upload="false"/>
    <texture2D id="map" path="map.png" group="Map" upload="false"/>
</Textures2D>)";

// One call on the manager and the journal lines it must cause, in order.
struct GroupStep {
    const char* action; // "upload group", "release group", "upload id", "release id"
    const char* name;
    Lines expected;
};

struct GroupCase {
    const char* title;
    std::vector<GroupStep> steps;
};

// Lets gtest print the case title in failure messages in place of the raw bytes.
void PrintTo(const GroupCase& c, std::ostream* out)
{
    *out << c.title;
}

class ResourceGroupTest : public ResourceManagerTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ResourceGroupTest, UploadsAndReleasesAsTheGroupsHoldTheEntries)
{
    Load(kGroupFile);
    // Every entry says upload="false", so reading the file uploads nothing.
    ASSERT_EQ(m_journal.Take(), Lines {});
    // Steps run in order on one manager, so each step's lines depend on the holds earlier steps
    // left.
    for (const GroupStep& step : GetParam().steps) {
        const std::string action = step.action;
        if (action == "upload group") {
            m_manager.UploadResourceGroup(step.name);
        } else if (action == "release group") {
            m_manager.ReleaseResourceGroup(step.name);
        } else if (action == "upload id") {
            m_manager.UploadResource(step.name);
        } else {
            m_manager.ReleaseResource(step.name);
        }
        // Take empties the journal, so each step is compared only with what it caused.
        EXPECT_EQ(m_journal.Take(), step.expected) << step.action << " " << step.name;
    }
}

// An entry is uploaded when the first of its groups takes hold of it and released when the last
// hold goes; an id upload or release takes or drops the hold of the entry's first group. "same",
// which names Menu twice, is released by one Menu release. Titles become test names, so each must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rules, ResourceGroupTest,
    ::testing::Values(
        GroupCase { "TheFirstGroupUploadsTheLastReleases",
            {
                { "upload group", "Menu", { "upload texture2D both.png from both.png", "upload texture2D same.png from same.png" } },
                { "upload group", "Map", { "upload texture2D map.png from map.png" } },
                { "release group", "Menu", { "release texture2D same.png" } },
                { "release group", "Map", { "release texture2D both.png", "release texture2D map.png" } },
            } },
        GroupCase { "TheSecondGroupFirstThenTheFirst",
            {
                { "upload group", "Map", { "upload texture2D both.png from both.png", "upload texture2D map.png from map.png" } },
                { "upload group", "Menu", { "upload texture2D same.png from same.png" } },
                { "release group", "Map", { "release texture2D map.png" } },
                { "release group", "Menu", { "release texture2D both.png", "release texture2D same.png" } },
            } },
        GroupCase { "AGroupNeverUploadedReleasesNothing",
            {
                { "release group", "Menu", {} },
                { "release group", "Nowhere", {} },
            } },
        GroupCase { "UploadingAGroupTwiceUploadsOnce",
            {
                { "upload group", "Map", { "upload texture2D both.png from both.png", "upload texture2D map.png from map.png" } },
                { "upload group", "Map", {} },
                { "release group", "Map", { "release texture2D both.png", "release texture2D map.png" } },
                { "release group", "Map", {} },
            } },
        GroupCase { "AnIdActsForItsFirstGroupOnly",
            {
                { "upload group", "Map", { "upload texture2D both.png from both.png", "upload texture2D map.png from map.png" } },
                // Held by its second group only: releasing the id leaves it.
                { "release id", "both", {} },
                { "upload id", "both", {} },
                { "release id", "both", {} },
                { "release group", "Map", { "release texture2D both.png", "release texture2D map.png" } },
                { "upload id", "both", { "upload texture2D both.png from both.png" } },
                { "upload id", "both", {} },
                { "release id", "both", { "release texture2D both.png" } },
            } },
        GroupCase { "UnknownIdsDoNothing",
            {
                { "upload id", "nothing", {} },
                { "release id", "nothing", {} },
            } },
        // An empty second group means none: it is no group named "".
        GroupCase { "NoSecondGroupIsNoGroupOfTheEmptyName",
            {
                { "upload group", "", {} },
                { "release group", "", {} },
            } }),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.title); });

TEST_F(ResourceManagerTest, GroupsWalkTheKindsInTheirOrderAndLeaveStripsAlone)
{
    Load(R"(<BigTextures><bigtexture id="x" path="big.png" upload="false" group="G"/></BigTextures>
            <FrameAnimations><animation id="x" path="seq" upload="false" group="G"/></FrameAnimations>
            <Textures2D><texture2D id="x" path="rect.png" upload="false" group="G"/></Textures2D>
            <Textures><texture id="x" path="plain.png" upload="false" group="G"/></Textures>
            <Animations><animation id="x" texture="#x"/></Animations>)");
    // Clears the journal of reading; nothing was uploaded.
    m_journal.Take();
    m_manager.UploadResourceGroup("G");
    // Groups walk plain textures, rectangle textures, frame sequences and big textures, in that
    // order whatever the document order.
    EXPECT_EQ(m_journal.Take(),
        (Lines { "upload texture plain.png from plain.png", "upload texture2D rect.png from rect.png",
            "upload frames seq from seq", "upload bigtexture big.png from big.png" }));
    // An id is looked up in every kind, so all four objects of id x are released; the strip of the
    // same id is in the default group, not G, and writes nothing.
    m_manager.ReleaseResource("x");
    EXPECT_EQ(m_journal.Take(),
        (Lines { "release texture plain.png", "release texture2D rect.png", "release frames seq",
            "release bigtexture big.png" }));
    m_manager.UploadResource("x");
    // Uploading the id brings all four back.
    EXPECT_EQ(m_journal.Take().size(), 4u);
}

// Reading a group ahead reaches its rectangle textures by either group,
// says whether a group holds each, and holds, uploads or releases nothing.
TEST_F(ResourceManagerTest, AGroupReadAheadReachesItsRectangleTexturesAndChangesNoHold)
{
    Load(kGroupFile);
    // The second file adds a plain texture in Map: reading ahead skips plain textures, yet
    // uploading the group reaches it.
    Load(R"(<Textures><texture id="plain" path="plain.png" upload="false" group="Map"/></Textures>)", "more.xml");
    m_journal.Take();
    m_manager.ReadResourceGroupAhead("Map");
    // Nothing is held yet, so neither line says held; "both" is reached through its second group
    // Map.
    EXPECT_EQ(m_journal.Take(),
        (Lines { "read ahead texture2D both.png from both.png", "read ahead texture2D map.png from map.png" }));
    // "both" is now held by its first group Menu through the id upload.
    m_manager.UploadResource("both");
    m_journal.Take();
    m_manager.ReadResourceGroupAhead("Map");
    EXPECT_EQ(m_journal.Take(),
        (Lines { "read ahead texture2D both.png from both.png, held", "read ahead texture2D map.png from map.png" }));
    // With false as the second argument, held entries are skipped instead of being read with ",
    // held".
    m_manager.ReadResourceGroupAhead("Map", false);
    EXPECT_EQ(m_journal.Take(), (Lines { "read ahead texture2D map.png from map.png" })) << "only those not held";
    // Nothing was held by the reads: the group uploads what it does not
    // hold, but not "both", which its first group holds.
    m_manager.UploadResourceGroup("Map");
    EXPECT_EQ(m_journal.Take(),
        (Lines { "upload texture plain.png from plain.png", "upload texture2D map.png from map.png" }));
    // Map releases what it holds; "both" goes only when the id drops Menu's hold.
    m_manager.ReleaseResourceGroup("Map");
    m_manager.ReleaseResource("both");
    EXPECT_EQ(m_journal.Take(),
        (Lines { "release texture plain.png", "release texture2D map.png", "release texture2D both.png" }));
    // Forgetting what was read reaches the same rectangle textures by
    // either group, and those of no other group.
    m_manager.ForgetResourceGroupAhead("Map");
    EXPECT_EQ(m_journal.Take(),
        (Lines { "forget read ahead texture2D both.png", "forget read ahead texture2D map.png" }));
}

TEST_F(ResourceManagerTest, EntriesUploadedWhileReadAreHeldByTheirGroup)
{
    Load(R"(<Textures2D>
        <texture2D id="now" path="now.png" group="Menu"/>
        <texture2D id="later" path="later.png" group="Menu" upload="false"/>
    </Textures2D>)");
    // An entry uploaded while the file is read counts as held by its group Menu.
    EXPECT_EQ(m_journal.Take(), Lines { "upload texture2D now.png from now.png" });
    // The group uploads only what is not in memory yet, and releases both.
    m_manager.UploadResourceGroup("Menu");
    EXPECT_EQ(m_journal.Take(), Lines { "upload texture2D later.png from later.png" });
    m_manager.ReleaseResourceGroup("Menu");
    EXPECT_EQ(m_journal.Take(), (Lines { "release texture2D later.png", "release texture2D now.png" }));
}

// ---------------------------------------------------------------------------
// The frame timer

class FakeClock : public Platform::Clock {
public:
    // TicksPerSecond is 1000, so ticks are milliseconds; the tests move now by hand.
    int64_t Ticks() override { return now; }
    int64_t TicksPerSecond() override { return 1000; }
    int64_t now = 1000;
};

class FakeAffinity : public Platform::CpuAffinity {
public:
    // Reports a mask of one CPU and ignores pinning.
    uint32_t ProcessMask() override { return 1; }
    void PinCurrentThread(uint32_t) override {}
};

TEST_F(ResourceManagerTest, LoadingTimeNeverEntersTheFrameTime)
{
    Load(kGroupFile);
    FakeClock clock;
    FakeAffinity affinity;
    HiResTimer timer(clock, affinity);
    m_manager.SetFrameTimer(&timer);
    // Every upload and release takes two seconds, and must see the timer paused.
    m_journal.duringLoad = [&] {
        EXPECT_TRUE(timer.IsPaused());
        clock.now += 2000;
    };
    const std::vector<std::function<void()>> operations = {
        [&] { m_manager.UploadResourceGroup("Menu"); },
        [&] { m_manager.ReleaseResourceGroup("Menu"); },
        [&] { m_manager.UploadResource("map"); },
        [&] { m_manager.ReleaseResource("map"); },
    };
    for (size_t i = 0; i < operations.size(); ++i) {
        // Each operation starts a fresh frame: 250 ms pass before it, and the 2000 ms inside each
        // upload or release must not count, so the elapsed time stays 250 / 1000 = 0.25 s.
        timer.Restart();
        clock.now += 250;
        operations[i]();
        // The manager must resume the timer once the operation ends.
        EXPECT_FALSE(timer.IsPaused()) << "operation " << i;
        EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.25f) << "operation " << i;
        EXPECT_FALSE(m_journal.Take().empty()) << "operation " << i;
    }
    // Cleared because the journal outlives the timer and clock the lambda refers to.
    m_journal.duringLoad = nullptr;
}

// ---------------------------------------------------------------------------
// Lookups

TEST_F(ResourceManagerTest, GetTextureDropsTheFirstCharacterWhateverItIs)
{
    Load(R"(<Textures2D>
        <texture2D id="button" path="button.png"/>
        <texture2D id="" path="nameless.png"/>
    </Textures2D>)");
    struct Case {
        std::string argument;
        const char* found; // the object's name, or null for a miss
        const char* logged; // the miss line, or null
    };
    // The first character is dropped whatever it is: "Xbutton" finds button, "##button" looks up
    // "#button", "button" looks up "utton", and "#" finds the entry of the empty id. An empty
    // argument misses although that entry exists, and logs the empty id.
    const Case cases[] = {
        { "#button", "texture2D button.png", nullptr },
        { "Xbutton", "texture2D button.png", nullptr },
        { "##button", nullptr, "Ошибка ResourceManager : Ресурс #button не найден!" },
        { "button", nullptr, "Ошибка ResourceManager : Ресурс utton не найден!" },
        { "#", "texture2D nameless.png", nullptr },
        // Nothing to drop: a miss of the empty id, not a fault.
        { "", nullptr, "Ошибка ResourceManager : Ресурс  не найден!" },
        { "#missing", nullptr, "Ошибка ResourceManager : Ресурс missing не найден!" },
    };
    // Clears whatever loading logged, so only the lookups' lines are compared.
    m_log.Take();
    for (const Case& c : cases) {
        FakeRectangleTexture* texture = m_manager.GetTexture(c.argument);
        const Lines logged = m_log.Take();
        if (c.found != nullptr) {
            ASSERT_NE(texture, nullptr) << c.argument;
            EXPECT_EQ(texture->name, c.found);
            EXPECT_EQ(logged, Lines {}) << c.argument;
        } else {
            EXPECT_EQ(texture, nullptr) << c.argument;
            EXPECT_EQ(logged, Lines { c.logged }) << c.argument;
        }
    }
}

TEST_F(ResourceManagerTest, FindResourceLooksInTheMapItIsGiven)
{
    Load(R"(<Textures2D><texture2D id="chip" path="chip.png"/></Textures2D>
            <Animations><animation id="chip" texture="#chip"/></Animations>
            <FrameAnimations><animation id="fish0" path="fish\" upload="false"/></FrameAnimations>)");
    m_log.Take();
    // FindResource searches only the map it is given, so "chip" is found among strips but not
    // among frame sequences.
    FakeStripAnimation* strip = m_manager.FindResource(m_manager.GetStripAnimations(), "chip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->name, "strip chip");
    // A strip names its texture by "#id" and shares the entry's object.
    EXPECT_EQ(strip->texture, m_manager.GetTexture("#chip"));
    FakeFrameSequence* frames = m_manager.FindResource(m_manager.GetFrameSequences(), "fish0");
    ASSERT_NE(frames, nullptr);
    // A frame sequence is named by its path, backslash included.
    EXPECT_EQ(frames->name, "frames fish\\");
    EXPECT_EQ(m_manager.FindResource(m_manager.GetFrameSequences(), "chip"), nullptr);
    // Only the frame sequence miss logs, with the same line that GetTexture gives.
    EXPECT_EQ(m_log.Take(), Lines { "Ошибка ResourceManager : Ресурс chip не найден!" });
}

// ---------------------------------------------------------------------------
// Reading resource files

TEST_F(ResourceManagerTest, SectionsAreReadInTheirOwnOrderWhateverTheDocumentOrder)
{
    // The strip needs its texture, which a later section of the document
    // declares; only the first section of a name counts.
    Load(R"(<Animations><animation id="walk" texture="#walker"/></Animations>
            <Textures2D><texture2D id="walker" path="walker.png" upload="false"/></Textures2D>
            <Textures2D><texture2D id="second" path="second.png" upload="false"/></Textures2D>)");
    EXPECT_NE(m_manager.FindResource(m_manager.GetStripAnimations(), "walk"), nullptr);
    EXPECT_EQ(m_manager.GetRectangleTextures().count("second"), 0u);
}

TEST_F(ResourceManagerTest, EntriesKeepTheirPathAndGroups)
{
    Load(R"(<Textures><texture id="t" path="a\t.png" group="Menu" group2="Map" upload="false"/></Textures>
            <Textures2D><texture2D id="r" path="a\r.png" group="Menu" group2="Map" upload="false"/>
                        <texture2D id="d" path="d.png" upload="false"/></Textures2D>
            <Animations><animation id="s" texture="#r" group="Menu"/></Animations>)");
    const auto& texture = m_manager.GetTextures().at("t");
    EXPECT_EQ(texture.path, "a\\t.png");
    EXPECT_EQ(texture.group, "Menu");
    EXPECT_EQ(texture.group2, ""); // a plain texture has no second group
    const auto& rectangle = m_manager.GetRectangleTextures().at("r");
    EXPECT_EQ(rectangle.group, "Menu");
    EXPECT_EQ(rectangle.group2, "Map");
    const auto& defaults = m_manager.GetRectangleTextures().at("d");
    // Without a group attribute the group is "Common" and the second group is empty.
    EXPECT_EQ(defaults.group, "Common");
    EXPECT_EQ(defaults.group2, "");
    const auto& strip = m_manager.GetStripAnimations().at("s");
    // A strip has no path attribute and its entry keeps "None"; its group is "Common" although the
    // element says Menu.
    EXPECT_EQ(strip.path, "None");
    EXPECT_EQ(strip.group, "Common");
}

struct StepCase {
    const char* title;
    const char* body;
    int steps;
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.title;
}

class LoadingStepTest : public ResourceManagerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LoadingStepTest, EachKindTakesItsLoadingSteps)
{
    Load(GetParam().body);
    EXPECT_EQ(s_loadingSteps, GetParam().steps);
}

// One step for each named font, uploaded texture or rectangle texture, big texture or frame
// sequence whether uploaded or not, strip that makes an object, and sample. Tracks, nameless fonts
// and elements skipped for a missing path or id take none. "1" counts as upload and "no" does not;
// Mixed gives 2 samples + 3 fonts = 5, and an uploaded duplicate still counts, so two entries of
// id t give 2.
INSTANTIATE_TEST_SUITE_P(Kinds, LoadingStepTest,
    ::testing::Values(StepCase { "Font", R"(<Fonts><font name="arial"/></Fonts>)", 1 },
        StepCase { "FontWithoutName", R"(<Fonts><font scale="2"/></Fonts>)", 0 },
        StepCase { "TextureUploaded", R"(<Textures><texture id="t" path="t.png"/></Textures>)", 1 },
        StepCase { "TextureNotUploaded", R"(<Textures><texture id="t" path="t.png" upload="false"/></Textures>)", 0 },
        StepCase { "TextureWithoutPath", R"(<Textures><texture id="t"/></Textures>)", 0 },
        StepCase { "Texture2DUploaded", R"(<Textures2D><texture2D id="t" path="t.png" upload="1"/></Textures2D>)", 1 },
        StepCase { "Texture2DNotUploaded",
            R"(<Textures2D><texture2D id="t" path="t.png" upload="no"/></Textures2D>)", 0 },
        StepCase { "Texture2DWithoutId", R"(<Textures2D><texture2D path="t.png"/></Textures2D>)", 0 },
        StepCase { "BigTextureUploaded", R"(<BigTextures><bigtexture id="b" path="b.png"/></BigTextures>)", 1 },
        StepCase { "BigTextureNotUploaded",
            R"(<BigTextures><bigtexture id="b" path="b.png" upload="false"/></BigTextures>)", 1 },
        StepCase { "FrameSequenceNotUploaded",
            R"(<FrameAnimations><animation id="f" path="f" upload="false"/></FrameAnimations>)", 1 },
        StepCase { "Strip", R"(<Textures2D><texture2D id="t" path="t.png" upload="false"/></Textures2D>
                               <Animations><animation id="s" texture="#t"/></Animations>)", 1 },
        StepCase { "StripThatMakesNoObject", R"(<Animations><animation id="s" texture="#none"/></Animations>)", 0 },
        StepCase { "Sample", R"(<Sounds><sample id="s" path="s.wav"/></Sounds>)", 1 },
        StepCase { "Track", R"(<Sounds><track id="t" path="t.ogg"/></Sounds>)", 0 },
        StepCase { "Mixed", R"(<Sounds><track id="t" path="t.ogg"/><sample id="a" path="a.wav"/>
                                       <sample id="b" path="b.wav"/></Sounds>
                               <Fonts><font name="a"/><font name="b"/><font name="c"/></Fonts>)", 5 },
        StepCase { "DuplicateUploadedStillCounts", R"(<Textures2D><texture2D id="t" path="1.png"/>
                                                                 <texture2D id="t" path="2.png"/></Textures2D>)", 2 }),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.title); });

struct DuplicateCase {
    const char* kind;
    const char* body; // two entries of the id "d": first from 1, then from 2
    const char* first;
    const char* second;
};

// Lets gtest print the kind in failure messages.
void PrintTo(const DuplicateCase& c, std::ostream* out)
{
    *out << c.kind;
}

class DuplicateIdTest : public ResourceManagerTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateIdTest, TheFirstEntryStaysAndTheNewObjectIsFreed)
{
    Load(GetParam().body);
    // The duplicate's object is made and then freed, while the first object is never freed.
    const Lines journal = m_journal.Take();
    EXPECT_NE(std::find(journal.begin(), journal.end(), std::string("free ") + GetParam().second), journal.end())
        << GetParam().kind;
    EXPECT_EQ(std::find(journal.begin(), journal.end(), std::string("free ") + GetParam().first), journal.end())
        << GetParam().kind;
    // The first entry keeps its own group, not the duplicate's.
    m_manager.UploadResourceGroup("Second");
    EXPECT_EQ(m_journal.Take(), Lines {}) << GetParam().kind;
    m_manager.UploadResourceGroup("First");
    const Lines uploads = m_journal.Take();
    if (std::string(GetParam().kind) != "strip") {
        // "from 1" is the kept entry's path.
        EXPECT_EQ(uploads, Lines { std::string("upload ") + GetParam().first + " from 1" }) << GetParam().kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DuplicateIdTest,
    ::testing::Values(
        DuplicateCase { "texture", R"(<Textures><texture id="d" path="1" group="First" upload="false"/>
                                                 <texture id="d" path="2" group="Second" upload="false"/></Textures>)",
            "texture 1", "texture 2" },
        DuplicateCase { "texture2D", R"(<Textures2D><texture2D id="d" path="1" group="First" upload="false"/>
                                         <texture2D id="d" path="2" group="Second" upload="false"/></Textures2D>)",
            "texture2D 1", "texture2D 2" },
        DuplicateCase { "bigtexture", R"(<BigTextures><bigtexture id="d" path="1" group="First" upload="false"/>
                                          <bigtexture id="d" path="2" group="Second" upload="false"/></BigTextures>)",
            "bigtexture 1", "bigtexture 2" },
        DuplicateCase { "frames", R"(<FrameAnimations><animation id="d" path="1" group="First" upload="false"/>
                                       <animation id="d" path="2" group="Second" upload="false"/></FrameAnimations>)",
            "frames 1", "frames 2" }),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.kind); });

TEST_F(ResourceManagerTest, ADuplicateStripIsFreedAndTheFirstKept)
{
    Load(R"(<Textures2D><texture2D id="a" path="a.png"/><texture2D id="b" path="b.png"/></Textures2D>
            <Animations><animation id="s" texture="#a"/><animation id="s" texture="#b"/></Animations>)");
    const Lines journal = m_journal.Take();
    // The duplicate strip is freed once, and the kept strip still points at the texture of "a",
    // not "b".
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "free strip s"), 1);
    FakeStripAnimation* strip = m_manager.FindResource(m_manager.GetStripAnimations(), "s");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->texture, m_manager.GetTexture("#a"));
}

TEST_F(ResourceManagerTest, ADuplicateDeclaredForUploadUploadsTheFirstEntry)
{
    Load(R"(<Textures2D><texture2D id="d" path="1" upload="false"/><texture2D id="d" path="2"/></Textures2D>)");
    // The duplicate asks for upload, so the kept entry, path 1, is uploaded although its own
    // element says upload="false"; the duplicate's object is freed first.
    EXPECT_EQ(m_journal.Take(), (Lines { "free texture2D 2", "upload texture2D 1 from 1" }));
}

TEST_F(ResourceManagerTest, FontsGoToTheDeviceWithTheirSettings)
{
    Load(R"(<Fonts>
        <font name="plain"/>
        <font name="full" texturePrint="true" scale="0.5" track="1.5" spaceSize="7"/>
        <font name="one" texturePrint="1"/>
        <font name="capital" texturePrint="True"/>
        <font texturePrint="true"/>
    </Fonts>)");
    const std::vector<Core::FontDeclaration>& fonts = m_manager.GetObjects().fonts;
    // The font without a name is skipped, leaving four.
    ASSERT_EQ(fonts.size(), 4u);
    EXPECT_EQ(fonts[0].name, "plain");
    EXPECT_FALSE(fonts[0].texturePrint);
    // The defaults are scale 1, track 2, spaceSize -100 and no pixel copy.
    EXPECT_FLOAT_EQ(fonts[0].scale, 1.0f);
    EXPECT_FLOAT_EQ(fonts[0].track, 2.0f);
    EXPECT_EQ(fonts[0].spaceSize, -100);
    EXPECT_TRUE(fonts[1].texturePrint);
    EXPECT_FLOAT_EQ(fonts[1].scale, 0.5f);
    EXPECT_FLOAT_EQ(fonts[1].track, 1.5f);
    EXPECT_EQ(fonts[1].spaceSize, 7);
    // Only the exact "true" keeps a pixel copy.
    EXPECT_FALSE(fonts[2].texturePrint);
    EXPECT_FALSE(fonts[3].texturePrint);
    // Fonts go to the objects and make no textures in the manager.
    EXPECT_TRUE(m_manager.GetTextures().empty());
}

struct MalformedCase {
    const char* title;
    const char* contents; // null: no file
    bool logged;
};

// Lets gtest print the title in failure messages.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.title;
}

class MalformedResourceFileTest : public ResourceManagerTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedResourceFileTest, LoadsNothingAndSaysWhyWhenTheFileIsUnusable)
{
    const std::string path = m_folder / "broken.xml";
    if (GetParam().contents != nullptr) {
        WriteWholeFile(path, GetParam().contents);
    }
    m_manager.LoadResource(path);
    EXPECT_TRUE(m_manager.GetTextures().empty());
    EXPECT_TRUE(m_manager.GetRectangleTextures().empty());
    EXPECT_TRUE(m_manager.GetStripAnimations().empty());
    EXPECT_TRUE(m_manager.GetFrameSequences().empty());
    EXPECT_TRUE(m_manager.GetBigTextures().empty());
    // No step is counted for any of these files.
    EXPECT_EQ(s_loadingSteps, 0);
    const Lines logged = m_log.Take();
    if (GetParam().logged) {
        ASSERT_EQ(logged.size(), 1u);
        // rfind at 0 checks that the line starts with the prefix and path; the rest of it may
        // vary.
        EXPECT_EQ(logged[0].rfind("Can't load resource file : " + path, 0), 0u) << logged[0];
    } else {
        EXPECT_EQ(logged, Lines {});
    }
}

// Files that are missing, empty, not XML, unclosed, or whose root is not Resources give one line;
// a readable file whose elements lack attributes or whose sections hold the wrong elements loads
// nothing without a word.
INSTANTIATE_TEST_SUITE_P(Files, MalformedResourceFileTest,
    ::testing::Values(MalformedCase { "Missing", nullptr, true },
        MalformedCase { "Empty", "", true },
        MalformedCase { "NotXml", "Resources: yes", true },
        MalformedCase { "Unclosed", "<Resources><Textures2D><texture2D id=\"a\" path=\"a.png\"/>", true },
        MalformedCase { "OtherRoot", "<Layers><Textures2D><texture2D id=\"a\" path=\"a.png\"/></Textures2D></Layers>",
            true },
        // Elements without what they need are skipped without a word.
        MalformedCase { "ElementsWithoutRequiredAttributes",
            "<Resources><Textures><texture path=\"a.png\"/><texture id=\"b\"/></Textures>"
            "<Textures2D><texture2D/></Textures2D><BigTextures><bigtexture id=\"c\"/></BigTextures>"
            "<Animations><animation texture=\"#a\"/></Animations>"
            "<FrameAnimations><animation path=\"f\"/></FrameAnimations></Resources>",
            false },
        MalformedCase { "SectionsOfTheWrongElements",
            "<Resources><Textures><texture2D id=\"a\" path=\"a.png\"/></Textures>"
            "<Animations><frames id=\"s\"/></Animations></Resources>",
            false }),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.title); });

// ---------------------------------------------------------------------------
// The list of uploaded resources and shutdown

class HeldResourcesTest : public ResourceManagerTest {
protected:
    // Textures held by their group ("plain", "held", "alpha"), left out of
    // memory ("idle") and held by their second group only ("second"), and a
    // frame sequence.
    void LoadHeldAndIdle()
    {
        Load(R"(<Textures><texture id="plain" path="p.png"/><texture id="idle" path="i.png" upload="false"/></Textures>
                <Textures2D>
                    <texture2D id="held" path="h.png"/>
                    <texture2D id="alpha" path="a.png"/>
                    <texture2D id="second" path="s.png" group="A" group2="B" upload="false"/>
                </Textures2D>
                <FrameAnimations><animation id="seq" path="f"/></FrameAnimations>)");
        // B is the second group of "second", so it is uploaded and held by B only; the others
        // without a group are held by Common.
        m_manager.UploadResourceGroup("B");
    }
};

TEST_F(HeldResourcesTest, ResourceWriteInfoListsWhatTheGroupsHold)
{
    LoadHeldAndIdle();
    m_log.Take();
    m_manager.ResourceWriteInfo();
    // Only textures and rectangle textures held by their first group are listed, here in id order
    // across both kinds; "second", held only by B, and the frame sequence are left out.
    EXPECT_EQ(m_log.Take(),
        (Lines { "", "Uploaded resources:", "", "alpha", "held", "plain",
            "---------------------------------------------------------------------", "" }));
}

TEST_F(HeldResourcesTest, DestroyAllReleasesHeldTexturesAndFreesThem)
{
    LoadHeldAndIdle();
    m_journal.Take();
    m_manager.DestroyAll();
    // A texture held only by its second group is freed without a release.
    EXPECT_EQ(m_journal.Take(),
        (Lines { "free texture i.png", "release texture p.png", "free texture p.png", "release texture2D a.png",
            "free texture2D a.png", "release texture2D h.png", "free texture2D h.png", "free texture2D s.png" }));
    m_log.Take();
    // After DestroyAll the rectangle entries are gone, so the lookup misses and logs one line.
    EXPECT_EQ(m_manager.GetTexture("#held"), nullptr);
    EXPECT_EQ(m_log.Take().size(), 1u);
    // Frame sequences stay as they are.
    EXPECT_NE(m_manager.FindResource(m_manager.GetFrameSequences(), "seq"), nullptr);
    m_manager.ReleaseResource("seq");
    // The sequence is still uploaded and releases as before.
    EXPECT_EQ(m_journal.Take(), Lines { "release frames f" });
}

// A class-wide pointer kept into the resources, as the game's caches keep them.
const void* g_keptHeld = nullptr;
int g_forgetCalls = 0;

void ForgetKeptHeld()
{
    g_keptHeld = nullptr;
    ++g_forgetCalls;
}

TEST_F(HeldResourcesTest, DestroyAllLetsTheKeptPointersGoOnceAndForgetsTheAsking)
{
    LoadHeldAndIdle();
    g_keptHeld = m_manager.GetTexture("#held");
    g_forgetCalls = 0;
    m_manager.ForgetOnDestroy(&ForgetKeptHeld);
    // Registering the same function twice keeps it once.
    m_manager.ForgetOnDestroy(&ForgetKeptHeld);
    m_manager.DestroyAll();
    EXPECT_EQ(g_keptHeld, nullptr);
    EXPECT_EQ(g_forgetCalls, 1) << "asked twice, told once";

    // The next run keeps its own pointer and asks again; nobody who did not
    // ask is told.
    LoadHeldAndIdle();
    g_keptHeld = m_manager.GetTexture("#held");
    m_manager.DestroyAll();
    // The first DestroyAll cleared the registration, so this pointer stays set.
    EXPECT_NE(g_keptHeld, nullptr);
    EXPECT_EQ(g_forgetCalls, 1);
    // Reset so the pointer into freed objects does not reach other tests.
    g_keptHeld = nullptr;
}

// ---------------------------------------------------------------------------
// Sounds

class ResourceSoundTest : public ResourceManagerTest {
protected:
    ResourceSoundTest()
    {
        // The sound system owns the output; m_output is kept to read the recorded calls and is
        // valid while m_sound lives.
        auto output = std::make_unique<RecordingAudioOutput>();
        m_output = output.get();
        m_sound = std::make_unique<Sound::SoundSystemImpl>(std::move(output));
        // Replaces the nullptr set by ResourceManagerTest.
        m_manager.SetSoundSystem(m_sound.get());
    }

    RecordingAudioOutput* m_output = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> m_sound;
};

TEST_F(ResourceSoundTest, SamplesGetTheirSettingsOrTheDefaults)
{
    Load(R"(<Sounds>
        <sample id="plain" path="plain.wav"/>
        <sample id="full" path="a.wav;b.wav" mix="5" volumeFactor="0.5" freqFactor="1.25"
                freqFactorVariation="0.1" pan="-30"/>
    </Sounds>)");
    // Paths get "sound/" in front, a path list split at ";" makes one load for each variant, and
    // mix defaults to 2.
    EXPECT_EQ(m_output->Take(),
        (Lines { "SampleLoad(sound/plain.wav,2)", "SampleLoad(sound/a.wav,5)", "SampleLoad(sound/b.wav,5)" }));
    const Sound::SoundSample* plain = m_sound->FindSample("plain");
    ASSERT_NE(plain, nullptr);
    // The defaults are volume 1, frequency factor -1, variation 0 and pan -101.
    EXPECT_FLOAT_EQ(plain->volumeFactor, 1.0f);
    EXPECT_FLOAT_EQ(plain->freqFactor, -1.0f);
    EXPECT_FLOAT_EQ(plain->freqFactorVariation, 0.0f);
    EXPECT_EQ(plain->pan, -101);
    const Sound::SoundSample* full = m_sound->FindSample("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->variants.size(), 2u);
    EXPECT_FLOAT_EQ(full->volumeFactor, 0.5f);
    EXPECT_FLOAT_EQ(full->freqFactor, 1.25f);
    EXPECT_FLOAT_EQ(full->freqFactorVariation, 0.1f);
    EXPECT_EQ(full->pan, -30);
}

TEST_F(ResourceSoundTest, TracksTakeTheirVolumeClassFromTheirFlags)
{
    Load(R"(<Sounds>
        <track id="music" path="m.ogg"/>
        <track id="effect" path="e.ogg" useSoundVolume="true" tag="Menu" scaleVolume="0.5"/>
        <track id="wind" path="w.ogg" useEnvVolume="1"/>
        <track id="both" path="b.ogg" useSoundVolume="true" useEnvVolume="true"/>
    </Sounds>)");
    struct Case {
        const char* id;
        int volumeClass;
    };
    // No flag gives the music class, useSoundVolume the sound class, useEnvVolume the environment
    // class, and with both the sound class wins; "1" counts as true here.
    for (const Case& c : { Case { "music", Sound::kMusicClass }, Case { "effect", Sound::kSoundClass },
             Case { "wind", Sound::kEnvironmentClass }, Case { "both", Sound::kSoundClass } }) {
        const Sound::SoundTrack* track = m_sound->FindTrack(c.id);
        ASSERT_NE(track, nullptr) << c.id;
        EXPECT_EQ(track->volumeClass, c.volumeClass) << c.id;
    }
    // Without tag or scaleVolume a track gets tag "Common" and scale 1.
    EXPECT_EQ(m_sound->FindTrack("music")->tag, "Common");
    EXPECT_FLOAT_EQ(m_sound->FindTrack("music")->scale, 1.0f);
    EXPECT_EQ(m_sound->FindTrack("effect")->tag, "Menu");
    EXPECT_FLOAT_EQ(m_sound->FindTrack("effect")->scale, 0.5f);
}

// The working folder is the test's own while it lives.
class WorkingFolder {
public:
    // Changes the process's current directory and puts the previous one back on destruction.
    explicit WorkingFolder(const std::string& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

TEST_F(ResourceSoundTest, ReloadReadsTheSoundListsAgainThroughTheManager)
{
    // Reload reads its lists by file name alone, so they are looked up in the test's folder.
    WorkingFolder here(m_folder.Path());
    WriteWholeFile(m_folder / "Sound.xml", R"(<Resources><Sounds><sample id="click" path="click.wav"/></Sounds></Resources>)");
    WriteWholeFile(m_folder / "Music.xml", R"(<Resources><Sounds><track id="theme" path="theme.ogg"/></Sounds></Resources>)");
    WriteWholeFile(m_folder / "SoundBonusEffects.xml",
        R"(<Resources><Sounds><sample id="bonus" path="bonus.wav"/></Sounds></Resources>)");
    // Reload loads its lists through the manager, which must be set first.
    m_sound->SetListLoader(&m_manager);
    m_sound->AddSample("old", "old.wav", 1, 1.0f, 1.0f, 0.0f, 0);
    // Reload drops the sample added by hand and rebuilds from Sound.xml, SoundBonusEffects.xml and
    // Music.xml.
    m_sound->Reload();
    EXPECT_EQ(m_sound->FindSample("old"), nullptr);
    EXPECT_NE(m_sound->FindSample("click"), nullptr);
    EXPECT_NE(m_sound->FindSample("bonus"), nullptr);
    ASSERT_NE(m_sound->FindTrack("theme"), nullptr);
    // A track from Music.xml with no flags takes the music class.
    EXPECT_EQ(m_sound->FindTrack("theme")->volumeClass, Sound::kMusicClass);
}

} // namespace
