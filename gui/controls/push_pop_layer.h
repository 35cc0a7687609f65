#pragma once

#include "gui/controls/layer_transition.h"

// The transitions that put layers on top of the screen or take them off
// behind a fade to black, leaving the layers below as they are (a menu over
// a level). The fade layer ("FadeName", "Cross" by default) with its widget
// "BlackScreen" covers the screen, the stack changes at the cross, and the
// black clears. Parameters besides their own: "TimeScale", "TimeScale2",
// "CrossHandler" (called before the stack changes) and "EndHandler" (after
// the last change).
class StackFadeTransition : public LayerTransition {
public:
    void Update(float dt) override;

protected:
    using LayerTransition::LayerTransition;

    // The fade layer on top and its black screen clear.
    void CoverWithFadeLayer();
    // The change of the stack under the fade layer, which is off the stack
    // meanwhile.
    virtual void ChangeStack() = 0;
};

// Puts "Layer1".."Layer4" on top (controller type "PushLayer"); "Location"
// sends a message to the widget of Layer1 named like Layer1 first.
class PushLayer : public StackFadeTransition {
public:
    explicit PushLayer(VariableSet& variables);

private:
    void ChangeStack() override;
};

// Takes "Num" layers off the top (controller type "PopLayer"); none without
// "Num".
class PopLayer : public StackFadeTransition {
public:
    explicit PopLayer(VariableSet& variables);

    int GetCount() const { return m_count; }

private:
    void ChangeStack() override;

    int m_count = 0;
};
