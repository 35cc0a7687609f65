/*
 * Loads layers files through GUIManager in which a layer's Script element names a Lua function
 * from an included file. Each test then puts messages on the global queue and dispatches them to
 * the layer. The LuaGuiTest base provides a new state, the probe widget type and an empty queue
 * around each test, so the queue holds only what the test itself puts on it.
 */
#include "gui/gui_manager.h"
#include "gui/message_manager.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/script/lua_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Layers files whose handlers are Lua functions from the files they
// include, run by the real Lua host.
class LuaLayerTest : public luatest::LuaGuiTest {
protected:
    // A layers file with the layer "Menu" handled by OnMenu, and the script
    // that defines OnMenu.
    void LoadMenu(const std::string& handlerBody)
    {
        // menu.lua sets order to an empty string so that each handler call can append to it; the
        // include element is what makes LoadLayers run the file.
        const std::string script =
            Write("menu.lua", "order = ''\nfunction OnMenu(m)\n" + handlerBody + "\nend\n");
        manager.LoadLayers(Write("layers.xml", "<Layers><Layer name=\"Menu\"><Script>OnMenu</Script>"
                                               "<Controls><Probe name=\"Play\"/></Controls></Layer>"
                                               "<include>" + script + "</include></Layers>"));
    }

    Core::GUIManager manager;
};

TEST_F(LuaLayerTest, TheScriptHandlerReceivesQueuedMessagesNewestFirst)
{
    LoadMenu("order = order .. m:getPublisher() .. '=' .. m:getData() .. ';'");
    Layer* menu = manager.getLayer("Menu");
    ASSERT_NE(menu, nullptr);
    Core::MessageManager.putMessage(Message("Play", "press"));
    Core::MessageManager.putMessage(Message("Quit", "press"));
    menu->DispatchMessages();
    // Play was queued before Quit, yet Quit is handled first, because the layer takes the newest
    // message first.
    EXPECT_EQ(Global("order"), "Quit=press;Play=press;");
    EXPECT_EQ(LuaErrorLines(), 0);
}

TEST_F(LuaLayerTest, AHandlerErrorIsLoggedOnceAndTheNextMessageIsStillDelivered)
{
    LoadMenu("if m:is('Bad') then error('cannot handle ' .. m:getData(), 0) end\n"
             "order = order .. m:getPublisher() .. ';'");
    // Taken newest first, the order is Before, then Bad, which raises, then After. The error is
    // logged once and After is still delivered.
    Core::MessageManager.putMessage(Message("After"));
    Core::MessageManager.putMessage(Message("Bad", "this"));
    Core::MessageManager.putMessage(Message("Before"));
    manager.getLayer("Menu")->DispatchMessages();

    EXPECT_EQ(Global("order"), "Before;After;");
    EXPECT_EQ(LuaErrorLines(), 1);
    // The logged line carries font markup between the title and Lua's message, so the test
    // searches the log for it as a part.
    const std::string line = "LUA: Error calling [OnMenu] : </B></Font>"
                             "<Font Size = 1 Color = Black Face = Verdana>cannot handle this";
    EXPECT_NE(log.Text().find(line), std::string::npos) << log.Text();
    // All three messages were taken off the queue, the failed one included.
    EXPECT_TRUE(Core::MessageManager.IsEmpty());
}

TEST_F(LuaLayerTest, AnIncludeThatFailsIsLoggedAndTheLayersStillLoad)
{
    // The first include names a file that was never written. Its compile error is logged, and the
    // second include and the layer still load.
    manager.LoadLayers(Write("layers.xml", "<Layers><include>" + Path("missing.lua") + "</include>"
        "<include>" + Write("ok.lua", "loaded = true") + "</include>"
        "<Layer name=\"Menu\"><Controls><Probe name=\"Play\"/></Controls></Layer></Layers>"));
    EXPECT_NE(manager.getLayer("Menu"), nullptr);
    EXPECT_EQ(Global("loaded"), "true");
    EXPECT_EQ(LuaErrorLines(), 1);
    EXPECT_NE(log.Text().find("LUA: Compile error"), std::string::npos);
}

} // namespace
