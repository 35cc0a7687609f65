/*
 * Tests the GUI manager's loading of layer and text-resource XML files, using a manager of the
 * fixture's own and a temporary folder. For layer files: includes run through the script link
 * before any layer is built, a layer name keeps its first definition across files, a nameless
 * layer is logged and left out, and each layer element steps the loading screen while that switch
 * is on. For text files: an id keeps its first plain and formatted text, and the first line of a
 * formatted text also serves as plain text. Setting a variable lays out again each text that shows
 * it. A file that cannot be read loads nothing, and the log names the file and line.
 */
#include "gui/gui_manager.h"

#include "engine/render/text_variables.h"
#include "engine/resources/loading_progress.h"
#include "gui/text_table.h"
#include "gui/widget.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using guitest::Journal;

// A manager of its own (the program's stays untouched) and a folder for the
// files it reads.
class GUIManagerTest : public guitest::LayerFixture {
protected:
    // Clears the global text tables, text variables and loading-step hook this test may have set,
    // so the next test does not start with them, then runs the base teardown.
    void TearDown() override
    {
        TextTable::SetStrings(nullptr);
        TextTable::SetFormattedTexts(nullptr);
        SetTextVariables(nullptr);
        SetLoadingProgressStep(nullptr);
        guitest::LayerFixture::TearDown();
    }

    // Writes the text to a file of that name in the temporary folder and returns its full path,
    // ready for LoadLayers or LoadText.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        WriteWholeFile(path, text);
        return path;
    }

    // The names of the widgets of a layer, or "(none)" without the layer.
    std::vector<std::string> WidgetsOf(const std::string& layerName) const
    {
        const Layer* layer = manager.getLayer(layerName);
        if (layer == nullptr) {
            return {"(none)"};
        }
        std::vector<std::string> names;
        // Names come in the order GetWidgets gives them.
        for (const Widget* widget : layer->GetWidgets()) {
            names.push_back(widget->GetName());
        }
        return names;
    }

    TempFolder folder;
    Core::GUIManager manager;
};

// --- Layers files ---------------------------------------------------------------

TEST_F(GUIManagerTest, IncludesRunBeforeAnyLayerIsBuiltWhereverTheyStand)
{
    // Records each included path together with whether either layer existed at the call, which
    // shows when includes run relative to the building of layers.
    class CountingLink : public GUI::ScriptLink {
    public:
        explicit CountingLink(const Core::GUIManager& manager) : m_manager(manager) {}
        void DoFile(const std::string& path) override
        {
            const bool layersBuilt =
                m_manager.getLayer("First") != nullptr || m_manager.getLayer("Second") != nullptr;
            calls.push_back(path + (layersBuilt ? " after layers" : " before layers"));
        }
        void CallHandler(const std::string&, const Message&) override {}
        Journal calls;

    private:
        const Core::GUIManager& m_manager;
    } link(manager);
    GUI::SetScriptLink(&link);

    // The root tag is arbitrary. An include stands after the first layer, an unknown element sits
    // among the layers, and an include is empty; the backslash in the path is passed on as
    // written.
    manager.LoadLayers(Write("layers.xml", R"(<Anything>
        <Layer name="First"><Controls><Probe name="A"/></Controls></Layer>
        <include>scripts\one.lua</include>
        <Other/>
        <Layer name="Second"><Controls><Probe name="B"/></Controls></Layer>
        <include></include>
        <include>two.lua</include>
    </Anything>)"));

    // Both includes report "before layers", though one stands after "First", and the empty include
    // makes no call.
    EXPECT_EQ(link.calls, (Journal{"scripts\\one.lua before layers", "two.lua before layers"}));
    EXPECT_EQ(WidgetsOf("First"), std::vector<std::string>{"A"});
    EXPECT_EQ(WidgetsOf("Second"), std::vector<std::string>{"B"});
    EXPECT_EQ(manager.getLayer("Third"), nullptr);
}

TEST_F(GUIManagerTest, ALayerNameKeepsItsFirstLayerAcrossFiles)
{
    // "Menu" is defined twice in this file and once more in the next.
    manager.LoadLayers(Write("a.xml", R"(<Layers>
        <Layer name="Menu"><Controls><Probe name="Early"/></Controls></Layer>
        <Layer name="Menu"><Controls><Probe name="Late"/></Controls></Layer>
    </Layers>)"));
    manager.LoadLayers(Write("b.xml", R"(<Layers>
        <Layer name="Menu"><Controls><Probe name="Later"/></Controls></Layer>
        <Layer name="Shop"><Controls><Probe name="Cart"/></Controls></Layer>
    </Layers>)"));
    // "Early" wins over "Late" in the same file and over "Later" in the second file, while the new
    // name "Shop" is still added.
    EXPECT_EQ(WidgetsOf("Menu"), std::vector<std::string>{"Early"});
    EXPECT_EQ(WidgetsOf("Shop"), std::vector<std::string>{"Cart"});
}

TEST_F(GUIManagerTest, ALayerWithoutANameIsLoggedAndLeftOut)
{
    LogLines log;
    manager.LoadLayers(Write("layers.xml", R"(<Layers>
        <Layer><Controls><Probe name="A"/></Controls></Layer>
        <Layer name="Named"/>
    </Layers>)"));
    // The nameless layer is not kept under the empty name; "Named" is built even without a
    // Controls element.
    EXPECT_EQ(manager.getLayer(""), nullptr);
    EXPECT_NE(manager.getLayer("Named"), nullptr);
    EXPECT_NE(log.Text().find("has no name"), std::string::npos);
}

struct UnreadableCase {
    const char* name;
    const char* file; // null: the file does not exist
    const char* why; // what the log says after the file's name, for layers and texts alike
};

TEST_F(GUIManagerTest, FilesThatCannotBeReadLoadNothingAndTheLogNamesFileAndLine)
{
    const UnreadableCase cases[] = {
        {"missing", nullptr, ": there is no such file"},
        {"not XML", "<Layers><Layer name=\"X\">", ", line 1: XML_ERROR_"},
        {"cut short", "<Layers>\n  <Layer name=\"X\">\n    <Controls>\n", ", line 3: XML_ERROR_"},
        {"cut in an attribute", "<TextResources>\n<string id=\"a\">A</string>\n<string id=\"b", ", line 3: XML_ERROR_"},
        {"empty", "", ": XML_ERROR_EMPTY_DOCUMENT"},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes over the same "bad.xml", or points at a file that was never written.
        const std::string path = c.file != nullptr ? Write("bad.xml", c.file) : folder / "missing.xml";
        LogLines log;
        // Both loaders read the same file, so the log must hold exactly two lines, one from each,
        // both with the same start.
        manager.LoadLayers(path);
        manager.LoadText(path);
        EXPECT_EQ(manager.getLayer("X"), nullptr);
        EXPECT_TRUE(manager.GetStrings().empty());
        // No include reached the script link either.
        EXPECT_TRUE(script.calls.empty());
        const std::vector<std::string> lines = log.Take();
        ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.rfind("GUI manager : Can't load " + path + c.why, 0), 0u) << line;
        }
    }
    // A well-formed file of the other kind builds nothing, and says so.
    LogLines log;
    // A layers file given to LoadText parses, but it has no TextResources root, which is logged on
    // its own line.
    manager.LoadText(Write("layers.xml", "<Layers><Layer name=\"X\"/></Layers>"));
    EXPECT_EQ(log.Take(), std::vector<std::string>({"GUI manager : Can't load " + (folder / "layers.xml")
                                                      + ": it holds no \"TextResources\" element"}));
}

TEST_F(GUIManagerTest, EachLayerStepsTheLoadingScreenWhileTheSwitchIsOn)
{
    // A static counter lets the lambda change it without a capture.
    static int steps = 0;
    SetLoadingProgressStep([] { ++steps; });
    const std::string path =
        Write("layers.xml", "<Layers><Layer name=\"A\"/><Layer name=\"B\"/><Layer/></Layers>");

    steps = 0;
    manager.LoadLayers(path);
    // Three steps for three layer elements, including the nameless one that is left out.
    EXPECT_EQ(steps, 3);

    manager.SetLayerLoadingProgress(false);
    steps = 0;
    manager.LoadLayers(path);
    EXPECT_EQ(steps, 0);
}

// --- Text resources -------------------------------------------------------------

TEST_F(GUIManagerTest, AnIdKeepsItsFirstTextAcrossElementsAndFiles)
{
    // A duplicate "Play", a string with no id, an empty string and a formatted text that reuses
    // "Play", followed by a second file that tries "Play" again.
    manager.LoadText(Write("one.xml", R"(<TextResources>
        <string id="Play">Play</string>
        <string id="Play">Again</string>
        <string>no id</string>
        <string id="Blank"/>
        <text id="Play"><string>Formatted play</string></text>
    </TextResources>)"));
    manager.LoadText(Write("two.xml", R"(<TextResources>
        <string id="Play">Later</string>
        <string id="Quit">Quit</string>
    </TextResources>)"));
    manager.PublishTextTable();

    EXPECT_EQ(TextTable::GetText("Play"), "Play");
    EXPECT_EQ(TextTable::GetText("Quit"), "Quit");
    // "Blank" and an unknown id both read as empty; only the count of 3 (Play, Blank, Quit) shows
    // that "Blank" is stored.
    EXPECT_EQ(TextTable::GetText("Blank"), "");
    EXPECT_EQ(TextTable::GetText("Nothing"), "");
    EXPECT_EQ(manager.GetStrings().size(), 3u);
    // The formatted table is separate: "Play" has a formatted text too.
    ASSERT_NE(TextTable::GetFormattedText("Play"), nullptr);
    EXPECT_EQ(TextTable::GetFormattedText("Play")->GetLineText(0), "Formatted play");
    EXPECT_EQ(TextTable::GetFormattedText("Quit"), nullptr);
}

TEST_F(GUIManagerTest, AFormattedTextAlsoGivesItsFirstLineAsPlainText)
{
    manager.LoadText(Write("text.xml", R"(<TextResources>
        <text id="Intro"><string>First line</string><string>Second line</string></text>
        <text><string>no id</string></text>
    </TextResources>)"));
    manager.PublishTextTable();

    const RichText* intro = TextTable::GetFormattedText("Intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->GetLines().size(), 2u);
    EXPECT_EQ(TextTable::GetText("Intro"), "First line");
    // Only "Intro" counts, since the formatted text without an id is left out.
    EXPECT_EQ(manager.GetStrings().size(), 1u);

    // Widgets find the same text through "#id".
    Widget widget("W");
    // The "#" prefix makes the widget look the id up in the published table.
    widget.SetText("#Intro");
    EXPECT_EQ(widget.GetText(), "First line");
}

TEST_F(GUIManagerTest, SettingAVariableLaysOutEveryTextThatShowsIt)
{
    manager.LoadText(Write("text.xml", R"(<TextResources>
        <text id="Greeting"><string>Hello #ActivePlayer#</string></text>
        <text id="Both"><string>#ActivePlayer# in #LevelName#</string></text>
        <text id="Fixed"><string>No variables</string></text>
    </TextResources>)"));
    manager.PublishTextTable();
    manager.AddVariable("ActivePlayer");
    // "LevelName" is set without being added first, and "Both" still shows it below.
    manager.SetVariable("LevelName", "Round 2");
    EXPECT_EQ(manager.GetVariables().at("ActivePlayer"), "");

    // Each formatted text that shows the variable is laid out again: "Greeting" and "Both" change
    // together, while "Fixed" stays as it is.
    manager.SetVariable("ActivePlayer", "Ann");
    EXPECT_EQ(TextTable::GetFormattedText("Greeting")->GetLineText(0), "Hello Ann");
    EXPECT_EQ(TextTable::GetFormattedText("Both")->GetLineText(0), "Ann in Round 2");

    manager.SetVariable("ActivePlayer", "Bob");
    EXPECT_EQ(TextTable::GetFormattedText("Greeting")->GetLineText(0), "Hello Bob");
    EXPECT_EQ(TextTable::GetFormattedText("Fixed")->GetLineText(0), "No variables");

    // Adding a variable that already exists sets it back to empty.
    manager.AddVariable("ActivePlayer");
    EXPECT_EQ(manager.GetVariables().at("ActivePlayer"), "");
}

} // namespace
