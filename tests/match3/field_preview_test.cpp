// The field in the screensaver's preview: when its timer runs out it moves
// the preview to another stage background, but only when the player has more
// than one background on.
#include "tests/match3/field_test_support.h"
#include "tests/state/screensaver_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace fieldtest {
namespace {

// A field test whose screensaver links are a recorder, so each call the field makes to them shows
// up as a line in the recorder's journal.
class FieldPreviewTest : public FieldTest {
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        // Keeps the program's own links and options so TearDown can restore them; otherwise later
        // tests would keep calling into this fixture's recorder after it is destroyed.
        m_linksBefore = gameInfo.screensaverLinks;
        m_optionsBefore = gameInfo.ssOptions;
        gameInfo.screensaverLinks = &links;
        // Stages 1..3 reached.
        Player().stage = 3;
    }
    void TearDown() override
    {
        // Takes the field out of preview mode while the recorder is still in place, before the old
        // links return.
        field->AcceptMessage(Message("SetPreviewSSMode", 0));
        gameInfo.screensaverLinks = m_linksBefore;
        gameInfo.ssOptions = m_optionsBefore;
        FieldTest::TearDown();
    }

    std::vector<std::string> BackgroundChanges() const
    {
        std::vector<std::string> puts;
        // rfind from position 0 matches only at the start of a line, so only lines that begin with
        // "put " are kept.
        std::copy_if(links.journal.begin(), links.journal.end(), std::back_inserter(puts),
            [](const std::string& line) { return line.rfind("put ", 0) == 0; });
        return puts;
    }

    state_test::RecordingScreensaverLinks links;

private:
    ScreensaverLinks* m_linksBefore = nullptr;
    ScreensaverOptions m_optionsBefore;
};

TEST_F(FieldPreviewTest, TheTimerMovesThePreviewOnlyAmongSeveralBackgrounds)
{
    struct Case {
        std::vector<int> enabled; // stages 1..3
        bool changes;
    };
    const Case cases[] = {
        { { 1 }, false },
        { { 2 }, false },
        { { 1, 3 }, true },
        { { 1, 2, 3 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.enabled));
        links.journal.clear();
        // Switches every background off first, so the flags set by one case never carry over into
        // the next.
        std::fill(std::begin(gameInfo.ssOptions.backgroundEnabled), std::end(gameInfo.ssOptions.backgroundEnabled),
            false);
        for (int stage : c.enabled) {
            gameInfo.ssOptions.backgroundEnabled[stage - 1] = true;
        }
        field->AcceptMessage(Message("SetPreviewSSMode", 1));
        // 19.9 s stays just inside the 20 s timer that preview mode sets; the next 0.2 s takes it
        // past.
        field->Update(19.9f);
        EXPECT_TRUE(BackgroundChanges().empty());
        field->Update(0.2f);
        const std::vector<std::string> changes = BackgroundChanges();
        if (!c.changes) {
            EXPECT_TRUE(changes.empty());
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        // To a background that is on.
        const std::string layer = changes[0].substr(changes[0].rfind(' ') + 1);
        ASSERT_EQ(layer.rfind("StageLayer_", 0), 0u) << changes[0];
        // "StageLayer_" is 11 characters, so "StageLayer_3" yields stage 3.
        const int stage = std::stoi(layer.substr(11));
        EXPECT_NE(std::find(c.enabled.begin(), c.enabled.end(), stage), c.enabled.end()) << changes[0];
        EXPECT_EQ(changes[0].rfind("put RunNextBackground ", 0), 0u);
        // Then not again before the next 30 to 60 seconds are over.
        field->Update(29.9f);
        EXPECT_EQ(BackgroundChanges().size(), 1u);
        field->Update(30.2f);
        EXPECT_EQ(BackgroundChanges().size(), 2u);
    }
}

} // namespace
} // namespace fieldtest
