#pragma once

#include "engine/render/font_glyphs.h"
#include "engine/render/font_metrics.h"
#include "engine/render/image_record.h"

#include <memory>
#include <string>

class Texture;

// A bitmap font read from its files: the metrics and the glyph picture,
// decoded at its own size (no padding) into the glyph texture, which is
// sampled linearly and uploaded at once. With a pixel copy asked for, the
// decoded pixels are also kept in the texture's picture record.
//
// The render device's font table shares the glyph texture of every font
// added to it; a font whose texture nobody else holds releases it when it
// goes, so a font that was not added leaves nothing on the device.
class Font {
public:
    static constexpr float kDefaultTrack = 2.0f;
    static constexpr int kNoSpaceSize = -100;

    Font(const std::string& name, bool keepPixelCopy, float scale);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the metrics and the picture again into a new glyph texture;
    // false when either could not be read. A failed upload (no device) is
    // not a failure here: binding the font reports it.
    bool Load(const std::string& name, bool keepPixelCopy, float scale);

    const std::string& GetName() const { return m_name; }
    const FontMetrics& GetMetrics() const { return m_metrics; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const PictureRecord& GetPicture() const;
    const std::string& GetPicturePath() const { return m_picturePath; }
    // The picture's size; 0 when it could not be read.
    int GetTextureWidth() const { return m_textureWidth; }
    int GetTextureHeight() const { return m_textureHeight; }

    // Extra advance after every glyph and space.
    float GetTrack() const { return m_track; }
    void SetTrack(float track) { m_track = track; }
    // The advance of a space; below 1 the font uses a quarter of its line
    // height.
    int GetSpaceSize() const { return m_spaceSize; }
    void SetSpaceSize(int size) { m_spaceSize = size; }

private:
    void ReleaseUnsharedTexture();

    std::shared_ptr<Texture> m_texture;
    std::string m_name;
    FontMetrics m_metrics;
    std::string m_picturePath;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    float m_track = kDefaultTrack;
    int m_spaceSize = kNoSpaceSize;
};

// The tables of a loaded font with its glyph texture.
DeviceFont BuildDeviceFont(const Font& font);
