#include "engine/render/font.h"

#include "engine/render/texture.h"

Font::Font(const std::string& name, bool keepPixelCopy, float scale)
    : m_name(name)
{
    Load(name, keepPixelCopy, scale);
}

Font::~Font()
{
    ReleaseUnsharedTexture();
}

void Font::ReleaseUnsharedTexture()
{
    if (m_texture && m_texture.use_count() == 1) {
        m_texture->Unload();
    }
}

const PictureRecord& Font::GetPicture() const
{
    return m_texture->GetPicture();
}

bool Font::Load(const std::string& name, bool keepPixelCopy, float scale)
{
    m_name = name;
    const bool metricsRead = ReadFontMetrics(FontMetricsPath(name), m_metrics);
    ScaleFontMetrics(m_metrics, scale);

    // A texture the device's table already shares keeps the glyphs it was
    // added with.
    ReleaseUnsharedTexture();
    m_texture = std::make_shared<Texture>();
    m_texture->SetFilter(1);
    m_textureWidth = 0;
    m_textureHeight = 0;
    m_picturePath = FontPicturePath(name);
    if (!m_texture->LoadImage(m_picturePath)) {
        return false;
    }
    m_textureWidth = m_texture->GetPicture().width;
    m_textureHeight = m_texture->GetPicture().height;
    if (keepPixelCopy) {
        // For readers of the glyph pixels that come after the shared decode
        // buffer has been reused.
        m_texture->KeepPixelCopy();
    }
    m_texture->Upload(false);
    return metricsRead;
}

DeviceFont BuildDeviceFont(const Font& font)
{
    DeviceFont tables = BuildDeviceFont(font.GetMetrics(), font.GetTextureWidth(), font.GetTextureHeight(),
        font.GetTrack(), font.GetSpaceSize());
    tables.texture = font.GetTexture();
    return tables;
}
