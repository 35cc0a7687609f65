#pragma once

#include <string>

// What the engine's small on-screen labels need of text drawing: a font
// chosen by name and one line printed at a point of the 800x600 screen.
class ITextPrinter {
public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    virtual ~ITextPrinter() = default;
    virtual void BindFont(const std::string& name) = 0;
    virtual void PrintString(
        int x, int y, const std::string& text, float scale, int alignment, bool centreVertically)
        = 0;
};
