/*
 * Adapts a RenderDevice to the IRichTextPrinter interface. Each override forwards its arguments
 * unchanged to the device call of the same name, and the printer keeps no state besides the device
 * reference.
 */
#pragma once

#include "engine/render/render_device.h"
#include "engine/render/rich_text_print.h"

// Prints through a render device's fonts: what the engine's labels
// (ITextPrinter) and formatted lines (IRichTextPrinter) draw with.
class DeviceTextPrinter : public IRichTextPrinter {
public:
    // It holds a reference, by default to g_renderDevice, so the device must outlive the printer.
    explicit DeviceTextPrinter(RenderDevice& device = g_renderDevice)
        : m_device(device)
    {
    }

    void BindFont(const std::string& name) override { m_device.BindFont(name); }
    void PrintString(
        int x, int y, const std::string& text, float scale, int alignment, bool centreVertically) override
    {
        m_device.PrintString(x, y, text, scale, alignment, centreVertically);
    }
    void PushColor(const Color& colour) override { m_device.PushColor(colour); }
    void PopColor() override { m_device.PopColor(); }
    int GetTextWidth(const std::string& text) override { return m_device.GetTextWidth(text); }

private:
    RenderDevice& m_device;
};
