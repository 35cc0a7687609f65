// What the drawing device does with textures: upload and release, binding
// with the sampling states, and the shine grid drawn over a texture.
#include "engine/render/render_device.h"

#include "engine/core/math_utils.h"
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/render/texture.h"
#include "engine/system/log.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

using Platform::GfxAddress;
using Platform::GfxColorOp;
using Platform::GfxFilter;

// A texture counts as on the device only while a graphics device exists, its slot holds a nonzero
// handle and the slot's generation matches the device's current one. A handle stamped with another
// generation is treated as absent, so ReleaseTexture clears it without handing it to the device.
bool RenderDevice::IsUploaded(const ::Texture& texture) const
{
    // Every texture is expected to carry a device slot; it is dereferenced unchecked here and
    // throughout this file.
    const ::Texture::DeviceSlot& slot = *texture.m_device;
    return m_gfx && slot.handle != 0 && slot.generation == m_generation;
}

Platform::GfxTexture RenderDevice::TextureToBind(const ::Texture& texture) const
{
    // A texture that is not on the current device binds the device's empty texture in its place.
    return IsUploaded(texture) ? texture.m_device->handle : m_emptyTexture;
}

bool RenderDevice::UploadTexture(::Texture& texture)
{
    // The upload stops here only when a device exists and the shared decode buffer no longer holds
    // this texture's picture. The old device copy is released first, so the texture ends with no
    // handle. Without a device the call falls through to the two-argument overload, which releases
    // and returns false itself.
    if (m_gfx && !texture.IsPictureDecoded()) {
        ReleaseTexture(texture);
        // A failed decode was reported where it failed. A picture decoded
        // and then overwritten is a slip of the caller's order.
        if (texture.m_decodedStamp != 0) {
            LogError("Ошибка UploadTexture",
                "Картинка текстуры #" + texture.DisplayName()
                    + " уже заменена в буфере другой картинкой; текстура не загружена.");
        }
        return false;
    }
    // The pixels are taken from the shared decode buffer that the picture was decoded into.
    return UploadTexture(texture, ImageLoader::GetDecodeBuffers().shared);
}

bool RenderDevice::UploadTexture(::Texture& texture, const uint8_t* pixels)
{
    // Releasing first means every failure below leaves the texture with no handle rather than an
    // old one, and a successful upload does not keep the previous handle alive.
    ReleaseTexture(texture);
    if (!m_gfx) {
        return false;
    }
    const PictureRecord& picture = texture.m_picture;
    const DecodeBuffers& buffers = ImageLoader::GetDecodeBuffers();
    // Only 4-byte pixels are accepted, and the size must pass PictureFits against the decode
    // buffers; anything else is logged with its size and refused.
    if (picture.bytesPerPixel != 4 || !PictureFits(picture.width, picture.height, buffers)) {
        LogError("Ошибка UploadTexture",
            "Картинку текстуры #" + texture.DisplayName() + " размером " + std::to_string(picture.width)
                + " x " + std::to_string(picture.height) + " нельзя загрузить.");
        return false;
    }
    const Platform::GfxTexture handle
        = m_gfx->CreateTexture(picture.width, picture.height, picture.hasAlpha, pixels);
    // CreateTexture reports failure with a zero handle.
    if (handle == 0) {
        LogError("Ошибка UploadTexture",
            "Не удалось создать текстуру #" + texture.DisplayName() + " размером "
                + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ".");
        return false;
    }
    // The current generation makes IsUploaded accept the slot. Setting lastBound to this frame
    // keeps LetGoOfIdleTextures from counting the texture idle for kIdleTextureFrames frames.
    // bytes is width × height × 4; for example, 256 x 128 gives 131072, the amount that pass adds
    // to and subtracts from its idle total. Clearing sourcePath excludes the texture from being
    // let go until a path is noted.
    texture.m_device->handle = handle;
    texture.m_device->generation = m_generation;
    texture.m_device->lastBound = m_frames;
    texture.m_device->bytes = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4;
    // Whoever read the pixels says where from (NoteTextureFromFile).
    texture.m_device->sourcePath.clear();
    return true;
}

// Recording the source path makes the texture a candidate for LetGoOfIdleTextures. The listed flag
// adds each slot to m_fileTextures only once, as a non-owning reference, so the list never keeps a
// texture alive.
void RenderDevice::NoteTextureFromFile(::Texture& texture, const std::string& path)
{
    const std::shared_ptr<::Texture::DeviceSlot>& slot = texture.m_device;
    slot->sourcePath = path;
    if (!slot->listed) {
        slot->listed = true;
        // The slot is stored type-erased and cast back to DeviceSlot when it is read.
        m_fileTextures.push_back(std::static_pointer_cast<void>(slot));
        // Room for all of them idle at once, made while a picture loads.
        m_idleTextures.reserve(m_fileTextures.capacity());
    }
}

// File-backed textures are gathered that are on the current device, are not the handle bound last,
// and have gone unbound for at least kIdleTextureFrames frames. If their bytes together exceed
// m_idlePictureBudget, the least recently bound are released until the total fits; each keeps its
// path in deferredPath and is flagged letGo.
void RenderDevice::LetGoOfIdleTextures()
{
    using Slot = ::Texture::DeviceSlot;
    // The vector is scratch reused each call; the strong references pushed into it keep the
    // gathered slots alive during the pass.
    m_idleTextures.clear();
    size_t idleBytes = 0;
    for (size_t i = 0; i < m_fileTextures.size();) {
        std::shared_ptr<void> slot = m_fileTextures[i].lock();
        // An expired entry is overwritten by the last one and the list shrinks. i is not advanced,
        // so the moved entry is checked next; the list's order is not kept.
        if (!slot) {
            m_fileTextures[i] = m_fileTextures.back();
            m_fileTextures.pop_back();
            continue;
        }
        ++i;
        const Slot& texture = *static_cast<const Slot*>(slot.get());
        // The texture bound now stays: a draw may follow without binding.
        if (!m_gfx || texture.handle == 0 || texture.generation != m_generation || texture.sourcePath.empty()
            || texture.handle == m_lastBoundTexture || m_frames - texture.lastBound < kIdleTextureFrames) {
            continue;
        }
        idleBytes += texture.bytes;
        m_idleTextures.push_back(std::move(slot));
    }
    // While the idle total is within budget nothing is released, however long the textures have
    // been idle.
    if (idleBytes > m_idlePictureBudget) {
        // Oldest lastBound first, so the longest-unbound textures go before recently used ones.
        std::sort(m_idleTextures.begin(), m_idleTextures.end(), [](const auto& a, const auto& b) {
            return static_cast<const Slot*>(a.get())->lastBound < static_cast<const Slot*>(b.get())->lastBound;
        });
        for (const std::shared_ptr<void>& idle : m_idleTextures) {
            // For example, with a budget of 10 MB and idle textures of 3, 2, 4 and 5 MB in that
            // order (14 MB in all), releasing 3 leaves 11 and releasing 2 leaves 9, so the loop
            // stops there.
            if (idleBytes <= m_idlePictureBudget) {
                break;
            }
            Slot& slot = *static_cast<Slot*>(idle.get());
            // m_lastBoundTexture needs no clearing here, because the gather step already skipped
            // the bound handle.
            m_gfx->ReleaseTexture(slot.handle);
            slot.handle = 0;
            // Zeroing the generation as ReleaseTexture does makes IsUploaded report false for the
            // slot.
            slot.generation = 0;
            slot.deferredPath = slot.sourcePath;
            slot.letGo = true;
            idleBytes -= slot.bytes;
        }
    }
    // The heap keeps the memory of the pixels let go for the pictures read
    // next: giving it back to the system took a frame of tens of
    // milliseconds, and the pictures read after it had every page of theirs
    // made anew.
    m_idleTextures.clear();
}

// Only a handle belonging to the current device is handed back to it. A zero or other-generation
// handle is just cleared, so calling this on a texture never uploaded, or calling it twice, only
// clears the slot.
void RenderDevice::ReleaseTexture(::Texture& texture)
{
    ::Texture::DeviceSlot& slot = *texture.m_device;
    if (IsUploaded(texture)) {
        m_gfx->ReleaseTexture(slot.handle);
        // The handle may name another texture later.
        if (m_lastBoundTexture == slot.handle) {
            m_lastBoundTexture = 0;
        }
    }
    slot.handle = 0;
    slot.generation = 0;
}

// The texture is restored first if it was let go, and stamped as bound this frame so the idle pass
// spares it. Then it is bound, or the empty texture in its place, and its sampling states are
// applied. Address, filter and colour-op values other than 0 and 1 leave the device's previous
// state unchanged.
void RenderDevice::Bind(const ::Texture& texture)
{
    texture.UploadIfDeferred();
    texture.m_device->lastBound = m_frames;
    SetTexture(TextureToBind(texture));
    if (!m_gfx) {
        return;
    }
    switch (texture.m_addressMode) {
    case 0:
        m_gfx->SetTextureAddress(GfxAddress::Wrap);
        break;
    case 1:
        m_gfx->SetTextureAddress(GfxAddress::Clamp);
        break;
    default:
        break;
    }
    switch (texture.m_filter) {
    case 0:
        m_gfx->SetTextureFilter(GfxFilter::Point);
        break;
    case 1:
        m_gfx->SetTextureFilter(GfxFilter::Linear);
        break;
    default:
        break;
    }
    // The operation is kept in m_stageColorOp, not only sent to the device. BindAlpha overrides
    // only the device state, and the next Bind sends this field again.
    switch (texture.m_colorOp) {
    case 0:
        m_stageColorOp = GfxColorOp::Add;
        break;
    case 1:
        m_stageColorOp = GfxColorOp::Modulate;
        break;
    default:
        break;
    }
    // Also brings the texture back as the colour's source after BindAlpha.
    m_gfx->SetTextureColorOp(m_stageColorOp);
}

// Unlike Bind, a draw error is logged if the texture is still not uploaded after UploadIfDeferred.
// Only the filter is set, with any nonzero filter value meaning linear; the address mode stays as
// the previous bind left it.
void RenderDevice::BindAlpha(const ::Texture& texture)
{
    texture.UploadIfDeferred();
    texture.m_device->lastBound = m_frames;
    if (!IsUploaded(texture)) {
        LogDrawError("Ошибка BindAlpha", "Не вызван Upload для текстуры #" + texture.GetName());
    }
    SetTexture(TextureToBind(texture));
    if (!m_gfx) {
        return;
    }
    m_gfx->SetTextureFilter(texture.m_filter != 0 ? GfxFilter::Linear : GfxFilter::Point);
    // The colour is the vertex colour alone, whatever the colour operation;
    // it returns with the next Bind.
    m_gfx->SetTextureColorOp(GfxColorOp::VertexColorAlpha);
}

// The texture is first drawn once as a plain rectangle. Then a grid of columns x rows quads over
// the picture area is drawn with the alpha-only binding in blend mode 2, each corner's alpha
// following a band that moves along a diagonal; blend mode 0 is set afterwards. With no cells or a
// zero-sized texture, only the plain rectangle is drawn.
void RenderDevice::DrawTextureGrid(const RectangleTexture& texture, int columns, int rows, float band,
    float progress, int maxAlpha, const Color& color, bool direction)
{
    Bind(texture);
    DrawRect(0, 0, texture.GetTextureWidth(), texture.GetTextureHeight());
    if (columns <= 0 || rows <= 0 || texture.GetTextureWidth() <= 0 || texture.GetTextureHeight() <= 0) {
        return;
    }
    BindAlpha(texture);
    SetBlendMode(2);
    const float pictureWidth = static_cast<float>(texture.GetPictureWidth());
    const float pictureHeight = static_cast<float>(texture.GetPictureHeight());
    // The picture may be smaller than its texture, so the grid's texture coordinates stop at the
    // picture's share of it. For example, a 200-wide picture in a 256-wide texture gives 0.78125,
    // and u runs from 0 to 0.78125 across the grid.
    const float uShare = pictureWidth / static_cast<float>(texture.GetTextureWidth());
    const float vShare = pictureHeight / static_cast<float>(texture.GetTextureHeight());
    // Diagonal indices run from 0 to columns + rows in both directions, and step is the band
    // position per index. For example, band 1 with 3 columns and 2 rows gives a step of 0.1.
    const float step = band / (2.0f * static_cast<float>(columns + rows));
    const int strongest = std::clamp(maxAlpha, 0, 255);
    // The band's strength at diagonal index k: dark at both edges, brightest
    // in the middle.
    auto cornerColor = [&](int k) {
        // With band 1, progress 0.5 and step 0.1, k = 0 gives t = 0.5 and full alpha, while k = 5
        // gives t = 0 and none. sin(πt) peaks at t = 0.5 and is 0 at both ends, so the bright part
        // sweeps toward higher indices as progress grows.
        const float t = std::clamp(band * progress - static_cast<float>(k) * step, 0.0f, 1.0f);
        const int alpha = LerpClampedInt(0, strongest, std::sin(kPi * t));
        return Color(color.r, color.g, color.b, static_cast<uint8_t>(alpha));
    };
    for (int j = 0; j < rows; ++j) {
        const float y0 = pictureHeight * static_cast<float>(j) / static_cast<float>(rows);
        const float y1 = pictureHeight * static_cast<float>(j + 1) / static_cast<float>(rows);
        const float v0 = vShare * static_cast<float>(j) / static_cast<float>(rows);
        const float v1 = vShare * static_cast<float>(j + 1) / static_cast<float>(rows);
        for (int i = 0; i < columns; ++i) {
            const float x0 = pictureWidth * static_cast<float>(i) / static_cast<float>(columns);
            const float x1 = pictureWidth * static_cast<float>(i + 1) / static_cast<float>(columns);
            const float u0 = uShare * static_cast<float>(i) / static_cast<float>(columns);
            const float u1 = uShare * static_cast<float>(i + 1) / static_cast<float>(columns);
            // Corners in strip order: lower-left, lower-right, upper-left, upper-right.
            int k[4];
            // With direction, the index i + j grows toward larger x and y, so the sweep starts at
            // the corner at (0, 0). Otherwise rows − 1 + i − j grows with x and falls with y, so
            // the sweep starts at x = 0, y = pictureHeight. Neighbouring cells get the same index
            // at shared corners, so their colours meet without seams.
            if (direction) {
                k[0] = i + j;
                k[1] = i + j + 1;
                k[2] = i + j + 1;
                k[3] = i + j + 2;
            } else {
                const int m = rows - 1 + i - j;
                k[0] = m + 1;
                k[1] = m + 2;
                k[2] = m;
                k[3] = m + 1;
            }
            const glm::vec3 corners[4] = {
                glm::vec3(x0, y0, 0.0f),
                glm::vec3(x1, y0, 0.0f),
                glm::vec3(x0, y1, 0.0f),
                glm::vec3(x1, y1, 0.0f),
            };
            const Color colors[4]
                = { cornerColor(k[0]), cornerColor(k[1]), cornerColor(k[2]), cornerColor(k[3]) };
            DrawQuad(corners, colors, u0, u1, v0, v1);
        }
    }
    SetBlendMode(0);
}
