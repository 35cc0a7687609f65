#include "screens/hi_scores.h"

#include "effects/particle_effect.h"
#include "engine/core/conversions.h"
#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "gui/controls/control_services.h"
#include "gui/controls/hand_button.h"
#include "gui/layer_services.h"
#include "gui/text_table.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr float kRowSpeed = 1.4f;
constexpr float kGlideSpeed = 0.57f;
constexpr float kGlideTop = 420.0f;
constexpr float kGlideBottom = 150.0f;
constexpr float kHiScoresHalfPi = 1.5707963f;
// Points kept clear between two columns of a row.
constexpr float kColumnGap = 8.0f;
// The height between two rows' lines.
constexpr float kRowPitch = 30.0f;

// The scale that makes a text of that width fit a room of twice that half
// width about its centre; never above 1.
float FitScale(int width, float half)
{
    return width > 0 && 2.0f * half < static_cast<float>(width) ? std::max(0.0f, 2.0f * half) / static_cast<float>(width)
                                                              : 1.0f;
}

// A name as it is printed in its column: one line, or two when that lets
// it be larger, at one scale for both.
struct NameLines {
    std::string first;
    std::string second; // empty for a name on one line
    float scale = 1.0f;
};

bool IsBlank(char c)
{
    return c == ' ';
}

std::string Trimmed(const std::string& text, size_t begin, size_t end)
{
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Of the places a text may be parted at, in order, the one that leaves its
// two sides most even (the first of equals). `unevenness` (the left side's
// width less the right side's) grows from one place to the next, so the
// places are searched by halves: a name read from a saved game may be long.
template <class Unevenness> size_t MostEven(const std::vector<size_t>& places, const Unevenness& unevenness)
{
    size_t low = 0;
    size_t high = places.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (unevenness(places[middle]) >= 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low == places.size()) {
        return places.back();
    }
    if (low > 0 && -unevenness(places[low - 1]) <= unevenness(places[low])) {
        return places[low - 1];
    }
    return places[low];
}

// The two lines of a name: parted at the space nearest its middle, else
// (one long word) in its middle; the middle is measured in the font, so
// the two lines come out as even as the name allows. Empty when the name
// has fewer than two letters to part.
std::pair<std::string, std::string> BreakName(
    const RenderDevice& device, const std::string& name, const std::string& font)
{
    const std::string text = Trimmed(name, 0, name.size());
    if (text.size() < 2) {
        return {};
    }
    std::vector<size_t> spaces;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (IsBlank(text[i])) {
            spaces.push_back(i);
        }
    }
    if (!spaces.empty()) {
        const size_t at = MostEven(spaces, [&](size_t i) {
            return device.GetTextWidthInFont(Trimmed(text, 0, i), font)
                - device.GetTextWidthInFont(Trimmed(text, i + 1, text.size()), font);
        });
        return { Trimmed(text, 0, at), Trimmed(text, at + 1, text.size()) };
    }
    std::vector<size_t> letters;
    for (size_t i = 1; i < text.size(); ++i) {
        letters.push_back(i);
    }
    const size_t at = MostEven(letters, [&](size_t i) {
        return device.GetTextWidthInFont(text.substr(0, i), font)
            - device.GetTextWidthInFont(text.substr(i), font);
    });
    return { text.substr(0, at), text.substr(at) };
}

// A name in a column that wide: on one line at full size when it fits;
// otherwise on two lines, one above the other within a row's pitch, when
// that prints it larger than one line shrunk to the column would.
NameLines FitName(
    const RenderDevice& device, const std::string& name, const std::string& font, float width, float pitch)
{
    NameLines lines;
    lines.first = name;
    lines.scale = FitScale(device.GetTextWidthInFont(name, font), 0.5f * width);
    const int height = device.GetFontHeight(font);
    if (lines.scale >= 1.0f || height <= 0) {
        return lines;
    }
    const std::pair<std::string, std::string> parts = BreakName(device, name, font);
    if (parts.first.empty() || parts.second.empty()) {
        return lines;
    }
    const int widest = std::max(
        device.GetTextWidthInFont(parts.first, font), device.GetTextWidthInFont(parts.second, font));
    const float twoLines
        = std::min(FitScale(widest, 0.5f * width), pitch / (2.0f * static_cast<float>(height)));
    if (twoLines > lines.scale) {
        lines.first = parts.first;
        lines.second = parts.second;
        lines.scale = twoLines;
    }
    return lines;
}

} // namespace

HiScores::HiScores(const std::string& name, const tinyxml2::XMLElement* element) : Widget(name)
{
    m_background = GUI::LookUpLayerTexture("#HiScoresBackGround");
    if (m_background != nullptr) {
        m_background->SetFilter(kLinearFilter);
    }
    std::string titleId = "HiScores";
    if (const tinyxml2::XMLElement* text = element != nullptr ? element->FirstChildElement("Text") : nullptr) {
        ReadXmlString(text, "name", titleId);
        if (const tinyxml2::XMLElement* position = text->FirstChildElement("position")) {
            m_titlePos.ReadXml(position);
        }
    }
    m_title = TextTable::GetText(titleId);
    m_cycleWord = TextTable::GetText("Cycle");
    m_buttons.Add(new HandButtonSimple("Ok", this, 402, 90, GUI::LookUpLayerTexture("#HiScoresOkNormal"),
        GUI::LookUpLayerTexture("#HiScoresOkActive"), GUI::LookUpLayerTexture("#HiScoresOkPressed"), nullptr));
}

HiScores::~HiScores()
{
    m_group.Destroy();
}

HiScoreRow HiScores::MakeRow(int place, const HiScoresElem& entry)
{
    HiScoreRow row;
    row.pos = Point(40, 310 - static_cast<int>(kRowPitch) * (place - 1));
    row.appear = -0.5f - 0.25f * static_cast<float>(place - 1);
    row.name = entry.name;
    const int stage = entry.stage >= 1 && entry.stage <= 7 ? entry.stage : 1;
    row.progress = TextTable::GetText("Country" + ToString(stage)) + " - " + TextTable::GetText("Round") + " "
        + ToString(std::max(1, entry.round));
    row.cycle = ToString(entry.cycle);
    row.score = ToString(entry.score);
    return row;
}

void HiScores::Start()
{
    m_rows.clear();
    for (int place = 1; place <= kRows; ++place) {
        // Places past the table are not asked for: the game state's lookup
        // reports them as missing.
        if (static_cast<size_t>(place) <= gameInfo.hiScores.size()) {
            m_rows.push_back(MakeRow(place, gameInfo.getHiScoresLine(place)));
        } else {
            HiScoreRow row = MakeRow(place, HiScoresElem());
            row.empty = true;
            m_rows.push_back(row);
        }
    }
    m_finished = false;
    m_effectTime = -0.25f;
    GUI::PlayControlSample("HighScores");
}

void HiScores::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    if (publisher == "Start") {
        Start();
    } else if (publisher == "Clear") {
        m_rows.clear();
        m_group.KillAll();
        m_glide = ParticleEffectHandle();
    } else if (publisher == "Finish") {
        ShowAll();
    }
}

void HiScores::ShowAll()
{
    for (HiScoreRow& row : m_rows) {
        row.appear = 2.0f;
    }
    m_finished = true;
}

bool HiScores::MouseDown(const Point& p)
{
    if (!m_rows.empty()) {
        m_buttons.MouseDown(p);
    }
    return false;
}

void HiScores::MouseUp(const Point& p)
{
    if (!m_rows.empty()) {
        m_buttons.MouseUp(p);
    }
}

void HiScores::MouseMove(const Point& p)
{
    if (!m_rows.empty()) {
        m_buttons.MouseMove(p);
    }
}

void HiScores::Update(float dt)
{
    m_buttons.Update(dt);
    if (m_finished) {
        return;
    }
    bool all = true;
    for (HiScoreRow& row : m_rows) {
        if (row.appear < 1.0f) {
            row.appear += kRowSpeed * dt;
            all = false;
        } else {
            row.appear = std::min(2.0f, row.appear + dt);
        }
    }
    m_effectTime += kGlideSpeed * dt;
    if (m_effectTime > 0.0f && m_effectTime <= 1.0f) {
        if (!m_glide.IsRunning()) {
            m_glide = Core::effectObserver.CreateEffect(&m_group, "HiScores");
            if (ParticleEffect* effect = m_glide.Get()) {
                effect->posX = 400.0f;
                effect->posY = 440.0f;
                effect->Reset();
            }
        }
        if (ParticleEffect* effect = m_glide.Get()) {
            effect->posY = kGlideTop + (kGlideBottom - kGlideTop) * m_effectTime;
        }
    } else if (m_effectTime > 1.0f && m_glide.IsRunning()) {
        if (ParticleEffect* effect = m_glide.Get()) {
            effect->Finish();
        }
        m_glide = ParticleEffectHandle();
    }
    if (all) {
        ShowAll();
    }
}

void HiScores::Draw()
{
    RenderDevice& device = g_renderDevice;
    device.PushColor(GetColor());
    if (m_background != nullptr) {
        m_background->Bind();
        m_background->Draw(
            Point(400 - m_background->GetPictureWidth() / 2, 300 - m_background->GetPictureHeight() / 2));
    }
    device.BindFont("NamePanel");
    device.PrintString(m_titlePos, m_title, 1.0f, 2, false);
    m_buttons.Draw(Point(0, 0), 1.0f);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].appear >= 0.0f) {
            DrawRow(static_cast<int>(i) + 1, m_rows[i]);
        }
    }
    m_group.DrawAll();
    device.PopColor();
}

void HiScores::DrawRow(int place, const HiScoreRow& row) const
{
    RenderDevice& device = g_renderDevice;
    device.PushAlpha(1.0f - std::cos(kHiScoresHalfPi * std::min(row.appear, 1.0f)));
    device.PushMatrix();
    device.Translate(88.0f, 110.0f, 0.0f);
    const Point& p = row.pos;
    device.BindFont("TextInPanel17");
    device.PrintString(p, ToString(place), 1.0f, 2, false);
    if (!row.empty) {
        // A country line or a name wider than the room between its
        // neighbours is printed smaller about its own centre, so that it
        // covers neither the place, nor the next column: a player's name
        // may be as long as the new-player box takes.
        const std::string cycle = m_cycleWord + " " + row.cycle;
        const float placeHalf = 0.5f * static_cast<float>(device.GetTextWidthInFont(ToString(place), "TextInPanel17"));
        const float cycleHalf = 0.5f * static_cast<float>(device.GetTextWidthInFont(cycle, "TextInPanel17"));
        const float progressScale
            = FitScale(device.GetTextWidthInFont(row.progress, "TextInPanel17"), 370.0f - cycleHalf - kColumnGap - 245.0f);
        const float progressHalf
            = 0.5f * progressScale * static_cast<float>(device.GetTextWidthInFont(row.progress, "TextInPanel17"));
        const float nameHalf = std::min(100.0f - placeHalf - kColumnGap, 245.0f - progressHalf - kColumnGap - 100.0f);
        // A text grows upwards from where it is printed: a smaller one is
        // raised by half the height it lost, so that it stays centred on
        // its row's line.
        const auto raised = [&](const std::string& font, float scale) {
            return static_cast<int>(std::lround(0.5f * (1.0f - scale) * static_cast<float>(device.GetFontHeight(font))));
        };
        const NameLines name = FitName(device, row.name, "HiScore", 2.0f * nameHalf, kRowPitch);
        device.BindFont("HiScore");
        if (name.second.empty()) {
            device.PrintString(
                p + Point(100, -3 + raised("HiScore", name.scale)), name.first, name.scale, 2, false);
        } else {
            // One line above the other about the line a full-size name is
            // centred on, both within the row's pitch.
            const int middle = -3 + device.GetFontHeight("HiScore") / 2;
            const float lineHeight = name.scale * static_cast<float>(device.GetFontHeight("HiScore"));
            device.PrintString(p + Point(100, middle), name.first, name.scale, 2, false);
            device.PrintString(p + Point(100, middle - static_cast<int>(std::ceil(lineHeight))), name.second,
                name.scale, 2, false);
        }
        device.BindFont("TextInPanel17");
        device.PrintString(
            p + Point(245, raised("TextInPanel17", progressScale)), row.progress, progressScale, 2, false);
        device.PrintString(p + Point(370, 0), cycle, 1.0f, 2, false);
        device.BindFont("HiScore");
        device.PrintString(p + Point(490, -3), row.score, 1.0f, 2, false);
    }
    device.PopMatrix();
    device.PopAlpha();
}
