#pragma once

#include "gui/message_manager.h"
#include "gui/script/lua_host.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_folder.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

namespace luatest {

// A fresh Lua state with the bindings for each test, the log in a file of
// its own and a folder for script files.
class LuaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Script::CreateState();
        Script::RegisterBindings();
        ASSERT_NE(Script::GetState(), nullptr);
    }
    void TearDown() override { Script::CloseState(); }

    // The global as text ("nil" when it is nil, its type for other values
    // that are not text).
    static std::string Global(const char* name)
    {
        lua_State* state = Script::GetState();
        lua_getglobal(state, name);
        std::string text;
        const int type = lua_type(state, -1);
        if (type == LUA_TSTRING || type == LUA_TNUMBER) {
            text = lua_tostring(state, -1);
        } else if (type == LUA_TBOOLEAN) {
            text = lua_toboolean(state, -1) ? "true" : "false";
        } else {
            text = luaL_typename(state, -1);
        }
        lua_pop(state, 1);
        return text;
    }

    std::string Path(const std::string& name) const { return folder / name; }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        WriteWholeFile(path, text);
        return path;
    }

    // How many lines since the last look begin with the Lua title.
    int LuaErrorLines()
    {
        int count = 0;
        for (const std::string& line : log.Take()) {
            count += line.rfind("LUA: ", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    LogLines log;
    TempFolder folder;
};

// With the probe widget type of the GUI tests and an empty message queue
// around each test.
class LuaGuiTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        guitest::RegisterProbe();
        Core::MessageManager.Clear();
    }
    void TearDown() override
    {
        Core::MessageManager.Clear();
        LuaTest::TearDown();
    }
};

} // namespace luatest
