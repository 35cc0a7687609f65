/*
 * Three layer transitions that cover the screen, change the layer stack halfway and uncover it
 * again. Each Update advances progress from 0 toward 2. At 1 the transition clears Core::screen,
 * runs the cross handler and pushes the new layers along with its fade layer; at 2 it finishes and
 * removes the fade layer. CrossFade drives a CrossCycle widget through "SetTime" and can hold
 * progress for a short pause, while OldCrossFade and MyCrossFade work through a black-screen
 * widget.
 */
#include "gui/controls/cross_fades.h"

#include "engine/core/conversions.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "platform/clock.h"

namespace {

// The black pause after the cross, before the new screen opens.
constexpr float kCrossPause = 0.2f;

// The layer with the black screen that MyCrossFade covers with, whatever
// its fade name.
const char kCrossLayer[] = "Cross";

} // namespace

// --- CrossFade ---------------------------------------------------------------

CrossFade::CrossFade(VariableSet& variables) : LayerTransition("CrossFade", "CrossCycle")
{
    ReadParameters(variables, 4, true);
    FindLayers();
    SendLocation();
    PushFadeLayer();
    m_fadeWidget = FindFadeWidget(m_fadeLayer, m_fadeName);
    if (!IsStartFade()) {
        GUI::PlayControlSample("PushCrossSlide");
    }
}

void CrossFade::Update(float dt)
{
    if (m_finished) {
        return;
    }
    // The cross widget's time runs at half the update time.
    const float half = 0.5f * dt;
    // The first Update that reaches 1 only darkens the fade widget and returns; the cross waits
    // for the next Update, so the two happen in separate calls.
    if (!m_crossed && progress >= 1.0f) {
        if (!m_blackened) {
            m_blackened = true;
            if (m_fadeWidget != nullptr) {
                m_fadeWidget->SetAlpha(kBlack);
            }
            return;
        }
        Cross();
    }
    // While a pause is pending, progress stands still and the pause counts down instead.
    if (m_delay > 0.0f) {
        m_delay -= half;
    } else {
        progress += m_timeScale * half;
        // The widget only receives times below 2; CrossCycle maps the 1..2 half back to 0..1.
        if (progress < 2.0f && m_fadeWidget != nullptr) {
            m_fadeWidget->AcceptMessage(Message("SetTime", ToString(progress)));
        }
    }
    if (progress >= 2.0f) {
        m_finished = true;
        PopFadeLayer();
    }
}

void CrossFade::Cross()
{
    m_crossed = true;
    SwitchTimeScale();
    Core::screen.Clear();
    if (!m_crossHandler.empty()) {
        Platform::Clock& clock = GetTransitionClock();
        const int64_t start = clock.Ticks();
        try {
            GUI::CallScriptFunctionRaising(m_crossHandler);
            // Ticks are converted to whole milliseconds. A handler that took 150 ms leaves a pause
            // of 0.05 s; one that took over 200 ms leaves a negative pause, which Update treats as
            // no pause.
            const int64_t milliseconds = (clock.Ticks() - start) * 1000 / clock.TicksPerSecond();
            m_delay = kCrossPause - static_cast<float>(milliseconds) / 1000.0f;
        } catch (const GUI::ScriptError& error) {
            // The pause keeps the length it had.
            GUI::LogScriptCallError(m_crossHandler, error.what());
        }
    } else if (!IsStartFade()) {
        m_delay = kCrossPause;
    }
    GUI::PlayControlSample("PopCrossSlide");
    // The new layers go up first and the fade layer last, so the wipe stays on top of them.
    for (int i = 0; i < 4; ++i) {
        PushLayerIfPresent(i);
    }
    PushFadeLayer();
}

// --- OldCrossFade ------------------------------------------------------------

OldCrossFade::OldCrossFade(VariableSet& variables) : LayerTransition("OldCrossFade", kCrossLayer)
{
    ReadParameters(variables, 4, true);
    FindLayers();
    SendLocation();
    PushFadeLayer();
    m_blackScreen = FindFadeWidget(m_fadeLayer, "BlackScreen");
    ClearBlackScreen();
}

void OldCrossFade::Update(float dt)
{
    if (m_finished) {
        return;
    }
    // Unlike CrossFade, progress here advances by the full dt and there is no pause.
    progress += m_timeScale * dt;
    if (!m_crossed && progress >= 1.0f) {
        if (!m_blackened) {
            m_blackened = true;
            if (m_blackScreen != nullptr) {
                m_blackScreen->SetAlpha(kBlack);
            }
            return;
        }
        m_crossed = true;
        SwitchTimeScale();
        Core::screen.Clear();
        CallCrossHandler();
        for (int i = 0; i < 4; ++i) {
            PushLayerIfPresent(i);
        }
        PushFadeLayer();
    }
    if (progress >= 2.0f) {
        m_finished = true;
        PopFadeLayer();
    } else {
        ApplyBlackScreenRamp();
    }
}

// --- MyCrossFade -------------------------------------------------------------

MyCrossFade::MyCrossFade(VariableSet& variables) : LayerTransition("MyCrossFade", kCrossLayer)
{
    ReadIntegerText(variables, "NumTopLayer", m_topLayers);
    ReadParameters(variables, 3, true);
    FindLayers();
    // When the fade name is "Cross" itself, the fade layer also serves as the cover layer and no
    // second lookup is made.
    m_crossLayer = m_fadeName == kCrossLayer ? m_fadeLayer : Core::guiManager.getLayer(kCrossLayer);
    if (m_crossLayer == nullptr && m_fadeName != kCrossLayer) {
        LogError(m_title, "There is no layer \"Cross\" to cover the screen with; the screen changes without a fade");
    }
    SendLocation();

    // The N - 1 layers of the old screen that stay in sight go up again
    // above the black screen.
    for (int i = 1; i < m_topLayers; ++i) {
        Core::screen.popLayer();
    }
    if (m_crossLayer != nullptr) {
        Core::screen.pushLayer(m_crossLayer);
    }
    m_blackScreen = FindFadeWidget(m_crossLayer, "BlackScreen");
    ClearBlackScreen();
    // Example N = 2: one layer is popped, the cover goes up, then layers 1 and 2 go up, layer 2
    // only if layer 1 was present. With N = 3, two layers are popped and layer 2 is pushed.
    if (m_topLayers == 2 && PushLayerIfPresent(1)) {
        PushLayerIfPresent(2);
    } else if (m_topLayers == 3) {
        PushLayerIfPresent(2);
    }
}

void MyCrossFade::Update(float dt)
{
    if (m_finished) {
        return;
    }
    progress += m_timeScale * dt;
    if (!m_crossed && progress >= 1.0f) {
        Cross();
    }
    if (progress >= 2.0f) {
        End();
    } else {
        ApplyBlackScreenRamp();
    }
}

void MyCrossFade::Cross()
{
    m_crossed = true;
    SwitchTimeScale();
    Core::screen.Clear();
    CallCrossHandler();
    // Layer i + 1 goes up after the fade layer when N says the fade stands
    // below it.
    PushLayerIfPresent(0);
    // Example N = 2: layer 0 goes up, then the fade layer, then layers 1 and 2, both recorded as
    // above the fade. N = 4 puts the fade after layer 2 and records nothing. Any N outside 2..4
    // never pushes the fade.
    for (int i = 1; i <= 3; ++i) {
        if (m_topLayers == i + 1 && m_fadeLayer != nullptr) {
            Core::screen.pushLayer(m_fadeLayer);
            m_fadePushed = true;
        }
        if (i < 3 && PushLayerIfPresent(i) && m_fadePushed) {
            m_aboveFade[static_cast<size_t>(m_aboveCount++)] = m_layers[static_cast<size_t>(i)];
        }
    }
}

void MyCrossFade::End()
{
    m_finished = true;
    if (!m_fadePushed) {
        return;
    }
    // The fade layer leaves and the layers above it keep their order.
    for (int i = 0; i <= m_aboveCount; ++i) {
        Core::screen.popLayer();
    }
    for (int i = 0; i < m_aboveCount; ++i) {
        Core::screen.pushLayer(m_aboveFade[static_cast<size_t>(i)]);
    }
}
