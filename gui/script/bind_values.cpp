#include "gui/script/registrations.h"

#include "engine/core/spline.h"
#include "engine/core/value_types.h"

#include <luabind/luabind.hpp>

namespace {

using FloatSpline = SplinePath<float>;

// Scripts get no segment count back from it.
void CalculateGradient(FloatSpline& spline, bool cycled) { spline.CalculateGradient(cycled); }

void ClearSpline(FloatSpline& spline) { spline.clear(); }

} // namespace

namespace Script {

void RegisterValueClasses(lua_State* state)
{
    using luabind::class_;
    using luabind::constructor;
    // Colour channels arrive as numbers and are taken as bytes.
    // clang-format off
    luabind::module(state)[
        class_<FloatSpline>("Spline")
            .def(constructor<>())
            .def("addKey", &FloatSpline::addKey)
            .def("getFrame", &FloatSpline::getFrame)
            .def("getGlobalFrame", &FloatSpline::getGlobalFrame)
            .def("getGradient", &FloatSpline::getGradient)
            .def("getSectors", &FloatSpline::getSectors)
            .def("CalculateGradient", &CalculateGradient)
            .def("Clear", &ClearSpline),
        class_<Point>("Point")
            .def(constructor<int32_t, int32_t>()),
        class_<Color>("Color")
            .def(constructor<int, int, int, int>())
            .def(constructor<int, int, int>())
    ];
    // clang-format on
}

} // namespace Script
