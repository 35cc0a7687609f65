/*
 * Registers the classes through which scripts drive what is on screen: the stack operations of
 * ScreenImpl, GUIManager's layer lookup and loading, and a few Layer and Widget methods. The
 * global objects "Screen" and "GUI" are registered later as instances of these classes. Their
 * methods reach scripts only through the rows listed here.
 */
#include "gui/script/registrations.h"

#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/widget.h"

#include <luabind/luabind.hpp>

namespace Script {

// Only the listed members exist in Lua, so drawing, update and message dispatch stay native. A
// pushLayer given a nil layer reaches ScreenImpl as null, and ScreenImpl logs and ignores it. A
// SaveLayers or RestoreLayers whose fade-screen script fails raises GUI::ScriptError back through
// the calling script.
void RegisterScreenClasses(lua_State* state)
{
    using luabind::class_;
    using Core::GUIManager;
    using Core::ScreenImpl;
    // Layers and widgets cross as references: collecting the Lua value never
    // deletes the program's object.
    // clang-format off
    luabind::module(state)[
        class_<ScreenImpl>("ScreenImpl")
            .def("Clear", &ScreenImpl::Clear)
            .def("pushLayer", &ScreenImpl::pushLayer)
            .def("popLayer", &ScreenImpl::popLayer)
            .def("removeLayer", &ScreenImpl::removeLayer)
            .def("getMainLayerName", &ScreenImpl::getMainLayerName)
            .def("SaveLayers", &ScreenImpl::SaveLayers)
            .def("RestoreLayers", &ScreenImpl::RestoreLayers),
        class_<GUIManager>("GUIManager")
            .def("getLayer", &GUIManager::getLayer)
            .def("LoadLayers", &GUIManager::LoadLayers)
            .def("LoadText", &GUIManager::LoadText),
        class_<Layer>("Layer")
            .def("getWidget", &Layer::getWidget)
            .def("UpdateRotateCenter", &Layer::UpdateRotateCenter)
            .def("IsWidgetExists", &Layer::IsWidgetExists),
        // AcceptMessage and QueryState reach the widget's own class.
        class_<Widget>("Widget")
            .def("AcceptMessage", &Widget::AcceptMessage)
            .def("QueryState", &Widget::QueryState)
            .def("setVisible", &Widget::setVisible)
            .def("setColor", &Widget::setColor)
            .def("ResetPosition", &Widget::ResetPosition)
            .def("setPosition", &Widget::setPosition)
            .def("setInitPosition", &Widget::setInitPosition)
            .def("SetCenterPosition", &Widget::SetCenterPosition)
            .def("GetCenterPosition", &Widget::GetCenterPosition)
            .def("getChild", &Widget::getChild)
            .def("AddEffect", &Widget::AddEffect)
    ];
    // clang-format on
}

} // namespace Script
