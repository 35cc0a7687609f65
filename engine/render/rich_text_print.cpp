/*
 * Prints a block of laid-out rich-text lines through the printer. It first places the first line's
 * y using the vertical mode and the block's total scaled height. Then, line by line, it shifts x
 * for the alignment and prints each word in its own colour and font. After each word x moves by
 * the word's scaled width, and after each line y moves down by the next line's scaled height.
 */
#include "engine/render/rich_text_print.h"

#include "engine/render/rich_text.h"

void PrintRichTextLines(IRichTextPrinter& printer, const Point& start, const std::vector<RichTextLine>& lines,
    int verticalMode, int horizontalAlignment)
{
    if (lines.empty()) {
        return;
    }
    // Y grows upward here, so later lines are reached by subtracting. Example: two lines of height
    // 20 at scale 1 give a total of 40. Mode 0 starts at start.y - 20, modes 1 and 2 both at
    // start.y + 20, and the second line lands 20 lower.
    float total = 0.0f;
    for (const RichTextLine& line : lines) {
        total += static_cast<float>(line.lineHeight) * line.scale;
    }
    const float firstHeight = static_cast<float>(lines[0].lineHeight) * lines[0].scale;
    int y = start.y;
    if (verticalMode == 0) {
        y -= static_cast<int>(firstHeight);
    } else if (verticalMode == 1) {
        y += static_cast<int>(total * 0.5f);
    } else if (verticalMode == 2) {
        y += static_cast<int>(total - firstHeight);
    }

    for (size_t n = 0; n < lines.size(); ++n) {
        const RichTextLine& line = lines[n];
        int x = start.x;
        if (horizontalAlignment == 2) {
            x -= line.lineWidth / 2;
        } else if (horizontalAlignment == 1) {
            x -= line.lineWidth;
        }
        for (const RichTextWord& word : line.words) {
            Color colour = line.colour;
            if (word.hasColour) {
                colour = word.colour;
                colour.a = LerpByte(0, word.colour.a, static_cast<float>(line.colour.a) / 255.0f);
            }
            printer.PushColor(colour);
            printer.BindFont(word.hasFont ? word.fontName : line.fontName);
            printer.PrintString(x, y, word.text, line.scale, ITextPrinter::AlignLeft, verticalMode == 1);
            printer.PopColor();
            // The width comes from the font just bound and is unscaled, so it is multiplied by the
            // line's scale to match the printed string.
            x += static_cast<int>(static_cast<float>(printer.GetTextWidth(word.text)) * line.scale);
        }
        if (n + 1 < lines.size()) {
            y -= static_cast<int>(static_cast<float>(lines[n + 1].lineHeight) * lines[n + 1].scale);
        }
    }
}
