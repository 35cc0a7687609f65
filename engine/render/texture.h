#pragma once

#include "engine/core/value_types.h"
#include "engine/render/image_record.h"
#include "platform/gfx_device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class RenderDevice;
struct ReadAheadPicture;

// A picture that can be uploaded to the drawing device and bound for drawing,
// with the sampling states that binding applies:
//  - filter: 0 point, 1 linear;
//  - address mode: 0 wrap, 1 clamp;
//  - colour operation: 0 add, 1 modulate (the default).
// Other values leave the stage's state as it was.
//
// Pixels are uploaded from the image loader's shared decode buffer, so a
// texture is uploaded right after its picture was decoded. A texture whose
// picture is no longer there (its decode failed, or another picture was
// decoded since) uploads nothing, and a texture with nothing uploaded draws
// nothing when it is bound.
//
// Copies share the device texture: releasing it through one copy releases it
// for all of them. Releasing it (Unload) is the owner's duty; the destructor
// only frees a pixel copy the texture owns. Copies never carry the pixel copy.
// The linear filter of SetFilter.
constexpr int kLinearFilter = 1;

class Texture {
public:
    Texture();
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    virtual ~Texture();

    // A "texture" entry of a resource file: null without "path". The filter
    // is point when "filter" is exactly "NEAREST" or missing, else linear.
    // Nothing is read from the picture file yet.
    static std::unique_ptr<Texture> CreateFromXml(const tinyxml2::XMLElement* element);

    // The resource id of a texture declared in a resource file, else empty.
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetFilter() const { return m_filter; }
    void SetFilter(int filter) { m_filter = filter; }
    int GetAddressMode() const { return m_addressMode; }
    void SetAddressMode(int mode) { m_addressMode = mode; }
    int GetColorOp() const { return m_colorOp; }
    void SetColorOp(int op) { m_colorOp = op; }
    PictureRecord& GetPicture() { return m_picture; }
    const PictureRecord& GetPicture() const { return m_picture; }

    // Decodes a picture file into the shared decode buffer at its own size.
    // False, with the record as it was, when the file cannot be read.
    bool LoadImage(const std::string& path);
    // For code that writes a picture into the shared decode buffer itself:
    // the buffer now holds this texture's picture at the record's size.
    void MarkPictureDecoded();
    // Whether the shared decode buffer still holds this texture's picture.
    bool IsPictureDecoded() const;
    // Copies the decoded picture (the record's size, padding included) into
    // a pixel copy the record owns, for readers that come after the shared
    // buffer is reused, such as a widget's hit mask. False when the picture
    // is no longer in the buffer.
    bool KeepPixelCopy();

    // Uploads the decoded picture, replacing an earlier device texture; then,
    // when asked, frees the record's pixel copy if it owns one. False when
    // nothing was uploaded.
    bool Upload(bool freePixels);
    // Decodes the picture file as this kind of texture reads it and uploads
    // it; a picture that cannot be read leaves nothing uploaded: false.
    bool LoadAndUpload(const std::string& path);
    // Leaves the decoding and uploading of the picture file to the first
    // time the texture, or a copy, is bound: a picture nobody draws costs
    // neither time nor memory. Unloading before then cancels it.
    void DeferUpload(const std::string& path);
    bool IsUploadDeferred() const { return !m_device->deferredPath.empty(); }
    // When the next bind would read the picture file (an upload put off, or
    // pixels the device let go), has the file read on the device's reading
    // thread (PictureReadAhead) meanwhile: the end of a frame once it is
    // read, or the bind if it comes first, then only uploads it.
    void ReadAhead() const;
    // For a texture not uploaded: has the picture file read on the reading
    // thread, for the next LoadAndUpload of that file, which then only
    // uploads it. In either case a picture the thread cannot read is read
    // again and reported by the load, as it would have been.
    void ReadFileAhead(const std::string& path) const;
    // A picture asked by either of those and not yet uploaded is no longer
    // wanted: its pixels go, and the next upload or bind reads the file.
    void ForgetPictureReadAhead() const { ForgetReadAhead(); }
    // At the end of a frame, for a picture that ReadAhead had read: uploads
    // it, unless a bind came first.
    void UploadReadAhead() const;
    void Unload();
    // Uploaded, and not unloaded since: true also while the device has let
    // the pixels of a picture read from a file go because no frame drew it
    // for a while (RenderDevice::LetGoOfIdleTextures), since the next bind
    // reads the file again.
    bool IsUploaded() const;
    // For normal drawing, and for drawing in the vertex colour shaped by the
    // texture's alpha.
    void Bind() const;
    void BindAlpha() const;

protected:
    // Decodes a picture file into the shared decode buffer the way this kind
    // of texture is loaded.
    virtual bool DecodeFile(const std::string& path) { return LoadImage(path); }

    // The shared decode buffer holds this texture's picture as the record
    // describes it now; or it no longer does.
    void NoteDecodedPicture();
    void ForgetDecodedPicture();
    // Takes a picture read ahead into the shared decode buffer as this
    // texture's decoded picture, the way DecodeFile leaves it; false when it
    // does not fit.
    virtual bool AdoptPicture(const ReadAheadPicture& picture);
    // Takes the sizes of a picture read ahead as DecodeFile leaves them in
    // the record, without its pixels; false when it does not fit.
    virtual bool AdoptPictureSizes(const ReadAheadPicture& picture);
    // Whether a picture read ahead must be in the shared decode buffer to be
    // taken (something is made of its pixels besides the upload).
    virtual bool AdoptsPixels() const { return false; }
    // Whether DecodeFile pads the picture to power-of-two sides; the
    // reading thread does the same.
    virtual bool PadsPicture() const { return false; }

    // A name for error lines: the resource id, else the last picture path.
    std::string DisplayName() const;

private:
    friend class RenderDevice;

    // The device texture, shared by copies; a handle belongs to the device
    // of its generation only.
    struct DeviceSlot {
        Platform::GfxTexture handle = 0;
        uint32_t generation = 0;
        // The picture file a deferred upload reads when first bound.
        std::string deferredPath;
        // The picture file the pixels uploaded were read from as they are
        // (empty when they came from elsewhere): the device may let them go
        // and read the file again.
        std::string sourcePath;
        // The device's frame count when it was last bound.
        uint64_t lastBound = 0;
        // The bytes of the device texture's pixels.
        size_t bytes = 0;
        // Its pixels let go until the next bind.
        bool letGo = false;
        // In the device's list of textures it may let go.
        bool listed = false;
    };

    void CopyFrom(const Texture& other);
    void UploadIfDeferred() const;
    void Ask(const std::string& path, bool uploadWhenRead) const;
    // The picture read ahead of `path` taken and uploaded (`uploaded` says
    // whether the device took it); false, with nothing changed, when no
    // picture of that file was read.
    bool UploadPictureReadAhead(const std::string& path, bool& uploaded);
    void ForgetReadAhead() const;

    std::string m_name;
    std::shared_ptr<DeviceSlot> m_device;
    int m_filter = 0;
    int m_addressMode = 0;
    int m_colorOp = 1;
    PictureRecord m_picture;
    std::string m_path;
    // The decode buffer's stamp right after this texture's picture was put
    // there; 0 when it never was.
    uint64_t m_decodedStamp = 0;
    // Asked of the reading thread under this texture's address, for this file.
    mutable bool m_readAheadAsked = false;
    mutable std::string m_readAheadPath;
};

// A texture whose picture is padded to power-of-two sides. It keeps the
// picture's own size for layout and hit tests while its quad covers the
// padded texture, and can carry a one-bit hit mask (the bite mask) built from
// the picture's alpha: a pixel belongs to the mask when its alpha is greater
// than the alpha limit. Copies share the bite mask.
class RectangleTexture : public Texture {
public:
    RectangleTexture();
    // Loads the picture at once.
    RectangleTexture(const std::string& path, bool biteMaskWanted);

    // A "texture2D" entry of a resource file: null without "path". Reads the
    // sizes only (LoadInfo); "biteMask" exactly "true" asks for a bite mask;
    // "filter" missing or "bilinear" is linear, any other value point;
    // "alphaLimit" (0 when missing).
    static std::unique_ptr<RectangleTexture> CreateFromXml(const tinyxml2::XMLElement* element);

    // The picture's size from the size cache or the file's header, and the
    // power-of-two texture size (0 for a side of 1, 2 or above 4096). No pixels.
    void LoadInfo(const std::string& path);
    // Decodes and pads the picture, sets both sizes, marks the picture as
    // having alpha and builds the bite mask when one is wanted. A picture
    // that cannot be read changes no size; one that cannot be padded gets a
    // texture size of 0 on the side that cannot. Either gives no mask and
    // uploads nothing: false.
    bool Load(const std::string& path);
    // Takes the size and format of a picture just decoded into the shared
    // buffer by someone else, and its pixel copy without owning it, then pads
    // it. False when it cannot be padded.
    bool SetInfo(const PictureRecord& picture);

    // (0, 0, picture width, picture height) and (0, 0, texture width, texture height).
    Rect GetRect() const { return Rect(0, 0, m_pictureWidth, m_pictureHeight); }
    Rect GetTextureRect() const { return Rect(0, 0, m_textureWidth, m_textureHeight); }
    int GetTextureWidth() const { return m_textureWidth; }
    int GetTextureHeight() const { return m_textureHeight; }
    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }

    // The bound texture as a quad of the texture size at the point.
    void Draw(const Point& point) const;
    // Draw at (0, 0) in the world moved by (x, y).
    void DrawAt(float x, float y) const;
    // A quad of the texture size less the inset with the given coordinates.
    void DrawPart(const Point& point, float u0, float u1, float v0, float v1, float inset) const;
    // The left part of the picture, `fraction` of its width, at the texture's
    // height (the fill of sliders and bars).
    void DrawLeftPart(const Point& point, float fraction) const;

    bool IsBiteMaskWanted() const { return m_biteMaskWanted; }
    void SetBiteMaskWanted(bool wanted) { m_biteMaskWanted = wanted; }
    int GetAlphaLimit() const { return m_alphaLimit; }
    void SetAlphaLimit(int limit) { m_alphaLimit = limit; }
    // Builds the mask from the padded picture in the shared decode buffer;
    // false, and no mask, when the buffer no longer holds it.
    bool BuildBiteMask();
    void FreeBiteMask();
    bool HasBiteMask() const { return m_biteMask != nullptr; }
    // p in picture coordinates from the lower-left corner: inside the picture
    // and on a mask bit. False without a mask.
    bool HitTest(const Point& p) const;

protected:
    bool DecodeFile(const std::string& path) override { return Load(path); }
    bool AdoptPicture(const ReadAheadPicture& picture) override;
    bool AdoptPictureSizes(const ReadAheadPicture& picture) override;
    bool AdoptsPixels() const override { return m_biteMaskWanted; }
    bool PadsPicture() const override { return true; }

private:
    // Takes the picture sizes from the record of a picture just decoded into
    // the shared buffer and pads it there; the texture sizes follow. False
    // (reported under `name`) when it cannot be padded.
    bool PadDecodedPicture(const std::string& name);

    int m_textureWidth = 0;
    int m_textureHeight = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    bool m_biteMaskWanted = false;
    // Rows of ceil(picture width / 8) bytes, bottom row first, the lowest
    // bit of a byte leftmost.
    std::shared_ptr<const std::vector<uint8_t>> m_biteMask;
    int m_biteMaskStride = 0;
    int m_biteMaskRows = 0;
    int m_alphaLimit = 0;
};
