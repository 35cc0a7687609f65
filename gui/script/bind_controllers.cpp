#include "gui/script/registrations.h"

#include "gui/controller.h"
#include "gui/controller_manager.h"
#include "gui/factories.h"

#include <luabind/luabind.hpp>

namespace Script {

void RegisterControllerClasses(lua_State* state)
{
    using luabind::class_;
    using Core::ControllerManager;
    // A controller from "Create" belongs to nobody until "addController"
    // hands it to the kernel; Lua never deletes it.
    // clang-format off
    luabind::module(state)[
        class_<ControllerManager>("ControllerManager")
            .def("addController", &ControllerManager::addController),
        class_<ControllerFactory>("TControllerFactory")
            .def("Create", &ControllerFactory::Create),
        class_<IController>("IController")
    ];
    // clang-format on
}

} // namespace Script
