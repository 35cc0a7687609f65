// The matrix stacks with the matrix mode, the 2D projections, and the alpha
// and colour stacks.
//
// Matrices are kept in the row-vector layout: a point is a row multiplied
// from the left, and "multiplying an operation onto a transform" makes the
// operation act first, in the local frame of what was there. glm's
// column-vector matrices have exactly this layout in memory, so an operation
// M is applied as current * M.
#include "engine/render/render_device.h"

#include "engine/core/math_utils.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace {

// An orthographic projection of a w x h area centred on the origin, depth
// zNear..zFar onto 0..1, for a left-handed view.
glm::mat4 OrthoLH(float width, float height, float zNear, float zFar)
{
    return glm::orthoLH_ZO(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, zNear, zFar);
}

} // namespace

int RenderDevice::CurrentIndex() const
{
    switch (m_matrixMode) {
    case World:
        return 0;
    case Projection:
        return 1;
    case Texture:
        return 2;
    default:
        return -1;
    }
}

void RenderDevice::ApplyTransform(int index)
{
    if (!m_gfx) {
        return;
    }
    static const Platform::GfxTransform kinds[3] = {Platform::GfxTransform::World,
                                                    Platform::GfxTransform::Projection,
                                                    Platform::GfxTransform::Texture};
    m_gfx->SetTransform(kinds[index], glm::value_ptr(m_transforms[index]));
}

void RenderDevice::SetCurrentTransform(const glm::mat4& matrix)
{
    const int index = CurrentIndex();
    if (index < 0) {
        return;
    }
    m_transforms[index] = matrix;
    ApplyTransform(index);
}

const glm::mat4& RenderDevice::GetTransform(int mode) const
{
    static const glm::mat4 identity(1.0f);
    if (mode < World || mode > Texture) {
        return identity;
    }
    return m_transforms[mode - 1];
}

size_t RenderDevice::GetMatrixStackDepth(int mode) const
{
    if (mode < World || mode > Texture) {
        return 0;
    }
    return m_stacks[mode - 1].size();
}

void RenderDevice::SetMatrixMode(int mode)
{
    m_matrixMode = mode;
}

void RenderDevice::PushMatrix()
{
    const int index = CurrentIndex();
    if (index >= 0) {
        m_stacks[index].push_back(m_transforms[index]);
    }
}

void RenderDevice::PopMatrix()
{
    const int index = CurrentIndex();
    // Popping an empty stack is a caller's slip; the transform stays.
    if (index < 0 || m_stacks[index].empty()) {
        return;
    }
    m_transforms[index] = m_stacks[index].back();
    m_stacks[index].pop_back();
    ApplyTransform(index);
}

void RenderDevice::LoadIdentity()
{
    SetCurrentTransform(glm::mat4(1.0f));
}

void RenderDevice::Translate(float x, float y, float z)
{
    const int index = CurrentIndex();
    if (index < 0) {
        return;
    }
    if (m_matrixMode == Texture) {
        // The 2D texture translation lives in the third row.
        glm::mat4 matrix(1.0f);
        matrix[2][0] = x;
        matrix[2][1] = y;
        SetCurrentTransform(matrix);
        return;
    }
    SetCurrentTransform(glm::translate(m_transforms[index], glm::vec3(x, y, z)));
}

void RenderDevice::Rotate(float axisX, float axisY, float axisZ, float degrees)
{
    const int index = CurrentIndex();
    if (index < 0) {
        return;
    }
    const float radians = degrees / 360.0f * 6.2831855f;
    SetCurrentTransform(glm::rotate(m_transforms[index], radians, glm::vec3(axisX, axisY, axisZ)));
}

void RenderDevice::Scale(float x, float y, float z)
{
    const int index = CurrentIndex();
    if (index < 0) {
        return;
    }
    SetCurrentTransform(glm::scale(m_transforms[index], glm::vec3(x, y, z)));
}

void RenderDevice::ScaleUniform(float s)
{
    const int index = CurrentIndex();
    if (index < 0) {
        return;
    }
    if (m_matrixMode == Texture) {
        glm::mat4 matrix(s);
        matrix[2][0] = m_transforms[index][2][0];
        matrix[2][1] = m_transforms[index][2][1];
        SetCurrentTransform(matrix);
        return;
    }
    SetCurrentTransform(glm::scale(m_transforms[index], glm::vec3(s, s, s)));
}

void RenderDevice::SetPerspective(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // A right-handed view whose frustum maps depth zNear..zFar onto 0..1.
    m_transforms[1] = glm::frustumRH_ZO(left, right, bottom, top, zNear, zFar);
    ApplyTransform(1);
}

// OpenGL samples pixel centres at half-integer coordinates, so logical edges
// fall on pixel edges with no half-pixel shift: logical (0, 0) is the
// lower-left corner of the lower-left pixel.
void RenderDevice::PushOrtho()
{
    SetMatrixMode(Projection);
    PushMatrix();
    SetMatrixMode(World);
    PushMatrix();
    float width = 800.0f;
    float height = 600.0f;
    if (IsWidescreen()) {
        // One point per pixel, centred.
        width = static_cast<float>(GetWidth());
        height = static_cast<float>(GetHeight());
    }
    m_transforms[1] = OrthoLH(width, height, -100.0f, 100.0f);
    ApplyTransform(1);
    m_transforms[0] = glm::translate(glm::mat4(1.0f), glm::vec3(-400.0f, -300.0f, 0.0f));
    ApplyTransform(0);
}

void RenderDevice::PushWideOrtho(int x, int y, int width, int height)
{
    const bool narrow = IsNarrowerThan4x3();
    if (narrow && x < 0 && width > GetWidth()) {
        width = GetWidth();
        x = 0;
    }
    SetViewportInternal(Platform::GfxViewport{x, y, width, height, 0.0f, 0.0f});
    SetMatrixMode(Projection);
    PushMatrix();
    SetMatrixMode(World);
    PushMatrix();
    const float sx = narrow ? static_cast<float>(GetWidth()) / 800.0f : static_cast<float>(GetHeight()) / 600.0f;
    const float sy = static_cast<float>(GetHeight()) / 600.0f;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    m_transforms[1] = OrthoLH(w, h, -100.0f, 100.0f);
    ApplyTransform(1);
    // Scaled first, then moved so that the rectangle's lower-left corner is
    // the origin: a logical point p lands p * s pixels from that corner.
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), glm::vec3(-w * 0.5f, -h * 0.5f, 0.0f));
    m_transforms[0] = glm::scale(move, glm::vec3(sx, sy, 1.0f));
    ApplyTransform(0);
}

void RenderDevice::PopOrtho()
{
    SetMatrixMode(World);
    PopMatrix();
    SetMatrixMode(Projection);
    PopMatrix();
}

// --- Alpha and colour ----------------------------------------------------------

void RenderDevice::SetAlphaByteFromTop()
{
    // A factor outside 0..1 would otherwise spill into the colour bytes.
    const uint32_t alpha = static_cast<uint32_t>(Clamp(0, 255, static_cast<int>(m_alphaStack.back() * 255.0f)));
    m_color = (alpha << 24) | (m_color & 0x00ffffffu);
}

void RenderDevice::PushAlpha(float factor)
{
    m_alphaStack.push_back(m_alphaStack.back() * factor);
    SetAlphaByteFromTop();
}

void RenderDevice::PopAlpha()
{
    // The bottom entry 1.0 stays whatever the callers do.
    if (m_alphaStack.size() > 1) {
        m_alphaStack.pop_back();
    }
    SetAlphaByteFromTop();
}

void RenderDevice::PushColor(const Color& color)
{
    const bool pushesAlpha = color.a != 255;
    if (pushesAlpha) {
        PushAlpha(static_cast<float>(color.a) / 255.0f);
    }
    m_colorPushedAlpha.push_back(pushesAlpha);
    m_colorStack.push_back(m_color);
    m_color = (m_color & 0xff000000u) | (static_cast<uint32_t>(color.r) << 16) |
              (static_cast<uint32_t>(color.g) << 8) | color.b;
}

void RenderDevice::PopColor()
{
    if (m_colorStack.empty()) {
        return;
    }
    m_color = m_colorStack.back();
    m_colorStack.pop_back();
    const bool pushedAlpha = m_colorPushedAlpha.back();
    m_colorPushedAlpha.pop_back();
    if (pushedAlpha) {
        PopAlpha();
    }
}

void RenderDevice::SetColor(const Color& color)
{
    m_color = ColorToArgb(color);
}

void RenderDevice::SetAlphaByte(int alpha)
{
    if (alpha < 0 || alpha > 255) {
        alpha = 255;
    }
    m_color = (static_cast<uint32_t>(alpha) << 24) | 0x00ffffffu;
}

uint32_t ColorToArgb(const Color& color)
{
    return (static_cast<uint32_t>(color.a) << 24) | (static_cast<uint32_t>(color.r) << 16) |
           (static_cast<uint32_t>(color.g) << 8) | color.b;
}
