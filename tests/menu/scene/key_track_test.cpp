// The key-stone tracks of the crystal flashes, read from their elements.
#include "menu/scene/key_track.h"

#include "tests/menu/menu_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <vector>

namespace {

TEST(KeyStoneTracksTest, EachKeyStoneFromTheFirstIsOneTrackInOrder)
{
    const tinyxml2::XMLElement& section = menutest::ParseElement(
        "<FlashStone>"
        "<KeyStone><Key x='120' y='200' Height='20'/><Key x='300.5' y='260' Height='12'/>"
        "<Color r='200' b='90'/><Color r='1' g='2' b='3' a='4'/></KeyStone>"
        "<Other/>"
        "<KeyStone><Color r='10' g='20' b='30' a='40'/></KeyStone>"
        "<KeyStone><Key x='abc' y='7'/></KeyStone>"
        "</FlashStone>");
    std::vector<Menu::KeyTrack> tracks(5);
    Menu::ReadKeyStoneTracks(section.FirstChildElement("KeyStone"), tracks);
    ASSERT_EQ(tracks.size(), 3u) << "the list is emptied first; other elements between are passed over";

    // The first "Color" child gives the colour; absent channels stay 255.
    ASSERT_EQ(tracks[0].keys.size(), 2u);
    EXPECT_FLOAT_EQ(tracks[0].keys[1].x, 300.5f);
    EXPECT_FLOAT_EQ(tracks[0].keys[1].y, 260.0f);
    EXPECT_FLOAT_EQ(tracks[0].keys[1].height, 12.0f);
    EXPECT_EQ(tracks[0].color, Color(200, 255, 90, 255));

    // A track without keys keeps its place and its colour.
    EXPECT_TRUE(tracks[1].keys.empty());
    EXPECT_EQ(tracks[1].color, Color(10, 20, 30, 40));

    // Text that is not a number and a missing attribute read 0; no colour
    // child leaves white.
    ASSERT_EQ(tracks[2].keys.size(), 1u);
    EXPECT_FLOAT_EQ(tracks[2].keys[0].x, 0.0f);
    EXPECT_FLOAT_EQ(tracks[2].keys[0].y, 7.0f);
    EXPECT_FLOAT_EQ(tracks[2].keys[0].height, 0.0f);
    EXPECT_EQ(tracks[2].color, Color::White());
}

TEST(KeyStoneTracksTest, NoKeyStoneLeavesAnEmptyList)
{
    std::vector<Menu::KeyTrack> tracks(2);
    Menu::ReadKeyStoneTracks(nullptr, tracks);
    EXPECT_TRUE(tracks.empty());
}

} // namespace
