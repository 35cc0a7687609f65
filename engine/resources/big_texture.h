#pragma once

#include "engine/core/value_types.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class Texture;

// A picture too large for one texture, cut into chunks of power-of-two sides
// (256 x 256 unless the resource file asks otherwise), each a texture of its
// own. Every chunk keeps its pixels, so it can be uploaded again after a
// release; the picture's padding up to whole chunks is transparent black.
class BigTexture {
public:
    struct Chunk {
        std::unique_ptr<Texture> texture;
        // The chunk's lower-left corner in the picture.
        Point position;
    };

    BigTexture();
    ~BigTexture();
    BigTexture(const BigTexture&) = delete;
    BigTexture& operator=(const BigTexture&) = delete;

    // A "bigtexture" element: null without "path". "chunkWidth" and
    // "chunkHeight" above 0 are rounded up to a power of two. The picture is
    // split at once; one that cannot be read leaves no chunks.
    static std::unique_ptr<BigTexture> CreateFromXml(const tinyxml2::XMLElement& element);

    // Decodes the picture and cuts it into chunks, replacing (and releasing)
    // the chunks it had. False, and no chunks, when the picture cannot be read
    // or a chunk would not fit the decode buffer.
    bool Split(const std::string& path);
    // Uploads every chunk through the shared decode buffer.
    void Upload();
    void Unload();

    int GetChunkWidth() const { return m_chunkWidth; }
    int GetChunkHeight() const { return m_chunkHeight; }
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    // Row of chunks after row from the bottom of the picture, left to right.
    const std::vector<Chunk>& GetChunks() const { return m_chunks; }

private:
    int m_chunkWidth = 256;
    int m_chunkHeight = 256;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<Chunk> m_chunks;
};
