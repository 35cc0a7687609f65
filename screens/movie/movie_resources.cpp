/*
 * Loads and owns a movie's resources: textures from picture files, particle effects read from
 * inline systems, animation frame lists either cut from one sheet picture or read from numbered
 * files, and texts held inside XML text files. Pictures made in memory pass through the image
 * loader's shared decode buffer, so each is filled and uploaded before the next one starts.
 * Lookups go by id; for effects, both kinds of animation and texts the first entry of an id wins,
 * while a later texture of an id replaces the earlier one. Release lets every resource go at once.
 */
#include "screens/movie/movie_resources.h"

#include "effects/particle_manager.h"
#include "engine/core/xml_read.h"
#include "engine/render/image_decode.h"
#include "engine/render/image_loader.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <set>

// Unloads before deleting; a null pointer is ignored.
void MovieTextureRelease::operator()(RectangleTexture* texture) const
{
    if (texture != nullptr) {
        texture->Unload();
        delete texture;
    }
}

MovieTexture MakeMovieTexture()
{
    // Every movie texture gets the same filter and address mode.
    MovieTexture texture(new RectangleTexture);
    texture->SetFilter(kLinearFilter);
    texture->SetAddressMode(1);
    return texture;
}

namespace {

// The count is the number of frames asked for, not the number read.
void SayTooManyFrames(const std::string& name, long long count)
{
    LogError("Movie animation error",
        name + ": " + std::to_string(count) + " frames, more than " + std::to_string(kMaxMovieFrames)
            + "; the first " + std::to_string(kMaxMovieFrames) + " are read");
}

} // namespace

MovieTexture LoadMoviePicture(const std::string& path)
{
    MovieTexture texture = MakeMovieTexture();
    // A picture that cannot be read is named in the log by its loader.
    if (texture->Load(path)) {
        texture->Upload(true);
    }
    return texture;
}

MovieTexture MakeMoviePicture(
    int width, int height, const std::string& name, const std::function<void(uint8_t* bottomFirst)>& fill)
{
    MovieTexture texture = MakeMovieTexture();
    texture->SetName(name);
    const DecodeBuffers& buffers = ImageLoader::GetDecodeBuffers();
    // On failure the texture has only its name and holds no picture.
    if (!PictureFits(width, height, buffers)) {
        LogError("Movie picture error",
            "The picture " + name + " of " + std::to_string(width) + " x " + std::to_string(height)
                + " pixels does not fit the decode buffer");
        return texture;
    }
    // Zeroed first, so any pixel the fill leaves untouched is all zero bytes.
    std::memset(buffers.shared, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    fill(buffers.shared);
    texture->MarkPictureDecoded();
    PictureRecord picture;
    picture.width = width;
    picture.height = height;
    picture.bytesPerPixel = 4;
    picture.hasAlpha = true;
    // Four bytes per pixel with alpha; the upload happens only if the texture accepts the record.
    if (texture->SetInfo(picture)) {
        texture->Upload(true);
    }
    return texture;
}

// --- Frames cut from one picture ----------------------------------------------------

MoviePlayerTextureCutter::MoviePlayerTextureCutter(int frameWidth, int frameHeight, int first, int last)
    : m_frameWidth(frameWidth), m_frameHeight(frameHeight), m_first(first), m_last(last)
{
}

MovieFrameList MoviePlayerTextureCutter::Cut(const std::string& path) const
{
    MovieFrameList frames;
    // A zero or negative frame size or an empty or negative index range gives no frames.
    if (m_frameWidth <= 0 || m_frameHeight <= 0 || m_first < 0 || m_last < m_first) {
        return frames;
    }
    Texture picture;
    if (!picture.LoadImage(path)) {
        return frames;
    }
    // Each frame is uploaded through the decode buffer, which holds the
    // picture now: the picture is copied out first.
    const PictureRecord& record = picture.GetPicture();
    const int width = record.width;
    const int height = record.height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const std::vector<uint8_t> pixels(
        ImageLoader::GetDecodeBuffers().shared, ImageLoader::GetDecodeBuffers().shared + rowBytes * height);
    // Truncating: a 1000-pixel-wide sheet with 256-pixel frames has 3 columns, and the last 232
    // columns of pixels are never used.
    const int columns = width / m_frameWidth;
    if (columns == 0) {
        return frames;
    }
    for (long long index = m_first; index <= m_last; ++index) {
        // Checked before the push, so exactly kMaxMovieFrames frames are kept.
        if (frames.size() == kMaxMovieFrames) {
            SayTooManyFrames(path, static_cast<long long>(m_last) - m_first + 1);
            break;
        }
        // Frames run left to right, then down: with 3 columns, index 7 is column 1 of row 2.
        const long long column = index % columns;
        const long long row = index / columns;
        // Rows count from the top; the picture's rows from the bottom.
        const long long top = row * m_frameHeight;
        // Later indexes lie on the same or lower rows, so nothing after this can fit either.
        if (top + m_frameHeight > height) {
            break;
        }
        const int left = static_cast<int>(column) * m_frameWidth;
        // In a 512-high sheet with 128-high frames, row 1 (top 128) starts at bottom row 256 and
        // copies rows 256 to 383.
        const int bottomRow = height - static_cast<int>(top) - m_frameHeight;
        // Each frame is named by the sheet path and its index, as "path#7".
        frames.push_back(MakeMoviePicture(m_frameWidth, m_frameHeight, path + "#" + std::to_string(index),
            [&](uint8_t* out) {
                for (int y = 0; y < m_frameHeight; ++y) {
                    const uint8_t* from = pixels.data() + (static_cast<size_t>(bottomRow + y) * width + left) * 4;
                    std::memcpy(out + static_cast<size_t>(y) * m_frameWidth * 4, from,
                        static_cast<size_t>(m_frameWidth) * 4);
                }
            }));
    }
    return frames;
}

// --- Frames from numbered files ---------------------------------------------------------

MoviePlayerAnimationResource::MoviePlayerAnimationResource(const std::string& path, const std::string& prefix,
    const std::string& extension, int first, int count, int step)
    : m_path(path), m_prefix(prefix), m_extension(extension), m_first(first), m_count(std::max(count, 0)),
      m_step(step), m_digits(std::to_string(static_cast<long long>(first) + count).size())
{
}

std::string MoviePlayerAnimationResource::FileName(int k) const
{
    // Numbers are padded with zeros to the digits of first plus count: first 1, count 12 gives 2
    // digits, so frame 0 is "01"; with a step above 1, larger numbers just grow longer.
    std::string number = std::to_string(m_first + k * m_step);
    if (number.size() < m_digits) {
        number.insert(0, m_digits - number.size(), '0');
    }
    // Path, prefix and number are joined with nothing between them.
    return m_path + m_prefix + number + "." + m_extension;
}

MovieFrameList MoviePlayerAnimationResource::Load() const
{
    MovieFrameList frames;
    // The constructor has already raised a negative count to 0.
    int count = m_count;
    if (count > static_cast<int>(kMaxMovieFrames)) {
        SayTooManyFrames(FileName(0), count);
        count = static_cast<int>(kMaxMovieFrames);
    }
    frames.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // A file that does not load still takes its slot as an empty texture, so frame indexes
        // stay in line with file numbers.
        frames.push_back(LoadMoviePicture(FileName(k)));
    }
    return frames;
}

// --- The resource set -------------------------------------------------------------------

MoviePlayerResources::MoviePlayerResources() = default;

MoviePlayerResources::~MoviePlayerResources() = default;

namespace {

std::string AttributeOr(const tinyxml2::XMLElement* element, const char* name, const std::string& fallback = "")
{
    // The fallback is set first so that a missing attribute leaves it as the result.
    std::string value = fallback;
    ReadXmlString(element, name, value);
    return value;
}

int IntAttributeOr(const tinyxml2::XMLElement* element, const char* name, int fallback)
{
    int value = fallback;
    ReadXmlInt(element, name, value);
    return value;
}

} // namespace

void MoviePlayerResources::Load(const tinyxml2::XMLElement* resources)
{
    if (resources == nullptr) {
        return;
    }
    std::vector<std::string> textFiles;
    for (const tinyxml2::XMLElement* element = resources->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const std::string kind = element->Value();
        const std::string id = AttributeOr(element, "id");
        if (kind == "texture") {
            // A later texture of the same id replaces this one, and the deleter releases the old
            // one.
            m_textures[id] = LoadMoviePicture(AttributeOr(element, "path"));
        } else if (kind == "Effect") {
            if (m_effects.count(id) == 0) {
                // Made in place by operator[], named by its id, and filled from the element's
                // inline systems.
                ParticleEffect& effect = m_effects[id];
                effect.name = id;
                effect.ReadInlineSystems(element, particleManager);
            }
        } else if (kind == "Animation") {
            if (m_cutFrames.count(id) == 0) {
                // Missing sizes read 0, which makes Cut return no frames; missing first and last
                // both read 0, one frame.
                const MoviePlayerTextureCutter cutter(IntAttributeOr(element, "frameWidth", 0),
                    IntAttributeOr(element, "frameHeight", 0), IntAttributeOr(element, "first", 0),
                    IntAttributeOr(element, "last", 0));
                m_cutFrames[id] = std::make_shared<const MovieFrameList>(cutter.Cut(AttributeOr(element, "path")));
            }
        } else if (kind == "FrameAnimation") {
            if (m_fileFrames.count(id) == 0) {
                const MoviePlayerAnimationResource files(AttributeOr(element, "path"), AttributeOr(element, "prefix"),
                    AttributeOr(element, "extension"), IntAttributeOr(element, "first", 0),
                    IntAttributeOr(element, "count", 0), IntAttributeOr(element, "step", 1));
                m_fileFrames[id] = std::make_shared<const MovieFrameList>(files.Load());
            }
        } else if (kind == "TextFile") {
            // Text files are read after the loop, each path only once, in order of first
            // appearance.
            textFiles.push_back(AttributeOr(element, "path"));
        }
    }
    std::set<std::string> read;
    for (const std::string& path : textFiles) {
        if (read.insert(path).second) {
            LoadTextFile(path);
        }
    }
}

void MoviePlayerResources::LoadTextFile(const std::string& path)
{
    // Shared so that every text resource keeps the document alive, since it points at an element
    // inside it.
    auto document = std::make_shared<tinyxml2::XMLDocument>();
    std::string error;
    if (!LoadXmlFile(*document, NativePath(path), error)) {
        // A missing file leaves its texts out without a word, as a missing
        // picture leaves its picture empty; one that does not read is a
        // mistake worth a line.
        if (document->ErrorID() != tinyxml2::XML_ERROR_FILE_NOT_FOUND) {
            LogError("Movie text file error", path + ": " + error);
        }
        return;
    }
    for (const tinyxml2::XMLElement* element = document->RootElement()->FirstChildElement("text");
         element != nullptr; element = element->NextSiblingElement("text")) {
        std::string id = AttributeOr(element, "id");
        // Spaces in ids become underscores, so "big title" is found as "big_title"; across files
        // the first text of an id wins.
        std::replace(id.begin(), id.end(), ' ', '_');
        if (m_texts.count(id) == 0) {
            m_texts[id] = MoviePlayerTextResource { document, element };
        }
    }
}

void MoviePlayerResources::Release()
{
    // Frame lists are shared, so an animation that still holds one keeps it past this.
    m_textures.clear();
    m_effects.clear();
    m_cutFrames.clear();
    m_fileFrames.clear();
    m_texts.clear();
}

const RectangleTexture* MoviePlayerResources::FindTexture(const std::string& id) const
{
    auto it = m_textures.find(id);
    return it != m_textures.end() ? it->second.get() : nullptr;
}

const ParticleEffect* MoviePlayerResources::FindEffect(const std::string& id) const
{
    auto it = m_effects.find(id);
    return it != m_effects.end() ? &it->second : nullptr;
}

std::shared_ptr<const MovieFrameList> MoviePlayerResources::FindFrames(const std::string& id) const
{
    // Cut frames are searched first, so an id present in both maps gives the cut frames.
    for (const auto* frames : { &m_cutFrames, &m_fileFrames }) {
        auto it = frames->find(id);
        if (it != frames->end()) {
            return it->second;
        }
    }
    return nullptr;
}

const MoviePlayerTextResource* MoviePlayerResources::FindText(const std::string& id) const
{
    auto it = m_texts.find(id);
    return it != m_texts.end() ? &it->second : nullptr;
}
