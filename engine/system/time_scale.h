#pragma once

#include "engine/system/text_printer.h"
#include "platform/window_messages.h"

#include <string>
#include <vector>

// A developer aid: a factor by which the frame loop multiplies every frame
// time. Pause steps through the slow-downs (1.0, 0.5, 0.3, 0.2, 0.1) and
// Scroll Lock through the speed-ups (1.0, 3.0, 10.0, 30.0, 100.0); a factor
// other than 1.0 is shown on screen.
class TimeScaleControl {
public:
    static constexpr int kKeyPause = Platform::VirtualKey::Pause;
    static constexpr int kKeyScrollLock = Platform::VirtualKey::ScrollLock;

    TimeScaleControl();

    float GetFactor() const;
    void OnKey(int keyCode);
    void Draw(ITextPrinter& printer) const;

private:
    float ValueOf(size_t index) const;

    std::vector<std::string> m_choices;
    size_t m_current = 0;
    std::string m_fontName;
};

// The program's one time-scale control.
TimeScaleControl& GetTimeScaleControl();
