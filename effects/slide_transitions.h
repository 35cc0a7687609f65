#pragma once

// The transitions that change screens by moving whole layers: a new screen
// drops in while the old one leaves, a dialog slides in over a darkening
// veil and flies out again, the main menu's panel slides up and down.
//
// Scripts make them through the controller factory with a VariableSet; a
// key that is present is read with the getter of its kind, so a value of
// another kind raises the set's type error before anything has changed. A
// layer the transition must push or move that does not exist is logged and
// the transition then changes nothing: it reports finished at its first
// IsFinished (calling its end handler there, so a script waiting for it
// goes on). Durations count the time given to Update.

#include "engine/core/spline.h"
#include "gui/controller.h"
#include "gui/message.h"

#include <initializer_list>
#include <string>

class Layer;
class VariableSet;
class Widget;

// A float curve through keys spread evenly over 0..1, not closed.
SplinePath<float> MakeSlidePath(std::initializer_list<float> keys);

// What every slide transition shares: the end handler and the placing of a
// layer along its paths.
class SlideTransition : public IController {
protected:
    explicit SlideTransition(const char* className);

    // Whether a required layer was missing, so the transition does nothing.
    bool IsInert() const { return m_inert; }

    // Offset (x(t), y(t), 0), rotation centre the middle of the screen and
    // angle(t); nothing for a null layer.
    static void SetLayerTo(Layer* layer, const SplinePath<float>& xPath, const SplinePath<float>& yPath,
        const SplinePath<float>& anglePath, float t);
    // The layer of that name; a missing one, or none named by the key, is
    // logged under the class name.
    Layer* FindLayer(const std::string& layerName, const char* key) const;
    // The widget of that name in the layer; a missing one is logged. Null
    // for a null layer, which was logged when it was looked up.
    Widget* FindWidget(Layer* layer, const std::string& widgetName) const;
    // The "Type" key, or the default; a type outside the known ones is
    // logged and gives the default.
    int ReadType(const VariableSet& variables, int defaultType, int lowest, int highest) const;
    // Calls the script function named by the end handler, if any, with the
    // frame timer paused around the call; the script host logs a failure.
    void CallEndHandler() const;
    // For a transition whose layer is missing: from now on it changes
    // nothing.
    void MakeInert() { m_inert = true; }

    std::string m_endHandler;

private:
    bool m_inert = false;
};

// The layer on top leaves while "Layer" comes in from the other side; at the
// end only the new layer remains, where the old one was.
class CrossSlider : public SlideTransition {
public:
    explicit CrossSlider(VariableSet& variables);
    void Update(float dt) override;
    bool IsFinished() override;

private:
    Layer* m_layerA = nullptr;
    Layer* m_layerB = nullptr;
    SplinePath<float> m_xPathA, m_yPathA, m_anglePathA;
    SplinePath<float> m_xPathB, m_yPathB, m_anglePathB;
};

// The base of the two fade transitions: a dialog layer that moves along the
// paths of its type over the "BlackScreen" veil of a fade layer.
class FadeSlider : public SlideTransition {
public:
    // The layer along its paths and the veil's alpha from one end to the
    // other, in 1/1.3 s.
    void Update(float dt) override;

protected:
    FadeSlider(const char* className, const VariableSet& variables, int veilFrom, int veilTo);
    // The paths of the type, for the leaving or the incoming direction.
    void BuildPaths(bool leaving);
    // The veil's colour: black with that alpha; nothing without a veil.
    void SetVeil(int alpha) const;
    // The layer at t.
    void Place(float t) const { SetLayerTo(m_layer, m_xPath, m_yPath, m_anglePath, t); }

    Layer* m_layer = nullptr;
    Layer* m_fadeLayer = nullptr;
    Widget* m_blackScreen = nullptr;
    int m_veilFrom;
    int m_veilTo;
    std::string m_fadeLayerName = "Cross4";
    int m_type = 0;
    SplinePath<float> m_xPath, m_yPath, m_anglePath;
};

// The dialog on top flies out while the veil of the fade layer under it
// clears; both leave the stack at the end.
class FadePopSlider : public FadeSlider {
public:
    explicit FadePopSlider(VariableSet& variables);
    bool IsFinished() override;
};

// "Layer" flies in over the fade layer, whose veil darkens; both stay on the
// stack for a later FadePopSlider.
class FadePushSlider : public FadeSlider {
public:
    explicit FadePushSlider(VariableSet& variables);
    bool IsFinished() override;
};

// The base of the two menu transitions: after half a second of rest they
// run the vertical step of the layer's own widget along their path.
class MenuSlider : public SlideTransition {
public:
    void Update(float dt) override;

protected:
    MenuSlider(const char* className, std::initializer_list<float> steps);
    // "SetStepY" with the step as text to the widget that bears the layer's
    // name; nothing when the layer has no such widget.
    void SendStep(float step);

    Layer* m_layer = nullptr;
    SplinePath<float> m_stepPath;

private:
    // Made once and sent again with each step's text, so that a frame of
    // the slide allocates nothing.
    Message m_stepMessage { "SetStepY" };
};

// Slides the menu panel away ("NaDno" tells the menu background to dive)
// and, with "NeedPopLayer" "true", pops the top layer at the end. It calls
// no end handler.
class MenuPopSlider : public MenuSlider {
public:
    explicit MenuPopSlider(VariableSet& variables);
    bool IsFinished() override;

private:
    bool m_needPop = false;
};

// Pushes "Layer" and slides its panel in.
class MenuPushSlider : public MenuSlider {
public:
    explicit MenuPushSlider(VariableSet& variables);
    // The main menu's own form: the layer is pushed only with the flag, and
    // neither input nor positions are touched.
    MenuPushSlider(Layer* menuLayer, bool push);
    bool IsFinished() override;
};
