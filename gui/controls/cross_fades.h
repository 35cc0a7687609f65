#pragma once

#include "gui/controls/layer_transition.h"

// The three cross-fades replace the whole layer stack behind a fade: the
// fade covers the screen, the stack is cleared and rebuilt from "Layer1"..
// (bottom first) at the cross, and the fade uncovers the new screen. Their
// parameters besides the layers: "FadeName", "Location" (a message sent at
// construction to the widget of Layer1 named like Layer1), "TimeScale",
// "TimeScale2", "CrossHandler" and "EndHandler".

// The cross-fade whose fade layer holds a cross widget driven by "SetTime"
// (controller type "CrossFade"; fade layer "CrossCycle" by default). Its
// time runs at half the update time, and after the cross it waits 0.2 s
// less the time the cross handler took, so a slow handler (one that loads
// a level) does not lengthen the black pause.
class CrossFade : public LayerTransition {
public:
    explicit CrossFade(VariableSet& variables);

    void Update(float dt) override;

    Widget* GetFadeWidget() const { return m_fadeWidget; }
    float GetDelay() const { return m_delay; }

private:
    // The opening fade of the game: no sound as it starts, and no pause
    // after the cross without a handler.
    bool IsStartFade() const { return m_fadeName == "StartCrossCycle"; }
    void Cross();

    Widget* m_fadeWidget = nullptr;
    float m_delay = 0.0f;
    bool m_blackened = false;
};

// The cross-fade over a black screen widget "BlackScreen" of its fade layer
// (controller type "OldCrossFade"; fade layer "Cross" by default), with one
// update of full black before the cross.
class OldCrossFade : public LayerTransition {
public:
    explicit OldCrossFade(VariableSet& variables);

    void Update(float dt) override;

private:
    bool m_blackened = false;
};

// The cross-fade that keeps N - 1 layers of the old screen above the black
// screen while it covers, so a panel stays in sight (controller type
// "MyCrossFade"; "NumTopLayer" gives N, 2 to 4; other values run the fade
// without showing its second phase). It covers with the layer "Cross"
// whatever the fade name, which names the layer put back at the cross.
class MyCrossFade : public LayerTransition {
public:
    explicit MyCrossFade(VariableSet& variables);

    void Update(float dt) override;

    int GetTopLayerCount() const { return m_topLayers; }

private:
    void Cross();
    void End();

    int m_topLayers = 0;
    Layer* m_crossLayer = nullptr;
    // What the cross put on the stack: whether the fade layer went up, and
    // the layers above it, bottom first.
    bool m_fadePushed = false;
    std::array<Layer*, 2> m_aboveFade{};
    int m_aboveCount = 0;
};
