// Findable items and their list: the settings they read, which clicks find
// them, their pulse, flight, arrival and fade, what they tell the grid and
// the level, the hint, the tutorial's locking and elements found before.
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/sound/sound_system.h"
#include "gui/controls/control_services.h"
#include "gui/factories.h"
#include "gui/gui_manager.h"
#include "gui/script/lua_host.h"
#include "gui/widget.h"
#include "hidden/ispy_effect_groups.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_object.h"
#include "hidden/ispy_picture.h"
#include "hidden/item_grid.h"
#include "hidden/item_settings.h"
#include "state/game_info.h"
#include "state/ispy_constants.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/engine/sound/recording_audio_output.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace itemtest {

using scenetest::AnyHolds;
using scenetest::LevelXml;
using scenetest::PictureXml;
using Lines = std::vector<std::string>;

// Every FieldRecorder in every layer appends to this one list, and Heard() empties it. SetUp
// clears it, so no test sees messages left over from another.
Lines g_heard;

// A level's "GameField": writes down "<its layer> <message> <data>".
class FieldRecorder : public Widget {
public:
    // When the "layer" attribute is missing, the layer name is empty, which avoids building a
    // string from a null pointer.
    FieldRecorder(const std::string& name, const tinyxml2::XMLElement* element)
        : Widget(name), m_layer(element->Attribute("layer") != nullptr ? element->Attribute("layer") : "")
    {
    }
    void AcceptMessage(const Message& message) override
    {
        // The data is appended even when it is empty, so a message without data is recorded with a
        // trailing space, as in "Current ElementFlied ".
        g_heard.push_back(m_layer + " " + message.getPublisher() + " " + message.getData());
    }

private:
    std::string m_layer;
};

// The grid: every element of artefact "A" lands at (600 + 10 n, 100), the
// others at (50, 500); all turn about (16, 16); the calls written down.
class RecordingGrid : public ItemGrid {
public:
    // Element n of "A" lands ten points to the right of element n - 1: element 0 at (600, 100),
    // element 1 at (610, 100). Every other artefact shares (50, 500), which the crystal and the
    // derived artefact tests expect.
    Point GetElementPosition(const std::string& artefact, int element) const override
    {
        return artefact == "A" ? Point(600 + 10 * element, 100) : Point(50, 500);
    }
    // Every element gets the same centre. For the 32 x 32 box this is its middle, so turning about
    // it leaves the picture's centre where the level placed it.
    Point GetElementCentre(const std::string&, int) const override { return Point(16, 16); }
    void AddElement(const std::string& artefact, int element) override
    {
        calls.push_back("add " + artefact + " " + std::to_string(element));
    }
    void PlaceElement(const std::string& artefact, int element) override
    {
        calls.push_back("place " + artefact + " " + std::to_string(element));
    }

    // Holds each add or place in the order it was made. Tests clear it before the step they watch,
    // because Build may already place elements found before.
    Lines calls;
};

// A pulse of 0.5 s over the keys 1, 1.5, 1; a flight of 1 s plus distance over 100 points a
// second, at one turn a second; and a fade of 0.5 s. SetUp reads this into settings, and most
// tests keep it.
const char kSettings[] = R"(<ItemSettings type="artefact"><pulse><time value="0.5"/><addKey value="1"/>
    <addKey value="1.5"/><addKey value="1"/></pulse><fly><baseTime value="1"/><speed value="100"/>
    <rps value="1"/></fly><hideTime value="0.5"/><train effectId="TrainFlash"/></ItemSettings>)";

class ItemTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        // A fixed seed makes the hint's random pick and the crystal's waypoint repeat on every
        // run.
        SeedRandom(1);
        g_heard.clear();
        // 32 x 32 with an opaque square of 16 in the middle (8 to 23), and a
        // wide opaque strip for the decoration.
        scenetest::WriteBoxPicture("box.png", 32, 32, 8);
        scenetest::WriteBoxPicture("strip.png", 64, 16, 0);

        // The spark texture must exist on disk under the particle folder before the effects that
        // name it are read.
        std::filesystem::create_directories("textures/Particles");
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        tinyxml2::XMLDocument effects;
        effects.Parse("<Effects><Effect name='ArtefactFlame1'><ParticleSystem texture='spark.png' "
                      "numOfParticles='4' lifeInitial='0.2'/></Effect><Effect name='IspyHint'><ParticleSystem "
                      "texture='spark.png' numOfParticles='4' lifeInitial='0.2'/></Effect></Effects>");
        // "ArtefactFlame1" is the effect expected when an element is found, and "IspyHint" the
        // effect expected for the hint. Both are drawn with the spark texture.
        manager.ReadEffects(effects.RootElement());
        // These named groups receive the find and hint effects; tests count their entries through
        // Find.
        groups.Add("FindItem");
        groups.Add("ShowHint");

        Script::CreateState();
        // The script supplies the current layer, where ElementFlied is sent. A test redefines this
        // function to point it at a layer without a field.
        Script::DoString("function getCurrentLayer() return 'Current' end");
        widgetFactory.Register({ "FieldRecorder", &CreateWidgetOf<FieldRecorder> });
        // Two layers each hold a GameField that records its own layer name. "Bare" has no
        // controls, for the test of a field that is not there.
        WriteWholeFile("layers.xml",
            "<Layers><Layer name=\"ISpyFieldControl\"><Controls><FieldRecorder name=\"GameField\" "
            "layer=\"ISpyFieldControl\"/></Controls></Layer><Layer name=\"Current\"><Controls><FieldRecorder "
            "name=\"GameField\" layer=\"Current\"/></Controls></Layer><Layer name=\"Bare\"/></Layers>");
        Core::guiManager.LoadLayers("layers.xml");

        // The sound system takes ownership of the output, and audio stays a raw pointer so its
        // calls can still be read.
        audio = new RecordingAudioOutput;
        sound = std::make_unique<Sound::SoundSystemImpl>(std::unique_ptr<Platform::AudioOutput>(audio));
        sound->Init(nullptr);
        sound->AddSample("hint_ispy", "hint_ispy.wav", 1, 1.0f, -1.0f, 0.0f, -101);
        // Discards the calls made by Init and AddSample, so SamplesPlayed sees only what a test
        // causes.
        audio->Take();
        GUI::SetControlSoundSystem(sound.get());

        gameInfo.profiles.emplace("P", PlayerInfo("P"));
        gameInfo.activePlayerName = "P";
        // The player lookup is reset after the profiles and the active name change.
        gameInfo.ResetPlayerLookup();
        gameInfo.setStage(1);
        gameInfo.SetCurrentGameType("ISpy");
        // Together with the constants' TrainArtefactId "T" below, this is the setup the training
        // test builds on.
        gameInfo.SetIsTrainedISpy(true);

        tinyxml2::XMLDocument constants;
        constants.Parse("<Constants><TrainArtefactId value=\"T\"/></Constants>");
        m_constants = std::make_unique<ISpyConstants>(constants.RootElement());
        UseSettings(kSettings);
        // Empties the error log of anything logged during setup, so each test checks only its own
        // errors.
        TakeErrors();
    }

    void TearDown() override
    {
        // The list goes before the level it was built from. The control sound system is pointed
        // back at the global one before the system it was given is destroyed.
        m_list.reset();
        m_level.reset();
        GUI::SetControlSoundSystem(&Sound::g_soundSystem);
        sound.reset();
        gameInfo.profiles.clear();
        gameInfo.activePlayerName.clear();
        gameInfo.ResetPlayerLookup();
        Core::guiManager.DeleteLayers();
        Script::CloseState();
    }

    // Replaces settings, where the layer names where ElementFound is sent. The change only reaches
    // items made by the next Build.
    void UseSettings(const std::string& xml, const std::string& layer = "ISpyFieldControl")
    {
        tinyxml2::XMLDocument document;
        document.Parse(xml.c_str());
        settings = ItemSettings::Read(document.RootElement(), layer);
    }

    // The items of the pictures, attached to the recording grid and given
    // the effect groups.
    ISpyItemList& Build(const std::vector<std::string>& pictures, const std::string& artPrefix = "",
        const std::vector<std::pair<std::string, std::string>>& moreTextures = {})
    {
        // The old list is dropped before its level is replaced. The returned reference is valid
        // until the next Build or TearDown.
        m_list.reset();
        // "box" and "strip" are always loaded. Extra textures are appended for the tests of
        // missing or unreadable pictures.
        std::vector<std::pair<std::string, std::string>> textures { { "box", "box.png" }, { "strip", "strip.png" } };
        textures.insert(textures.end(), moreTextures.begin(), moreTextures.end());
        m_level = LoadLevel(LevelXml(textures, pictures, artPrefix));
        // The list is built from the new level's pictures, then given the grid and the effect
        // groups before any test uses it.
        m_list = std::make_unique<ISpyItemList>(m_level->GetPictures(), settings, &groups, m_constants.get());
        m_list->AttachToGrid(&grid);
        m_list->SetEffectGroups(&groups);
        return *m_list;
    }

    // An element of artefact "A" centred at the point.
    static std::string Element(const std::string& id, int element, float x, float y, const std::string& extra = "")
    {
        // Elements use the box, so clicks are tested against its opaque 16-point square.
        return PictureXml(id, "box", x, y, extra,
            "<attributes idArtefact=\"A\" nElement=\"" + std::to_string(element) + "\"/>");
    }

    // Items are pushed in the level's picture order, and pictures without an item, such as region
    // masks, are skipped. This lets the draw list's hit test follow the level's stacking.
    ISpyDrawList DrawListOf(ISpyItemList& list)
    {
        ISpyDrawList drawList;
        for (int i = 0; i < m_level->GetPictures().GetCount(); ++i) {
            if (ISpyItem* item = list.GetItem(m_level->GetPictures().Get(i)->GetAttribute("objectId"))) {
                drawList.PushBack(item);
            }
        }
        return drawList;
    }

    // Updates in steps of dt for the time given.
    static void Run(ISpyItem& item, float seconds, float dt = 0.01f)
    {
        // The small margin stops float sums, such as 0.01 added a hundred times, from running one
        // step too many. A dt larger than seconds gives exactly one Update.
        for (float t = 0.0f; t < seconds - 1e-5f; t += dt) {
            item.Update(dt);
        }
    }

    Lines SamplesPlayed()
    {
        Lines played;
        for (const std::string& call : audio->Take()) {
            // rfind from position 0 matches only calls that start with "SamplePlay(".
            if (call.rfind("SamplePlay(", 0) == 0) {
                played.push_back(call);
            }
        }
        return played;
    }

    static Lines Heard()
    {
        Lines heard;
        // The swap returns what was heard and leaves the global empty for the next check.
        heard.swap(g_heard);
        return heard;
    }

    ParticleManager manager;
    // Members are built in declaration order: the observer needs the manager, and the groups need
    // the observer.
    Core::EffectObserver observer { manager };
    ISpyEffectGroups groups { observer };
    RecordingGrid grid;
    ItemSettings settings;
    RecordingAudioOutput* audio = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> sound;

private:
    std::unique_ptr<ISpyLevelFile> m_level;
    std::unique_ptr<ISpyItemList> m_list;
    std::unique_ptr<ISpyConstants> m_constants;
};

TEST_F(ItemTest, SettingsReadEveryPart)
{
    // SetUp already read kSettings under the default layer, so this test checks each part and
    // expects no error.
    EXPECT_EQ(settings.type, ItemSettings::Artefact);
    EXPECT_FLOAT_EQ(settings.pulseTime, 0.5f);
    ASSERT_EQ(settings.pulseKeys.getKeyCount(), 3);
    // Gradients of an open curve: the ends take their neighbour's slope.
    EXPECT_FLOAT_EQ(settings.pulseKeys.keys()[0].second, 0.5f);
    EXPECT_FLOAT_EQ(settings.pulseKeys.keys()[1].second, 0.0f);
    EXPECT_FLOAT_EQ(settings.pulseKeys.keys()[2].second, -0.5f);
    EXPECT_FLOAT_EQ(settings.baseTime, 1.0f);
    EXPECT_FLOAT_EQ(settings.speed, 100.0f);
    EXPECT_FLOAT_EQ(settings.turnsPerSecond, 1.0f);
    EXPECT_FLOAT_EQ(settings.hideTime, 0.5f);
    EXPECT_EQ(settings.trainEffectId, "TrainFlash");
    EXPECT_EQ(settings.layerName, "ISpyFieldControl");
    EXPECT_TRUE(TakeErrors().empty());
}

struct SettingsFaultCase {
    const char* what;
    const char* xml;
    ItemSettings::Type type;
    const char* logged;
};

TEST_F(ItemTest, FaultySettingsAreLoggedAndReadAsZeroOrArtefact)
{
    // Each case gives zero for every missing value. The type is artefact when it is absent or
    // unknown, while a crystal keeps its type even when its flight is incomplete.
    const SettingsFaultCase cases[] = {
        { "nothing", "<ItemSettings/>", ItemSettings::Artefact,
            "missing type, pulse/time, pulse/addKey, fly/baseTime, fly/speed, fly/rps, hideTime, train" },
        { "a crystal without its flight", "<ItemSettings type=\"crystal\"><fly><rps value=\"2\"/></fly></ItemSettings>",
            ItemSettings::Crystal, "missing pulse/time, pulse/addKey, fly/baseTime, fly/speed, hideTime, train" },
        { "an unknown type", "<ItemSettings type=\"gem\"/>", ItemSettings::Artefact,
            "the type \"gem\" is neither \"artefact\" nor \"crystal\"" },
        { "no speed", "<ItemSettings type=\"artefact\"><fly><speed value=\"0\"/></fly></ItemSettings>",
            ItemSettings::Artefact, "a flight speed of 0 or less" },
        { "a speed below 0", "<ItemSettings type=\"artefact\"><fly><speed value=\"-5\"/></fly></ItemSettings>",
            ItemSettings::Artefact, "a flight speed of 0 or less" },
    };
    for (const SettingsFaultCase& c : cases) {
        UseSettings(c.xml);
        EXPECT_EQ(settings.type, c.type) << c.what;
        EXPECT_EQ(settings.pulseKeys.getKeyCount(), 0) << c.what;
        EXPECT_FLOAT_EQ(settings.baseTime, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(settings.hideTime, 0.0f) << c.what;
        EXPECT_TRUE(AnyHolds(TakeErrors(), c.logged)) << c.what;
    }
    // A pulse key without its value is logged and kept as 0, so the keys
    // after it stay in their places.
    UseSettings("<ItemSettings type=\"artefact\"><pulse><addKey value=\"2\"/><addKey/><addKey value=\"3\"/></pulse>"
                "</ItemSettings>");
    // The keyless middle entry still takes a place, so the key "3" stays third rather than moving
    // up.
    ASSERT_EQ(settings.pulseKeys.getKeyCount(), 3);
    EXPECT_FLOAT_EQ(settings.pulseKeys.keys()[1].first, 0.0f);
    EXPECT_FLOAT_EQ(settings.pulseKeys.keys()[2].first, 3.0f);
    EXPECT_TRUE(AnyHolds(TakeErrors(), "a value of pulse/addKey"));
}

TEST_F(ItemTest, ItemsComeFromPicturesOutsideRegionsTheFirstIdKept)
{
    // Of the seven pictures, "mask" lies in a region and the second "e1" repeats an id, so five
    // items remain.
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200), PictureXml("deco", "strip", 200, 204),
        PictureXml("mask", "box", 50, 50, "", "<attributes regionId=\"r\" type=\"mask\"/>"),
        PictureXml("a3e2", "box", 400, 300), Element("shy", 1, 300, 300, "visible=\"false\""),
        PictureXml("e1", "strip", 10, 10), PictureXml("lone", "box", 10, 10, "", "<attributes idArtefact=\"A\"/>") },
        "X");
    EXPECT_EQ(list.GetItems().size(), 5u);
    EXPECT_EQ(list.GetItem("mask"), nullptr);
    EXPECT_EQ(list.GetItem("nothing"), nullptr);
    EXPECT_TRUE(AnyHolds(TakeErrors(), "the object id e1 is used again"));
    ISpyItem& first = *list.GetItem("e1");
    // A width of 32 is the box's, not the strip's 64, which shows the first "e1" was kept.
    EXPECT_EQ(first.GetPicture().GetTexture()->GetPictureWidth(), 32);
    EXPECT_TRUE(first.IsElement());
    EXPECT_EQ(first.GetArtefactId(), "A");
    EXPECT_EQ(first.GetElementIndex(), 0);
    EXPECT_EQ(first.GetState(), ISpyItem::InScene);
    EXPECT_EQ(first.GetDestination(), Point(600, 100));
    // The element now turns about the grid's centre of it: texture point
    // (16, 16), the middle of the box, which stays where it was.
    EXPECT_EQ(first.GetPicture().GetCentre(), FPoint(200.0f, 200.0f));
    // The corner is the centre less the turning point (16, 16): 200 - 16 = 184 on both axes.
    EXPECT_EQ(first.GetPicture().GetCorner(), FPoint(184.0f, 184.0f));
    ISpyItem& derived = *list.GetItem("a3e2");
    // "a3e2" has no attributes; its artefact "X7" and element 1 come from its id and the prefix
    // "X". Because the artefact is not "A", it lands at (50, 500).
    EXPECT_EQ(derived.GetArtefactId(), "X7");
    EXPECT_EQ(derived.GetElementIndex(), 1);
    EXPECT_EQ(derived.GetDestination(), Point(50, 500));
    EXPECT_EQ(list.GetItem("shy")->GetState(), ISpyItem::Hidden);
    EXPECT_FALSE(list.GetItem("deco")->IsElement());
    EXPECT_FALSE(list.GetItem("deco")->HasDestination());
    // "idArtefact" without "nElement" is no element.
    EXPECT_FALSE(list.GetItem("lone")->IsElement());
    EXPECT_FALSE(list.GetItem("lone")->HasDestination());
}

TEST_F(ItemTest, OnlyTrueIsVisibleOrEnabled)
{
    // Visibility needs "true" exactly: "TRUE" and "1" both start the item hidden. An enabled value
    // other than "true" still leaves the item in the scene.
    ISpyItemList& list = Build({ Element("caps", 0, 100, 100, "visible=\"TRUE\""),
        Element("one", 1, 200, 100, "visible=\"1\""), Element("yes", 2, 300, 100, "enabled=\"1\"") });
    EXPECT_EQ(list.GetItem("caps")->GetState(), ISpyItem::Hidden);
    EXPECT_EQ(list.GetItem("one")->GetState(), ISpyItem::Hidden);
    EXPECT_EQ(list.GetItem("yes")->GetState(), ISpyItem::InScene);
}

struct ClickCase {
    Point at;
    bool found;
};

TEST_F(ItemTest, AClickFiveButNotSixPointsBesideAnElementFindsIt)
{
    // The opaque square covers 192 to 207 on both axes.
    const ClickCase cases[] = {
        { Point(187, 200), true }, { Point(186, 200), false }, { Point(212, 200), true }, { Point(213, 200), false },
        { Point(200, 187), true }, { Point(200, 186), false }, { Point(200, 212), true }, { Point(200, 213), false },
        { Point(187, 187), true }, { Point(186, 187), false },
    };
    // With the corner at 184, the opaque square spans 192 to 207. So 187 (192 - 5) and 212 (207 +
    // 5) are the farthest clicks that find it, and 186 and 213 just miss. (187, 187) is five off
    // on both axes at once.
    for (const ClickCase& c : cases) {
        // The list is rebuilt for every case because a hit starts the flight, and a flying item
        // cannot be hit again.
        ISpyItemList& list = Build({ Element("e1", 0, 200, 200) });
        EXPECT_EQ(list.GetItem("e1")->HitTest(c.at), c.found) << c.at.x << "," << c.at.y;
        EXPECT_EQ(list.GetItem("e1")->GetState(), c.found ? ISpyItem::Flying : ISpyItem::InScene);
    }
}

TEST_F(ItemTest, DecorationAndItemsOutOfTheSceneAreNeverHit)
{
    // The strip is 64 x 16 centred at (200, 204), so it covers x 168 to 231 and y 196 to 211, over
    // the element.
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200), PictureXml("deco", "strip", 200, 204),
        Element("locked", 1, 400, 200), Element("hidden", 2, 400, 400, "visible=\"false\""),
        Element("flying", 3, 200, 400) });
    ISpyDrawList scene = DrawListOf(list);
    list.GetItem("locked")->Lock();
    // Finding "flying" first makes it Flying. Heard() then drops its ElementFound, so the loop's
    // check of silence holds.
    ASSERT_TRUE(list.GetItem("flying")->HitTest(Point(200, 400)));
    Heard();
    // (170, 204) and (230, 204) lie on the strip but more than five points from the element's
    // square. Missing them shows the decoration itself is never hit.
    for (const Point& p : { Point(400, 200), Point(400, 400), Point(200, 400), Point(170, 204), Point(230, 204) }) {
        EXPECT_FALSE(scene.HitTest(p)) << p.x << "," << p.y;
    }
    EXPECT_EQ(list.GetItem("deco")->GetState(), ISpyItem::InScene);
    EXPECT_TRUE(Heard().empty());
    // The decoration lies over the element, but a click there goes through
    // it to the element.
    EXPECT_TRUE(scene.HitTest(Point(200, 200)));
    EXPECT_EQ(list.GetItem("e1")->GetState(), ISpyItem::Flying);
    EXPECT_EQ(Heard(), (Lines { "ISpyFieldControl ElementFound e1" }));
}

TEST_F(ItemTest, FindingStartsTheFlameAtThePivotAndTheFlameFollows)
{
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200) });
    ISpyItem& item = *list.GetItem("e1");
    // Finding the only element puts exactly one effect into the "FindItem" group.
    ASSERT_TRUE(list.TryFindAny());
    ASSERT_EQ(groups.Find("FindItem")->GetCount(), 1u);
    const ParticleEffect* flame = item.GetFindEffect().Get();
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->name, "ArtefactFlame1");
    // The flame starts at the turning point (200, 200), not at the corner. The distance 416 by 84
    // is about 424.4 points, so the flight takes about 1 + 4.244 = 5.24 s.
    EXPECT_EQ(FPoint(flame->posX, flame->posY), FPoint(200.0f, 200.0f));
    // From (184, 184) to (600, 100): base time and distance over speed.
    EXPECT_NEAR(item.GetFlightTime(), 1.0f + std::hypot(416.0f, 84.0f) / 100.0f, 1e-4f);
    // One second covers the 0.5 s pulse and half a second of flight. By then the corner has moved,
    // and the flame sits at corner plus (16, 16), rounded.
    Run(item, 1.0f);
    const FPoint corner = item.GetFlightCorner();
    EXPECT_EQ(FPoint(flame->posX, flame->posY),
        FPoint(static_cast<float>(Round(corner.x + 16.0f)), static_cast<float>(Round(corner.y + 16.0f))));
    EXPECT_NE(corner, FPoint(184.0f, 184.0f));
    // Nothing is left to find.
    EXPECT_FALSE(list.TryFindAny());
}

TEST_F(ItemTest, ThePulseSwellsToItsMiddleKeyWhereTheEasedTimeIsOneHalf)
{
    UseSettings(R"(<ItemSettings type="artefact"><pulse><time value="1"/><addKey value="1"/><addKey value="1.5"/>
        <addKey value="1"/></pulse><fly><baseTime value="1"/><speed value="100"/><rps value="1"/></fly>
        <hideTime value="0.5"/><train effectId="x"/></ItemSettings>)");
    // With xZoom 2, the key 1.5 gives a scale of 3 by 1.5, so the key multiplies the picture's own
    // zoom on both axes. The colour passes into the flight unchanged.
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200, "xZoom=\"2\" color=\"#804020\"") });
    ISpyItem& item = *list.GetItem("e1");
    item.Find();
    // ease(t, 0.3, 0) is one half at t = 0.575.
    item.Update(0.575f);
    EXPECT_NEAR(item.GetFlightScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(item.GetFlightScale().y, 1.5f, 1e-4f);
    EXPECT_EQ(item.GetFlightCorner(), FPoint(184.0f, 184.0f));
    EXPECT_EQ(item.GetFlightColor(), Color(128, 64, 32, 255));
    // 0.575 + 0.4249 = 0.9999, just before the one-second pulse ends, so the scale is back at key
    // 1: the own zoom of 2 by 1.
    item.Update(0.4249f);
    EXPECT_NEAR(item.GetFlightScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(item.GetFlightScale().y, 1.0f, 1e-3f);

    // Without keys the element keeps its zoom through the pulse.
    UseSettings(R"(<ItemSettings type="artefact"><pulse><time value="1"/></pulse><fly><baseTime value="1"/>
        <speed value="100"/><rps value="1"/></fly><hideTime value="0.5"/><train effectId="x"/></ItemSettings>)");
    ISpyItemList& plain = Build({ Element("e1", 0, 200, 200, "xZoom=\"2\"") });
    plain.GetItem("e1")->Find();
    plain.GetItem("e1")->Update(0.5f);
    // With no keys, the flight scale stays at the picture's own zoom of (2, 1).
    EXPECT_EQ(plain.GetItem("e1")->GetFlightScale(), FPoint(2.0f, 1.0f));
}

TEST_F(ItemTest, AnElementTurnedThirtyEndsItsFlightAtOneDegreeAndFadesUpright)
{
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200, "angle=\"30\" color=\"#000000\"") });
    ISpyItem& item = *list.GetItem("e1");
    item.Find();
    const float flight = item.GetFlightTime();
    // The 0.5 s pulse plus the flight, less a millisecond, leaves the element still Flying and
    // nearly at (600, 100).
    item.Update(0.5f + flight - 1e-3f);
    EXPECT_EQ(item.GetState(), ISpyItem::Flying);
    const float end = std::fmod(30.0f + item.GetFlightAngle(), 360.0f);
    // fmod removes whole turns, so the start angle of 30 plus the flight's turn is compared as
    // about 1 degree.
    EXPECT_NEAR(end, 1.0f, 0.5f);
    EXPECT_NEAR(item.GetFlightScale().x, 1.0f, 1e-2f);
    EXPECT_NEAR(item.GetFlightCorner().x, 600.0f, 0.5f);
    EXPECT_NEAR(item.GetFlightCorner().y, 100.0f, 0.5f);
    // The black picture's colour has almost reached white by the end of the flight.
    EXPECT_GE(item.GetFlightColor().r, 250);

    item.Update(0.01f);
    EXPECT_EQ(item.GetState(), ISpyItem::Fading);
    // A further 0.01 s puts the element 0.009 s into the fade. It is upright, at its destination
    // and white, with alpha 1 - 0.009 / 0.5 = 0.982.
    EXPECT_FLOAT_EQ(30.0f + item.GetFlightAngle(), 0.0f);
    EXPECT_EQ(item.GetFlightCorner(), FPoint(600.0f, 100.0f));
    EXPECT_EQ(item.GetFlightColor(), Color::White());
    EXPECT_NEAR(item.GetPicture().GetAlpha(), 1.0f - 0.009f / 0.5f, 2e-3f);
}

TEST_F(ItemTest, ArrivalIsMadeOnceWhateverTheFrames)
{
    struct ArrivalCase {
        const char* what;
        const char* hideTime;
        float step;
    };
    // A hideTime of 0 covers arrival without a fade. A step of 100 passes the pulse, flight and
    // fade in a single Update.
    const ArrivalCase cases[] = {
        { "small frames", "0.5", 0.01f },
        { "no fade, small frames", "0", 0.01f },
        { "one frame past everything", "0.5", 100.0f },
        { "no fade, one frame past everything", "0", 100.0f },
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.what);
        UseSettings(std::string(R"(<ItemSettings type="artefact"><pulse><time value="0.5"/><addKey value="1"/></pulse>
            <fly><baseTime value="1"/><speed value="100"/><rps value="1"/></fly><hideTime value=")")
            + c.hideTime + R"("/><train effectId="x"/></ItemSettings>)");
        ISpyItemList& list = Build({ Element("e1", 0, 200, 200) });
        ISpyItem& item = *list.GetItem("e1");
        // The grid is cleared so that only the arrival's add is checked.
        grid.calls.clear();
        ASSERT_TRUE(item.TryFind());
        const ParticleEffect* flame = item.GetFindEffect().Get();
        ASSERT_NE(flame, nullptr);
        // Drops the ElementFound heard on finding, leaving only what arrival sends.
        Heard();
        Run(item, 12.0f, c.step);
        // Arrival makes one add and one data-less ElementFlied to the current layer, and leaves
        // the item hidden. The flame still runs, but each emitter is finished or no longer
        // respawns, so it dies out.
        EXPECT_EQ(grid.calls, (Lines { "add A 0" }));
        EXPECT_EQ(Heard(), (Lines { "Current ElementFlied " }));
        EXPECT_EQ(item.GetState(), ISpyItem::Hidden);
        ASSERT_TRUE(item.GetFindEffect().IsRunning());
        for (const ParticleEmitter& emitter : flame->emitters) {
            EXPECT_TRUE(emitter.finished || !emitter.respawn);
        }
    }
}

TEST_F(ItemTest, FlyingAndFadingItemsAreDrawnByTheFlightOnly)
{
    FakeGfxRecord record;
    // The fake device records every draw; it is released at the end of the test.
    ASSERT_TRUE(g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1));
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200, "enabled=\"false\""), Element("e2", 1, 300, 200) });
    ISpyItem& disabled = *list.GetItem("e1");
    ISpyItem& item = *list.GetItem("e2");
    // Draw(true) asks for the highlight. Only the first vertex colour of each draw is compared.
    disabled.Draw(true);
    item.Draw(true);
    ASSERT_EQ(record.draws.size(), 2u);
    // Only an enabled item is lit by the highlight.
    EXPECT_EQ(record.draws[0].vertices[0].color, 0xffffffffu);
    EXPECT_EQ(record.draws[1].vertices[0].color, 0xff00ff00u);
    record.draws.clear();
    // Nothing is flying yet, so DrawFlying draws nothing.
    list.DrawFlying();
    EXPECT_TRUE(record.draws.empty());

    item.Find();
    item.Update(0.1f);
    // Once found, the item's own Draw draws nothing, and DrawFlying draws it once.
    item.Draw(false);
    EXPECT_TRUE(record.draws.empty());
    list.DrawFlying();
    EXPECT_EQ(record.draws.size(), 1u);
    // After ten more seconds the flight and fade are over, so nothing is left to draw.
    Run(item, 10.0f, 0.1f);
    record.draws.clear();
    list.DrawFlying();
    EXPECT_TRUE(record.draws.empty());
    // The texture is unbound before the device is released.
    g_renderDevice.SetTexture(0);
    g_renderDevice.Release();
}

TEST_F(ItemTest, TheCrystalsWaypointKeepsAHundredPointsFromBothEnds)
{
    // A crystal with speed 200 and no turning per second.
    UseSettings(R"(<ItemSettings type="crystal"><pulse><time value="0.2"/><addKey value="1"/></pulse><fly>
        <baseTime value="1"/><speed value="200"/><rps value="0"/></fly><hideTime value="0.2"/><train effectId="x"/>
        </ItemSettings>)");
    // The piece starts at (284, 284) and lands at (50, 500).
    ISpyItemList& list = Build({ PictureXml("c", "box", 300, 300, "angle=\"-400\"",
        "<attributes idArtefact=\"Crystal\" nElement=\"0\"/>") });
    // The box centred at (300, 300) has its corner at (284, 284), and the artefact "Crystal" lands
    // at (50, 500).
    ISpyItem& piece = *list.GetItem("c");
    // Three hundred seeds try many waypoints. Finish(true) puts the piece back in the scene before
    // each new Find.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        piece.Finish(true);
        piece.Find();
        // The path's keys are expected to be the start, one waypoint and the destination.
        const std::vector<SplinePath<FPoint>::Key>& keys = piece.GetPath().keys();
        ASSERT_EQ(keys.size(), 3u);
        const FPoint waypoint = keys[1].first;
        EXPECT_GE(std::hypot(waypoint.x - 284.0f, waypoint.y - 284.0f), 100.0f) << seed;
        EXPECT_GE(std::hypot(waypoint.x - 50.0f, waypoint.y - 500.0f), 100.0f) << seed;
        // The waypoint must also fall within 100 <= x < 700 and 100 <= y < 500.
        EXPECT_TRUE(waypoint.x >= 100.0f && waypoint.x < 700.0f && waypoint.y >= 100.0f && waypoint.y < 500.0f);
        // It ends its turn upright: 400 degrees back is 40 forward.
        piece.Update(0.2f + piece.GetFlightTime() - 1e-4f);
        EXPECT_NEAR(piece.GetFlightAngle(), 40.0f, 0.1f) << seed;
    }
}

TEST_F(ItemTest, ZeroSpeedFliesForTheBaseTime)
{
    UseSettings(R"(<ItemSettings type="artefact"><pulse><time value="0.5"/><addKey value="1"/></pulse>
        <fly><baseTime value="2"/><speed value="0"/><rps value="1"/></fly><hideTime value="0.5"/>
        <train effectId="x"/></ItemSettings>)");
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200) });
    list.GetItem("e1")->Find();
    // At speed 0 the flight time is the base time alone.
    EXPECT_FLOAT_EQ(list.GetItem("e1")->GetFlightTime(), 2.0f);
}

TEST_F(ItemTest, MessagesToALayerOrFieldThatIsNotThereAreLoggedAndDropped)
{
    // The settings name a layer that does not exist, and the script's current layer "Bare" has no
    // GameField. So both messages fail, and each failure is logged.
    UseSettings(kSettings, "NoSuchLayer");
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200) });
    Script::DoString("function getCurrentLayer() return 'Bare' end");
    ISpyItem& item = *list.GetItem("e1");
    item.Find();
    Run(item, 10.0f, 0.1f);
    EXPECT_TRUE(Heard().empty());
    // The grid still gets the element even though neither message was delivered.
    EXPECT_EQ(grid.calls, (Lines { "add A 0" }));
    const Lines errors = TakeErrors();
    EXPECT_TRUE(AnyHolds(errors, "ElementFound is not sent: no layer \"NoSuchLayer\"")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(AnyHolds(errors, "ElementFlied is not sent: no GameField in Bare"));
}

TEST_F(ItemTest, AnElementFoundBeforeStartsHiddenAndPlaced)
{
    // The element is recorded as found before the level is built.
    gameInfo.AddFoundElement("A", 1);
    ISpyItemList& list = Build({ Element("e0", 0, 200, 200), Element("e1", 1, 300, 200) });
    // Build places the element found before on the grid, without an add.
    EXPECT_EQ(grid.calls, (Lines { "place A 1" }));
    ISpyItem& before = *list.GetItem("e1");
    EXPECT_EQ(before.GetState(), ISpyItem::Hidden);
    EXPECT_TRUE(before.IsRemoved());
    // A removed element cannot be hit, even at its centre.
    EXPECT_FALSE(before.HitTest(Point(300, 200)));
    EXPECT_EQ(list.GetItem("e0")->GetState(), ISpyItem::InScene);
    EXPECT_FALSE(list.GetItem("e0")->IsRemoved());
}

TEST_F(ItemTest, AnElementWithoutItsPictureIsLeftOutOfTheLevelAndLogged)
{
    struct Case {
        const char* what;
        const char* texture; // the texture id of element 1
        const char* logged; // the picture's own line, besides the element's
    } cases[] = {
        { "a picture file that is not there", "gone", "Can't load texture gone.png. Error while opening file." },
        { "a picture of no known type", "bitmap", "Can't load texture box.bmp. It is of no known picture type." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.calls.clear();
        TakeErrors();
        // "e0" has a picture, which the checks on the left-out "e1" are compared against.
        ISpyItemList& list = Build({ Element("e0", 0, 200, 200),
                                       PictureXml("e1", c.texture, 300, 200, "",
                                           "<attributes idArtefact=\"A\" nElement=\"1\"/>") },
            "", { { "gone", "gone.png" }, { "bitmap", "box.bmp" } });
        const std::vector<std::string> errors = TakeErrors();
        EXPECT_TRUE(AnyHolds(errors, c.logged));
        EXPECT_TRUE(AnyHolds(errors, "the element 1 of A (e1) has no picture to find and is left out of the level"));
        // Placed as if found before, so the artefact can be completed by the
        // elements the player can see; but not recorded as found.
        EXPECT_EQ(grid.calls, (Lines { "place A 1" }));
        // "e1" is removed and placed but not recorded as found, and the only element the player
        // can still find is "e0".
        EXPECT_TRUE(list.GetItem("e1")->IsRemoved());
        EXPECT_FALSE(gameInfo.IsElementFound("A", 1));
        EXPECT_EQ(list.PickFindable(), list.GetItem("e0"));
        EXPECT_FALSE(list.GetItem("e0")->IsRemoved());
    }
}

TEST_F(ItemTest, StatesChangeOnlyAsTheirOperationsAllow)
{
    ISpyItemList& list = Build({ Element("e1", 0, 200, 200) });
    ISpyItem& item = *list.GetItem("e1");
    // A lock survives Restore and blocks TryFind, while Unlock returns the item to the scene.
    item.Lock();
    EXPECT_EQ(item.GetState(), ISpyItem::Locked);
    item.Restore();
    EXPECT_EQ(item.GetState(), ISpyItem::Locked);
    EXPECT_FALSE(item.TryFind());
    item.Unlock();
    EXPECT_EQ(item.GetState(), ISpyItem::InScene);
    item.Finish(false);
    // Finish(false) hides the item. Lock and Unlock leave a hidden item hidden, and only Restore
    // brings it back.
    EXPECT_EQ(item.GetState(), ISpyItem::Hidden);
    EXPECT_FALSE(item.IsActive());
    item.Lock();
    item.Unlock();
    EXPECT_EQ(item.GetState(), ISpyItem::Hidden);
    item.Restore();
    EXPECT_EQ(item.GetState(), ISpyItem::InScene);
    item.Start(true);
    EXPECT_TRUE(item.IsActive());
    // The progress becomes the picture's alpha.
    item.SetProgress(0.25f);
    EXPECT_FLOAT_EQ(item.GetPicture().GetAlpha(), 0.25f);
    item.Remove();
    EXPECT_TRUE(item.IsRemoved());
    // Finish(true) returns even a removed item to the scene.
    item.Finish(true);
    EXPECT_EQ(item.GetState(), ISpyItem::InScene);
}

TEST_F(ItemTest, TryFindAnyTakesTheFirstFindableById)
{
    // "a" is a plain picture and "b" starts hidden, so TryFindAny finds "c", then "d", then
    // nothing.
    ISpyItemList& list = Build({ Element("c", 2, 100, 100), Element("b", 1, 200, 100, "visible=\"false\""),
        PictureXml("a", "box", 300, 100), Element("d", 3, 400, 100) });
    ASSERT_TRUE(list.TryFindAny());
    EXPECT_EQ(list.GetItem("c")->GetState(), ISpyItem::Flying);
    EXPECT_EQ(list.GetItem("d")->GetState(), ISpyItem::InScene);
    ASSERT_TRUE(list.TryFindAny());
    EXPECT_EQ(list.GetItem("d")->GetState(), ISpyItem::Flying);
    EXPECT_FALSE(list.TryFindAny());
}

TEST_F(ItemTest, TrainingSlotsUnlockOneElementAtATime)
{
    // Elements of the artefact "T", which the constants name as the training artefact.
    const auto training = [](const std::string& id, int element, float x) {
        return PictureXml(id, "box", x, 100, "",
            "<attributes idArtefact=\"T\" nElement=\"" + std::to_string(element) + "\"/>");
    };
    ISpyItemList& list = Build({ training("t0", 0, 100), training("t1", 1, 200), training("t2", 2, 300),
        training("t7", 7, 400), Element("e1", 0, 500, 100), PictureXml("deco", "strip", 600, 100) });
    // Slots exist for elements 0 to 2; element 7 has none and is logged.
    EXPECT_TRUE(AnyHolds(TakeErrors(), "the training artefact's element 7 of t7 has no training slot"));
    EXPECT_EQ(list.GetTrainingSlot(1), list.GetItem("t1"));
    EXPECT_EQ(list.GetTrainingSlot(3), nullptr);

    // UnlockTraining(2) opens only "t1", the item of slot 1. Every other item stays locked,
    // including "A"'s element and the decoration.
    list.UnlockTraining(2);
    for (const auto& entry : list.GetItems()) {
        EXPECT_EQ(entry.second->GetState(), entry.first == "t1" ? ISpyItem::InScene : ISpyItem::Locked)
            << entry.first;
    }
    // An empty slot leaves everything locked.
    for (int n : { 4, 0, 6 }) {
        list.UnlockTraining(n);
        EXPECT_FALSE(list.HasFindable()) << n;
        EXPECT_EQ(list.PickFindable(), nullptr) << n;
    }
    // UnlockAll returns every item, decoration included, to the scene.
    list.UnlockAll();
    EXPECT_TRUE(list.HasFindable());
    for (const auto& entry : list.GetItems()) {
        EXPECT_EQ(entry.second->GetState(), ISpyItem::InScene) << entry.first;
    }
}

TEST_F(ItemTest, HintWithNothingLeftShowsNothing)
{
    // The decoration never counts, "e1" is locked and "e2" is hidden, so nothing is findable.
    ISpyItemList& list = Build({ PictureXml("deco", "strip", 100, 100), Element("e1", 0, 200, 200),
        Element("e2", 1, 300, 200, "visible=\"false\"") });
    list.GetItem("e1")->Lock();
    EXPECT_FALSE(list.HasFindable());
    EXPECT_FALSE(list.ShowHint());
    // No hint effect is started and no sound is played.
    EXPECT_TRUE(groups.Find("ShowHint")->IsEmpty());
    EXPECT_TRUE(SamplesPlayed().empty());
}

TEST_F(ItemTest, HintPointsAtEachOfThreeCandidatesAboutAThirdOfTheTime)
{
    // "gone" is locked and the decoration never counts, which leaves three candidates.
    ISpyItemList& list = Build({ Element("e1", 0, 100, 200), Element("e2", 1, 300, 200),
        PictureXml("deco", "strip", 400, 400), Element("e3", 2, 500, 200), Element("gone", 3, 600, 200) });
    list.GetItem("gone")->Lock();
    std::map<std::string, int> picked;
    // 3000 picks should give about 1000 for each candidate, within 100.
    for (int k = 0; k < 3000; ++k) {
        picked[list.PickFindable()->GetId()]++;
    }
    EXPECT_EQ(picked.size(), 3u);
    for (const char* id : { "e1", "e2", "e3" }) {
        EXPECT_NEAR(picked[id], 1000, 100) << id;
    }

    ASSERT_TRUE(list.ShowHint());
    ASSERT_EQ(groups.Find("ShowHint")->GetCount(), 1u);
    // The newest observer entry is the hint effect, expected at the centre of one candidate.
    const ParticleEffect& hint = *observer.GetEntries().back().effect;
    EXPECT_EQ(hint.name, "IspyHint");
    EXPECT_TRUE(hint.posY == 200.0f && (hint.posX == 100.0f || hint.posX == 300.0f || hint.posX == 500.0f))
        << hint.posX << "," << hint.posY;
    // The hint plays its sample exactly once.
    EXPECT_EQ(SamplesPlayed().size(), 1u);
}

} // namespace itemtest
