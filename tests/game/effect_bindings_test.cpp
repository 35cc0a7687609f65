// Scripts starting particle effects on widgets through the real Lua host,
// the program's effect observer and particle manager.
#include "effects/effect_observer.h"
#include "effects/particle_manager.h"
#include "game/script_bindings.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/widget_services.h"
#include "tests/gui/script/lua_test_support.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds on the Lua GUI fixture. It adds the effect class to the Lua state and installs a widget
// effect-group maker backed by the particle manager.
class EffectBindingsTest : public luatest::LuaGuiTest {
protected:
    void SetUp() override
    {
        luatest::LuaGuiTest::SetUp();
        Script::RegisterEffectClass(Script::GetState());
        GUI::SetWidgetEffectGroupMaker(MakeParticleEffectGroup);
        // "LuaLoop" gives birth for ever; "LuaOnce" has no particles: its
        // emitter ends at the first update, the effect at the second.
        static bool read = false;
        // The static flag means the two definitions are parsed only once in a run. Later tests
        // reuse what the first test read.
        if (!read) {
            read = true;
            tinyxml2::XMLDocument document;
            ASSERT_EQ(document.Parse("<Effects>"
                                     "<Effect name='LuaLoop'><ParticleSystem numOfParticles='3' lifeInitial='1'/></Effect>"
                                     "<Effect name='LuaOnce'><ParticleSystem numOfParticles='0' "
                                     "needStartDeadCounter='true'/></Effect>"
                                     "</Effects>"),
                      tinyxml2::XML_SUCCESS);
            particleManager.ReadEffects(document.RootElement());
        }
    }
    void TearDown() override
    {
        // The layers stay with the GUI manager for the whole run: their
        // effects must not outlive the test.
        for (const EffectObserverEntry& entry : Core::effectObserver.GetEntries()) {
            // Marking every effect dead lets RemoveFinished drop them all, so the next test starts
            // with an empty observer.
            entry.effect->dead = true;
        }
        Core::effectObserver.RemoveFinished();
        // Returns to having no maker installed before the base fixture tears down.
        GUI::SetWidgetEffectGroupMaker(nullptr);
        luatest::LuaGuiTest::TearDown();
    }

    Widget* LoadWidget(const std::string& layer)
    {
        // Writes a one-layer file holding a Probe named Host and loads it. Each test passes a
        // layer name of its own because loaded layers persist.
        Core::guiManager.LoadLayers(Write(layer + ".xml", "<Layers><Layer name=\"" + layer
                                                              + "\"><Controls><Probe name=\"Host\"/></Controls>"
                                                                "</Layer></Layers>"));
        // Gives null if the Host widget is not found, which is why callers assert on the result.
        return Core::guiManager.getLayer(layer)->getWidget("Host");
    }
};

TEST_F(EffectBindingsTest, AScriptStartsPlacesAndResetsAnEffectOnAWidget)
{
    ASSERT_NE(LoadWidget("FxPlace"), nullptr);
    // Sets the place after AddEffect and then calls Reset. x and y read the place back through the
    // Lua properties.
    Script::DoString(R"(
        local host = GUI:getLayer('FxPlace'):getWidget('Host')
        effect = host:AddEffect('LuaLoop')
        effect.posX = 12.5
        effect.posY = 30
        effect:Reset()
        x = effect.posX
        y = effect.posY
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    // Global returns the Lua value as text, so 12.5 reads as "12.5" and 30 reads as "30".
    EXPECT_EQ(Global("x"), "12.5");
    EXPECT_EQ(Global("y"), "30");
    ASSERT_EQ(Core::effectObserver.GetEntries().size(), 1u);
    const ParticleEffect& effect = *Core::effectObserver.GetEntries().front().effect;
    EXPECT_EQ(effect.name, "LuaLoop");
    ASSERT_EQ(effect.emitters.size(), 1u);
    EXPECT_EQ(effect.emitters[0].position.x, 12.5f) << "Reset took the new place";
    EXPECT_EQ(effect.emitters[0].position.y, 30.0f);
}

TEST_F(EffectBindingsTest, AnEffectKeptAfterItDiedOrThatNeverStartedDoesNothing)
{
    ASSERT_NE(LoadWidget("FxGone"), nullptr);
    Script::DoString(R"(
        local host = GUI:getLayer('FxGone'):getWidget('Host')
        once = host:AddEffect('LuaOnce')
        missing = host:AddEffect('LuaNowhere')
    )");
    // Both handles are entered in the observer, even the one whose name has no definition.
    EXPECT_EQ(Core::effectObserver.GetEntries().size(), 2u);
    // The missing one is dead at once; the other ends its emitter first.
    Core::effectObserver.Update(0.1f);
    // The first update removes the undefined effect, and LuaOnce survives until its own second
    // update.
    EXPECT_EQ(Core::effectObserver.GetEntries().size(), 1u);
    Core::effectObserver.Update(0.1f);
    EXPECT_TRUE(Core::effectObserver.GetEntries().empty()) << "both ended by themselves";

    // With no maker installed, AddEffect on the new widget returns a handle with no effect running
    // behind it.
    GUI::SetWidgetEffectGroupMaker(nullptr);
    ASSERT_NE(LoadWidget("FxBare"), nullptr);
    Script::DoString(R"(
        bare = GUI:getLayer('FxBare'):getWidget('Host'):AddEffect('LuaLoop')
        for _, effect in ipairs({ once, missing, bare }) do
            effect.posX = 5
            effect.posY = 6
            effect:Reset()
        end
        seen = once.posX + missing.posY + bare.posX
    )");
    EXPECT_EQ(LuaErrorLines(), 0);
    // Every property read returns 0 here, giving 0 + 0 + 0, so none of the writes to posX or posY
    // took hold.
    EXPECT_EQ(Global("seen"), "0");
    EXPECT_TRUE(Core::effectObserver.GetEntries().empty()) << "nothing started again";
}

} // namespace
