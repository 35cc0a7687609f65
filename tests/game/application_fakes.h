#pragma once

// The application's surroundings for its tests: a window whose messages the
// test queues, the program's render device on a recording fake device, a
// frame timer on a clock the test moves, frame parts that write every call
// to a journal, and a stand-in splash widget.

#include "engine/render/render_device.h"
#include "game/application.h"
#include "gui/controller.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "gui/widget.h"
#include "platform/clock.h"
#include "platform/cpu_affinity.h"

#include "tests/engine/render/fake_gfx_device.h"
#include "tests/game/window_fakes.h"

#include <tinyxml2.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace apptest {

// Moves by a fixed step at every reading.
class SteppingClock : public Platform::Clock {
public:
    int64_t Ticks() override
    {
        m_now += m_step;
        return m_now;
    }
    int64_t TicksPerSecond() override { return 1000000000; }
    void SetStep(double seconds) { m_step = static_cast<int64_t>(seconds * 1e9); }

private:
    int64_t m_now = 1000000000;
    int64_t m_step = 16000000;
};

class OneProcessor : public Platform::CpuAffinity {
public:
    uint32_t ProcessMask() override { return 1; }
    void PinCurrentThread(uint32_t) override {}
};

// Which thread held the drawing device, in order.
struct DeviceThreads {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> events;

    void Add(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.emplace_back(what, std::this_thread::get_id());
    }
};

class RecordingGfx : public FakeGfxDevice {
public:
    RecordingGfx(FakeGfxRecord& record, Journal& journal, DeviceThreads& threads)
        : FakeGfxDevice(record)
        , m_journal(journal)
        , m_threads(threads)
    {
    }
    bool MakeCurrent() override
    {
        m_threads.Add("attach");
        return true;
    }
    void ReleaseCurrent() override { m_threads.Add("detach"); }
    void Present() override
    {
        FakeGfxDevice::Present();
        m_journal.push_back("present");
    }

private:
    Journal& m_journal;
    DeviceThreads& m_threads;
};

// The program's render device, made on the recording fake.
class FakeGfxWindowDevice : public WindowDevice {
public:
    FakeGfxWindowDevice(FakeGfxRecord& record, Journal& journal, DeviceThreads& threads)
        : m_record(record)
        , m_journal(journal)
        , m_threads(threads)
    {
    }
    bool Create(Platform::Window&, int windowed) override
    {
        m_journal.push_back("device create " + std::to_string(windowed));
        g_renderDevice.SetFullScreen(windowed == 0);
        const bool created =
            g_renderDevice.Create(std::make_unique<RecordingGfx>(m_record, m_journal, m_threads), windowed);
        g_renderDevice.SetWindowBackBufferSize(800, 600);
        return created;
    }
    void Reset(int windowed) override
    {
        g_renderDevice.SetFullScreen(windowed == 0);
        g_renderDevice.Reset(windowed);
    }
    void Restore() override { g_renderDevice.Restore(); }
    void Release() override
    {
        m_journal.push_back("device release");
        g_renderDevice.Release();
    }
    int GetWidth() const override { return g_renderDevice.GetWidth(); }
    int GetHeight() const override { return g_renderDevice.GetHeight(); }
    bool IsWidescreen() const override { return g_renderDevice.IsWidescreen(); }

private:
    FakeGfxRecord& m_record;
    Journal& m_journal;
    DeviceThreads& m_threads;
};

inline std::string TimeText(float dt)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(dt));
    return text;
}

// The frame loop's parts, each call written to the journal. The screen's
// stack is kept, and its layers are updated and drawn as the screen would.
class RecordingFrame : public FrameParts {
public:
    explicit RecordingFrame(Journal& journal) : m_journal(journal) {}

    bool HasPendingControllers() const override { return pending; }
    void FlushControllers() override
    {
        m_journal.push_back("flush");
        pending = false;
    }
    void AddController(IController& controller) override
    {
        m_journal.push_back("add " + controller.name);
        pending = true;
    }
    void UpdateControllers(float dt) override { m_journal.push_back("kernel " + TimeText(dt)); }
    void UpdateSound(float dt) override { m_journal.push_back("sound " + TimeText(dt)); }
    void PushLayer(Layer& layer) override
    {
        m_journal.push_back("push " + layer.GetName());
        layers.push_back(&layer);
    }
    void EmptyLayers() override
    {
        m_journal.push_back("empty");
        layers.clear();
    }
    void DispatchMessages() override
    {
        m_journal.push_back("dispatch");
        if (onDispatch) {
            onDispatch();
        }
    }
    void UpdateScreen(float dt) override
    {
        m_journal.push_back("screen " + TimeText(dt));
        for (Layer* layer : layers) {
            layer->Update(dt);
        }
        if (onScreenUpdate) {
            onScreenUpdate();
        }
    }
    void DrawScreen() override
    {
        m_journal.push_back("draw");
        for (Layer* layer : layers) {
            layer->Draw();
        }
        if (onDraw) {
            onDraw();
        }
    }
    void UpdateDelayedActions(float dt) override { m_journal.push_back("delayed " + TimeText(dt)); }

    bool pending = false;
    std::vector<Layer*> layers;
    std::function<void()> onDispatch;
    std::function<void()> onScreenUpdate;
    std::function<void()> onDraw;

private:
    Journal& m_journal;
};

// The splash layer's widget: it ends the splash loop after a few updates,
// and starts counting again when it is told to release its pictures.
class StubSplashes : public Widget {
public:
    static constexpr int kFrames = 3;

    StubSplashes(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}

    void Update(float) override
    {
        ++updates;
        if (updates >= kFrames && Core::GetScreenLinks() != nullptr) {
            Core::GetScreenLinks()->EndSplashLoop();
        }
    }
    void AcceptMessage(const Message& message) override
    {
        if (message.is("Release")) {
            ++releases;
        }
    }

    static int updates;
    static int releases;
};

// Registers "StubSplashes" with the global widget factory, under a tag of
// its own: the program registers the real "SplashesWidget" in the same
// process, and a tag keeps its first creator.
void RegisterStubSplashes();

// A widget that notes every message it accepts.
class MessageProbe : public Widget {
public:
    MessageProbe(const std::string& name, const tinyxml2::XMLElement*) : Widget(name) {}
    void AcceptMessage(const Message& message) override
    {
        received.push_back(GetLayerName() + "." + GetName() + " " + message.getPublisher());
    }

    static std::vector<std::string> received;
};

// Registers "MessageProbe" with the global widget factory.
void RegisterMessageProbe();

} // namespace apptest
