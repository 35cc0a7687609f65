// The artefact catalogue: reading "Artefact.xml", lookups by id and by
// index, and what it gives when there is nothing to give.
#include "artefacts/artefact_catalogue.h"

#include "engine/render/render_device.h"

#include "tests/artefacts/artefact_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using artefacttest::WriteArtefactFolder;

// The two picture folders are written after the base SetUp, one 32 by 32 picture each with a
// single 4 by 4 piece at (8, 8). Every test below that loads kFile reads them through the folders
// "art/Vase/" and "art/Jug/".
class ArtefactCatalogueTest : public artefacttest::ArtefactFixture {
protected:
    void SetUp() override
    {
        ArtefactFixture::SetUp();
        WriteArtefactFolder("art/Vase/", 32, 32, { { 8, 8, 4, 4 } });
        WriteArtefactFolder("art/Jug/", 32, 32, { { 8, 8, 4, 4 } });
    }

    // The ids of the catalogue's pictures by index, and their own indices.
    std::string Listing(ArtefactCatalogue& catalogue)
    {
        // Each entry is written as id, "@" and index, followed by a space, so a catalogue of three
        // reads "Vase@0 Jug@1 Vase@2 " with a trailing space.
        std::string listing;
        for (int i = 0; i < catalogue.GetCount(); ++i) {
            const ArtefactPicture& picture = catalogue.GetArtefactAt(i);
            listing += picture.GetId() + "@" + std::to_string(picture.GetIndex()) + " ";
        }
        return listing;
    }

    // These are the checks for the picture handed out when there is nothing to give: no pieces, an
    // empty id, and neither a full nor a substrate texture.
    static void ExpectMissing(const ArtefactPicture& picture)
    {
        EXPECT_EQ(picture.GetElementCount(), 0);
        EXPECT_EQ(picture.GetId(), "");
        EXPECT_EQ(picture.GetFullTexture(), nullptr);
        EXPECT_EQ(picture.GetSubstrTexture(), nullptr);
    }

    // The file has three Artefact entries and a Note that must not become one. The second entry
    // has no idArtefact. The third repeats "Vase" under Jug's folder, so the listing counts three
    // entries, not four.
    const char* const kFile = R"(<?xml version="1.0"?>
        <Artefacts>
            <Artefact path="art/Vase/" idArtefact="Vase" hasSmallElements="true" isPrepareLevel="false">
                <element x="1" y="2"/>
            </Artefact>
            <Note text="not an artefact"/>
            <Artefact path="art/Jug/" hasSmallElements="false" isPrepareLevel="false"/>
            <Artefact path="art/Jug/" idArtefact="Vase" hasSmallElements="false" isPrepareLevel="false"/>
        </Artefacts>)";
};

// Lookup by id finds the first "Vase" at index 0, and that entry's single element gives it one
// piece. The load logs nothing.
TEST_F(ArtefactCatalogueTest, EntriesAreAppendedInFileOrderAndADuplicateIdKeepsItsFirstIndex)
{
    WriteWholeFile("Artefact.xml", kFile);
    ArtefactCatalogue catalogue;
    catalogue.Load();
    EXPECT_EQ(Listing(catalogue), "Vase@0 Jug@1 Vase@2 ");
    EXPECT_EQ(catalogue.FindIndex("Vase"), 0);
    EXPECT_EQ(&catalogue.GetArtefact("Vase"), &catalogue.GetArtefactAt(0));
    // The entry without an id is found by its folder's name.
    EXPECT_EQ(&catalogue.GetArtefact("Jug"), &catalogue.GetArtefactAt(1));
    EXPECT_EQ(catalogue.GetArtefact("Vase").GetElementCount(), 1);
    EXPECT_TRUE(ErrorLines().empty());
}

// Asking for an unknown id hands out the picture at index 0, and from then on FindIndex answers 0
// for that id.
TEST_F(ArtefactCatalogueTest, AnUnknownIdIsEnteredWithTheFirstPicture)
{
    WriteWholeFile("Artefact.xml", kFile);
    ArtefactCatalogue catalogue;
    catalogue.Load();
    EXPECT_EQ(catalogue.FindIndex("Lamp"), -1);
    EXPECT_EQ(&catalogue.GetArtefact("Lamp"), &catalogue.GetArtefactAt(0));
    EXPECT_EQ(catalogue.FindIndex("Lamp"), 0);
}

// The second load appends its three entries after the first three, numbering them 0, 1 and 2
// again. "Jug" still resolves to the entry taken from the first load.
TEST_F(ArtefactCatalogueTest, ASecondLoadAppendsTheFileAgainWithIndicesFromZero)
{
    WriteWholeFile("Artefact.xml", kFile);
    ArtefactCatalogue catalogue;
    catalogue.Load();
    const ArtefactPicture* firstJug = &catalogue.GetArtefactAt(1);
    catalogue.Load();
    EXPECT_EQ(Listing(catalogue), "Vase@0 Jug@1 Vase@2 Vase@0 Jug@1 Vase@2 ");
    EXPECT_EQ(&catalogue.GetArtefact("Jug"), firstJug) << "entries stay where they are";
    // Pieces keep counting their serials over both loads.
    EXPECT_EQ(catalogue.GetArtefactAt(3).GetElement(0).serial, 1);
}

// Only the entry at index 1 loads its small pictures, found through its folder's name since it has
// no id. Uploads and releases both read 2.
TEST_F(ArtefactCatalogueTest, SmallPicturesAreLoadedAndReleasedById)
{
    WriteWholeFile("Artefact.xml", kFile);
    ArtefactCatalogue catalogue;
    catalogue.Load();
    catalogue.LoadSmallTexturesOf("Jug");
    EXPECT_TRUE(catalogue.GetArtefactAt(1).AreSmallTexturesLoaded());
    EXPECT_FALSE(catalogue.GetArtefactAt(0).AreSmallTexturesLoaded());
    EXPECT_EQ(Uploads(), 2);
    catalogue.ReleaseSmallTexturesOf("Jug");
    EXPECT_FALSE(catalogue.GetArtefactAt(1).AreSmallTexturesLoaded());
    EXPECT_EQ(Releases(), 2);
}

// Before any load, GetArtefact logs one error and hands out the empty picture without entering the
// id, unlike the loaded case above. After the load, indices -1, 3 (one past the last of three) and
// 1000 each log once, so the error count is 1 + 3 = 4.
TEST_F(ArtefactCatalogueTest, WithNothingToGiveTheStandInIsGivenAndLogged)
{
    ArtefactCatalogue catalogue;
    ExpectMissing(catalogue.GetArtefact("Vase"));
    EXPECT_EQ(catalogue.FindIndex("Vase"), -1) << "an id asked for too early must not shadow the real one";
    EXPECT_EQ(ErrorLines().size(), 1u);

    WriteWholeFile("Artefact.xml", kFile);
    catalogue.Load();
    EXPECT_EQ(catalogue.GetArtefact("Vase").GetId(), "Vase");
    for (int index : { -1, 3, 1000 }) {
        SCOPED_TRACE(index);
        ExpectMissing(catalogue.GetArtefactAt(index));
    }
    EXPECT_EQ(ErrorLines().size(), 4u);

    // The stand-in has no files and draws nothing.
    ArtefactPicture& missing = catalogue.GetArtefactAt(-1);
    // The draw record is cleared so that only draws made by the empty picture are counted below.
    m_record.draws.clear();
    missing.LoadTextures();
    missing.LoadElementTextures();
    missing.LoadSmallTextures();
    missing.LoadListTextures();
    missing.DrawSubstr();
    missing.DrawElements(1.0f, Point());
    missing.DrawElementsAssembling(0.5f, Point());
    EXPECT_EQ(Uploads(), 0);
    EXPECT_TRUE(m_record.draws.empty());
    EXPECT_FALSE(missing.AreSmallTexturesLoaded());
}

// The three cases are no file, truncated XML and an empty file. Errors gather across the loop, so
// each case counts from the total before its own load and expects exactly one more line, naming
// the file.
TEST_F(ArtefactCatalogueTest, AFileThatIsMissingOrUnreadableIsLoggedAndLoadsNothing)
{
    const struct {
        const char* what;
        const char* text; // null: no file
    } cases[] = {
        { "missing", nullptr },
        { "not XML", "<Artefacts><Artefact path=\"art/Vase/\"" },
        { "empty", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no file, so the null-text case has none even after an earlier case
        // wrote one.
        std::filesystem::remove("Artefact.xml");
        if (c.text != nullptr) {
            WriteWholeFile("Artefact.xml", c.text);
        }
        const size_t errors = ErrorLines().size();
        ArtefactCatalogue catalogue;
        catalogue.Load();
        EXPECT_EQ(catalogue.GetCount(), 0);
        ASSERT_EQ(ErrorLines().size(), errors + 1);
        EXPECT_NE(ErrorLines().back().find("Artefact.xml"), std::string::npos) << ErrorLines().back();
    }
}

// The file has an entry with nothing set, and one naming a folder that does not exist, with
// non-numeric and out-of-range attributes and elements missing or garbling their coordinates. Both
// entries are still counted. The second element's centre comes out as (1, 0): cx="1.5" gives 1 and
// the absent cy gives 0.
TEST_F(ArtefactCatalogueTest, OddEntriesReadWithoutHarm)
{
    WriteWholeFile("Artefact.xml", R"(<Artefacts>
        <Artefact/>
        <Artefact path="nowhere/" idArtefact="Ghost" hasSmallElements="true" isPrepareLevel="false"
                  isSubstrList="true" cx="x" cy="" bigShiftX="1e9" bigShiftY="-99999999999">
            <element/><element x="a" y="b" cx="1.5"><Points><Point/><Point x="q"/></Points></element>
        </Artefact>
    </Artefacts>)");
    ArtefactCatalogue catalogue;
    catalogue.Load();
    ASSERT_EQ(catalogue.GetCount(), 2);
    ArtefactPicture& ghost = catalogue.GetArtefact("Ghost");
    EXPECT_EQ(ghost.GetElementCount(), 2);
    EXPECT_EQ(ghost.GetElement(1).centre, Point(1, 0));
    ghost.LoadTextures();
    ghost.LoadElementTextures();
    ghost.LoadSmallTextures();
    ghost.LoadListTextures();
    EXPECT_EQ(Uploads(), 0);
    // The times run from the start through the middle and the end to 1.2, past it.
    for (float t : { 0.0f, 0.5f, 1.0f, 1.2f }) {
        ghost.DrawElements(t, Point());
        ghost.DrawElementsAssembling(t, Point());
    }
    ghost.ReleaseListTextures();
    ghost.ReleaseSmallTextures();
    ghost.ReleaseElementTextures();
    ghost.ReleaseTextures();
    // A world matrix stack back at depth 0 means every push made while drawing was popped, even
    // for a picture with no textures.
    EXPECT_EQ(g_renderDevice.GetMatrixStackDepth(RenderDevice::World), 0u);
}

} // namespace
