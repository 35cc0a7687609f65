// Reading a hidden-object level file: the textures, the pictures with their
// attributes, the ids derived from object ids, and what a faulty file gives.
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "hidden/ispy_level_file.h"
#include "hidden/ispy_picture.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace levelfiletest {

using scenetest::AnyHolds;
using scenetest::LevelXml;
using scenetest::PictureXml;

class LevelFileTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        scenetest::WriteBoxPicture("box.png", 5, 3, 0);
        TakeErrors();
    }

    // A level of one picture of the 5 x 3 box with the attributes given.
    std::unique_ptr<ISpyLevelFile> OnePicture(const std::string& attributes, const std::string& inner = "",
        const std::string& artPrefix = "")
    {
        // An empty inner gives a self-closing element; otherwise inner becomes the picture's
        // children, as in "<picture a=\"1\"><attributes .../></picture>".
        const std::string picture = inner.empty() ? "<picture " + attributes + "/>"
                                                  : "<picture " + attributes + ">" + inner + "</picture>";
        // The level declares only the texture id "box" for box.png, so a picture naming any other
        // textureId has no texture. artPrefix is passed to LevelXml and read back by GetArtPrefix.
        return LoadLevel(LevelXml({ { "box", "box.png" } }, { picture }, artPrefix));
    }
};

// The attributes of a picture of the box, every one given, with some of
// them changed or added ("name=value" pairs, space separated).
std::string Full(const std::string& objectId, const std::string& changed)
{
    // These defaults give every attribute the loader reports as lacking, so a picture built from
    // them logs nothing. alpha 51 is read on a 0–255 scale: 51 / 255 = 0.2, which is what the
    // first test expects.
    std::map<std::string, std::string> values = { { "x", "10.5" }, { "y", "20" }, { "angle", "0" },
        { "xZoom", "1" }, { "yZoom", "1" }, { "alpha", "51" }, { "textureId", "box" }, { "enabled", "true" },
        { "visible", "true" }, { "objectId", objectId }, { "color", "#ffffff" } };
    std::istringstream in(changed);
    // Pairs are split on whitespace, and the value is everything after the first '='. So "color="
    // sets an empty colour, and an empty changed string keeps every default.
    for (std::string pair; in >> pair;) {
        const size_t equals = pair.find('=');
        // A later pair for the same name replaces the earlier value. Because std::map sorts its
        // keys, the attributes come out in alphabetical order rather than in the order given.
        values[pair.substr(0, equals)] = pair.substr(equals + 1);
    }
    std::string attributes;
    for (const auto& value : values) {
        // Values are quoted but not escaped, so a value must not contain a double quote.
        attributes += value.first + "=\"" + value.second + "\" ";
    }
    return attributes;
}

TEST_F(LevelFileTest, PictureFieldsComeFromItsAttributes)
{
    const auto level = OnePicture(Full("p", "color=#ff8000 angle=30 xZoom=2 yZoom=0.5"));
    ASSERT_EQ(level->GetPictures().GetCount(), 1);
    const ISpyPicture& p = *level->GetPictures().Get(0);
    EXPECT_EQ(p.GetCentre(), FPoint(10.5f, 20.0f));
    // Integer halves of the 5 x 3 picture: 2 and 1.
    EXPECT_EQ(p.GetCorner(), FPoint(8.5f, 19.0f));
    EXPECT_FLOAT_EQ(p.GetAngle(), 30.0f);
    EXPECT_FLOAT_EQ(p.GetXZoom(), 2.0f);
    EXPECT_FLOAT_EQ(p.GetYZoom(), 0.5f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(p.GetAlpha(), 0.2f);
    // "#ff8000" gives red 255, green 0x80 = 128 and blue 0, with alpha always 255.
    EXPECT_EQ(p.GetColor(), Color(255, 128, 0, 255));
    // The enabled and visible attributes are stored under the names isEnabled and isVisible. color
    // is consumed while loading and is not kept as an attribute.
    EXPECT_EQ(p.GetAttribute("isEnabled"), "true");
    EXPECT_EQ(p.GetAttribute("isVisible"), "true");
    EXPECT_EQ(p.GetAttribute("objectId"), "p");
    EXPECT_FALSE(p.HasAttribute("color"));
    // The picture and the level's resources share one texture object, so the two pointers are
    // equal.
    EXPECT_EQ(p.GetTexture(), level->GetResources().GetTexture("box"));
    EXPECT_TRUE(TakeErrors().empty());
}

// logged: whether an error mentioning "color" is expected for this text.
struct TintCase {
    const char* text;
    Color expected;
    bool logged;
};

TEST_F(LevelFileTest, TintIsSixHexDigitsAfterAnyCharacter)
{
    // The first character may be anything, and the six hex digits may be in either case, as in
    // "#0a0B0c" giving 10, 11, 12. Too few digits, a non-hex digit, too many digits or an empty
    // text all fall back to white and log an error.
    const TintCase cases[] = {
        { "#ff8000", Color(255, 128, 0, 255), false },
        { "x00ff00", Color(0, 255, 0, 255), false },
        { "#00FF00", Color(0, 255, 0, 255), false },
        { "#0a0B0c", Color(10, 11, 12, 255), false },
        { "#ff80", Color::White(), true },
        { "#gg0000", Color::White(), true },
        { "#ff800012", Color::White(), true },
        { "", Color::White(), true },
    };
    for (const TintCase& c : cases) {
        const auto level = OnePicture(Full("p", std::string("color=") + c.text));
        ASSERT_EQ(level->GetPictures().GetCount(), 1) << c.text;
        EXPECT_EQ(level->GetPictures().Get(0)->GetColor(), c.expected) << c.text;
        // Taking the errors on each pass keeps one case's log out of the next case's check.
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_EQ(AnyHolds(errors, "color"), c.logged) << c.text;
    }
}

struct DeriveCase {
    const char* objectId;
    const char* prefix;
    bool derived;
    const char* artefact;
    const char* element;
};

// The id must be exactly a lowercase 'a', a run of digits, an 'e' and another run of digits. The
// artefact is the prefix followed by the first number plus 4, and the element is the second number
// minus 1. For example, a12e3 with prefix "b" gives "b16" and "2", and a007e010 gives "A1_11" and
// "9" with the leading zeros gone. The 20-digit case shows the sums go beyond 64-bit range without
// wrapping.
TEST(DerivedArtefactElementTest, OnlyLetterADigitsLetterEDigits)
{
    const DeriveCase cases[] = {
        { "a12e3", "b", true, "b16", "2" },
        { "a3e1", "", true, "7", "0" },
        { "a007e010", "A1_", true, "A1_11", "9" },
        { "a5e0", "", true, "9", "-1" },
        { "a99999999999999999999e100000000000000000000", "", true, "100000000000000000003",
            "99999999999999999999" },
        { "a12e3x", "b", false, "", "" },
        { "a12", "b", false, "", "" },
        { "12e3", "b", false, "", "" },
        { "ae3", "b", false, "", "" },
        { "a12e", "b", false, "", "" },
        { "A12e3", "b", false, "", "" },
        { "a1-e3", "b", false, "", "" },
    };
    for (const DeriveCase& c : cases) {
        std::string artefact;
        std::string element;
        // When derivation fails, the outputs are not checked.
        EXPECT_EQ(DeriveArtefactElement(c.objectId, c.prefix, artefact, element), c.derived) << c.objectId;
        if (c.derived) {
            EXPECT_EQ(artefact, c.artefact) << c.objectId;
            EXPECT_EQ(element, c.element) << c.objectId;
        }
    }
}

TEST_F(LevelFileTest, AttributesChildIsCopiedTheFirstValueWinning)
{
    // The picture's own flags and id come first; a derived element only
    // where no "idArtefact" is given.
    const auto level = LoadLevel(LevelXml({ { "box", "box.png" } },
        { "<picture " + Full("a12e3", "visible=false")
                + "><attributes objectId=\"z\" isVisible=\"true\" regionId=\"r1\" type=\"mask\"/></picture>",
            "<picture " + Full("a12e4", "") + "><attributes idArtefact=\"own\"/></picture>",
            "<picture " + Full("a12e5", "") + "/>" },
        "b"));
    // The pictures keep their file order.
    ASSERT_EQ(level->GetPictures().GetCount(), 3);
    const ISpyPicture& first = *level->GetPictures().Get(0);
    // The picture's own objectId "a12e3" beats the child's "z", and its own visible=false beats
    // the child's isVisible="true". Keys found only in the child, such as regionId and type, are
    // copied.
    EXPECT_EQ(first.GetAttribute("objectId"), "a12e3");
    EXPECT_EQ(first.GetAttribute("isVisible"), "false");
    EXPECT_EQ(first.GetAttribute("regionId"), "r1");
    EXPECT_EQ(first.GetAttribute("type"), "mask");
    // The derived value comes from a12e3 with prefix "b": 12 + 4 gives "b16".
    EXPECT_EQ(first.GetAttribute("idArtefact"), "b16");
    const ISpyPicture& explicitId = *level->GetPictures().Get(1);
    EXPECT_EQ(explicitId.GetAttribute("idArtefact"), "own");
    // An explicit idArtefact suppresses derivation entirely, so no nElement is set either.
    EXPECT_FALSE(explicitId.HasAttribute("nElement"));
    const ISpyPicture& derived = *level->GetPictures().Get(2);
    EXPECT_EQ(derived.GetAttribute("idArtefact"), "b16");
    // From a12e5: 5 - 1 = 4.
    EXPECT_EQ(derived.GetAttribute("nElement"), "4");
    EXPECT_EQ(level->GetPictures().GetArtPrefix(), "b");
}

TEST_F(LevelFileTest, MissingAttributesAreLoggedAndReadAsDefaults)
{
    // Only the texture and the id are given; everything else is missing.
    const auto level = OnePicture("textureId=\"box\" objectId=\"bare\"");
    ASSERT_EQ(level->GetPictures().GetCount(), 1);
    const ISpyPicture& p = *level->GetPictures().Get(0);
    EXPECT_EQ(p.GetCentre(), FPoint(0.0f, 0.0f));
    // The centre defaults to 0, 0, so the corner is the centre minus the halves 2 and 1.
    EXPECT_EQ(p.GetCorner(), FPoint(-2.0f, -1.0f));
    EXPECT_FLOAT_EQ(p.GetAngle(), 0.0f);
    EXPECT_FLOAT_EQ(p.GetXZoom(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetYZoom(), 1.0f);
    // A missing alpha reads as fully opaque (1.0), not as the scaled default used by Full.
    EXPECT_FLOAT_EQ(p.GetAlpha(), 1.0f);
    EXPECT_EQ(p.GetColor(), Color::White());
    // A missing flag reads as the string "false".
    EXPECT_EQ(p.GetAttribute("isEnabled"), "false");
    EXPECT_EQ(p.GetAttribute("isVisible"), "false");
    const std::vector<std::string> errors = TakeErrors();
    // All the missing names go into one line, which carries both the file name and the picture's
    // id.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("level.xml"), std::string::npos);
    EXPECT_NE(errors[0].find("picture bare lacks x, y, angle, xZoom, yZoom, color, alpha, enabled, visible"),
        std::string::npos)
        << errors[0];
}

struct SkippedCase {
    const char* what;
    const char* attributes;
    const char* logged;
};

// Each faulty picture comes before a valid one, which shows that loading goes on past the fault
// and drops only the faulty picture.
TEST_F(LevelFileTest, PicturesWithoutTextureOrIdAreLeftOutWithALogLine)
{
    const SkippedCase cases[] = {
        { "no object id", "x=\"1\" textureId=\"box\"", "without \"objectId\"" },
        { "no texture id", "objectId=\"p\"", "picture p is left out: it has no \"textureId\"" },
        { "an unknown texture", "objectId=\"p\" textureId=\"nothing\"",
            "picture p is left out: its texture nothing is not among the level's textures" },
    };
    for (const SkippedCase& c : cases) {
        const auto level = LoadLevel(LevelXml({ { "box", "box.png" } },
            { std::string("<picture ") + c.attributes + "/>", PictureXml("kept", "box", 1, 1) }));
        ASSERT_EQ(level->GetPictures().GetCount(), 1) << c.what;
        EXPECT_EQ(level->GetPictures().Get(0)->GetAttribute("objectId"), "kept") << c.what;
        EXPECT_TRUE(AnyHolds(TakeErrors(), c.logged)) << c.what;
    }
}

struct BadFileCase {
    const char* what;
    const char* text; // null: no file at all
    const char* logged;
};

TEST_F(LevelFileTest, UnreadableOrIncompleteFilesGiveAnEmptySceneAndOneLine)
{
    const std::string picture = PictureXml("p", "box", 1, 1);
    const std::string resources = "<Resources><texture2D id=\"box\" path=\"box.png\"/></Resources>";
    const std::string objects = "<objects>" + picture + "</objects>";
    const std::string noObjects = "<level>" + resources + "</level>";
    const std::string noResources = "<level>" + objects + "</level>";
    // The root element is never closed.
    const std::string broken = "<level>" + resources + objects;
    // For the first three cases logged is "". Since find("") returns 0, only the file name is
    // checked in those errors.
    const BadFileCase cases[] = {
        { "a missing file", nullptr, "" },
        { "no XML", "just text", "" },
        { "an unclosed root", broken.c_str(), "" },
        { "no objects", noObjects.c_str(), "it has no \"objects\"" },
        { "no resources", noResources.c_str(), "it has no \"Resources\"" },
    };
    for (const BadFileCase& c : cases) {
        // This makes sure no level.xml written by an earlier pass is left for the missing-file
        // case.
        std::remove("level.xml");
        // A null text constructs the level straight from a path that was never written.
        std::unique_ptr<ISpyLevelFile> level = c.text != nullptr ? LoadLevel(c.text)
                                                                 : std::make_unique<ISpyLevelFile>("Levels\\none.xml");
        EXPECT_FALSE(level->IsLoaded()) << c.what;
        // Nothing is half-loaded: in "no objects" the Resources section is valid, yet both counts
        // are still zero.
        EXPECT_EQ(level->GetPictures().GetCount(), 0) << c.what;
        EXPECT_EQ(level->GetResources().GetCount(), 0) << c.what;
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << c.what << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.text != nullptr ? "level.xml" : "Levels\\none.xml"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }

    // Either part may be empty, in any root.
    const auto empty = LoadLevel("<anything><Resources/><objects/></anything>");
    EXPECT_TRUE(empty->IsLoaded());
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(LevelFileTest, BackslashPathsAreOpened)
{
    std::filesystem::create_directories("Levels/Pictures");
    scenetest::WriteBoxPicture("Levels/Pictures/box.png", 4, 4, 0);
    // Both the level path and the texture path use backslashes. The picture has a hit mask only if
    // both files were actually opened.
    WriteWholeFile("Levels/level.xml",
        LevelXml({ { "box", "Levels\\Pictures\\box.png" } }, { PictureXml("p", "box", 10, 10) }));
    const ISpyLevelFile level("Levels\\level.xml");
    ASSERT_TRUE(level.IsLoaded());
    ASSERT_EQ(level.GetPictures().GetCount(), 1);
    // (10, 10) is the centre of the 4 x 4 picture placed at 10, 10.
    EXPECT_TRUE(level.GetPictures().Get(0)->HitTest(Point(10, 10)));
}

TEST_F(LevelFileTest, TexturesKeepTheFirstOfAnIdAndSkipEntriesWithoutPathOrId)
{
    scenetest::WriteBoxPicture("wide.png", 8, 2, 0);
    // This declares two entries for id t, one without a path, one without an id, and one whose
    // file gone.png was never written.
    const auto level = LoadLevel("<level><Resources>"
                                 "<texture2D id=\"t\" path=\"box.png\"/><texture2D id=\"t\" path=\"wide.png\"/>"
                                 "<texture2D id=\"nopath\"/><texture2D path=\"wide.png\"/>"
                                 "<texture2D id=\"gone\" path=\"gone.png\"/>"
                                 "</Resources><objects>"
                                 + PictureXml("p", "t", 0, 0) + PictureXml("q", "gone", 0, 0) + "</objects></level>");
    // Two textures remain: the first t and gone. gone counts even though its file is unreadable.
    EXPECT_EQ(level->GetResources().GetCount(), 2);
    ASSERT_NE(level->GetResources().GetTexture("t"), nullptr);
    // A width of 5 is box.png, not the 8-wide wide.png, so the first declaration of t is the one
    // kept.
    EXPECT_EQ(level->GetResources().GetTexture("t")->GetPictureWidth(), 5);
    EXPECT_EQ(level->GetResources().GetTexture("nopath"), nullptr);
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_TRUE(AnyHolds(errors, "the texture id t is declared again")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(AnyHolds(errors, "a texture2D without \"path\" (id nopath)"));
    EXPECT_TRUE(AnyHolds(errors, "a texture2D without \"id\""));
    // A picture whose file cannot be read stays in the scene; it has nothing
    // to hit.
    ASSERT_EQ(level->GetPictures().GetCount(), 2);
    // Index 1 is q, whose texture file was never written.
    EXPECT_FALSE(level->GetPictures().Get(1)->HitTest(Point(0, 0)));
}

TEST_F(LevelFileTest, ZoomOfZeroIsLoggedAndNeverHit)
{
    const auto level = OnePicture(Full("flat", "yZoom=0"));
    ASSERT_EQ(level->GetPictures().GetCount(), 1);
    const ISpyPicture& p = *level->GetPictures().Get(0);
    EXPECT_TRUE(AnyHolds(TakeErrors(), "picture flat: a zoom of 0"));
    // This scans across the picture's row at y = 20, around its centre x of 10.5. With a zero
    // yZoom, neither the exact test nor the test with a radius of 5 finds a hit.
    for (int x = 0; x < 20; ++x) {
        EXPECT_FALSE(p.HitTest(Point(x, 20)));
        EXPECT_FALSE(p.MayHitNear(Point(x, 20), 5));
    }
}

TEST_F(LevelFileTest, NumbersThatAreNotFiniteAreLoggedAndReadAsDefaults)
{
    const auto level = OnePicture(Full("odd", "x=inf xZoom=nan"));
    ASSERT_EQ(level->GetPictures().GetCount(), 1);
    // Each non-finite value falls back to its default on its own: 0 for x and 1 for xZoom.
    EXPECT_EQ(level->GetPictures().Get(0)->GetCentre().x, 0.0f);
    EXPECT_EQ(level->GetPictures().Get(0)->GetXZoom(), 1.0f);
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_TRUE(AnyHolds(errors, "x is not a finite number")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(AnyHolds(errors, "xZoom is not a finite number"));
}

// The hit mask needs no device; with one, every texture is on it as soon as
// the level is read, smooth and clamped, and leaves it with the level.
TEST_F(LevelFileTest, TexturesUploadAtOnceAndLeaveWithTheLevel)
{
    {
        // No device has been created yet, but the hit mask still works and nothing is uploaded.
        const auto headless = OnePicture(Full("p", ""));
        EXPECT_TRUE(headless->GetPictures().Get(0)->HitTest(Point(10, 20)));
        EXPECT_FALSE(headless->GetResources().GetTexture("box")->IsUploaded());
    }
    FakeGfxRecord record;
    // Every device call is recorded into record.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    {
        const auto level = OnePicture(Full("p", ""));
        RectangleTexture* texture = level->GetResources().GetTexture("box");
        ASSERT_TRUE(texture->IsUploaded());
        EXPECT_TRUE(level->GetPictures().Get(0)->HitTest(Point(10, 20)));
        // Binding puts the texture's sampler state and handle into record.
        texture->Bind();
        EXPECT_EQ(record.filter, Platform::GfxFilter::Linear);
        EXPECT_EQ(record.address, Platform::GfxAddress::Clamp);
        // The bound handle is one of the textures the device created.
        EXPECT_EQ(record.textures.count(record.texture), 1u);
        EXPECT_TRUE(record.releasedTextures.empty());
    }
    // Leaving the block destroyed the level, and with it the one texture was released.
    EXPECT_EQ(record.releasedTextures.size(), 1u);
    // This unbinds the texture and releases the global device, so later tests run without a
    // device, as the first block did.
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

} // namespace levelfiletest
