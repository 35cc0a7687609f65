// Artefact pictures: reading an entry, the picture groups on the recording
// device, the glow curves and what the drawing puts on the device.
#include "artefacts/artefact_picture.h"

#include "engine/core/math_utils.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_size_cache.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "gui/text_table.h"

#include "tests/artefacts/artefact_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using artefacttest::PieceSizes;
using artefacttest::WriteArtefactFolder;
using Platform::GfxBlendFactor;
using Platform::GfxTexture;

// Builds on the shared artefact fixture and adds one helper, so that each test can turn XML text
// straight into a picture.
class ArtefactPictureTest : public artefacttest::ArtefactFixture {
protected:
    // Returns the picture by value, so each test owns its copy. The index is only stored: GetIndex
    // reports it back unchanged, as the first test checks with 3.
    ArtefactPicture Read(const std::string& xml, int index = 0)
    {
        ArtefactPicture picture(index);
        picture.ReadXml(Parse(xml));
        return picture;
    }
};

// --- Reading -------------------------------------------------------------------------

TEST_F(ArtefactPictureTest, ReadingAnEntrySetsItsFields)
{
    // Gives the reads real files to size: a 64 x 32 full and substr picture and no pieces, so
    // every row below should read with no error logged.
    WriteArtefactFolder("art/", 64, 32, {});
    // One row per attribute set, with each field the read should produce. Missing attributes leave
    // the matching field at its default.
    struct Case {
        const char* what;
        std::string attributes;
        std::string id;
        Point centre;
        Point bigShift;
        Point smallSubstrShift;
        bool hasSmallElements;
        bool isPrepareLevel;
        bool isSubstrList;
    };
    // The centre expected unless both cx and cy are present. A present but unreadable one still
    // counts and reads as 0, as the last row shows with Point(0, 5).
    const Point none(-13, -13);
    // The rows pin the reading rules. A big shift needs both of its attributes, while each small
    // substr coordinate stands alone (7, 0). A flag is set only by the exact text "true". With no
    // id, or an empty one, the id is the last folder of the path, for backslash and slash alike.
    const Case cases[] = {
        { "every attribute",
            R"(path="art/" idArtefact="Vase" hasSmallElements="true" isPrepareLevel="false" isSubstrList="true"
               cx="40" cy="30" bigShiftX="-5" bigShiftY="7" smallSubstrX="3" smallSubstrY="4")",
            "Vase", Point(40, 30), Point(-5, 7), Point(3, 4), true, false, true },
        { "no id: the folder's name", R"(path="Artefacts\Helmet\" hasSmallElements="false" isPrepareLevel="false")",
            "Helmet", none, Point(), Point(), false, false, false },
        { "an empty id: the folder's name", R"(path="art/Sword/" idArtefact="" isPrepareLevel="false")", "Sword",
            none, Point(), Point(), false, false, false },
        { "only cx", R"(path="art/" idArtefact="A" cx="40")", "A", none, Point(), Point(), false, false, false },
        { "only cy", R"(path="art/" idArtefact="A" cy="40")", "A", none, Point(), Point(), false, false, false },
        { "only bigShiftX", R"(path="art/" idArtefact="A" bigShiftX="9")", "A", none, Point(), Point(), false,
            false, false },
        { "only smallSubstrX", R"(path="art/" idArtefact="A" smallSubstrX="7")", "A", none, Point(), Point(7, 0),
            false, false, false },
        { "only smallSubstrY", R"(path="art/" idArtefact="A" smallSubstrY="5")", "A", none, Point(), Point(0, 5),
            false, false, false },
        { "flags other than exactly true", R"(path="art/" idArtefact="A" hasSmallElements="TRUE"
               isPrepareLevel="1" isSubstrList="yes")",
            "A", none, Point(), Point(), false, false, false },
        { "the altar's preparation", R"(path="art/" idArtefact="P" isPrepareLevel="true")", "P", none, Point(),
            Point(), false, true, false },
        { "numbers that are not numbers read as 0", R"(path="art/" idArtefact="A" cx="abc" cy="5" bigShiftX="1"
               bigShiftY="x")",
            "A", Point(0, 5), Point(1, 0), Point(), false, false, false },
    };
    // Every row is read with index 3. Any field that reads wrong is then tagged with the row's
    // description by SCOPED_TRACE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the attributes vary; the tag has no children, so no pieces are read.
        const ArtefactPicture picture = Read("<Artefact " + c.attributes + "/>", 3);
        EXPECT_EQ(picture.GetIndex(), 3);
        EXPECT_EQ(picture.GetId(), c.id);
        EXPECT_EQ(picture.GetCentre(), c.centre);
        EXPECT_EQ(picture.GetBigShift(), c.bigShift);
        EXPECT_EQ(picture.GetSmallSubstrShift(), c.smallSubstrShift);
        EXPECT_EQ(picture.HasSmallElements(), c.hasSmallElements);
        EXPECT_EQ(picture.IsPrepareLevel(), c.isPrepareLevel);
        EXPECT_EQ(picture.IsSubstrList(), c.isSubstrList);
        // The altar's preparation has neither a full nor a substr picture.
        EXPECT_EQ(picture.GetFullTexture() == nullptr, c.isPrepareLevel);
        EXPECT_EQ(picture.GetSubstrTexture() == nullptr, c.isPrepareLevel);
        // The small picture only exists after LoadSmallTextures, and an entry with no element
        // children has no pieces.
        EXPECT_EQ(picture.GetSmallTexture(), nullptr);
        EXPECT_EQ(picture.GetElementCount(), 0);
    }
    // None of these inputs, not even the unreadable numbers, is expected to log an error.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ArtefactPictureTest, PiecesAreReadInOrderWithTheirSpotsCentresAndPictureSizes)
{
    // Three pieces, each given as big width, big height, small width, small height. The small
    // scale is small width over big width: 10/20 = 0.5, 10/40 = 0.25 and 6/8 = 0.75.
    WriteArtefactFolder("art/", 64, 32, { { 20, 10, 10, 5 }, { 40, 16, 10, 4 }, { 8, 8, 6, 6 } });
    // A stamp taken before the read; the stamp staying the same afterwards shows that no pixels
    // were decoded.
    const uint64_t decodedBefore = ImageLoader::DecodeBufferStamp();
    const ArtefactPicture picture = Read(R"(
        <Artefact path="art/" idArtefact="A" hasSmallElements="true" isPrepareLevel="false">
            <element x="5" y="6" cx="10" cy="4" small_cx="3" small_cy="2" width="99" height="99">
                <Points><Point x="1" y="2"/><Point y="3"/></Points>
            </element>
            <Label/>
            <element x="50" y="60"/>
            <element x="7" y="8" cx="1" cy="1"><Points/></element>
        </Artefact>)");
    // Reading looks at sizes only.
    EXPECT_EQ(ImageLoader::DecodeBufferStamp(), decodedBefore);
    // Full and substr take the 64 x 32 size of their files.
    EXPECT_EQ(picture.GetFullTexture()->GetRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(picture.GetSubstrTexture()->GetRect(), Rect(0, 0, 64, 32));
    // A filter of 1 is what ExpectUploaded below counts as linear.
    EXPECT_EQ(picture.GetFullTexture()->GetFilter(), 1);

    struct Expected {
        Point position;
        Point centre;
        Point smallCentre;
        std::vector<Point> points;
        Rect big;
        Rect small;
        float smallScale;
    };
    // The width and height attributes of 99 are ignored, because sizes come from the files. A
    // Point with no x reads as x 0, and a missing cx, cy, small_cx or small_cy gives 0.
    const Expected expected[] = {
        { Point(5, 6), Point(10, 4), Point(3, 2), { Point(1, 2), Point(0, 3) }, Rect(0, 0, 20, 10),
            Rect(0, 0, 10, 5), 0.5f },
        { Point(50, 60), Point(), Point(), {}, Rect(0, 0, 40, 16), Rect(0, 0, 10, 4), 0.25f },
        { Point(7, 8), Point(1, 1), Point(), {}, Rect(0, 0, 8, 8), Rect(0, 0, 6, 6), 0.75f },
    };
    // The Label child is skipped, so only the three element children become pieces.
    ASSERT_EQ(picture.GetElementCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ArtefactElement& piece = picture.GetElement(i);
        // Serials count up in reading order, here from 0.
        EXPECT_EQ(piece.serial, i);
        EXPECT_EQ(piece.position, expected[i].position);
        EXPECT_EQ(piece.centre, expected[i].centre);
        EXPECT_EQ(piece.smallCentre, expected[i].smallCentre);
        EXPECT_EQ(piece.points, expected[i].points);
        EXPECT_EQ(piece.bigTexture.GetRect(), expected[i].big);
        EXPECT_EQ(piece.smallTexture.GetRect(), expected[i].small);
        EXPECT_FLOAT_EQ(piece.smallScale, expected[i].smallScale);
        EXPECT_EQ(piece.bigTexture.GetFilter(), 1);
        EXPECT_EQ(piece.smallTexture.GetFilter(), 1);
    }

    // The serials go on over every picture read.
    const ArtefactPicture next = Read(R"(<Artefact path="art/" idArtefact="B" hasSmallElements="true"
        isPrepareLevel="false"><element x="0" y="0"/><element x="1" y="1"/></Artefact>)");
    // The second picture's pieces carry on from the first picture's three, at 3 and 4.
    EXPECT_EQ(next.GetElement(0).serial, 3);
    EXPECT_EQ(next.GetElement(1).serial, 4);
    // ResetSharedState starts the serials from 0 again. The bare entry has no id, no flags and an
    // element with no attributes, and it still gets a piece.
    ArtefactPicture::ResetSharedState();
    EXPECT_EQ(Read(R"(<Artefact path="art/"><element/></Artefact>)").GetElement(0).serial, 0);
}

TEST_F(ArtefactPictureTest, SizesComeFromTheSizeCacheWhenItKnowsThePictures)
{
    // No files at all: only the cache answers.
    for (const auto& [file, width] : std::map<std::string, int> {
             { "gone/full.png", 120 }, { "gone/substr.png", 110 }, { "gone/1.png", 30 }, { "gone/1_small.png", 12 } }) {
        GfxFileInfo info;
        info.width = width;
        info.height = 20;
        info.components = 4;
        info.alphaChannel = true;
        g_imageSizeCache.Insert(file, info);
    }
    // Only the cache knows these sizes, so every rect and scale below shows that the cache
    // answered in place of the files.
    const ArtefactPicture picture = Read(R"(<Artefact path="gone/" idArtefact="G" hasSmallElements="true"
        isPrepareLevel="false"><element x="1" y="1"/></Artefact>)");
    EXPECT_EQ(picture.GetFullTexture()->GetRect(), Rect(0, 0, 120, 20));
    EXPECT_EQ(picture.GetSubstrTexture()->GetRect(), Rect(0, 0, 110, 20));
    EXPECT_EQ(picture.GetElement(0).bigTexture.GetRect(), Rect(0, 0, 30, 20));
    // The scale comes from cached widths as well: 12 / 30 = 0.4.
    EXPECT_FLOAT_EQ(picture.GetElement(0).smallScale, 0.4f);
}

TEST_F(ArtefactPictureTest, WithoutSmallElementsNoSmallPictureIsOpened)
{
    WriteArtefactFolder("art/", 64, 32, { { 20, 10, 10, 5 }, { 40, 16, 10, 4 } });
    ArtefactPicture picture = Read(R"(<Artefact path="art/" idArtefact="A" hasSmallElements="false"
        isPrepareLevel="false"><element x="0" y="0"/><element x="1" y="1"/></Artefact>)");
    for (int i = 0; i < 2; ++i) {
        // Piece i is stored under the file number i + 1.
        const std::string number = std::to_string(i + 1);
        // The size probe notes every PNG it opens in the cache.
        EXPECT_NE(g_imageSizeCache.Find("art/" + number + ".png"), nullptr);
        // With hasSmallElements false, the small file is never probed.
        EXPECT_EQ(g_imageSizeCache.Find("art/" + number + "_small.png"), nullptr);
        // With no small size, the scale stays 0 and the small rect stays empty.
        EXPECT_EQ(picture.GetElement(i).smallScale, 0.0f);
        EXPECT_EQ(picture.GetElement(i).smallTexture.GetRect(), Rect());
    }
    // Only the two big pieces reach the device. Their small textures stay off it.
    picture.LoadElementTextures();
    EXPECT_EQ(Uploads(), 2);
    EXPECT_FALSE(picture.GetElement(0).smallTexture.IsUploaded());
}

TEST_F(ArtefactPictureTest, AMissingBigPictureGivesNoSmallScaleAndDrawsNothing)
{
    WriteArtefactFolder("art/", 64, 32, { { 20, 10, 10, 5 } });
    // Piece 1 keeps its small file but loses its big one.
    std::filesystem::remove("art/1.png");
    ArtefactPicture picture = Read(R"(<Artefact path="art/" idArtefact="A" hasSmallElements="true"
        isPrepareLevel="false"><element x="0" y="0"/></Artefact>)");
    // Without a big width there is nothing to divide by, so the scale stays 0 even though the
    // small picture exists.
    EXPECT_EQ(picture.GetElement(0).smallScale, 0.0f);
    picture.LoadElementTextures();
    EXPECT_FALSE(picture.GetElement(0).bigTexture.IsUploaded());
    // Each texture of a piece loads on its own, so the small one still uploads without the big
    // one.
    EXPECT_TRUE(picture.GetElement(0).smallTexture.IsUploaded());
    m_record.draws.clear();
    // Piece 0 at the origin, while its big texture is not on the device.
    picture.DrawElement(0, Point());
    ASSERT_EQ(m_record.draws.size(), 1u);
    // The device's transparent stand-in, never one of the pictures.
    EXPECT_NE(m_record.draws[0].texture, DeviceTextureOf(picture.GetElement(0).smallTexture));
    EXPECT_NE(m_record.draws[0].texture, 0u);
}

TEST_F(ArtefactPictureTest, TheDescriptionComesFromTheTextTable)
{
    const std::map<std::string, std::string> texts = { { "Vase-Desc", "An old vase" } };
    // Descriptions are looked up under the id plus "-Desc".
    TextTable::SetStrings(&texts);
    EXPECT_EQ(Read(R"(<Artefact path="art/" idArtefact="Vase"/>)").GetDescriptionText(), "An old vase");
    // An id with no entry in the table gives an empty description, not an error.
    EXPECT_EQ(Read(R"(<Artefact path="art/" idArtefact="Jug"/>)").GetDescriptionText(), "");
}

// --- Picture groups ------------------------------------------------------------------

class ArtefactGroupTest : public ArtefactPictureTest {
protected:
    // Every group test works on the same two pieces, sized 20 x 10 (small 10 x 5) and 40 x 16
    // (small 10 x 4).
    void SetUp() override
    {
        ArtefactPictureTest::SetUp();
        WriteArtefactFolder("art/", 64, 32, { { 20, 10, 10, 5 }, { 40, 16, 10, 4 } });
    }
    // The flags text goes into the opening tag as given. The two elements have no points, so no
    // glow is drawn for them.
    ArtefactPicture ReadArt(const std::string& flags)
    {
        return Read(R"(<Artefact path="art/" idArtefact="A" )" + flags
            + R"(><element x="0" y="0"/><element x="1" y="1"/></Artefact>)");
    }
};

// Uploaded, linear, clamped when asked, with the CPU copy dropped.
void ExpectUploaded(const RectangleTexture* texture, bool clamped)
{
    // An ASSERT in a void helper only leaves the helper on failure, so the calling test still goes
    // on.
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetFilter(), 1);
    // An address mode of 1 means clamped and 0 means not clamped.
    EXPECT_EQ(texture->GetAddressMode(), clamped ? 1 : 0);
    EXPECT_EQ(texture->GetPicture().pixels, nullptr);
}

TEST_F(ArtefactGroupTest, MarkedGroupsLoadAndReleaseOnce)
{
    using Member = void (ArtefactPicture::*)();
    // The number of uploads each load makes: full and substr give 2, while two pieces, each with a
    // big and a small picture, give 4.
    const struct {
        const char* group;
        Member load;
        Member release;
        int pictures;
    } groups[] = {
        { "full and substr", &ArtefactPicture::LoadTextures, &ArtefactPicture::ReleaseTextures, 2 },
        { "pieces", &ArtefactPicture::LoadElementTextures, &ArtefactPicture::ReleaseElementTextures, 4 },
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.group);
        ArtefactPicture picture = ReadArt(R"(hasSmallElements="true" isPrepareLevel="false")");
        const int uploads = Uploads();
        const int releases = Releases();
        (picture.*g.release)();
        EXPECT_EQ(Releases(), releases) << "nothing was loaded";
        (picture.*g.load)();
        EXPECT_EQ(Uploads(), uploads + g.pictures);
        (picture.*g.load)();
        EXPECT_EQ(Uploads(), uploads + g.pictures) << "a second load";
        (picture.*g.release)();
        EXPECT_EQ(Releases(), releases + g.pictures);
        (picture.*g.release)();
        EXPECT_EQ(Releases(), releases + g.pictures) << "a second release";
        (picture.*g.load)();
        EXPECT_EQ(Uploads(), uploads + 2 * g.pictures) << "a load after the release";
        (picture.*g.release)();
    }
}

TEST_F(ArtefactGroupTest, GroupPicturesAreLinearClampedAndKeepNoPixels)
{
    ArtefactPicture picture = ReadArt(R"(hasSmallElements="true" isPrepareLevel="false")");
    picture.LoadTextures();
    picture.LoadElementTextures();
    // Every group picture is clamped here. Only the small substr picture (see the next test) is
    // not.
    ExpectUploaded(picture.GetFullTexture(), true);
    ExpectUploaded(picture.GetSubstrTexture(), true);
    for (int i = 0; i < 2; ++i) {
        ExpectUploaded(&picture.GetElement(i).bigTexture, true);
        ExpectUploaded(&picture.GetElement(i).smallTexture, true);
    }
    picture.ReleaseTextures();
    picture.ReleaseElementTextures();
    EXPECT_FALSE(picture.GetFullTexture()->IsUploaded());
    EXPECT_FALSE(picture.GetElement(1).smallTexture.IsUploaded());
}

TEST_F(ArtefactGroupTest, SmallPicturesAreMadeWithAHitMaskAndDeletedOnRelease)
{
    ArtefactPicture picture = ReadArt(R"(hasSmallElements="true" isPrepareLevel="false")");
    EXPECT_FALSE(picture.AreSmallTexturesLoaded());
    EXPECT_EQ(picture.GetSmallTexture(), nullptr);
    EXPECT_EQ(picture.GetSmallSubstrTexture(), nullptr);

    picture.LoadSmallTextures();
    EXPECT_TRUE(picture.AreSmallTexturesLoaded());
    // Two uploads: the small picture and the small substr picture.
    EXPECT_EQ(Uploads(), 2);
    ExpectUploaded(picture.GetSmallTexture(), true);
    // The small substr picture is the one picture here that is not clamped.
    ExpectUploaded(picture.GetSmallSubstrTexture(), false);
    // The small picture carries a bite mask that hit tests, with (3, 3) counting as a hit.
    EXPECT_TRUE(picture.GetSmallTexture()->HasBiteMask());
    EXPECT_TRUE(picture.GetSmallTexture()->HitTest(Point(3, 3)));
    EXPECT_FALSE(picture.GetSmallSubstrTexture()->HasBiteMask());

    // Loading again replaces them without leaving the first ones on the device.
    picture.LoadSmallTextures();
    // A reload uploads two new pictures and releases the two old ones.
    EXPECT_EQ(Uploads(), 4);
    EXPECT_EQ(Releases(), 2);

    picture.ReleaseSmallTextures();
    EXPECT_EQ(Releases(), 4);
    EXPECT_FALSE(picture.AreSmallTexturesLoaded());
    EXPECT_EQ(picture.GetSmallTexture(), nullptr);
    EXPECT_EQ(picture.GetSmallSubstrTexture(), nullptr);
    // A second release finds nothing to release.
    picture.ReleaseSmallTextures();
    EXPECT_EQ(Releases(), 4);
}

TEST_F(ArtefactGroupTest, TheAltarsPreparationHasOnlyPiecesAndTheSmallPicture)
{
    ArtefactPicture picture = ReadArt(R"(hasSmallElements="false" isPrepareLevel="true")");
    // For the altar's preparation, the full, substr and list groups upload nothing.
    picture.LoadTextures();
    picture.ReleaseTextures();
    picture.LoadListTextures();
    picture.ReleaseListTextures();
    EXPECT_EQ(Uploads(), 0);
    picture.LoadSmallTextures();
    // Only the small picture loads, and no small substr picture is made for it.
    EXPECT_EQ(Uploads(), 1);
    EXPECT_NE(picture.GetSmallTexture(), nullptr);
    EXPECT_EQ(picture.GetSmallSubstrTexture(), nullptr);
    picture.LoadElementTextures();
    // Two big pieces and no small ones, because hasSmallElements is false: 1 + 2 = 3.
    EXPECT_EQ(Uploads(), 3);
    picture.ReleaseSmallTextures();
    picture.ReleaseElementTextures();
    EXPECT_EQ(Releases(), 3);

    picture.LoadElementTextures();
    m_record.draws.clear();
    // DrawSubstr has no substr picture to draw. The pieces have no glow spots, so DrawElements at
    // t 1 draws only the two pieces.
    picture.DrawSubstr();
    picture.DrawElements(1.0f, Point());
    EXPECT_EQ(m_record.draws.size(), 2u) << "the two pieces, no full or substr picture";
    picture.ReleaseElementTextures();
}

TEST_F(ArtefactGroupTest, TheListGroupKeepsNoMark)
{
    ArtefactPicture picture = ReadArt(R"(hasSmallElements="false" isPrepareLevel="false" isSubstrList="true")");
    picture.LoadListTextures();
    // Three uploads: the full picture, the list picture and the active list picture.
    EXPECT_EQ(Uploads(), 3);
    ExpectUploaded(picture.GetFullTexture(), true);
    ASSERT_NE(picture.GetListTexture(), nullptr);
    ASSERT_NE(picture.GetListActiveTexture(), nullptr);
    EXPECT_TRUE(picture.GetListTexture()->IsUploaded());
    EXPECT_TRUE(picture.GetListActiveTexture()->IsUploaded());
    EXPECT_FALSE(picture.GetListTexture()->HasBiteMask());

    // With no loaded mark, a second load uploads all three again.
    picture.LoadListTextures();
    EXPECT_EQ(Uploads(), 6);
    picture.ReleaseListTextures();
    EXPECT_FALSE(picture.GetFullTexture()->IsUploaded());
    EXPECT_EQ(picture.GetListTexture(), nullptr);
    EXPECT_EQ(picture.GetListActiveTexture(), nullptr);
    // Every picture the two loads put on the device is gone again.
    EXPECT_EQ(m_record.textures.size(), 2u) << "the stand-in and the glow picture";

    // With no substr list flag, a list load uploads only the full picture, 6 + 1 = 7, and makes no
    // list textures.
    ArtefactPicture plain = ReadArt(R"(hasSmallElements="false" isPrepareLevel="false")");
    plain.LoadListTextures();
    EXPECT_EQ(Uploads(), 7) << "without a substr list only the full picture";
    EXPECT_EQ(plain.GetListTexture(), nullptr);
    plain.ReleaseListTextures();
}

TEST_F(ArtefactGroupTest, AMissingPictureLeavesItsTextureEmpty)
{
    // Only the full file goes, so only the full texture stays empty.
    std::filesystem::remove("art/full.png");
    ArtefactPicture picture = ReadArt(R"(hasSmallElements="false" isPrepareLevel="false")");
    picture.LoadTextures();
    EXPECT_FALSE(picture.GetFullTexture()->IsUploaded());
    EXPECT_TRUE(picture.GetSubstrTexture()->IsUploaded());
    picture.ReleaseTextures();
}

// --- Glow curves ---------------------------------------------------------------------

TEST(ArtefactGlowTest, CurvesStayInTheirRangesAndAreBrightOftenEnough)
{
    // The allowed range of each curve's keys. The low end is inclusive and the high end exclusive.
    const struct {
        ArtefactPicture::GlowChannel channel;
        float low;
        float high;
    } ranges[] = {
        { ArtefactPicture::GlowAlpha, 32.0f, 255.0f },
        { ArtefactPicture::GlowRed, 128.0f, 255.0f },
        { ArtefactPicture::GlowGreen, 128.0f, 255.0f },
        { ArtefactPicture::GlowBlue, 32.0f, 255.0f },
    };
    // Counts the seeds on which building a picture took more than 64 random numbers.
    int redrawn = 0;
    for (uint32_t seed = 1; seed <= 20000; ++seed) {
        SeedRandom(seed);
        // Building a picture draws its glow curves from the seeded random numbers.
        const ArtefactPicture picture(0);
        // One draw takes 64 numbers; a second draw shows in what comes after.
        const int next = RandomRaw();
        SeedRandom(seed);
        for (int k = 0; k < 64; ++k) {
            RandomRaw();
        }
        // If the build took exactly 64 numbers, the 65th equals next. A difference means the build
        // drew more than 64.
        const bool drewAgain = RandomRaw() != next;
        redrawn += drewAgain ? 1 : 0;
        // Past the first 200 seeds, only seeds that drew again are checked, which keeps the run
        // short while still covering redraws.
        if (seed > 200 && !drewAgain) {
            continue;
        }
        SCOPED_TRACE(seed);
        int bright = 0;
        for (const auto& range : ranges) {
            const auto& keys = picture.GetGlowCurve(range.channel).keys();
            // 16 keys plus a closing key that repeats the first.
            ASSERT_EQ(keys.size(), 17u);
            EXPECT_EQ(keys.back().first, keys.front().first) << "the curve returns to its start";
            // Not cycled: the first gradient is the first segment's slope.
            EXPECT_FLOAT_EQ(keys.front().second, keys[1].first - keys[0].first);
            for (size_t k = 0; k < 16; ++k) {
                EXPECT_GE(keys[k].first, range.low);
                EXPECT_LT(keys[k].first, range.high);
                // Counts the alpha keys brighter than 128 across the 16 keys.
                if (range.channel == ArtefactPicture::GlowAlpha && keys[k].first > 128.0f) {
                    ++bright;
                }
            }
        }
        // Every checked seed, whether first draw or redraw, must have at least 4 bright alpha
        // keys.
        EXPECT_GE(bright, 4);
    }
    // Dim draws are rare, but there are some among these seeds.
    EXPECT_GT(redrawn, 0);
}

TEST(ArtefactGlowTest, APhaseRunsThroughTheKeysInEqualSegments)
{
    SeedRandom(5);
    const ArtefactPicture picture(0);
    const auto& keys = picture.GetGlowCurve(ArtefactPicture::GlowRed).keys();
    // A phase of k / 16 lands exactly on key k, so the segments are of equal length.
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(picture.GetGlow(ArtefactPicture::GlowRed, static_cast<float>(k) / 16.0f),
            keys[static_cast<size_t>(k)].first)
            << k;
    }
    // A phase of 1 gives the closing key, which equals the first key.
    EXPECT_FLOAT_EQ(picture.GetGlow(ArtefactPicture::GlowRed, 1.0f), keys.back().first);
}

// --- Drawing -------------------------------------------------------------------------

// Row-vector matrices: the translation is in elements 12 and 13.
FPoint Translation(const FakeGfxRecord::Draw& draw)
{
    // The x and y offsets of the draw's world matrix.
    return FPoint(draw.world[12], draw.world[13]);
}

uint32_t AlphaOf(const FakeGfxRecord::Draw& draw)
{
    // The top byte of the first vertex's colour. With no vertices the result is 0xffffffff, which
    // can never match an expected alpha of 0 to 255.
    return draw.vertices.empty() ? 0xffffffffu : draw.vertices[0].color >> 24;
}

class ArtefactDrawTest : public ArtefactPictureTest {
protected:
    void SetUp() override
    {
        ArtefactPictureTest::SetUp();
        // A 64 x 32 picture with two 16 x 16 pieces, left and right of its
        // centre, each with one glow spot.
        WriteArtefactFolder("art/", 64, 32, { { 16, 16, 8, 8 }, { 16, 16, 8, 8 } });
        // Held by pointer, so TearDown can destroy it at a chosen point.
        picture = std::make_unique<ArtefactPicture>(0);
        picture->ReadXml(Parse(R"(<Artefact path="art/" idArtefact="A" hasSmallElements="true"
            isPrepareLevel="false">
                <element x="0" y="0" cx="8" cy="8"><Points><Point x="2" y="3"/></Points></element>
                <element x="40" y="10" cx="8" cy="8"><Points><Point x="4" y="1"/></Points></element>
            </Artefact>)"));
        // All three groups load, so every texture the drawing tests look for is on the device.
        picture->LoadTextures();
        picture->LoadElementTextures();
        picture->LoadSmallTextures();
        // The device handles are taken once here, so draws can be matched to pictures by their
        // texture.
        full = DeviceTextureOf(*picture->GetFullTexture());
        substr = DeviceTextureOf(*picture->GetSubstrTexture());
        for (int i = 0; i < 2; ++i) {
            pieces.push_back(DeviceTextureOf(picture->GetElement(i).bigTexture));
            smallPieces.push_back(DeviceTextureOf(picture->GetElement(i).smallTexture));
        }
        // The device texture of the glow picture.
        light = LightTexture();
        // Drops the setup's draws, so each test sees only its own.
        m_record.draws.clear();
    }
    void TearDown() override
    {
        // The picture is destroyed before the base TearDown runs.
        picture.reset();
        ArtefactPictureTest::TearDown();
    }

    // Keeps the draws of one texture in the order they were made.
    std::vector<FakeGfxRecord::Draw> DrawsOf(GfxTexture texture) const
    {
        std::vector<FakeGfxRecord::Draw> found;
        for (const FakeGfxRecord::Draw& draw : m_record.draws) {
            if (draw.texture == texture) {
                found.push_back(draw);
            }
        }
        return found;
    }
    // Where spot 0 of piece i sits at time t before any push: its place
    // plus its small wobble.
    FPoint Spot(int i, float t) const
    {
        // Example: piece 1's spot (4, 1) at t 0 is (40 + 4, 10 + 1 + cos 0) = (44, 12), because
        // every sine is 0 and cos 0 is 1.
        const ArtefactElement& piece = picture->GetElement(i);
        const Point& p = piece.points[0];
        return FPoint(static_cast<float>(piece.position.x + p.x) + std::sin(1.3f * t) + std::sin(1.5f * t),
            static_cast<float>(piece.position.y + p.y) + std::cos(1.23f * t) + std::sin(1.43f * t));
    }
    // The unit vector from the picture's centre (32, 16) to piece i's centre.
    static FPoint Outward(int i)
    {
        // Piece centres are position plus centre: (8, 8) and (48, 18). From (32, 16) that gives
        // (-24, -8), of length about 25.3, and (16, 2), of length about 16.1.
        const FPoint d = i == 0 ? FPoint(8.0f - 32.0f, 8.0f - 16.0f) : FPoint(48.0f - 32.0f, 18.0f - 16.0f);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        return FPoint(d.x / length, d.y / length);
    }
    void ExpectStacksBalanced() const
    {
        // After drawing, no world matrix stays pushed and no colour is pushed. The alpha stack is
        // back to its single base entry.
        EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
        EXPECT_EQ(g_renderDevice.GetAlphaStackDepth(), 1u);
        EXPECT_EQ(g_renderDevice.GetColorStackDepth(), 0u);
        EXPECT_EQ(m_record.destination, GfxBlendFactor::InvSrcAlpha) << "normal blending afterwards";
    }

    // The picture under test, with the device handles of its textures taken in SetUp.
    std::unique_ptr<ArtefactPicture> picture;
    GfxTexture full = 0;
    GfxTexture substr = 0;
    GfxTexture light = 0;
    std::vector<GfxTexture> pieces;
    std::vector<GfxTexture> smallPieces;
};

TEST_F(ArtefactDrawTest, SinglePiecesAndTheSubstrDrawWhereTheyAreAsked)
{
    const Point origin(100, 200);
    picture->DrawSubstr();
    // DrawElementAt uses the point as given. DrawElement adds the piece's position to the origin:
    // 100 + 40 = 140 and 200 + 10 = 210.
    picture->DrawElementAt(1, Point(7, 9));
    picture->DrawElement(1, origin);
    // Small piece 0 at (3, 4), drawn at the small width of 8.
    picture->DrawSmallElementAt(0, 3, 4);
    const struct {
        GfxTexture texture;
        float x;
        float y;
        float width;
    } expected[] = {
        { substr, 0.0f, 0.0f, 64.0f },
        { pieces[1], 7.0f, 9.0f, 16.0f },
        { pieces[1], 140.0f, 210.0f, 16.0f },
        { smallPieces[0], 3.0f, 4.0f, 8.0f },
    };
    ASSERT_EQ(m_record.draws.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const FakeGfxRecord::Draw& draw = m_record.draws[k];
        EXPECT_EQ(draw.texture, expected[k].texture);
        ASSERT_EQ(draw.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(draw.vertices[0].x, expected[k].x);
        EXPECT_FLOAT_EQ(draw.vertices[0].y, expected[k].y);
        EXPECT_FLOAT_EQ(draw.vertices[1].x - draw.vertices[0].x, expected[k].width);
    }
}

TEST_F(ArtefactDrawTest, TheGlowIsAddedAtTheWobblingSpotsInTheCurvesColours)
{
    const float t = 0.7f;
    // Draws piece 1's glow at (10, 20) with alpha 1 and size 2.
    picture->DrawElementGlow(1, 10, 20, t, 1.0f, 2.0f);
    ASSERT_EQ(m_record.draws.size(), 1u);
    const FakeGfxRecord::Draw& draw = m_record.draws[0];
    EXPECT_EQ(draw.texture, light);
    EXPECT_EQ(draw.destination, GfxBlendFactor::One) << "additive";
    ASSERT_EQ(draw.vertices.size(), 4u);
    // The glow picture is drawn as a 64 wide quad centred on the spot.
    EXPECT_FLOAT_EQ(draw.vertices[0].x, -32.0f);
    EXPECT_FLOAT_EQ(draw.vertices[3].x, 32.0f);
    // 2 x 0.3 = 0.6.
    EXPECT_NEAR(draw.world[0], 0.6f, 1e-5f) << "scaled by size x 0.3";
    // Spot (4, 1) plus the wobble at t, offset by (10, 20).
    EXPECT_NEAR(draw.world[12], 10.0f + 4.0f + std::sin(1.3f * t) + std::sin(1.5f * t), 1e-4f);
    EXPECT_NEAR(draw.world[13], 20.0f + 1.0f + std::cos(1.23f * t) + std::sin(1.43f * t), 1e-4f);

    // The colour of the curves at the spot's phase.
    const float serial = static_cast<float>(picture->GetElement(1).serial);
    // The phase is the fractional part of a cycle set by the piece's serial. For serial 1 and t
    // 0.7: (sin 1 x 0.008 + 0.02) x 0.7 + 0.75 is about 0.7687, so the phase is about 0.7687.
    const float cycle = (std::sin(serial) * 0.008f + 0.02f) * t + serial * 0.75f;
    const float phase = cycle - std::floor(cycle);
    const uint32_t colour = draw.vertices[0].color;
    // The alpha goes through the device's alpha stack, which may round it down by one.
    EXPECT_NEAR(static_cast<float>(colour >> 24), std::floor(picture->GetGlow(ArtefactPicture::GlowAlpha, phase)), 1.0f);
    // The curves' splines may overshoot their keys; a colour byte stops at 0 and 255.
    const auto channelByte = [&](ArtefactPicture::GlowChannel channel) {
        // Truncates toward zero, then clamps to 0 to 255.
        return static_cast<uint32_t>(std::clamp(static_cast<int>(picture->GetGlow(channel, phase)), 0, 255));
    };
    EXPECT_EQ((colour >> 16) & 0xff, channelByte(ArtefactPicture::GlowRed));
    EXPECT_EQ(colour & 0xff, channelByte(ArtefactPicture::GlowBlue));
    ExpectStacksBalanced();

    // Alpha is capped at full; a negative alpha skips the spot.
    m_record.draws.clear();
    // An alpha of 100 draws at 255. The alpha of -1 adds no draw, so only one draw is recorded.
    picture->DrawElementGlow(1, 10, 20, t, 100.0f, 2.0f);
    picture->DrawElementGlow(1, 10, 20, t, -1.0f, 2.0f);
    ASSERT_EQ(m_record.draws.size(), 1u);
    EXPECT_EQ(m_record.draws[0].vertices[0].color >> 24, 255u);
    ExpectStacksBalanced();
}

TEST_F(ArtefactDrawTest, TheCompletedArtefactShowsItsFullPictureFromOneAndFadesItsPiecesOut)
{
    // Rows for t below 1, at 1 and past 1. Past 1 the glow size fits (1.4 - t) x 3.4 / 0.45: at
    // 1.3 that is 0.1 x 3.4 / 0.45, about 0.756, and at 1.4 or later it is 0. Piece alpha falls
    // from 255 at t 1 to 127 at 1.15 and 0 at 1.3.
    const struct {
        float t;
        bool fullPicture;
        uint32_t pieceAlpha;
        float glowSize;
        float push;
    } cases[] = {
        { 0.5f, false, 255, 3.5f * std::sin(0.25f * 3.14159265f), 8.0f * std::sin(0.25f * 3.14159265f) },
        { 1.0f, true, 255, 0.4f * 3.4f / 0.45f, 0.0f },
        { 1.15f, true, 127, 0.25f * 3.4f / 0.45f, 0.0f },
        { 1.3f, true, 0, 0.756f, 0.0f },
        { 1.4f, true, 0, 0.0f, 0.0f },
        { 2.0f, true, 0, 0.0f, 0.0f },
    };
    const Point origin(100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        m_record.draws.clear();
        // The pieces' places are relative to origin (100, 50).
        picture->DrawElements(c.t, origin);
        ASSERT_FALSE(m_record.draws.empty());
        EXPECT_EQ(m_record.draws[0].texture == full, c.fullPicture) << "the full picture comes first";
        if (c.fullPicture) {
            // The full picture sits at the origin and is drawn with normal blending.
            EXPECT_FLOAT_EQ(m_record.draws[0].vertices[0].x, 100.0f);
            EXPECT_EQ(m_record.draws[0].destination, GfxBlendFactor::InvSrcAlpha);
        }
        EXPECT_EQ(DrawsOf(full).size(), c.fullPicture ? 1u : 0u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto piece = DrawsOf(pieces[static_cast<size_t>(i)]);
            ASSERT_EQ(piece.size(), 1u);
            // Alpha passes through the device's alpha stack, so one step of rounding is allowed.
            EXPECT_NEAR(static_cast<float>(AlphaOf(piece[0])), static_cast<float>(c.pieceAlpha), 1.0f);
            EXPECT_EQ(piece[0].destination, GfxBlendFactor::InvSrcAlpha);
            // The piece is drawn at origin + its position.
            EXPECT_FLOAT_EQ(piece[0].vertices[0].x, static_cast<float>(origin.x + picture->GetElement(i).position.x));
        }
        const auto glow = DrawsOf(light);
        // One glow draw for each piece's single spot.
        ASSERT_EQ(glow.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const FakeGfxRecord::Draw& spot = glow[static_cast<size_t>(i)];
            EXPECT_EQ(spot.destination, GfxBlendFactor::One);
            EXPECT_NEAR(spot.world[0], c.glowSize * 0.3f, 1e-3f);
            // The glow sits on its piece, at origin + its place, pushed out
            // with it.
            const FPoint expected = Spot(i, std::min(c.t, 1.0f));
            const FPoint out = Outward(i);
            EXPECT_NEAR(Translation(spot).x, origin.x + expected.x + c.push * out.x, 1e-3f);
            EXPECT_NEAR(Translation(spot).y, origin.y + expected.y + c.push * out.y, 1e-3f);
        }
        ExpectStacksBalanced();
    }
}

TEST_F(ArtefactDrawTest, AssemblingPiecesPushOutAndSettleWithoutTheFullPicture)
{
    const float pi = 3.14159265f;
    const struct {
        // The glow time fits min(t x 1.4, 1): 0.5 gives 0.7 and 0.8 gives 1. The push is 8 x
        // sin(0.25 pi) at t 0.5 and already 0 by 0.8. The glow size falls to half of 3.5 at 0.975
        // and to 0 at 1.
        float t;
        float push;
        float glowSize;
        float glowTime;
    } cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f },
        { 0.5f, 8.0f * std::sin(0.25f * pi), 3.5f * std::sin(0.25f * pi), 0.7f },
        { 0.8f, 0.0f, 3.5f * std::sin(0.4f * pi), 1.0f },
        { 0.975f, 0.0f, 1.75f, 1.0f },
        { 1.0f, 0.0f, 0.0f, 1.0f },
    };
    const Point origin(-30, 70);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        m_record.draws.clear();
        // Assembling never draws the full picture, and pieces keep full alpha.
        picture->DrawElementsAssembling(c.t, origin);
        EXPECT_TRUE(DrawsOf(full).empty());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const auto piece = DrawsOf(pieces[static_cast<size_t>(i)]);
            ASSERT_EQ(piece.size(), 1u);
            EXPECT_EQ(AlphaOf(piece[0]), 255u);
            const auto glow = DrawsOf(light);
            ASSERT_EQ(glow.size(), 2u);
            EXPECT_NEAR(glow[static_cast<size_t>(i)].world[0], c.glowSize * 0.3f, 1e-3f);
            const FPoint expected = Spot(i, c.glowTime);
            const FPoint out = Outward(i);
            EXPECT_NEAR(Translation(glow[static_cast<size_t>(i)]).x, origin.x + expected.x + c.push * out.x, 1e-3f);
            EXPECT_NEAR(Translation(glow[static_cast<size_t>(i)]).y, origin.y + expected.y + c.push * out.y, 1e-3f);
            // The piece's quad carries origin plus position, whatever the push.
            EXPECT_FLOAT_EQ(piece[0].vertices[0].x, static_cast<float>(origin.x + picture->GetElement(i).position.x));
        }
        ExpectStacksBalanced();
    }
    // Settled, the pieces lie unturned where they belong.
    m_record.draws.clear();
    // At t 1, with no push or turn left, the world matrix is the identity. The place comes only
    // from the quad's vertices.
    picture->DrawElementsAssembling(1.0f, Point());
    const auto settled = DrawsOf(pieces[1]);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NEAR(settled[0].world[0], 1.0f, 1e-6f);
    EXPECT_NEAR(settled[0].world[1], 0.0f, 1e-6f);
    EXPECT_NEAR(Translation(settled[0]).x, 0.0f, 1e-4f);
    EXPECT_NEAR(Translation(settled[0]).y, 0.0f, 1e-4f);
}

TEST_F(ArtefactDrawTest, PiecesTurnAboutTheMiddleOfTheirPictures)
{
    // At t = 0.3 piece 1 turns by a clearly visible angle.
    const float c = 0.3f;
    const float pi = 3.14159265f;
    // The turn angle for t 0.3, in degrees.
    const float degrees = std::sin((c * pi + 1.0f) * 40.0f) * std::sin(c * pi + 1.3f) * 1.5f * (c + 0.2f);
    // Makes sure the angle is large enough to tell the rotation apart from the identity.
    ASSERT_GT(std::fabs(degrees), 0.05f);
    picture->DrawElements(c, Point());
    const auto piece = DrawsOf(pieces[1]);
    ASSERT_EQ(piece.size(), 1u);
    const float radians = degrees * pi / 180.0f;
    EXPECT_NEAR(piece[0].world[0], std::cos(radians), 1e-5f);
    // Only the size of the sine part is checked; its sign is not.
    EXPECT_NEAR(std::fabs(piece[0].world[1]), std::fabs(std::sin(radians)), 1e-5f);
    // The middle of the picture, (8, 8), stays where the push puts it.
    const float* m = piece[0].world;
    // At t 0.3 the push is 8 x sin(0.15 pi), about 3.63.
    const float push = 8.0f * std::sin(c * pi / 2.0f);
    const FPoint out = Outward(1);
    // Applies the row-vector transform x' = x m0 + y m4 + m12 (and likewise for y) to (8, 8). The
    // point may move only by the push.
    EXPECT_NEAR(8.0f * m[0] + 8.0f * m[4] + m[12], 8.0f + push * out.x, 1e-3f);
    EXPECT_NEAR(8.0f * m[1] + 8.0f * m[5] + m[13], 8.0f + push * out.y, 1e-3f);
}

TEST_F(ArtefactDrawTest, WithoutTheGlowPictureThePiecesStillDraw)
{
    // Clearing the shared state and destroying every resource removes the glow picture before this
    // picture is read.
    ArtefactPicture::ResetSharedState();
    Core::g_resourceManager.DestroyAll();
    ArtefactPicture other(1);
    // One piece with one glow spot and no small elements.
    other.ReadXml(Parse(R"(<Artefact path="art/" idArtefact="B" isPrepareLevel="false">
        <element x="0" y="0"><Points><Point x="1" y="1"/></Points></element></Artefact>)"));
    other.LoadElementTextures();
    m_record.draws.clear();
    // At t 0.5 no full picture is drawn, so the piece alone accounts for the single draw.
    other.DrawElements(0.5f, Point());
    EXPECT_EQ(m_record.draws.size(), 1u) << "the piece, and no glow";
    // Even with no glow, every pushed state is popped again.
    ExpectStacksBalanced();
    other.ReleaseElementTextures();
}

} // namespace
