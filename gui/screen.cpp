#include "gui/screen.h"

#include "platform/gfx_draw_cuts.h"

#include "engine/core/conversions.h"
#include "engine/core/global_order.h"
#include "engine/render/render_device.h"
#include "engine/resources/resource_manager.h"
#include "engine/system/log.h"
#include "engine/system/text_printer.h"
#include "engine/system/time_scale.h"
#include "gui/controller_manager.h"
#include "gui/debug_values.h"
#include "gui/input_router.h"
#include "gui/layer.h"
#include "gui/layer_services.h"
#include "gui/message_manager.h"
#include "gui/resource_groups.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <algorithm>
#include <array>

namespace Core {

ScreenImpl screen AQN_GLOBAL(Screen);

namespace {

// Constant-initialised: no place among the ordered process-wide objects.
ScreenLinks* g_links = nullptr;

const Color kGreen(0, 255, 0);
const Color kYellow(255, 255, 0);

const char kGetFadeScreens[] = "GetFadeScreensNumber";

} // namespace

// Where the cursor counts as resting while no application tells: where the
// input state starts, the top-left corner.
Point CursorPos() { return g_links != nullptr ? g_links->GetCursorPos() : Point(0, 600); }

bool IsRightButton() { return g_links != nullptr && g_links->IsRightButton(); }

bool IsButtonDown() { return g_links != nullptr && g_links->IsButtonDown(); }

int WheelDelta() { return g_links != nullptr ? g_links->GetWheelDelta() : 0; }

void ConsumeWheelDelta()
{
    if (g_links != nullptr) {
        g_links->SetWheelDelta(0);
    }
}

std::vector<ResourceGroupView> ViewProgramResourceGroups() { return ViewResourceGroups(g_resourceManager); }

void SetScreenLinks(ScreenLinks* links) { g_links = links; }
ScreenLinks* GetScreenLinks() { return g_links; }

bool ScreenImpl::IsModalMenuLayer(const std::string& name)
{
    static const std::array<const char*, 12> kModal
        = { "SelectGameMenu", "MenuInGameWZ3", "Options", "HiScores", "ExitConfirm", "Statistics", "LoseLife",
              "StartGamePanel", "NoMoneyPanel", "Profiles", "SSOptions", "ConfirmPurchase" };
    return std::any_of(kModal.begin(), kModal.end(), [&](const char* modal) { return name == modal; });
}

// --- The stack ---------------------------------------------------------------

void ScreenImpl::pushLayer(Layer* layer)
{
    if (layer == nullptr) {
        LogError("Screen pushLayer",
            "There is no layer to push (a layer name that no layer has?); nothing changes");
        return;
    }
    m_layers.push_back(layer);
    OnTopLayerChanged();
}

void ScreenImpl::popLayer()
{
    if (m_layers.empty()) {
        return;
    }
    m_layers.pop_back();
    if (!m_layers.empty()) {
        OnTopLayerChanged();
    }
}

void ScreenImpl::removeLayer(const std::string& name)
{
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        if ((*it)->GetName() == name) {
            m_layers.erase(std::next(it).base());
            OnTopLayerChanged();
            return;
        }
    }
}

void ScreenImpl::Clear()
{
    m_layers.clear();
    GUI::CallScriptFunction("ResetFadeScreens");
}

void ScreenImpl::ForgetLayers()
{
    m_layers.clear();
    m_savedLayers.clear();
    inputRouter.Detach();
}

std::string ScreenImpl::getMainLayerName() const
{
    const Layer* top = GetMainLayer();
    return top != nullptr ? top->GetName() : std::string();
}

void ScreenImpl::SaveLayers()
{
    m_savedLayers = m_layers;
    m_savedFadeCount = GUI::CallScriptIntFunction(kGetFadeScreens);
}

void ScreenImpl::RestoreLayers()
{
    m_layers = m_savedLayers;
    try {
        GUI::CallScriptFunctionWithInt("SetFadeScreensNumber", m_savedFadeCount);
    } catch (...) {
        // The stack has changed: input and queue must follow it even when
        // the script's part failed.
        OnTopLayerChanged();
        throw;
    }
    OnTopLayerChanged();
}

Layer* ScreenImpl::GetMainLayer() const { return m_layers.empty() ? nullptr : m_layers.back(); }

Layer* ScreenImpl::GetPreviousLayer() const
{
    return m_layers.size() < 2 ? nullptr : m_layers[m_layers.size() - 2];
}

void ScreenImpl::OnTopLayerChanged()
{
    inputRouter.Attach(GetMainLayer());
    inputRouter.OnMouseMove(CursorPos());
    MessageManager.Clear();
}

// --- The frame ---------------------------------------------------------------

void ScreenImpl::DispatchMessages()
{
    if (Layer* top = GetMainLayer()) {
        top->DispatchMessages();
    }
}

template <class Visit>
void ScreenImpl::WalkLayers(Visit&& visit)
{
    if (m_walking) {
        const std::vector<Layer*> layers = m_layers;
        for (Layer* layer : layers) {
            visit(*layer);
        }
        return;
    }
    // Over however the walk ends, a script's error included.
    struct Walking {
        bool& flag;
        ~Walking() { flag = false; }
    } walking { m_walking };
    m_walking = true;
    m_walk.assign(m_layers.begin(), m_layers.end());
    for (Layer* layer : m_walk) {
        visit(*layer);
    }
}

void ScreenImpl::Update(float dt)
{
    // A widget's update may run a script that changes the stack.
    WalkLayers([dt](Layer& layer) { layer.Update(dt); });
    gameInfo.GetPlayerInfo(gameInfo.activePlayerName).totalTime += dt;
}

void ScreenImpl::Draw()
{
    RenderDevice& device = g_renderDevice;
    const bool wide = device.IsWidescreen();
    if (wide && g_links != nullptr) {
        g_links->DrawSideTexturesForMode(ScreenModeCommon);
    }
    // A layer's drawing may change the stack: the layers are those of the
    // stack as it stood when the drawing began.
    if (m_walking) {
        const std::vector<Layer*> layers = m_layers;
        DrawLayers(layers, wide);
    } else {
        struct Walking {
            bool& flag;
            ~Walking() { flag = false; }
        } walking { m_walking };
        m_walking = true;
        m_walk.assign(m_layers.begin(), m_layers.end());
        DrawLayers(m_walk, wide);
    }
    if (g_links != nullptr && g_links->IsInactive() && !g_links->IsSplashLoopRunning()) {
        DrawPauseVeil();
    }
    GetTimeScaleControl().Draw(*m_printer);
    if (gameInfo.debugScreen != 0 && gameInfo.saveEnabled) {
        DrawDeveloperView();
    }
    if (gameInfo.IsDebugMode()) {
        DrawWatchList();
    }
}

namespace {

// Whether every pixel of the rectangles lies in those of `region`.
bool AllWithin(const std::vector<Platform::GfxRect>& rects, const std::vector<Platform::GfxRect>& region,
    std::vector<Platform::GfxRect>& scratch, std::vector<Platform::GfxRect>& rest)
{
    for (const Platform::GfxRect& rect : rects) {
        scratch.assign(1, rect);
        for (const Platform::GfxRect& part : region) {
            rest.clear();
            for (const Platform::GfxRect& piece : scratch) {
                Platform::Subtract(piece, part, rest);
            }
            scratch.swap(rest);
            if (scratch.empty()) {
                break;
            }
        }
        if (!scratch.empty()) {
            return false;
        }
    }
    return true;
}

} // namespace

void ScreenImpl::DrawLayers(const std::vector<Layer*>& layers, bool wide)
{
    RenderDevice& device = g_renderDevice;
    const size_t count = layers.size();
    // What a layer that covers the window with opaque pixels hides is not
    // drawn. Which layer does, and where it leaves the window open, is
    // known only once it has been drawn: the one that did in the last frame
    // is drawn first, after the layers under it kept only where it left the
    // window open then (not drawn at all where it covered all of it). When
    // it still covers all it covered, the frame is drawn; when it does not
    // (it moves, fades or changes), what was drawn is taken back and the
    // frame is drawn from the bottom. Wide screens draw their side strips
    // between the layers, and every layer is drawn there.
    const bool leaving = m_leavingOutCovered && !wide;
    size_t first = 0;
    size_t covering = count;
    // Where the cover of the last frame left the window open, and where the
    // one this frame finds does.
    std::vector<Platform::GfxRect>& open = m_coverOpen;
    std::vector<Platform::GfxRect>& found = m_foundOpen;
    std::vector<Platform::GfxRect>& uncovered = m_uncovered;
    found.clear();
    m_layersLeftOut = 0;
    // A cover that changes where it leaves the window open from frame to
    // frame (a sheet that rolls) would be drawn twice in many frames: one is
    // drawn first once it has left the same pixels open for a few frames,
    // and after each time it did not, for more frames before it is again.
    bool stable = false;
    if (leaving && m_coverStillFor >= m_coverStillNeeded && m_coveringIndex > 0 && m_coveringIndex < count
        && layers[m_coveringIndex] == m_coveringLayer) {
        const int start = device.WatchToTakeBack();
        if (start >= 0) {
            if (!open.empty()) {
                device.KeepDrawsWithin(open);
                for (size_t i = 0; i < m_coveringIndex; ++i) {
                    DrawLayer(*layers[i]);
                }
                device.KeepDrawsWithin(std::vector<Platform::GfxRect>());
            }
            const int watch = device.WatchWindowCover();
            DrawLayer(*layers[m_coveringIndex]);
            if (watch >= 0 && device.UncoveredSince(watch, uncovered)
                && AllWithin(uncovered, open, m_scratchRects, m_restRects)) {
                first = m_coveringIndex + 1;
                covering = m_coveringIndex;
                stable = uncovered == open;
                found.swap(uncovered);
                m_layersLeftOut = static_cast<int>(m_coveringIndex);
            } else {
                m_coverStillNeeded = std::min(2 * m_coverStillNeeded, kMostCoverStillFrames);
                if (!device.TakeBackDrawsSince(start)) {
                    // Never so once watched; should it be, the window is
                    // cleared again under the layers.
                    device.BeginFrame();
                }
            }
        }
    }
    // The side strips go over every layer below the first modal menu; the
    // menu and the layers above it cover them.
    bool modalSeen = false;
    for (size_t i = first; i < count; ++i) {
        Layer& layer = *layers[i];
        if (wide) {
            modalSeen = modalSeen || IsModalMenuLayer(layer.GetName());
            if (g_links != nullptr) {
                g_links->ClearSolidRectDrawn();
            }
        }
        const int watch = leaving && i > 0 ? device.WatchWindowCover() : -1;
        DrawLayer(layer);
        // A layer that leaves at most half the window open is worth drawing
        // first: the layers under it are kept only there.
        if (watch >= 0 && device.UncoveredSince(watch, uncovered)
            && 2 * Platform::AreaOf(uncovered) <= static_cast<long long>(device.GetWidth()) * device.GetHeight()) {
            stable = i == m_coveringIndex && &layer == m_coveringLayer && uncovered == open;
            covering = i;
            found.swap(uncovered);
        }
        if (wide && g_links != nullptr && !g_links->IsSolidRectDrawn() && !modalSeen) {
            g_links->DrawSideTextures();
        }
    }
    if (covering == count || layers[covering] != m_coveringLayer) {
        m_coverStillNeeded = kLeastCoverStillFrames;
    }
    m_coverStillFor = stable ? m_coverStillFor + 1 : 0;
    m_coveringIndex = covering;
    m_coveringLayer = covering < count ? layers[covering] : nullptr;
    open.swap(found);
}

void ScreenImpl::DrawLayer(Layer& layer)
{
    RenderDevice& device = g_renderDevice;
    const glm::vec3& offset = layer.GetOffset();
    const glm::vec3& centre = layer.GetRotationCenter();
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(offset.x, offset.y, offset.z);
    device.Translate(centre.x, centre.y, centre.z);
    device.Rotate(0.0f, 0.0f, 1.0f, layer.GetAngle());
    device.ScaleUniform(layer.GetScale());
    device.Translate(-centre.x, -centre.y, 0.0f);
    layer.Draw();
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

void ScreenImpl::DrawPauseVeil()
{
    RenderDevice& device = g_renderDevice;
    device.SetTexture(0);
    device.PushColor(Color(0, 0, 0, 175));
    device.DrawRect(0, 0, 800, 600);
    device.PopColor();
    m_printer->BindFont("ActiveFont");
    Print(400, 300, TextTable::GetText("Paused"), ITextPrinter::AlignCentre);
}

void ScreenImpl::Print(int x, int y, const std::string& text, int alignment)
{
    m_printer->PrintString(x, y, text, 1.0f, alignment, false);
}

// --- Developer aids ----------------------------------------------------------

int ScreenImpl::FadeScreensForView()
{
    try {
        return GUI::CallScriptIntFunction(kGetFadeScreens);
    } catch (const GUI::ScriptError& error) {
        // Nobody above the frame could take the error: it is logged here.
        GUI::LogScriptCallError(kGetFadeScreens, error.what());
        return 0;
    }
}

void ScreenImpl::DrawDeveloperView()
{
    RenderDevice& device = g_renderDevice;
    // The view sets colours as it goes; what is drawn after the screen (the
    // cursor) keeps the colour it had.
    device.PushColor(Color::White());
    device.SetTexture(0);
    device.SetColor(Color(0, 0, 0, 64));
    device.DrawRect(0, 0, 800, 600);
    m_printer->BindFont("arialSmall");
    if (gameInfo.debugScreen == 1) {
        DrawLists();
    } else if (gameInfo.debugScreen == 2) {
        DrawResourceBrowser();
    }
    device.PopColor();
}

// Four lists side by side, each under its title with its count; every title
// takes the colour last set.
void ScreenImpl::DrawLists()
{
    std::vector<std::string> controllers;
    for (const IController* controller : kernel.GetActiveControllers()) {
        controllers.push_back(controller->name);
    }
    PrintList(30, "Controllers (", controllers, 15, kGreen);

    // From the top layer down, the top one marked.
    const std::vector<std::string> layers = [this] {
        std::vector<std::string> names;
        for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
            names.push_back((*it)->GetName());
        }
        return names;
    }();
    const int below = PrintList(280, "Layers(", layers, 15, kYellow);
    Print(280, below, "fadeScreens: " + ToString(FadeScreensForView()), ITextPrinter::AlignLeft);

    std::vector<std::string> uploadedGroups;
    if (m_resourceGroups != nullptr) {
        for (const ResourceGroupView& group : m_resourceGroups()) {
            if (!group.uploadedIds.empty()) {
                uploadedGroups.push_back(group.name);
            }
        }
    }
    PrintList(400, "Resource groups(", uploadedGroups, 15, kGreen);

    const std::vector<std::string> effects
        = m_runningEffects != nullptr ? m_runningEffects() : std::vector<std::string>();
    PrintList(600, "Particle Effects(", effects, 12, kGreen);
}

int ScreenImpl::PrintList(
    int x, const std::string& title, const std::vector<std::string>& names, int step, const Color& first)
{
    Print(x, 580, title + ToString(static_cast<int>(names.size())) + "):", ITextPrinter::AlignLeft);
    int y = 560;
    for (size_t i = 0; i < names.size(); ++i) {
        g_renderDevice.SetColor(i == 0 ? first : kGreen);
        Print(x, y, names[i], ITextPrinter::AlignLeft);
        y -= step;
    }
    return y;
}

// Every resource group, one a row; the row under the cursor shows the ids of
// its resources in video memory beside the list.
void ScreenImpl::DrawResourceBrowser()
{
    RenderDevice& device = g_renderDevice;
    const std::vector<ResourceGroupView> groups
        = m_resourceGroups != nullptr ? m_resourceGroups() : std::vector<ResourceGroupView>();
    const int count = static_cast<int>(groups.size());
    for (int row = 0; row < count; ++row) {
        device.SetColor(groups[row].uploadedIds.empty() ? Color(128, 128, 32) : kYellow);
        Print(10, 580 - 20 * row, groups[row].name, ITextPrinter::AlignLeft);
    }
    const Point cursor = CursorPos();
    const int fromTop = 600 - cursor.y;
    if (cursor.x > 119 || fromTop < 0 || fromTop / 20 >= count) {
        return;
    }
    const int row = fromTop / 20;
    device.SetTexture(0);
    device.SetColor(Color(0, 0, 255, 80));
    device.DrawRect(0, 580 - 20 * row, 100, 20);
    int x = 120;
    int y = 580;
    for (const std::string& id : groups[row].uploadedIds) {
        device.SetColor(kGreen);
        Print(x, y, id, ITextPrinter::AlignLeft);
        y -= 12;
        if (y < 12) {
            x += 120;
            y = 580;
        }
    }
}

void ScreenImpl::DrawWatchList()
{
    if (debugValues.empty()) {
        return;
    }
    m_printer->BindFont("arial");
    int y = 400;
    for (const auto& [name, value] : debugValues) {
        Print(755, y, name + ": " + FloatToString(value), ITextPrinter::AlignRight);
        y -= 15;
    }
}

} // namespace Core
