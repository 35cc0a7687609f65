#pragma once

#include "engine/core/value_types.h"
#include "engine/system/text_printer.h"

#include <string>
#include <vector>

struct RichTextLine;

// What printing formatted lines needs of the drawing device besides binding a
// font and printing a string: the colour stack and the width of a text in
// the bound font.
class IRichTextPrinter : public ITextPrinter {
public:
    virtual void PushColor(const Color& colour) = 0;
    virtual void PopColor() = 0;
    virtual int GetTextWidth(const std::string& text) = 0;
};

// Prints laid-out lines word by word, each in its own font and colour (a
// word's own colour has its alpha scaled by the line's alpha).
//
// Vertical mode 0: the start point is the top of the block; 1: the block is
// centred on it (and every word is centred on its line); 2: the start point
// is the bottom of the block. Horizontal alignment 0 left, 1 right, 2 centre
// (by half the unscaled line width).
void PrintRichTextLines(IRichTextPrinter& printer, const Point& start, const std::vector<RichTextLine>& lines,
    int verticalMode, int horizontalAlignment);
