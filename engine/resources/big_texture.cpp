/*
 * Loads a picture too large for one texture and keeps it as a grid of chunk textures.
 * CreateFromXml reads the path and chunk sides from XML and calls Split at once. Split decodes and
 * cuts the picture through DecodeChunkedPicture and moves each chunk's pixel buffer into its own
 * texture record. Upload then copies each kept chunk into the shared decode buffer and uploads it
 * from there. Unload releases only the device side, so Upload can run again without a new Split.
 */
#include "engine/resources/big_texture.h"

#include "engine/core/xml_read.h"
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/render/texture.h"
#include "engine/resources/picture_chunks.h"

#include <tinyxml2.h>

#include <cstring>

BigTexture::BigTexture() = default;
BigTexture::~BigTexture() = default;

// The return value of Split is ignored, so a picture that cannot be read still yields an object,
// with zero rows, columns and chunks.
std::unique_ptr<BigTexture> BigTexture::CreateFromXml(const tinyxml2::XMLElement& element)
{
    std::string path;
    if (!ReadXmlString(&element, "path", path)) {
        return nullptr;
    }
    auto big = std::make_unique<BigTexture>();
    int requested = 0;
    if (ReadXmlInt(&element, "chunkWidth", requested)) {
        // ChunkSide rounds the request up to a power of two; 300 becomes 512.
        big->m_chunkWidth = ChunkSide(requested);
    }
    requested = 0;
    if (ReadXmlInt(&element, "chunkHeight", requested)) {
        big->m_chunkHeight = ChunkSide(requested);
    }
    big->Split(path);
    return big;
}

bool BigTexture::Split(const std::string& path)
{
    // Unload runs over the old chunks before clear drops them. The counts are zeroed too, so a
    // failed decode leaves an empty, consistent object.
    Unload();
    m_chunks.clear();
    m_rows = 0;
    m_columns = 0;
    ChunkedPicture picture;
    if (!DecodeChunkedPicture(path, m_chunkWidth, m_chunkHeight, ImageLoader::GetDecodeBuffers(), picture)) {
        return false;
    }
    m_rows = picture.rows;
    m_columns = picture.columns;
    m_chunks.reserve(picture.chunks.size());
    for (PictureChunk& cut : picture.chunks) {
        Chunk chunk;
        chunk.texture = std::make_unique<Texture>();
        PictureRecord& record = chunk.texture->GetPicture();
        record.width = m_chunkWidth;
        record.height = m_chunkHeight;
        record.bytesPerPixel = picture.bytesPerPixel;
        record.hasAlpha = picture.hasAlpha;
        // The chunk's unique_ptr gives up its buffer to the record, and ownsPixels marks the
        // record as holding it.
        record.pixels = cut.pixels.release();
        record.ownsPixels = true;
        chunk.position = cut.position;
        m_chunks.push_back(std::move(chunk));
    }
    return true;
}

void BigTexture::Upload()
{
    const DecodeBuffers& buffers = ImageLoader::GetDecodeBuffers();
    for (Chunk& chunk : m_chunks) {
        const PictureRecord& record = chunk.texture->GetPicture();
        // The buffers may have changed since the split.
        if (record.pixels == nullptr || !PictureFits(record.width, record.height, buffers)) {
            chunk.texture->Unload();
            continue;
        }
        // The record keeps its own copy, so the same chunk can be uploaded again after a release.
        // A 256 x 256 chunk of 4 bytes per pixel copies 262144 bytes.
        std::memcpy(buffers.shared, record.pixels,
            static_cast<size_t>(record.width) * static_cast<size_t>(record.height) * record.bytesPerPixel);
        chunk.texture->MarkPictureDecoded();
        chunk.texture->Upload(false);
    }
}

void BigTexture::Unload()
{
    for (Chunk& chunk : m_chunks) {
        chunk.texture->Unload();
    }
}
