/*
 * Keeps the loaded fonts' tables in a map keyed by name and answers formatted text's measuring
 * questions through IFontMetrics, passing a known font's DeviceFont on to the glyph functions. A
 * process-wide pointer holds the installed IFontMetrics. When none is installed, GetFontMetrics
 * falls back to a NoFonts object that answers 0 to everything.
 */
#include "engine/render/font_table.h"

#include "engine/render/text_variables.h"

namespace {

class NoFonts : public IFontMetrics {
public:
    int GetFontHeight(const std::string&) const override { return 0; }
    int GetSpaceWidth(const std::string&) const override { return 0; }
    int GetTextWidthInFont(const std::string&, const std::string&) const override { return 0; }
};

// Plain data, so it is set before any constructor runs.
const IFontMetrics* s_metrics = nullptr;

} // namespace

bool FontTable::Add(const std::string& name, const DeviceFont& font)
{
    // emplace never overwrites: for a name already present the map stays as it is and .second is
    // false.
    return m_fonts.emplace(name, font).second;
}

const DeviceFont* FontTable::Find(const std::string& name) const
{
    auto it = m_fonts.find(name);
    // The pointer addresses a map node, which stays put while other fonts are added; Clear
    // invalidates it.
    return it == m_fonts.end() ? nullptr : &it->second;
}

int FontTable::GetFontHeight(const std::string& font) const
{
    const DeviceFont* record = Find(font);
    return record != nullptr ? record->baselineHeight : 0;
}

int FontTable::GetSpaceWidth(const std::string& font) const
{
    const DeviceFont* record = Find(font);
    // Truncates after adding the track: an advance of 8 with a track of 1.5 gives 9.
    return record != nullptr ? static_cast<int>(static_cast<float>(record->spaceAdvance) + record->track) : 0;
}

int FontTable::GetTextWidthInFont(const std::string& text, const std::string& font) const
{
    const DeviceFont* record = Find(font);
    return record != nullptr ? MeasureTextWidth(*record, text, GetTextVariables()) : 0;
}

void FontTable::GetGlyphRects(const std::string& text, const std::string& font, std::vector<GlyphRect>& rects) const
{
    if (const DeviceFont* record = Find(font)) {
        AppendGlyphRects(*record, text, rects);
    }
}

void FontTable::WrapText(
    int maxWidth, const std::string& font, const std::string& text, std::vector<std::string>& lines) const
{
    // The qualified call reaches the free WrapText rather than this member. An empty text in an
    // unknown font adds no line.
    const DeviceFont* record = Find(font);
    if (record != nullptr) {
        ::WrapText(*record, maxWidth, text, lines);
    } else if (!text.empty()) {
        lines.push_back(text);
    }
}

void SetFontMetrics(const IFontMetrics* metrics)
{
    s_metrics = metrics;
}

const IFontMetrics& GetFontMetrics()
{
    static const NoFonts noFonts;
    return s_metrics != nullptr ? *s_metrics : noFonts;
}
