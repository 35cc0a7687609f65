/*
 * Registers Message and VariableSet for scripts. A script builds a Message from a publisher alone,
 * or with data, an integer or both. It then reads the message back and takes its variable set.
 * VariableSet is held on the Lua side by std::shared_ptr, so its getters and setters act on the
 * set the message shares. Scripts can also build a set of their own with the empty constructor.
 */
#include "gui/message.h"
#include "gui/script/registrations.h"
#include "gui/widget.h"

#include <luabind/luabind.hpp>
#include <luabind/std_shared_ptr_converter.hpp>

#include <memory>

namespace {

// Scripts hold a message's set by a counted reference, so a set a script
// keeps stays valid after the message it came from is collected.
std::shared_ptr<VariableSet> VariablesOf(const Message& message)
{
    // The shared_ptr converter included above is what lets luabind hand this pointer to Lua.
    return message.GetSharedVariables();
}

} // namespace

namespace Script {

// Each static_cast picks one of the two "is" overloads, because an overloaded member name has no
// single address to bind. Lua then tells the two rows apart by their argument count. Message rows
// are listed before VariableSet, but luabind resolves the class of getVariables' result only when
// it is called.
void RegisterMessageClasses(lua_State* state)
{
    using luabind::class_;
    using luabind::constructor;
    // clang-format off
    luabind::module(state)[
        class_<Message>("Message")
            .def(constructor<const std::string&>())
            .def(constructor<const std::string&, const std::string&>())
            .def(constructor<const std::string&, int32_t>())
            .def(constructor<const std::string&, const std::string&, int32_t>())
            .def("getData", &Message::getData)
            .def("getPublisher", &Message::getPublisher)
            .def("is", static_cast<bool (Message::*)(const std::string&) const>(&Message::is))
            .def("is",
                static_cast<bool (Message::*)(const std::string&, const std::string&) const>(&Message::is))
            .def("getIntegerParam", &Message::getIntegerParam)
            .def("getVariables", &VariablesOf),
        class_<VariableSet, std::shared_ptr<VariableSet>>("VariableSet")
            .def(constructor<>())
            .def("getBool", &VariableSet::getBool)
            .def("getInt", &VariableSet::getInt)
            .def("getFloat", &VariableSet::getFloat)
            .def("getString", &VariableSet::getString)
            .def("getColor", &VariableSet::getColor)
            .def("getPoint", &VariableSet::getPoint)
            .def("getWidget", &VariableSet::getWidget)
            .def("setBool", &VariableSet::setBool)
            .def("setInt", &VariableSet::setInt)
            .def("setFloat", &VariableSet::setFloat)
            .def("setString", &VariableSet::setString)
            .def("setColor", &VariableSet::setColor)
            .def("setPoint", &VariableSet::setPoint)
            .def("setWidget", &VariableSet::setWidget)
    ];
    // clang-format on
}

} // namespace Script
