/*
 * Reads flags from runs of XML siblings and draws each one as a waving cloth. ReadFlagRun reads
 * the attributes both kinds share through ReadFlag, then a lambda for each kind sets or reads
 * more, and the flag is kept only when every read succeeded. Draw builds the cloth as `rows` quads
 * hanging from the fixing point, each quad's lower corners being the previous quad's upper ones.
 * It draws the night picture in grey shades, then the day picture tinted by the day colour. The
 * phase drives all motion, and rain widens it.
 */
#include "countries/elements/waving_flag.h"

#include "countries/background_file.h"
#include "effects/rain.h"
#include "engine/core/math_utils.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Country {

namespace {

constexpr float kFlagPi = 3.1415925f;
// The file counts the fixing point's y from the top.
constexpr int kFlagTop = 599;

uint8_t Byte(float value)
{
    // Clamps before the cast: -3 gives 0 and 300 gives 255, so a colour byte never wraps.
    return static_cast<uint8_t>(std::min(255, std::max(0, static_cast<int>(value))));
}

Color Grey(float g)
{
    const uint8_t v = Byte(g * 255.0f);
    return Color(v, v, v, 255);
}

Color Scaled(const Color& day, float g)
{
    // Only the red, green and blue bytes are shaded, and the day colour's alpha is kept: r 200 at
    // shade 0.5 gives 100.
    return Color(Byte(day.r * g), Byte(day.g * g), Byte(day.b * g), day.a);
}

bool ReadFlag(const tinyxml2::XMLElement* e, const DataPlace& at, WavingFlag& flag)
{
    std::string dayId;
    std::string nightId;
    // `&& whole` stands on the right, so every read is still tried after one fails; the ids are
    // read as strings only to compare them.
    bool whole = at.Read(e, "texDay", dayId);
    whole = at.Read(e, "texNight", nightId) && whole;
    whole = at.ReadPicture(e, "texDay", flag.dayPicture, true) && whole;
    whole = at.ReadPicture(e, "texNight", flag.nightPicture, true) && whole;
    whole = at.Read(e, "amp1", flag.amp1) && whole;
    whole = at.Read(e, "amp2", flag.amp2) && whole;
    whole = at.Read(e, "Shade", flag.shade) && whole;
    whole = at.Read(e, "timeScale", flag.timeScale) && whole;
    whole = at.ReadPoint(e, "Position", flag.x, flag.y) && whole;
    // A Position y of 100 becomes 599 − 100 = 499.
    flag.y = kFlagTop - flag.y;
    // With one picture, Draw draws only the night picture.
    flag.onePicture = dayId == nightId;
    return whole;
}

template <class Finish>
std::vector<WavingFlag> ReadFlagRun(const tinyxml2::XMLElement* first, const DataPlace& place, Finish finish)
{
    std::vector<WavingFlag> flags;
    int number = 1;
    // Siblings are matched by first's tag, and number also counts flags that are left out.
    for (const tinyxml2::XMLElement* e = first; e != nullptr; e = e->NextSiblingElement(first->Name()), ++number) {
        const DataPlace at = place.Below(first->Name(), number);
        WavingFlag flag;
        bool whole = ReadFlag(e, at, flag);
        // finish runs even when ReadFlag failed, so its own reads still take place.
        whole = finish(e, at, flag) && whole;
        if (whole) {
            flags.push_back(flag);
        }
    }
    return flags;
}

} // namespace

void WavingFlag::Draw(const Color& day) const
{
    // Sizes come from the day picture, or from the night one when the day picture is missing; the
    // other picture is drawn with the same sizes.
    const RectangleTexture* sized = dayPicture != nullptr ? dayPicture : nightPicture;
    if (sized == nullptr || sized->GetTextureWidth() <= 0 || sized->GetTextureHeight() <= 0) {
        return;
    }
    const float P = phase;
    const float w = static_cast<float>(sized->GetPictureWidth());
    const float h = static_cast<float>(sized->GetPictureHeight());
    const float th = static_cast<float>(sized->GetTextureHeight());
    // u1 and the v values cover only the picture's part of the texture: a 200-wide picture in a
    // 256-wide texture gives u1 about 0.78.
    const float u1 = w / static_cast<float>(sized->GetTextureWidth());
    const float n = static_cast<float>(rows);
    float a1 = std::sin(P * 0.8f) * 0.25f + amp1;
    float a2 = std::sin(P * 1.1f + 0.3f) * 0.25f + amp2;
    // slant stays between 0 and 0.5 pixels per row.
    float slant = std::sin(std::sin(P * 0.3f) * 2.0f + P * 0.7f) * std::sin(P * 0.5f) * 0.25f + 0.25f;
    const float r = rain.intensity;
    // Rain adds rainGrowth × intensity × amplitude: amp1 4 at intensity 0.5 with rainGrowth 2
    // gains 4, and slant grows by 30% for each unit of intensity.
    if (r != 0.0f) {
        a1 += rainGrowth * r * amp1;
        a2 += rainGrowth * r * amp2;
        slant += slant * 0.3f * r;
    }
    // The factor before π lies between 2 and 4, so k × n spans 2π to 4π: one to two whole waves
    // along the cloth.
    const float k = (std::sin(P * 1.4f + 0.4f) * std::sin(P) + 3.0f) * kFlagPi / n;
    RenderDevice& device = g_renderDevice;
    device.PushMatrix();
    device.Translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    float s = 0.0f;
    float lowerLeftY = 0.0f;
    float lowerRightY = 0.0f;
    const float rise = static_cast<float>(freeEdgeRise);
    for (int i = 1; i <= rows; ++i) {
        const int j = i - 1;
        const float fi = static_cast<float>(i);
        const float fj = static_cast<float>(j);
        // fa and fb ramp the wave over the first three rows: edges 0, 1, 2 and 3 get 0, 1/3, 2/3
        // and 1, so the fixed edge stays still.
        const float fa = j < 3 ? fj / 3.0f : 1.0f;
        const float fb = j < 3 ? fi / 3.0f : 1.0f;
        const float xa = std::sin(k * fj - 10.0f * P) * a1 * fa;
        const float xb = std::sin(k * fi - 10.0f * P) * a1 * fb;
        float leftLower = xa + std::sin(k * fj + 13.0f * P + 2.0f * fj) * 0.5f * fa;
        float leftUpper = xb + std::sin(k * fi + 13.0f * P + 2.0f * fi) * 0.5f * fb;
        float rightLower = xa + w + std::sin(k * fj + 15.0f * P + 3.0f + 2.0f * fj) * 0.5f * fa;
        float rightUpper = xb + w + std::sin(k * fi + 15.0f * P + 3.0f + 2.0f * fi) * 0.5f * fb;
        const float yb = std::sin(k * fi - 7.0f * P) * a2 * fb + fi * h / n;
        const float leftUpperY = yb + std::sin(k * fi + 11.0f * P + 2.0f * fi) * 0.5f * fb + 0.25f;
        const float rightUpperY = yb + std::sin(k * fi + 5.0f * P + 2.0f + 2.0f * fi) * 0.5f * fb + 0.25f;
        // s adds up the slant row by row; lower corners take the previous total and upper ones the
        // new total, so neighbouring quads share their edges.
        leftLower += s;
        rightLower += s;
        s += slant;
        leftUpper += s;
        rightUpper += s;
        // The cloth hangs down; its free edge hangs `rise` higher.
        const glm::vec3 corners[4] = {
            glm::vec3(leftLower, -lowerLeftY, 0.0f),
            glm::vec3(rightLower, rise - lowerRightY, 0.0f),
            glm::vec3(leftUpper, -leftUpperY, 0.0f),
            glm::vec3(rightUpper, rise - rightUpperY, 0.0f),
        };
        // The shade equals `shade` at the fixed edge and swings by (1 − shade) with the folds; a
        // shade of 1 gives no shading.
        const float ga = shade - (1.0f - shade) * std::sin(k * fj + 5.0f * P + 2.0f) * fa;
        const float gb = shade - (1.0f - shade) * std::sin(k * fi + 5.0f * P + 2.0f) * fb;
        const float v0 = fj * h / n / th;
        const float v1 = fi * h / n / th;
        if (nightPicture != nullptr) {
            nightPicture->Bind();
            const Color colours[4] = { Grey(ga), Grey(gb), Grey(ga), Grey(gb) };
            device.DrawQuad(corners, colours, 0.0f, u1, v0, v1);
        }
        if (!onePicture && dayPicture != nullptr) {
            dayPicture->Bind();
            const Color colours[4] = { Scaled(day, ga), Scaled(day, gb), Scaled(day, ga), Scaled(day, gb) };
            device.DrawQuad(corners, colours, 0.0f, u1, v0, v1);
        }
        // The next quad's lower edge takes this quad's upper y, so rows join without gaps; the
        // first row starts at 0.
        lowerLeftY = leftUpperY;
        lowerRightY = rightUpperY;
    }
    device.PopMatrix();
    device.SetColor(Color::White());
}

std::vector<WavingFlag> ReadWavingFlags(const tinyxml2::XMLElement* first, const DataPlace& place)
{
    if (first == nullptr) {
        return {};
    }
    return ReadFlagRun(first, place, [](const tinyxml2::XMLElement*, const DataPlace&, WavingFlag&) { return true; });
}

std::vector<WavingFlag> ReadTroyFlags(const tinyxml2::XMLElement* first, const DataPlace& place)
{
    if (first == nullptr) {
        return {};
    }
    return ReadFlagRun(first, place, [](const tinyxml2::XMLElement* e, const DataPlace& at, WavingFlag& flag) {
        flag.rows = 24;
        flag.rainGrowth = 2.0f;
        flag.onePicture = false;
        flag.phase = RandomFloat(20.0f);
        // x2 only completes the read; Position2's y becomes freeEdgeRise.
        int x2 = 0;
        return at.ReadPoint(e, "Position2", x2, flag.freeEdgeRise);
    });
}

} // namespace Country
