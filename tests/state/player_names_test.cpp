#include "state/player_names.h"

#include "state_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace state_test;

// A name is cut by characters, never inside one: a UTF-8 sequence counts
// as one character and stays whole.
TEST(PlayerNamesTest, NamesAreCutByCharactersNeverInsideOne)
{
    const struct {
        std::string name;
        int limit;
        std::string cut;
        int length;
    } cases[] = {
        { "Annabel", 4, "Anna", 7 },
        { "Ann", 3, "Ann", 3 },
        { "Ann", 8, "Ann", 3 },
        { "Ann", 0, "Ann", 3 }, // no limit
        { "\xc3\x89mile Zola", 5, "\xc3\x89mile", 10 },
        { "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", 2, "\xd0\x98\xd0\xb2", 4 },
        { "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 2, "\xe2\x82\xac\xe2\x82\xac", 3 },
        { "a\xf0\x9f\x98\x80" "b", 2, "a\xf0\x9f\x98\x80", 3 },
        { "", 4, "", 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutPlayerName(c.name, c.limit), c.cut) << c.name << " " << c.limit;
        EXPECT_EQ(PlayerNameLength(c.name), c.length) << c.name;
    }
}

class PlayerNameLimitTest : public TempFolderTest {
};

// The limit is the new-player box's own, where its layer gives it; without
// one there is none.
TEST_F(PlayerNameLimitTest, IsTheNewPlayerBoxsOwn)
{
    const struct {
        const char* what;
        const char* layers; // null: no file
        int limit;
    } cases[] = {
        { "the box's limit", "<Layers><Layer name='NewPlayer'><Controls><EditBox name='Name' limit='12'/>"
                             "</Controls></Layer></Layers>", 12 },
        { "another layer's box", "<Layers><Layer name='Other'><Controls><EditBox name='Name' limit='5'/></Controls>"
                                 "</Layer><Layer name='NewPlayer'><Controls><EditBox name='Name' limit='9'/>"
                                 "</Controls></Layer></Layers>", 9 },
        { "no limit", "<Layers><Layer name='NewPlayer'><Controls><EditBox name='Name'/></Controls></Layer></Layers>",
            0 },
        { "a limit below 1", "<Layers><Layer name='NewPlayer'><Controls><EditBox name='Name' limit='0'/></Controls>"
                             "</Layer></Layers>", 0 },
        { "no box", "<Layers><Layer name='NewPlayer'><Controls/></Layer></Layers>", 0 },
        { "not XML", "<Layers", 0 },
        { "no file", nullptr, 0 },
    };
    for (const auto& c : cases) {
        fs::remove(work / "Layers.xml");
        if (c.layers != nullptr) {
            WriteText(work / "Layers.xml", c.layers);
        }
        EXPECT_EQ(ReadNewPlayerNameLimit(kPlayerNameLayerFile), c.limit) << c.what;
    }
}

} // namespace
