#pragma once

// What the transitions that change the layer stack behind a fade share: how
// they read their parameters, find their layers and widgets, push and pop
// their fade layer, colour their black screen and call their Lua handlers.
//
// A transition runs a value t (its progress) from 0 to 2: the fade covers
// the screen while t goes to 1, the stack is rebuilt at 1 (the "cross") and
// the fade uncovers the new screen while t goes to 2.

#include "engine/core/value_types.h"
#include "gui/controller.h"

#include <array>
#include <string>

class Layer;
class VariableSet;
class Widget;

namespace Platform {
class Clock;
}

// The clock on which a transition times its cross handler: the system's
// monotonic clock unless another is installed; null goes back to it.
void SetTransitionClock(Platform::Clock* clock);
Platform::Clock& GetTransitionClock();

// Parameter readers: a key that is absent leaves the target as it was
// (false); a value of another kind raises the set's type error.
bool ReadParameter(const VariableSet& variables, const char* key, std::string& target);
bool ReadParameter(const VariableSet& variables, const char* key, float& target);
bool ReadParameter(const VariableSet& variables, const char* key, bool& target);
bool ReadParameter(const VariableSet& variables, const char* key, Color& target);
bool ReadParameter(const VariableSet& variables, const char* key, Widget*& target);
// A string holding a decimal integer ("%d"; 0 when it reads none).
bool ReadIntegerText(const VariableSet& variables, const char* key, int& target);

// The layer of the GUI manager of that name; an unknown name is logged
// under the owner's title and gives null. An empty name gives null unlogged.
Layer* FindNamedLayer(const char* owner, const std::string& name);

class LayerTransition : public IController {
public:
    // Calls the end handler when the transition has finished and one is
    // named; the kernel deletes the transition at the first true, so the
    // handler runs once.
    bool IsFinished() override;

    Layer* GetFadeLayer() const { return m_fadeLayer; }
    float GetTimeScale() const { return m_timeScale; }
    float GetSecondTimeScale() const { return m_secondTimeScale; }
    const std::string& GetEndHandler() const { return m_endHandler; }
    const std::string& GetCrossHandler() const { return m_crossHandler; }
    bool IsCrossed() const { return m_crossed; }

protected:
    // The colours of the black screen while it covers and uncovers.
    static const Color kClear;
    static const Color kBlack;

    LayerTransition(const char* title, const std::string& defaultFadeName);

    // Reads "EndHandler", "CrossHandler", "FadeName", "TimeScale" (both
    // speeds), "TimeScale2" and the first `layerKeys` of "Layer1".."Layer4"
    // with "Location" when asked; only reads, so a type error leaves nothing
    // changed.
    void ReadParameters(const VariableSet& variables, int layerKeys, bool location);
    // Looks the read layer names and the fade layer up.
    void FindLayers();
    // The "Location" message to the widget of Layer1 named like Layer1,
    // when one was asked for; a missing layer or widget is logged.
    void SendLocation();

    // The fade layer on top; a missing fade layer is skipped (it was logged
    // when looked up).
    void PushFadeLayer();
    // Pops the top layer, taken to be the fade layer; nothing when there is
    // no fade layer, so no other layer goes in its place.
    void PopFadeLayer();
    // Layer i (0..3) on top when it exists; whether it did.
    bool PushLayerIfPresent(int i);
    // The widget of that name in a layer; a missing one is logged.
    Widget* FindFadeWidget(Layer* layer, const std::string& name) const;
    // Colours the black screen transparent black.
    void ClearBlackScreen();
    // Transparent to opaque black while t goes to 1, back while it goes to 2.
    void ApplyBlackScreenRamp();
    // At the cross the second speed takes over.
    void SwitchTimeScale() { m_timeScale = m_secondTimeScale; }
    void CallCrossHandler() const;

    const char* m_title;
    std::array<std::string, 4> m_layerNames;
    std::array<Layer*, 4> m_layers{};
    std::string m_location;
    bool m_hasLocation = false;
    std::string m_fadeName;
    Layer* m_fadeLayer = nullptr;
    Widget* m_blackScreen = nullptr;
    float m_timeScale = 2.0f;
    float m_secondTimeScale = 2.0f;
    std::string m_endHandler;
    std::string m_crossHandler;
    bool m_crossed = false;
    bool m_finished = false;
};
