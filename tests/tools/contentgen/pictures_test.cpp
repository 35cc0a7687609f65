// The generated pictures in the build tree's data folder, checked against how
// the game places and loads them.

#include "tests/engine/render/image_test_support.h"
#include "tests/tools/contentgen/file_readers.h"

#include "engine/render/image_loader.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using namespace ContentGenTest;

const std::string kData = TestPaths::BuiltDataFolder();
const std::string kSides = kData + "/Textures/Widescreen/";

Image Read(const std::string& path)
{
    Image image;
    EXPECT_TRUE(DecodePicture(path, image)) << path;
    return image;
}

TEST(CursorPictureTest, HotSpotsLieOnThePointersTip)
{
    enum class Tip { ArrowCorner, Fingertip };
    struct Case {
        const char* file;
        int x, y;
        Tip tip;
    } cases[] = {
        { "Textures/cur_normal.png", 1, 1, Tip::ArrowCorner },
        { "Textures/cur_active.png", 12, 0, Tip::Fingertip },
        { "Textures/cur_press.png", 13, 1, Tip::Fingertip },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Image image = Read(kData + "/" + c.file);
        ASSERT_GT(image.width, c.x);
        ASSERT_GT(image.height, c.y);
        EXPECT_GE(Alpha(image, c.x, c.y), 250) << "the hot spot is not on the pointer";
        for (int y = 0; y < c.y; ++y) {
            for (int x = 0; x < image.width; ++x) {
                EXPECT_LT(Alpha(image, x, y), 128) << "pointer ink above the hot spot at " << x << "," << y;
            }
        }
        if (c.tip == Tip::ArrowCorner) {
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < c.x; ++x) {
                    EXPECT_LT(Alpha(image, x, y), 128) << "arrow ink left of the tip at " << x << "," << y;
                }
            }
        } else {
            int sum = 0;
            int count = 0;
            for (int x = 0; x < image.width; ++x) {
                if (Alpha(image, x, c.y) >= 128) {
                    sum += x;
                    ++count;
                }
            }
            ASSERT_GT(count, 0);
            EXPECT_NEAR(static_cast<double>(sum) / count, c.x, 1.0) << "the hot spot is not mid-fingertip";
        }
    }
}

TEST(PictureFilesTest, TheGamesLoaderTakesEveryPicture)
{
    const imagetest::ErrorCapture errors;
    const OwnedDecodeBuffers buffers;
    std::set<std::string> kinds;
    for (const std::string& file : ListFiles(kData)) {
        const std::string extension = file.substr(file.find_last_of('.') + 1);
        if (extension != "png" && extension != "jpg" && extension != "tga") {
            continue;
        }
        SCOPED_TRACE(file);
        kinds.insert(extension);
        PictureRecord record;
        ImageLoader loader(record, kData + "/" + file, buffers.View());
        EXPECT_TRUE(loader.Load());
        EXPECT_EQ(record.bytesPerPixel, 4);
        if (file.rfind("Textures/", 0) == 0) {
            // Textures are padded to powers of two inside the same buffers;
            // font pictures are used as they are.
            EXPECT_TRUE(ImageLoader::PadToPowerOfTwo(record, buffers.View(), file));
        }
        if (extension == "jpg") {
            Image image;
            int components = 0;
            DecodeJpeg(kData + "/" + file, image, &components);
            EXPECT_EQ(components, 3) << "the game widens only colour JPEG pictures";
        }
    }
    EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front().first << ": " << errors.Lines().front().second;
    // Every decoder of the game gets a picture to read.
    EXPECT_EQ(kinds, (std::set<std::string> { "jpg", "png", "tga" }));
}

TEST(WideScreenPictureTest, SideStripsFillTheMargins)
{
    // A strip is drawn from 157 points outside the play area's edge to 13
    // points inside it, over the whole height; on a 16:9 screen the margin is
    // 133 points wide.
    const char* names[] = { "widescreen", "ws_levels", "ws_menu", "ws_klv", "ws_mult", "ws_store",
        "ws_match3", "ws_ispy", "ws_common", "ws_map" };
    for (const char* name : names) {
        for (const char* side : { "_left.png", "_right.png" }) {
            SCOPED_TRACE(std::string(name) + side);
            const Image image = Read(kSides + name + side);
            EXPECT_EQ(image.height, 600);
            EXPECT_GE(image.width, 157 + 13);
            EXPECT_TRUE(image.IsOpaque());
        }
    }
    for (const char* single : { "ws_levels.png", "ws_menu.png", "ws_common.jpg" }) {
        SCOPED_TRACE(single);
        Read(kSides + single);
    }
}

TEST(WideScreenPictureTest, LoadingSidesLeaveThePlayAreaClear)
{
    // The loading sides are drawn at their texture width, scaled across by
    // 0.71684587, the left one moved 173 and the right one 556 texture
    // columns, in points of the 800-point play area.
    const double scale = 0.71684587;
    const Image left = Read(kSides + "ws_loading_left.png");
    const Image right = Read(kSides + "ws_loading_right.png");
    auto leftPoint = [&](int column) { return scale * (column + 0.5 - 173.0); };
    auto rightPoint = [&](int column) { return scale * (column + 0.5 + 556.0); };

    // On the play area nothing shows; on the 16:9 margins (133 points each
    // side) beyond the 13-point rim everything does.
    for (int x = 0; x < left.width; ++x) {
        for (int y = 0; y < left.height; ++y) {
            if (leftPoint(x) >= 0.0) {
                ASSERT_EQ(Alpha(left, x, y), 0) << x << "," << y;
            } else if (leftPoint(x) <= -13.0) {
                ASSERT_EQ(Alpha(left, x, y), 255) << x << "," << y;
            }
        }
    }
    for (int x = 0; x < right.width; ++x) {
        for (int y = 0; y < right.height; ++y) {
            if (rightPoint(x) < 800.0) {
                ASSERT_EQ(Alpha(right, x, y), 0) << x << "," << y;
            } else if (rightPoint(x) >= 813.0) {
                ASSERT_EQ(Alpha(right, x, y), 255) << x << "," << y;
            }
        }
    }
    EXPECT_GE(rightPoint(right.width - 1), 933.0) << "the right side stops short of a 16:9 screen's edge";

    // They fill their textures' height, which is drawn 569 × 1080 / (height of
    // ws_common) points tall: at least the screen's 600.
    EXPECT_EQ(ImageLoader::PowerOfTwoSide(left.height), left.height);
    EXPECT_EQ(ImageLoader::PowerOfTwoSide(right.height), right.height);
    const Image common = Read(kSides + "ws_common.jpg");
    ASSERT_GT(common.height, 0);
    EXPECT_GE(569.0 * 1080.0 / common.height, 600.0);
}

TEST(CrossPictureTest, BackgroundsCoverTheWipe)
{
    const std::string cross = kData + "/Textures/Cross/";
    const Image narrow = Read(cross + "cross_background.jpg");
    EXPECT_EQ(narrow.width, 800);
    EXPECT_EQ(narrow.height, 600);
    // The wide frame uses the middle (screen width + 1) columns: enough for a
    // 21:9 screen, 1401 points at 600 points tall.
    const Image wide = Read(cross + "cross_background_wide.jpg");
    EXPECT_GE(wide.width, 1401);
}

TEST(CrossPictureTest, RingsAreCentredAndSeeThrough)
{
    // The rings spin about the middle of their pictures; the middle ring
    // shows through the hole of the big one.
    struct Case {
        const char* file;
        bool hollow;
    } cases[] = { { "cross_big_cycle.tga", true }, { "cross_middle_cycle.png", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Image ring = Read(kData + "/Textures/Cross/" + c.file);
        ASSERT_GT(ring.width, 0);
        int x0 = ring.width, y0 = ring.height, x1 = -1, y1 = -1;
        for (int y = 0; y < ring.height; ++y) {
            for (int x = 0; x < ring.width; ++x) {
                if (Alpha(ring, x, y) >= 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        ASSERT_GE(x1, 0);
        EXPECT_NEAR((x0 + x1 + 1) / 2.0, ring.width / 2.0, 1.0);
        EXPECT_NEAR((y0 + y1 + 1) / 2.0, ring.height / 2.0, 1.0);
        EXPECT_EQ(Alpha(ring, 0, 0), 0);
        EXPECT_EQ(Alpha(ring, ring.width / 2, ring.height / 2) == 0, c.hollow);
    }
}

TEST(ParticlePictureTest, TheSparkFadesOutFromItsMiddle)
{
    const Image spark = Read(kData + "/textures/Particles/spark.png");
    ASSERT_EQ(spark.width, 32);
    ASSERT_EQ(spark.height, 32);
    EXPECT_GE(Alpha(spark, 16, 16), 240);
    EXPECT_LT(Alpha(spark, 16, 24), Alpha(spark, 16, 18));
    EXPECT_EQ(Alpha(spark, 0, 0), 0);
    EXPECT_EQ(Alpha(spark, 31, 31), 0);
}

TEST(ParticlePictureTest, TheSectorRayFadesOnEverySideAndShinesWhereTheRaysBegin)
{
    // The sun's rays draw it from a fifth of its width on; the main menu's
    // sparks draw the whole picture into a square, whose edges must not show.
    const Image ray = Read(kData + "/Textures/Match3/sector_ray.png");
    ASSERT_EQ(ray.width, 128);
    ASSERT_EQ(ray.height, 16);
    for (int y = 0; y < ray.height; ++y) {
        EXPECT_LE(Alpha(ray, 0, y), 8) << y;
        EXPECT_LE(Alpha(ray, ray.width - 1, y), 8) << y;
    }
    for (int x = 0; x < ray.width; ++x) {
        EXPECT_LE(Alpha(ray, x, 0), 40) << x;
        EXPECT_LE(Alpha(ray, x, ray.height - 1), 40) << x;
    }
    EXPECT_GE(Alpha(ray, 26, 8), 150);
}

TEST(MoreGamesPictureTest, AStandingIconsFrameClosesRoundItsPicture)
{
    // The panel centres the icon on the frame, but draws a standing icon's
    // frame as a quad 24 points smaller than the frame's texture (its sides
    // padded to powers of two) showing nine tenths of the texture, from the
    // frame's lower-left corner: a frame point at t lands at t × k.
    const Image frame = Read(kData + "/Textures/Shop/game_frame.png");
    const Image icon = Read(kData + "/Textures/Shop/Games/game1_main.png");
    ASSERT_GT(frame.width, 0);
    ASSERT_GT(icon.width, 0);
    for (const bool across : { true, false }) {
        SCOPED_TRACE(across ? "across" : "up");
        const int side = across ? frame.width : frame.height;
        const int iconSide = across ? icon.width : icon.height;
        int texture = 1;
        while (texture < side) {
            texture *= 2;
        }
        const float k = static_cast<float>(texture - 24) / (0.9f * static_cast<float>(texture));
        // The frame's opening along its middle line: the clear run round
        // the middle.
        const auto clear = [&](int t) {
            return (across ? Alpha(frame, t, frame.height / 2) : Alpha(frame, frame.width / 2, t)) == 0;
        };
        ASSERT_TRUE(clear(side / 2));
        int first = side / 2;
        while (first > 0 && clear(first - 1)) {
            --first;
        }
        int last = side / 2;
        while (last + 1 < side && clear(last + 1)) {
            ++last;
        }
        const float iconFrom = static_cast<float>(side - iconSide) / 2.0f;
        const float iconTo = iconFrom + static_cast<float>(iconSide);
        // The drawn opening lies within the picture, its rim over the
        // picture's edges, and no more than 3 points off the frame's own.
        EXPECT_GT(static_cast<float>(first) * k, iconFrom);
        EXPECT_LT(static_cast<float>(last + 1) * k, iconTo);
        EXPECT_NEAR(static_cast<float>(last + 1) * k, static_cast<float>(last + 1), 3.0f);
    }
}

TEST(HelpPictureTest, TheFirstPagesMarkedPairSwappedMakesThreeAlike)
{
    // The page lies with its lower-left corner at screen (70, 236); the
    // help's frame marks the screen's (80, 301, 88, 48): two cells of 44.
    const Image page = Read(kData + "/Textures/Help/page1.png");
    ASSERT_EQ(page.width, 660);
    ASSERT_EQ(page.height, 230);
    const auto at = [&](int screenX) { return page.At(screenX - 70, 466 - 325); };
    const auto same = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24;
    };
    const uint8_t* first = at(102);
    const uint8_t* second = at(146);
    EXPECT_FALSE(same(first, second)) << "the marked stones are alike";
    EXPECT_TRUE(same(first, at(190)));
    EXPECT_TRUE(same(first, at(234)));
    EXPECT_EQ(first[3], 255);
}

// The help's crystal (RomeCrystal's whole picture) stands with its lower-left
// corner at screen (551, 316) over the third page; the bright rim of its
// place on the page runs just outside it, so that its pieces, landing, fill
// the place to the rim and none of them reaches over it.
TEST(HelpPictureTest, TheCrystalsPlaceOnTheThirdPageFitsTheCrystal)
{
    const Image page = Read(kData + "/Textures/Help/page3.png");
    const Image crystal = Read(kData + "/Textures/Artefacts/RomeCrystal/full.png");
    ASSERT_EQ(page.width, 660);
    ASSERT_EQ(page.height, 230);
    ASSERT_EQ(crystal.width, 96);
    ASSERT_EQ(crystal.height, 112);
    const int left = 551 - 70;
    const int top = 466 - (316 + crystal.height);
    const auto rim = [&](int x, int y) {
        const uint8_t* p = page.At(left + x, top + y);
        return p[0] > 180 && p[1] > 160 && p[2] > 210;
    };
    int rimPixels = 0;
    for (int y = 0; y < crystal.height; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < crystal.width; ++x) {
            // At its two sharp tips the rim's smoothed edge meets the
            // crystal's; everywhere else it stays off it.
            if (Alpha(crystal, x, y) >= 200) {
                EXPECT_TRUE(!rim(x, y) || y < 2 || y >= crystal.height - 2)
                    << "the rim runs over the crystal at " << x << "," << y;
                first = first < 0 ? x : first;
                last = x;
            }
            rimPixels += rim(x, y) ? 1 : 0;
        }
        if (first < 0 || y < 4 || y > crystal.height - 5) {
            continue;
        }
        // On both sides the rim lies within a few pixels of the crystal.
        bool leftRim = false;
        bool rightRim = false;
        for (int d = 1; d <= 3; ++d) {
            leftRim = leftRim || (first - d >= -left && rim(first - d, y));
            rightRim = rightRim || rim(last + d, y);
        }
        EXPECT_TRUE(leftRim) << "no rim left of the crystal in row " << y;
        EXPECT_TRUE(rightRim) << "no rim right of the crystal in row " << y;
    }
    EXPECT_GT(rimPixels, 200);
}

TEST(ParticlePictureTest, FramesAreFourCellsCountedFromTheTopLeft)
{
    const Image frames = Read(kData + "/textures/Particles/frames.png");
    ASSERT_EQ(frames.width, 64);
    ASSERT_EQ(frames.height, 64);
    // Each frame's disc by its colour: red, yellow, green, blue.
    struct Case {
        int left, top;
        bool red, green, blue;
    } cases[] = {
        { 0, 0, true, false, false },
        { 32, 0, true, true, false },
        { 0, 32, false, true, false },
        { 32, 32, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        const uint8_t* disc = frames.At(c.left + 6, c.top + 16);
        EXPECT_EQ(disc[3], 255);
        EXPECT_EQ(disc[0] > 150, c.red);
        EXPECT_EQ(disc[1] > 150, c.green);
        EXPECT_EQ(disc[2] > 150, c.blue);
        // The digit is white, and the cell's corners clear.
        const uint8_t* stroke = frames.At(c.left + 21, c.top + 12);
        EXPECT_GT(std::min({ stroke[0], stroke[1], stroke[2] }), 200);
        EXPECT_EQ(Alpha(frames, c.left, c.top), 0);
        EXPECT_EQ(Alpha(frames, c.left + 31, c.top + 31), 0);
    }
}

TEST(HintPictureTest, CountryIconsFillTheirOwnCellsOfTheSheet)
{
    // Eight icons of 128 x 128 in two columns of four: each is opaque in its
    // middle and leaves its cell's corners clear, so no icon reaches into
    // the next. The players' card shows a cell from 13 points above its top
    // down to 22 above its foot and writes its lines in the 40 points above
    // its foot: the icon keeps out of the cell's top 13 rows and of the rows
    // from 104 down, where the lines are.
    const Image sheet = Read(kData + "/Textures/Hints/country_icons.png");
    ASSERT_EQ(sheet.width, 256);
    ASSERT_EQ(sheet.height, 512);
    for (int icon = 0; icon < 8; ++icon) {
        SCOPED_TRACE(icon);
        const int x = (icon / 4) * 128;
        const int y = (icon % 4) * 128;
        EXPECT_EQ(Alpha(sheet, x + 64, y + 58), 255);
        EXPECT_EQ(Alpha(sheet, x, y), 0);
        EXPECT_EQ(Alpha(sheet, x + 127, y + 127), 0);
        for (int column = x; column < x + 128; column += 4) {
            EXPECT_EQ(Alpha(sheet, column, y + 12), 0) << column;
            EXPECT_EQ(Alpha(sheet, column, y + 104), 0) << column;
        }
    }
}

TEST(HintPictureTest, TheHintBoxKeepsItsRimInsideTheUnstretchedEdges)
{
    // The box is stretched between columns 26 and 96 - 25 and rows 18 and
    // 80 - 25: the stretched part must be the opaque box, not its rounded
    // corners, or the stretched edges would show gaps.
    const Image box = Read(kData + "/Textures/Hints/hint_window.png");
    ASSERT_EQ(box.width, 96);
    ASSERT_EQ(box.height, 80);
    for (int y = 18; y < 80 - 25; y += 8) {
        EXPECT_EQ(Alpha(box, 26, y), 255) << y;
        EXPECT_EQ(Alpha(box, 96 - 26, y), 255) << y;
    }
    EXPECT_EQ(Alpha(box, 0, 0), 0);
}

TEST(HintPictureTest, TheParchmentReachesBelowTheLastLineOfThePlayersCard)
{
    // The players' card prints its last line with the foot of its letters
    // about 10 points above the box's lower edge: the parchment must reach
    // down past the descenders, not end in the rim under them. Parchment is
    // cream, the rim gold: the blue tells them apart.
    const Image box = Read(kData + "/Textures/Hints/hint_window.png");
    ASSERT_EQ(box.height, 80);
    for (int y = 18; y <= 80 - 8; ++y) {
        EXPECT_GT(box.At(48, y)[2], 165) << "row " << y << " is not parchment";
    }
}

// A match-3 level's artefact lies on the field one piece a cell, with chips
// between its pieces: a piece drawn to its cell's edges would join up with
// its neighbours across those chips into one picture under them. Each piece
// must stand clear of its cell's edges as a shard of its own, while the side
// panel's small pieces, put together there, still meet at their cuts.
TEST(FieldPiecePictureTest, PiecesOnTheFieldStandClearOfTheirCellsEdges)
{
    const char* const folders[] = { "Amphora", "AmphoraBlue", "AmphoraBlack", "AmphoraGreen", "Tablet", "B2_2" };
    for (const char* folder : folders) {
        const std::string root = kData + "/Textures/Artefacts/" + folder + "/";
        for (int n = 1; n <= 4 && (n <= 2 || std::string(folder) != "B2_2"); ++n) {
            SCOPED_TRACE(std::string(folder) + " " + std::to_string(n));
            const Image piece = Read(root + std::to_string(n) + ".png");
            ASSERT_EQ(piece.width, 40);
            ASSERT_EQ(piece.height, 40);
            int inside = 0;
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 40; ++x) {
                    const bool edge = x < 3 || y < 3 || x >= 37 || y >= 37;
                    if (edge) {
                        EXPECT_LT(Alpha(piece, x, y), 8) << x << "," << y;
                    } else if (Alpha(piece, x, y) > 200) {
                        ++inside;
                    }
                }
            }
            // The shard fills most of its cell, so it reads as a piece even
            // where the artefact's own cut is mostly clear.
            EXPECT_GT(inside, 34 * 34 / 2);
            const Image small = Read(root + std::to_string(n) + "_small.png");
            int atEdges = 0;
            for (int k = 0; k < 40; ++k) {
                atEdges += Alpha(small, k, 0) > 200 || Alpha(small, k, 39) > 200 || Alpha(small, 0, k) > 200
                    || Alpha(small, 39, k) > 200;
            }
            EXPECT_GT(atEdges, 0) << "the panel's piece no longer reaches its cut";
        }
    }
}

// The statistics draw the plate under their OK 23 points below the button's
// middle: the button (40 high, 80 wide) covers its rows 0..18 in the middle,
// and below row 28 the plate must be clear, where the field's sun shows.
TEST(StatisticsPictureTest, TheOkPlateHoldsTheButtonAndLeavesTheSunClear)
{
    const Image plate = Read(kData + "/Textures/Statistics/under_button.png");
    ASSERT_EQ(plate.width, 150);
    ASSERT_EQ(plate.height, 44);
    for (int y = 28; y < 44; ++y) {
        for (int x = 0; x < 150; ++x) {
            EXPECT_LT(Alpha(plate, x, y), 40) << x << "," << y;
        }
    }
    // Nothing of an empty slot shows under the button: the rows just below
    // it are the plate's own brass or the socket's rim, not a pale field.
    for (int x = 40; x < 110; x += 5) {
        EXPECT_EQ(Alpha(plate, x, 20), 255) << x;
        const uint8_t* p = plate.At(x, 20);
        EXPECT_LT(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2], 0.75 * 255) << x;
    }
    EXPECT_EQ(Alpha(plate, 18, 10), 255) << "the rivets' ears";
}

} // namespace
