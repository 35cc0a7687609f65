/*
 * Gives transitions a replaceable clock, typed parameter readers built on VariableSet getters, and
 * layer lookup that logs unknown names. LayerTransition builds on these. ReadParameters stores
 * names, FindLayers turns them into layers through the GUI manager, and the push, pop and location
 * steps then use those layers on Core::screen. A missing layer or widget is logged and skipped
 * rather than stopping the transition. The black-screen widget's colour follows t, and the
 * handlers are Lua functions called by name.
 */
#include "gui/controls/layer_transition.h"

#include "engine/core/conversions.h"
#include "engine/system/log.h"
#include "gui/gui_manager.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "platform/clock.h"

namespace {

// Constant-initialised: no place among the ordered process-wide objects.
Platform::Clock* g_clock = nullptr;

// ReadParameters indexes this with 0..layerKeys−1, so layerKeys may be at most 4.
const char* const kLayerKeys[] = { "Layer1", "Layer2", "Layer3", "Layer4" };

template <typename T, typename Getter>
bool ReadWith(const VariableSet& variables, const char* key, T& target, Getter get)
{
    // Checking Has first is what leaves the target untouched when the key is absent.
    if (!variables.Has(key)) {
        return false;
    }
    target = (variables.*get)(key);
    return true;
}

} // namespace

void SetTransitionClock(Platform::Clock* clock) { g_clock = clock; }

// Checked on every call, so installing null switches back to the monotonic clock at once.
Platform::Clock& GetTransitionClock() { return g_clock != nullptr ? *g_clock : Platform::MonotonicClock(); }

bool ReadParameter(const VariableSet& variables, const char* key, std::string& target)
{
    return ReadWith(variables, key, target, &VariableSet::getString);
}

bool ReadParameter(const VariableSet& variables, const char* key, float& target)
{
    return ReadWith(variables, key, target, &VariableSet::getFloat);
}

bool ReadParameter(const VariableSet& variables, const char* key, bool& target)
{
    return ReadWith(variables, key, target, &VariableSet::getBool);
}

bool ReadParameter(const VariableSet& variables, const char* key, Color& target)
{
    return ReadWith(variables, key, target, &VariableSet::getColor);
}

bool ReadParameter(const VariableSet& variables, const char* key, Widget*& target)
{
    return ReadWith(variables, key, target, &VariableSet::getWidget);
}

bool ReadIntegerText(const VariableSet& variables, const char* key, int& target)
{
    std::string text;
    if (!ReadParameter(variables, key, text)) {
        return false;
    }
    // The text is read as a string and then converted.
    target = StringToInt(text);
    return true;
}

Layer* FindNamedLayer(const char* owner, const std::string& name)
{
    // An empty name marks an unused slot.
    if (name.empty()) {
        return nullptr;
    }
    Layer* layer = Core::guiManager.getLayer(name);
    if (layer == nullptr) {
        LogError(owner, "There is no layer \"" + name + "\"; it is left out");
    }
    return layer;
}

const Color LayerTransition::kClear(0, 0, 0, 0);
const Color LayerTransition::kBlack(0, 0, 0, 255);

LayerTransition::LayerTransition(const char* title, const std::string& defaultFadeName)
    : m_title(title), m_fadeName(defaultFadeName)
{
}

void LayerTransition::ReadParameters(const VariableSet& variables, int layerKeys, bool location)
{
    for (int i = 0; i < layerKeys; ++i) {
        // Slots that are not read keep their names, empty by default, and FindLayers then gives
        // null for them without logging.
        ReadParameter(variables, kLayerKeys[i], m_layerNames[static_cast<size_t>(i)]);
    }
    ReadParameter(variables, "EndHandler", m_endHandler);
    ReadParameter(variables, "CrossHandler", m_crossHandler);
    ReadParameter(variables, "FadeName", m_fadeName);
    if (location) {
        // When Location is asked for, a missing key resets m_hasLocation to false.
        m_hasLocation = ReadParameter(variables, "Location", m_location);
    }
    // Order matters: TimeScale sets both speeds and TimeScale2 then overrides the second.
    // TimeScale 3 alone gives 3 and 3; adding TimeScale2 1 gives 3 and 1.
    if (ReadParameter(variables, "TimeScale", m_timeScale)) {
        m_secondTimeScale = m_timeScale;
    }
    ReadParameter(variables, "TimeScale2", m_secondTimeScale);
}

void LayerTransition::FindLayers()
{
    for (size_t i = 0; i < m_layers.size(); ++i) {
        m_layers[i] = FindNamedLayer(m_title, m_layerNames[i]);
    }
    // Unlike layer slots, this is looked up directly, so an empty fade name is looked up and
    // logged too.
    m_fadeLayer = Core::guiManager.getLayer(m_fadeName);
    if (m_fadeLayer == nullptr) {
        LogError(m_title, "There is no fade layer \"" + m_fadeName + "\"; the screen changes without a fade");
    }
}

void LayerTransition::SendLocation()
{
    if (!m_hasLocation) {
        return;
    }
    // The target widget has the same name as Layer1.
    Widget* target = m_layers[0] != nullptr ? m_layers[0]->getWidget(m_layerNames[0]) : nullptr;
    if (target == nullptr) {
        LogError(m_title,
            "\"Location\" " + m_location + " needs a layer \"Layer1\" with a widget of its name (\"" + m_layerNames[0]
                + "\"); the message is not sent");
        return;
    }
    target->AcceptMessage(Message(m_location, ""));
}

void LayerTransition::PushFadeLayer()
{
    if (m_fadeLayer != nullptr) {
        Core::screen.pushLayer(m_fadeLayer);
    }
}

void LayerTransition::PopFadeLayer()
{
    if (m_fadeLayer != nullptr) {
        // Pops whatever is on top, so nothing else may be pushed after the fade layer before this
        // runs.
        Core::screen.popLayer();
    }
}

bool LayerTransition::PushLayerIfPresent(int i)
{
    Layer* layer = m_layers[static_cast<size_t>(i)];
    if (layer == nullptr) {
        return false;
    }
    Core::screen.pushLayer(layer);
    return true;
}

Widget* LayerTransition::FindFadeWidget(Layer* layer, const std::string& name) const
{
    if (layer == nullptr) {
        return nullptr; // the missing layer was logged
    }
    Widget* widget = layer->getWidget(name);
    if (widget == nullptr) {
        LogError(m_title,
            "The fade layer \"" + layer->GetName() + "\" has no widget \"" + name + "\"; the fade is not shown");
    }
    return widget;
}

void LayerTransition::ClearBlackScreen()
{
    if (m_blackScreen != nullptr) {
        m_blackScreen->SetAlpha(kClear);
    }
}

void LayerTransition::ApplyBlackScreenRamp()
{
    if (m_blackScreen == nullptr) {
        return;
    }
    const float t = progress;
    // At t = 0.5 the screen is half black, at t = 1 fully black, at t = 1.5 half black again, and
    // at t = 2 clear.
    m_blackScreen->SetAlpha(t < 1.0f ? LerpColor(kClear, kBlack, t) : LerpColor(kBlack, kClear, t - 1.0f));
}

void LayerTransition::CallCrossHandler() const
{
    if (!m_crossHandler.empty()) {
        GUI::CallScriptFunction(m_crossHandler);
    }
}

bool LayerTransition::IsFinished()
{
    // The handler runs on every call that finds the transition finished.
    if (m_finished && !m_endHandler.empty()) {
        GUI::CallScriptFunction(m_endHandler);
    }
    return m_finished;
}
