// The device's fonts: the font table, binding, the glyph buffer and printing
// plain and formatted text.
#include "engine/render/render_device.h"

#include "engine/render/device_text_printer.h"
#include "engine/render/font.h"
#include "engine/render/rich_text_print.h"
#include "engine/render/text_variables.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"

// The font is first turned into a device font, which is then stored under the font's name; whether
// it was added is whatever the table's Add reports.
bool RenderDevice::AddFont(const Font& font)
{
    return m_fonts.Add(font.GetName(), BuildDeviceFont(font));
}

void RenderDevice::ClearFonts()
{
    // The bound pointer is cleared first so that it never points into an entry the table has just
    // dropped.
    m_boundFont = nullptr;
    m_fonts.Clear();
}

const DeviceFont& RenderDevice::GetBoundFont() const
{
    // With nothing bound, callers get a default-constructed font instead of a null reference, so
    // measuring and filling glyphs still have a font to read.
    static const DeviceFont noFont;
    return m_boundFont != nullptr ? *m_boundFont : noFont;
}

const ::Texture* RenderDevice::BindFontTexture(const std::string& name, bool alpha)
{
    const char* title = alpha ? "Ошибка BindFontAlpha" : "Ошибка BindFont";
    // The lookup result is bound even when it fails, so after a failed bind m_boundFont is null
    // and GetBoundFont yields the empty font.
    m_boundFont = m_fonts.Find(name);
    if (m_boundFont == nullptr) {
        // Nothing is added for the name, so a later AddFont of it still
        // takes.
        LogDrawError(title, "Не загружен шрифт " + name + "!");
        return nullptr;
    }
    const ::Texture* texture = m_boundFont->texture.get();
    // A texture that exists but is not uploaded is logged and still bound; only a missing texture
    // falls back to m_emptyTexture.
    if (texture == nullptr || !IsUploaded(*texture)) {
        LogDrawError(title, "Не вызван Upload для шрифта " + name + "!");
    }
    if (texture == nullptr) {
        SetTexture(m_emptyTexture);
    } else if (alpha) {
        BindAlpha(*texture);
    } else {
        Bind(*texture);
    }
    return texture;
}

const ::Texture* RenderDevice::BindFont(const std::string& name)
{
    return BindFontTexture(name, false);
}

const ::Texture* RenderDevice::BindFontAlpha(const std::string& name)
{
    return BindFontTexture(name, true);
}

int RenderDevice::GetTextWidth(const std::string& text) const
{
    return MeasureTextWidth(GetBoundFont(), text, GetTextVariables());
}

void RenderDevice::FillStringBuffer(const std::string& text)
{
    FillGlyphBuffer(GetBoundFont(), text, m_color, m_glyphs);
}

void RenderDevice::DrawGlyphBuffer(const TextOrigin& origin, float scale)
{
    // The caller's matrix mode is saved and the world transform pushed, so drawing leaves both as
    // they were.
    const int mode = m_matrixMode;
    SetMatrixMode(World);
    PushMatrix();
    // An operation multiplied on later acts first, so the glyphs are scaled about their own origin
    // and then moved to the origin point.
    Translate(origin.x, origin.y, 0.0f);
    Scale(scale, scale, 1.0f);
    // Without a graphics backend or with an empty buffer nothing is drawn, but the push and pop
    // still stay balanced.
    if (m_gfx && m_glyphs.glyphCount > 0) {
        m_gfx->DrawPrimitiveUP(Platform::GfxPrimitive::TriangleList, m_glyphs.vertices.data(),
            m_glyphs.glyphCount * GlyphBuffer::kVerticesPerGlyph);
    }
    PopMatrix();
    SetMatrixMode(mode);
}

void RenderDevice::PrintString(
    int x, int y, const std::string& text, float scale, int alignment, bool centreVertically)
{
    FillStringBuffer(text);
    // The buffer is refilled from the bound font and the current colour before drawing, and its
    // pen width feeds the alignment.
    DrawGlyphBuffer(PrintStringOrigin(x, y, scale, alignment, centreVertically, m_glyphs.penWidth,
                        GetBoundFont().baselineHeight),
        scale);
}

void RenderDevice::PrintStringBuffer(int x, int y, float scale, int alignment, bool centreVertically)
{
    // Draws whatever the last FillStringBuffer or PrintString left in the buffer; the pen width
    // used for alignment comes from that same fill.
    DrawGlyphBuffer(PrintStringBufferOrigin(x, y, scale, alignment, centreVertically, m_glyphs.penWidth,
                        GetBoundFont().baselineHeight),
        scale);
}

void RenderDevice::PrintLines(
    const Point& start, const std::vector<RichTextLine>& lines, int verticalMode, int horizontalAlignment)
{
    // Line layout is left to the shared rich-text printer, which works through this device.
    DeviceTextPrinter printer(*this);
    PrintRichTextLines(printer, start, lines, verticalMode, horizontalAlignment);
}
