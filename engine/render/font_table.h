#pragma once

#include "engine/render/font_glyphs.h"

#include <map>
#include <string>
#include <vector>

// What formatted text needs to know of the fonts to lay itself out. Unknown
// fonts measure 0.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    // The font's baseline height, equal to its line height.
    virtual int GetFontHeight(const std::string& font) const = 0;
    // Space advance plus track, truncated.
    virtual int GetSpaceWidth(const std::string& font) const = 0;
    // MeasureTextWidth with the installed text variables.
    virtual int GetTextWidthInFont(const std::string& text, const std::string& font) const = 0;
};

// The loaded fonts by name.
class FontTable : public IFontMetrics {
public:
    // Adds a font's tables under its name. A name already in the table keeps
    // its first font: false.
    bool Add(const std::string& name, const DeviceFont& font);
    // Null for a name that is not in the table.
    const DeviceFont* Find(const std::string& name) const;
    size_t Size() const { return m_fonts.size(); }
    void Clear() { m_fonts.clear(); }

    int GetFontHeight(const std::string& font) const override;
    int GetSpaceWidth(const std::string& font) const override;
    int GetTextWidthInFont(const std::string& text, const std::string& font) const override;

    // AppendGlyphRects in the named font; nothing for an unknown font.
    void GetGlyphRects(const std::string& text, const std::string& font, std::vector<GlyphRect>& rects) const;
    // WrapText in the named font. An unknown font has no widths to break by:
    // the text stays one line.
    void WrapText(
        int maxWidth, const std::string& font, const std::string& text, std::vector<std::string>& lines) const;

private:
    std::map<std::string, DeviceFont> m_fonts;
};

// The fonts formatted text measures with; installed once at start-up by the
// owner of the font table. Until then (or after null) every font measures 0.
void SetFontMetrics(const IFontMetrics* metrics);
const IFontMetrics& GetFontMetrics();
