// The geometry of the shop's dialogs and offers, of the cutscenes' window,
// of the levels' side-panel titles and of the statistics window's lines,
// read from the sample data, its fonts and the generated pictures as the
// screens lay them: rectangles that a player would see cut, sticking out,
// printed over each other or showing what lies behind them.

#include "tests/data/data_references.h"
#include "tests/data/sample_data_support.h"
#include "engine/core/math_utils.h"
#include "engine/core/spline.h"
#include "engine/core/value_types.h"
#include "engine/render/font_glyphs.h"
#include "engine/render/font_metrics.h"
#include "engine/render/image_loader.h"
#include "engine/render/image_record.h"
#include "effects/letter_text.h"
#include "match3/level_data.h"
#include "match3/match3_shared.h"
#include "screens/movie/key_curve.h"
#include "screens/movie/movie_resources.h"
#include "screens/stat_lines.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using sampledata::DataFolderTest;

// What the built data folder's files name, read once.
const sampledata::DataReferences& ShopReferences()
{
    static const sampledata::DataReferences references = sampledata::CollectReferences();
    return references;
}

// A rectangle in screen points counted from the top left, x0..x1 and
// y0..y1 (ends excluded).
struct ScreenBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Inside(const ScreenBox& other) const
    {
        return x0 >= other.x0 && y0 >= other.y0 && x1 <= other.x1 && y1 <= other.y1;
    }
    ScreenBox Moved(int dx, int dy) const { return { x0 + dx, y0 + dy, x1 + dx, y1 + dy }; }
};

std::string DescribedBox(const ScreenBox& box)
{
    return "x " + std::to_string(box.x0) + ".." + std::to_string(box.x1) + ", y " + std::to_string(box.y0) + ".."
        + std::to_string(box.y1) + " from the top";
}

// A font of the data folder, measured as the device measures it.
struct SampleFont {
    DeviceFont device;
    int lineHeight = 0;

    int Width(const std::string& text) const { return MeasureTextWidth(device, text, nullptr); }
};

SampleFont ReadSampleFont(const std::string& name)
{
    SampleFont font;
    FontMetrics metrics;
    EXPECT_TRUE(ReadFontMetrics(FontMetricsPath(name), metrics)) << name;
    font.device = BuildDeviceFont(metrics, 0, 0, 0.0f, 0);
    font.lineHeight = metrics.lineHeight;
    return font;
}

// The texts of Text.xml by id: a plain text ("string" of the root) as it
// is, a formatted one ("text") its lines joined by spaces.
std::map<std::string, std::string> WrittenTexts()
{
    std::map<std::string, std::string> texts;
    tinyxml2::XMLDocument document;
    EXPECT_EQ(document.LoadFile("Text.xml"), tinyxml2::XML_SUCCESS);
    for (const tinyxml2::XMLElement* text = document.RootElement()->FirstChildElement(); text != nullptr;
         text = text->NextSiblingElement()) {
        const char* id = text->Attribute("id");
        if (id == nullptr) {
            continue;
        }
        if (std::string(text->Name()) == "string") {
            texts[id] = text->GetText() != nullptr ? text->GetText() : "";
            continue;
        }
        std::string all;
        for (const tinyxml2::XMLElement* line = text->FirstChildElement("string"); line != nullptr;
             line = line->NextSiblingElement("string")) {
            all += std::string(all.empty() ? "" : " ") + (line->GetText() != nullptr ? line->GetText() : "");
        }
        texts[id] = all;
    }
    return texts;
}

// A picture of the data folder: its size and the box of its pixels that
// show (alpha above a quarter), counted from its top left.
struct ShownPicture {
    int width = 0;
    int height = 0;
    ScreenBox shown;
    bool opaque = true;
};

class ShopAndCutsceneDataTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Every texture id of the resource files, with its picture file.
        for (const std::string& file : ShopReferences().resourceFiles) {
            tinyxml2::XMLDocument document;
            if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) {
                continue;
            }
            Collect(document.RootElement());
        }
    }

    // The picture file of a texture id (with or without its "#").
    std::string PathOf(const std::string& id) const
    {
        const auto found = m_paths.find(id.rfind('#', 0) == 0 ? id.substr(1) : id);
        return found != m_paths.end() ? found->second : std::string();
    }

    // Reads a picture into the fixture's buffer, whose rows run from the
    // bottom, four bytes a pixel (Pixels); false when it does not load.
    bool LoadPixels(const std::string& path, PictureRecord& record)
    {
        std::string native = path;
        std::replace(native.begin(), native.end(), '\\', '/');
        ImageLoader loader(record, native, m_buffers.View());
        return loader.Load();
    }

    const uint8_t* Pixels() { return m_buffers.View().shared; }

    ShownPicture Load(const std::string& path)
    {
        ShownPicture picture;
        PictureRecord record;
        EXPECT_TRUE(LoadPixels(path, record)) << path;
        picture.width = record.width;
        picture.height = record.height;
        picture.shown = { record.width, record.height, 0, 0 };
        const uint8_t* pixels = Pixels();
        for (int row = 0; row < record.height; ++row) {
            // The buffer's rows run from the bottom.
            const int y = record.height - 1 - row;
            for (int x = 0; x < record.width; ++x) {
                const uint8_t alpha = pixels[(static_cast<size_t>(row) * record.width + x) * 4 + 3];
                picture.opaque = picture.opaque && alpha == 255;
                if (alpha > 64) {
                    picture.shown.x0 = std::min(picture.shown.x0, x);
                    picture.shown.y0 = std::min(picture.shown.y0, y);
                    picture.shown.x1 = std::max(picture.shown.x1, x + 1);
                    picture.shown.y1 = std::max(picture.shown.y1, y + 1);
                }
            }
        }
        return picture;
    }

    ShownPicture LoadId(const std::string& id)
    {
        const std::string path = PathOf(id);
        EXPECT_FALSE(path.empty()) << "no picture for " << id;
        return path.empty() ? ShownPicture {} : Load(path);
    }

    // The cutscenes' window: the clear box of their 800 x 600 backdrop
    // ("#MultFon") round the screen's middle, from the top; empty when the
    // backdrop does not load at that size.
    ScreenBox CutscenesWindow()
    {
        const std::string backdropPath = PathOf("#MultFon");
        PictureRecord record;
        if (backdropPath.empty() || !LoadPixels(backdropPath, record) || record.width != 800 || record.height != 600) {
            return ScreenBox {};
        }
        const auto clearAt = [&](int x, int y) { return Pixels()[(static_cast<size_t>(599 - y) * 800 + x) * 4 + 3] < 128; };
        ScreenBox window { 400, 300, 401, 301 };
        while (window.x0 > 0 && clearAt(window.x0 - 1, 300)) {
            --window.x0;
        }
        while (window.x1 < 800 && clearAt(window.x1, 300)) {
            ++window.x1;
        }
        while (window.y0 > 0 && clearAt(400, window.y0 - 1)) {
            --window.y0;
        }
        while (window.y1 < 600 && clearAt(400, window.y1)) {
            ++window.y1;
        }
        return window;
    }

private:
    void Collect(const tinyxml2::XMLElement* element)
    {
        for (const tinyxml2::XMLElement* child = element != nullptr ? element->FirstChildElement() : nullptr;
             child != nullptr; child = child->NextSiblingElement()) {
            const char* id = child->Attribute("id");
            const char* path = child->Attribute("path");
            if (id != nullptr && path != nullptr) {
                m_paths.emplace(id, path);
            }
            Collect(child);
        }
    }

    std::map<std::string, std::string> m_paths;
    OwnedDecodeBuffers m_buffers;
};

// The lower-left corner that a layer file gives a picture, counted from the
// top, and the picture laid there.
ScreenBox LaidFromTheTop(const tinyxml2::XMLElement* control, const ShownPicture& picture)
{
    const tinyxml2::XMLElement* position = control->FirstChildElement("position");
    const int x = position != nullptr ? position->IntAttribute("x") : 0;
    const int bottom = position != nullptr ? position->IntAttribute("y") : 0;
    return picture.shown.Moved(x, bottom - picture.height);
}

const char* TextureOf(const tinyxml2::XMLElement* control, const char* child, const char* attribute)
{
    const tinyxml2::XMLElement* element = control->FirstChildElement(child);
    return element != nullptr ? element->Attribute(attribute) : nullptr;
}

// Every dialog that lays its controls on a board ("Board"): each of its
// buttons shows inside the board's picture. A button past the board's side
// looks stuck on from outside.
TEST_F(ShopAndCutsceneDataTest, EveryDialogsButtonsStayOnItsBoard)
{
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    int dialogs = 0;
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
        const tinyxml2::XMLElement* board = nullptr;
        for (const tinyxml2::XMLElement* control = controls != nullptr ? controls->FirstChildElement() : nullptr;
             control != nullptr; control = control->NextSiblingElement()) {
            const char* name = control->Attribute("name");
            if (std::string(control->Name()) == "StaticTexture" && name != nullptr && std::string(name) == "Board") {
                board = control;
            }
        }
        if (board == nullptr) {
            continue;
        }
        const std::string layerName = layer->Attribute("name");
        const ScreenBox boardBox = LaidFromTheTop(board, LoadId(TextureOf(board, "texture", "id")));
        int buttons = 0;
        for (const tinyxml2::XMLElement* button = controls->FirstChildElement("Button"); button != nullptr;
             button = button->NextSiblingElement("Button")) {
            const char* normal = TextureOf(button, "state", "normal");
            ASSERT_NE(normal, nullptr) << layerName;
            const ScreenBox box = LaidFromTheTop(button, LoadId(normal));
            EXPECT_TRUE(box.Inside(boardBox)) << layerName << ": the button " << button->Attribute("name") << " at "
                                              << DescribedBox(box) << " on the board at " << DescribedBox(boardBox);
            ++buttons;
        }
        dialogs += buttons > 0 ? 1 : 0;
    }
    EXPECT_GE(dialogs, 2);
}

// The store's bonus panel draws a counter (its icon, and the count right of
// it) only while the player holds some of that bonus, and nothing else: a
// tray laid under the panel shows the four sockets the bought bonuses fly
// into even while none is held, and stays clear of "Back" at its left and
// of the coin count at its right.
TEST_F(ShopAndCutsceneDataTest, TheStoresBonusCountersStandInATrayUnderThem)
{
    tinyxml2::XMLDocument layers;
    ASSERT_EQ(layers.LoadFile("Layers.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* store = layers.RootElement()->FirstChildElement("Layer");
    while (store != nullptr && !store->Attribute("name", "Store")) {
        store = store->NextSiblingElement("Layer");
    }
    ASSERT_NE(store, nullptr);
    const tinyxml2::XMLElement* tray = nullptr;
    const tinyxml2::XMLElement* back = nullptr;
    bool panelAfterTray = false;
    for (const tinyxml2::XMLElement* control = store->FirstChildElement("Controls")->FirstChildElement();
         control != nullptr; control = control->NextSiblingElement()) {
        if (control->Attribute("name", "BonusTray")) {
            tray = control;
        } else if (control->Attribute("name", "Back")) {
            back = control;
        } else if (std::string(control->Name()) == "BonusPanel") {
            panelAfterTray = tray != nullptr;
        }
    }
    ASSERT_NE(tray, nullptr) << "the store lays no tray under its bonus panel";
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(panelAfterTray) << "the tray is drawn over the bonus panel's counters";
    const ScreenBox trayBox = LaidFromTheTop(tray, LoadId(TextureOf(tray, "texture", "id")));
    const ScreenBox backBox = LaidFromTheTop(back, LoadId(TextureOf(back, "state", "normal")));
    // Each counter's icon centre and its count's centre, from the screen's
    // left; the icons (23 points across) stand 21..45 points above the
    // screen's foot, the counts 7..33.
    const struct {
        const char* bonus;
        int icon;
        int count;
    } counters[] = { { "bomb", 241, 270 }, { "lightning", 341, 365 }, { "hourglass", 437, 460 },
        { "swap", 531, 558 } };
    for (const auto& counter : counters) {
        const ScreenBox box { counter.icon - 12, 600 - 45, counter.count + 10, 600 - 7 };
        EXPECT_TRUE(box.Inside(trayBox)) << "the " << counter.bonus << " counter at " << DescribedBox(box)
                                         << " is not on the tray at " << DescribedBox(trayBox);
    }
    EXPECT_GE(trayBox.x0, backBox.x1)
        << "the tray at " << DescribedBox(trayBox) << " runs under \"Back\" at " << DescribedBox(backBox);
    // The coin count's box begins at x 640, and its press area 35 further left.
    EXPECT_LE(trayBox.x1, 605) << "the tray at " << DescribedBox(trayBox) << " runs under the coin count";
}

// The store's offers are cards of one size, whatever their layout; each
// card leaves its title room below its top edge (the store prints the title
// 112 points above a small card's foot, 95 above a big one's, the treasure
// 182 above its card's foot, and a line of the titles' font reaches 24
// points above that); and a bought bonus starts its flight on its card.
TEST_F(ShopAndCutsceneDataTest, OffersAreCardsOfOneSizeWithRoomForTheirTitles)
{
    struct Offers {
        const char* file;
        const char* picture;
    };
    for (const Offers& offers : { Offers { "StoreOptions.xml", "#StoreOption" }, Offers { "TreasureOptions.xml", "#TreasureOption" } }) {
        const bool store = std::string(offers.file) == "StoreOptions.xml";
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(offers.file), tinyxml2::XML_SUCCESS) << offers.file;
        int n = 1;
        ShownPicture first;
        for (const tinyxml2::XMLElement* option = document.RootElement()->FirstChildElement("option");
             option != nullptr; option = option->NextSiblingElement("option"), ++n) {
            const std::string offer = std::string(offers.file) + ": offer " + std::to_string(n);
            for (const char* look : { "Normal", "Active", "Press" }) {
                const ShownPicture card = LoadId(offers.picture + std::to_string(n) + look);
                if (n == 1 && std::string(look) == "Normal") {
                    first = card;
                }
                EXPECT_TRUE(card.width == first.width && card.height == first.height)
                    << offer << " " << look << " is " << card.width << " x " << card.height << ", the first offer "
                    << first.width << " x " << first.height;
            }
            const std::string type = option->Attribute("type") != nullptr ? option->Attribute("type") : "";
            const int titleY = !store ? 182 : type == "big_1" || type == "big_2" ? 95 : 112;
            EXPECT_GE(first.height - titleY, 24) << offer << ": its title stands " << first.height - titleY
                                                 << " points below the card's top";
            const tinyxml2::XMLElement* items = option->FirstChildElement("items");
            for (const tinyxml2::XMLElement* item = items != nullptr ? items->FirstChildElement("item") : nullptr;
                 item != nullptr; item = item->NextSiblingElement("item")) {
                const int x = item->IntAttribute("x");
                const int y = item->IntAttribute("y");
                EXPECT_TRUE(x > 0 && y > 0 && x < first.width && y < first.height)
                    << offer << ": the " << item->Attribute("id") << " flies from " << x << ", " << y << ", off its card";
            }
        }
        EXPECT_GT(n, 2) << offers.file;
    }
}

// The confirmation of a purchase says what the pressed offer costs: the
// text "ConfirmOffer" n of each offer names its price in coins, as the
// store charges it. The game-state file's default sets no prices of its own
// ("Pricing"), which would charge others than the texts name.
TEST_F(ShopAndCutsceneDataTest, TheConfirmationNamesEachOffersPrice)
{
    tinyxml2::XMLDocument store;
    ASSERT_EQ(store.LoadFile("StoreOptions.xml"), tinyxml2::XML_SUCCESS);
    std::map<std::string, std::string> written = WrittenTexts();
    int n = 1;
    for (const tinyxml2::XMLElement* option = store.RootElement()->FirstChildElement("option"); option != nullptr;
         option = option->NextSiblingElement("option"), ++n) {
        const std::string id = "ConfirmOffer" + std::to_string(n);
        ASSERT_TRUE(written.count(id) > 0) << "Text.xml has no " << id;
        const std::string price = " " + std::to_string(option->IntAttribute("price")) + " coins";
        EXPECT_NE(written[id].find(price), std::string::npos) << id << " \"" << written[id] << "\" names no" << price;
    }
    tinyxml2::XMLDocument state;
    ASSERT_EQ(state.LoadFile("GameInfoDefault.xml"), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(state.RootElement()->FirstChildElement("Pricing"), nullptr);
}

// The cutscenes' window: the backdrop leaves it clear only under the
// frame laid round it, so nothing behind the window shows past the frame's
// outer edge, and no backdrop covers the inside of the frame.
TEST_F(ShopAndCutsceneDataTest, TheCutscenesWindowLiesUnderItsFrame)
{
    const ShownPicture frame = LoadId("#MultRamka");
    // Laid with its lower-left corner at (105, 110) from the bottom; its rim
    // is what of it shows.
    const ScreenBox outer = frame.shown.Moved(105, 600 - 110 - frame.height);
    const ScreenBox window = CutscenesWindow();
    ASSERT_FALSE(window.Empty()) << "the backdrop " << PathOf("#MultFon") << " has no window";
    EXPECT_TRUE(window.Inside(outer)) << "the window " << DescribedBox(window) << ", the frame " << DescribedBox(outer);
    // The frame's rim is 8 points wide: inside it the window must be clear.
    const ScreenBox inside { outer.x0 + 8, outer.y0 + 8, outer.x1 - 8, outer.y1 - 8 };
    EXPECT_TRUE(inside.Inside(window)) << "the backdrop covers the inside of the frame " << DescribedBox(inside)
                                       << "; its window is " << DescribedBox(window);
    // Over the frame the country's name (font "CountryName", centred at 510
    // from the bottom, its letters standing on that line), under it the
    // "click to skip" line (font "TextInPanel17" at 95): neither on the rim.
    const SampleFont name = ReadSampleFont("CountryName");
    const SampleFont skip = ReadSampleFont("TextInPanel17");
    const ScreenBox nameBox { 300, 600 - 510 - name.lineHeight, 500, 600 - 510 };
    const ScreenBox skipBox { 300, 600 - 95 - skip.lineHeight, 500, 600 - 95 };
    EXPECT_LE(nameBox.y1, outer.y0) << "the name " << DescribedBox(nameBox) << " on the frame " << DescribedBox(outer);
    EXPECT_GE(skipBox.y0, outer.y1) << "\"click to skip\" " << DescribedBox(skipBox) << " on the frame "
                                    << DescribedBox(outer);
}

// A cutscene's movie covers the window it plays in: its opaque pictures,
// as they stand at the movie's first frame, leave no row of the window
// empty, so no black shows through. The country cutscenes draw their
// movies 15 points lower than the movie's own frame.
TEST_F(ShopAndCutsceneDataTest, EveryCutsceneMovieFillsItsWindow)
{
    const std::vector<std::string>& movies = ShopReferences().movies;
    int checked = 0;
    for (const std::string& movie : movies) {
        if (movie.find("666") != std::string::npos) {
            continue; // the movie test screen's, which has no window
        }
        std::string native = movie;
        std::replace(native.begin(), native.end(), '\\', '/');
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(native.c_str()), tinyxml2::XML_SUCCESS) << movie;
        std::map<std::string, std::string> textures;
        const tinyxml2::XMLElement* resources = document.RootElement()->FirstChildElement("Resources");
        for (const tinyxml2::XMLElement* texture = resources != nullptr ? resources->FirstChildElement("texture") : nullptr;
             texture != nullptr; texture = texture->NextSiblingElement("texture")) {
            textures[texture->Attribute("id")] = texture->Attribute("path");
        }
        // Rows of the window from the bottom, in the movie's own frame.
        const bool country = movie.find("mult_") != std::string::npos;
        const int shift = country ? 15 : 0;
        std::vector<bool> covered(600, false);
        const tinyxml2::XMLElement* objects = document.RootElement()->FirstChildElement("objects");
        for (const tinyxml2::XMLElement* object = objects != nullptr ? objects->FirstChildElement("picture") : nullptr;
             object != nullptr; object = object->NextSiblingElement("picture")) {
            const auto first = [object](const char* curve, float otherwise) {
                const tinyxml2::XMLElement* element = object->FirstChildElement(curve);
                const tinyxml2::XMLElement* key = element != nullptr ? element->FirstChildElement("key") : nullptr;
                return key != nullptr ? key->FloatAttribute("value") : otherwise;
            };
            if (first("centerX", 0.0f) != 0.0f || first("xZoom", 1.0f) != 1.0f || first("yZoom", 1.0f) != 1.0f) {
                continue; // a picture that moves about its middle: not a ground
            }
            const std::string path = textures[object->Attribute("resId")];
            const ShownPicture picture = Load(path);
            if (!picture.opaque || first("x", 0.0f) > 110.0f || first("x", 0.0f) + picture.width < 700.0f) {
                continue;
            }
            const int y = static_cast<int>(first("y", 0.0f));
            for (int row = std::max(0, y); row < std::min(600, y + picture.height); ++row) {
                covered[static_cast<size_t>(row)] = true;
            }
        }
        for (int row = 105 + shift; row < 515 + shift; ++row) {
            if (!covered[static_cast<size_t>(row)]) {
                ADD_FAILURE() << movie << ": nothing opaque covers the window's row " << row - shift
                              << " from the bottom";
                break;
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

// The box of a cutscene's subtitle (a "Text" of a scene of MenuEffectOld.xml)
// from the bottom, as written: its lines in their fonts, each centred on its
// height, the first half the block above the subtitle's point. Empty, with
// a failure, when its text or a font is missing.
ScreenBox SubtitleBox(const tinyxml2::XMLElement& subtitle)
{
    const tinyxml2::XMLElement* point = subtitle.FirstChildElement("pos");
    const char* id = subtitle.Attribute("Text");
    tinyxml2::XMLDocument texts;
    if (point == nullptr || id == nullptr || texts.LoadFile("TextMult.xml") != tinyxml2::XML_SUCCESS) {
        ADD_FAILURE() << "a subtitle without its point or its text, or no TextMult.xml";
        return ScreenBox {};
    }
    const tinyxml2::XMLElement* text = texts.RootElement()->FirstChildElement("text");
    while (text != nullptr && !text->Attribute("id", id)) {
        text = text->NextSiblingElement("text");
    }
    int width = 0;
    int total = 0;
    int first = 0;
    for (const tinyxml2::XMLElement* line = text != nullptr ? text->FirstChildElement("string") : nullptr;
         line != nullptr; line = line->NextSiblingElement("string")) {
        const SampleFont font = ReadSampleFont(line->Attribute("font"));
        width = std::max(width, font.Width(line->GetText() != nullptr ? line->GetText() : ""));
        first = first == 0 ? font.lineHeight : first;
        total += font.lineHeight;
    }
    if (width <= 0) {
        ADD_FAILURE() << "the subtitle " << id << " has no text to show";
        return ScreenBox {};
    }
    const int x = point->IntAttribute("x");
    const int y = point->IntAttribute("y");
    return { x - width / 2, y - total / 2 + first / 2, x + width / 2, y + total / 2 + first / 2 };
}

// The intro's god scene keeps what moves in it (the sun, the god's hall,
// the gull) off its caption's letters in every frame of its movie, where a
// picture would make them hard to read. The caption is the intro's second
// scene's subtitle, its lines in their fonts, each centred on its height,
// the first half the block above the subtitle's point; in a new game the
// cutscenes print it 20 points lower and draw the movie 15 lower than
// written, on the history screen neither. The sky and the sea, as wide as
// the window, lie under everything.
TEST_F(ShopAndCutsceneDataTest, TheIntrosGodSceneKeepsClearOfItsCaption)
{
    tinyxml2::XMLDocument scenes;
    ASSERT_EQ(scenes.LoadFile("MenuEffectOld.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* intro = scenes.RootElement()->FirstChildElement("MultCountry");
    for (const char* step : { "Layings", "Laying", "Scene" }) {
        ASSERT_NE(intro, nullptr) << step;
        intro = intro->FirstChildElement(step);
    }
    ASSERT_NE(intro, nullptr);
    const tinyxml2::XMLElement* subtitle = intro->NextSiblingElement("Scene");
    subtitle = subtitle != nullptr ? subtitle->FirstChildElement("Text") : nullptr;
    ASSERT_NE(subtitle, nullptr);
    const ScreenBox caption = SubtitleBox(*subtitle);
    ASSERT_FALSE(caption.Empty());

    tinyxml2::XMLDocument movie;
    ASSERT_EQ(movie.LoadFile("Video/Intro.xml"), tinyxml2::XML_SUCCESS);
    const int frames = movie.RootElement()->IntAttribute("frameCount");
    ASSERT_GT(frames, 1);
    // Each texture's picture files: one for a picture, every frame for an
    // animation.
    std::map<std::string, std::vector<std::string>> files;
    for (const tinyxml2::XMLElement* resource = movie.RootElement()->FirstChildElement("Resources")->FirstChildElement();
         resource != nullptr; resource = resource->NextSiblingElement()) {
        std::vector<std::string>& paths = files[resource->Attribute("id")];
        if (std::string(resource->Name()) == "texture") {
            paths.push_back(resource->Attribute("path"));
        } else if (std::string(resource->Name()) == "FrameAnimation") {
            const MoviePlayerAnimationResource animation(resource->Attribute("path"), resource->Attribute("prefix"),
                resource->Attribute("extension"), resource->IntAttribute("first"), resource->IntAttribute("count"),
                resource->IntAttribute("step", 1));
            for (int k = 0; k < animation.GetCount(); ++k) {
                paths.push_back(animation.FileName(k));
            }
        }
    }
    int checked = 0;
    for (const tinyxml2::XMLElement* object = movie.RootElement()->FirstChildElement("objects")->FirstChildElement();
         object != nullptr; object = object->NextSiblingElement()) {
        const std::string name = object->Attribute("id");
        SCOPED_TRACE(name);
        // What of its pictures shows, from its lower left corner (the
        // pictures' rows run from the top).
        int pictureWidth = 0;
        ScreenBox shown { 1 << 20, 1 << 20, -(1 << 20), -(1 << 20) };
        for (const std::string& path : files[object->Attribute("resId")]) {
            const ShownPicture picture = Load(path);
            pictureWidth = std::max(pictureWidth, picture.width);
            shown.x0 = std::min(shown.x0, picture.shown.x0);
            shown.x1 = std::max(shown.x1, picture.shown.x1);
            shown.y0 = std::min(shown.y0, picture.height - picture.shown.y1);
            shown.y1 = std::max(shown.y1, picture.height - picture.shown.y0);
        }
        ASSERT_GT(pictureWidth, 0);
        if (pictureWidth >= 590) {
            continue;
        }
        const auto curve = [object, frames](const char* curveName, float neutral) {
            KeyCurve values(neutral);
            values.Read(object, curveName, frames);
            values.Prepare();
            return values;
        };
        const KeyCurve cx = curve("x", 0.0f), cy = curve("y", 0.0f), pivotX = curve("centerX", 0.0f),
                       pivotY = curve("centerY", 0.0f), zoomX = curve("xZoom", 1.0f), zoomY = curve("yZoom", 1.0f);
        for (int frame = 0; frame < frames; ++frame) {
            const float t = MovieFrameTime(frame, frames);
            const auto place = [&](const KeyCurve& at, const KeyCurve& pivot, const KeyCurve& zoom, int v) {
                return static_cast<int>(std::lround(at.GetValue(t) + (static_cast<float>(v) - pivot.GetValue(t)) * zoom.GetValue(t)));
            };
            const ScreenBox placed { place(cx, pivotX, zoomX, shown.x0), place(cy, pivotY, zoomY, shown.y0),
                place(cx, pivotX, zoomX, shown.x1), place(cy, pivotY, zoomY, shown.y1) };
            for (const auto& [movieShift, captionShift] : { std::pair { 15, 20 }, std::pair { 0, 0 } }) {
                const ScreenBox letters = caption.Moved(0, -captionShift);
                const ScreenBox figure = placed.Moved(0, -movieShift);
                const bool apart = figure.x1 <= letters.x0 || figure.x0 >= letters.x1 || figure.y1 <= letters.y0
                    || figure.y0 >= letters.y1;
                if (!apart) {
                    ADD_FAILURE() << "at frame " << frame << " it lies at x " << figure.x0 << ".." << figure.x1 << ", y "
                                  << figure.y0 << ".." << figure.y1 << " from the bottom, on the caption at x "
                                  << letters.x0 << ".." << letters.x1 << ", y " << letters.y0 << ".." << letters.y1;
                    return;
                }
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 3) << "the sun, the hall and the gull";
}

// How many marked points of a picture (rows from the bottom) lie in a box,
// counted at once for any box from the sums of the rows and columns below
// and left of each point.
class MarkedPoints {
public:
    MarkedPoints(int width, int height, const std::vector<uint8_t>& marked)
        : m_width(width)
        , m_height(height)
        , m_sums(static_cast<size_t>(width + 1) * (height + 1), 0)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Sum(x + 1, y + 1) = marked[static_cast<size_t>(y) * width + x] + Sum(x, y + 1) + Sum(x + 1, y) - Sum(x, y);
            }
        }
    }

    // The marked points in x0..x1, y0..y1 (ends excluded), the box cut to
    // the picture.
    long long In(const ScreenBox& box) const
    {
        const int x0 = std::clamp(box.x0, 0, m_width);
        const int x1 = std::clamp(box.x1, 0, m_width);
        const int y0 = std::clamp(box.y0, 0, m_height);
        const int y1 = std::clamp(box.y1, 0, m_height);
        if (x1 <= x0 || y1 <= y0) {
            return 0;
        }
        return Sum(x1, y1) - Sum(x0, y1) - Sum(x1, y0) + Sum(x0, y0);
    }

private:
    long long& Sum(int x, int y) { return m_sums[static_cast<size_t>(y) * (m_width + 1) + x]; }
    long long Sum(int x, int y) const { return m_sums[static_cast<size_t>(y) * (m_width + 1) + x]; }

    int m_width;
    int m_height;
    std::vector<long long> m_sums;
};

bool BoxesMeet(const ScreenBox& a, const ScreenBox& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The intro's flight over the map, sampled at every moment of its timer as
// the intro samples it (the splines of "KeyMoveMap" at the eased timer), in
// a new game and on the history screen, where the map stands 15 points
// higher and the subtitle 20: the map's sea ("#MapSea", laid 76 points
// above the screen's foot) fills the cutscenes' window, and all that the
// map's land picture lays over the window is the seven lands (what is
// joined to a country's marker), never the wood of the map screen's frame;
// the map scene's subtitle stands over open sea, clear of every land and of
// every country's name, which the map shows all through its intro.
TEST_F(ShopAndCutsceneDataTest, TheIntrosFlightOverTheMapFillsTheWindowUnderAClearSubtitle)
{
    tinyxml2::XMLDocument scenes;
    ASSERT_EQ(scenes.LoadFile("MenuEffectOld.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* camera = scenes.RootElement()->FirstChildElement("MainMenuFonOld");
    camera = camera != nullptr ? camera->FirstChildElement("Mult") : nullptr;
    const tinyxml2::XMLElement* keys = camera != nullptr ? camera->FirstChildElement("KeyMoveMap") : nullptr;
    ASSERT_NE(keys, nullptr);
    SplinePath<float> flightX;
    SplinePath<float> flightY;
    for (const tinyxml2::XMLElement* key = keys->FirstChildElement("Key"); key != nullptr;
         key = key->NextSiblingElement("Key")) {
        flightX.addKey(key->FloatAttribute("x"));
        flightY.addKey(key->FloatAttribute("y"));
    }
    ASSERT_GE(flightX.getKeyCount(), 2);
    flightX.CalculateGradient(false);
    flightY.CalculateGradient(false);
    // The flight at u in 0..1: the segment of u, the last key at the end.
    const auto flight = [&](float u) {
        const int segments = flightX.getKeyCount() - 1;
        const float along = u * static_cast<float>(segments);
        const int segment = static_cast<int>(along);
        if (segment < segments) {
            const float t = along - static_cast<float>(segment);
            return std::pair { flightX.getFrame(segment, t), flightY.getFrame(segment, t) };
        }
        return std::pair { flightX.keys().back().first, flightY.keys().back().first };
    };

    // The subtitles of the map's scene, the intro's fourth.
    const tinyxml2::XMLElement* scene = scenes.RootElement()->FirstChildElement("MultCountry");
    for (const char* step : { "Layings", "Laying", "Scene" }) {
        ASSERT_NE(scene, nullptr) << step;
        scene = scene->FirstChildElement(step);
    }
    for (int n = 0; n < 3 && scene != nullptr; ++n) {
        scene = scene->NextSiblingElement("Scene");
    }
    ASSERT_NE(scene, nullptr) << "the intro has no fourth scene";
    std::vector<ScreenBox> captions;
    for (const tinyxml2::XMLElement* text = scene->FirstChildElement("Text"); text != nullptr;
         text = text->NextSiblingElement("Text")) {
        captions.push_back(SubtitleBox(*text));
        ASSERT_FALSE(captions.back().Empty());
    }
    ASSERT_FALSE(captions.empty()) << "the map's scene has no subtitle";

    const ScreenBox seen = CutscenesWindow();
    ASSERT_FALSE(seen.Empty()) << "the backdrop " << PathOf("#MultFon") << " has no window";
    const ScreenBox window { seen.x0, 600 - seen.y1, seen.x1, 600 - seen.y0 };
    const ShownPicture sea = LoadId("#MapSea");
    ASSERT_TRUE(sea.width > 0 && sea.opaque) << "the map's sea is not an opaque picture";
    const ScreenBox seaBox { 0, 76, sea.width, 76 + sea.height };

    // The land picture's shown points, and those of them joined to a
    // country's marker (its 40 x 40 picture's middle stands on its land).
    PictureRecord record;
    ASSERT_TRUE(LoadPixels(PathOf("#MapBackGround"), record));
    const int width = record.width;
    const int height = record.height;
    std::vector<uint8_t> shown(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < shown.size(); ++i) {
        shown[i] = Pixels()[i * 4 + 3] >= 16 ? 1 : 0;
    }
    tinyxml2::XMLDocument menus;
    ASSERT_EQ(menus.LoadFile("MenuEffect.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* countries = menus.RootElement()->FirstChildElement("Map");
    countries = countries != nullptr ? countries->FirstChildElement("Country") : nullptr;
    ASSERT_NE(countries, nullptr);
    std::vector<uint8_t> land(shown.size(), 0);
    std::vector<size_t> reach;
    int markers = 0;
    for (const tinyxml2::XMLElement* marker = countries->FirstChildElement("CountryFishka"); marker != nullptr;
         marker = marker->NextSiblingElement("CountryFishka"), ++markers) {
        const tinyxml2::XMLElement* at = marker->FirstChildElement("position");
        ASSERT_NE(at, nullptr);
        const int x = at->IntAttribute("x") + 20;
        const int y = at->IntAttribute("y") + 20;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << "a marker off the map at " << x << ", " << y;
        const size_t i = static_cast<size_t>(y) * width + x;
        ASSERT_TRUE(shown[i]) << "the marker at " << x << ", " << y << " stands on no land";
        land[i] = 1;
        reach.push_back(i);
    }
    EXPECT_EQ(markers, 7);
    while (!reach.empty()) {
        const size_t i = reach.back();
        reach.pop_back();
        const int x = static_cast<int>(i % width);
        const int y = static_cast<int>(i / width);
        for (const auto& [dx, dy] : { std::pair { 1, 0 }, std::pair { -1, 0 }, std::pair { 0, 1 }, std::pair { 0, -1 } }) {
            const int nx = x + dx;
            const int ny = y + dy;
            const size_t j = static_cast<size_t>(ny) * width + nx;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height && shown[j] && !land[j]) {
                land[j] = 1;
                reach.push_back(j);
            }
        }
    }
    std::vector<uint8_t> foreign(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        foreign[i] = shown[i] && !land[i] ? 1 : 0;
    }
    const MarkedPoints foreignPoints(width, height, foreign);
    const MarkedPoints shownPoints(width, height, shown);

    // The countries' names, in the wider and taller of the map's two fonts
    // for them, their letters standing on their point.
    const std::map<std::string, std::string> written = WrittenTexts();
    const SampleFont fonts[] = { ReadSampleFont("MapCountryActive"), ReadSampleFont("MapCountryNoActive") };
    std::vector<std::pair<std::string, ScreenBox>> names;
    for (const tinyxml2::XMLElement* text = countries->FirstChildElement("CountryText"); text != nullptr;
         text = text->NextSiblingElement("CountryText")) {
        const auto found = written.find(text->Attribute("Country") != nullptr ? text->Attribute("Country") : "");
        ASSERT_NE(found, written.end()) << "a country's name is missing from Text.xml";
        const tinyxml2::XMLElement* at = text->FirstChildElement("position");
        ASSERT_NE(at, nullptr);
        int nameWidth = 0;
        int lineHeight = 0;
        for (const SampleFont& font : fonts) {
            nameWidth = std::max(nameWidth, font.Width(found->second));
            lineHeight = std::max(lineHeight, font.lineHeight);
        }
        const int x = at->IntAttribute("x");
        const int y = at->IntAttribute("y");
        names.push_back({ found->second, { x - nameWidth / 2, y, x + nameWidth / 2 + 1, y + lineHeight } });
    }
    EXPECT_EQ(names.size(), 7u);

    // A box of the screen in the map's own points, the map moved by the
    // offset: rounded out, so that a point the box touches counts.
    const auto inMap = [](const ScreenBox& box, float dx, float dy) {
        return ScreenBox { static_cast<int>(std::floor(static_cast<float>(box.x0) - dx)),
            static_cast<int>(std::floor(static_cast<float>(box.y0) - dy)),
            static_cast<int>(std::ceil(static_cast<float>(box.x1) - dx)),
            static_cast<int>(std::ceil(static_cast<float>(box.y1) - dy)) };
    };
    constexpr int kMoments = 400;
    const struct {
        const char* mode;
        float mapRise;
        int captionRise;
    } modes[] = { { "in a new game", 0.0f, -20 }, { "on the history screen", 15.0f, 0 } };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.mode);
        for (int moment = 0; moment <= kMoments; ++moment) {
            const float timer = static_cast<float>(moment) / kMoments;
            const auto [dx, flightDy] = flight(ease(timer, 0.2f, 0.2f));
            const float dy = flightDy + mode.mapRise;
            const std::string when = "at the timer's " + std::to_string(timer) + ", the map moved by "
                + std::to_string(dx) + ", " + std::to_string(dy) + ": ";
            const ScreenBox view = inMap(window, dx, dy);
            if (!view.Inside(seaBox)) {
                ADD_FAILURE() << when << "the window shows the map's x " << view.x0 << ".." << view.x1 << ", y " << view.y0
                              << ".." << view.y1 << " from the bottom, past its sea (x 0.." << seaBox.x1 << ", y 76.."
                              << seaBox.y1 << ")";
                break;
            }
            if (foreignPoints.In(view) > 0) {
                ADD_FAILURE() << when << "the land picture lays " << foreignPoints.In(view)
                              << " points of no country's land over the window";
                break;
            }
            bool clear = true;
            for (const ScreenBox& caption : captions) {
                const ScreenBox letters = inMap(caption.Moved(0, mode.captionRise), dx, dy);
                if (!letters.Inside(seaBox) || shownPoints.In(letters) > 0) {
                    ADD_FAILURE() << when << "the subtitle at the map's x " << letters.x0 << ".." << letters.x1 << ", y "
                                  << letters.y0 << ".." << letters.y1 << " stands on " << shownPoints.In(letters)
                                  << " points of land or off the sea";
                    clear = false;
                }
                for (const auto& [name, box] : names) {
                    if (BoxesMeet(letters, { box.x0 - 3, box.y0 - 3, box.x1 + 3, box.y1 + 3 })) {
                        ADD_FAILURE() << when << "the subtitle runs into " << name << " at the map's x " << box.x0
                                      << ".." << box.x1 << ", y " << box.y0 << ".." << box.y1;
                        clear = false;
                    }
                }
            }
            if (!clear) {
                break;
            }
        }
    }
}

// Where the statistics window of Layers.xml prints its captions and its
// values: its "Constants", or the window's own -115 and 80.
bool StatisticsColumns(int& captionX, int& valueX)
{
    tinyxml2::XMLDocument layers;
    if (layers.LoadFile("Layers.xml") != tinyxml2::XML_SUCCESS) {
        return false;
    }
    for (const tinyxml2::XMLElement* layer = layers.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        const tinyxml2::XMLElement* controls = layer->FirstChildElement("Controls");
        const tinyxml2::XMLElement* window = controls != nullptr ? controls->FirstChildElement("GameStatistics") : nullptr;
        if (window != nullptr) {
            const tinyxml2::XMLElement* placed = window->FirstChildElement("Constants");
            captionX = placed != nullptr ? placed->IntAttribute("staticText", -115) : -115;
            valueX = placed != nullptr ? placed->IntAttribute("number", 80) : 80;
            return true;
        }
    }
    return false;
}

// The side panel of the hidden-object levels and the bonus quests prints
// the country's name at its title point and the round's line 13 points
// lower in a dark font: both stand on the panel's pale plaque, every
// country's name and rounds of two digits, on the panel's own picture and
// on the first country's, which covers it. A name past the plaque's edge, or
// a dark line on dark stone, is lost.
TEST_F(ShopAndCutsceneDataTest, TheSidePanelsTitleStandsOnItsPlaque)
{
    const SampleFont name = ReadSampleFont("CountryName");
    const SampleFont round = ReadSampleFont("TextInPanel17");
    std::map<std::string, std::string> texts = WrittenTexts();
    tinyxml2::XMLDocument constants;
    ASSERT_EQ(constants.LoadFile("GameplayConst.xml"), tinyxml2::XML_SUCCESS);
    for (const char* section : { "HiddenObject", "Quest" }) {
        const tinyxml2::XMLElement* values = constants.RootElement()->FirstChildElement(section);
        ASSERT_NE(values, nullptr) << section;
        const tinyxml2::XMLElement* title = values->FirstChildElement("PanelTitlePos");
        const tinyxml2::XMLElement* background = values->FirstChildElement("PanelBackground");
        ASSERT_TRUE(title != nullptr && background != nullptr) << section;
        const int x = title->IntAttribute("x");
        const int y = title->IntAttribute("y");
        // The first country's panel is drawn moved by this; a level may move
        // it out of sight.
        const tinyxml2::XMLElement* shift = values->FirstChildElement("Background8Shift");
        const int shiftX = shift != nullptr ? shift->IntAttribute("x") : 0;
        for (const std::string& picture : { std::string(background->Attribute("value")), std::string("#LeftPanel8") }) {
            const std::string path = PathOf(picture);
            ASSERT_FALSE(path.empty()) << picture;
            PictureRecord record;
            ASSERT_TRUE(LoadPixels(path, record)) << path;
            if (picture == "#LeftPanel8" && shiftX + record.width <= 0) {
                continue;
            }
            ASSERT_EQ(record.height, 600) << path << " lies at the screen's foot";
            // Pale: every channel above 140. The plaque's box round the title
            // point, counted from the top.
            const auto paleAt = [&](int px, int py) {
                const uint8_t* pixel = Pixels() + (static_cast<size_t>(599 - py) * record.width + px) * 4;
                return pixel[0] > 140 && pixel[1] > 140 && pixel[2] > 140;
            };
            const int midY = 600 - y - 10;
            ScreenBox plaque { x, midY, x + 1, midY + 1 };
            ASSERT_TRUE(paleAt(x, midY)) << section << ", " << picture << ": no pale plaque under the title";
            while (plaque.x0 > 0 && paleAt(plaque.x0 - 1, midY)) {
                --plaque.x0;
            }
            while (plaque.x1 < record.width && paleAt(plaque.x1, midY)) {
                ++plaque.x1;
            }
            while (plaque.y0 > 0 && paleAt(x, plaque.y0 - 1)) {
                --plaque.y0;
            }
            while (plaque.y1 < 600 && paleAt(x, plaque.y1)) {
                ++plaque.y1;
            }
            for (int country = 1; country <= 7; ++country) {
                const std::string text = texts["Country" + std::to_string(country)];
                const int width = name.Width(text);
                const ScreenBox box { x - width / 2, 600 - y - name.lineHeight, x + (width + 1) / 2, 600 - y };
                EXPECT_TRUE(box.Inside(plaque)) << section << ", " << picture << ": \"" << text << "\" at "
                                                << DescribedBox(box) << ", the plaque " << DescribedBox(plaque);
            }
            const std::string line = texts["Round"] + " 10";
            const int width = round.Width(line);
            const ScreenBox box { x - width / 2, 600 - (y - 13) - round.lineHeight, x + (width + 1) / 2, 600 - (y - 13) };
            EXPECT_TRUE(box.Inside(plaque)) << section << ", " << picture << ": \"" << line << "\" at "
                                            << DescribedBox(box) << ", the plaque " << DescribedBox(plaque);
        }
    }
}

// The statistics window of a hidden-object level and of a bonus quest with
// the accuracy remark, in the sample's fonts: the remark's line meets
// neither the total's nor any caption's. Values and the remark are centred
// on their heights; a caption's line stands on its height.
TEST_F(ShopAndCutsceneDataTest, TheStatisticsRemarkMeetsNeitherTheTotalNorACaption)
{
    int captionX = 0;
    int valueX = 0;
    ASSERT_TRUE(StatisticsColumns(captionX, valueX));
    const SampleFont values = ReadSampleFont("HiScore");
    const SampleFont total = ReadSampleFont("ScoreBig");
    // The captions' font in Text.xml.
    const SampleFont captions = ReadSampleFont("TextInPanel17");
    std::map<std::string, std::string> texts = WrittenTexts();
    // The widest values a level shows.
    StatSource source;
    source.hiddenObjectTime = 3599.0f;
    source.pieces = 99;
    source.accuracy = 1.0f;
    source.accuracyBonus = 600;
    source.score = 9999999;
    source.lastScore = 0;
    source.artefactsPlaced = 4;
    source.outstandingAccuracy = true;
    source.outstandingText = texts["OutstandingAccuracy"];
    ASSERT_FALSE(source.outstandingText.empty());
    // A box in window points, y up: x0..x1, y0..y1.
    struct Box {
        int x0, y0, x1, y1;
        bool Meets(const Box& other) const { return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1; }
    };
    for (const int type : { StatHiddenObject, StatBonusQuest }) {
        const std::vector<StatLine> lines = BuildStatLines(type, source, captionX, valueX, 70.0f);
        ASSERT_FALSE(lines.empty());
        const StatLine& remark = lines.back();
        ASSERT_EQ(remark.value, source.outstandingText);
        const int remarkWidth = values.Width(remark.value);
        const int remarkY = static_cast<int>(remark.valuePos.y);
        const Box remarkBox { -remarkWidth / 2, remarkY - values.lineHeight / 2, remarkWidth / 2,
            remarkY - values.lineHeight / 2 + values.lineHeight };
        for (const StatLine& line : lines) {
            if (&line == &remark) {
                continue;
            }
            const Box caption { line.captionPos.x, line.captionPos.y,
                line.captionPos.x + captions.Width(texts[line.captionId]), line.captionPos.y + captions.lineHeight };
            EXPECT_FALSE(caption.Meets(remarkBox)) << "type " << type << ": the caption " << line.captionId
                                                   << " and the remark";
            if (line.isTotal) {
                const int width = total.Width(line.value);
                const int y = static_cast<int>(line.valuePos.y);
                const Box value { static_cast<int>(line.valuePos.x) - width / 2, y - total.lineHeight / 2,
                    static_cast<int>(line.valuePos.x) + width / 2, y - total.lineHeight / 2 + total.lineHeight };
                EXPECT_FALSE(value.Meets(remarkBox)) << "type " << type << ": the total and the remark";
            }
        }
    }
}

// A bonus level's results show a coin at x 25 of the window beside each
// landed value but the bonuses' row: the coin stays clear of values of up
// to three figures, the total's in its large font included.
TEST_F(ShopAndCutsceneDataTest, TheBonusLevelsCoinsStandBesideTheirValues)
{
    int captionX = 0;
    int valueX = 0;
    ASSERT_TRUE(StatisticsColumns(captionX, valueX));
    const ShownPicture coin = LoadId("#Match3Coin");
    const int coinRight = 25 + coin.shown.x1;
    const SampleFont values = ReadSampleFont("HiScore");
    const SampleFont total = ReadSampleFont("ScoreBig");
    StatSource source;
    source.levelRow = { { "scoreBonus", "999" }, { "levelBonus", "999" }, { "levelMoney", "999" } };
    for (const StatLine& line : BuildStatLines(StatSecondCampaign, source, captionX, valueX, 70.0f)) {
        if (line.iconRow) {
            continue;
        }
        const int width = (line.isTotal ? total : values).Width(line.value);
        const int left = static_cast<int>(line.valuePos.x) - width / 2;
        EXPECT_GE(left, coinRight) << line.captionId << ": \"" << line.value << "\" from x " << left
                                   << ", its coin to x " << coinRight;
    }
}

// Several artefact pieces leaving the match-3 field at once are counted
// by a text over the column the last one left, which grows as it fades:
// while it shows whole (its alpha still full) it stays on the screen, over
// either outer column of the widest field.
TEST_F(ShopAndCutsceneDataTest, ThePiecesCountStaysOnTheScreenWhileItShowsWhole)
{
    const SampleFont font = ReadSampleFont("ActiveFont");
    const std::string text = WrittenTexts()["PiecesOfArtefact"] + " x9";
    LetterText count(text, Point(0, 0), Point(0, 0), 0.0f, 0.5f);
    count.SetKind(8);
    float widest = 0.0f;
    for (int step = 0; step <= 200; ++step) {
        const float progress = static_cast<float>(step) / 200.0f;
        if (count.alphaSpline.getGlobalFrame(progress) >= 0.99f) {
            widest = std::max(widest, count.scaleSpline.getGlobalFrame(progress));
        }
    }
    ASSERT_GT(widest, 1.0f);
    const float half = widest * static_cast<float>(font.Width(text)) / 2.0f;
    // A piece leaves from its cell's corner, over which the count stands.
    const Point origin = CentredFieldOrigin(kFieldSize, kFieldSize);
    const float first = static_cast<float>(origin.x);
    const float last = static_cast<float>(origin.x + (kFieldSize - 1) * kCellSize);
    EXPECT_GE(first - half, 0.0f) << "\"" << text << "\" at " << widest << " times its size";
    EXPECT_LE(last + half, 800.0f) << "\"" << text << "\" at " << widest << " times its size";
}

} // namespace
