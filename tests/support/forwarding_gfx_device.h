/*
 * Passes each drawing call it overrides straight to a device given at construction, with the same
 * arguments, and returns that device's result unchanged. It keeps no state besides the reference,
 * so state setters, texture and buffer handles, frame counters and read-backs are all the target's
 * own. A derived device overrides one method, does its own work, then calls the base version or
 * reaches the device through Target(), so the other calls still reach the real device in the order
 * they were made.
 */
#pragma once

// A drawing device that hands every call to another one. The devices of the
// tests and benchmarks that count a real device's calls, or share one real
// device between tests, derive from it and override only what they add.
#include "platform/gfx_device.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

class ForwardingGfxDevice : public Platform::GfxDevice {
public:
    // Holds a reference, not a copy: the target must outlive this device, and nothing here creates
    // or destroys it.
    explicit ForwardingGfxDevice(Platform::GfxDevice& target) : m_target(target) {}

    // The target fills in the error text, so a failed creation reports the real device's reason.
    bool Create(const Platform::GfxPresentParameters& params, std::string& error) override
    {
        return m_target.Create(params, error);
    }
    bool Reset(const Platform::GfxPresentParameters& params) override { return m_target.Reset(params); }
    Platform::GfxDeviceState TestCooperativeLevel() override { return m_target.TestCooperativeLevel(); }
    void GetDesktopSize(int& width, int& height) override { m_target.GetDesktopSize(width, height); }
    bool MakeCurrent() override { return m_target.MakeCurrent(); }
    void ReleaseCurrent() override { m_target.ReleaseCurrent(); }
    void Clear(uint32_t argb, float depth) override { m_target.Clear(argb, depth); }
    void Present() override { m_target.Present(); }

    void SetCulling(bool enabled) override { m_target.SetCulling(enabled); }
    void SetLighting(bool enabled) override { m_target.SetLighting(enabled); }
    void SetDepthTest(bool enabled) override { m_target.SetDepthTest(enabled); }
    void SetDepthWrite(bool enabled) override { m_target.SetDepthWrite(enabled); }
    void SetAlphaTest(bool enabled, int reference) override { m_target.SetAlphaTest(enabled, reference); }
    void SetFogEnable(bool enabled) override { m_target.SetFogEnable(enabled); }
    void SetLinearFog(float start, float end, uint32_t argb) override { m_target.SetLinearFog(start, end, argb); }
    void SetAlphaBlend(bool enabled) override { m_target.SetAlphaBlend(enabled); }
    void SetBlendFactors(Platform::GfxBlendFactor source, Platform::GfxBlendFactor destination) override
    {
        m_target.SetBlendFactors(source, destination);
    }
    void SetViewport(const Platform::GfxViewport& viewport) override { m_target.SetViewport(viewport); }
    void SetTransform(Platform::GfxTransform which, const float* matrix16) override
    {
        m_target.SetTransform(which, matrix16);
    }

    // The target's handle is returned untouched and later passed back unchanged to UpdateTexture,
    // SetTexture and ReleaseTexture.
    Platform::GfxTexture CreateTexture(int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        return m_target.CreateTexture(width, height, hasAlpha, pixels);
    }
    bool UpdateTexture(
        Platform::GfxTexture texture, int width, int height, bool hasAlpha, const uint8_t* pixels) override
    {
        return m_target.UpdateTexture(texture, width, height, hasAlpha, pixels);
    }
    void ReleaseTexture(Platform::GfxTexture texture) override { m_target.ReleaseTexture(texture); }
    void SetTexture(Platform::GfxTexture texture) override { m_target.SetTexture(texture); }
    void SetTextureFilter(Platform::GfxFilter filter) override { m_target.SetTextureFilter(filter); }
    void SetTextureAddress(Platform::GfxAddress address) override { m_target.SetTextureAddress(address); }
    void SetTextureColorOp(Platform::GfxColorOp op) override { m_target.SetTextureColorOp(op); }

    void DrawPrimitiveUP(
        Platform::GfxPrimitive primitive, const Platform::GfxVertex* vertices, int vertexCount) override
    {
        m_target.DrawPrimitiveUP(primitive, vertices, vertexCount);
    }
    // Vertex buffers work the same way, so LiveVertexBufferCount counts the target's buffers,
    // including any made through other devices that share it.
    Platform::GfxBuffer CreateVertexBuffer(int vertexCount) override
    {
        return m_target.CreateVertexBuffer(vertexCount);
    }
    void UploadVertexBuffer(
        Platform::GfxBuffer buffer, const Platform::GfxVertex* vertices, int vertexCount) override
    {
        m_target.UploadVertexBuffer(buffer, vertices, vertexCount);
    }
    void DrawVertexBuffer(
        Platform::GfxBuffer buffer, Platform::GfxPrimitive primitive, int firstVertex, int vertexCount) override
    {
        m_target.DrawVertexBuffer(buffer, primitive, firstVertex, vertexCount);
    }
    void ReleaseVertexBuffer(Platform::GfxBuffer buffer) override { m_target.ReleaseVertexBuffer(buffer); }
    int LiveVertexBufferCount() const override { return m_target.LiveVertexBufferCount(); }

    // The target writes the pixels into the caller's vector, and the result is the target's
    // success.
    bool ReadBackBuffer(int x, int y, int width, int height, std::vector<uint8_t>& pixels) override
    {
        return m_target.ReadBackBuffer(x, y, width, height, pixels);
    }
    // Counters and cuts are read from the target, so forwarding devices that share one target all
    // report the same last frame, not only their own calls.
    int DrawCallsOfLastFrame() const override { return m_target.DrawCallsOfLastFrame(); }
    void SetDrawingCuts(bool enabled) override { m_target.SetDrawingCuts(enabled); }
    Platform::GfxFrameCuts CutsOfLastFrame() const override { return m_target.CutsOfLastFrame(); }
    void SetCheckingKeptFrames(bool enabled) override { m_target.SetCheckingKeptFrames(enabled); }
    void SetKeepingFramesOnWindow(bool enabled) override { m_target.SetKeepingFramesOnWindow(enabled); }
    // The watch number comes from the target and is passed back unchanged by UncoveredSince,
    // CanTakeBackDrawsSince and TakeBackDrawsSince.
    int WatchWindowCover() override { return m_target.WatchWindowCover(); }
    bool UncoveredSince(int watch, std::vector<Platform::GfxRect>& uncovered) const override
    {
        return m_target.UncoveredSince(watch, uncovered);
    }
    bool CanTakeBackDrawsSince(int watch) const override { return m_target.CanTakeBackDrawsSince(watch); }
    bool TakeBackDrawsSince(int watch) override { return m_target.TakeBackDrawsSince(watch); }
    void KeepDrawsWithin(const std::vector<Platform::GfxRect>& region) override { m_target.KeepDrawsWithin(region); }

protected:
    // Lets a derived device call the real device directly, past its own overrides, for example to
    // count a call and then forward it.
    Platform::GfxDevice& Target() const { return m_target; }

private:
    // Bound once at construction and never rebound.
    Platform::GfxDevice& m_target;
};

} // namespace TestSupport
