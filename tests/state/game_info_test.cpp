/*
 * Checks how GameInfo::GetPlayerInfo finds a player. A profile filed under exactly the given name
 * is returned, and any other name gets the one shared defaultPlayer record. ResetPlayerLookup has
 * to follow every change to profiles, so that a remembered hit or miss is never reused.
 */
#include "state/game_info.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlayerLookupTest : public ::testing::Test {
protected:
    // Each added profile is followed by ResetPlayerLookup, because the lookup keeps what it found
    // last.
    void File(const std::string& name, int score)
    {
        PlayerInfo record(name);
        record.score = score;
        info->profiles.emplace(name, record);
        info->ResetPlayerLookup();
    }
    std::unique_ptr<GameInfo> info = std::make_unique<GameInfo>();
};

TEST_F(PlayerLookupTest, WithoutProfilesEveryNameGivesTheDefaultRecord)
{
    // A miss returns defaultPlayer itself, so the score written through Ann's miss is the score
    // Bo's miss and the record then show.
    info->GetPlayerInfo("Ann").score = 40;
    EXPECT_EQ(&info->GetPlayerInfo("Bo"), &info->defaultPlayer);
    EXPECT_EQ(info->defaultPlayer.score, 40);
    EXPECT_EQ(info->defaultPlayer.name, "");
}

TEST_F(PlayerLookupTest, FindsFiledProfilesAndMissesTheOthersEveryTime)
{
    File("Ann", 1);
    File("Bo", 2);
    struct Case {
        const char* name;
        int score; // -1: the default record
    } cases[] = { { "Ann", 1 }, { "Ann", 1 }, { "Cy", -1 }, { "Cy", -1 }, { "Bo", 2 }, { "", -1 },
        { "Ann", 1 }, { "ann", -1 } };
    // The repeated names check that a remembered hit or miss answers the same as a fresh lookup.
    // "ann" misses, so names match case by case.
    for (const Case& c : cases) {
        PlayerInfo& found = info->GetPlayerInfo(c.name);
        if (c.score < 0) {
            EXPECT_EQ(&found, &info->defaultPlayer) << c.name;
        } else {
            EXPECT_EQ(&found, &info->profiles.at(c.name)) << c.name;
            EXPECT_EQ(found.score, c.score) << c.name;
        }
    }
}

TEST_F(PlayerLookupTest, TheEmptyNameFindsAProfileFiledUnderIt)
{
    File("", 5);
    File("Ann", 1);
    EXPECT_EQ(&info->GetPlayerInfo(""), &info->profiles.at(""));
}

TEST_F(PlayerLookupTest, AResetLookupNeverReturnsARemovedProfile)
{
    File("Ann", 1);
    File("Bo", 2);
    info->GetPlayerInfo("Ann");
    info->profiles.erase("Ann");
    info->ResetPlayerLookup();
    EXPECT_EQ(&info->GetPlayerInfo("Ann"), &info->defaultPlayer);
    // lookupName keeps the name last asked for even after a miss. The File call below has to clear
    // that remembered miss before score 3 can be found.
    EXPECT_TRUE(info->lookupName == "Ann");

    // A miss remembered before a profile was added is forgotten by the reset.
    File("Ann", 3);
    EXPECT_EQ(info->GetPlayerInfo("Ann").score, 3);
}

} // namespace
