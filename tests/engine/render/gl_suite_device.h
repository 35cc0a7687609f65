#pragma once

// One offscreen window and OpenGL device for a whole suite of pixel tests.
// On the software renderer a new window and context cost more than the
// frames of most tests: every context compiles its shaders anew. Each test
// still gets a render device of its own, made afresh in front of the shared
// one; the front frees what was made through it when it goes, and a new
// front starts the shared device as a new one starts: its states the
// defaults, the cuts on and unchecked, no frame kept from before. Depth
// written nearer than the far end is the one thing the device keeps for
// good (it cuts nothing after it): tests that write depth need a device of
// their own.
#include "engine/render/render_device.h"
#include "platform/gfx_device.h"
#include "platform/gfx_frame_record.h"
#include "tests/support/forwarding_gfx_device.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pixeltest {

class SuiteGLDevice {
public:
    // Opens the window and the device; a failure shows at the first
    // CreateRenderDevice.
    void Open(int width, int height, bool batchDraws)
    {
        m_window = Platform::OpenGfxWindow("pixel test", width, height, false, m_error);
        if (m_window != nullptr) {
            m_device = Platform::CreateGLDevice(m_window, batchDraws);
        }
    }

    void Close()
    {
        if (m_front != nullptr) {
            // A test that stopped before releasing its render device.
            g_renderDevice.Release();
        }
        m_device.reset();
        m_created = false;
        Platform::CloseGfxWindow(m_window);
        m_window = nullptr;
    }

    // Creates the global render device on the shared device.
    bool CreateRenderDevice(int windowed)
    {
        if (!m_device) {
            m_lastError = "no window: " + m_error;
            return false;
        }
        const bool created = g_renderDevice.Create(std::make_unique<Front>(*this), windowed);
        m_lastError = created ? std::string() : g_renderDevice.GetLastError();
        return created;
    }

    const std::string& LastError() const { return m_lastError; }

private:
    // Hands every call to the shared device and keeps the textures and
    // vertex buffers made through it, to free those still held when it goes.
    class Front : public TestSupport::ForwardingGfxDevice {
    public:
        explicit Front(SuiteGLDevice& suite)
            : ForwardingGfxDevice(*suite.m_device)
            , m_suite(suite)
            , m_device(*suite.m_device)
        {
            m_suite.m_front = this;
        }

        ~Front() override
        {
            for (Platform::GfxTexture texture : m_textures) {
                m_device.ReleaseTexture(texture);
            }
            for (Platform::GfxBuffer buffer : m_buffers) {
                m_device.ReleaseVertexBuffer(buffer);
            }
            m_suite.m_front = nullptr;
        }

        bool Create(const Platform::GfxPresentParameters& params, std::string& error) override
        {
            if (!m_suite.m_created) {
                m_suite.m_created = m_device.Create(params, error);
                return m_suite.m_created;
            }
            if (!m_device.MakeCurrent()) {
                error = "the shared device cannot be made current";
                return false;
            }
            StartAsNew();
            return m_device.Reset(params);
        }

        Platform::GfxTexture CreateTexture(
            int width, int height, bool hasAlpha, const uint8_t* pixels) override
        {
            const Platform::GfxTexture texture = m_device.CreateTexture(width, height, hasAlpha, pixels);
            if (texture != 0) {
                m_textures.insert(texture);
            }
            return texture;
        }
        void ReleaseTexture(Platform::GfxTexture texture) override
        {
            // Only its own: a handle from an earlier test may name another
            // test's texture now.
            if (m_textures.erase(texture) != 0) {
                m_device.ReleaseTexture(texture);
            }
        }
        Platform::GfxBuffer CreateVertexBuffer(int vertexCount) override
        {
            const Platform::GfxBuffer buffer = m_device.CreateVertexBuffer(vertexCount);
            if (buffer != 0) {
                m_buffers.insert(buffer);
            }
            return buffer;
        }
        void ReleaseVertexBuffer(Platform::GfxBuffer buffer) override
        {
            if (m_buffers.erase(buffer) != 0) {
                m_device.ReleaseVertexBuffer(buffer);
            }
        }

    private:
        // The states a new device draws with, and a frame drawn whole over
        // the window, which leaves no copy kept for the next frame to be
        // compared with (and sends out whatever a test left unfinished).
        void StartAsNew()
        {
            const Platform::GfxDrawState state;
            m_device.SetCulling(state.culling);
            m_device.SetLighting(state.lighting);
            m_device.SetFogEnable(state.fog);
            m_device.SetLinearFog(state.fogStart, state.fogEnd, state.fogColor);
            m_device.SetAlphaBlend(state.blend);
            m_device.SetBlendFactors(state.source, state.destination);
            m_device.SetAlphaTest(state.alphaTest, state.alphaReference);
            m_device.SetDepthTest(state.depthTest);
            m_device.SetDepthWrite(state.depthWrite);
            m_device.SetTexture(state.texture);
            m_device.SetTextureFilter(state.filter);
            m_device.SetTextureAddress(state.address);
            m_device.SetTextureColorOp(state.colorOp);
            m_device.SetTransform(Platform::GfxTransform::World, state.world);
            m_device.SetTransform(Platform::GfxTransform::Projection, state.projection);
            m_device.SetTransform(Platform::GfxTransform::Texture, state.textureMatrix);
            m_device.SetViewport(state.viewport);
            m_device.SetCheckingKeptFrames(false);
            m_device.SetDrawingCuts(false);
            m_device.Clear(0xff000000u, 1.0f);
            m_device.Present();
            m_device.SetDrawingCuts(true);
        }

        SuiteGLDevice& m_suite;
        Platform::GfxDevice& m_device;
        std::set<Platform::GfxTexture> m_textures;
        std::set<Platform::GfxBuffer> m_buffers;
    };

    Platform::GfxWindow* m_window = nullptr;
    std::unique_ptr<Platform::GfxDevice> m_device;
    // The shared device was created (by the first front).
    bool m_created = false;
    Front* m_front = nullptr;
    std::string m_error;
    std::string m_lastError;
};

} // namespace pixeltest
