// Feeds arbitrary bytes to the movie player's readers: as a movie file
// (its script left out, and every file it names turned into the small
// pictures and the text file written beside it), played to its end and
// drawn, and as a movie's text file, whose texts are laid out and rendered
// in a font that keeps its pixels. Whatever the data, loading, stepping,
// drawing and rendering must stay inside their pictures and lists, and a
// movie must end after its duration.
#include "engine/core/math_utils.h"
#include "engine/render/font.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "engine/render/render_device.h"
#include "screens/movie/movie_player.h"
#include "screens/movie/movie_text.h"

#include "tests/engine/render/fake_gfx_device.h"

#include <tinyxml2.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A 32-bit TGA of one colour, bottom row first.
void WriteTga(const std::string& path, int width, int height, uint8_t alpha)
{
    std::vector<uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = static_cast<uint8_t>(width);
    tga[14] = static_cast<uint8_t>(height);
    tga[16] = 32;
    tga[17] = 8;
    for (int i = 0; i < width * height; ++i) {
        tga.insert(tga.end(), { 200, 120, 40, alpha });
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()),
        static_cast<std::streamsize>(tga.size()));
}

// The working folder of the run: the pictures every movie shows, a font "f"
// of two letters and a particle picture; the device with that font.
struct Surroundings {
    FakeGfxRecord record;
    OwnedDecodeBuffers buffers { 1 << 20 };

    Surroundings()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path()
            / ("fuzz_movie_files." + std::to_string(static_cast<long>(getpid())));
        std::filesystem::create_directories(folder / "font");
        std::filesystem::create_directories(folder / "textures/Particles");
        std::filesystem::current_path(folder);
        WriteTga("pic.tga", 16, 8, 255);
        WriteTga("textures/Particles/p.tga", 8, 8, 128);
        WriteTga("font/f.tga", 16, 16, 200);
        std::ofstream("font/f.txt") << "ascent = 8\ndescent = 0\nheight = 8\nxOffset = 1\nyOffset = 1\nnumChars = 2\n"
                                       "char = 97; A = 1; B = 2; C = 1; x = 0; y = 6;\n"
                                       "char = 98; A = -3; B = 9; C = 2; x = 4; y = 6;\n";
        ImageLoader::SetDecodeBuffers(buffers.View());
        if (!g_renderDevice.Create(std::make_unique<FakeGfxDevice>(record), 1)) {
            std::abort();
        }
        g_renderDevice.AddFont(Font("f", true, 1.0f));
    }
};

// Every file the movie names becomes one that is there: a picture, the
// particle picture or the text file (the input itself); the script goes.
void KeepToTheFolder(tinyxml2::XMLElement* root)
{
    root->DeleteAttribute("bindedLua");
    tinyxml2::XMLElement* resources = root->FirstChildElement("Resources");
    for (tinyxml2::XMLElement* element = resources != nullptr ? resources->FirstChildElement() : nullptr;
         element != nullptr; element = element->NextSiblingElement()) {
        const std::string kind = element->Name();
        if (kind == "TextFile") {
            element->SetAttribute("path", "texts.xml");
        } else if (kind == "FrameAnimation") {
            element->SetAttribute("path", "");
            element->SetAttribute("prefix", "pic");
            element->SetAttribute("extension", "tga");
        } else {
            element->SetAttribute("path", "pic.tga");
        }
        for (tinyxml2::XMLElement* system = element->FirstChildElement("ParticleSystem"); system != nullptr;
             system = system->NextSiblingElement("ParticleSystem")) {
            system->SetAttribute("texture", "p.tga");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t bytes)
{
    static Surroundings surroundings;
    tinyxml2::XMLDocument document;
    if (document.Parse(reinterpret_cast<const char*>(data), bytes) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr) {
        return 0;
    }
    SeedRandom(1);

    // As a text file: each text laid out and rendered in every alignment.
    for (const tinyxml2::XMLElement* text = document.RootElement()->FirstChildElement("text"); text != nullptr;
         text = text->NextSiblingElement("text")) {
        const MovieTextLayout layout = LayoutMovieText(text, kMovieTextWrapWidth);
        for (int alignment = 0; alignment < 3; ++alignment) {
            const std::vector<uint8_t> pixels = RenderMovieText(layout, alignment);
            if (!pixels.empty()
                && pixels.size() != static_cast<size_t>(layout.textureWidth) * layout.textureHeight * 4) {
                std::abort();
            }
        }
    }

    // As a movie.
    KeepToTheFolder(document.RootElement());
    if (document.SaveFile("movie.xml") != tinyxml2::XML_SUCCESS) {
        return 0;
    }
    std::ofstream("texts.xml", std::ios::binary).write(reinterpret_cast<const char*>(data),
        static_cast<std::streamsize>(bytes));
    MoviePlayer player;
    player.Load("movie.xml");
    player.SetPaused(false);
    const float duration = player.GetDuration();
    // The steps a movie of up to five seconds takes, and one more.
    const int steps = std::isfinite(duration) && duration > 0.0f && duration < 5.0f
        ? static_cast<int>(duration / 0.05f) + 3
        : 20;
    for (int step = 0; step < steps && player.IsLoaded(); ++step) {
        player.Update(step % 7 == 6 ? 0.25f : 0.05f);
        if (player.IsLoaded() && !(player.GetProgress() >= 0.0f && player.GetProgress() <= 1.0f)) {
            std::abort();
        }
        player.Draw(step % 3 - 1, step % 2 == 0 ? 1.0f : 0.8f);
    }
    if (std::isfinite(duration) && duration < 5.0f && player.IsLoaded()) {
        std::abort();
    }
    return 0;
}
