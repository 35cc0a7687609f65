/*
 * Wraps an owned XvfbDesktop, built with the flag true, and forwards each call to it, so
 * benchmarks never include its Xlib-facing header.
 */
#include "bench/game/virtual_desktop.h"

#include "tests/support/xvfb_desktop.h"

VirtualDesktop::VirtualDesktop(int width, int height)
    : m_desktop(std::make_unique<XvfbDesktop>(width, height, true))
{
}

// Defaulted here, where XvfbDesktop is a complete type, so the unique_ptr can delete it.
VirtualDesktop::~VirtualDesktop() = default;

std::string VirtualDesktop::Missing()
{
    return XvfbDesktop::Missing(true);
}

bool VirtualDesktop::Started() const
{
    return m_desktop->Started();
}

std::string VirtualDesktop::Name() const
{
    return m_desktop->Name();
}
