#pragma once

// A private X desktop (Xvfb with openbox) for a benchmark whose own headers
// cannot meet Xlib's (both name a type Font).
#include <memory>
#include <string>

class XvfbDesktop;

class VirtualDesktop {
public:
    VirtualDesktop(int width, int height);
    ~VirtualDesktop();

    // Why the desktop cannot be had here; empty when it can.
    static std::string Missing();
    bool Started() const;
    // ":<number>", for DISPLAY.
    std::string Name() const;

private:
    std::unique_ptr<XvfbDesktop> m_desktop;
};
