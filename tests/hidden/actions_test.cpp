// The timed actions of a click region: pictures shown and hidden with their
// fades, effects placed in the drawing order, samples, tracks and the music
// dip, with the reset and the replay of the end state, on a small scene.
#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "effects/particle_manager.h"
#include "engine/sound/sound_system.h"
#include "gui/controller_manager.h"
#include "gui/controls/control_services.h"
#include "hidden/ispy_actions.h"
#include "hidden/ispy_item.h"
#include "hidden/ispy_item_list.h"
#include "hidden/ispy_picture.h"
#include "hidden/item_settings.h"
#include "match3/music_volume_controller.h"
#include "state/game_info.h"

#include "tests/engine/sound/recording_audio_output.h"
#include "tests/hidden/scene_test_support.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace actionstest {

using scenetest::AnyHolds;
using scenetest::PictureXml;

// Fixture for a small scene of three pictures, two particle effects, a sound system that records
// its audio calls and an active player whose game type is "Bonus". Each test builds action lists
// through Actions, then checks item states and alphas, the draw order, the recorded sample plays
// and the music controllers handed to the kernel.
class ActionsTest : public scenetest::SceneFixture {
protected:
    void SetUp() override
    {
        // The level's only texture, "box", names this file, so all three pictures use it.
        scenetest::WriteBoxPicture("box.png", 16, 16, 2);
        std::filesystem::create_directories("textures/Particles");
        // Both effects below name spark.png as their particle texture.
        texturetest::WriteFilledPng("textures/Particles/spark.png", 8, 8, 255, 255, 255, 255);
        tinyxml2::XMLDocument effects;
        // "Loop" has no dead counter and runs on. "Once" sets needStartDeadCounter with a
        // deadCountTime, and the tests expect it to have stopped after a replay of the end state.
        effects.Parse("<Effects><Effect name='Loop'><ParticleSystem texture='spark.png' numOfParticles='4' "
                      "lifeInitial='0.2'/></Effect><Effect name='Once'><ParticleSystem texture='spark.png' "
                      "numOfParticles='4' lifeInitial='0.2' needStartDeadCounter='true' deadCountTime='0.5'/>"
                      "</Effect></Effects>");
        manager.ReadEffects(effects.RootElement());

        // The fixture keeps a raw pointer while the sound system takes ownership, so audio is
        // valid only until sound is reset in TearDown.
        audio = new RecordingAudioOutput;
        sound = std::make_unique<Sound::SoundSystemImpl>(std::unique_ptr<Platform::AudioOutput>(audio));
        sound->Init(nullptr);
        sound->AddSample("Chime", "chime.wav", 1, 1.0f, -1.0f, 0.0f, -101);
        sound->AddTrack("Waves", "", "waves.ogg", false, true, false, 1.0f);
        // Controls are pointed at this sound system; TearDown points them back at the global one
        // before destroying it.
        GUI::SetControlSoundSystem(sound.get());
        // Discards the calls recorded while setting up, so SamplesPlayed sees only what a test
        // causes.
        audio->Take();

        gameInfo.profiles.emplace("P", PlayerInfo("P"));
        gameInfo.activePlayerName = "P";
        // The lookup is reset after the profiles and active name change, and again in TearDown
        // after they are cleared.
        gameInfo.ResetPlayerLookup();
        // The music dip test expects the dipped track to be this game type's track.
        gameInfo.SetCurrentGameType("Bonus");

        tinyxml2::XMLDocument settingsXml;
        settingsXml.Parse("<ItemSettings type=\"crystal\"/>");
        settings = ItemSettings::Read(settingsXml.RootElement(), "ISpyBonusField");
        // "shown" waits hidden, "hidden" is in the scene, "under" lies below.
        m_level = LoadLevel(scenetest::LevelXml({ { "box", "box.png" } },
            { PictureXml("under", "box", 50, 50), PictureXml("shown", "box", 100, 100, "visible=\"false\""),
                PictureXml("hidden", "box", 150, 100) }));
        // The list is built from the level's pictures, so the ids used below are the picture
        // names.
        items = std::make_unique<ISpyItemList>(m_level->GetPictures(), settings, nullptr, nullptr);
        // The draw list starts as under, shown, hidden; every DrawOrder expectation is measured
        // against this order.
        for (const char* id : { "under", "shown", "hidden" }) {
            drawList.PushBack(items->GetItem(id));
        }
        // Drops errors logged while loading, so a test's TakeErrors returns only its own.
        TakeErrors();
    }

    void TearDown() override
    {
        // The action lists, and the effects they hold, are destroyed before the observer's last
        // update and before the sound system goes.
        lists.clear();
        observer.Update(0.0f);
        // The music dips the sounds handed to the program's kernel.
        for (const MusicVolumeController* dip : Dips()) {
            // Dips hands out const pointers; the cast is needed to remove each controller from the
            // kernel before deleting it, so the kernel is left with no pointer to freed memory.
            auto* controller = const_cast<MusicVolumeController*>(dip);
            Core::kernel.RemoveController(controller);
            delete controller;
        }
        GUI::SetControlSoundSystem(&Sound::g_soundSystem);
        // Destroys the recording output as well, so audio must not be used after this.
        sound.reset();
        gameInfo.profiles.clear();
        gameInfo.activePlayerName.clear();
        gameInfo.ResetPlayerLookup();
    }

    // A region's actions from its element, with the defaults given.
    ISpyActionList& Actions(const std::string& region,
        const std::string& defaults = "<defaultAction start=\"0\" duration=\"1\"/>")
    {
        // Each parsed document is kept for the fixture's lifetime, so the elements handed to the
        // list outlive this call.
        m_documents.push_back(std::make_unique<tinyxml2::XMLDocument>());
        tinyxml2::XMLDocument& document = *m_documents.back();
        // The defaults element comes first and the region after it, both under one <actions> root;
        // the region text must hold a <region> element for FirstChildElement to find.
        document.Parse(("<actions>" + defaults + region + "</actions>").c_str());
        const tinyxml2::XMLElement* root = document.RootElement();
        // Effects the list creates can be placed in the fixture's draw list and run through the
        // shared manager and observer.
        lists.push_back(std::make_unique<ISpyActionList>(*root->FirstChildElement("region"), items.get(),
            root->FirstChildElement("defaultAction"), &drawList, "actions.xml",
            ISpyEffectSource { &manager, &observer }));
        // The list lives on the heap inside a unique_ptr, so the returned reference stays valid
        // when later calls grow the vector, until lists is cleared.
        return *lists.back();
    }

    // The id must name a loaded picture; the result is dereferenced unchecked.
    ISpyItem& Item(const std::string& id) { return *items->GetItem(id); }

    // The objects of the draw list by id, effects as "effect".
    std::vector<std::string> DrawOrder() const
    {
        std::vector<std::string> order;
        for (ISpyObject* object : drawList.GetObjects()) {
            // Effects carry an empty id, so an effect between two pictures reads as { "under",
            // "effect", "shown" }.
            order.push_back(object->GetId().empty() ? "effect" : object->GetId());
        }
        return order;
    }

    std::vector<std::string> SamplesPlayed()
    {
        std::vector<std::string> played;
        // Take drains every recorded call, so other kinds are dropped too and a second call
        // returns only plays made since the first.
        for (const std::string& call : audio->Take()) {
            // rfind starting at position 0 can only match at the front, so this is a prefix test.
            if (call.rfind("SamplePlay(", 0) == 0) {
                played.push_back(call);
            }
        }
        return played;
    }

    // Music dips handed to the kernel since the last call.
    std::vector<const MusicVolumeController*> Dips()
    {
        Core::kernel.Flush();
        std::vector<const MusicVolumeController*> dips;
        for (IController* controller : Core::kernel.GetActiveControllers()) {
            // Only music volume controllers are kept; other active controllers are skipped.
            if (const auto* dip = dynamic_cast<const MusicVolumeController*>(controller)) {
                dips.push_back(dip);
            }
        }
        return dips;
    }

    ParticleManager manager;
    // Declared after manager, so it is built after the manager it is given and destroyed before
    // it.
    Core::EffectObserver observer { manager };
    ItemSettings settings;
    std::unique_ptr<ISpyItemList> items;
    ISpyDrawList drawList;
    RecordingAudioOutput* audio = nullptr;
    std::unique_ptr<Sound::SoundSystemImpl> sound;
    // Every list built by Actions during a test; cleared first in TearDown.
    std::vector<std::unique_ptr<ISpyActionList>> lists;

private:
    std::unique_ptr<ISpyLevelFile> m_level;
    std::vector<std::unique_ptr<tinyxml2::XMLDocument>> m_documents;
};

// With nothing to wait for, the list still counts as running from Start until the first Advance.
TEST_F(ActionsTest, ARegionWithoutActionsIsIdleAfterItsFirstAdvance)
{
    ISpyActionList& actions = Actions("<region idRegion=\"r\"/>");
    actions.Start();
    EXPECT_TRUE(actions.IsRunning());
    actions.Advance(0.01f);
    EXPECT_FALSE(actions.IsRunning());
}

// With defaults start 2 and duration 3, a show without times gets 2 and 3, a show with start 1
// keeps duration 3, and a hide with duration 0.5 keeps start 2. An effect or a sound reports
// duration -1, even when one is given.
TEST_F(ActionsTest, TimesComeFromTheActionOrItsDefaults)
{
    const struct {
        const char* action;
        float start;
        float duration;
    } cases[] = {
        { "<action type=\"show\" objectId=\"shown\"/>", 2.0f, 3.0f },
        { "<action type=\"show\" objectId=\"shown\" start=\"1\"/>", 1.0f, 3.0f },
        { "<action type=\"hide\" objectId=\"hidden\" duration=\"0.5\"/>", 2.0f, 0.5f },
        // Effects and sounds last no time of their own.
        { "<action type=\"effect\" effectId=\"Loop\" duration=\"4\"/>", 2.0f, -1.0f },
        { "<action type=\"sound\" sampleId=\"Chime\" start=\"0.5\"/>", 0.5f, -1.0f },
    };
    // Each case builds a fresh list on the same fixture; no case is started, so the items never
    // change.
    for (const auto& c : cases) {
        ISpyActionList& actions = Actions(
            std::string("<region>") + c.action + "</region>", "<defaultAction start=\"2\" duration=\"3\"/>");
        ASSERT_EQ(actions.GetCount(), 1) << c.action;
        EXPECT_FLOAT_EQ(actions.Get(0).GetStart(), c.start) << c.action;
        EXPECT_FLOAT_EQ(actions.Get(0).GetDuration(), c.duration) << c.action;
    }
}

TEST_F(ActionsTest, AShowPutsTheItemInTheSceneAtItsStartAndFadesItIn)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"show\" objectId=\"shown\" start=\"1\" duration=\"2\"/>"
                  "</region>");
    // ResetAll puts the item back as it waits before the show: hidden with alpha 0.
    actions.ResetAll();
    ISpyItem& item = Item("shown");
    EXPECT_EQ(item.GetState(), ISpyItem::Hidden);
    EXPECT_FLOAT_EQ(item.GetPicture().GetAlpha(), 0.0f);
    actions.Start();
    const struct {
        float clock;
        int state;
        float alpha;
        bool running;
    } steps[] = {
        { 0.5f, ISpyItem::Hidden, 0.0f, true },
        { 1.0f, ISpyItem::InScene, 0.0f, true },
        { 2.0f, ISpyItem::InScene, 0.5f, true },
        { 2.5f, ISpyItem::InScene, 0.75f, true },
        // The end keeps the last alpha set.
        { 3.0f, ISpyItem::InScene, 0.75f, false },
    };
    for (const auto& step : steps) {
        // Advance takes a time step, so the step to each absolute clock is the difference from the
        // list's current clock.
        actions.Advance(step.clock - actions.GetClock());
        EXPECT_EQ(item.GetState(), step.state) << step.clock;
        EXPECT_NEAR(item.GetPicture().GetAlpha(), step.alpha, 1e-4f) << step.clock;
        EXPECT_EQ(actions.IsRunning(), step.running) << step.clock;
    }
    // Once its show is over the item is no longer active.
    EXPECT_FALSE(item.IsActive());
}

TEST_F(ActionsTest, AHideFadesTheItemOutAndHidesIt)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"hide\" objectId=\"hidden\" duration=\"2\"/></region>");
    actions.ResetAll();
    ISpyItem& item = Item("hidden");
    EXPECT_EQ(item.GetState(), ISpyItem::InScene);
    EXPECT_FLOAT_EQ(item.GetPicture().GetAlpha(), 1.0f);
    actions.Start();
    // Half a second of a 2 second fade out leaves 1 - 0.5 / 2 = 0.75 alpha, and the item is active
    // while it fades.
    actions.Advance(0.5f);
    EXPECT_NEAR(item.GetPicture().GetAlpha(), 0.75f, 1e-4f);
    EXPECT_TRUE(item.IsActive());
    actions.Advance(1.5f);
    EXPECT_EQ(item.GetState(), ISpyItem::Hidden);
    EXPECT_FALSE(actions.IsRunning());
}

// The show animates "shown" from 0 to 2. The hide, due at 1, finds the target still active, so it
// is marked Done by 1.5 without touching it. The alpha at 1.5 is the show's 1.5 / 2 = 0.75, and
// the item stays in the scene at 2.5.
TEST_F(ActionsTest, AnActionOnATargetAnEarlierOneAnimatesDoesNothingAndEndsOnTime)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"show\" objectId=\"shown\" start=\"0\" duration=\"2\"/>"
                  "<action type=\"hide\" objectId=\"shown\" start=\"1\" duration=\"0.5\"/>"
                  "</region>");
    actions.ResetAll();
    actions.Start();
    actions.Advance(1.5f);
    EXPECT_EQ(actions.Get(1).GetPhase(), ISpyAction::Done);
    EXPECT_NEAR(Item("shown").GetPicture().GetAlpha(), 0.75f, 1e-4f) << "only the show fades it";
    // Free again once the show is over, the hide still leaves it be.
    actions.Advance(1.0f);
    EXPECT_EQ(Item("shown").GetState(), ISpyItem::InScene);
    EXPECT_FALSE(actions.IsRunning());
}

// insertBefore and drawAfter put the effect after the named object in the list, while insertAfter
// and drawBefore put it before. With insertAfter written first and insertBefore second, the result
// matches insertAfter alone. An unknown name puts the effect last for drawBefore and first for
// insertBefore. With no placement the effect is left out of the draw list.
TEST_F(ActionsTest, EffectsArePlacedByTheFirstPlacementAttribute)
{
    const struct {
        const char* placement;
        std::vector<std::string> order;
    } cases[] = {
        { "insertBefore=\"shown\"", { "under", "shown", "effect", "hidden" } },
        { "insertAfter=\"shown\"", { "under", "effect", "shown", "hidden" } },
        { "drawAfter=\"shown\"", { "under", "shown", "effect", "hidden" } },
        { "drawBefore=\"shown\"", { "under", "effect", "shown", "hidden" } },
        { "insertAfter=\"shown\" insertBefore=\"under\"", { "under", "effect", "shown", "hidden" } },
        { "drawBefore=\"nobody\"", { "under", "shown", "hidden", "effect" } },
        { "insertBefore=\"nobody\"", { "effect", "under", "shown", "hidden" } },
        { "", { "under", "shown", "hidden" } },
    };
    for (const auto& c : cases) {
        ISpyActionList& actions = Actions(
            std::string("<region><action type=\"effect\" effectId=\"Loop\" ") + c.placement + "/></region>");
        EXPECT_EQ(DrawOrder(), c.order) << c.placement;
        // Never drawn, an effect without a place still runs.
        actions.Start();
        actions.Advance(0.1f);
        // The target of an effect action is the effect object the list created for it.
        auto* effect = static_cast<ISpyEffect*>(actions.Get(0).GetTarget());
        EXPECT_TRUE(effect->IsRunning()) << c.placement;
        // Clearing the lists and rebuilding the draw list gives each case the starting order
        // again.
        lists.clear();
        drawList = ISpyDrawList();
        for (const char* id : { "under", "shown", "hidden" }) {
            drawList.PushBack(items->GetItem(id));
        }
    }
}

// The effect is due at 1: after 0.5 it has not been created yet, and after 1.0 it runs at (30,
// 40). Colour channels are scaled into 0 to 1, so g = 51 gives 51 / 255 = 0.2.
TEST_F(ActionsTest, AnEffectStartsAtItsPointInItsColour)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"effect\" effectId=\"Once\" x=\"30\" y=\"40\" start=\"1\">"
                  "<color r=\"255\" g=\"51\" b=\"0\"/></action></region>");
    auto* effect = static_cast<ISpyEffect*>(actions.Get(0).GetTarget());
    actions.Start();
    actions.Advance(0.5f);
    EXPECT_EQ(effect->GetEffect().Get(), nullptr);
    actions.Advance(0.5f);
    const ParticleEffect* running = effect->GetEffect().Get();
    ASSERT_NE(running, nullptr);
    EXPECT_FLOAT_EQ(running->posX, 30.0f);
    EXPECT_FLOAT_EQ(running->posY, 40.0f);
    ASSERT_FALSE(running->emitters.empty());
    EXPECT_FLOAT_EQ(running->emitters[0].colorFactor[0], 1.0f);
    EXPECT_FLOAT_EQ(running->emitters[0].colorFactor[1], 0.2f);
    EXPECT_FLOAT_EQ(running->emitters[0].colorFactor[2], 0.0f);
    // An effect action has no duration of its own, so starting the effect also ends the list.
    EXPECT_FALSE(actions.IsRunning()) << "an effect's action is done once it starts";
}

// The first action plays the Chime sample and the Waves track. The second plays Waves again with a
// fade of 3 seconds to 0.25. One sample play is recorded, Waves plays looped, and one dip lowers
// the Bonus game track to 0.25 mid way and back to 1 at its end.
TEST_F(ActionsTest, SoundsPlayTheSampleOverTheTrackAndDipTheMusic)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"sound\" sampleId=\"Chime\" trackId=\"Waves\"/>"
                  "<action type=\"sound\" trackId=\"Waves\" fadeTime=\"3\" fadeLevel=\"0.25\"/>"
                  "</region>");
    actions.Start();
    actions.Advance(0.1f);
    EXPECT_EQ(SamplesPlayed().size(), 1u);
    ASSERT_NE(sound->FindTrack("Waves"), nullptr);
    EXPECT_TRUE(sound->FindTrack("Waves")->playing);
    EXPECT_TRUE(sound->FindTrack("Waves")->loop);
    const std::vector<const MusicVolumeController*> dips = Dips();
    ASSERT_EQ(dips.size(), 1u);
    EXPECT_EQ(dips[0]->GetTrack(), gameInfo.GetGameTrackName("Bonus"));
    EXPECT_FLOAT_EQ(dips[0]->GetMidFactor(), 0.25f);
    EXPECT_FLOAT_EQ(dips[0]->GetEndFactor(), 1.0f);
}

TEST_F(ActionsTest, ResetPutsEveryTargetBackAndStopsTheEffects)
{
    // With the default start 0 and duration 1, every action has finished by clock 2.
    ISpyActionList& actions = Actions("<region><action type=\"show\" objectId=\"shown\"/>"
                                      "<action type=\"hide\" objectId=\"hidden\"/>"
                                      "<action type=\"effect\" effectId=\"Loop\" drawAfter=\"under\"/>"
                                      "<action type=\"sound\" trackId=\"Waves\"/></region>");
    actions.Start();
    actions.Advance(2.0f);
    ASSERT_FALSE(actions.IsRunning());
    ASSERT_EQ(Item("shown").GetState(), ISpyItem::InScene);
    // ResetAll puts each picture back to its state before its action, stops the effect and the
    // track, and returns every action to Waiting with an inactive target.
    actions.ResetAll();
    EXPECT_EQ(Item("shown").GetState(), ISpyItem::Hidden);
    EXPECT_FLOAT_EQ(Item("shown").GetPicture().GetAlpha(), 0.0f);
    EXPECT_EQ(Item("hidden").GetState(), ISpyItem::InScene);
    EXPECT_FLOAT_EQ(Item("hidden").GetPicture().GetAlpha(), 1.0f);
    auto* effect = static_cast<ISpyEffect*>(actions.Get(2).GetTarget());
    EXPECT_FALSE(effect->IsRunning());
    EXPECT_FALSE(sound->FindTrack("Waves")->playing);
    for (int i = 0; i < actions.GetCount(); ++i) {
        EXPECT_FALSE(actions.Get(i).GetTarget()->IsActive()) << i;
        EXPECT_EQ(actions.Get(i).GetPhase(), ISpyAction::Waiting) << i;
    }
    // And the region plays again from the start.
    actions.Start();
    // A replay from the start fades the show in again: 0.5 of its 1 second gives alpha 0.5.
    actions.Advance(0.5f);
    EXPECT_NEAR(Item("shown").GetPicture().GetAlpha(), 0.5f, 1e-4f);
}

TEST_F(ActionsTest, TheEndStateIsReplayedWithoutFadesSamplesOrDips)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"show\" objectId=\"shown\"/>"
                  "<action type=\"hide\" objectId=\"hidden\"/>"
                  "<action type=\"effect\" effectId=\"Loop\"/><action type=\"effect\" effectId=\"Once\"/>"
                  "<action type=\"sound\" sampleId=\"Chime\" fadeTime=\"2\" fadeLevel=\"0.5\"/>"
                  "<action type=\"sound\" trackId=\"Waves\"/></region>");
    actions.ResetAll();
    // Drops any sample plays ResetAll caused, so the final check sees only what ApplyFinalAll
    // plays.
    SamplesPlayed();
    // ApplyFinalAll jumps straight to the end state with nothing left running. Pictures land shown
    // or hidden, and the looping effect runs while the one-shot effect does not. The track plays,
    // but the sample and its music dip are skipped.
    actions.ApplyFinalAll();
    EXPECT_FALSE(actions.IsRunning());
    EXPECT_EQ(Item("shown").GetState(), ISpyItem::InScene);
    EXPECT_EQ(Item("hidden").GetState(), ISpyItem::Hidden);
    EXPECT_TRUE(static_cast<ISpyEffect*>(actions.Get(2).GetTarget())->IsRunning()) << "the looping effect";
    EXPECT_FALSE(static_cast<ISpyEffect*>(actions.Get(3).GetTarget())->IsRunning()) << "the one-shot effect";
    EXPECT_TRUE(sound->FindTrack("Waves")->playing);
    EXPECT_TRUE(SamplesPlayed().empty());
    EXPECT_TRUE(Dips().empty());
}

TEST_F(ActionsTest, AReloadKeepsTypeTargetAndPlace)
{
    ISpyActionList& actions
        = Actions("<region><action type=\"effect\" effectId=\"Loop\" insertBefore=\"shown\"/>"
                  "<action type=\"show\" objectId=\"shown\" start=\"1\"/></region>");
    // The draw order before the reload, with the effect placed by insertBefore.
    const std::vector<std::string> order = DrawOrder();
    tinyxml2::XMLDocument again;
    // The new region has three actions, one more than the list holds, and its first action changes
    // type, effect and placement.
    again.Parse("<actions><defaultAction start=\"0.5\" duration=\"4\"/><region>"
                "<action type=\"sound\" effectId=\"Once\" x=\"7\" drawAfter=\"hidden\"/>"
                "<action type=\"hide\" objectId=\"hidden\" start=\"2\"/>"
                "<action type=\"show\" objectId=\"under\"/></region></actions>");
    actions.Reload(*again.RootElement()->FirstChildElement("region"),
        again.RootElement()->FirstChildElement("defaultAction"));
    // Each action keeps its type, its target and its place in the draw order, taking only its
    // times and settings from the new elements. The effect becomes "Once" at (7, 0) with a missing
    // y of 0, starting at the new default 0.5. The show keeps "shown" and takes start 2 and the
    // new default duration 4. The extra third action is logged and dropped.
    EXPECT_EQ(DrawOrder(), order);
    EXPECT_EQ(actions.GetCount(), 2);
    EXPECT_EQ(actions.Get(0).GetType(), ISpyAction::Effect);
    auto* effect = static_cast<ISpyEffect*>(actions.Get(0).GetTarget());
    EXPECT_EQ(effect->GetEffectId(), "Once");
    EXPECT_EQ(effect->GetPosition(), Point(7, 0));
    EXPECT_FLOAT_EQ(actions.Get(0).GetStart(), 0.5f);
    EXPECT_FLOAT_EQ(actions.Get(0).GetDuration(), -1.0f);
    EXPECT_EQ(actions.Get(1).GetType(), ISpyAction::Show);
    EXPECT_EQ(actions.Get(1).GetTarget(), &Item("shown"));
    EXPECT_FLOAT_EQ(actions.Get(1).GetStart(), 2.0f);
    EXPECT_FLOAT_EQ(actions.Get(1).GetDuration(), 4.0f);
    EXPECT_TRUE(AnyHolds(TakeErrors(), "more than its 2 actions"));
}

TEST_F(ActionsTest, FaultyActionsAreLoggedDoNothingAndEndOnTime)
{
    // Each faulty action is logged while the list is built yet still keeps its times. With start 1
    // and duration 1 the list runs at 0.9 and has stopped by 2.1. The sound with no ids lasts no
    // time and ends at 1.
    const struct {
        const char* action;
        const char* logged;
    } cases[] = {
        { "<action type=\"spin\" start=\"1\" duration=\"1\"/>", "the type \"spin\"" },
        { "<action type=\"sound\" start=\"1\"/>", "neither \"sampleId\" nor \"trackId\"" },
        { "<action type=\"show\" objectId=\"ghost\" start=\"1\" duration=\"1\"/>",
            "names no item \"ghost\"" },
        { "<action type=\"hide\" start=\"1\" duration=\"1\"/>", "names no item \"\"" },
    };
    for (const auto& c : cases) {
        ISpyActionList& actions = Actions(std::string("<region>") + c.action + "</region>");
        EXPECT_TRUE(AnyHolds(TakeErrors(), c.logged)) << c.action;
        actions.ResetAll();
        actions.Start();
        actions.Advance(0.9f);
        EXPECT_TRUE(actions.IsRunning()) << c.action;
        actions.Advance(1.2f);
        EXPECT_FALSE(actions.IsRunning()) << c.action;
        // Replaying the end state of a faulty action changes nothing, as the checks after the loop
        // show.
        actions.ApplyFinalAll();
    }
    EXPECT_EQ(Item("shown").GetState(), ISpyItem::Hidden);
    EXPECT_EQ(Item("hidden").GetState(), ISpyItem::InScene);
    EXPECT_TRUE(SamplesPlayed().empty());
}

} // namespace actionstest
