#pragma once

// The Lua class "GameInfo": luabind registers a class once, so every file
// that adds rows to it gets the one class object to add them to. Include
// this only from binding files; it pulls in all of luabind.

#include "state/game_info.h"

#include <luabind/luabind.hpp>

namespace Script {

using GameInfoClass = luabind::class_<GameInfo>;

// Profiles, hi-scores, the game type, the accessors of the options, the
// screensaver options and the active player's record; gives the class back
// for more rows.
GameInfoClass& DefinePlayerRows(GameInfoClass&& gameInfoClass);
// Progress through the campaign, the hidden-object statistics, the tips,
// the help and panel flags and the developer view.
GameInfoClass& DefineProgressRows(GameInfoClass& gameInfoClass);
// The screensaver: the options layer, the stage backgrounds, the rain's
// lightning and the installation.
GameInfoClass& DefineScreensaverRows(GameInfoClass& gameInfoClass);

} // namespace Script
