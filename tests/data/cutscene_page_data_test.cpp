// The last page of every country's cutscene, read from the sample data and
// the built pictures as the cutscene lays them, in a new game and on the
// history screen: while the roll grows over the last scene's movie and once
// the movie has ended, the movie and the roll, and then the roll alone,
// fill the window; nothing of the screen under the cutscene shows through
// it. And the crystal that the cutscene leaves on the roll, its backing
// drawn alone once it has shone, is the whole crystal lit.
#include "tests/data/data_picture.h"
#include "tests/data/sample_data_support.h"

#include "engine/render/image_loader.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cutscenepage {
namespace {

using sampledata::DataFolderTest;
using sampledata::Picture;

// The rolls the cutscene draws for the countries, the first country's first.
const char* const kRolls[] = { "MultRollRome", "MultRollGreece", "MultRollTroy", "MultRollPhoenicia",
    "MultRollBabylon", "MultRollEgypt", "MultRollCarthage" };

// How much of a picture covers a point, in picture points from its
// lower-left corner, filtered between its four nearest pixels as the
// device filters it; nothing outside the picture.
float CoverageAt(const Picture& picture, float x, float y)
{
    const float u = x - 0.5f;
    const float v = y - 0.5f;
    const int i = static_cast<int>(std::floor(u));
    const int j = static_cast<int>(std::floor(v));
    const float fu = u - static_cast<float>(i);
    const float fv = v - static_cast<float>(j);
    const auto alpha = [&picture](int px, int py) {
        return px < 0 || py < 0 || px >= picture.width || py >= picture.height
            ? 0.0f
            : picture.Alpha(px, py) / 255.0f;
    };
    return (alpha(i, j) * (1.0f - fu) + alpha(i + 1, j) * fu) * (1.0f - fv)
        + (alpha(i, j + 1) * (1.0f - fu) + alpha(i + 1, j + 1) * fu) * fv;
}

// A row's stretch of screen points, x from..to (to excluded).
struct Span {
    int from = 0;
    int to = 0;
};

// Where a picture is opaque through and through, row by row: a point
// between four of its pixels, all opaque, is covered whole however the
// device filters between them. Span k of row v holds the cells (u, v)
// whose four pixels (u, v) to (u + 1, v + 1) are opaque.
struct SolidPicture {
    int width = 0;
    int height = 0;
    std::vector<std::vector<Span>> rows;

    explicit SolidPicture(const Picture& picture)
        : width(picture.width)
        , height(picture.height)
        , rows(static_cast<size_t>(std::max(0, picture.height)))
    {
        const auto opaque = [&picture](int x, int y) { return picture.Alpha(x, y) >= 254; };
        for (int y = 0; y + 1 < height; ++y) {
            int from = -1;
            for (int x = 0; x + 1 <= width; ++x) {
                const bool solid = x + 1 < width && opaque(x, y) && opaque(x + 1, y) && opaque(x, y + 1)
                    && opaque(x + 1, y + 1);
                if (solid && from < 0) {
                    from = x;
                } else if (!solid && from >= 0) {
                    rows[static_cast<size_t>(y)].push_back({ from, x });
                    from = -1;
                }
            }
        }
    }
};

// A picture laid on the screen: a point p of it lands at
// about + (at + p - about) * scale.
struct Laid {
    const SolidPicture* picture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float aboutX = 0.0f;
    float aboutY = 0.0f;

    // The screen points of a screen row (counted from the bottom) that it
    // covers whole, added to `runs`.
    void CoverRow(int row, std::vector<Span>& runs) const
    {
        const float py = aboutY + (static_cast<float>(row) + 0.5f - aboutY) / scale - y;
        const float v = std::floor(py - 0.5f);
        if (v < 0.0f || v >= static_cast<float>(picture->height)) {
            return;
        }
        // A cell u covers the picture's points u + 0.5 to u + 1.5 across.
        const auto screenX
            = [this](int u) { return aboutX + (x + static_cast<float>(u) + 0.5f - aboutX) * scale; };
        for (const Span& cells : picture->rows[static_cast<size_t>(v)]) {
            runs.push_back({ static_cast<int>(std::ceil(screenX(cells.from) - 0.5f)),
                static_cast<int>(std::ceil(screenX(cells.to) - 0.5f)) });
        }
    }
};

// The first key of a movie object's curve, when all its keys agree; false
// for a curve that changes.
bool SteadyCurve(const tinyxml2::XMLElement* object, const char* curve, float otherwise, float& value)
{
    value = otherwise;
    const tinyxml2::XMLElement* element = object->FirstChildElement(curve);
    bool first = true;
    for (const tinyxml2::XMLElement* key = element != nullptr ? element->FirstChildElement("key") : nullptr;
         key != nullptr; key = key->NextSiblingElement("key")) {
        const float at = key->FloatAttribute("value");
        if (!first && at != value) {
            return false;
        }
        value = at;
        first = false;
    }
    return true;
}

class CutscenePageDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        tinyxml2::XMLDocument resources;
        ASSERT_EQ(resources.LoadFile("Mult.xml"), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* list = resources.RootElement()->FirstChildElement("Textures2D");
        for (const tinyxml2::XMLElement* t = list != nullptr ? list->FirstChildElement("texture2D") : nullptr;
             t != nullptr; t = t->NextSiblingElement("texture2D")) {
            m_paths[t->Attribute("id")] = t->Attribute("path");
        }
        ASSERT_EQ(m_scenes.LoadFile("MenuEffectOld.xml"), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* layings = m_scenes.RootElement()->FirstChildElement("MultCountry");
        layings = layings != nullptr ? layings->FirstChildElement("Layings") : nullptr;
        ASSERT_NE(layings, nullptr);
        for (const tinyxml2::XMLElement* laying = layings->FirstChildElement("Laying"); laying != nullptr;
             laying = laying->NextSiblingElement("Laying")) {
            m_layings.push_back(laying);
        }
        // The intro and the seven countries.
        ASSERT_EQ(m_layings.size(), 8u);
    }

    Picture Read(const std::string& path) { return sampledata::ReadPicture(path, m_buffers.View()); }

    Picture ReadId(const std::string& id)
    {
        const auto found = m_paths.find(id);
        if (found == m_paths.end()) {
            ADD_FAILURE() << "Mult.xml declares no picture " << id;
            return Picture {};
        }
        return Read(found->second);
    }

    // The screen's points, row by row from the bottom, through which what
    // lies under the cutscene would show: clear enough in its backdrop and
    // its frame (laid at (105, 110) in a new game; the history screen has
    // none) to let a twentieth of it through.
    std::vector<std::vector<Span>> Window(bool history)
    {
        const Picture backdrop = ReadId(history ? "MultCountryFon" : "MultFon");
        const Picture frame = history ? Picture {} : ReadId("MultRamka");
        std::vector<std::vector<Span>> window(600);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                float through = 1.0f - CoverageAt(backdrop, x + 0.5f, y + 0.5f);
                if (!history) {
                    through *= 1.0f - CoverageAt(frame, x + 0.5f - 105.0f, y + 0.5f - 110.0f);
                }
                std::vector<Span>& row = window[static_cast<size_t>(y)];
                if (through <= 0.05f) {
                    continue;
                }
                if (!row.empty() && row.back().to == x) {
                    row.back().to = x + 1;
                } else {
                    row.push_back({ x, x + 1 });
                }
            }
        }
        return window;
    }

    const tinyxml2::XMLElement* Laying(size_t k) const { return m_layings[k]; }

private:
    std::map<std::string, std::string> m_paths;
    tinyxml2::XMLDocument m_scenes;
    std::vector<const tinyxml2::XMLElement*> m_layings;
    OwnedDecodeBuffers m_buffers;
};

// The grounds of a movie, steady through it (no move, turn, zoom, fade,
// script or trigger that might hide them), each laid as the cutscene lays the movie: `down` points lower
// and zoomed about the middle of the movie's frame (Laid::scale, 1 here).
struct MovieGround {
    std::vector<SolidPicture> pictures;
    std::vector<Laid> laid;
};

void ReadGround(const std::string& movie, float down, const std::function<Picture(const std::string&)>& read,
    MovieGround& ground)
{
    std::string native = movie;
    std::replace(native.begin(), native.end(), '\\', '/');
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.LoadFile(native.c_str()), tinyxml2::XML_SUCCESS) << movie;
    if (document.RootElement() == nullptr) {
        return;
    }
    const tinyxml2::XMLElement* root = document.RootElement();
    const float middleX = root->FloatAttribute("x") + root->FloatAttribute("width") / 2.0f;
    const float middleY = root->FloatAttribute("y") + root->FloatAttribute("height") / 2.0f;
    std::map<std::string, std::string> textures;
    const tinyxml2::XMLElement* resources = root->FirstChildElement("Resources");
    for (const tinyxml2::XMLElement* texture
         = resources != nullptr ? resources->FirstChildElement("texture") : nullptr;
         texture != nullptr; texture = texture->NextSiblingElement("texture")) {
        textures[texture->Attribute("id")] = texture->Attribute("path");
    }
    const tinyxml2::XMLElement* objects = root->FirstChildElement("objects");
    std::vector<std::pair<float, float>> places;
    for (const tinyxml2::XMLElement* object
         = objects != nullptr ? objects->FirstChildElement("picture") : nullptr;
         object != nullptr; object = object->NextSiblingElement("picture")) {
        float x = 0.0f;
        float y = 0.0f;
        float value = 0.0f;
        const bool steady = SteadyCurve(object, "x", 0.0f, x) && SteadyCurve(object, "y", 0.0f, y)
            && SteadyCurve(object, "centerX", 0.0f, value) && value == 0.0f
            && SteadyCurve(object, "centerY", 0.0f, value) && value == 0.0f
            && SteadyCurve(object, "xZoom", 1.0f, value) && value == 1.0f
            && SteadyCurve(object, "yZoom", 1.0f, value) && value == 1.0f
            && SteadyCurve(object, "angle", 0.0f, value) && value == 0.0f
            && SteadyCurve(object, "alpha", 1.0f, value) && value == 1.0f
            && object->Attribute("luaFunction") == nullptr
            && object->FirstChildElement("triggers") == nullptr;
        if (steady && textures.count(object->Attribute("resId")) > 0) {
            ground.pictures.emplace_back(read(textures[object->Attribute("resId")]));
            places.emplace_back(x, y - down);
        }
    }
    for (size_t k = 0; k < ground.pictures.size(); ++k) {
        ground.laid.push_back(
            { &ground.pictures[k], places[k].first, places[k].second, 1.0f, middleX, middleY });
    }
}

// Once its last scene has played for a while the cutscene unrolls the
// country's roll over it, lays it at (225, 213 + r), r -20 in a new game
// and 0 on the history screen, and grows it: moved by (-500, -328) e and
// zoomed by 1 + e about the screen's corner while the movie shrinks to 0.8
// about its middle (zoomed by 1 - 0.2 e, 15 points lower in a new game),
// e rising from 0 to 1; then the movie ends and the roll, moved and zoomed
// the whole way, is all that stands in the window until the cutscene ends.
// A roll too small for the window lets the screen under the cutscene show
// above it and at its right.
TEST_F(CutscenePageDataTest, TheRollAndTheLastSceneFillTheWindowToTheEnd)
{
    for (bool history : { false, true }) {
        SCOPED_TRACE(history ? "the history screen" : "a new game");
        const std::vector<std::vector<Span>> window = Window(history);
        size_t windowPoints = 0;
        for (const std::vector<Span>& row : window) {
            for (const Span& run : row) {
                windowPoints += static_cast<size_t>(run.to - run.from);
            }
        }
        ASSERT_GT(windowPoints, 500u * 300u) << "the window under the frame";
        const int r = history ? 0 : -20;
        for (size_t k = 1; k < 8; ++k) {
            const tinyxml2::XMLElement* laying = Laying(k);
            SCOPED_TRACE(std::string("the country ") + laying->Attribute("countryName"));
            const Picture rollPicture = ReadId(kRolls[k - 1]);
            ASSERT_GT(rollPicture.width, 0);
            const SolidPicture roll(rollPicture);
            const tinyxml2::XMLElement* last = laying->LastChildElement("Scene");
            ASSERT_NE(last, nullptr);
            MovieGround ground;
            ReadGround(
                last->Attribute("movieName"), history ? 0.0f : 15.0f,
                [this](const std::string& path) { return Read(path); }, ground);
            // From the roll's first growth (e 0) to the movie's end (e 1),
            // and after it the roll alone (the last step).
            for (int step = 0; step <= 21; ++step) {
                const bool movieEnded = step == 21;
                const float e = std::min(1.0f, static_cast<float>(step) / 20.0f);
                const Laid laidRoll { &roll, 225.0f - 500.0f * e / (1.0f + e),
                    213.0f + r - 328.0f * e / (1.0f + e), 1.0f + e, 0.0f, 0.0f };
                std::vector<Laid> movie;
                if (!movieEnded) {
                    movie = ground.laid;
                    for (Laid& picture : movie) {
                        picture.scale = 1.0f - 0.2f * e;
                    }
                }
                int open = 0;
                std::pair<int, int> first;
                std::vector<Span> covered;
                for (int y = 0; y < 600; ++y) {
                    covered.clear();
                    laidRoll.CoverRow(y, covered);
                    for (const Laid& picture : movie) {
                        picture.CoverRow(y, covered);
                    }
                    std::sort(covered.begin(), covered.end(),
                        [](const Span& a, const Span& b) { return a.from < b.from; });
                    for (const Span& run : window[static_cast<size_t>(y)]) {
                        // The points of the run left of every covered stretch
                        // seen so far are open.
                        int x = run.from;
                        for (const Span& cover : covered) {
                            if (x >= run.to) {
                                break;
                            }
                            if (cover.from > x) {
                                const int gapEnd = std::min(cover.from, run.to);
                                first = open == 0 ? std::make_pair(x, y) : first;
                                open += gapEnd - x;
                            }
                            x = std::max(x, cover.to);
                        }
                        if (x < run.to) {
                            first = open == 0 ? std::make_pair(x, y) : first;
                            open += run.to - x;
                        }
                    }
                }
                EXPECT_EQ(open, 0) << (movieEnded ? "the movie ended"
                                                  : "the roll grown by " + std::to_string(e))
                                   << ": " << open
                                   << " points of the window show what lies under the cutscene, "
                                   << "the first at x " << first.first << ", y " << first.second
                                   << " from the bottom; the roll is " << roll.width << " x " << roll.height;
                if (open > 0) {
                    break;
                }
            }
        }
    }
}

// Once the crystal has shone, the cutscene draws only its backing (the
// artefact's "substr.png") over the roll: for every country it must be the
// whole crystal, at least as bright as its pieces, wherever its pieces lay,
// not a dark shadow of it.
TEST_F(CutscenePageDataTest, EveryCountrysCrystalEndsWholeAndLit)
{
    tinyxml2::XMLDocument catalogue;
    ASSERT_EQ(catalogue.LoadFile("Artefact.xml"), tinyxml2::XML_SUCCESS);
    const auto luminance
        = [](const uint8_t* p) { return (0.11f * p[0] + 0.59f * p[1] + 0.3f * p[2]) / 255.0f; };
    for (size_t k = 1; k < 8; ++k) {
        const tinyxml2::XMLElement* laying = Laying(k);
        const std::string id
            = laying->Attribute("crystalName") != nullptr ? laying->Attribute("crystalName") : "";
        SCOPED_TRACE(std::string("the country ") + laying->Attribute("countryName") + ", its crystal " + id);
        const tinyxml2::XMLElement* crystal = catalogue.RootElement()->FirstChildElement("Artefact");
        while (crystal != nullptr && !crystal->Attribute("idArtefact", id.c_str())) {
            crystal = crystal->NextSiblingElement("Artefact");
        }
        ASSERT_NE(crystal, nullptr);
        const std::string folder = crystal->Attribute("path");
        const Picture backing = Read(folder + "substr.png");
        ASSERT_GT(backing.width, 0);
        int piecePoints = 0;
        int bare = 0;
        float pieceLight = 0.0f;
        float backingLight = 0.0f;
        int number = 1;
        for (const tinyxml2::XMLElement* element = crystal->FirstChildElement("element"); element != nullptr;
             element = element->NextSiblingElement("element"), ++number) {
            const Picture piece = Read(folder + std::to_string(number) + ".png");
            const int left = element->IntAttribute("x");
            const int foot = element->IntAttribute("y");
            for (int y = 0; y < piece.height; ++y) {
                for (int x = 0; x < piece.width; ++x) {
                    if (piece.Alpha(x, y) < 250) {
                        continue;
                    }
                    ++piecePoints;
                    pieceLight += luminance(piece.At(x, y));
                    const int bx = left + x;
                    const int by = foot + y;
                    if (bx >= backing.width || by >= backing.height || backing.Alpha(bx, by) < 250) {
                        ++bare;
                        continue;
                    }
                    backingLight += luminance(backing.At(bx, by));
                }
            }
        }
        ASSERT_GT(piecePoints, 0);
        EXPECT_EQ(bare, 0) << "points of its pieces where its backing is not opaque, of " << piecePoints;
        EXPECT_GE(backingLight, pieceLight) << "its backing is darker than its pieces";
    }
}

} // namespace
} // namespace cutscenepage
