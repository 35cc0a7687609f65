/*
 * The transitions that move whole layers to change screens. Each constructor reads its script
 * keys, looks up the layers it needs, pushes them, detaches input where it applies and places the
 * layers at the start of their paths. Update advances `progress` by the scaled frame time and
 * places the layers along spline curves at t clamped to 1. IsFinished, polled each frame, returns
 * false until `progress` reaches the class's end; it then rearranges the layer stack, and all but
 * MenuPopSlider call the end handler. A transition made inert by a missing layer skips all of this
 * and reports finished at once.
 */
#include "effects/slide_transitions.h"

#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/system/log.h"
#include "gui/controls/control_services.h"
#include "gui/controls/layer_transition.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message.h"
#include "gui/screen.h"

#include <algorithm>
#include <cstdio>

namespace {

// The sample every constructor plays as the transition starts.
const char* const kSample = "FlyWindow";
// Name of the veil widget inside the fade layer.
const char* const kBlackScreen = "BlackScreen";
// Both the menu background layer and its widget bear this name.
const char* const kMenuBackground = "MainMenuFon";
// The veil's darkest alpha.
const int kVeilAlpha = 128;

// Resumes the frame timer however the call between ends.
class FrameTimerPause {
public:
    // Each end looks up the screen links on its own, so a missing link object just skips that
    // half.
    FrameTimerPause()
    {
        if (Core::ScreenLinks* links = Core::GetScreenLinks()) {
            links->PauseFrameTimer();
        }
    }
    ~FrameTimerPause()
    {
        if (Core::ScreenLinks* links = Core::GetScreenLinks()) {
            links->ResumeFrameTimer();
        }
    }
    FrameTimerPause(const FrameTimerPause&) = delete;
    FrameTimerPause& operator=(const FrameTimerPause&) = delete;
};

// The layer the screen names as its main one; CrossSlider and FadePopSlider take it as the leaving
// layer.
Layer* TopLayer()
{
    return Core::guiManager.getLayer(Core::screen.getMainLayerName());
}

} // namespace

SplinePath<float> MakeSlidePath(std::initializer_list<float> keys)
{
    // Keys sit evenly over 0..1: {0, 0, 600, 600} has keys at 0, 1/3, 2/3 and 1, so the layer
    // rests for the first third, moves in the middle third and rests again.
    SplinePath<float> path;
    for (float key : keys) {
        path.addKey(key);
    }
    path.CalculateGradient(false);
    return path;
}

SlideTransition::SlideTransition(const char* className)
    : IController(className)
{
}

void SlideTransition::SetLayerTo(Layer* layer, const SplinePath<float>& xPath, const SplinePath<float>& yPath,
    const SplinePath<float>& anglePath, float t)
{
    if (layer == nullptr) {
        return;
    }
    layer->SetOffset(glm::vec3(xPath.getGlobalFrame(t), yPath.getGlobalFrame(t), 0.0f));
    layer->SetRotationCenter(glm::vec3(400.0f, 300.0f, 0.0f));
    layer->SetAngle(anglePath.getGlobalFrame(t));
}

Layer* SlideTransition::FindLayer(const std::string& layerName, const char* key) const
{
    // The shared lookup passes over an empty name in silence; here a layer
    // the transition needs is missing then, so that is logged too.
    if (layerName.empty()) {
        LogError(name, std::string("No \"") + key + "\" is given");
        return nullptr;
    }
    return FindNamedLayer(name.c_str(), layerName);
}

Widget* SlideTransition::FindWidget(Layer* layer, const std::string& widgetName) const
{
    // A null layer is not logged again here, so a missing layer gives one message, from its own
    // lookup.
    Widget* widget = layer != nullptr ? layer->getWidget(widgetName) : nullptr;
    if (layer != nullptr && widget == nullptr) {
        LogError(name, "The layer \"" + layer->GetName() + "\" has no widget \"" + widgetName + "\"");
    }
    return widget;
}

int SlideTransition::ReadType(const VariableSet& variables, int defaultType, int lowest, int highest) const
{
    if (!variables.Has("Type")) {
        return defaultType;
    }
    const int type = variables.getInt("Type");
    // For example, CrossSlider allows 1..2, so a type 3 is logged and 1 is used.
    if (type < lowest || type > highest) {
        // Such a type has no paths to follow.
        LogError(
            name, "Type " + ToString(type) + " is not known; type " + ToString(defaultType) + " is used");
        return defaultType;
    }
    return type;
}

void SlideTransition::CallEndHandler() const
{
    if (m_endHandler.empty()) {
        return;
    }
    // The time the script takes must not count in the next frame.
    FrameTimerPause pause;
    GUI::CallScriptFunction(m_endHandler);
}

// --- CrossSlider --------------------------------------------------------------

CrossSlider::CrossSlider(VariableSet& variables)
    : SlideTransition("CrossSlider")
{
    std::string layerName;
    ReadParameter(variables, "EndHandler", m_endHandler);
    ReadParameter(variables, "Layer", layerName);
    // Type 1 is the default.
    const int type = ReadType(variables, 1, 1, 2);

    GUI::PlayControlSample(kSample);
    // Taken before B is pushed, so A is the layer that was on top.
    m_layerA = TopLayer();
    m_layerB = FindLayer(layerName, "Layer");
    // Nothing has been pushed or detached yet, so an inert slider leaves the screen as it was.
    if (m_layerB == nullptr) {
        MakeInert();
        return;
    }
    m_layerB->ResetPositions();
    Core::screen.pushLayer(m_layerB);
    // Nothing takes input until the end, when the new layer is on top again.
    inputRouter.Detach();

    // Type 1 gives sign -1: the old layer leaves towards y -600 and the new one comes from +600.
    // Type 2 mirrors this.
    const float sign = type == 2 ? 1.0f : -1.0f;
    // Two zero keys give no horizontal move; both layers share this and the zero angle path.
    m_xPathA = MakeSlidePath({ 0.0f, 0.0f });
    m_yPathA = MakeSlidePath({ 0.0f, 0.0f, 600.0f * sign, 600.0f * sign });
    m_anglePathA = MakeSlidePath({ 0.0f, 0.0f, 0.0f, 0.0f });
    m_xPathB = m_xPathA;
    m_yPathB = MakeSlidePath({ -600.0f * sign, -600.0f * sign, 0.0f, 0.0f });
    m_anglePathB = m_anglePathA;
    // Placing both at t = 0 at once keeps B off screen at -600 × sign before the first Update.
    SetLayerTo(m_layerA, m_xPathA, m_yPathA, m_anglePathA, 0.0f);
    SetLayerTo(m_layerB, m_xPathB, m_yPathB, m_anglePathB, 0.0f);
}

void CrossSlider::Update(float dt)
{
    if (IsInert()) {
        return;
    }
    // Grows by plain seconds, so the slide takes one second.
    progress += dt;
    // Clamped so that frames after the end hold the final positions.
    const float t = std::min(progress, 1.0f);
    SetLayerTo(m_layerA, m_xPathA, m_yPathA, m_anglePathA, t);
    SetLayerTo(m_layerB, m_xPathB, m_yPathB, m_anglePathB, t);
}

bool CrossSlider::IsFinished()
{
    if (!IsInert()) {
        if (progress < 1.0f) {
            return false;
        }
        // The incoming layer and the one under it, which is the old layer
        // unless a script changed the stack meanwhile.
        Core::screen.popLayer();
        Core::screen.popLayer();
        // B goes back on, where the old layer was.
        Core::screen.pushLayer(m_layerB);
    }
    CallEndHandler();
    return true;
}

// --- The fade transitions -----------------------------------------------------

FadeSlider::FadeSlider(const char* className, const VariableSet& variables, int veilFrom, int veilTo)
    : SlideTransition(className)
    , m_veilFrom(veilFrom)
    , m_veilTo(veilTo)
{
    ReadParameter(variables, "EndHandler", m_endHandler);
    // Types 0..2, with 0 by default; the fade layer name stays "Cross4" unless "fadeLayer" is
    // given.
    m_type = ReadType(variables, 0, 0, 2);
    ReadParameter(variables, "fadeLayer", m_fadeLayerName);
}

void FadeSlider::BuildPaths(bool leaving)
{
    // The incoming paths are the leaving ones run backwards, except that
    // type 1 tilts the other way on its way in.
    switch (m_type) {
    case 1:
        // Three keys: leaving, the layer rests for the first half, then goes 800 to the left in
        // the second; coming in, it does the reverse.
        m_xPath = leaving ? MakeSlidePath({ 0.0f, 0.0f, -800.0f }) : MakeSlidePath({ -800.0f, 0.0f, 0.0f });
        m_yPath = MakeSlidePath({ 0.0f, 0.0f });
        m_anglePath = leaving ? MakeSlidePath({ 0.0f, 0.0f, 3.0f, 0.0f })
                              : MakeSlidePath({ 0.0f, -3.0f, 0.0f, 0.0f });
        break;
    case 2:
        m_xPath = MakeSlidePath({ 0.0f, 0.0f });
        m_yPath = leaving ? MakeSlidePath({ 0.0f, 0.0f, -600.0f }) : MakeSlidePath({ -600.0f, 0.0f, 0.0f });
        m_anglePath = MakeSlidePath({ 0.0f, 0.0f });
        break;
    default:
        // Type 0 falls 600 and turns 90 degrees in the middle third.
        m_xPath = MakeSlidePath({ 0.0f, 0.0f });
        m_yPath = leaving ? MakeSlidePath({ 0.0f, 0.0f, 600.0f, 600.0f })
                          : MakeSlidePath({ 600.0f, 600.0f, 0.0f, 0.0f });
        m_anglePath = leaving ? MakeSlidePath({ 0.0f, 0.0f, 90.0f, 90.0f })
                              : MakeSlidePath({ 90.0f, 90.0f, 0.0f, 0.0f });
        break;
    }
}

void FadeSlider::Update(float dt)
{
    if (IsInert()) {
        return;
    }
    // For FadePopSlider, progress 0.5 gives a veil alpha of about 64, halfway from 128 to 0.
    progress += 1.3f * dt;
    const float t = std::min(progress, 1.0f);
    SetVeil(LerpClampedInt(m_veilFrom, m_veilTo, t));
    Place(t);
}

void FadeSlider::SetVeil(int alpha) const
{
    if (m_blackScreen != nullptr) {
        // Both ends of the lerp lie within 0..128, so the cast keeps the value.
        m_blackScreen->SetAlpha(Color(0, 0, 0, static_cast<unsigned char>(alpha)));
    }
}

FadePopSlider::FadePopSlider(VariableSet& variables)
    : FadeSlider("FadePopSlider", variables, kVeilAlpha, 0)
{
    GUI::PlayControlSample(kSample);
    m_layer = TopLayer();
    if (m_layer == nullptr) {
        LogError(name, "No layer is on the screen to take away");
        MakeInert();
        return;
    }
    // Without the fade layer the dialog still leaves; only the veil is
    // missing.
    m_fadeLayer = FindLayer(m_fadeLayerName, "fadeLayer");
    // A missing fade layer gives a null veil here, so SetVeil then does nothing.
    m_blackScreen = FindWidget(m_fadeLayer, kBlackScreen);
    SetVeil(m_veilFrom);
    inputRouter.Detach();
    // The leaving paths start at rest, so the dialog first stays in place.
    BuildPaths(true);
    Place(0.0f);
}

bool FadePopSlider::IsFinished()
{
    if (!IsInert()) {
        if (progress < 1.0f) {
            return false;
        }
        // The dialog leaves first, then the fade layer under it.
        Core::screen.popLayer();
        // A fade layer that does not exist was never pushed, so the layer
        // under the dialog is some other screen and stays.
        if (m_fadeLayer != nullptr) {
            Core::screen.popLayer();
        }
    }
    CallEndHandler();
    return true;
}

FadePushSlider::FadePushSlider(VariableSet& variables)
    : FadeSlider("FadePushSlider", variables, 0, kVeilAlpha)
{
    std::string layerName;
    ReadParameter(variables, "Layer", layerName);

    GUI::PlayControlSample(kSample);
    m_layer = FindLayer(layerName, "Layer");
    // Both are looked up before either is pushed, so a failure leaves the stack unchanged.
    m_fadeLayer = FindLayer(m_fadeLayerName, "fadeLayer");
    // Pushing only one of the two would leave a later FadePopSlider taking
    // away a screen that is not the fade layer.
    if (m_layer == nullptr || m_fadeLayer == nullptr) {
        MakeInert();
        m_layer = nullptr;
        return;
    }
    m_layer->ResetPositions();
    // The fade layer goes under the dialog, the order FadePopSlider's two pops expect.
    Core::screen.pushLayer(m_fadeLayer);
    Core::screen.pushLayer(m_layer);
    m_blackScreen = FindWidget(m_fadeLayer, kBlackScreen);
    SetVeil(m_veilFrom);
    // The incoming paths end at rest, so the dialog settles into its place.
    BuildPaths(false);
    Place(0.0f);
}

bool FadePushSlider::IsFinished()
{
    if (!IsInert()) {
        if (progress < 1.0f) {
            return false;
        }
        // The end state is set directly: the veil fully dark and the layer at its resting place.
        SetVeil(m_veilTo);
        Place(1.0f);
    }
    CallEndHandler();
    return true;
}

// --- The menu transitions -----------------------------------------------------

MenuSlider::MenuSlider(const char* className, std::initializer_list<float> steps)
    : SlideTransition(className)
    , m_stepPath(MakeSlidePath(steps))
{
}

void MenuSlider::Update(float dt)
{
    if (IsInert()) {
        return;
    }
    // Grows 2 per second; the path runs while progress goes from 1 to 2, the half second after the
    // rest.
    progress += 2.0f * dt;
    // The first half second the panel rests where it is.
    if (progress > 1.0f) {
        // For example, progress 1.5 samples the path at 0.5, which for MenuPopSlider is its middle
        // key, 150.
        SendStep(m_stepPath.getGlobalFrame(progress - 1.0f));
    }
}

void MenuSlider::SendStep(float step)
{
    // The panel widget is looked up again on each step.
    if (Widget* widget = m_layer->getWidget(m_layer->GetName())) {
        // The text a stream writes for a float by default, without the
        // stream's allocations.
        char text[32];
        // For example, 150 gives "150" and 37.5 gives "37.5"; an error length gives empty text.
        const int length = std::snprintf(text, sizeof text, "%g", static_cast<double>(step));
        m_stepMessage.setData(std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0));
        widget->AcceptMessage(m_stepMessage);
    }
}

MenuPopSlider::MenuPopSlider(VariableSet& variables)
    : MenuSlider("MenuPopSlider", { 0.0f, 150.0f, 400.0f })
{
    std::string layerName;
    ReadParameter(variables, "Layer1", layerName);
    std::string needPop;
    ReadParameter(variables, "NeedPopLayer", needPop);
    // Only the exact text "true" pops.
    m_needPop = needPop == "true";

    GUI::PlayControlSample(kSample);
    m_layer = FindLayer(layerName, "Layer1");
    if (m_layer == nullptr) {
        MakeInert();
        return;
    }
    // The result is dropped; the call only logs a layer without its panel widget, which SendStep
    // would pass over in silence.
    FindWidget(m_layer, m_layer->GetName());
    inputRouter.Detach();
    // With no background layer the widget lookup is null and no message is sent.
    if (Widget* background = FindWidget(FindNamedLayer(name.c_str(), kMenuBackground), kMenuBackground)) {
        background->AcceptMessage(Message("NaDno"));
    }
}

bool MenuPopSlider::IsFinished()
{
    if (IsInert()) {
        return true;
    }
    // 5.5 at 2 per second is 2.75 s, well after the 1 s of rest and slide.
    if (progress < 5.5f) {
        return false;
    }
    if (m_needPop) {
        Core::screen.popLayer();
    }
    return true;
}

MenuPushSlider::MenuPushSlider(VariableSet& variables)
    : MenuSlider("MenuPushSlider", { 400.0f, 150.0f, 0.0f })
{
    std::string layerName;
    ReadParameter(variables, "Layer", layerName);
    ReadParameter(variables, "EndHandler", m_endHandler);

    GUI::PlayControlSample(kSample);
    m_layer = FindLayer(layerName, "Layer");
    if (m_layer == nullptr) {
        MakeInert();
        return;
    }
    FindWidget(m_layer, m_layer->GetName());
    inputRouter.Detach();
    m_layer->ResetPositions();
    // The push gives input back, to the pushed layer.
    Core::screen.pushLayer(m_layer);
    // The first key, 400, puts the panel at its starting step before the first frame.
    SendStep(m_stepPath.keys().front().first);
}

MenuPushSlider::MenuPushSlider(Layer* menuLayer, bool push)
    : MenuSlider("MenuPushSlider", { 400.0f, 150.0f, 0.0f })
{
    GUI::PlayControlSample(kSample);
    m_layer = menuLayer;
    if (m_layer == nullptr) {
        LogError(name, "No layer given");
        MakeInert();
        return;
    }
    FindWidget(m_layer, m_layer->GetName());
    if (push) {
        Core::screen.pushLayer(m_layer);
    }
    // The panel starts at step 400, as in the script form.
    SendStep(m_stepPath.keys().front().first);
}

bool MenuPushSlider::IsFinished()
{
    // 2.5 at 2 per second is 1.25 s.
    if (!IsInert() && progress < 2.5f) {
        return false;
    }
    CallEndHandler();
    return true;
}
