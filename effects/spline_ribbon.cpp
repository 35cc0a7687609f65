/*
 * Builds a textured triangle strip along spline curves of x, y and half-width, and lights a moving
 * band of alpha along it. AddPoint gathers keys; Build fits the curves and samples n + 1 points,
 * each giving two vertices on either side of the path. SetBandAlpha and SetProgress recolour the
 * strip with a band centred by `progress`, SetColor colours it evenly, and Draw scrolls the
 * texture by `progress`. GetHeadPoint gives the point on the path at the band's leading edge.
 * Build must follow the last AddPoint and come before any drawing.
 */
#include "effects/spline_ribbon.h"

#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>

void SplineRibbon::AddPoint(float x, float y, float width)
{
    pathX.addKey(x);
    pathY.addKey(y);
    pathWidth.addKey(width);
}

void SplineRibbon::Build(int n)
{
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    pathWidth.CalculateGradient(false);
    std::vector<Vertex>& vertices = strip.GetVertices();
    vertices.clear();
    const int sectors = pathX.getSectors();
    // With no sector or no segment asked for, the strip is emptied and Draw skips it.
    if (n <= 0 || sectors < 1) {
        segments = 0;
        strip.SetVertexCount(0);
        strip.SetPrimitiveCount(0);
        return;
    }
    // Two vertices for each of the n + 1 points.
    vertices.reserve(static_cast<size_t>(2 * n + 2));
    const float step = 1.0f / static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) * step;
        const float px = pathX.getGlobalFrame(t);
        const float py = pathY.getGlobalFrame(t);
        // The slope at t: its segment, the last one at the very end.
        const int segment = std::min(static_cast<int>(t * static_cast<float>(sectors)), sectors - 1);
        const float local = t * static_cast<float>(sectors) - static_cast<float>(segment);
        const float gx = pathX.getGradient(segment, local);
        const float gy = pathY.getGradient(segment, local);
        const float length = std::sqrt(gx * gx + gy * gy);
        const float w = pathWidth.getGlobalFrame(t);
        float mx = 0.0f;
        float my = 0.0f;
        // The right-hand side of the direction of travel; a standstill has
        // no side, and a negative width pinches the strip to a line.
        if (w >= 0.0f && length > 0.0f) {
            // A direction of (1, 0) gives (0, -w); the vertices lie at ±m, so the strip is 2w
            // wide.
            mx = gy / length * w;
            my = -gx / length * w;
        }
        // u runs along the length with t, and v runs across from 0 to 1.
        vertices.push_back(Vertex { px + mx, py + my, 0.0f, 0xffffffffu, t, 0.0f });
        vertices.push_back(Vertex { px - mx, py - my, 0.0f, 0xffffffffu, t, 1.0f });
    }
    segments = n;
    strip.SetVertexCount(static_cast<int>(vertices.size()));
    // 2n triangles from 2n + 2 vertices.
    strip.SetPrimitiveCount(2 * n);
    // Each build starts white with the band at progress 0.
    SetBandAlpha(0.0f);
}

void SplineRibbon::ColorBand(uint32_t rgb)
{
    std::vector<Vertex>& vertices = strip.GetVertices();
    const float b = bandWidth;
    // The band's centre: progress 0 puts it at -b and progress 1 at 1 + b, so the band both enters
    // and leaves fully.
    const float e = (2.0f * b + 1.0f) * progress - b;
    const float points = static_cast<float>(segments + 1);
    for (int i = 0; i <= segments && static_cast<size_t>(2 * i + 1) < vertices.size(); ++i) {
        // Points are spread over 0 .. n / (n + 1), not over the whole length.
        const float f = static_cast<float>(i) / points;
        int alpha = 0;
        // A band width of zero or less leaves the whole strip transparent.
        if (b > 0.0f) {
            // Alpha falls from 255 at the centre to 0 at distance b: with b = 0.25, e = 0.5 and f
            // = 0.375, 255 − 0.125 × 1020 gives 127.
            const float a = 255.0f - std::fabs(e - f) * 255.0f / b;
            alpha = a > 0.0f ? std::min(255, static_cast<int>(a)) : 0;
        }
        // The callers pass only the low 24 bits, so the band alpha alone fills the top byte.
        const uint32_t argb = (static_cast<uint32_t>(alpha) << 24) | rgb;
        vertices[2 * i].color = argb;
        vertices[2 * i + 1].color = argb;
    }
}

void SplineRibbon::SetBandAlpha(float newProgress)
{
    progress = newProgress;
    ColorBand(0xffffffu);
}

void SplineRibbon::SetProgress(float newProgress, const Color& color)
{
    progress = newProgress;
    // The colour's own alpha is dropped for the band's.
    ColorBand(ColorToArgb(color) & 0xffffffu);
}

void SplineRibbon::SetColor(float newProgress, const Color& color)
{
    // Still stored, for Draw's scroll and GetHeadPoint.
    progress = newProgress;
    const uint32_t argb = ColorToArgb(color);
    for (Vertex& vertex : strip.GetVertices()) {
        vertex.color = argb;
    }
}

void SplineRibbon::Draw()
{
    if (segments <= 0) {
        return;
    }
    RenderDevice& device = g_renderDevice;
    // The texture translation replaces the texture matrix; the repeat then
    // multiplies onto it, so u' = u x repeat - scroll x progress.
    device.SetMatrixMode(RenderDevice::Texture);
    // For example, repeat 2, scroll 1 and progress 0.5 give u' = 2u − 0.5.
    device.Translate(-scroll * progress, 0.0f, 0.0f);
    device.Scale(repeat, 1.0f, 1.0f);
    device.SetMatrixMode(RenderDevice::World);
    device.DrawStripWithDepth(strip);
    device.SetMatrixMode(RenderDevice::Texture);
    // Restored so that later draws are not shifted.
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::World);
}

glm::vec3 SplineRibbon::GetHeadPoint() const
{
    if (pathX.getKeyCount() < 2) {
        return glm::vec3(pathX.getGlobalFrame(0.0f), pathY.getGlobalFrame(0.0f), 0.0f);
    }
    // The band centre plus b, so its leading edge.
    const float h = (2.0f * bandWidth + 1.0f) * progress;
    if (h < 0.0f) {
        return glm::vec3(pathX.getGlobalFrame(0.0f), pathY.getGlobalFrame(0.0f), 0.0f);
    }
    if (h > 1.0f) {
        // z is 1 only once the head has passed the end, and 0 in every other case.
        return glm::vec3(pathX.getGlobalFrame(1.0f), pathY.getGlobalFrame(1.0f), 1.0f);
    }
    return glm::vec3(pathX.getGlobalFrame(h), pathY.getGlobalFrame(h), 0.0f);
}
