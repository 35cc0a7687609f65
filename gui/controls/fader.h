#pragma once

#include "engine/core/value_types.h"
#include "gui/controller.h"

#include <string>

class VariableSet;
class Widget;

// Fades one widget, its children with it, from its colour to another over
// a sixth of a second of frame time, and can take a layer off the screen at
// the end (controller type "Fader"). The mouse reaches no layer while it
// runs, so nothing is clicked half-faded.
//
// Parameters: "Widget" and "To" (both required), "PopLayer", "Layer" (the
// layer removed instead of the top one), "EndHandler", "FaderType"
// ("Scaled" also zooms the top layer and plays "WindowFade").
class Fader : public IController {
public:
    // Every parameter is read and checked before anything changes, so a
    // missing or mistyped one (the set's type error) or a nil widget leaves
    // the input attached and no controller.
    explicit Fader(VariableSet& variables);

    void Update(float dt) override;
    // At t >= 1: the end (scale, pop, end handler, exact colour, a mouse
    // move), then true.
    bool IsFinished() override;

    Widget* GetWidget() const { return m_widget; }
    const Color& GetFromColor() const { return m_from; }
    const Color& GetToColor() const { return m_to; }
    bool IsScaled() const { return m_scaled; }

private:
    // t per second of update time; the kernel updates twice a frame.
    static constexpr float kSpeed = 3.0f;

    Widget* m_widget = nullptr;
    Color m_from;
    Color m_to;
    std::string m_layerName;
    bool m_hasLayer = false;
    bool m_popLayer = false;
    std::string m_endHandler;
    bool m_hasEndHandler = false;
    bool m_scaled = false;
};
