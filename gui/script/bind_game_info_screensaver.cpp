/*
 * Adds the screensaver rows to the Lua class "GameInfo". Two of these rows go through local
 * wrappers, because the game state's background calls return a StateMessage. The wrappers turn it
 * into a Message, the type the other bindings give scripts.
 */
#include "gui/script/game_info_class.h"

#include "gui/message.h"

namespace Script {

namespace {

// The game state lies below the messages: its background message becomes a
// script's Message here.
Message ToMessage(const StateMessage& message)
{
    // Only the publisher, the data and the integer parameter carry over, in that order.
    return Message(message.publisher, message.data, message.integer);
}

// Bound as a method, so luabind passes the GameInfo the script called it on as the first argument.
Message RunNextScreensaverBG(GameInfo& info)
{
    return ToMessage(info.RunNextScreensaverBG());
}

Message RunFirstScreensaverBG(GameInfo& info)
{
    return ToMessage(info.RunFirstScreensaverBG());
}

} // namespace

// The last of the three row groups: it is applied to the class that DefineProgressRows returns,
// and it returns that class for the module to register.
GameInfoClass& DefineScreensaverRows(GameInfoClass& gameInfoClass)
{
    // clang-format off
    return gameInfoClass
        .def("ReadSSOptionsFromLayer", &GameInfo::ReadSSOptionsFromLayer)
        .def("SetSSOptionsToLayer", &GameInfo::SetSSOptionsToLayer)
        .def("UploadScreensaverBG", &GameInfo::UploadScreensaverBG)
        .def("CopySSOptionsToBuff", &GameInfo::CopySSOptionsToBuff)
        .def("CopySSOptionsFromBuff", &GameInfo::CopySSOptionsFromBuff)
        .def("ResetRain", &GameInfo::ResetRain)
        .def("ReleaseLastSS", &GameInfo::ReleaseLastSS)
        .def("RunNextScreensaverBG", &RunNextScreensaverBG)
        .def("RunFirstScreensaverBG", &RunFirstScreensaverBG)
        .def("UpdateInstallSSInfo", &GameInfo::UpdateInstallSSInfo)
        .def("EnableScreensaver", &GameInfo::EnableScreensaver)
        .def("DisableScreensaver", &GameInfo::DisableScreensaver);
    // clang-format on
}

} // namespace Script
