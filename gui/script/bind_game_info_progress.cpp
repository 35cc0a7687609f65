#include "gui/script/game_info_class.h"

namespace Script {

// "HintsEnabled" answers with a reference to the flag, which has no Lua
// class: a script's call fails with the binding layer's error, which the
// caller logs. Scripts read and set the flag with "getHintsEnabled" and
// "setHintsEnabled".
GameInfoClass& DefineProgressRows(GameInfoClass& gameInfoClass)
{
    // clang-format off
    return gameInfoClass
        .def("ToggleDebugScreen", &GameInfo::ToggleDebugScreen)
        .def("KillShowHints", &GameInfo::KillShowHints)
        .def("KillProgress", &GameInfo::KillProgress)
        .def("ChangeDifficultyLevel", &GameInfo::ChangeDifficultyLevel)
        .def("StartNewGame", &GameInfo::StartNewGame)
        .def("CompleteLevel", &GameInfo::CompleteLevel)
        .def("ShowHint", &GameInfo::ShowHint)
        .def("HintsEnabled", &GameInfo::HintsEnabled)
        .def("IsHintShow", &GameInfo::IsHintShow)
        .def("ClearSavedData", &GameInfo::ClearSavedData)
        .def("SetNewMainGame", &GameInfo::SetNewMainGame)
        .def("GetNewMainGame", &GameInfo::GetNewMainGame)
        .def("SetNewQirGame", &GameInfo::SetNewQirGame)
        .def("GetNewQirGame", &GameInfo::GetNewQirGame)
        .def("IsHelpShow", &GameInfo::IsHelpShow)
        .def("HelpShow", &GameInfo::HelpShow)
        .def("IsShowTopPanel", &GameInfo::IsShowTopPanel)
        .def("ShowTopPanel", &GameInfo::ShowTopPanel)
        .def("InitISpy", &GameInfo::InitISpy)
        .def("InitBonus", &GameInfo::InitBonus);
    // clang-format on
}

} // namespace Script
