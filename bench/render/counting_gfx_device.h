#pragma once

// A drawing device that hands every call to another one and counts the
// vertex-buffer uploads and draws, so a benchmark can tell how many calls a
// frame costs on the real device.
#include "platform/gfx_device.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct GfxCallCounts {
    long uploads = 0;
    long bufferDraws = 0;
};

class CountingGfxDevice : public Platform::GfxDevice {
public:
    CountingGfxDevice(std::unique_ptr<Platform::GfxDevice> device, GfxCallCounts& counts)
        : m_device(std::move(device)), m_counts(counts)
    {
    }

    bool Create(const Platform::GfxPresentParameters& params, std::string& error) override
    {
        return m_device->Create(params, error);
    }
    bool Reset(const Platform::GfxPresentParameters& params) override { return m_device->Reset(params); }
    Platform::GfxDeviceState TestCooperativeLevel() override { return m_device->TestCooperativeLevel(); }
    void GetDesktopSize(int& width, int& height) override { m_device->GetDesktopSize(width, height); }
    bool MakeCurrent() override { return m_device->MakeCurrent(); }
    void ReleaseCurrent() override { m_device->ReleaseCurrent(); }
    void Clear(uint32_t argb, float depth) override { m_device->Clear(argb, depth); }
    void Present() override { m_device->Present(); }

    void SetCulling(bool enabled) override { m_device->SetCulling(enabled); }
    void SetLighting(bool enabled) override { m_device->SetLighting(enabled); }
    void SetDepthTest(bool enabled) override { m_device->SetDepthTest(enabled); }
    void SetDepthWrite(bool enabled) override { m_device->SetDepthWrite(enabled); }
    void SetAlphaTest(bool enabled, int reference) override { m_device->SetAlphaTest(enabled, reference); }
    void SetFogEnable(bool enabled) override { m_device->SetFogEnable(enabled); }
    void SetLinearFog(float start, float end, uint32_t argb) override { m_device->SetLinearFog(start, end, argb); }
    void SetAlphaBlend(bool enabled) override { m_device->SetAlphaBlend(enabled); }
    void SetBlendFactors(Platform::GfxBlendFactor source, Platform::GfxBlendFactor destination) override
    {
        m_device->SetBlendFactors(source, destination);
    }
    void SetViewport(const Platform::GfxViewport& viewport) override { m_device->SetViewport(viewport); }
    void SetTransform(Platform::GfxTransform which, const float* matrix16) override
    {
        m_device->SetTransform(which, matrix16);
    }

    Platform::GfxTexture CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        return m_device->CreateTexture(width, height, hasAlpha, pixels);
    }
    bool UpdateTexture(Platform::GfxTexture texture, int width, int height, bool hasAlpha,
                       const uint8_t* pixels) override
    {
        return m_device->UpdateTexture(texture, width, height, hasAlpha, pixels);
    }
    void ReleaseTexture(Platform::GfxTexture texture) override { m_device->ReleaseTexture(texture); }
    void SetTexture(Platform::GfxTexture texture) override { m_device->SetTexture(texture); }
    void SetTextureFilter(Platform::GfxFilter filter) override { m_device->SetTextureFilter(filter); }
    void SetTextureAddress(Platform::GfxAddress address) override { m_device->SetTextureAddress(address); }
    void SetTextureColorOp(Platform::GfxColorOp op) override { m_device->SetTextureColorOp(op); }

    void DrawPrimitiveUP(Platform::GfxPrimitive primitive, const Platform::GfxVertex* vertices,
                         int vertexCount) override
    {
        m_device->DrawPrimitiveUP(primitive, vertices, vertexCount);
    }
    Platform::GfxBuffer CreateVertexBuffer(int vertexCount) override
    {
        return m_device->CreateVertexBuffer(vertexCount);
    }
    void UploadVertexBuffer(Platform::GfxBuffer buffer, const Platform::GfxVertex* vertices,
                            int vertexCount) override
    {
        ++m_counts.uploads;
        m_device->UploadVertexBuffer(buffer, vertices, vertexCount);
    }
    void DrawVertexBuffer(Platform::GfxBuffer buffer, Platform::GfxPrimitive primitive, int firstVertex,
                          int vertexCount) override
    {
        ++m_counts.bufferDraws;
        m_device->DrawVertexBuffer(buffer, primitive, firstVertex, vertexCount);
    }
    void ReleaseVertexBuffer(Platform::GfxBuffer buffer) override { m_device->ReleaseVertexBuffer(buffer); }
    int LiveVertexBufferCount() const override { return m_device->LiveVertexBufferCount(); }

    bool ReadBackBuffer(int x, int y, int width, int height, std::vector<uint8_t>& pixels) override
    {
        return m_device->ReadBackBuffer(x, y, width, height, pixels);
    }

private:
    std::unique_ptr<Platform::GfxDevice> m_device;
    GfxCallCounts& m_counts;
};
