#pragma once

#include "engine/core/value_types.h"
#include "engine/render/device_text_printer.h"
#include "gui/links.h"
#include "platform/gfx_device.h"

#include <string>
#include <vector>

class Layer;

namespace Core {

// The mouse in logical points as the links tell; without links, the
// top-left corner.
Point CursorPos();
// Whether the last button pressed was the right one; without links, no.
bool IsRightButton();
// Whether a mouse button is held; without links, none is.
bool IsButtonDown();
// The wheel turn not yet taken (120 a notch), and taking it; without links,
// none.
int WheelDelta();
void ConsumeWheelDelta();

// One resource group as the developer view lists it: whether any of its
// resources is in video memory, and the ids of those that are.
struct ResourceGroupView {
    std::string name;
    std::vector<std::string> uploadedIds;
};
// Every resource group the resource manager knows, in name order.
using ResourceGroupsSource = std::vector<ResourceGroupView> (*)();
// The groups of the program's resource manager.
std::vector<ResourceGroupView> ViewProgramResourceGroups();
// The names of the particle effects that run now.
using RunningEffectsSource = std::vector<std::string> (*)();

// The stack of layers that makes up what is on screen. The last layer is on
// top: it alone receives input (through the input router) and the queued
// messages. Layers belong to the GUI manager; one layer may stand in the
// stack more than once.
//
// Every change of the top layer by push, pop, remove or restore hands the
// input router the new top layer, sends it a mouse move at the cursor so
// its hover state is right at once, and empties the message queue.
class ScreenImpl {
public:
    ScreenImpl() = default;
    ScreenImpl(const ScreenImpl&) = delete;
    ScreenImpl& operator=(const ScreenImpl&) = delete;

    // A null layer (a script passing the nil of an unknown layer name) is
    // logged and ignored.
    void pushLayer(Layer* layer);
    // When the stack becomes empty, the router and the queue stay as they
    // were; an empty stack is left alone.
    void popLayer();
    // The uppermost layer of that name, wherever it stands; the top-layer
    // change follows even when it was not the top.
    void removeLayer(const std::string& name);
    // Empties the stack and calls the scripts' "ResetFadeScreens"; the
    // router and the queue stay as they were.
    void Clear();
    // Forgets every layer, the saved ones too, and leaves the input router
    // with none; no script is called. For the end of the run, before the
    // layers are deleted.
    void ForgetLayers();
    // Empty when the stack is empty.
    std::string getMainLayerName() const;
    // Keeps a copy of the stack with the number of fade screens the scripts'
    // "GetFadeScreensNumber" gives. A failure of that function is raised to
    // the caller as GUI::ScriptError, after the stack was copied.
    void SaveLayers();
    // The saved copy becomes the stack again (the copy stays) and the saved
    // number goes to the scripts' "SetFadeScreensNumber". A failure of that
    // function is raised to the caller, after the top-layer change.
    void RestoreLayers();

    Layer* GetMainLayer() const;
    // The layer just below the top, or null.
    Layer* GetPreviousLayer() const;
    // Bottom first.
    const std::vector<Layer*>& GetLayers() const { return m_layers; }

    // The queued messages go to the top layer's handler.
    void DispatchMessages();
    // Every layer from the bottom up; the frame time also counts towards the
    // active player's total play time.
    void Update(float dt);
    // Every layer from the bottom up with its transform, the side strips of
    // wide screens, the pause veil, the time-scale label and, in developer
    // mode, the developer view and the watch list.
    void Draw();

    // Whether the layers under one that covers the window with opaque
    // pixels are left out of the drawing (on at the start; the device must
    // look for covers, Platform::GfxDevice::MarkDraws). Off, every layer is
    // drawn: the yardstick the frames drawn without them are held to.
    void SetLeavingOutCoveredLayers(bool leaving) { m_leavingOutCovered = leaving; }
    // How many layers the last Draw left out, or drew only where the layer
    // over them left the window open.
    int LayersLeftOutOfLastFrame() const { return m_layersLeftOut; }

    // How the screen prints its texts: through the render device's fonts
    // unless another printer is given; null goes back to the device.
    void SetTextPrinter(ITextPrinter* printer) { m_printer = printer != nullptr ? printer : &m_devicePrinter; }
    // Sources of the developer view's lists: the program's resource manager
    // unless another source is given, and no running effects until the
    // particle effects give theirs. Null lists nothing.
    void SetResourceGroupsSource(ResourceGroupsSource source) { m_resourceGroups = source; }
    void SetRunningEffectsSource(RunningEffectsSource source) { m_runningEffects = source; }

    // Whether a layer of this name is one of the menus that cover the side
    // strips of wide screens.
    static bool IsModalMenuLayer(const std::string& name);

private:
    void OnTopLayerChanged();
    // Calls `visit` with every layer of the stack as it stood when the walk
    // began: a layer's update or drawing may change the stack.
    template <class Visit>
    void WalkLayers(Visit&& visit);
    // The layers bottom first, but those a layer over them hides.
    void DrawLayers(const std::vector<Layer*>& layers, bool wide);
    void DrawLayer(Layer& layer);
    void DrawPauseVeil();
    void DrawDeveloperView();
    void DrawLists();
    void DrawResourceBrowser();
    void DrawWatchList();
    void Print(int x, int y, const std::string& text, int alignment);
    // A developer list at x under its title and count, the first name in its
    // own colour and the others green, one a step down from y 560; the y
    // below the last name.
    int PrintList(
        int x, const std::string& title, const std::vector<std::string>& names, int step, const Color& first);
    // The scripts' fade-screen count for the developer view; a failure is
    // logged and shows as 0.
    int FadeScreensForView();

    std::vector<Layer*> m_layers;
    // The stack as the walk under way found it, kept from frame to frame so
    // that a frame allocates nothing; a walk begun within it copies the stack.
    std::vector<Layer*> m_walk;
    bool m_walking = false;
    bool m_leavingOutCovered = true;
    // The layer that covered the window in the last frame, its place in the
    // stack (past the end: none), and the pixels it left open.
    Layer* m_coveringLayer = nullptr;
    size_t m_coveringIndex = 0;
    std::vector<Platform::GfxRect> m_coverOpen;
    std::vector<Platform::GfxRect> m_foundOpen;
    // For how many frames before it left the same pixels open, and for how
    // many it must have before it is drawn first.
    static constexpr int kLeastCoverStillFrames = 1;
    static constexpr int kMostCoverStillFrames = 64;
    int m_coverStillFor = 0;
    int m_coverStillNeeded = kLeastCoverStillFrames;
    std::vector<Platform::GfxRect> m_uncovered;
    std::vector<Platform::GfxRect> m_scratchRects;
    std::vector<Platform::GfxRect> m_restRects;
    int m_layersLeftOut = 0;
    std::vector<Layer*> m_savedLayers;
    int m_savedFadeCount = 0;
    // Holds only a reference to the device, so it may be built before it.
    DeviceTextPrinter m_devicePrinter;
    ITextPrinter* m_printer = &m_devicePrinter;
    ResourceGroupsSource m_resourceGroups = &ViewProgramResourceGroups;
    RunningEffectsSource m_runningEffects = nullptr;
};

// The program's screen (Lua "Screen").
extern ScreenImpl screen;

} // namespace Core
