/*
 * Animates lines of text that appear by burning in. Each named line waits until its showTime,
 * burns for startTime seconds, then stays shown. Lines come either from a formatted text entry
 * ("FromText") with staggered "SetEffect" ranges, or from "String" elements with their own
 * positions. While a line burns, DrawLine fills the device's glyph buffer and sets each glyph's
 * alpha from the burn's progress, moving flame effects from the owner's particle group along the
 * burning edges. StringBoom instead fades the whole line in. Update advances every line and sets
 * allDone once every active line is done; effects start only after SetOwner has given the lines a
 * group.
 */
#include "effects/burning_string.h"

#include "effects/effect_observer.h"
#include "effects/particle_effect.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/render_device.h"
#include "engine/render/rich_text.h"
#include "engine/sound/sound_system.h"
#include "engine/system/log.h"
#include "gui/text_table.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kLogTitle = "BurningString";

// A burst or a flame of the line's group at the point, started there.
ParticleEffectHandle StartEffectAt(ParticleEffectGroup* group, const std::string& name, float x, float y)
{
    // Without an owner group nothing starts and an empty handle is returned, so the line simply
    // has no flame.
    if (group == nullptr) {
        return ParticleEffectHandle();
    }
    ParticleEffectHandle handle = group->StartEffect(name);
    if (ParticleEffect* effect = handle.Get()) {
        effect->posX = x;
        effect->posY = y;
        effect->Reset();
    }
    return handle;
}

void KillFlame(ParticleEffectHandle& flame)
{
    // Marks the effect dead at once. The handle is then emptied, so a later move, finish or kill
    // through it does nothing.
    if (ParticleEffect* effect = flame.Get()) {
        effect->dead = true;
    }
    flame = ParticleEffectHandle();
}

void FinishFlame(ParticleEffectHandle& flame)
{
    // Unlike KillFlame, this asks the effect to finish instead of marking it dead; the handle is
    // dropped either way.
    if (ParticleEffect* effect = flame.Get()) {
        effect->Finish();
    }
    flame = ParticleEffectHandle();
}

void MoveFlame(const ParticleEffectHandle& flame, float x, float y)
{
    if (ParticleEffect* effect = flame.Get()) {
        effect->posX = x;
        effect->posY = y;
    }
}

bool Flames(const EffectText& line)
{
    // Only these two modes carry flames; StringBoom and any other mode start none.
    return line.startMode == EffectText::CenterBurn || line.startMode == EffectText::RightBurn;
}

void SetGlyphAlpha(GlyphBuffer& buffer, int glyph, int alpha)
{
    // Alpha goes in the top byte over white, so 128 gives 0x80FFFFFF. The value is clamped first,
    // so 300 counts as 255.
    const uint32_t colour = (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
    // Every vertex of the glyph gets the colour, so the whole glyph fades evenly.
    for (int k = 0; k < GlyphBuffer::kVerticesPerGlyph; ++k) {
        buffer.vertices[static_cast<size_t>(glyph * GlyphBuffer::kVerticesPerGlyph + k)].color = colour;
    }
}

float GlyphLeft(const GlyphBuffer& buffer, int glyph)
{
    // The x of the glyph's first vertex is taken as its left edge and the second's as its right,
    // unscaled: callers multiply by the line's scale.
    return buffer.vertices[static_cast<size_t>(glyph * GlyphBuffer::kVerticesPerGlyph)].x;
}

float GlyphRight(const GlyphBuffer& buffer, int glyph)
{
    return buffer.vertices[static_cast<size_t>(glyph * GlyphBuffer::kVerticesPerGlyph + 1)].x;
}

int StartModeOf(const std::string& name, int otherwise)
{
    if (name == "CenterBurn") {
        return EffectText::CenterBurn;
    }
    if (name == "RightBurn") {
        return EffectText::RightBurn;
    }
    if (name == "StringBoom") {
        return EffectText::StringBoom;
    }
    return otherwise;
}

void UpdateLine(EffectText& line, float dt)
{
    // Shown and inactive lines are left alone, so their time stops.
    if (!line.active || line.state == EffectText::Shown) {
        return;
    }
    line.time += dt;
    if (line.state == EffectText::Waiting) {
        // While waiting, time counts up to showTime. At that moment the burn starts and time
        // restarts at 0, so startTime measures the burn alone.
        if (line.time < line.showTime) {
            return;
        }
        // The burn point is the text's centre whatever the alignment. With x 100 and width 80,
        // left-aligned (0) gives 140, right-aligned (1) gives 60 and centred keeps 100.
        float burnX = line.x;
        if (line.align == 0) {
            burnX = line.x + line.width / 2.0f;
        } else if (line.align == 1) {
            burnX = line.x - line.width / 2.0f;
        }
        const float burnY = line.y + line.height / 2.0f;
        line.time = 0.0f;
        line.state = EffectText::Burning;
        if (line.hasStartEffect) {
            // The start effect's handle is not kept: it is never moved or finished from here.
            StartEffectAt(line.group, line.startEffect, burnX, burnY);
        }
        if (line.hasStartSound) {
            Sound::g_soundSystem.PlaySample(line.startSound);
        }
        // Both flames start at the burn point; RevealFromTheMiddle then moves them out to the
        // edges.
        if (Flames(line)) {
            if (line.hasRightFlame) {
                line.rightFlameEffect = StartEffectAt(line.group, line.rightFlame, burnX, burnY);
            }
            if (line.hasLeftFlame) {
                line.leftFlameEffect = StartEffectAt(line.group, line.leftFlame, burnX, burnY);
            }
        }
        return;
    }
    // Once a burning line's time reaches startTime, its flames are finished and it is shown in
    // full and done.
    if (line.time >= line.startTime) {
        line.time = 0.0f;
        if (Flames(line)) {
            FinishFlame(line.rightFlameEffect);
            FinishFlame(line.leftFlameEffect);
        }
        line.state = EffectText::Shown;
        line.done = true;
    }
}

// The first glyphs opaque, the one at the burning edge partly, the rest
// not yet.
void RevealFromTheLeft(GlyphBuffer& buffer, float progress)
{
    // With 10 glyphs and progress 0.35, the edge is 3.5: glyphs 0 to 2 are opaque, glyph 3 is at
    // 127 and glyphs 4 to 9 are hidden. At progress 1 every glyph is opaque.
    const int n = buffer.glyphCount;
    const float edge = progress * static_cast<float>(n);
    const int revealed = static_cast<int>(edge);
    for (int g = 0; g < n; ++g) {
        int alpha = 0;
        if (g < revealed) {
            alpha = 255;
        } else if (g == revealed) {
            alpha = static_cast<int>((edge - static_cast<float>(revealed)) * 255.0f);
        }
        SetGlyphAlpha(buffer, g, alpha);
    }
}

// From the middle glyph outwards both ways, the flames riding on the
// partly revealed glyph at each edge.
void RevealFromTheMiddle(EffectText& line, GlyphBuffer& buffer, float progress)
{
    const int n = buffer.glyphCount;
    // With 9 glyphs, a is 4. Progress 0.6 gives reach 2.4, m 2 and o 0.4: glyphs 2 to 5 are
    // opaque, glyphs 1 and 6 are at alpha 102 and the rest are hidden.
    const int a = n / 2;
    const float reach = progress * static_cast<float>(a);
    const int m = static_cast<int>(reach);
    const float o = reach - static_cast<float>(m);
    for (int g = 0; g < n; ++g) {
        const bool revealed = (g >= a && g < a + m) || (g >= a - m && g < a);
        SetGlyphAlpha(buffer, g, revealed ? 255 : 0);
    }
    // A flame sits at the line's left edge plus a glyph x times scale. The left edge depends on
    // alignment: centred (2) is x - width/2, right (1) is x - width, anything else is x.
    float left = line.x;
    if (line.align == 2) {
        left = line.x - line.width / 2.0f;
    } else if (line.align == 1) {
        left = line.x - line.width;
    }
    const float flameY = line.y + line.height / 2.0f;
    const int rightEdge = a + m;
    // Once the reveal reaches either end there is no edge glyph on that side, and that flame is no
    // longer moved.
    if (rightEdge < n) {
        SetGlyphAlpha(buffer, rightEdge, static_cast<int>(o * 255.0f));
        const float from = GlyphLeft(buffer, rightEdge);
        const float across = GlyphRight(buffer, rightEdge) - from;
        // The right flame rides o of the way across its glyph from the left. With o 0.4 on a glyph
        // spanning 30 to 40 at scale 1, it sits at left + 34.
        MoveFlame(line.rightFlameEffect, left + (from + o * across) * line.scale, flameY);
    }
    // The left edge glyph is revealed from its right side, so its flame moves leftwards from that
    // glyph's right x.
    const int leftEdge = a - m - 1;
    if (leftEdge >= 0) {
        SetGlyphAlpha(buffer, leftEdge, static_cast<int>(o * 255.0f));
        const float from = GlyphRight(buffer, leftEdge);
        const float across = from - GlyphLeft(buffer, leftEdge);
        MoveFlame(line.leftFlameEffect, left + (from - o * across) * line.scale, flameY);
    }
}

void DrawLine(EffectText& line)
{
    // A waiting line draws nothing.
    if (!line.active || line.state == EffectText::Waiting) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    device.BindFont(line.font);
    // The buffer is filled from the text on every draw, and the reveal below writes its alphas
    // into it before printing.
    device.FillStringBuffer(line.text);
    const int x = static_cast<int>(line.x);
    const int y = static_cast<int>(line.y);
    if (line.state == EffectText::Shown) {
        // A shown line prints the buffer as filled, with no reveal.
        device.PrintStringBuffer(x, y, line.scale, line.align, false);
        return;
    }
    // A line that burns in no time shows whole: the share of the burn is
    // never the 0 / 0 that would pick no glyph.
    const float progress = line.startTime > 0.0f ? std::clamp(line.time / line.startTime, 0.0f, 1.0f) : 1.0f;
    GlyphBuffer& buffer = device.GetGlyphBuffer();
    switch (line.startMode) {
    case EffectText::RightBurn:
        RevealFromTheLeft(buffer, progress);
        break;
    case EffectText::CenterBurn:
        RevealFromTheMiddle(line, buffer, progress);
        break;
    case EffectText::StringBoom:
        // StringBoom fades the whole string through the device colour, so progress 0.5 gives about
        // half alpha. The colour is then set back to opaque white for later drawing.
        device.SetColor(Color(255, 255, 255, LerpClampedInt(0, 255, progress)));
        device.PrintString(x, y, line.text, line.scale, line.align, false);
        device.SetColor(Color(255, 255, 255, 255));
        return;
    // Any other mode prints the buffer without changing its alphas.
    default:
        break;
    }
    device.PrintStringBuffer(x, y, line.scale, line.align, false);
}

} // namespace

void EffectText::SetText(const std::string& newText)
{
    // Width and height are measured in font, so the font must be set before the text; both loaders
    // set it first.
    text = newText;
    width = static_cast<float>(g_renderDevice.GetTextWidthInFont(text, font));
    height = static_cast<float>(g_renderDevice.GetFontHeight(font));
}

void BurningString::Load(const tinyxml2::XMLElement* element)
{
    // The old lines' flames are killed before the lines are cleared, so none is left running
    // without its line.
    for (auto& [name, line] : lines) {
        KillFlame(line.rightFlameEffect);
        KillFlame(line.leftFlameEffect);
    }
    lines.clear();
    if (element == nullptr) {
        return;
    }
    // A "FromText" child takes precedence, and "String" children are then ignored.
    if (const tinyxml2::XMLElement* fromText = element->FirstChildElement("FromText")) {
        LoadFromText(fromText);
    } else {
        LoadStrings(element);
    }
}

void BurningString::LoadFromText(const tinyxml2::XMLElement* fromText)
{
    std::string textName;
    ReadXmlString(fromText, "textName", textName);
    const RichText* text = TextTable::GetFormattedText(textName);
    if (text == nullptr) {
        LogError(kLogTitle, "No formatted text \"" + textName + "\": the burning string has no lines");
        return;
    }
    const std::vector<RichTextLine>& textLines = text->GetLines();
    const auto lineStep = [](const RichTextLine& textLine) {
        return static_cast<int>(static_cast<float>(textLine.lineHeight) * textLine.scale);
    };
    // Lines stack downwards from minus the first line's step, each next line one of its own steps
    // further. Two lines of height 20 at scale 1 sit at -20 and -40.
    int y = textLines.empty() ? 0 : -lineStep(textLines[0]);
    for (size_t i = 0; i < textLines.size(); ++i) {
        EffectText line;
        line.y = static_cast<float>(y);
        line.font = textLines[i].fontName;
        line.SetText(text->GetLineText(i));
        // Lines from a text are centred (align 2) and named String1, String2 and so on.
        line.align = 2;
        lines["String" + std::to_string(i + 1)] = line;
        y -= i + 1 < textLines.size() ? lineStep(textLines[i + 1]) : 0;
    }

    // count runs across all SetEffect elements, so each later range continues the stagger.
    int count = 0;
    for (const tinyxml2::XMLElement* effect = fromText->FirstChildElement("SetEffect"); effect != nullptr;
         effect = effect->NextSiblingElement("SetEffect")) {
        int from = 0;
        int to = 0;
        float showTime = 0.0f;
        float startTime = 0.0f;
        float startFactor = 0.0f;
        std::string leftFlame;
        std::string rightFlame;
        std::string startEffect;
        std::string startSound;
        std::string startMode;
        ReadXmlInt(effect, "from", from);
        ReadXmlInt(effect, "to", to);
        ReadXmlFloat(effect, "showTime", showTime);
        ReadXmlFloat(effect, "startTime", startTime);
        ReadXmlFloat(effect, "startFactor", startFactor);
        ReadXmlString(effect, "leftFlame", leftFlame);
        ReadXmlString(effect, "rightFlame", rightFlame);
        ReadXmlString(effect, "startEffect", startEffect);
        // Only a present startSound sets a sound; otherwise a line keeps whatever sound it had.
        const bool hasSound = ReadXmlString(effect, "startSound", startSound);
        ReadXmlString(effect, "startMode", startMode);
        // The range from..to is inclusive, and a from greater than to touches no line.
        for (int n = from; n <= to; ++n) {
            auto found = lines.find("String" + std::to_string(n));
            if (found == lines.end()) {
                return; // a line that is not there ends every later range too
            }
            EffectText& line = found->second;
            // Each line starts startFactor after the one before: showTime 1 and startFactor 0.5
            // give 1, 1.5 and 2 for three lines. A following SetEffect's first line then gets 1.5
            // plus its own showTime.
            line.showTime = static_cast<float>(count) * startFactor + showTime;
            line.startTime = startTime;
            if (hasSound) {
                line.hasStartSound = true;
                line.startSound = startSound;
            }
            // CenterBurn takes both flames, RightBurn only the right one, and StringBoom only the
            // start effect. Any other mode leaves the line's mode and flames as they were.
            if (startMode == "CenterBurn") {
                line.startMode = EffectText::CenterBurn;
                line.hasStartEffect = false;
                line.hasLeftFlame = true;
                line.leftFlame = leftFlame;
                line.hasRightFlame = true;
                line.rightFlame = rightFlame;
            } else if (startMode == "RightBurn") {
                line.startMode = EffectText::RightBurn;
                line.hasRightFlame = true;
                line.rightFlame = rightFlame;
                line.hasLeftFlame = false;
                line.hasStartEffect = false;
            } else if (startMode == "StringBoom") {
                line.startMode = EffectText::StringBoom;
                line.hasLeftFlame = false;
                line.hasRightFlame = false;
                line.hasStartEffect = true;
                line.startEffect = startEffect;
            }
            ++count;
        }
    }
}

void BurningString::LoadStrings(const tinyxml2::XMLElement* element)
{
    for (const tinyxml2::XMLElement* child = element->FirstChildElement("String"); child != nullptr;
         child = child->NextSiblingElement("String")) {
        std::string name;
        // A String without a name is skipped, and a repeated name replaces the earlier line.
        if (!ReadXmlString(child, "name", name)) {
            continue;
        }
        EffectText line;
        ReadXmlFloat(child, "x", line.x);
        ReadXmlFloat(child, "y", line.y);
        // The font is read before the value, so SetText measures in it.
        ReadXmlString(child, "font", line.font);
        std::string value;
        ReadXmlString(child, "value", value);
        line.SetText(value);
        ReadXmlFloat(child, "startTime", line.startTime);
        ReadXmlFloat(child, "showTime", line.showTime);
        // Each effect is used only when its attribute is present.
        line.hasLeftFlame = ReadXmlString(child, "leftFlame", line.leftFlame);
        line.hasRightFlame = ReadXmlString(child, "rightFlame", line.rightFlame);
        line.hasStartEffect = ReadXmlString(child, "startEffect", line.startEffect);
        line.hasStartSound = ReadXmlString(child, "startSound", line.startSound);
        std::string mode;
        if (ReadXmlString(child, "startMode", mode)) {
            // The mode then drops the flames it does not use: RightBurn drops the left one and
            // StringBoom drops both, while CenterBurn or an unknown mode keeps what was read.
            line.startMode = StartModeOf(mode, line.startMode);
            if (mode == "RightBurn") {
                line.hasLeftFlame = false;
            } else if (mode == "StringBoom") {
                line.hasLeftFlame = false;
                line.hasRightFlame = false;
            }
        }
        std::string align;
        // An unknown or missing align keeps the line's default.
        if (ReadXmlString(child, "align", align)) {
            if (align == "Center") {
                line.align = 2;
            } else if (align == "Right") {
                line.align = 1;
            } else if (align == "Left") {
                line.align = 0;
            }
        }
        lines[name] = line;
    }
}

void BurningString::SetOwner(ParticleEffectGroup* group)
{
    // Load builds new lines, so this has to be called again after each Load for those lines to
    // have the group.
    for (auto& [name, line] : lines) {
        line.group = group;
    }
}

void BurningString::Reset()
{
    // Each line goes back to waiting from time 0 with its flames killed at once, so the whole
    // sequence can run again from the start.
    allDone = false;
    for (auto& [name, line] : lines) {
        line.state = EffectText::Waiting;
        line.time = 0.0f;
        line.done = false;
        KillFlame(line.rightFlameEffect);
        KillFlame(line.leftFlameEffect);
    }
}

void BurningString::FinishAll()
{
    // Every line jumps straight to shown, and its flames are finished rather than killed.
    allDone = true;
    for (auto& [name, line] : lines) {
        FinishFlame(line.rightFlameEffect);
        FinishFlame(line.leftFlameEffect);
        line.time = 0.0f;
        line.state = EffectText::Shown;
        line.done = true;
    }
}

void BurningString::Update(float dt)
{
    // allDone is true only when every active line is done, so with no lines, or none active, it is
    // true at once.
    bool done = true;
    for (auto& [name, line] : lines) {
        UpdateLine(line, dt);
        if (line.active && !line.done) {
            done = false;
        }
    }
    allDone = done;
}

void BurningString::DrawItems()
{
    for (auto& [name, line] : lines) {
        DrawLine(line);
    }
}
