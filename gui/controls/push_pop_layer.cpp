/*
 * Runs a fade whose progress goes from 0 to 2. At 1 the layer stack changes beneath the fade
 * layer; at 2 the fade layer comes off. PushLayer puts up to four layers on top; PopLayer takes a
 * counted number off.
 */
#include "gui/controls/push_pop_layer.h"

#include "engine/system/log.h"
#include "gui/message.h"
#include "gui/screen.h"

namespace {

const char kFadeLayer[] = "Cross";

} // namespace

void StackFadeTransition::CoverWithFadeLayer()
{
    PushFadeLayer();
    m_blackScreen = FindFadeWidget(m_fadeLayer, "BlackScreen");
    ClearBlackScreen();
}

void StackFadeTransition::Update(float dt)
{
    if (m_finished) {
        return;
    }
    progress += m_timeScale * dt;
    // The cross is checked before the end, so a single large step still changes the stack: time
    // scale 1 and dt 2.5 give a progress of 2.5, which crosses and then finishes in the same
    // update.
    if (!m_crossed && progress >= 1.0f) {
        m_crossed = true;
        SwitchTimeScale();
        CallCrossHandler();
        // The fade layer comes off so the stack changes beneath it, then goes back on top.
        PopFadeLayer();
        ChangeStack();
        PushFadeLayer();
    }
    if (progress >= 2.0f) {
        m_finished = true;
        PopFadeLayer();
    } else {
        ApplyBlackScreenRamp();
    }
}

PushLayer::PushLayer(VariableSet& variables) : StackFadeTransition("PushLayer", kFadeLayer)
{
    ReadParameters(variables, 4, true);
    if (!variables.Has("Layer1")) {
        LogError(m_title, "No \"Layer1\" is given; only the fade runs");
    }
    FindLayers();
    SendLocation();
    CoverWithFadeLayer();
}

void PushLayer::ChangeStack()
{
    for (int i = 0; i < 4; ++i) {
        PushLayerIfPresent(i);
    }
}

PopLayer::PopLayer(VariableSet& variables) : StackFadeTransition("PopLayer", kFadeLayer)
{
    ReadIntegerText(variables, "Num", m_count);
    ReadParameters(variables, 0, false);
    FindLayers();
    CoverWithFadeLayer();
}

void PopLayer::ChangeStack()
{
    // A count above the stack's height empties it.
    for (; m_count > 0 && !Core::screen.GetLayers().empty(); --m_count) {
        // m_count counts down, so GetCount afterwards gives the layers left unpopped when the
        // stack ran out.
        Core::screen.popLayer();
    }
}
