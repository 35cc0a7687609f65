// The help screen: its pages and buttons read from HelpData.xml, turning
// and cross-fading the pages, preparing and freeing its pictures, the
// developer keys, and the three demonstrations with their flights.
#include "screens/help/help.h"

#include "artefacts/artefact_catalogue.h"
#include "artefacts/artefact_picture.h"
#include "artefacts/ispy_artefact_assembling.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/resources/resource_manager.h"
#include "gui/controls/hand_button.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/message_manager.h"
#include "gui/text_table.h"
#include "hidden/hint_button.h"
#include "screens/help/help_flying_element.h"
#include "state/game_info.h"

#include "tests/artefacts/panel_test_support.h"
#include "tests/engine/render/texture_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Resolves a layer's picture id through the resource manager exactly as given. SetUp hands this
// function to GUI::SetLayerTextureLookup, so pictures named in the layer and in HelpData.xml come
// from the textures that help_pictures.xml registered. TearDown removes the lookup again.
RectangleTexture* HelpTestTexture(const std::string& hashId)
{
    return Core::g_resourceManager.GetTexture(hashId);
}

// SetUp registers each id here in group "Help", all pointing at the same 40 x 30 box.png. AlphasOf
// also resolves "HelpPage1" and "HelpPage2" from this list, so those two must stay in it.
const char* const kHelpPictures[] = { "HelpBackGround", "HelpBonus", "SunSimvol", "haft_outline", "ARROW",
    "ArtForHint", "CurNormal", "DotJpg", "HelpPage1", "HelpPage2", "HelpPage3", "HelpBackNormal", "HelpBackActive",
    "HelpBackPressed", "HelpRightNormal", "HelpRightActive", "HelpRightPressed", "HelpLeftNormal", "HelpLeftActive",
    "HelpLeftPressed", "hint_substr", "ButtonHintISpy", "ButtonHintISpyActive", "ButtonHintISpyPressed",
    "ButtonHintISpyInactive", "SunSimvol1", "SunSimvol2", "SunSimvol3", "SunSimvol4", "SunSimvol5", "SunSimvol6",
    "SunSimvol7", "FramePiece", "HintWindow", "HintWindowShade" };

// A HelpData.xml of `pages` pages; the first page has two texts.
std::string HelpData(int pages)
{
    // Page i gets the picture "#HelpPage<i>" and the position (10 x i, 200). For three pages that
    // puts page three at (30, 200), as the first test expects.
    std::string xml = "<Help><Lists>";
    for (int i = 1; i <= pages; ++i) {
        xml += "<List texture=\"#HelpPage" + std::to_string(i) + "\"><Position x=\"" + std::to_string(10 * i)
            + "\" y=\"200\"/><Texts>";
        // Only the first page carries texts. "HelpTwo" leaves out y so a test can check that a
        // missing coordinate reads 0.
        if (i == 1) {
            xml += "<Text textID=\"HelpOne\"><Position x=\"5\" y=\"6\"/></Text>"
                   "<Text textID=\"HelpTwo\"><Position x=\"7\"/></Text>";
        }
        xml += "</Texts></List>";
    }
    // The buttons are written in the order Back, Right, Left, which the first test expects back
    // from GetButtons. The caption text starts with "#", so it is looked up by text id.
    return xml
        + "</Lists><Buttons><Back><Position x=\"100\" y=\"50\"/></Back><Right><Position x=\"700\" y=\"50\"/></Right>"
          "<Left><Position x=\"600\" y=\"50\"/></Left></Buttons>"
          "<Caption font=\"CaptionFont\" text=\"#HelpCaption\"><Position x=\"400\" y=\"560\"/></Caption>"
          "<InitPos x=\"0\" y=\"0\"/></Help>";
}

// A help screen on the recording device with every picture it looks up,
// the artefacts "Rome4" (three pieces), "Rome5" (five), "Rome1" (two) and
// the crystal "RomeCrystal" (three), the effects of its demonstrations and
// a HelpData.xml of three pages. The developer option is off.
class HelpTest : public paneltest::PanelFixture {
protected:
    // The screen is built last. Its pictures, artefacts, effects, texts and HelpData.xml must all
    // exist before Build, because the first test reads the pages straight after SetUp.
    void SetUp() override
    {
        PanelFixture::SetUp();
        // One opaque grey 40 x 30 image serves as every help picture.
        texturetest::WriteFilledPng("box.png", 40, 30, 200, 200, 200, 255);
        std::string resources = "<Resources><Textures2D>";
        for (const char* id : kHelpPictures) {
            resources += std::string("<texture2D id=\"") + id + "\" path=\"box.png\" group=\"Help\"/>";
        }
        WriteWholeFile("help_pictures.xml", resources + "</Textures2D></Resources>");
        Core::g_resourceManager.LoadResource("help_pictures.xml");
        // The group name matches the group attribute written into help_pictures.xml just above.
        // Without this upload the registered ids would have no device textures for AlphasOf to
        // compare against.
        Core::g_resourceManager.UploadResourceGroup("Help");
        GUI::SetLayerTextureLookup(&HelpTestTexture);

        // These piece counts drive the demonstrations. Page one brings three pieces of "Rome4".
        // Page two starts its flights at element 4, the last of "Rome5"'s five. The crystal has
        // three elements to add.
        WriteArtefacts({ { "Rome4", 3 }, { "Rome5", 5 }, { "Rome1", 2 }, { "RomeCrystal", 3 } });
        // The effects below name spark.png, so the particle texture is written under
        // textures/Particles.
        std::filesystem::create_directories("textures/Particles");
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        std::string effects = "<Effects>";
        // Each effect the demonstrations start gets two particles with a lifeInitial and startTime
        // of 30. The page-two test counts "IspyHint" among the screen effects.
        for (const char* name : { "IspyHint", "ArtefactFlame1", "ArtefactFlame3", "HintIsActive", "ArtDustMy" }) {
            effects += std::string("<Effect name='") + name
                + "'><ParticleSystem texture='spark.png' numOfParticles='2' lifeInitial='30' startTime='30'/>"
                  "</Effect>";
        }
        tinyxml2::XMLDocument document;
        // ASSERT stops SetUp if the effects XML fails to parse, so ReadEffects never sees a null
        // root element.
        ASSERT_EQ(document.Parse((effects + "</Effects>").c_str()), tinyxml2::XML_SUCCESS);
        particleManager.ReadEffects(document.RootElement());
        for (const char* name : { "hint_complete", "hint_ispy" }) {
            RecordSample(name);
        }
        // "HelpCaption" is what the caption's "#HelpCaption" resolves to; the first test expects
        // "How to play".
        texts["HelpCaption"] = "How to play";
        texts["HintReady"] = "Ready";
        texts["HintNotReady"] = "Wait";
        // The formatted texts live in this fixture's map. TextTable keeps only a pointer to it, so
        // TearDown clears that pointer before the map is destroyed.
        m_formatted["HelpOne"] = RichText();
        m_formatted["HelpTwo"] = RichText();
        TextTable::SetFormattedTexts(&m_formatted);
        WriteWholeFile("HelpData.xml", HelpData(3));
        // The developer flag is global game state. It is saved here and restored in TearDown, so a
        // test that switches it on cannot leak into later ones.
        m_debugBefore = gameInfo.dev;
        gameInfo.dev = false;
        Build();
        // Errors logged while the screen was built are thrown away. Each test then sees only the
        // errors it provokes itself.
        TakeErrorLines();
    }

    void TearDown() override
    {
        // The screen is destroyed before the single long effect step, so that step runs after it
        // is gone.
        help.reset();
        Core::effectObserver.Update(100.0f);
        gameInfo.dev = m_debugBefore;
        // Both global pointers are cleared before the base teardown, since each points into state
        // this fixture owns.
        TextTable::SetFormattedTexts(nullptr);
        GUI::SetLayerTextureLookup(nullptr);
        PanelFixture::TearDown();
    }

    // One artefact to write: its id, which is also its folder name, and how many pieces it has.
    struct ArtefactEntry {
        const char* id;
        int pieces;
    };
    // Pieces 10 x 8 with small pictures 5 x 4, each 12 points right of the
    // one before.
    void WriteArtefacts(const std::vector<ArtefactEntry>& artefacts)
    {
        // Each artefact folder holds a 60 x 20 picture and pieces of 10 x 8 with small pictures of
        // 5 x 4. Element i is placed at x = 12 x i, so with three pieces the elements stand at 0,
        // 12 and 24.
        std::string entries = "<Artefacts>";
        for (const ArtefactEntry& entry : artefacts) {
            const std::string folder = std::string(entry.id) + "/";
            artefacttest::WriteArtefactFolder(
                folder, 60, 20, std::vector<artefacttest::PieceSizes>(static_cast<size_t>(entry.pieces), { 10, 8, 5, 4 }));
            entries += std::string("<Artefact idArtefact=\"") + entry.id + "\" path=\"" + folder
                + "\" isPrepareLevel=\"false\" hasSmallElements=\"true\" cx=\"30\" cy=\"10\">";
            for (int i = 0; i < entry.pieces; ++i) {
                entries += "<element x=\"" + std::to_string(12 * i) + "\" y=\"3\" cx=\"5\" cy=\"4\" small_cx=\"2\" "
                                                                         "small_cy=\"2\"/>";
            }
            entries += "</Artefact>";
        }
        WriteWholeFile("Artefact.xml", entries + "</Artefacts>");
        // The catalogue is cleared before reloading, so artefacts from an earlier call vanish. The
        // short-artefact test relies on this to lose "Rome5" and "RomeCrystal".
        artefactCatalogue.Clear();
        artefactCatalogue.Load();
    }

    // Build drops any old screen first and then constructs a new one. The constants place the hint
    // button at (585, 285), and set the hint fill time and the assembling layout of the crystal
    // demonstration.
    void Build()
    {
        help.reset();
        const tinyxml2::XMLElement& element = Parse("<Help name=\"Help\"><Constants><HintButtonPos x=\"585\" y=\"285\"/>"
                                                    "<HintFillTime value=\"30\"/>"
                                                    "<BackArtefactCompleteTexture value=\"#TickAssembled\"/>"
                                                    "<BackArtefactIncompleteTexture value=\"#TickAssembled\"/>"
                                                    "<AssemblingCircleShift x=\"150\" y=\"20\"/>"
                                                    "<AssemblingCenterPos x=\"88\" y=\"88\"/>"
                                                    "<AssemblingCountFont value=\"CaptionFont\"/>"
                                                    "</Constants></Help>");
        help = std::make_unique<Help>("Help", &element);
    }

    // Steps of 10 ms for that long.
    void Run(float seconds)
    {
        // Run takes lround(seconds x 100) steps of 10 ms. For example, 0.5 s gives 50 steps. 1/0.6
        // + 0.05 s is 171.67 steps, which rounds to 172.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100.0f)); ++i) {
            help->Update(0.01f);
        }
    }
    // The same with a frame drawn after each step.
    void RunDrawn(float seconds)
    {
        // Drawing after every step matters for state that follows the drawn frame. The hint
        // button, for one, takes the pointer where it was last drawn. The recorded draws are
        // cleared at the end, so a test's next Draw is checked alone.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 100.0f)); ++i) {
            help->Update(0.01f);
            help->Draw();
        }
        m_record.draws.clear();
    }

    // Press posts the message a button would send for a press. Data other than "press", such as
    // "up", does not turn the page.
    void Press(const char* button) { help->AcceptMessage(Message(button, "press")); }

    // The vertex alphas of the draws with a picture since the last clear.
    std::vector<int> AlphasOf(const std::string& id)
    {
        // The picture is looked up with a "#" before its id and mapped to its device texture. Only
        // the first vertex of each matching draw is read, and its alpha is the colour's top byte,
        // so a colour of 0x7Fxxxxxx reads 127.
        const Platform::GfxTexture texture = DeviceTextureOf(*Core::g_resourceManager.GetTexture("#" + id));
        std::vector<int> alphas;
        for (const FakeGfxRecord::Draw& draw : m_record.draws) {
            if (draw.texture == texture && !draw.vertices.empty()) {
                alphas.push_back(static_cast<int>(draw.vertices[0].color >> 24));
            }
        }
        return alphas;
    }

    std::unique_ptr<Help> help;

private:
    std::map<std::string, RichText> m_formatted;
    // Holds the global developer flag from before SetUp, so TearDown can put it back.
    bool m_debugBefore = false;
};

TEST_F(HelpTest, ReadsItsPagesButtonsAndCaptionFromTheHelpData)
{
    ASSERT_EQ(help->GetPageCount(), 3);
    const std::vector<HelpPage>& pages = help->GetPages();
    EXPECT_EQ(pages[0].picture, Core::g_resourceManager.GetTexture("#HelpPage1"));
    EXPECT_EQ(pages[2].position, Point(30, 200));
    ASSERT_EQ(pages[0].texts.size(), 2u);
    EXPECT_EQ(pages[0].texts[0].position, Point(5, 6));
    EXPECT_EQ(pages[0].texts[1].position, Point(7, 0)) << "a missing coordinate reads 0";
    EXPECT_TRUE(pages[1].texts.empty());

    const std::vector<HandButton*>& buttons = help->GetButtons().GetButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const char* const names[] = { "Back", "Right", "Left" };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->GetName(), names[i]) << i;
    }
    EXPECT_EQ(help->GetCaption(), "How to play") << "a caption beginning with # is a text id";
    EXPECT_EQ(help->GetCaptionPosition(), Point(400, 560));
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_EQ(help->GetFlight(), nullptr) << "no demonstration before the first Set";
    EXPECT_EQ(help->GetBorder().GetTileCount(), 64);
    EXPECT_TRUE(TakeErrorLines().empty());
}

// A help file that cannot be read, or that holds no buttons, still opens
// a screen: it keeps its "Back" (under the paper's middle, where the data
// does not place it), whose press goes to the scripts as any button's, and
// the log names the file.
TEST_F(HelpTest, WhateverItsDataTheScreenKeepsItsWayBackAndSaysWhy)
{
    // The noise is 4000 bytes from a fixed formula over all byte values. It is repeatable from run
    // to run and is not a readable help file; the case expects the "could not be read" error.
    std::string noise;
    for (int i = 0; i < 4000; ++i) {
        noise += static_cast<char>((i * 7919 + 13) % 256);
    }
    struct Case {
        const char* what;
        std::string file; // empty: no file at all
        int pages;
        std::vector<std::string> buttons;
        const char* logged;
    };
    const std::string threePages = HelpData(3);
    // The cut runs from "<Buttons>" to just past "</Buttons>", which is 10 characters long. It
    // keeps the three pages and drops every button.
    const std::string pagesWithoutButtons = threePages.substr(0, threePages.find("<Buttons>"))
        + threePages.substr(threePages.find("</Buttons>") + 10);
    const Case cases[] = {
        { "no file", "", 0, { "Back" }, "HelpData.xml could not be read" },
        { "random bytes", noise, 0, { "Back" }, "HelpData.xml could not be read" },
        { "an empty help", "<Help/>", 0, { "Back" }, "HelpData.xml has no pages" },
        { "pages without buttons", pagesWithoutButtons, 3, { "Back" }, "HelpData.xml has no buttons" },
        { "buttons without Back", "<Help><Buttons><Right><Position x='700' y='50'/></Right></Buttons></Help>", 0,
            { "Back", "Right" }, "HelpData.xml has no button \"Back\"" },
        // A Back the data puts where the screen does not show it: no way
        // out at all.
        { "Back far off the screen", "<Help><Buttons><Back><Position x='-90000' y='nan'/></Back></Buttons></Help>",
            0, { "Back" }, "\"Back\" at (-90000, nan) would not be on the screen" },
        { "Back past the right edge", "<Help><Buttons><Back><Position x='800' y='90'/></Back></Buttons></Help>", 0,
            { "Back" }, "\"Back\" at (800, 90) would not be on the screen" },
        { "Back above the screen", "<Help><Buttons><Back><Position x='400' y='600'/></Back></Buttons></Help>", 0,
            { "Back" }, "\"Back\" at (400, 600) would not be on the screen" },
        { "Back at a height that is no number",
            "<Help><Buttons><Back><Position x='400' y='nan'/></Back></Buttons></Help>", 0, { "Back" },
            "\"Back\" at (400, nan) would not be on the screen" },
        { "Back without a position", "<Help><Buttons><Back/></Buttons></Help>", 0, { "Back" },
            "\"Back\" at (none, none) would not be on the screen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old file is removed first, so the "no file" case really has none. Every other case
        // writes its own file.
        std::filesystem::remove("HelpData.xml");
        if (!c.file.empty()) {
            WriteWholeFile("HelpData.xml", c.file);
        }
        Build();
        EXPECT_EQ(help->GetPageCount(), c.pages);
        std::vector<std::string> names;
        for (const HandButton* button : help->GetButtons().GetButtons()) {
            names.push_back(button->GetName());
        }
        EXPECT_EQ(names, c.buttons);
        bool named = false;
        // A case passes if any error line contains its expected text. Other lines may be logged
        // alongside it.
        for (const std::string& line : TakeErrorLines()) {
            named = named || line.find(c.logged) != std::string::npos;
        }
        EXPECT_TRUE(named) << c.logged;
        // Back stands where the data would put it (as drawn), and a click
        // on it goes to the screen's script.
        help->Update(0.1f);
        help->Draw();
        ASSERT_FALSE(help->GetButtons().GetButtons().empty());
        const HandButton* back = help->GetButtons().GetButtons().front();
        const Rect& r = back->GetHitRect();
        EXPECT_EQ(Point(r.x + r.width / 2, r.y + r.height / 2), Point(400, 90));
        // The queue is emptied so that only this click's messages are examined. The loop below
        // drains them newest first and looks for a "press" from "Back".
        Core::MessageManager.Clear();
        help->MouseMove(Point(400, 90));
        EXPECT_TRUE(help->MouseDown(Point(400, 90)));
        help->MouseUp(Point(400, 90));
        bool pressed = false;
        while (!Core::MessageManager.IsEmpty()) {
            const Message message = Core::MessageManager.TakeNewest();
            pressed = pressed || (message.getPublisher() == "Back" && message.getData() == "press");
        }
        EXPECT_TRUE(pressed);
        // Turning and drawing stay sound, pages or none.
        Press("Right");
        Press("Left");
        help->Update(0.5f);
        help->Draw();
        EXPECT_GE(help->GetPage(), 0);
    }
}

TEST_F(HelpTest, TurningPagesWrapsAndStartsThatPagesDemonstration)
{
    const struct {
        int from;
        const char* button;
        int to;
        // Pages 0, 1 and 2 start the Match3, HiddenObject and Crystal flights. The rows wrap both
        // ways across the three pages: 2 plus Right gives 0, and 0 plus Left gives 2.
        int kind; // of the flight the new page's demonstration starts
    } cases[] = {
        { 0, "Right", 1, HelpFlyingElement::HiddenObject },
        { 1, "Right", 2, HelpFlyingElement::Crystal },
        { 2, "Right", 0, HelpFlyingElement::Match3 },
        { 0, "Left", 2, HelpFlyingElement::Crystal },
        { 2, "Left", 1, HelpFlyingElement::HiddenObject },
        { 1, "Left", 0, HelpFlyingElement::Match3 },
    };
    for (const auto& c : cases) {
        // The "Set" messages count from 1, so page 0 is "Set1".
        help->AcceptMessage(Message("Set" + std::to_string(c.from + 1)));
        // Half a second lets the previous turn's fade end, since a fade lasts 0.2 s, before the
        // next press.
        Run(0.5f);
        Press(c.button);
        EXPECT_EQ(help->GetPage(), c.to) << c.from << " " << c.button;
        EXPECT_EQ(help->GetPreviousPage(), c.from) << c.from << " " << c.button;
        EXPECT_TRUE(help->IsFading());
        EXPECT_EQ(help->GetFadeProgress(), 0.0f);
        ASSERT_NE(help->GetFlight(), nullptr) << c.from << " " << c.button;
        EXPECT_EQ(help->GetFlight()->GetKind(), c.kind) << c.from << " " << c.button;
        EXPECT_EQ(help->GetFlight()->GetProgress(), 0.0f) << "the demonstration starts afresh";
    }
    help->AcceptMessage(Message("Right", "up"));
    EXPECT_EQ(help->GetPage(), 0) << "only a press turns";
}

TEST_F(HelpTest, APageChangeCrossFadesInAFifthOfASecond)
{
    help->AcceptMessage(Message("Init"));
    Press("Right");
    // After 0.1 s of a 0.2 s cross-fade the progress is 0.5.
    Run(0.1f);
    EXPECT_TRUE(help->IsFading());
    EXPECT_NEAR(help->GetFadeProgress(), 0.5f, 1e-3f);
    m_record.draws.clear();
    help->Draw();
    // The new page under the old one, at alphas adding up to a whole.
    const std::vector<int> next = AlphasOf("HelpPage2");
    const std::vector<int> old = AlphasOf("HelpPage1");
    ASSERT_EQ(next.size(), 1u);
    ASSERT_EQ(old.size(), 1u);
    // The new page is drawn at about 127 and the old one at the rest of 255. Their alphas must add
    // up to exactly 255.
    EXPECT_NEAR(next[0], 127, 1);
    EXPECT_EQ(next[0] + old[0], 255);

    // The fade has now run 0.19 s, still short of 0.2. The next 0.02 s carries it past 0.2, and it
    // stops at a progress of exactly 1.
    Run(0.09f);
    EXPECT_TRUE(help->IsFading());
    Run(0.02f);
    EXPECT_FALSE(help->IsFading());
    EXPECT_EQ(help->GetFadeProgress(), 1.0f);
    m_record.draws.clear();
    help->Draw();
    EXPECT_TRUE(AlphasOf("HelpPage1").empty()) << "the old page is gone";
    EXPECT_EQ(AlphasOf("HelpPage2"), std::vector<int>({ 255 }));
}

TEST_F(HelpTest, AfterInitTheDemonstrationsWaitButTheButtonsAndFadesDoNot)
{
    help->AcceptMessage(Message("Init"));
    // Init sets a 0.7 s delay. After 0.65 s the flight and the screen's time have not moved, while
    // the 0.2 s fade of the turn has already ended. One more 0.1 s step passes 0.75 s, and both
    // start.
    EXPECT_FLOAT_EQ(help->GetStartDelay(), 0.7f);
    EXPECT_EQ(help->GetPreviousPage(), 0);
    EXPECT_FALSE(help->IsFading());
    help->AcceptMessage(Message("Set1"));
    Press("Right");
    Run(0.65f);
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_EQ(help->GetFlight()->GetProgress(), 0.0f) << "the flight waits";
    EXPECT_EQ(help->GetTime(), 0.0f);
    EXPECT_FALSE(help->IsFading()) << "the page turned meanwhile";
    Run(0.1f);
    EXPECT_GT(help->GetFlight()->GetProgress(), 0.0f);
    EXPECT_GT(help->GetTime(), 0.0f);
}

TEST_F(HelpTest, ReleaseFreesOnlyWhatInitLoaded)
{
    // The map holds the pictures of "Rome5" already.
    ArtefactPicture& rome5 = artefactCatalogue.GetArtefact("Rome5");
    // The pictures of "Rome5" are loaded before Init. Init then marks slot 1 as not loaded by
    // itself, while slots 0 and 2 and the crystal are.
    rome5.LoadTextures();
    rome5.LoadElementTextures();
    help->AcceptMessage(Message("Init"));
    EXPECT_TRUE(help->LoadedByInit(0));
    EXPECT_FALSE(help->LoadedByInit(1));
    EXPECT_TRUE(help->LoadedByInit(2));
    EXPECT_TRUE(help->CrystalLoadedByInit());
    EXPECT_TRUE(artefactCatalogue.GetArtefact("Rome4").AreTexturesLoaded());
    ASSERT_NE(help->GetCrystal(), nullptr);
    EXPECT_TRUE(help->GetCrystal()->AreTexturesLoaded());

    help->AcceptMessage(Message("Set3"));
    // 0.9 s passes the 0.7 s delay, so the crystal's flight and its trail are running when Release
    // comes.
    Run(0.9f);
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_TRUE(help->GetFlight()->GetTrail().IsRunning());
    help->AcceptMessage(Message("Release"));
    EXPECT_FALSE(artefactCatalogue.GetArtefact("Rome4").AreTexturesLoaded());
    EXPECT_FALSE(artefactCatalogue.GetArtefact("Rome1").AreTexturesLoaded());
    EXPECT_TRUE(rome5.AreTexturesLoaded()) << "what the map loaded stays";
    EXPECT_FALSE(help->GetCrystal()->AreTexturesLoaded());
    EXPECT_FALSE(help->GetFlight()->GetTrail().IsRunning());
    // One effect step is taken after Release before both effect groups are checked to be empty.
    Core::effectObserver.Update(0.01f);
    EXPECT_TRUE(help->GetTrailEffects().IsEmpty());
    EXPECT_TRUE(help->GetScreenEffects().IsEmpty());

    // A second release leaves the map's pictures alone too.
    help->AcceptMessage(Message("Release"));
    EXPECT_TRUE(rome5.AreTexturesLoaded());
}

TEST_F(HelpTest, DeveloperKeysWorkOnlyInDeveloperMode)
{
    // "Set3" makes the crystal, which key 43 adds elements to.
    help->AcceptMessage(Message("Set3"));
    // The file is rewritten with two pages after the screen was built. A re-read shows up as a
    // page count of 2 instead of 3.
    WriteWholeFile("HelpData.xml", HelpData(2));
    for (bool developer : { false, true }) {
        gameInfo.dev = developer;
        // Key 117 re-reads HelpData.xml and key 43 adds the crystal's next element. Both work only
        // in developer mode, so the first pass of the loop changes nothing.
        help->AcceptMessage(Message("KeyPress", "117"));
        EXPECT_EQ(help->GetPageCount(), developer ? 2 : 3) << developer;
        help->AcceptMessage(Message("KeyPress", "43"));
        EXPECT_EQ(help->GetAdded(), developer ? 1 : 0) << developer;
    }
    ASSERT_NE(help->GetCrystal(), nullptr);
    EXPECT_EQ(help->GetCrystal()->GetRemaining(), 2) << "the key adds the next element";
    // Three more presses would make four additions, but GetAdded stops at the crystal's three
    // elements.
    help->AcceptMessage(Message("KeyPress", "43"));
    help->AcceptMessage(Message("KeyPress", "43"));
    help->AcceptMessage(Message("KeyPress", "43"));
    EXPECT_EQ(help->GetAdded(), 3) << "no more than the crystal has";
    EXPECT_EQ(help->GetButtons().GetButtons().size(), 3u) << "re-reading builds the buttons once";
}

// --- Flights --------------------------------------------------------------------

class HelpFlightTest : public HelpTest {
protected:
    // The fixture's trail group is emptied before the base teardown.
    void TearDown() override
    {
        trails.KillAll();
        HelpTest::TearDown();
    }

    // The flights built by these tests draw their trails into this group, which the fixture owns.
    ParticleEffectGroup trails;

    // How long the flight is in the air and how long it lands, in steps of
    // 10 ms with a landing check after each.
    struct Times {
        float air = 0.0f;
        float landing = 0.0f;
        // -1 means the trail has not yet been seen to stop.
        float trailEnded = -1.0f;
    };
    // Fly takes at most 1000 steps of 10 ms, that is 10 s. The air time is when the state first
    // reads Landing, and the landing time runs from there until HasLanded. Since the state is
    // checked only after each step, the times come in 0.01 s grains; the tests allow for 0.011, or
    // 0.021 for the trail.
    static Times Fly(HelpFlyingElement& flight)
    {
        Times times;
        float t = 0.0f;
        bool landing = false;
        for (int i = 0; i < 1000; ++i) {
            flight.Update(0.01f);
            t += 0.01f;
            if (times.trailEnded < 0.0f && !flight.GetTrail().IsRunning()) {
                times.trailEnded = t;
            }
            const bool landed = flight.HasLanded();
            if (!landing && flight.GetState() == HelpFlyingElement::Landing) {
                landing = true;
                times.air = t;
            }
            if (landed) {
                times.landing = t - times.air;
                break;
            }
        }
        return times;
    }
};

TEST_F(HelpFlightTest, EachKindFliesAtItsSpeedAndLandsItsOwnWay)
{
    const struct {
        int kind;
        float air;
        float landing;
        float trailEnded; // in the air, or at the landing
    } cases[] = {
        { HelpFlyingElement::Match3, 1.0f / 0.6f, 1.0f / 0.77f, 1.0f / 0.6f },
        { HelpFlyingElement::HiddenObject, 1.25f, 0.01f, 1.25f },
        { HelpFlyingElement::Crystal, 1.0f, 0.01f, 0.7f },
    };
    for (const auto& c : cases) {
        HelpFlyingElement flight(FPoint(600.0f, 100.0f), FPoint(300.0f, 320.0f), 1,
            artefactCatalogue.FindIndex("Rome5"), trails, c.kind);
        ASSERT_TRUE(flight.GetTrail().IsRunning()) << c.kind;
        const Times times = Fly(flight);
        EXPECT_NEAR(times.air, c.air, 0.011f) << c.kind;
        EXPECT_NEAR(times.landing, c.landing, 0.011f) << c.kind;
        EXPECT_NEAR(times.trailEnded, c.trailEnded, 0.021f) << c.kind;
    }
}

TEST_F(HelpFlightTest, TheCurvesRunFromTheStartToTheEnd)
{
    const FPoint from(600.0f, 100.0f);
    const FPoint to(300.0f, 320.0f);
    // For each of the three kinds, the path starts exactly at the start point and ends at the end
    // point. The scale is 1 at both ends and 1.1 at three quarters of the way.
    for (int kind : { 1, 2, 3 }) {
        HelpFlyingElement flight(from, to, 0, artefactCatalogue.FindIndex("Rome4"), trails, kind);
        EXPECT_NEAR(flight.GetPosition(0.0f).x, from.x, 1e-3f) << kind;
        EXPECT_NEAR(flight.GetPosition(0.0f).y, from.y, 1e-3f) << kind;
        EXPECT_NEAR(flight.GetPosition(1.0f).x, to.x, 1e-3f) << kind;
        EXPECT_NEAR(flight.GetPosition(1.0f).y, to.y, 1e-3f) << kind;
        EXPECT_FLOAT_EQ(flight.GetScale(0.0f), 1.0f);
        EXPECT_FLOAT_EQ(flight.GetScale(0.75f), 1.1f) << "it grows before it lands";
        EXPECT_FLOAT_EQ(flight.GetScale(1.0f), 1.0f);
    }
    HelpFlyingElement turning(from, to, 0, artefactCatalogue.FindIndex("Rome4"), trails, 2);
    // Kind 2 turns 540 degrees, one and a half turns, over its whole flight.
    EXPECT_FLOAT_EQ(turning.GetAngle(1.0f) - turning.GetAngle(0.0f), 540.0f);
    HelpFlyingElement hopping(from, to, 0, artefactCatalogue.FindIndex("Rome4"), trails, 1);
    EXPECT_FLOAT_EQ(hopping.GetAngle(0.2f), -20.0f) << "the first kind tips back as it leaves the field";
}

TEST_F(HelpFlightTest, TheTrailFollowsTheElementUntilItLands)
{
    HelpFlyingElement flight(FPoint(600.0f, 100.0f), FPoint(300.0f, 320.0f), 1, artefactCatalogue.FindIndex("Rome4"),
        trails, HelpFlyingElement::Match3);
    // After 0.5 s in the air the trail stands at the element's centre: the position plus half of
    // the 10 x 8 piece.
    flight.Update(0.5f);
    flight.Draw();
    const ParticleEffect* trail = flight.GetTrail().Get();
    ASSERT_NE(trail, nullptr);
    const FPoint at = flight.GetPosition(flight.GetProgress());
    // The element's centre is (5, 4).
    EXPECT_NEAR(trail->posX, at.x + 5.0f, 1e-3f);
    EXPECT_NEAR(trail->posY, at.y + 4.0f, 1e-3f);
    EXPECT_FALSE(m_record.draws.empty());
    // Two more seconds pass the 1.667 s flight, so the trail has ended, but not the 1.299 s
    // landing. The next two seconds finish the landing, and nothing is drawn after that.
    flight.Update(2.0f);
    EXPECT_FALSE(flight.HasLanded());
    EXPECT_FALSE(flight.GetTrail().IsRunning()) << "ended on landing";
    flight.Update(2.0f);
    m_record.draws.clear();
    flight.Draw();
    EXPECT_TRUE(m_record.draws.empty()) << "nothing once landed";
}

// --- Demonstrations ---------------------------------------------------------------

TEST_F(HelpTest, PageOneBringsThreePiecesShowsTheArtefactAndStartsAgain)
{
    help->AcceptMessage(Message("Set1"));
    // Each piece: 1.67 s in the air and 1.3 s of flash.
    const float piece = 1.0f / 0.6f + 1.0f / 0.77f;
    Run(piece + 0.05f);
    EXPECT_EQ(help->GetCollected(), 1);
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_EQ(help->GetFlight()->GetElement(), 1);
    Run(2.0f * piece);
    EXPECT_EQ(help->GetCollected(), 3);
    EXPECT_TRUE(help->IsAssembled());
    EXPECT_EQ(help->GetFlight(), nullptr);
    // The assembled artefact rises for 5 s: it is not fading at 4.9 s, but it is 0.15 s later.
    // After the fade, the demonstration starts over at element 0 with full alpha.
    Run(4.9f);
    EXPECT_FALSE(help->IsFadingOut()) << "the artefact rises for 5 s";
    Run(0.15f);
    EXPECT_TRUE(help->IsFadingOut());
    Run(1.1f);
    EXPECT_TRUE(help->IsFadingOut()) << "it fades out in about 1.3 s";
    Run(0.2f);
    EXPECT_FALSE(help->IsAssembled());
    EXPECT_EQ(help->GetCollected(), 0);
    EXPECT_EQ(help->GetAssembledAlpha(), 255.0f);
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_EQ(help->GetFlight()->GetElement(), 0);
}

TEST_F(HelpTest, TheSunOfPageOneShowsItsSymbolsInTenSecondsAndFadesThemInFive)
{
    help->AcceptMessage(Message("Set1"));
    // The sun shows seven symbols over ten seconds. Five seconds in, 0.5 x 7 = 3.5 truncates to 3.
    RunDrawn(5.0f);
    EXPECT_EQ(help->GetSymbolsShown(), 3) << "trunc(0.5 x 7)";
    EXPECT_FALSE(help->GetSparks().empty());
    for (const HelpSpark& spark : help->GetSparks()) {
        EXPECT_FLOAT_EQ(spark.size, 0.77f) << "smaller sparks while the sun fills";
    }
    // The total is now 10.05 s, just past the full ten, so all seven symbols show.
    RunDrawn(5.05f);
    EXPECT_EQ(help->GetSymbolsShown(), 7);
    EXPECT_FLOAT_EQ(help->GetSparks().back().size, 1.0f) << "the last symbol bursts whole";
    EXPECT_EQ(help->GetSparks().back().symbol, 6);
    // During the five-second fade the sun's progress climbs toward 2. Another 0.1 s passes 15 s in
    // all, and the sun restarts from 0.
    RunDrawn(4.9f);
    EXPECT_EQ(help->GetSymbolsShown(), 7);
    EXPECT_GT(help->GetSunProgress(), 1.9f);
    RunDrawn(0.1f);
    EXPECT_EQ(help->GetSymbolsShown(), 0) << "after 5 s more the sun starts again";
    EXPECT_LT(help->GetSunProgress(), 0.1f);
    EXPECT_TRUE(help->GetSparks().empty()) << "a spark lives 2 s";
}

TEST_F(HelpTest, ThePointerOfPageTwoPressesTheHintButtonOncePerPass)
{
    // The button takes the pointer where it was last drawn.
    help->AcceptMessage(Message("Set2"));
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_EQ(help->GetFlight()->GetElement(), 4) << "the last piece first";
    EXPECT_EQ(help->GetFlight()->GetKind(), HelpFlyingElement::HiddenObject);
    // 27 % of the 6.7 s path.
    RunDrawn(0.26f / 0.15f);
    EXPECT_FALSE(help->HasClicked());
    EXPECT_FALSE(help->GetHintButton().GetButton().IsPressed());
    // At 29 % the button reads as pressed. Once 0.04/0.15 s more reaches 33 %, the click has
    // happened and one IspyHint effect is running.
    RunDrawn(0.03f / 0.15f);
    EXPECT_TRUE(help->GetHintButton().GetButton().IsPressed()) << "pressed between 27 and 32 %";
    EXPECT_TRUE(help->GetScreenEffects().IsEmpty());
    RunDrawn(0.04f / 0.15f);
    EXPECT_TRUE(help->HasClicked());
    EXPECT_EQ(help->GetScreenEffects().GetCount(), 1u) << "IspyHint";
    EXPECT_FALSE(help->GetHintButton().IsReady());
    // Running past the end of the path, plus 0.1 s, starts a new pass. Its progress is below zero,
    // no second effect has started, and the hint picture is back at rest.
    RunDrawn((1.0f - 0.33f) / 0.15f + 0.1f);
    EXPECT_EQ(help->GetScreenEffects().GetCount(), 1u) << "once a pass";
    EXPECT_FALSE(help->HasClicked()) << "a new pass";
    EXPECT_LT(help->GetCursorProgress(), 0.0f);
    EXPECT_EQ(help->GetHintPicturePosition(), Point(585, 360));
    // The pass starts from -1: a whole path later it has pressed again.
    RunDrawn(1.33f / 0.15f);
    EXPECT_TRUE(help->HasClicked());
    EXPECT_EQ(help->GetScreenEffects().GetCount(), 2u);
}

TEST_F(HelpTest, TheHintPictureOfPageTwoFollowsThePointerAfterTheHint)
{
    help->AcceptMessage(Message("Set2"));
    // At 62 % of the path the hint picture still rests at (585, 360).
    Run(0.62f / 0.15f);
    EXPECT_EQ(help->GetHintPicturePosition(), Point(585, 360));
    // At 67 % it lies halfway between its rest point and 10 points left of the pointer. By 77 % it
    // follows the pointer exactly.
    Run(0.05f / 0.15f);
    const FPoint halfway = help->GetCursorPoint(help->GetCursorProgress());
    const Point between = help->GetHintPicturePosition();
    EXPECT_NEAR(between.x, (585.0f + halfway.x - 10.0f) / 2.0f, 3.0f);
    Run(0.1f / 0.15f);
    const FPoint p = help->GetCursorPoint(help->GetCursorProgress());
    EXPECT_EQ(help->GetHintPicturePosition(), Point(static_cast<int>(p.x) - 10, static_cast<int>(p.y)));
}

TEST_F(HelpTest, PageTwoFliesEveryPieceThenShowsTheArtefactAndLoops)
{
    help->AcceptMessage(Message("Set2"));
    // A flight of 1.25 s, one check more to land, and half a second of fade.
    for (int element = 4; element > 0; --element) {
        // Each piece of "Rome5" takes 1.25 s of flight, 0.02 s for the landing checks and 0.5 s of
        // fade. The next flight carries element - 1, and collected drops with it, from 4 down to
        // 0.
        Run(1.25f + 0.02f + 0.5f);
        ASSERT_NE(help->GetFlight(), nullptr) << element;
        EXPECT_EQ(help->GetFlight()->GetElement(), element - 1);
        EXPECT_EQ(help->GetCollected(), element - 1);
    }
    // 1.3 s finishes the last piece, and the artefact stands assembled with no flight. Five
    // seconds later it is fading. After 2.6 s more, the loop has started again with element 4.
    Run(1.3f);
    EXPECT_TRUE(help->IsAssembled());
    EXPECT_EQ(help->GetFlight(), nullptr);
    Run(5.0f);
    EXPECT_TRUE(help->IsFadingOut());
    Run(2.6f);
    EXPECT_FALSE(help->IsFadingOut());
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_EQ(help->GetFlight()->GetElement(), 4) << "the loop starts again at the last piece";
}

TEST_F(HelpTest, TheCrystalOfPageThreeStaysFifteenSecondsFadingInTheLastFour)
{
    // Init and 0.75 s use up the 0.7 s delay first, so the crystal's flights start at once on
    // "Set3".
    help->AcceptMessage(Message("Init"));
    Run(0.75f);
    help->AcceptMessage(Message("Set3"));
    ASSERT_NE(help->GetCrystal(), nullptr);
    // A flight of 1 s and one check more, per element.
    for (int added = 1; added <= 3; ++added) {
        // Each element takes a 1 s flight plus one more check. 1.03 s per element adds them one by
        // one.
        Run(1.03f);
        EXPECT_EQ(help->GetAdded(), added);
    }
    EXPECT_TRUE(help->IsCrystalFinished());
    EXPECT_EQ(help->GetCrystal()->GetRemaining(), 0);
    // It rests whole in its place: it does not break up and fling its
    // pieces, ever larger, off the page.
    Run(3.0f);
    m_record.draws.clear();
    help->Draw();
    EXPECT_TRUE(help->GetCrystal()->IsDone());
    for (const auto& draw : m_record.draws) {
        for (const auto& v : draw.vertices) {
            // The world matrix is read column-major: x = m0·vx + m4·vy + m12 and y = m1·vx + m5·vy
            // + m13. Every vertex must land inside the 800 x 600 screen, with one point to spare.
            const float x = draw.world[0] * v.x + draw.world[4] * v.y + draw.world[12];
            const float y = draw.world[1] * v.x + draw.world[5] * v.y + draw.world[13];
            EXPECT_TRUE(x >= -1.0f && x <= 801.0f && y >= -1.0f && y <= 601.0f) << "a quad reaches " << x << ", " << y;
        }
    }
    Run(7.9f);
    m_record.draws.clear();
    help->Draw();
    // The draw count is taken while the crystal is still whole, and is only required to be
    // non-zero.
    const size_t whole = m_record.draws.size();
    EXPECT_TRUE(help->IsCrystalFinished());
    Run(3.0f);
    EXPECT_TRUE(help->IsCrystalFinished());
    // The last 1.1 s passes the crystal's fifteen seconds: it restarts with nothing added and
    // three elements remaining.
    Run(1.1f);
    EXPECT_FALSE(help->IsCrystalFinished()) << "after 15 s it starts again";
    EXPECT_EQ(help->GetAdded(), 0);
    EXPECT_EQ(help->GetCrystal()->GetRemaining(), 3);
    EXPECT_GT(whole, 0u);
}

TEST_F(HelpTest, ArtefactsCataloguedAfterTheScreenWasBuiltAreFoundWhenItIsShown)
{
    // The screen is built while the catalogue is empty, and must log nothing. The catalogue is
    // then loaded before Init, and Init must find every artefact without errors.
    artefactCatalogue.Clear();
    Build();
    const std::vector<std::string> building = TakeErrorLines();
    EXPECT_TRUE(building.empty()) << ::testing::PrintToString(building);
    artefactCatalogue.Load();
    help->AcceptMessage(Message("Init"));
    const std::vector<std::string> showing = TakeErrorLines();
    EXPECT_TRUE(showing.empty()) << ::testing::PrintToString(showing);
    help->AcceptMessage(Message("Set3"));
    ASSERT_NE(help->GetCrystal(), nullptr);
    ASSERT_NE(help->GetFlight(), nullptr);
    help->AcceptMessage(Message("Set1"));
    ASSERT_NE(help->GetFlight(), nullptr);
    EXPECT_EQ(help->GetFlight()->GetKind(), HelpFlyingElement::Match3);
}

TEST_F(HelpTest, AMissingOrShortArtefactLeavesItsDemonstrationStill)
{
    // This catalogue gives "Rome4" only two pieces of the three page one brings, keeps "Rome1",
    // and drops "Rome5" and "RomeCrystal" entirely.
    WriteArtefacts({ { "Rome4", 2 }, { "Rome1", 2 } });
    Build();
    EXPECT_TRUE(TakeErrorLines().empty()) << "the catalogue may be filled after the layers are built";
    help->AcceptMessage(Message("Init"));
    // Init with 0.7 s more names the two missing artefacts, the crystal first and then "Rome5".
    Run(0.7f);
    const std::vector<std::string> errors = TakeErrorLines();
    ASSERT_EQ(errors.size(), 2u) << "the missing ones are named when the screen is shown";
    EXPECT_NE(errors[0].find("RomeCrystal"), std::string::npos);
    EXPECT_NE(errors[1].find("Rome5"), std::string::npos);
    // Each demonstration runs twelve drawn seconds with its artefact missing or short.
    for (const char* set : { "Set1", "Set2", "Set3" }) {
        help->AcceptMessage(Message(set));
        RunDrawn(12.0f);
    }
    help->AcceptMessage(Message("Set1"));
    // Eight seconds hold two pieces of about 2.965 s each. After those the demonstration waits,
    // with no flight and nothing assembled.
    RunDrawn(8.0f);
    EXPECT_EQ(help->GetCollected(), 2) << "two pieces of three arrive, then it waits";
    EXPECT_FALSE(help->IsAssembled());
    EXPECT_EQ(help->GetFlight(), nullptr);
    // Without "RomeCrystal", page three gets neither a crystal nor a flight.
    help->AcceptMessage(Message("Set3"));
    EXPECT_EQ(help->GetCrystal(), nullptr);
    EXPECT_EQ(help->GetFlight(), nullptr);
}

} // namespace
