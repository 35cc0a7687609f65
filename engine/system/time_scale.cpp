/*
 * Keeps the factors as text, so the label shows them exactly as listed, and parses the chosen one
 * on each GetFactor call. OnKey moves the index and Draw shows it.
 */
#include "engine/system/time_scale.h"

#include "engine/core/conversions.h"
#include "engine/core/global_order.h"

namespace {

TimeScaleControl g_timeScale AQN_GLOBAL(TimeScaleControl);

} // namespace

TimeScaleControl::TimeScaleControl()
    : m_choices { "1.0", "0.5", "0.3", "0.2", "0.1", "3.0", "10.0", "30.0", "100.0" }
    , m_fontName("arial")
{
}

float TimeScaleControl::GetFactor() const
{
    return ValueOf(m_current);
}

float TimeScaleControl::ValueOf(size_t index) const
{
    return ParseFixedFloat(m_choices[index]);
}

void TimeScaleControl::OnKey(int keyCode)
{
    // Each key skips the factors of the other key's direction; 1.0 belongs
    // to both, so every cycle passes through it.
    if (keyCode == kKeyPause) {
        // Example: from 0.1 (index 4), Pause steps over 3.0 through 100.0 and stops at 1.0 (index
        // 0). Index 0 satisfies both loops, so neither loop runs forever.
        do {
            m_current = (m_current + 1) % m_choices.size();
        } while (ValueOf(m_current) > 1.0f);
    } else if (keyCode == kKeyScrollLock) {
        do {
            m_current = (m_current + 1) % m_choices.size();
        } while (ValueOf(m_current) < 1.0f);
    }
}

void TimeScaleControl::Draw(ITextPrinter& printer) const
{
    // Index 0 is the normal 1.0, which gets no label.
    if (m_current == 0) {
        return;
    }
    printer.BindFont(m_fontName);
    printer.PrintString(
        790, 500, "time scale " + m_choices[m_current], 1.0f, ITextPrinter::AlignRight, false);
}

TimeScaleControl& GetTimeScaleControl()
{
    return g_timeScale;
}
