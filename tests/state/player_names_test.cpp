#include "state/player_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A name is cut to a number of bytes, never inside a character: a UTF-8
// sequence that the bound falls in goes whole; bytes that are no UTF-8 are
// cut at the bound.
TEST(PlayerNamesTest, NamesAreCutToTheirBytesNeverInsideACharacter)
{
    const struct {
        std::string name;
        size_t bytes;
        std::string cut;
    } cases[] = {
        { "Annabel", 4, "Anna" },
        { "Ann", 3, "Ann" },
        { "Ann", 8, "Ann" },
        { "", 4, "" },
        { "\xc3\x89mile", 1, "" },
        { "\xc3\x89mile", 2, "\xc3\x89" },
        { "a\xe2\x82\xac" "b", 3, "a" },
        { "a\xe2\x82\xac" "b", 4, "a\xe2\x82\xac" },
        { "a\xf0\x9f\x98\x80" "b", 4, "a" },
        { "a\xf0\x9f\x98\x80" "b", 5, "a\xf0\x9f\x98\x80" },
        { std::string(8, '\x80'), 5, std::string(5, '\x80') },
        { "ab" + std::string(6, '\x80'), 6, "ab" + std::string(4, '\x80') },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutPlayerName(c.name, c.bytes), c.cut) << c.name << " " << c.bytes;
    }
}

} // namespace
