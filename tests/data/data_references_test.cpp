// Every file the data names exists in the built data folder, every name it
// gives is declared, and every script compiles.
#include "gui/controls/edit_box.h"
#include "state/player_names.h"
#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"
#include "tests/support/build_paths.h"

#include <lua.hpp>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace sampledata {
namespace {

namespace fs = std::filesystem;

using SampleDataReferencesTest = DataFolderTest;

// FindBrokenReferences yields one "from: name" line per problem, so an empty list is the pass. The
// streamed message after an EXPECT is built only when the check fails, so the second, identical
// call runs only then, to print the list.
TEST_F(SampleDataReferencesTest, EveryNamedFileAndNameExists)
{
    // Per its declaration, CollectReferences reads the data files of the working folder, so this
    // result depends on whatever folder the fixture leaves current.
    const DataReferences references = CollectReferences();
    EXPECT_TRUE(FindBrokenReferences(references).empty()) << Listed(FindBrokenReferences(references));
}

// Each data file of data/ (the XML, Lua and settings that the build puts
// beside the generated content) is read by something: the walk over the
// names reaches it, so it is not dead, and the check above did not pass by
// reading nothing.
TEST_F(SampleDataReferencesTest, EveryDataFileIsRead)
{
    // All eleven file lists of DataReferences are merged here; a file reached by any reader counts
    // as read, and a file reached twice is held once by the set.
    const DataReferences references = CollectReferences();
    std::set<std::string> reached;
    for (const auto* list : { &references.resourceFiles, &references.layerFiles, &references.textFiles,
             &references.scripts, &references.otherFiles, &references.particleFiles, &references.effectFiles,
             &references.levelFiles, &references.actionsFiles, &references.movies, &references.movieScripts }) {
        for (const std::string& file : *list) {
            // The names go through NativePath so that they take the same form as the relative
            // paths the folder walk below produces; the count() lookup is an exact string match,
            // so a separator that differs would make a read file look unread.
            reached.insert(NativePath(file));
        }
    }
    std::vector<std::string> unread;
    // The walk covers every subfolder; each entry's path is made relative to the data folder, e.g.
    // data/Levels/ISpy_1.xml becomes Levels/ISpy_1.xml on POSIX or Levels\ISpy_1.xml on Windows.
    for (const auto& entry : fs::recursive_directory_iterator(TestPaths::SourceDataFolder())) {
        const std::string name = fs::relative(entry.path(), TestPaths::SourceDataFolder()).string();
        // Folders are walked but never reported: only regular files must be reached.
        if (entry.is_regular_file() && reached.count(name) == 0) {
            unread.push_back(name);
        }
    }
    EXPECT_TRUE(unread.empty()) << Listed(unread);
}

// The groups of pictures the menu's sea scene uploads as it passes between
// the surface and the altar: a group that no entry holds uploads nothing,
// and the resource manager says nothing about it.
TEST_F(SampleDataReferencesTest, TheMenuScenesGroupsHoldPictures)
{
    // The sections whose entries the groups upload, and whether an entry
    // there may also be held by a second group.
    const std::pair<const char*, bool> kSections[] = {
        { "Textures", false }, { "Textures2D", true }, { "BigTextures", false }, { "FrameAnimations", false }
    };
    // The count of entries per group name; operator[] starts a missing group at zero, so a group
    // no entry names still reads as 0 in the check below.
    std::map<std::string, int> held;
    // Only the files the resource manager reads are scanned, so a resource file nothing loads adds
    // nothing here.
    for (const std::string& file : CollectReferences().resourceFiles) {
        tinyxml2::XMLDocument document;
        // ASSERT stops the test at the first resource file that does not parse, naming it, since
        // the walk below needs its root element.
        ASSERT_EQ(document.LoadFile(NativePath(file).c_str()), tinyxml2::XML_SUCCESS) << file;
        for (const auto& section : kSections) {
            // A file may lack any of the four sections; FirstChildElement then gives null and the
            // loop below runs no times.
            const tinyxml2::XMLElement* entries = document.RootElement()->FirstChildElement(section.first);
            for (const tinyxml2::XMLElement* entry = entries != nullptr ? entries->FirstChildElement() : nullptr;
                 entry != nullptr; entry = entry->NextSiblingElement()) {
                const char* group = entry->Attribute("group");
                // An entry with no group attribute counts towards "Common"; e.g. <texture id="a"/>
                // adds 1 to held["Common"] and nothing to the menu's groups.
                ++held[group != nullptr ? group : "Common"];
                // group2 is read only where the section's flag allows it, which is Textures2D
                // alone; in the other three sections the attribute is not counted.
                const char* group2 = section.second ? entry->Attribute("group2") : nullptr;
                if (group2 != nullptr) {
                    ++held[group2];
                }
            }
        }
    }
    // Each of the three groups must be held by at least one entry of some section; the group name
    // is printed with any failure.
    for (const char* group : { "MainMenu", "PrepareAltarParticles", "Altar" }) {
        EXPECT_GT(held[group], 0) << group;
    }
}

// The game state cuts on load only a name no player could have typed: the
// new-player box, one byte a key press, stops far below where a name is
// cut.
TEST_F(SampleDataReferencesTest, NoNameTheNewPlayerBoxTakesIsCutOnLoad)
{
    // The file is opened by a relative name, so it is looked up in the working folder.
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = nullptr;
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        // The two-argument Attribute gives non-null only when the attribute exists and equals
        // "NewPlayer", so other layers are skipped.
        if (layer->Attribute("name", "NewPlayer") == nullptr) {
            continue;
        }
        // Only the direct children of the layer's Controls element are searched; an edit box
        // nested deeper is not found.
        for (const tinyxml2::XMLElement* control = layer->FirstChildElement("Controls")->FirstChildElement();
             control != nullptr; control = control->NextSiblingElement()) {
            // If several controls are named "Name", the last one in the file is the one tested.
            if (control->Attribute("name", "Name") != nullptr) {
                element = control;
            }
        }
    }
    ASSERT_NE(element, nullptr);
    // The box is built from the XML element the way the layers would build it, so GetLimit reports
    // the limit the data sets.
    const GUI::EditBox box("Name", element);
    EXPECT_GT(box.GetLimit(), 0);
    // The cast compares the limit with the unsigned constant; with the check above, the limit must
    // lie in 1 to one below a quarter of kLongestPlayerName, e.g. with a longest name of 64, a
    // limit of 15 passes and 16 fails.
    EXPECT_LT(static_cast<size_t>(box.GetLimit()), kLongestPlayerName / 4);
}

// A start script of this name would run in place of start.lua.
TEST_F(SampleDataReferencesTest, NoLocalStartScriptShips)
{
    // The name is relative, so the check looks in the working folder the fixture sets.
    EXPECT_FALSE(FileExists("start_local.lua"));
}

// After a failed luaL_loadfile or luaL_loadbuffer the error message sits at the top of the stack;
// this takes it and pops it so the stack does not grow across many failures.
std::string LuaError(lua_State* lua)
{
    // lua_tostring gives null when the top value is neither a string nor a number, hence the
    // fallback text.
    const char* text = lua_tostring(lua, -1);
    std::string error = text != nullptr ? text : "(no message)";
    lua_pop(lua, 1);
    return error;
}

// Scripts are only compiled, never run: no libraries are opened and no loaded chunk is called, so
// a name a script uses at run time is not checked here.
TEST_F(SampleDataReferencesTest, ScriptsAndKeyMapSnippetsCompile)
{
    const DataReferences references = CollectReferences();
    // Both lists must be non-empty, so that the test cannot pass by compiling nothing.
    ASSERT_FALSE(references.scripts.empty());
    lua_State* lua = luaL_newstate();
    ASSERT_NE(lua, nullptr);
    std::vector<std::string> failures;
    ASSERT_FALSE(references.movieScripts.empty());
    std::vector<std::string> scripts = references.scripts;
    scripts.insert(scripts.end(), references.movieScripts.begin(), references.movieScripts.end());
    for (const std::string& script : scripts) {
        // On success luaL_loadfile leaves the compiled chunk on the stack, and the else branch
        // pops it; on failure the message, which already names the file, is taken by LuaError.
        if (luaL_loadfile(lua, NativePath(script).c_str()) != LUA_OK) {
            failures.push_back(LuaError(lua));
        } else {
            lua_pop(lua, 1);
        }
    }
    for (const Reference& snippet : references.keyScripts) {
        // A key-map snippet's Lua text is held in Reference::name; the same text is given as the
        // chunk name, so an error message quotes the snippet, and the naming file is prefixed to
        // locate it.
        if (luaL_loadbuffer(lua, snippet.name.data(), snippet.name.size(), snippet.name.c_str()) != LUA_OK) {
            failures.push_back(snippet.from + ": " + LuaError(lua));
        } else {
            lua_pop(lua, 1);
        }
    }
    // The state is closed before the expectation, so it is freed whether the check passes or
    // fails.
    lua_close(lua);
    EXPECT_TRUE(failures.empty()) << Listed(failures);
}

// The check itself finds each kind of broken name: small data folders with
// one fault each.
struct BrokenCase {
    // A short label, printed only when the case fails.
    const char* what;
    // Relative path to file contents; a path may contain forward slashes and lands in a subfolder
    // of the temporary folder.
    std::map<std::string, std::string> files;
    // One line the broken list must contain, in the "from: name" form with backslash separators;
    // other lines may appear too, since each small folder lacks most of what the program expects.
    const char* expected;
};

// Each case plants exactly one fault; e.g. the movie case declares frames first=1, count=9, so
// first + count = 10 has two digits and frame 9 is named g09.png, and the artefact case with two
// elements expects the second piece's small picture, 2_small.png.
const BrokenCase kBrokenCases[] = {
    { "a picture of a resource file",
        { { "Common.xml", R"(<Resources><Textures2D><texture2D id="a" path="Textures\none.png"/></Textures2D></Resources>)" } },
        "Common.xml: Textures\\none.png" },
    { "the glyph picture of a font",
        { { "Common.xml", R"(<Resources><Fonts><font name="plain"/></Fonts></Resources>)" },
            { "font/plain.txt", "ascent = 1\n" } },
        "Common.xml: font\\plain.png" },
    { "the second variant of a sample",
        { { "Sound.xml", R"(<Resources><Sounds><sample id="s" path="a.wav;b.wav"/></Sounds></Resources>)" },
            { "sound/a.wav", "RIFF" } },
        "Sound.xml: sound\\b.wav" },
    { "a background no resource file declares",
        { { "start.lua", "LoadResource(\"Pictures.xml\")\nGUI:LoadLayers(\"Screens.xml\")\n" },
            { "Pictures.xml", R"(<Resources><Textures2D><texture2D id="Sky" path="x.png"/></Textures2D></Resources>)" },
            { "x.png", "" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Background><texture name="#Cloud"/></Background></Layer></Layers>)" } },
        "Screens.xml: Cloud" },
    { "a script a layers file includes",
        { { "start_ss.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", "<Layers><include>menu.lua</include></Layers>" } },
        "Screens.xml: menu.lua" },
    { "a layer no layers file builds",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\nScreen:pushLayer(GUI:getLayer(\"Menu\"))\n" },
            { "Screens.xml", R"(<Layers><Layer name="Title"/></Layers>)" } },
        "start.lua: Menu" },
    { "a track a script plays",
        { { "start.lua", "Sound:FadeInTrack(\"Theme\", 2.0, true)\n" },
            { "Music.xml", R"(<Resources><Sounds><track id="Rain" path="r.ogg"/></Sounds></Resources>)" } },
        "start.lua: Theme" },
    { "a picture of a hidden-object level a level list names",
        { { "LevelList.xml", R"(<L><S><Levels type="ISpy" file="Levels\Room.xml"/></S></L>)" },
            { "Levels/Room.xml",
                R"(<level><Resources><texture2D id="a" path="pics\a.png"/></Resources><objects/></level>)" } },
        "Levels\\Room.xml: pics\\a.png" },
    { "a picture of the sample hidden-object level",
        { { "Levels/ISpy_1.xml",
            R"(<level><Resources><texture2D id="a" path="pics\b.png"/></Resources><objects/></level>)" } },
        "Levels\\ISpy_1.xml: pics\\b.png" },
    { "a scene picture whose texture its level does not declare",
        { { "Levels/ISpy_1.xml",
            R"(<level><Resources/><objects><picture objectId="p" textureId="t"/></objects></level>)" } },
        "Levels\\ISpy_1.xml: t" },
    { "a hidden-object level without its pictures",
        { { "Levels/ISpy_1.xml", R"(<level><Resources/></level>)" } },
        "Levels\\ISpy_1.xml: it lacks \"Resources\" or \"objects\"" },
    { "what a bonus quest's actions name that its level lacks",
        { { "Levels/Bonus_1.xml", R"(<level><Resources/><objects><picture objectId="m">)"
                                  R"(<attributes regionId="r" type="mask"/></picture></objects></level>)" },
            { "Levels/Bonus_1Actions.xml",
                R"(<a><region idRegion="r"><action type="show" objectId="ghost"/></region></a>)" } },
        "Levels\\Bonus_1Actions.xml: the region r has no mask and outline in Levels\\Bonus_1.xml" },
    { "a picture a bonus quest's action shows that is no item",
        { { "Levels/Bonus_1Actions.xml",
            R"(<a><region idRegion="r"><action type="show" objectId="ghost"/></region></a>)" } },
        "Levels\\Bonus_1Actions.xml: ghost is no item of Levels\\Bonus_1.xml" },
    { "an effect a bonus quest's action starts",
        { { "Levels/Bonus_1Actions.xml",
            R"(<a><region idRegion="r"><action type="effect" effectId="Puff"/></region></a>)" } },
        "Levels\\Bonus_1Actions.xml: Puff" },
    { "a round missing from the level map",
        { { "LevelList.xml", R"(<L><S><Levels type="Match3"><level id="One"/><level id="Two"/></Levels></S></L>)" },
            { "level.xml", R"(<Levels><Level name="One"/></Levels>)" } },
        "LevelList.xml: Two" },
    { "the level file of a hidden-object level",
        { { "LevelList.xml", R"(<L><S><Levels type="ISpy" file="Levels\Garden.xml"/></S></L>)" } },
        "LevelList.xml: Levels\\Garden.xml" },
    { "the small picture of an artefact's piece",
        { { "Artefact.xml", R"(<A><Artefact path="Art\Vase\" hasSmallElements="true"><element/><element/></Artefact></A>)" } },
        "Artefact.xml: Art\\Vase\\2_small.png" },
    { "an artefact the levels award that the catalogue lacks",
        { { "LevelList.xml", R"(<L><S><Levels type="Match3"><artefact id="Lamp"/></Levels></S></L>)" },
            { "Artefact.xml", R"(<A><Artefact path="Art\Lamps\" isPrepareLevel="true"/></A>)" } },
        "LevelList.xml: Lamp" },
    { "a sample declared twice",
        { { "Sound.xml", R"(<Resources><Sounds><sample id="Click" path="a.wav"/><sample id="Click" path="a.wav"/></Sounds></Resources>)" },
            { "sound/a.wav", "" } },
        "Sound.xml: Click is declared twice" },
    { "a picture a button shows",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Button name="B"><state normal="#Off"/></Button></Controls></Layer></Layers>)" } },
        "Screens.xml: Off" },
    { "a font a nested text prints in",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Button name="B"><Controls><Text name="T"><font name="Tiny"/></Text></Controls></Button></Controls></Layer></Layers>)" } },
        "Screens.xml: Tiny" },
    { "a formatted text a text button shows",
        { { "start.lua", "GUI:LoadText(\"Text.xml\")\nGUI:LoadLayers(\"Screens.xml\")\n" },
            { "Text.xml", R"(<TextResources><string id="Hint">Hint</string></TextResources>)" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><TextButton name="B"><text id="Hint"/></TextButton></Controls></Layer></Layers>)" } },
        "Screens.xml: Hint" },
    { "a text a static text shows",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Text name="T"><text>#Welcome</text></Text></Controls></Layer></Layers>)" } },
        "Screens.xml: Welcome" },
    { "the picture of a water surface",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Water name="W"/></Controls></Layer></Layers>)" } },
        "Screens.xml: Water: textures\\Map\\water.jpg" },
    { "a picture a wipe looks up by itself",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><CrossCycle name="C"/></Controls></Layer></Layers>)" } },
        "Screens.xml: CrossCycle: CrossMiddleCycle" },
    { "a layer a transition puts up",
        { { "start.lua", "local v = VariableSet()\nv:setString( \"Layer2\" , \"Harbour\")\n-- v:setString(\"Layer1\", \"Old\")\n" } },
        "start.lua: Layer2: Harbour" },
    { "the fade layer a dialog flies in over",
        { { "start.lua", "local v = VariableSet()\nv:setString(\"fadeLayer\", \"Veil\")\n" } },
        "start.lua: fadeLayer: Veil" },
    { "a sample a transition plays",
        { { "Sound.xml", R"(<Resources><Sounds><sample id="WindowFade" path="a.wav"/></Sounds></Resources>)" },
            { "sound/a.wav", "" } },
        "the program: PopCrossSlide" },
    { "a picture a check box shows",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><CheckBox name="C"><state on="#Tick"/></CheckBox></Controls></Layer></Layers>)" } },
        "Screens.xml: Tick" },
    { "the handle of a slider",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Slider name="S"><state manipulator="#Knob"/></Slider></Controls></Layer></Layers>)" } },
        "Screens.xml: Knob" },
    { "the font of an edit box",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><EditBox name="E"><font name="Tiny"/></EditBox></Controls></Layer></Layers>)" } },
        "Screens.xml: Tiny" },
    { "the picture file of a panel",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Panel name="P"><texture name="Textures\sheet.png"/></Panel></Controls></Layer></Layers>)" } },
        "Screens.xml: Textures\\sheet.png" },
    { "the mask of a panel",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Panel name="P"><input_mask><texture name="mask.png"/></input_mask></Panel></Controls></Layer></Layers>)" } },
        "Screens.xml: mask.png" },
    { "the markers of a panel",
        { { "start.lua", "GUI:LoadLayers(\"Screens.xml\")\n" },
            { "Screens.xml", R"(<Layers><Layer name="A"><Controls><Panel name="P"><texUnderButton name="#Dot"/></Panel></Controls></Layer></Layers>)" } },
        "Screens.xml: Dot" },
    { "a text file of another kind",
        { { "start.lua", "GUI:LoadText(\"Text.xml\")\n" }, { "Text.xml", "<Texts/>" } },
        "Text.xml: its root element is not TextResources" },
    { "the picture of a particle system, in the particle folder",
        { { "start.lua", "LoadParticles(\"Fx.xml\")\n" },
            { "Fx.xml", R"(<P><ParticleSystem name="S" texture="spark.png"/></P>)" } },
        "Fx.xml: textures\\Particles\\spark.png" },
    { "the picture of an effect's own system",
        { { "start.lua", "LoadEffectsGroup(\"Fx.xml\", \"Common\")\n" },
            { "Fx.xml", R"(<E><Effect name="A"><ParticleSystem texture="textures\glow.png"/></Effect></E>)" } },
        "Fx.xml: textures\\glow.png" },
    { "a system an effect names",
        { { "start.lua", "LoadParticles(\"Fx.xml\")\nLoadEffects(\"Fx.xml\")\n" },
            { "Fx.xml", R"(<E><ParticleSystem name="S" texture="a.png"/><Effect name="A"><ParticleSystem name="T"/></Effect></E>)" },
            { "textures/Particles/a.png", "" } },
        "Fx.xml: T" },
    { "an effect the program starts by name",
        { { "start.lua", "LoadEffects(\"Fx.xml\")\n" }, { "Fx.xml", R"(<E><Effect name="A"/></E>)" } },
        "the program: OneWildDot" },
    { "an animation the menu scenes' fishes look up",
        { { "start.lua", "LoadResource(\"Menu.xml\")\n" },
            { "Menu.xml", R"(<Resources><FrameAnimations><animation id="fish1" path="F\" prefix="f" format="png" keys="0"/></FrameAnimations></Resources>)" } },
        "the program: fish0" },
    { "a font the match-3 level's texts print in",
        { { "Common.xml", R"(<Resources><Fonts><font name="Round"/></Fonts></Resources>)" },
            { "font/Round.txt", "" }, { "font/Round.png", "" } },
        "the program: scores" },
    { "the flame of a burning caption",
        { { "TextWithEffects.xml", R"(<T><Text><String name="A" rightFlame="Fire"/></Text></T>)" } },
        "TextWithEffects.xml: Fire" },
    { "the formatted text burning captions are made of",
        { { "TextWithEffects.xml", R"(<T><Lines><FromText textName="Captions"/></Lines></T>)" } },
        "TextWithEffects.xml: Captions" },
    { "a numbered frame of a movie's animation, padded to the digits of first + count",
        { { "video/666.xml", R"(<movie><Resources><FrameAnimation id="g" path="v\" prefix="g" extension="png" first="1" count="9"/></Resources></movie>)" } },
        "video\\666.xml: v\\g09.png" },
    { "a movie's script",
        { { "video/666.xml", R"(<movie bindedLua="video\s.lua"/>)" } },
        "video\\666.xml: video\\s.lua" },
    { "a resource of another kind that a movie's object shows",
        { { "video/666.xml", R"(<movie><Resources><texture id="sun" path="s.png"/></Resources><objects><effect resId="sun"/></objects></movie>)" },
            { "s.png", "" } },
        "video\\666.xml: video\\666.xml: effect sun" },
    { "the font of a line of a movie's text",
        { { "video/666.xml", R"(<movie><Resources><TextFile path="t.xml"/></Resources><objects><text resId="a_b"/></objects></movie>)" },
            { "t.xml", R"(<T><text id="a b"><string font="Plain"/><string font="Tiny"/></text></T>)" } },
        "t.xml: Tiny" },
    { "an effect declared twice",
        { { "start.lua", "LoadEffects(\"Fx.xml\")\n" },
            { "Fx.xml", R"(<E><Effect name="A"/><Effect name="A"/></E>)" } },
        "Fx.xml: A is declared twice" },
};

// The parameter is a whole BrokenCase, so each instance gets its own files and expected line.
class BrokenReferenceTest : public DataFolderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenReferenceTest, IsReported)
{
    // Each case gets a fresh, empty folder, so no file from the real data or another case can
    // satisfy a name.
    TempFolder folder;
    for (const auto& [name, text] : GetParam().files) {
        WriteWholeFile(folder / name, text);
    }
    // CollectReferences reads the working folder, so the folder must be made current after its
    // files are written and before collecting.
    fs::current_path(folder.Path());
    const std::vector<std::string> broken = FindBrokenReferences(CollectReferences());
    // std::find needs an exact match of the whole line, so separators, spacing and wording of the
    // expected text must match the report exactly.
    EXPECT_NE(std::find(broken.begin(), broken.end(), GetParam().expected), broken.end())
        << GetParam().what << ":" << Listed(broken);
}

// ValuesIn makes one test per element of kBrokenCases, run under the prefix OneFaultEach with the
// case's index in its name.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenReferenceTest, ::testing::ValuesIn(kBrokenCases));

} // namespace
} // namespace sampledata
