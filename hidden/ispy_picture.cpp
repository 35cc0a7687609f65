/*
 * Reads a level's "picture" elements into textures that are placed, turned and scaled, and answers
 * drawing and hit questions about them. Read checks the element and logs missing or bad values
 * through PictureFaults. It fills the attribute map, then derives the lower-left corner and the
 * cosine and sine of the angle. Draw, HitTest, MayHitNear and SetPivot all rely on these derived
 * fields agreeing with the centre, the zoom and the angle. ISpyPictureList runs Read over each
 * "picture" child of "objects" in file order and keeps only the pictures it accepts.
 */
#include "hidden/ispy_picture.h"

#include "engine/core/math_utils.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"
#include "hidden/ispy_resources.h"

#include <tinyxml2.h>

#include <cmath>

namespace {

// The turn of the hit test and the pivot in radians, with this value of pi.
constexpr float kPictureTurnPi = 3.1415925f;
const Color kHighlightTint(0, 255, 0, 255);

// Digits without leading zeros ("0" for none left).
std::string WithoutLeadingZeros(const std::string& digits)
{
    // An empty or all-zero run has no other digit, so it becomes "0"; for example "007" gives "7"
    // and "000" gives "0".
    const size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// The decimal text of a run of digits plus a small number, of any length.
std::string AddToDigits(const std::string& digits, int add)
{
    std::string sum = WithoutLeadingZeros(digits);
    int carry = add;
    // Adds from the last digit and stops once carry is 0, for example "98" plus 4: 8+4=12 writes
    // '2' with carry 1, then 9+1=10 writes '0' with carry 1, and the leftover "1" is put in front,
    // giving "102".
    for (size_t i = sum.size(); i-- > 0 && carry > 0;) {
        const int value = (sum[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    return carry > 0 ? std::to_string(carry) + sum : sum;
}

// The decimal text of a run of digits minus one, of any length.
std::string DigitsMinusOne(const std::string& digits)
{
    std::string value = WithoutLeadingZeros(digits);
    // Zero has nothing to borrow from, so it gives "-1" directly.
    if (value == "0") {
        return "-1";
    }
    size_t i = value.size() - 1;
    // Trailing zeros turn into 9 while borrowing. The loop stops at a non-zero digit, which exists
    // because the value is not "0" once leading zeros are gone. For example "100" becomes "099",
    // then "99".
    while (value[i] == '0') {
        value[i--] = '9';
    }
    --value[i];
    return WithoutLeadingZeros(value);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for any character that is not a hexadecimal digit, so the caller can reject the text.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// What a picture lacks or has wrong, said in one line when it is read.
class PictureFaults {
public:
    // Names are joined with ", " so that each picture gives at most one line for missing
    // attributes and one for bad ones.
    void Missing(const char* name) { Add(missing, name); }
    void Bad(const std::string& what) { Add(bad, what); }
    void Report(const std::string& source, const std::string& objectId) const
    {
        if (!missing.empty()) {
            LogError(source, "picture " + objectId + " lacks " + missing
                    + ": read as 0 position and angle, zoom 1, alpha 255, white, not enabled, not visible");
        }
        if (!bad.empty()) {
            LogError(source, "picture " + objectId + ": " + bad);
        }
    }

private:
    static void Add(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }

    std::string missing;
    std::string bad;
};

void ReadNumber(const tinyxml2::XMLElement& element, const char* name, float fallback, float& target,
    PictureFaults& faults)
{
    // The target starts at the fallback; a value that is read but is not finite is logged and set
    // back to the fallback.
    target = fallback;
    if (!ReadXmlFloat(&element, name, target)) {
        faults.Missing(name);
    } else if (!std::isfinite(target)) {
        faults.Bad(std::string(name) + " is not a finite number, read as " + std::to_string(fallback));
        target = fallback;
    }
}

} // namespace

bool DeriveArtefactElement(const std::string& objectId, const std::string& prefix, std::string& artefact,
    std::string& element)
{
    // The shortest id that can match has four characters, such as "a1e2"; anything shorter, or not
    // starting with 'a', is rejected at once.
    if (objectId.size() < 4 || objectId[0] != 'a') {
        return false;
    }
    size_t pos = 1;
    while (pos < objectId.size() && IsDigit(objectId[pos])) {
        ++pos;
    }
    const size_t artefactEnd = pos;
    // Needs at least one artefact digit, followed directly by an 'e'.
    if (artefactEnd == 1 || pos >= objectId.size() || objectId[pos] != 'e') {
        return false;
    }
    ++pos;
    const size_t elementStart = pos;
    while (pos < objectId.size() && IsDigit(objectId[pos])) {
        ++pos;
    }
    // Needs at least one element digit and nothing after the digits.
    if (pos == elementStart || pos != objectId.size()) {
        return false;
    }
    // The digits are worked on as text, so long runs cannot overflow; for example "a12e3" with
    // prefix P gives artefact P + "16" and element "2".
    artefact = prefix + AddToDigits(objectId.substr(1, artefactEnd - 1), 4);
    element = DigitsMinusOne(objectId.substr(elementStart));
    return true;
}

Point RoundToScreen(const FPoint& p)
{
    // Clamps to ±1e9 before rounding, so huge or infinite coordinates reach Round inside the int
    // range.
    const auto held = [](float v) { return v > 1.0e9f ? 1.0e9f : (v < -1.0e9f ? -1.0e9f : v); };
    return Point(Round(held(p.x)), Round(held(p.y)));
}

bool ParseTint(const std::string& text, Color& color)
{
    // The first character is never examined; for example "#FF8000" gives red 255, green 128 and
    // blue 0, and alpha is always 255.
    if (text.size() != 7) {
        return false;
    }
    int channels[3];
    for (int c = 0; c < 3; ++c) {
        const int high = HexValue(text[static_cast<size_t>(1 + 2 * c)]);
        const int low = HexValue(text[static_cast<size_t>(2 + 2 * c)]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[c] = high * 16 + low;
    }
    color = Color(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
        static_cast<uint8_t>(channels[2]), 255);
    return true;
}

std::unique_ptr<ISpyPicture> ISpyPicture::Read(const tinyxml2::XMLElement& element, const ISpyResources& resources,
    const std::string& artPrefix, const std::string& source)
{
    std::string objectId;
    // Without an id the picture cannot be named in the log, so the element's line number
    // identifies it instead.
    if (!ReadXmlString(&element, "objectId", objectId)) {
        LogError(source, "a picture without \"objectId\" is left out (line " + std::to_string(element.GetLineNum())
                + ")");
        return nullptr;
    }
    std::string textureId;
    const bool hasTexture = ReadXmlString(&element, "textureId", textureId);
    // The texture is looked up only when an id is present; a null texture in either case drops the
    // picture.
    RectangleTexture* texture = hasTexture ? resources.GetTexture(textureId) : nullptr;
    if (texture == nullptr) {
        LogError(source, "picture " + objectId + " is left out: "
                + (hasTexture ? "its texture " + textureId + " is not among the level's textures"
                              : std::string("it has no \"textureId\"")));
        return nullptr;
    }

    // Built with new because the constructor is private, which std::make_unique could not call.
    std::unique_ptr<ISpyPicture> picture(new ISpyPicture());
    ISpyPicture& p = *picture;
    p.m_texture = texture;
    PictureFaults faults;
    ReadNumber(element, "x", 0.0f, p.m_x, faults);
    ReadNumber(element, "y", 0.0f, p.m_y, faults);
    ReadNumber(element, "angle", 0.0f, p.m_angle, faults);
    ReadNumber(element, "xZoom", 1.0f, p.m_xZoom, faults);
    ReadNumber(element, "yZoom", 1.0f, p.m_yZoom, faults);
    // A zoom of 0 is logged but kept; HitTest and MayHitNear test for it rather than divide by it.
    if (p.m_xZoom == 0.0f || p.m_yZoom == 0.0f) {
        faults.Bad("a zoom of 0 draws nothing and is never hit");
    }
    std::string tint;
    if (!ReadXmlString(&element, "color", tint)) {
        faults.Missing("color");
    } else if (!ParseTint(tint, p.m_color)) {
        faults.Bad("the color \"" + tint + "\" is not a character and six hexadecimal digits, read as white");
    }
    int alpha = 255;
    if (!ReadXmlInt(&element, "alpha", alpha)) {
        faults.Missing("alpha");
    }
    // The file gives alpha on a 0 to 255 scale and it is stored as a fraction: 255 becomes 1.0 and
    // 128 becomes about 0.502.
    p.m_alpha = static_cast<float>(alpha) / 255.0f;
    // The picture's own attributes go in first, so "attributes" cannot
    // change them.
    for (const char* flag : { "enabled", "visible" }) {
        std::string value = "false";
        if (!ReadXmlString(&element, flag, value)) {
            faults.Missing(flag);
        }
        // The file's "enabled" and "visible" are stored under the keys "isEnabled" and
        // "isVisible".
        p.m_attributes.emplace(std::string(flag) == "enabled" ? "isEnabled" : "isVisible", value);
    }
    p.m_attributes.emplace("objectId", objectId);
    if (const tinyxml2::XMLElement* attributes = element.FirstChildElement("attributes")) {
        for (const tinyxml2::XMLAttribute* a = attributes->FirstAttribute(); a != nullptr; a = a->Next()) {
            // emplace does not overwrite, so entries in "attributes" whose keys are already
            // present are ignored.
            p.m_attributes.emplace(a->Name(), a->Value());
        }
    }
    std::string artefact;
    std::string index;
    // The pair is derived only when the file gives no "idArtefact"; an explicit one wins, and
    // "nElement" is then only whatever the file supplies.
    if (!p.HasAttribute("idArtefact") && DeriveArtefactElement(objectId, artPrefix, artefact, index)) {
        p.m_attributes.emplace("idArtefact", artefact);
        p.m_attributes.emplace("nElement", index);
    }
    // Reported after every value has been read, so each picture logs at most two lines.
    faults.Report(source, objectId);

    // Integer halves, as the corner has always been placed.
    const Rect size = texture->GetRect();
    // Uses integer division for the half size: a texture 101 wide centred at x 200 gives a left of
    // 150, not 149.5.
    p.m_left = p.m_x - static_cast<float>(size.width / 2);
    p.m_bottom = p.m_y - static_cast<float>(size.height / 2);
    // Degrees to radians; the cosine and sine are computed once here, since the angle is not
    // changed afterwards.
    const float radians = p.m_angle * kPictureTurnPi / 180.0f;
    p.m_cos = std::cos(radians);
    p.m_sin = std::sin(radians);
    return picture;
}

const std::string& ISpyPicture::GetAttribute(const std::string& name) const
{
    static const std::string none;
    const auto found = m_attributes.find(name);
    return found != m_attributes.end() ? found->second : none;
}

void ISpyPicture::Draw(bool highlight) const
{
    DrawTransformed(highlight, FPoint(m_left, m_bottom), m_xZoom, m_yZoom, 0.0f, m_color);
}

void ISpyPicture::DrawTransformed(bool highlight, const FPoint& corner, float scaleX, float scaleY,
    float extraAngle, const Color& color) const
{
    // The pivot keeps its offset from the corner, so a moved corner moves the pivot with it; with
    // the picture's own corner, the pivot is (m_x, m_y).
    const float pivotX = m_x + corner.x - m_left;
    const float pivotY = m_y + corner.y - m_bottom;
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    // Scaled, then turned, about the pivot. Written as one scaling between
    // the two moves, which is the same transform as moving back by the
    // pivot divided by the scale, without the division a zoom of 0 would
    // make.
    device.Translate(pivotX, pivotY, 0.0f);
    device.Rotate(0.0f, 0.0f, 1.0f, m_angle + extraAngle);
    device.Scale(scaleX, scaleY, 1.0f);
    device.Translate(-pivotX, -pivotY, 0.0f);
    // Each push is undone in reverse order, so the device's alpha, colour and matrix stacks end as
    // they were found.
    device.PushAlpha(m_alpha);
    device.PushColor(highlight ? kHighlightTint : color);
    m_texture->Bind();
    m_texture->DrawAt(corner.x, corner.y);
    device.PopColor();
    device.PopAlpha();
    // The pop is made with the world stack selected, the same stack the push used.
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

void ISpyPicture::DrawSweep(float t, int kind) const
{
    constexpr int kSweepStrips = 24;
    // For kind 2 the band runs 3t−1, from −1 at t=0 to 2 at t=1. Other kinds rise as 4t−1 to 1 at
    // t=0.5, then fall as 3−4t back to −1 at t=1. For example, t=0.25 gives −0.25 for kind 2 and 0
    // for the others.
    const float band = kind == 2 ? 3.0f * t - 1.0f : (t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t);
    RenderDevice& device = g_renderDevice;
    device.SetMatrixMode(RenderDevice::World);
    device.PushMatrix();
    device.Translate(m_left, m_bottom, 0.0f);
    m_texture->Bind();
    device.DrawBlickStrip(static_cast<float>(m_texture->GetPictureWidth()),
        static_cast<float>(m_texture->GetPictureHeight()), static_cast<float>(m_texture->GetTextureWidth()),
        static_cast<float>(m_texture->GetTextureHeight()), kSweepStrips, band, 255.0f);
    device.SetMatrixMode(RenderDevice::World);
    device.PopMatrix();
}

FPoint ISpyPicture::ToLocal(float px, float py) const
{
    const float vx = px - m_x;
    const float vy = py - m_y;
    // Turned back by the picture's angle.
    const float rx = vx * m_cos + vy * m_sin;
    const float ry = -vx * m_sin + vy * m_cos;
    // Undoes the zoom, then shifts from pivot-relative to corner-relative coordinates. For
    // example, at angle 0, zoom 2, pivot (100,100) and corner (50,50), the point (120,100) gives
    // 20/2+50 = 60.
    return FPoint(rx / m_xZoom + m_x - m_left, ry / m_yZoom + m_y - m_bottom);
}

bool ISpyPicture::HitTest(const Point& p) const
{
    if (m_xZoom == 0.0f || m_yZoom == 0.0f) {
        return false;
    }
    const FPoint local = ToLocal(static_cast<float>(p.x), static_cast<float>(p.y));
    // Far outside the picture (a rounding there could not even be held in
    // an int) is a miss.
    const Rect size = m_texture->GetRect();
    // Written as a negated test so that NaN coordinates, which fail every comparison, count as a
    // miss; the one-point margin allows for the rounding that follows.
    if (!(local.x > -1.0f && local.x < static_cast<float>(size.width) + 1.0f && local.y > -1.0f
            && local.y < static_cast<float>(size.height) + 1.0f)) {
        return false;
    }
    return m_texture->HitTest(Point(Round(local.x), Round(local.y)));
}

bool ISpyPicture::MayHitNear(const Point& p, int reach) const
{
    if (m_xZoom == 0.0f || m_yZoom == 0.0f) {
        return false;
    }
    const FPoint local = ToLocal(static_cast<float>(p.x), static_cast<float>(p.y));
    // A step of `reach` along both axes moves the local point by at most
    // this much along each of its axes; one point more covers the rounding.
    const float turned = static_cast<float>(reach) * (std::fabs(m_cos) + std::fabs(m_sin));
    const float reachX = turned / std::fabs(m_xZoom) + 1.0f;
    const float reachY = turned / std::fabs(m_yZoom) + 1.0f;
    const Rect size = m_texture->GetRect();
    return local.x + reachX > -1.0f && local.x - reachX < static_cast<float>(size.width) + 1.0f
        && local.y + reachY > -1.0f && local.y - reachY < static_cast<float>(size.height) + 1.0f;
}

void ISpyPicture::SetPivot(const Point& q)
{
    // The offset of q from the current pivot, scaled by the zoom and then turned, is how far the
    // pivot moves on screen. The corner is then recomputed so q sits under the new pivot. For
    // example, at angle 0 and zoom 1 with the pivot at corner+(50,50), q=(0,0) moves the pivot by
    // (−50,−50), and the new left equals the old one.
    const float dx = (static_cast<float>(q.x) - (m_x - m_left)) * m_xZoom;
    const float dy = (static_cast<float>(q.y) - (m_y - m_bottom)) * m_yZoom;
    m_x += dx * m_cos - dy * m_sin;
    m_y += dx * m_sin + dy * m_cos;
    m_left = m_x - static_cast<float>(q.x);
    m_bottom = m_y - static_cast<float>(q.y);
}

ISpyPictureList::ISpyPictureList(const tinyxml2::XMLElement* objects, const ISpyResources& resources,
    const std::string& source)
{
    if (objects == nullptr) {
        return;
    }
    // Read before any picture, because each Read uses it to derive artefact ids.
    ReadXmlString(objects, "artPrefix", m_artPrefix);
    for (const tinyxml2::XMLElement* element = objects->FirstChildElement("picture"); element != nullptr;
         element = element->NextSiblingElement("picture")) {
        // Rejected elements are skipped, so list indexes need not match the positions of the
        // elements in the file.
        if (std::unique_ptr<ISpyPicture> picture = ISpyPicture::Read(*element, resources, m_artPrefix, source)) {
            m_pictures.push_back(std::move(picture));
        }
    }
}
