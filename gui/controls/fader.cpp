/*
 * Fades a widget and its children as a timed controller. The constructor reads the parameters,
 * detaches mouse input and records the widget's current colour. Each Update applies the colour for
 * the current progress and then advances it. Once progress reaches 1, IsFinished sets the scale
 * back, removes a layer if asked, runs the end handler, sets the exact target colour and sends the
 * cursor position to the router.
 */
#include "gui/controls/fader.h"

#include "gui/controls/control_services.h"
#include "gui/controls/layer_transition.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/screen.h"
#include "gui/widget.h"

#include <algorithm>
#include <stdexcept>

Fader::Fader(VariableSet& variables) : IController("Fader varset")
{
    // Required: their getters raise the set's type error when absent.
    m_widget = variables.getWidget("Widget");
    m_to = variables.getColor("To");
    if (m_widget == nullptr) {
        throw std::invalid_argument("Fader: \"Widget\" holds no widget (nil)");
    }
    ReadParameter(variables, "PopLayer", m_popLayer);
    m_hasEndHandler = ReadParameter(variables, "EndHandler", m_endHandler);
    std::string type;
    ReadParameter(variables, "FaderType", type);
    m_hasLayer = ReadParameter(variables, "Layer", m_layerName);

    inputRouter.Detach();
    m_from = m_widget->GetColor();
    if (type == "Scaled") {
        GUI::PlayControlSample("WindowFade");
        m_scaled = true;
    }
}

void Fader::Update(float dt)
{
    const float t = progress;
    if (m_scaled) {
        if (Layer* top = Core::screen.GetMainLayer()) {
            // With PopLayer the zoom grows from 1.0 to 1.2 (t = 0.5 gives 1.1); otherwise it
            // shrinks from 1.2 to 1.0. The clamp covers a t just past 1.
            const float scale = m_popLayer ? 1.0f + 0.2f * t : 1.2f - 0.2f * t;
            top->SetScale(std::min(std::max(scale, 1.0f), 1.2f));
        }
    }
    const Color color = LerpColor(m_from, m_to, t);
    m_widget->SetAlpha(color);
    for (Widget* child : m_widget->GetChildren()) {
        child->SetAlpha(color);
    }
    // Progress advances after drawing, so the first update shows the start colour. At 3 per second
    // of update time, the fade takes a third of a second.
    progress += kSpeed * dt;
}

bool Fader::IsFinished()
{
    if (progress < 1.0f) {
        return false;
    }
    if (Layer* top = Core::screen.GetMainLayer()) {
        top->SetScale(1.0f);
    }
    if (m_popLayer) {
        if (m_hasLayer) {
            Core::screen.removeLayer(m_layerName);
        } else {
            Core::screen.popLayer();
        }
    }
    if (m_hasEndHandler) {
        GUI::CallScriptFunction(m_endHandler);
    }
    m_widget->SetAlpha(m_to);
    // Input was detached during the fade, so a move at the cursor position is sent to let whatever
    // lies under the pointer react now.
    inputRouter.OnMouseMove(Core::CursorPos());
    return true;
}
