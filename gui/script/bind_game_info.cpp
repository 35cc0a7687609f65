#include "gui/script/registrations.h"

#include "gui/script/game_info_class.h"

namespace Script {

// The game state's operations that scripts call, all in the one class: the
// rows of the players and their records, of the progress and of the
// screensaver come from files of their own.
void RegisterGameInfoClass(lua_State* state)
{
    using luabind::class_;
    // clang-format off
    luabind::module(state)[
        DefineScreensaverRows(DefineProgressRows(DefinePlayerRows(class_<GameInfo>("GameInfo"))))
            .def("LoadLevelMap", &GameInfo::LoadLevelMap)
            .def("getLevelFileName", &GameInfo::getLevelFileName)
            .def("getStage", &GameInfo::getStage)
            .def("getBonusStage", &GameInfo::getBonusStage)
            .def("getStageStartMusicName", &GameInfo::getStageStartMusicName)
            .def("getStageMainMusicName", &GameInfo::getStageMainMusicName)
            .def("getStageMainMusicDelay", &GameInfo::getStageMainMusicDelay)
            .def("getStageStartFadeSpeed", &GameInfo::getStageStartFadeSpeed)
            .def("getStageMainFadeSpeed", &GameInfo::getStageMainFadeSpeed)
            .def("LoadGameState", &GameInfo::LoadGameState)
            .def("SaveGameState", &GameInfo::SaveGameState)
            .def("Load", &GameInfo::LoadGameState)
            .def("Save", &GameInfo::SaveGameState)
            .def("FadeInGameTrack", &GameInfo::FadeInGameTrack)
            .def("getRound", &GameInfo::getRound)
            .def("SetLevelsMode", &GameInfo::SetLevelsMode)
            .def("SetMenuMode", &GameInfo::SetMenuMode)
            .def("SetKLVMode", &GameInfo::SetKLVMode)
            .def("SetMultMode", &GameInfo::SetMultMode)
            .def("SetStoreMode", &GameInfo::SetStoreMode)
            .def("SetMatch3Mode", &GameInfo::SetMatch3Mode)
            .def("SetISpyMode", &GameInfo::SetISpyMode)
            .def("SetCommonMode", &GameInfo::SetCommonMode)
            .def("SetLoadingMode", &GameInfo::SetLoadingMode)
            .def("SetMapMode", &GameInfo::SetMapMode)
            .def("SetEmptyMode", &GameInfo::SetEmptyMode)
    ];
    // clang-format on
}

} // namespace Script
