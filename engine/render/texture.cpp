// Textures and rectangle textures: reading entries, decoding, padding, the
// bite mask, and the calls that go through the drawing device.
#include "engine/render/texture.h"

#include "engine/core/xml_read.h"
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/render/picture_read_ahead.h"
#include "engine/render/render_device.h"

#include <tinyxml2.h>

#include <cstring>

// --- Texture -------------------------------------------------------------------------

Texture::Texture()
    : m_device(std::make_shared<DeviceSlot>())
{
}

// The members start at their defaults here and CopyFrom overwrites them, so the copy shares the
// other's device slot instead of getting a new one.
Texture::Texture(const Texture& other)
{
    CopyFrom(other);
}

Texture& Texture::operator=(const Texture& other)
{
    if (this != &other) {
        // The read-ahead request was made under this object's address for the old file; it is
        // withdrawn, and any owned pixel copy freed, before the members are overwritten.
        ForgetReadAhead();
        m_picture.FreePixels();
        CopyFrom(other);
    }
    return *this;
}

Texture::~Texture()
{
    // The device texture is left alone, since copies may still use it. The read-ahead request
    // keyed by this address goes before the address does.
    ForgetReadAhead();
    m_picture.FreePixels();
}

void Texture::CopyFrom(const Texture& other)
{
    m_name = other.m_name;
    // Sharing the slot means a deferred path, a let-go flag or a release seen through one copy is
    // seen by all. The read-ahead flags are not copied because a request belongs to the address
    // that asked.
    m_device = other.m_device;
    m_filter = other.m_filter;
    m_addressMode = other.m_addressMode;
    m_colorOp = other.m_colorOp;
    m_picture = other.m_picture;
    // One owner frees a pixel copy; a copy that pointed at it could outlive it.
    m_picture.pixels = nullptr;
    m_picture.ownsPixels = false;
    m_path = other.m_path;
    // With the stamp copied, the copy also counts as decoded for as long as the buffer has not
    // been written since.
    m_decodedStamp = other.m_decodedStamp;
}

std::unique_ptr<Texture> Texture::CreateFromXml(const tinyxml2::XMLElement* element)
{
    std::string path;
    if (!ReadXmlString(element, "path", path)) {
        return nullptr;
    }
    std::string filter = "NEAREST";
    ReadXmlString(element, "filter", filter);
    auto texture = std::make_unique<Texture>();
    // Any value other than exactly "NEAREST", lower case included, gives the linear filter.
    texture->SetFilter(filter == "NEAREST" ? 0 : 1);
    return texture;
}

std::string Texture::DisplayName() const
{
    return m_name.empty() ? m_path : m_name;
}

bool Texture::LoadImage(const std::string& path)
{
    // The path is kept even when the load fails, so DisplayName can still name the file.
    m_path = path;
    if (!ImageLoader(m_picture, path).Load()) {
        return false;
    }
    NoteDecodedPicture();
    return true;
}

void Texture::NoteDecodedPicture()
{
    m_decodedStamp = ImageLoader::DecodeBufferStamp();
}

void Texture::ForgetDecodedPicture()
{
    m_decodedStamp = 0;
}

void Texture::MarkPictureDecoded()
{
    m_decodedStamp = ImageLoader::MarkDecodeBufferWritten();
}

bool Texture::IsPictureDecoded() const
{
    // Example: a picture decoded when the buffer stamp was 7 stops counting as decoded once
    // another decode moves the stamp to 8.
    return m_decodedStamp != 0 && m_decodedStamp == ImageLoader::DecodeBufferStamp();
}

bool Texture::KeepPixelCopy()
{
    const DecodeBuffers& buffers = ImageLoader::GetDecodeBuffers();
    // The copy reads width × height × 4 bytes from the buffer, so it needs four bytes per pixel
    // and a picture that fits the buffer.
    if (!IsPictureDecoded() || m_picture.bytesPerPixel != 4
        || !PictureFits(m_picture.width, m_picture.height, buffers)) {
        return false;
    }
    // Example: a padded 64 × 32 record copies 8192 bytes.
    const size_t bytes = static_cast<size_t>(m_picture.width) * static_cast<size_t>(m_picture.height) * 4;
    auto* copy = new uint8_t[bytes];
    std::memcpy(copy, buffers.shared, bytes);
    // This frees only a copy the record owns, before the pointer is replaced.
    m_picture.FreePixels();
    m_picture.pixels = copy;
    m_picture.ownsPixels = true;
    return true;
}

bool Texture::Upload(bool freePixels)
{
    const bool uploaded = g_renderDevice.UploadTexture(*this);
    // Pixels are freed only after the upload, which may still read them.
    if (freePixels) {
        m_picture.FreePixels();
    }
    return uploaded;
}

bool Texture::LoadAndUpload(const std::string& path)
{
    bool uploaded = false;
    // A picture already read for this path replaces the decode. Otherwise the file is decoded here
    // as before.
    if (UploadPictureReadAhead(path, uploaded)) {
        return uploaded;
    }
    // A load done now cancels any upload put off to the first bind, and clears the let-go state
    // that IsUploaded would otherwise report.
    m_device->deferredPath.clear();
    m_device->letGo = false;
    if (DecodeFile(path)) {
        const bool uploaded = Upload(true);
        if (uploaded) {
            g_renderDevice.NoteTextureFromFile(*this, path);
        }
        return uploaded;
    }
    // After a failed decode nothing of the picture may stay on the device:
    // an upload would release the old texture and refuse the new one, so
    // release alone does the same without blaming a buffer that never held
    // the picture.
    Unload();
    m_picture.FreePixels();
    return false;
}

void Texture::DeferUpload(const std::string& path)
{
    // The device texture is released at once, so a picture nobody binds holds no device memory.
    // The path goes into the shared slot, so a bind through any copy loads it.
    ForgetReadAhead();
    g_renderDevice.ReleaseTexture(*this);
    m_device->deferredPath = path;
}

void Texture::ReadAhead() const
{
    if (!m_device->deferredPath.empty()) {
        Ask(m_device->deferredPath, true);
    }
}

void Texture::ReadFileAhead(const std::string& path) const
{
    // This includes a texture whose pixels were let go, since IsUploaded counts those as uploaded.
    if (!IsUploaded()) {
        Ask(path, false);
    }
}

void Texture::Ask(const std::string& path, bool uploadWhenRead) const
{
    // Asking again for the same file sends no second request. A different file first withdraws the
    // earlier one.
    if (m_readAheadAsked && m_readAheadPath == path) {
        return;
    }
    ForgetReadAhead();
    g_renderDevice.GetPictureReadAhead().Ask(this, path, PadsPicture(), uploadWhenRead);
    m_readAheadAsked = true;
    m_readAheadPath = path;
}

void Texture::ForgetReadAhead() const
{
    if (m_readAheadAsked) {
        RenderDevice::ForgetReadAheadOf(this);
        m_readAheadAsked = false;
    }
}

void Texture::UploadReadAhead() const
{
    // The slot is shared, so a copy's bind may already have cleared the deferred path and loaded
    // the file; the picture read ahead is then dropped.
    if (m_device->deferredPath.empty()) {
        // A bind, through a copy, has read the file itself.
        ForgetReadAhead();
        return;
    }
    UploadIfDeferred();
}

bool Texture::AdoptPicture(const ReadAheadPicture& picture)
{
    if (!AdoptPictureSizes(picture)) {
        return false;
    }
    // The sizes were checked by AdoptPictureSizes, so the byte count fits the buffer. The stamp
    // then marks the buffer as holding this picture.
    std::memcpy(ImageLoader::GetDecodeBuffers().shared, picture.Pixels(), picture.Bytes());
    MarkPictureDecoded();
    return true;
}

bool Texture::AdoptPictureSizes(const ReadAheadPicture& picture)
{
    const DecodeBuffers& buffers = ImageLoader::GetDecodeBuffers();
    // Example: a 128 × 64 picture must carry exactly 32768 bytes.
    if (!buffers.Valid() || !PictureFits(picture.width, picture.height, buffers)
        || picture.Bytes() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
        return false;
    }
    m_picture.FreePixels();
    m_picture.width = picture.width;
    m_picture.height = picture.height;
    m_picture.bytesPerPixel = 4;
    m_picture.hasAlpha = picture.hasAlpha;
    return true;
}

bool Texture::UploadPictureReadAhead(const std::string& path, bool& uploaded)
{
    if (!m_readAheadAsked) {
        return false;
    }
    const bool samePath = m_readAheadPath == path;
    // The flag is cleared and the picture taken even for another path, so a picture read for a
    // different file is dropped. Returning false then makes the caller decode the file.
    m_readAheadAsked = false;
    const std::unique_ptr<ReadAheadPicture> picture = g_renderDevice.GetPictureReadAhead().Take(this);
    if (!samePath || !picture) {
        return false;
    }
    m_path = path;
    // Uploaded from the reading thread's own pages unless something is made
    // of its pixels. Copied first into the shared decode buffer, whose pages
    // go back to the system once the pictures of a load are up
    // (LetGoOfDecodedPictures), a large picture cost more in the frame than
    // its upload.
    const bool throughBuffer = AdoptsPixels();
    // When the picture does not fit, false lets LoadAndUpload decode the file instead.
    if (!(throughBuffer ? AdoptPicture(*picture) : AdoptPictureSizes(*picture))) {
        return false;
    }
    m_device->deferredPath.clear();
    m_device->letGo = false;
    if (throughBuffer) {
        uploaded = Upload(true);
    } else {
        // The buffer never received these pixels, so no later KeepPixelCopy or BuildBiteMask may
        // treat it as holding them.
        ForgetDecodedPicture();
        uploaded = g_renderDevice.UploadTexture(*this, picture->Pixels());
    }
    if (uploaded) {
        g_renderDevice.NoteTextureFromFile(*this, path);
    }
    // True means the read-ahead was used, even when the device refused it; `uploaded` carries the
    // device's answer, and the caller does not decode again.
    return true;
}

void Texture::UploadIfDeferred() const
{
    if (m_device->deferredPath.empty()) {
        return;
    }
    // Drawing needs the pixels now. Binding is a drawing call on a texture
    // that its owner holds as changeable; only the upload it put off
    // changes it.
    const std::string path = m_device->deferredPath;
    const_cast<Texture*>(this)->LoadAndUpload(path);
}

void Texture::Unload()
{
    ForgetReadAhead();
    m_device->deferredPath.clear();
    m_device->letGo = false;
    g_renderDevice.ReleaseTexture(*this);
}

bool Texture::IsUploaded() const
{
    // Pixels the device let go still count as uploaded, because the next bind reads the file
    // again.
    return m_device->letGo || g_renderDevice.IsUploaded(*this);
}

void Texture::Bind() const
{
    // Any deferred upload happens first, so the device binds real pixels.
    UploadIfDeferred();
    g_renderDevice.Bind(*this);
}

void Texture::BindAlpha() const
{
    UploadIfDeferred();
    g_renderDevice.BindAlpha(*this);
}

// --- RectangleTexture ----------------------------------------------------------------

RectangleTexture::RectangleTexture()
{
    // Marks the record as a rectangle texture before anything is loaded into it.
    GetPicture().rectangle = true;
}

RectangleTexture::RectangleTexture(const std::string& path, bool biteMaskWanted)
    : RectangleTexture()
{
    // The flag is set before Load, which builds the mask only when it is asked for.
    m_biteMaskWanted = biteMaskWanted;
    Load(path);
}

std::unique_ptr<RectangleTexture> RectangleTexture::CreateFromXml(const tinyxml2::XMLElement* element)
{
    std::string path;
    if (!ReadXmlString(element, "path", path)) {
        return nullptr;
    }
    auto texture = std::make_unique<RectangleTexture>();
    texture->LoadInfo(path);
    std::string biteMask;
    // Only the exact value "true" asks for a mask.
    texture->m_biteMaskWanted = ReadXmlString(element, "biteMask", biteMask) && biteMask == "true";
    std::string filter;
    if (!ReadXmlString(element, "filter", filter) || filter == "bilinear") {
        texture->SetFilter(1);
    } else {
        // "nearest" and every unknown value.
        texture->SetFilter(0);
    }
    ReadXmlInt(element, "alphaLimit", texture->m_alphaLimit);
    return texture;
}

void RectangleTexture::LoadInfo(const std::string& path)
{
    PictureRecord& picture = GetPicture();
    ImageLoader::GetTextureInfo(picture, path);
    m_pictureWidth = picture.width;
    m_pictureHeight = picture.height;
    m_textureWidth = ImageLoader::PowerOfTwoSide(m_pictureWidth);
    m_textureHeight = ImageLoader::PowerOfTwoSide(m_pictureHeight);
}

bool RectangleTexture::Load(const std::string& path)
{
    // The picture is decoded at its own size and then padded in the buffer, and the mask is built
    // from the padded buffer.
    if (!LoadImage(path) || !PadDecodedPicture(path)) {
        return false;
    }
    // The record is marked as having alpha whatever the file held.
    GetPicture().hasAlpha = true;
    if (m_biteMaskWanted) {
        BuildBiteMask();
    }
    return true;
}

bool RectangleTexture::AdoptPictureSizes(const ReadAheadPicture& picture)
{
    if (!Texture::AdoptPictureSizes(picture)) {
        return false;
    }
    // The reading thread has already padded the picture, since PadsPicture is true. Its width and
    // height are the texture size; pictureWidth and pictureHeight are the original size.
    m_pictureWidth = picture.pictureWidth;
    m_pictureHeight = picture.pictureHeight;
    m_textureWidth = picture.width;
    m_textureHeight = picture.height;
    GetPicture().hasAlpha = true;
    return true;
}

bool RectangleTexture::AdoptPicture(const ReadAheadPicture& picture)
{
    if (!Texture::AdoptPicture(picture)) {
        return false;
    }
    // The mask is built only after the pixels are in the buffer and stamped, which BuildBiteMask
    // checks.
    if (m_biteMaskWanted) {
        BuildBiteMask();
    }
    return true;
}

bool RectangleTexture::SetInfo(const PictureRecord& source)
{
    PictureRecord& picture = GetPicture();
    // A different pixel pointer is borrowed without ownership after any owned copy is freed. The
    // source keeps ownership of its pixels.
    if (source.pixels != picture.pixels) {
        picture.FreePixels();
        picture.ownsPixels = false;
        picture.pixels = source.pixels;
    }
    picture.hasAlpha = source.hasAlpha;
    picture.width = source.width;
    picture.height = source.height;
    picture.bytesPerPixel = source.bytesPerPixel;
    return PadDecodedPicture(DisplayName());
}

bool RectangleTexture::PadDecodedPicture(const std::string& name)
{
    PictureRecord& picture = GetPicture();
    // The picture size is taken before padding enlarges the record.
    m_pictureWidth = picture.width;
    m_pictureHeight = picture.height;
    if (!ImageLoader::PadToPowerOfTwo(picture, name)) {
        // The buffer holds the unpadded picture, not the one the upload needs.
        m_textureWidth = ImageLoader::PowerOfTwoSide(m_pictureWidth);
        m_textureHeight = ImageLoader::PowerOfTwoSide(m_pictureHeight);
        ForgetDecodedPicture();
        return false;
    }
    // Stamped after padding, so the padded layout is what counts as decoded.
    NoteDecodedPicture();
    m_textureWidth = picture.width;
    m_textureHeight = picture.height;
    return true;
}

void RectangleTexture::Draw(const Point& point) const
{
    // The quad uses the texture size, so the transparent padding is drawn too.
    g_renderDevice.DrawRect(point.x, point.y, m_textureWidth, m_textureHeight);
}

void RectangleTexture::DrawAt(float x, float y) const
{
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PushMatrix();
    g_renderDevice.Translate(x, y, 0.0f);
    Draw(Point(0, 0));
    // The mode is selected again so that the pop acts on the world stack whatever the draw left
    // selected.
    g_renderDevice.SetMatrixMode(RenderDevice::World);
    g_renderDevice.PopMatrix();
}

void RectangleTexture::DrawPart(const Point& point, float u0, float u1, float v0, float v1, float inset) const
{
    // The inset shrinks both sides, and the result is truncated to whole pixels.
    const Rect rect(point.x, point.y, static_cast<int>(static_cast<float>(m_textureWidth) - inset),
        static_cast<int>(static_cast<float>(m_textureHeight) - inset));
    g_renderDevice.DrawTexturedRect(rect, u0, u1, v0, v1);
}

void RectangleTexture::DrawLeftPart(const Point& point, float fraction) const
{
    // This guards the division by the texture width below.
    if (m_textureWidth <= 0) {
        return;
    }
    // Example: picture width 100, texture width 128, fraction 0.5. The quad is 50 wide and u runs
    // to 50/128, about 0.39, so only the picture part is sampled.
    const float width = fraction * static_cast<float>(m_pictureWidth);
    g_renderDevice.DrawRectScaledUV(static_cast<float>(point.x), static_cast<float>(point.y), width,
        static_cast<float>(m_textureHeight), width / static_cast<float>(m_textureWidth), 1.0f);
}

bool RectangleTexture::BuildBiteMask()
{
    // The old mask goes first, so a failed build leaves no mask.
    FreeBiteMask();
    const DecodeBuffers& buffers = ImageLoader::GetDecodeBuffers();
    const PictureRecord& picture = GetPicture();
    // The mask reads the padded picture: the texture's size must be the
    // record's, and the picture must still be in the buffer.
    if (!IsPictureDecoded() || picture.width != m_textureWidth || picture.height != m_textureHeight
        || m_pictureWidth > m_textureWidth || m_pictureHeight > m_textureHeight || picture.bytesPerPixel != 4
        || !PictureFits(m_textureWidth, m_textureHeight, buffers)) {
        return false;
    }
    // Example: a picture 100 wide gives rows of 13 bytes.
    const int stride = (m_pictureWidth + 7) / 8;
    // A new vector is made each time, so copies holding the previous mask keep it unchanged.
    auto mask = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(stride) * m_pictureHeight, 0);
    for (int y = 0; y < m_pictureHeight; ++y) {
        // Buffer rows are the padded texture width apart; only the first pictureWidth columns are
        // read.
        const uint8_t* row = buffers.shared + static_cast<size_t>(y) * m_textureWidth * 4;
        for (int x = 0; x < m_pictureWidth; ++x) {
            // The test is strictly greater: with a limit of 0, any non-zero alpha is set, and
            // alpha equal to the limit never is.
            if (row[static_cast<size_t>(x) * 4 + 3] > m_alphaLimit) {
                (*mask)[static_cast<size_t>(y) * stride + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
            }
        }
    }
    m_biteMask = std::move(mask);
    m_biteMaskStride = stride;
    m_biteMaskRows = m_pictureHeight;
    return true;
}

void RectangleTexture::FreeBiteMask()
{
    m_biteMask.reset();
    m_biteMaskStride = 0;
    m_biteMaskRows = 0;
}

bool RectangleTexture::HitTest(const Point& p) const
{
    // The point is checked against both the picture size and the mask's own dimensions before
    // indexing.
    if (m_biteMask == nullptr || p.x < 0 || p.y < 0 || p.x >= m_pictureWidth || p.y >= m_pictureHeight
        || p.y >= m_biteMaskRows || p.x / 8 >= m_biteMaskStride) {
        return false;
    }
    const uint8_t byte = (*m_biteMask)[static_cast<size_t>(p.y) * m_biteMaskStride + p.x / 8];
    // Example: x = 10 reads byte 1 of the row and bit 2 of it.
    return (byte >> (p.x % 8) & 1u) != 0;
}
