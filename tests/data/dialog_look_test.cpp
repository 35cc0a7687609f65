// How the dialogs and the small screens around the title look, checked on
// the built data as a player would see them: a dialog lies on a veil over
// the screen that opened it, and its words and controls stay on its board's
// parchment, apart from each other; the buttons of these screens keep clear
// of the window's edges; their words, the new player's field and the level
// list's rows stand out from what they are printed on; the title's tutorial
// leaves the title's words and medallion clear; the players' card keeps its
// country picture between its border and its words; and the level list
// shows a picture on every row and a slider whose track reaches its arrows.
#include "tests/data/data_picture.h"
#include "tests/data/loaded_sample_fixture.h"

#include "engine/render/image_loader.h"
#include "engine/render/rich_text.h"
#include "engine/render/texture.h"
#include "gui/controls/tooltip_helper.h"
#include "gui/message.h"
#include "hidden/ispy_train_window.h"
#include "screens/screens_layout.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace dialoglook {
namespace {

using sampledata::LoadedSampleDataTest;
using sampledata::Listed;

// A part of the screen in points, y up: left, bottom, right, top.
struct Area {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

Area Shrunk(const Area& a, int by) { return { a.x0 + by, a.y0 + by, a.x1 - by, a.y1 - by }; }

bool Within(const Area& a, const Area& outer)
{
    return a.x0 >= outer.x0 && a.y0 >= outer.y0 && a.x1 <= outer.x1 && a.y1 <= outer.y1;
}

// At least `gap` points lie between the two along one axis.
bool Apart(const Area& a, const Area& b, int gap)
{
    return a.x1 + gap <= b.x0 || b.x1 + gap <= a.x0 || a.y1 + gap <= b.y0 || b.y1 + gap <= a.y0;
}

std::string Told(const Area& a)
{
    return "(" + std::to_string(a.x0) + ", " + std::to_string(a.y0) + ")-(" + std::to_string(a.x1) + ", "
        + std::to_string(a.y1) + ")";
}

// The parchment of a board drawn as the sample's panels are: it begins 15
// points in from the picture's left and top, 19 from its right and 21 from
// its foot; nothing of a dialog comes nearer to its frame than 4 points.
constexpr int kParchmentLeft = 15;
constexpr int kParchmentRight = 19;
constexpr int kParchmentBottom = 21;
constexpr int kParchmentTop = 15;
constexpr int kFrameClearance = 4;
// Two controls of a dialog stand at least this far apart.
constexpr int kControlGap = 4;
// Small print reads at this contrast (the usual measure for body text).
constexpr double kReadableContrast = 4.5;

// The colour of a picture's pixels in 0..1 per channel, as a sum and a
// count, so that several parts can be averaged together.
struct ColourSum {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    long count = 0;
};

double LinearOf(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const ColourSum& sum)
{
    if (sum.count == 0) {
        return 0.0;
    }
    const double n = static_cast<double>(sum.count);
    return 0.2126 * LinearOf(sum.r / n) + 0.7152 * LinearOf(sum.g / n) + 0.0722 * LinearOf(sum.b / n);
}

double ContrastOf(double one, double other)
{
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

class DialogLookTest : public LoadedSampleDataTest {
protected:
    using Pixels = sampledata::Picture;

    Pixels ReadPixels(const std::string& path) { return sampledata::ReadPicture(path, m_pixelBuffers.View()); }

    // A pixel counted from the picture's top row.
    static const uint8_t* FromTop(const Pixels& pixels, int x, int yFromTop)
    {
        return pixels.At(x, pixels.height - 1 - yFromTop);
    }

    // The colour of the solid part of a rectangle of a picture (fractions
    // of its size from its top left).
    ColourSum Colour(const Pixels& pixels, double fx0, double fy0, double fx1, double fy1)
    {
        ColourSum sum;
        for (int y = static_cast<int>(fy0 * pixels.height); y < static_cast<int>(fy1 * pixels.height); ++y) {
            for (int x = static_cast<int>(fx0 * pixels.width); x < static_cast<int>(fx1 * pixels.width); ++x) {
                const uint8_t* p = FromTop(pixels, x, y);
                if (p[3] >= 200) {
                    sum.r += p[2] / 255.0;
                    sum.g += p[1] / 255.0;
                    sum.b += p[0] / 255.0;
                    ++sum.count;
                }
            }
        }
        return sum;
    }

    // The colour a font fills its letters with: the solid pixels of its
    // glyph picture, less the darker half when it has an outline (a dark
    // rim round a lighter fill).
    ColourSum FillOf(const std::string& font)
    {
        const Pixels glyphs = ReadPixels("font\\" + font + ".png");
        std::vector<std::array<double, 3>> solid;
        for (int y = 0; y < glyphs.height; ++y) {
            for (int x = 0; x < glyphs.width; ++x) {
                const uint8_t* p = FromTop(glyphs, x, y);
                if (p[3] >= 200) {
                    solid.push_back({ p[2] / 255.0, p[1] / 255.0, p[0] / 255.0 });
                }
            }
        }
        std::sort(solid.begin(), solid.end(),
            [](const auto& a, const auto& b) { return a[0] + a[1] + a[2] < b[0] + b[1] + b[2]; });
        ColourSum sum;
        for (size_t k = solid.size() / 2; k < solid.size(); ++k) {
            sum.r += solid[k][0];
            sum.g += solid[k][1];
            sum.b += solid[k][2];
            ++sum.count;
        }
        return sum;
    }

    // The file the resource lists give a picture of that id ("#" first).
    std::string PathOf(const std::string& id) const
    {
        const auto& entries = Core::g_resourceManager.GetRectangleTextures();
        const auto found = entries.find(id.substr(1));
        return found != entries.end() ? found->second.path : std::string();
    }

    // Where a control of a layer draws, from its layer file element; false
    // for a control that is not drawn in a place of its own (the veil).
    bool DrawnArea(const tinyxml2::XMLElement& control, Area& area, std::string& problem)
    {
        const std::string tag = control.Name();
        const tinyxml2::XMLElement* position = control.FirstChildElement("position");
        if (tag == "SolidRect" || position == nullptr) {
            return false;
        }
        const int x = position->IntAttribute("x");
        const int y = 600 - position->IntAttribute("y");
        const auto pictureSize = [&problem](const char* id, int& w, int& h) {
            const RectangleTexture* picture = id != nullptr ? Core::g_resourceManager.GetTexture(id) : nullptr;
            if (picture == nullptr) {
                problem = std::string("no picture ") + (id != nullptr ? id : "");
                return false;
            }
            w = picture->GetPictureWidth();
            h = picture->GetPictureHeight();
            return true;
        };
        int w = 0;
        int h = 0;
        if (tag == "StaticTexture" || tag == "StaticTextureWithBlick") {
            if (!pictureSize(control.FirstChildElement("texture")->Attribute("id"), w, h)) {
                return false;
            }
            area = { x, y, x + w, y + h };
        } else if (tag == "Button") {
            if (!pictureSize(control.FirstChildElement("state")->Attribute("normal"), w, h)) {
                return false;
            }
            area = { x, y, x + w, y + h };
        } else if (tag == "Panel") {
            const std::string name = control.FirstChildElement("texture")->Attribute("name");
            if (name[0] == '#') {
                if (!pictureSize(name.c_str(), w, h)) {
                    return false;
                }
            } else {
                const Pixels pixels = ReadPixels(name);
                w = pixels.width;
                h = pixels.height;
            }
            area = { x, y, x + w, y + h };
        } else if (tag == "Text") {
            const tinyxml2::XMLElement* font = control.FirstChildElement("font");
            const std::string fontName = font != nullptr && font->Attribute("name") ? font->Attribute("name") : "ActiveFont";
            const std::string text = control.FirstChildElement("text") != nullptr
                ? control.FirstChildElement("text")->GetText()
                : "";
            const tinyxml2::XMLElement* align = control.FirstChildElement("align");
            const std::string alignment = align != nullptr && align->GetText() != nullptr ? align->GetText() : "";
            if (!text.empty() && text[0] == '@') {
                // A formatted text hangs centred from its position.
                const RichText* formatted = TextTable::GetFormattedText(text.substr(1));
                if (formatted == nullptr) {
                    problem = "no text " + text;
                    return false;
                }
                area = { x - formatted->GetWidth() / 2, y - formatted->GetHeight(), x + formatted->GetWidth() / 2, y };
                return true;
            }
            const std::string shown = !text.empty() && text[0] == '#' ? TextTable::GetText(text.substr(1)) : text;
            w = g_renderDevice.GetTextWidthInFont(shown, fontName);
            h = g_renderDevice.GetFontHeight(fontName);
            const int left = alignment == "Center" ? x - w / 2 : alignment == "Right" ? x - w : x;
            area = { left, y, left + w, y + h };
        } else if (tag == "CheckBox") {
            if (!pictureSize(control.FirstChildElement("state")->Attribute("off"), w, h)) {
                return false;
            }
            const tinyxml2::XMLElement* at = control.FirstChildElement("textPosition")->FirstChildElement();
            const std::string font = control.FirstChildElement("font")->Attribute("name");
            const std::string text = TextTable::GetText(std::string(control.FirstChildElement("text")->GetText()).substr(1));
            const int tx = x + at->IntAttribute("x");
            const int ty = y + at->IntAttribute("y");
            area = { x, y, std::max(x + w, tx + g_renderDevice.GetTextWidthInFont(text, font)),
                std::max(y + h, ty + g_renderDevice.GetFontHeight(font)) };
        } else if (tag == "Slider") {
            const tinyxml2::XMLElement* state = control.FirstChildElement("state");
            int hw = 0;
            int hh = 0;
            if (!pictureSize(state->Attribute("inactive"), w, h) || !pictureSize(state->Attribute("manipulator"), hw, hh)) {
                return false;
            }
            const tinyxml2::XMLElement* offset = control.FirstChildElement("manipulatorOffset")->FirstChildElement();
            const int ox = offset->IntAttribute("x");
            const int oy = offset->IntAttribute("y");
            // The handle runs from the track's start to its end.
            area = { std::min(x, x + ox), std::min(y, y + oy), std::max(x + w, x + ox + w + hw),
                std::max(y + h, y + oy + hh) };
        } else if (tag == "EditBox") {
            const std::string font = control.FirstChildElement("font")->Attribute("name");
            int widest = 0;
            for (char c = '0'; c <= 'z'; ++c) {
                if (std::isalnum(static_cast<unsigned char>(c))) {
                    widest = std::max(widest, g_renderDevice.GetTextWidthInFont(std::string(1, c), font));
                }
            }
            w = control.IntAttribute("limit") * widest + g_renderDevice.GetTextWidthInFont("|", font);
            area = { x, y, x + w, y + g_renderDevice.GetFontHeight(font) };
        } else if (tag == "ImageList") {
            // Placed by its top.
            if (!pictureSize("#SmallBackgrounds", w, h)) {
                return false;
            }
            area = { x, y - h, x + w, y };
        } else {
            problem = "a control of a kind this check does not know: " + tag;
            return false;
        }
        return true;
    }

    const tinyxml2::XMLElement* ControlsOf(const std::string& layer) const
    {
        const tinyxml2::XMLElement* first = LayerControl(layer, "SolidRect");
        if (first == nullptr) {
            first = LayerControl(layer, "StaticTexture");
        }
        return first != nullptr ? first->Parent()->ToElement() : nullptr;
    }

private:
    OwnedDecodeBuffers m_pixelBuffers;
};

const char* const kDialogs[] = { "Options", "SSOptions", "NewPlayer" };

// Each dialog first lays a veil over the whole screen that opened it, dark
// enough that the screen's buttons round the board are plainly out of play;
// the hi-score table does too.
TEST_F(DialogLookTest, DialogsLieOnAVeilOverTheScreenThatOpenedThem)
{
    for (const char* layer : { "Options", "SSOptions", "NewPlayer", "HiScores" }) {
        SCOPED_TRACE(layer);
        const tinyxml2::XMLElement* controls = ControlsOf(layer);
        ASSERT_NE(controls, nullptr);
        const tinyxml2::XMLElement* veil = controls->FirstChildElement();
        ASSERT_EQ(std::string(veil->Name()), "SolidRect") << "drawn first, under everything";
        const tinyxml2::XMLElement* rectangle = veil->FirstChildElement("rectangle");
        const tinyxml2::XMLElement* colour = veil->FirstChildElement("color");
        ASSERT_NE(rectangle, nullptr);
        ASSERT_NE(colour, nullptr);
        EXPECT_TRUE(rectangle->IntAttribute("x") <= 0 && rectangle->IntAttribute("y") <= 0
            && rectangle->IntAttribute("width") >= 800 && rectangle->IntAttribute("height") >= 600);
        EXPECT_LE(colour->IntAttribute("r") + colour->IntAttribute("g") + colour->IntAttribute("b"), 3 * 40);
        EXPECT_GE(colour->IntAttribute("a"), 96);
    }
}

// Every word and control of a dialog, headings and labels too, stands on
// its board's parchment clear of the frame, and apart from the others; the
// new player's name, as long as the box takes it in the widest letters,
// stays inside the field drawn for it.
TEST_F(DialogLookTest, DialogWordsAndControlsStayOnTheirBoardApart)
{
    for (const char* layer : kDialogs) {
        SCOPED_TRACE(layer);
        const tinyxml2::XMLElement* controls = ControlsOf(layer);
        ASSERT_NE(controls, nullptr);
        const tinyxml2::XMLElement* board = nullptr;
        for (const tinyxml2::XMLElement* c = controls->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            if (c->Attribute("name", "Board") != nullptr) {
                board = c;
            }
        }
        ASSERT_NE(board, nullptr);
        Area frame;
        std::string problem;
        ASSERT_TRUE(DrawnArea(*board, frame, problem)) << problem;
        const Area parchment = Shrunk({ frame.x0 + kParchmentLeft, frame.y0 + kParchmentBottom,
                                          frame.x1 - kParchmentRight, frame.y1 - kParchmentTop },
            kFrameClearance);
        std::vector<std::pair<std::string, Area>> placed;
        for (const tinyxml2::XMLElement* c = controls->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            Area area;
            if (c == board || !DrawnArea(*c, area, problem)) {
                EXPECT_TRUE(problem.empty()) << c->Attribute("name") << ": " << problem;
                continue;
            }
            const std::string name = c->Attribute("name");
            EXPECT_TRUE(Within(area, parchment))
                << name << " at " << Told(area) << " leaves the parchment " << Told(parchment);
            for (const auto& [other, o] : placed) {
                EXPECT_TRUE(Apart(area, o, kControlGap)) << name << " at " << Told(area) << " meets " << other << " at "
                                                         << Told(o);
            }
            placed.emplace_back(name, area);
        }
        EXPECT_GE(placed.size(), 3u);

        // The field under the name: the board's marker.
        if (const tinyxml2::XMLElement* box = controls->FirstChildElement("EditBox")) {
            const tinyxml2::XMLElement* marker = board->FirstChildElement("posUnderButton");
            const tinyxml2::XMLElement* picture = board->FirstChildElement("texUnderButton");
            ASSERT_NE(marker, nullptr);
            ASSERT_NE(picture, nullptr);
            const RectangleTexture* field = Core::g_resourceManager.GetTexture(picture->Attribute("name"));
            ASSERT_NE(field, nullptr);
            const int fx = frame.x0 + marker->IntAttribute("x");
            const int fy = frame.y0 + marker->IntAttribute("y");
            const Area inField = Shrunk({ fx, fy, fx + field->GetPictureWidth(), fy + field->GetPictureHeight() }, 3);
            Area name;
            ASSERT_TRUE(DrawnArea(*box, name, problem)) << problem;
            EXPECT_TRUE(Within(name, inField)) << "the name at " << Told(name) << " leaves its field " << Told(inField);
        }
    }
}

// The buttons of the title, its dialogs and the small screens around it
// stand at least 16 points in from the window's edges.
TEST_F(DialogLookTest, ButtonsKeepClearOfTheWindowsEdges)
{
    const Area window = Shrunk({ 0, 0, 800, 600 }, 16);
    for (const char* layer : { "Title", "Options", "SSOptions", "NewPlayer", "Players", "About", "MoreGames", "Extras",
             "BoxList", "LevelList" }) {
        SCOPED_TRACE(layer);
        const tinyxml2::XMLElement* button = LayerControl(layer, "Button");
        ASSERT_NE(button, nullptr);
        for (; button != nullptr; button = button->NextSiblingElement("Button")) {
            Area area;
            std::string problem;
            ASSERT_TRUE(DrawnArea(*button, area, problem)) << problem;
            EXPECT_TRUE(Within(area, window)) << button->Attribute("name") << " at " << Told(area);
        }
    }
}

// The words of the dialogs, the title's and the new player's name stand out
// from the parchment or the field they are printed on; the title of a row of
// the level list that cannot be played yet, drawn at half its light, from
// the row.
TEST_F(DialogLookTest, WordsStandOutFromWhatTheyArePrintedOn)
{
    const struct {
        const char* what;
        const char* font;
        const char* picture;
        double fx0, fy0, fx1, fy1;
        double light; // the alpha the words are drawn with
    } cases[] = {
        { "the options' labels", "TextInPanel17", "#DialogPanel", 0.1, 0.1, 0.9, 0.9, 1.0 },
        { "the screensaver options' labels", "TextInPanel17", "#WidePanel", 0.1, 0.1, 0.9, 0.9, 1.0 },
        { "a new player's name", "TextInPanel17", "#NameField", 0.05, 0.2, 0.95, 0.8, 1.0 },
        { "the title's advice line", "CreditsHeading", "#TitlePanel", 0.2, 0.8, 0.8, 0.9, 1.0 },
        { "a locked row of the level list", "LevelListTitle", "#LevelsBgLine", 0.3, 0.2, 0.9, 0.8, 0.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixels under = ReadPixels(PathOf(c.picture));
        ASSERT_GT(under.width, 0) << c.picture;
        const ColourSum ground = Colour(under, c.fx0, c.fy0, c.fx1, c.fy1);
        ASSERT_GT(ground.count, 0);
        const ColourSum fill = FillOf(c.font);
        ASSERT_GT(fill.count, 0);
        // The words blend into the ground by their alpha, as drawn.
        const double n = static_cast<double>(ground.count);
        const double m = static_cast<double>(fill.count);
        ColourSum drawn;
        drawn.r = c.light * fill.r / m + (1.0 - c.light) * ground.r / n;
        drawn.g = c.light * fill.g / m + (1.0 - c.light) * ground.g / n;
        drawn.b = c.light * fill.b / m + (1.0 - c.light) * ground.b / n;
        drawn.count = 1;
        EXPECT_GE(ContrastOf(RelativeLuminance(drawn), RelativeLuminance(ground)), kReadableContrast)
            << c.font << " on " << c.picture;
    }
}

// The title's tutorial points at "Play" and "Options" with arrows that
// leave the title's words clear (the greeting above "Play", the player's
// place under "Quit"), and its window stands clear of the medallion and of
// the buttons.
TEST_F(DialogLookTest, TheTitlesTutorialLeavesItsWordsAndMedallionClear)
{
    const tinyxml2::XMLElement* element = LayerControl("TitleTutorial", "ISpyTrainWindow");
    ASSERT_NE(element, nullptr);
    ISpyTrainWindow window("TrainWindow", element);
    window.AcceptMessage(Message("Init"));
    const Area box { window.GetCorner().x, window.GetCorner().y, window.GetCorner().x + window.GetWindowWidth(),
        window.GetCorner().y + window.GetWindowHeight() };
    ASSERT_GT(window.GetWindowWidth(), 0);

    std::vector<std::pair<std::string, Area>> keep;
    for (const char* tag : { "StaticTexture", "Text", "Button", "StaticTextureWithBlick", "TextButton" }) {
        for (const tinyxml2::XMLElement* c = LayerControl("Title", tag); c != nullptr; c = c->NextSiblingElement(tag)) {
            Area area;
            std::string problem;
            if (std::string(tag) == "TextButton") {
                // The advice line: its words centred on its position.
                const RichText* text = TextTable::GetFormattedText(c->FirstChildElement("text")->Attribute("id"));
                ASSERT_NE(text, nullptr);
                const int x = c->FirstChildElement("position")->IntAttribute("x");
                const int y = 600 - c->FirstChildElement("position")->IntAttribute("y");
                area = { x - text->GetWidth() / 2, y, x + text->GetWidth() / 2, y + text->GetHeight() };
            } else if (c->Attribute("dev") != nullptr || !DrawnArea(*c, area, problem)) {
                continue;
            }
            keep.emplace_back(c->Attribute("name"), area);
        }
    }
    ASSERT_GE(keep.size(), 8u);
    for (const auto& [name, area] : keep) {
        EXPECT_TRUE(Apart(box, area, 4)) << "the window " << Told(box) << " meets " << name << " at " << Told(area);
    }

    // An arrow: the picture's square (-32, -6, 64, 64) round its point,
    // bouncing 8 points back along its way and widened by a tenth, turned
    // a quarter clockwise for "left".
    ASSERT_EQ(window.GetArrowPoints().size(), window.GetArrowDirections().size());
    for (size_t i = 0; i < window.GetArrowPoints().size(); ++i) {
        const Point at = window.GetArrowPoints()[i];
        const bool left = window.GetArrowDirections()[i] == "left";
        const Area arrow = left ? Area { at.x - 6, at.y - 36, at.x + 66, at.y + 36 }
                                : Area { at.x - 36, at.y - 6, at.x + 36, at.y + 66 };
        for (const auto& [name, area] : keep) {
            // The arrows point into their buttons; words they must leave.
            if (name == "Greeting" || name == "Progress" || name == "ProgressRound" || name == "Title"
                || name == "Medallion") {
                EXPECT_TRUE(Apart(arrow, area, 2)) << "arrow " << i << " at " << Told(arrow) << " over " << name;
            }
        }
    }
}

// The players' card shows the country's medallion between the card's top
// border and its two lines of words, for every country and the altar.
TEST_F(DialogLookTest, ThePlayersCardKeepsItsMedallionBetweenBorderAndWords)
{
    // The card as the list makes it: the hint box, 80 points taller than
    // its empty text needs, drawn at its corner (0, 0); its medallion's cell
    // 128 square from 22 to 150 points above its foot; its country line 25
    // above its foot in the font "Help".
    TooltipHelper card("", Point(0, 0), Point(0, 0), Point(0, 0), 174, "#HintWindow", false);
    card.SetFont("Hint");
    card.SetExtraSize(0, 80);
    const int top = card.GetHeight();
    ASSERT_GT(top, 0);
    // The hint box's picture is paper from 9 rows below its top.
    const int paperTop = top - 9;
    const int lineTop = 25 + g_renderDevice.GetFontHeight("Help");
    const Pixels icons = ReadPixels(PathOf("#CountryIcons"));
    ASSERT_EQ(icons.width, 256);
    ASSERT_EQ(icons.height, 512);
    for (int o = 0; o < 8; ++o) {
        int first = -1;
        int last = -1;
        for (int row = 0; row < 128; ++row) {
            for (int column = 0; column < 128; ++column) {
                if (FromTop(icons, (o / 4) * 128 + column, (o % 4) * 128 + row)[3] > 32) {
                    first = first < 0 ? row : first;
                    last = row;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << "icon " << o << " is empty";
        // Row r of the cell lies 150 - r points above the card's foot.
        EXPECT_LE(150 - first, paperTop - 2) << "icon " << o << " reaches the card's top border";
        EXPECT_GE(150 - last, lineTop + 2) << "icon " << o << " reaches the country line";
    }
}

// Every row of every bonus box's level list shows its artefact's picture:
// each artefact a box awards has the list's pictures; and the list's
// slider track reaches from above its down arrow to under its up arrow, so
// that the thumb stands under the up arrow while the list is at its top.
TEST_F(DialogLookTest, TheLevelListShowsAPictureOnEveryRowAndATrackBetweenItsArrows)
{
    gameInfo.LoadLevelLists();
    ASSERT_GT(gameInfo.GetBonusBoxCount(), 0);
    std::vector<std::string> bare;
    for (int box = 1; box <= gameInfo.GetBonusBoxCount(); ++box) {
        for (int level = 1; level <= gameInfo.GetBonusBoxLevelCount(box); ++level) {
            const std::string id = gameInfo.GetBonusArtefactId(box, level);
            const ArtefactPicture& picture = artefactCatalogue.GetArtefact(id);
            const std::string path = picture.GetPath();
            if (!picture.IsSubstrList() || !FileExists(path + "substr_list.png")
                || !FileExists(path + "substr_list_active.png")) {
                bare.push_back("box " + std::to_string(box) + " level " + std::to_string(level) + ": " + id);
            }
        }
    }
    EXPECT_TRUE(bare.empty()) << "rows without a picture:" << Listed(bare);

    const RectangleTexture* track = Core::g_resourceManager.GetTexture("#LevelsSliderSubstr");
    const RectangleTexture* up = Core::g_resourceManager.GetTexture("#arrow_up_normal");
    const RectangleTexture* down = Core::g_resourceManager.GetTexture("#arrow_down_normal");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // The arrows stand at (740, 532) and (740, 80), the track at the
    // slider's place.
    const int foot = ScreensLayout::levelListSlider.y;
    const int trackTop = foot + track->GetPictureHeight();
    EXPECT_GE(foot, 80 + down->GetPictureHeight() / 2) << "the track starts on the down arrow";
    EXPECT_LE(trackTop, 532 + up->GetPictureHeight() / 4) << "the track runs into the up arrow";
    EXPECT_GE(trackTop, 532 - 24) << "the track ends " << 532 - trackTop << " points under the up arrow";
}

} // namespace
} // namespace dialoglook
