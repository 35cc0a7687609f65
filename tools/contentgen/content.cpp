#include "tools/contentgen/content.h"

#include "tools/contentgen/artefacts.h"
#include "tools/contentgen/country_pictures.h"
#include "tools/contentgen/country_scenery.h"
#include "tools/contentgen/credits_pictures.h"
#include "tools/contentgen/field_pictures.h"
#include "tools/contentgen/font_builder.h"
#include "tools/contentgen/hidden_scene.h"
#include "tools/contentgen/image_writers.h"
#include "tools/contentgen/level_controls.h"
#include "tools/contentgen/main_menu_pictures.h"
#include "tools/contentgen/altar_level_pictures.h"
#include "tools/contentgen/altar_pictures.h"
#include "tools/contentgen/map_pictures.h"
#include "tools/contentgen/menu_pictures.h"
#include "tools/contentgen/movie_pictures.h"
#include "tools/contentgen/mult_pictures.h"
#include "tools/contentgen/paint.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/shop_pictures.h"
#include "tools/contentgen/sounds.h"
#include "tools/contentgen/start_pictures.h"
#include "tools/contentgen/town_pictures.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace ContentGen {

namespace {

class Writer {
public:
    explicit Writer(std::string root)
        : m_root(std::move(root))
    {
    }

    void Save(const std::string& relative, const Bytes& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(m_root) / relative;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw std::runtime_error(
                "cannot create the folder " + path.parent_path().string() + ": " + error.message());
        }
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
        }
        m_written.push_back(relative);
    }

    void Save(const std::string& relative, const std::string& text)
    {
        Save(relative, Bytes(text.begin(), text.end()));
    }

    std::vector<std::string> Written() const { return m_written; }

private:
    std::string m_root;
    std::vector<std::string> m_written;
};

// The bitmap fonts: the names the program and its widgets use by default.
std::vector<FontRecipe> Fonts()
{
    const FontStyle white;
    FontStyle gold;
    gold.top = Rgb(255, 244, 176);
    gold.bottom = Rgb(232, 150, 40);
    gold.outline = 2;
    gold.outlineColour = Rgb(52, 26, 10);
    // The scores: a deeper gold, which reads on the statistics' parchment
    // as well as on the side panels' stone.
    FontStyle deepGold = gold;
    deepGold.top = Rgb(255, 222, 120);
    deepGold.bottom = Rgb(196, 100, 16);
    FontStyle goldThinOutline = gold;
    goldThinOutline.outline = 1;
    FontStyle goldNarrowFigures = gold;
    goldNarrowFigures.figuresFaceFile = "DejaVuSerifCondensed-Bold.ttf";
    auto button = [](Rgba top, Rgba bottom) {
        FontStyle s;
        s.top = top;
        s.bottom = bottom;
        s.outline = 1;
        s.outlineColour = Rgb(24, 26, 44);
        return s;
    };
    FontStyle panel;
    panel.top = Rgb(72, 46, 24);
    panel.bottom = Rgb(56, 34, 16);
    FontStyle heading;
    heading.top = Rgb(128, 44, 20);
    heading.bottom = Rgb(84, 26, 10);
    FontStyle outlinedWhite;
    outlinedWhite.outline = 1;
    outlinedWhite.outlineColour = Rgb(20, 20, 28);
    FontStyle subtitle;
    subtitle.outline = 2;
    subtitle.outlineColour = Rgb(16, 16, 24);
    FontStyle warning;
    warning.top = Rgb(255, 214, 170);
    warning.bottom = Rgb(224, 52, 30);
    warning.outline = 2;
    warning.outlineColour = Rgb(48, 8, 4);
    FontStyle scores;
    scores.top = Rgb(255, 255, 236);
    scores.bottom = Rgb(160, 226, 255);
    scores.outline = 2;
    scores.outlineColour = Rgb(14, 30, 60);
    FontStyle locked = scores;
    locked.top = Rgb(226, 224, 218);
    locked.bottom = Rgb(168, 166, 160);
    locked.outlineColour = Rgb(26, 28, 40);
    // The player's name in the welcome line, on the menu's light sea: warm
    // white over gold in the ink outline of the words before it.
    FontStyle welcomeName = scores;
    welcomeName.top = Rgb(255, 248, 226);
    welcomeName.bottom = Rgb(250, 214, 130);
    welcomeName.outlineColour = Rgb(40, 24, 10);

    return {
        { "arial", "DejaVuSans.ttf", 14, white },
        { "arialSmall", "DejaVuSans.ttf", 11, white },
        // Its figures are of the narrower cut: the time bonus's "+N" stands
        // by the window's right edge.
        { "ActiveFont", "DejaVuSerif-Bold.ttf", 24, goldNarrowFigures },
        { "ButtonNormal", "DejaVuSans-Bold.ttf", 16, button(Rgb(252, 242, 218), Rgb(226, 206, 162)) },
        { "ButtonActive", "DejaVuSans-Bold.ttf", 16, button(Rgb(255, 250, 192), Rgb(255, 210, 90)) },
        { "ButtonPress", "DejaVuSans-Bold.ttf", 16, button(Rgb(240, 200, 120), Rgb(200, 150, 70)) },
        { "ButtonNormalBW", "DejaVuSans-Bold.ttf", 16, button(Rgb(204, 204, 204), Rgb(160, 160, 160)) },
        // A little narrower than the face: the hi-score table's country
        // line must stay clear of its cycle and its name columns.
        { "TextInPanel17", "DejaVuSans.ttf", 17, panel, 0.9f },
        // The tips and tooltips, printed on the light hint box.
        { "Tutorial", "DejaVuSans.ttf", 16, panel },
        // The cutscenes' subtitles, read over pale and stormy scenes alike.
        { "Subtitle", "DejaVuSans-Bold.ttf", 16, subtitle },
        { "Hint", "DejaVuSans.ttf", 14, panel },
        { "Help", "DejaVuSans-Bold.ttf", 15, panel },
        // The match-3 level's texts and round caption.
        { "TimeIsOut", "DejaVuSerif-Bold.ttf", 30, warning },
        { "LevelComplete", "DejaVuSerif-Bold.ttf", 44, gold },
        { "UnderArtefact", "DejaVuSans.ttf", 15, outlinedWhite },
        { "scores", "DejaVuSans-Bold.ttf", 40, scores },
        { "Round", "DejaVuSerif-Bold.ttf", 36, gold },
        { "UnderArtefactISpy", "DejaVuSerif.ttf", 13, panel },
        { "AssemblingCount", "DejaVuSerif-Bold.ttf", 26, gold },
        // The match-3 screen: the score, the bonus slots' counts, the side
        // panel's title and its second line.
        // A little narrower than the face: a level's total of five figures
        // stays inside the statistics window, and a bonus level's total of
        // three clear of the coin beside it.
        { "ScoreBig", "DejaVuSerif-Bold.ttf", 34, deepGold, 0.88f },
        { "bonus", "DejaVuSans-Bold.ttf", 16, outlinedWhite },
        // The country's name over its round: a little narrower than the
        // face, so that the longest name keeps a margin on the side panels'
        // plaques, which print it unscaled, and standing clear above the
        // round, which the map and those panels print 13 points under the
        // name's foot.
        { "CountryName", "DejaVuSerif-Bold.ttf", 22, gold, 0.9f, 4 },
        // The treasure's pack amounts and its dollar sign.
        { "MapCountryActive", "DejaVuSerif-Bold.ttf", 22, scores },
        // The map: the names of the countries not reached and the journey.
        // A locked name stands on pale mist and on the sea alike: a light
        // grey drawn round in ink as thick as the reached names' outline.
        { "MapCountryNoActive", "DejaVuSerif-Bold.ttf", 22, locked },
        { "Journey", "DejaVuSerif-Bold.ttf", 20, gold },
        { "TreasureOption", "DejaVuSerif-Bold.ttf", 30, gold },
        { "TextInPanel20", "DejaVuSans.ttf", 20, panel },
        // The main menu's welcome line and the player's name in it.
        { "Welcome", "DejaVuSerif-Bold.ttf", 20, gold },
        { "WelcomeName", "DejaVuSerif-Bold.ttf", 22, welcomeName },
        // The end-of-level statistics' values and remark, and its title;
        // the hi-score table's names and scores, in letters of one width,
        // so that a name as long as the new-player box takes, in any
        // letters, stays in its column.
        { "HiScore", "DejaVuSansMono-Bold.ttf", 22, gold },
        { "NamePanel", "DejaVuSerif-Bold.ttf", 30, panel },
        // The bonus boxes' titles and the level list's rows; a locked row
        // prints its title at half light, which thin strokes lose on the
        // dark band.
        { "BonusBoxTitle", "DejaVuSerif-Bold.ttf", 25, gold },
        { "LevelListTitle", "DejaVuSans-Bold.ttf", 17, outlinedWhite },
        // The sample movie's caption, rendered into a texture of its own.
        { "MovieCaption", "DejaVuSerif-Bold.ttf", 26, gold },
        // The row of countries of the cutscenes' screen: reached and not.
        // The screen prints a name narrower than 71 points at its size and
        // shrinks a wider one, which then stands smaller and lower on its
        // tile: a narrow cut keeps every country's name under that width.
        { "MultCountryOpen", "DejaVuSerifCondensed-Bold.ttf", 12, goldThinOutline, 0.72f },
        { "MultCountryNoOpen", "DejaVuSerifCondensed-Bold.ttf", 12, button(Rgb(204, 204, 204), Rgb(150, 150, 150)), 0.72f },
        // The headings of the credits on their paper.
        { "CreditsHeading", "DejaVuSerif-Bold.ttf", 19, heading },
        // The cutscenes' developer readout.
        { "Small", "DejaVuSans.ttf", 10, white },
    };
}

// The title pictures: gold with a thick dark outline.
FontStyle TitleStyle()
{
    FontStyle style;
    style.top = Rgb(255, 248, 190);
    style.bottom = Rgb(236, 146, 30);
    style.outline = 3;
    style.outlineColour = Rgb(60, 28, 8);
    return style;
}

// Words drawn as pictures: the intro's "Ready" and "Go" and the three chain
// pictures, the longer the chain the bigger.
struct TitleWord {
    const char* file;
    const char* word;
    int pixelSize;
};

const TitleWord kTitleWords[] = {
    { "Textures/Match3/ready_text.png", "Ready", 72 },
    { "Textures/Match3/go_text.png", "Go!", 96 },
    { "Textures/Match3/chain1.png", "Chain!", 48 },
    { "Textures/Match3/chain2.png", "Great chain!", 52 },
    { "Textures/Match3/chain3.png", "Amazing chain!", 56 },
    // The country of a stage, shown as a hidden-object level opens: the
    // names the map and the side panels give the stages ("Country1" to "Country7" of
    // Text.xml).
    { "Textures/Title/country_name1.png", "Emberreach", 44 },
    { "Textures/Title/country_name2.png", "Mistvale", 44 },
    { "Textures/Title/country_name3.png", "Sunspire", 44 },
    { "Textures/Title/country_name4.png", "Greenholt", 44 },
    { "Textures/Title/country_name5.png", "Stormcrest", 44 },
    { "Textures/Title/country_name6.png", "Duneshade", 44 },
    { "Textures/Title/country_name7.png", "Frostmere", 44 },
};

struct SidePair {
    const char* mode;
    SideColours colours;
};

// The side pairs in the order the program looks them up; loading is drawn
// apart because the loading screen places it differently.
const SidePair kSides[] = {
    { "levels", { Rgb(20, 34, 70), Rgb(90, 120, 190) } },
    { "loading", {} },
    { "menu", { Rgb(40, 22, 58), Rgb(140, 100, 170) } },
    { "klv", { Rgb(14, 48, 52), Rgb(70, 150, 150) } },
    { "mult", { Rgb(50, 34, 18), Rgb(170, 130, 80) } },
    { "store", { Rgb(60, 16, 22), Rgb(170, 80, 90) } },
    { "match3", { Rgb(16, 46, 24), Rgb(90, 160, 100) } },
    { "ispy", { Rgb(26, 24, 60), Rgb(110, 110, 190) } },
    { "common", { Rgb(40, 42, 48), Rgb(150, 150, 156) } },
    { "map", { Rgb(60, 46, 28), Rgb(190, 160, 110) } },
};

const SideColours kWidescreen { Rgb(30, 36, 48), Rgb(120, 132, 150) };

void WriteFonts(Writer& out, const std::string& fontDir)
{
    for (const FontRecipe& recipe : Fonts()) {
        const BitmapFont font = BuildBitmapFont(recipe, fontDir);
        out.Save("font/" + recipe.id + ".txt", font.metrics);
        out.Save("font/" + recipe.id + ".png", EncodePng(font.picture));
    }
}

// The buttons of the main menu and of the altar's frame, each with its word
// in three looks; the file is "menu_<name>_<look>.png". The menu's column at
// the right and its corner button are narrower and lower, so that the
// column fits between the medallion and the frame's bottom plank. The two
// on the menu's bottom plank (altar and profile) carry a smaller word than
// the altar frame's, nearer the column's, which stands beside them.
struct MenuButtonWord {
    const char* file;
    const char* word;
    bool column;
    bool onMenuPlank;
};

const MenuButtonWord kMenuButtonWords[] = {
    { "new_game", "New game", true, false }, { "options", "Options", true, false }, { "quit", "Quit", true, false },
    { "title", "Title", true, false }, { "altar", "Altar", false, true }, { "profile", "Profile", false, true },
    { "back", "Back", false, false }, { "map", "Map", false, false }, { "credits", "Credits", true, false },
    { "history", "History", true, false }, { "extras", "Extras", true, false },
    { "hi_scores", "Hi-scores", true, false }, { "screensaver", "Screensaver", true, false },
    { "more_games", "More games", true, false }, { "skip", "Skip", false, false },
};

constexpr int kMenuColumnWidth = 180;
constexpr int kMenuColumnHeight = 30;

void WriteMainMenuPictures(Writer& out, const std::string& fontDir)
{
    const std::string menu = "Textures/MainMenu/";
    out.Save(menu + "sea_surface.png", EncodePng(DrawSeaDepth(Rgb(96, 176, 214), Rgb(34, 96, 156), 3u)));
    // The menu's wandering light shows on the lowest 240 points of the
    // water; the veil over its top 60 fades it out (MenuEffect.xml).
    out.Save(menu + "sea_light_fade.png",
        EncodePng(DrawSeaLightFade(Rgb(96, 176, 214), Rgb(34, 96, 156), 3u, 576, 600 - 240, 60)));
    out.Save(menu + "sea_between.png", EncodePng(DrawSeaDepth(Rgb(34, 96, 156), Rgb(10, 38, 84), 5u)));
    out.Save(menu + "sea_floor.png", EncodePng(DrawSeaFloor()));
    out.Save(menu + "altar.png", EncodePng(DrawAltarBlock()));
    out.Save(menu + "frame_side.png", EncodePng(DrawMenuPlank(24, 600)));
    // The main menu's left side reaches along the top into its top plank,
    // which begins at x 131; the top and bottom planks run on under the
    // sides. The altar's right side is narrow, so that the paper scroll and
    // the name plate keep clear of it.
    out.Save(menu + "menu_left.png", EncodePng(DrawMenuCorner(200, 600, 24, 28, 131)));
    out.Save(menu + "frame_top.png", EncodePng(DrawMenuPlank(540, 28, true)));
    out.Save(menu + "frame_bottom.png", EncodePng(DrawMenuPlank(760, 40, true)));
    out.Save(menu + "menu_right.png", EncodePng(DrawMenuSide(354, 600, 120)));
    out.Save(menu + "altar_right.png", EncodePng(DrawMenuSide(352, 600, 336)));
    // The altar's top board ends short of its name plate (x 609).
    out.Save(menu + "altar_top.png", EncodePng(DrawMenuPlank(470, 90)));
    out.Save(menu + "plate.png", EncodePng(DrawAltarButtonGlow(170, 64)));
    FontStyle word;
    word.top = Rgb(252, 242, 218);
    word.bottom = Rgb(226, 206, 162);
    word.outline = 1;
    word.outlineColour = Rgb(24, 26, 44);
    const FontRecipe recipe { "menu_word", "DejaVuSans-Bold.ttf", 22, word };
    const FontRecipe columnRecipe { "menu_column_word", "DejaVuSans-Bold.ttf", 15, word };
    const FontRecipe plankRecipe { "menu_plank_word", "DejaVuSans-Bold.ttf", 18, word };
    const std::pair<const char*, ButtonState> looks[] = { { "normal", ButtonState::Normal },
        { "active", ButtonState::Active }, { "pressed", ButtonState::Pressed } };
    for (const MenuButtonWord& button : kMenuButtonWords) {
        const Image text = RenderWord(
            button.column ? columnRecipe : (button.onMenuPlank ? plankRecipe : recipe), fontDir, button.word, 2);
        for (const auto& look : looks) {
            const Image face = button.column ? DrawButton(look.second, kMenuColumnWidth, kMenuColumnHeight)
                                             : DrawButton(look.second);
            out.Save(menu + "menu_" + button.file + "_" + look.first + ".png", EncodePng(OverlayCentred(face, text)));
        }
    }
    // The altar's name plate, shown by the menu's altar view and the altar
    // screen: the altar's name cut into the plate's light field, dark with a
    // light rim, small enough to leave the field's gold border clear.
    out.Save(menu + "altar_name.png", EncodePng(DrawNamePlate(fontDir, "Sunken Altar")));
    // The game's whole name, as the loading screen and the title give it,
    // small enough to end short of the menu's right-hand side (x 566) when
    // drawn at x 115.
    const FontRecipe logo { "logo", "DejaVuSerif-Bold.ttf", 52, TitleStyle() };
    out.Save(menu + "logo.png", EncodePng(RenderWord(logo, fontDir, "Aquenor Qir", 4)));
}

void WriteTitleWords(Writer& out, const std::string& fontDir)
{
    for (const TitleWord& title : kTitleWords) {
        const FontRecipe recipe { title.file, "DejaVuSerif-Bold.ttf", title.pixelSize, TitleStyle() };
        out.Save(title.file, EncodePng(RenderWord(recipe, fontDir, title.word, 4)));
    }
}

// The branding splash, the loading screen's pictures and stones, and the
// loading picture's side strips as the splash widget opens them. The
// branding pictures go to the distributor's folder beside the data folder,
// where the build copies them.
void WriteStartPictures(Writer& out, const std::string& fontDir)
{
    const std::string local = "textures/Local/";
    out.Save(local + "LoadingFon.png", EncodePng(DrawLoadingBackground()));
    out.Save(local + "Loading.png",
        EncodePng(RenderWord({ "Loading.png", "DejaVuSerif-Bold.ttf", 36, TitleStyle() }, fontDir, "Loading...", 4)));
    out.Save(local + "LogoText.png",
        EncodePng(RenderWord({ "LogoText.png", "DejaVuSerif-Bold.ttf", 39, TitleStyle() }, fontDir, "Aquenor Qir", 4)));
    for (int n = 0; n < 7; ++n) {
        out.Save(local + "Stone" + std::to_string(n + 1) + ".png", EncodePng(DrawLoadingStone(n)));
    }
    out.Save("textures/Common/ws_loading_left.png", EncodePng(DrawLoadingSide(true)));
    out.Save("textures/Common/ws_loading_right.png", EncodePng(DrawLoadingSide(false)));

    const Image name = RenderWord({ "branding", "DejaVuSerif-Bold.ttf", 40, TitleStyle() }, fontDir,
        "Quorvane Entertainment", 4);
    for (const bool wide : { false, true }) {
        Image splash = DrawBrandingSplash(wide);
        PasteOver(splash, name, (splash.width - name.width) / 2, 300 - name.height / 2);
        if (wide) {
            out.Save("Textures/Branding/loading_wide.png", EncodePng(splash));
        } else {
            out.Save("Textures/Branding/loading.jpg", EncodeJpeg(splash, 88));
        }
    }
}

// The hi-score table's board and its OK button in three looks: the push
// button of the menus and dialogs, its word in the letters those buttons
// write in each look.
void WriteHiScorePictures(Writer& out, const std::string& fontDir)
{
    const std::string folder = "Textures/HiScores/";
    out.Save(folder + "background.png", EncodePng(DrawPanel(700, 520)));
    const struct {
        const char* file;
        ButtonState state;
        const char* font;
    } looks[] = { { "normal", ButtonState::Normal, "ButtonNormal" }, { "active", ButtonState::Active, "ButtonActive" },
        { "pressed", ButtonState::Pressed, "ButtonPress" } };
    const std::vector<FontRecipe> fonts = Fonts();
    for (const auto& look : looks) {
        const auto font = std::find_if(
            fonts.begin(), fonts.end(), [&look](const FontRecipe& recipe) { return recipe.id == look.font; });
        if (font == fonts.end()) {
            throw std::logic_error(std::string("no font ") + look.font + " for the hi-score table's OK");
        }
        Image button = DrawButton(look.state, 120, 50);
        const Image ok = RenderWord(*font, fontDir, "OK", 2);
        PasteOver(button, ok, (button.width - ok.width) / 2, (button.height - ok.height) / 2);
        out.Save(folder + "ok_" + look.file + ".png", EncodePng(button));
    }
}

// The help screen: its background, the panels of its three pages, its
// buttons, the bonus that shines on the first page and the outline of the
// crystal's handle on the third.
void WriteHelpPictures(Writer& out, const std::string& fontDir)
{
    const std::string folder = "Textures/Help/";
    Canvas board(800, 600);
    board.Fill([](float, float) { return Rgb(16, 22, 34); });
    Image background = board.TakeImage();
    PasteOver(background, DrawPanel(780, 580), 10, 10);
    out.Save(folder + "background.jpg", EncodeJpeg(background, 85));
    for (int page = 1; page <= 3; ++page) {
        out.Save(folder + "page" + std::to_string(page) + ".png", EncodePng(DrawHelpPage(660, 230, page)));
    }
    const std::pair<const char*, const char*> buttons[] = { { "back", "Back" }, { "left", "<" }, { "right", ">" } };
    const std::pair<const char*, ShopLook> looks[] = { { "normal", ShopLook::Normal }, { "active", ShopLook::Active },
        { "pressed", ShopLook::Press } };
    for (const auto& button : buttons) {
        // "Back" in words; the page buttons with drawn arrows.
        const std::string name = button.first;
        const Image word = name == "back"
            ? RenderWord({ "help", "DejaVuSerif-Bold.ttf", 26, TitleStyle() }, fontDir, button.second, 2)
            : DrawHelpArrow(name == "right");
        for (const auto& look : looks) {
            Image picture = DrawOfferCard(std::string(button.first) == "back" ? 120 : 64, 48, 5, look.second);
            PasteOver(picture, word, (picture.width - word.width) / 2, (picture.height - word.height) / 2);
            out.Save(folder + button.first + "_" + look.first + ".png", EncodePng(picture));
        }
    }
    out.Save(folder + "bonus.png", EncodePng(DrawLoadingStone(5)));
    out.Save(folder + "outline.png", EncodePng(DrawHelpOutline(64)));
}

// The more-games icons, each with the game's name on the band along its
// foot; they belong to the advertising folder beside the data folder, where
// the build copies them.
void WriteGameIcons(Writer& out, const std::string& fontDir)
{
    // Light on the band's dark brown, without an outline, which would widen
    // the longest names past the icon.
    FontStyle name;
    name.top = Rgb(255, 246, 214);
    name.bottom = Rgb(236, 200, 130);
    const char* const titles[] = { "Tides of Amber", "The Lantern Road", "Glass Gardens", "Harbour of Kites",
        "Coming soon" };
    const std::pair<const char*, ShopLook> looks[] = { { "_main.png", ShopLook::Normal }, { "_over.png", ShopLook::Active },
        { "_press.png", ShopLook::Press } };
    for (int game = 1; game <= 5; ++game) {
        const Image title
            = RenderWord({ "game_title", "DejaVuSans-Bold.ttf", 11, name, 0.9f }, fontDir, titles[game - 1], 1);
        for (const auto& look : looks) {
            out.Save("Textures/Shop/Games/game" + std::to_string(game) + look.first,
                EncodePng(DrawGameIcon(game, look.second, title)));
        }
    }
}

void WritePictures(Writer& out)
{
    out.Save("Textures/cur_normal.png", EncodePng(DrawCursor(CursorState::Normal)));
    out.Save("Textures/cur_active.png", EncodePng(DrawCursor(CursorState::Active)));
    out.Save("Textures/cur_press.png", EncodePng(DrawCursor(CursorState::Pressed)));

    const std::string ws = "Textures/Widescreen/";
    out.Save(ws + "widescreen_left.png", EncodePng(DrawSidePicture(kWidescreen, true)));
    out.Save(ws + "widescreen_right.png", EncodePng(DrawSidePicture(kWidescreen, false)));
    for (const SidePair& side : kSides) {
        const std::string base = ws + "ws_" + side.mode;
        const bool loading = std::string(side.mode) == "loading";
        out.Save(base + "_left.png",
            EncodePng(loading ? DrawLoadingSide(true) : DrawSidePicture(side.colours, true)));
        out.Save(base + "_right.png",
            EncodePng(loading ? DrawLoadingSide(false) : DrawSidePicture(side.colours, false)));
    }
    out.Save(ws + "ws_levels.png", EncodePng(DrawSidePicture(kSides[0].colours, true)));
    out.Save(ws + "ws_menu.png", EncodePng(DrawSidePicture(kSides[2].colours, true)));
    out.Save(ws + "ws_common.jpg", EncodeJpeg(DrawSideCommon(), 88));

    const std::string cross = "Textures/Cross/";
    const Image wide = DrawCrossBackground(1440, 600);
    out.Save(cross + "cross_background.jpg", EncodeJpeg(wide.Cropped((1440 - 800) / 2, 0, 800, 600), 88));
    out.Save(cross + "cross_background_wide.jpg", EncodeJpeg(wide, 88));
    out.Save(cross + "cross_big_cycle.tga", EncodeTga(DrawCrossBigCycle()));
    out.Save(cross + "cross_middle_cycle.png", EncodePng(DrawCrossMiddleCycle()));
    out.Save(cross + "start_cross_background.jpg", EncodeJpeg(DrawStartCrossBackground(), 88));
    out.Save(cross + "start_cross_big_cycle.png", EncodePng(DrawStartCrossBigCycle()));
    out.Save(cross + "start_cross_middle_cycle.png", EncodePng(DrawStartCrossMiddleCycle()));

    const std::string frame = "Textures/Frame/";
    out.Save(frame + "frame_left.png", EncodePng(DrawFrameSide(40, 512)));
    out.Save(frame + "frame_right.png", EncodePng(DrawFrameSide(40, 512).MirroredHorizontally()));
    out.Save(frame + "frame_down.png", EncodePng(DrawFrameSide(512, 40)));
    out.Save(frame + "frame_up.png", EncodePng(DrawFrameSide(512, 40)));
    // Lower case: the program names this picture itself, so.
    out.Save("textures/Map/water.jpg", EncodeJpeg(DrawWater(), 90));

    const std::string buttons = "Textures/Buttons/";
    out.Save(buttons + "button_normal.png", EncodePng(DrawButton(ButtonState::Normal)));
    out.Save(buttons + "button_active.png", EncodePng(DrawButton(ButtonState::Active)));
    out.Save(buttons + "button_press.png", EncodePng(DrawButton(ButtonState::Pressed)));
    out.Save(buttons + "button_deactive.png", EncodePng(DrawButton(ButtonState::Deactive)));
    // The narrower button of a row of four, the small one that stands on a
    // row of an options board, and the wider one of the more-games panel's
    // web page.
    const std::pair<const char*, ButtonState> buttonLooks[] = { { "normal", ButtonState::Normal },
        { "active", ButtonState::Active }, { "press", ButtonState::Pressed }, { "deactive", ButtonState::Deactive } };
    for (const auto& look : buttonLooks) {
        out.Save(buttons + "narrow_button_" + look.first + ".png", EncodePng(DrawButton(look.second, 176, 60)));
        out.Save(buttons + "small_button_" + look.first + ".png", EncodePng(DrawButton(look.second, 170, 36)));
        out.Save(buttons + "wide_button_" + look.first + ".png", EncodePng(DrawButton(look.second, 240, 60)));
    }

    out.Save("Textures/Panels/panel.png", EncodePng(DrawPanel(400, 300)));
    // The title's panel stands between its two columns of buttons.
    out.Save("Textures/Panels/title_panel.png", EncodePng(DrawPanel(316, 300)));
    // The screensaver's options, OK and Cancel side by side; the options and
    // the new player's board.
    out.Save("Textures/Panels/wide_panel.png", EncodePng(DrawPanel(500, 420)));
    out.Save("Textures/Panels/dialog_panel.png", EncodePng(DrawPanel(480, 330)));
    // Behind the players' five rows of 50 points: lines between the names,
    // the first 72 below the box's top.
    out.Save("Textures/Panels/list_box.png", EncodePng(DrawListBox(300, 280, 50, 72)));
    out.Save("Textures/Panels/panel_small.png", EncodePng(DrawPanel(240, 120)));

    // The end-of-level statistics: the levels' window, the second
    // campaign's smaller one and the plate under its OK.
    out.Save("Textures/Statistics/window.png", EncodePng(DrawPanel(380, 480)));
    out.Save("Textures/Statistics/window_bonus.png", EncodePng(DrawBonusStatisticsWindow()));
    out.Save("Textures/Statistics/under_button.png", EncodePng(DrawButtonSeat()));

    out.Save("Textures/Title/medallion.png", EncodePng(DrawMedallion()));
    out.Save("Textures/Title/under_start.png", EncodePng(DrawUnderStart()));
    out.Save("Textures/Title/text_glow.png", EncodePng(DrawTextGlow()));

    const std::string hints = "Textures/Hints/";
    out.Save(hints + "hint_window.png", EncodePng(DrawHintWindow()));
    out.Save(hints + "hint_window_shade.png", EncodePng(DrawHintWindowShade()));
    out.Save(hints + "artefact_tooltip.png", EncodePng(DrawArtefactTooltip()));
    out.Save(hints + "arrow.png", EncodePng(DrawArrow()));
    out.Save(hints + "arrow_small.png", EncodePng(DrawSmallArrow()));
    out.Save(hints + "country_icons.png", EncodePng(DrawCountryIcons()));

    out.Save("Textures/Gradients/sky.png", EncodePng(DrawSkyGradient()));
    out.Save("Textures/Gradients/bar_gold.png", EncodePng(DrawGoldBar()));

    const std::string options = "Textures/Options/";
    out.Save(options + "checkbox_off.png", EncodePng(DrawCheckBoxOff()));
    out.Save(options + "checkbox_on.png", EncodePng(DrawCheckBoxOn()));
    out.Save(options + "slider_track.png", EncodePng(DrawSliderTrack()));
    out.Save(options + "slider_handle.png", EncodePng(DrawSliderHandle()));
    out.Save(options + "name_field.png", EncodePng(DrawNameField(300, 40)));

    // The shop's screens and the screensaver's thumbnails. The more-games
    // icons belong to the advertising folder beside the data folder, where
    // the build copies them.
    const std::string shop = "Textures/Shop/";
    const std::pair<const char*, ShopLook> shopLooks[] = { { "normal", ShopLook::Normal }, { "active", ShopLook::Active },
        { "press", ShopLook::Press } };
    for (const auto& look : shopLooks) {
        const std::string suffix = std::string("_") + look.first + ".png";
        // The store's offers in the order of StoreOptions.xml, each with the
        // bonuses it grants.
        const std::vector<BonusIcon> offers[] = { { BonusIcon::Bomb }, { BonusIcon::Lightning },
            { BonusIcon::Hourglass, BonusIcon::Swap }, { BonusIcon::Swap } };
        for (int n = 1; n <= 4; ++n) {
            out.Save(shop + "store_offer" + std::to_string(n) + suffix,
                EncodePng(DrawStoreOfferCard(offers[n - 1], n, look.second)));
        }
        if (look.second == ShopLook::Normal) {
            out.Save(shop + "store_bonus_tray.png", EncodePng(DrawStoreBonusTray()));
        }
        for (int n = 1; n <= 2; ++n) {
            out.Save(shop + "treasure" + std::to_string(n) + suffix,
                EncodePng(DrawTreasureCard(n == 1 ? 4 : 9, 4 + n, look.second)));
        }
        // The extras' cards; their names stand in the gold bands, from the
        // layer.
        const std::pair<const char*, ExtrasKind> extras[] = { { "screensavers", ExtrasKind::Screensavers },
            { "soundtrack", ExtrasKind::Soundtrack }, { "wallpapers", ExtrasKind::Wallpapers } };
        for (const auto& extra : extras) {
            out.Save(shop + "extras_" + extra.first + suffix, EncodePng(DrawExtrasCard(extra.second, look.second)));
        }
    }
    out.Save(shop + "thumbnails.png", EncodePng(DrawCountryThumbnails(false)));
    out.Save(shop + "thumbnails_lit.png", EncodePng(DrawCountryThumbnails(true)));
    out.Save(shop + "thumbnails_lock.png", EncodePng(DrawThumbnailLock()));
    out.Save(shop + "game_frame.png", EncodePng(DrawGameFrame()));
    out.Save(shop + "dot_active.png", EncodePng(DrawPageDot(true)));
    out.Save(shop + "dot_inactive.png", EncodePng(DrawPageDot(false)));
    const std::pair<const char*, ShopRoom> rooms[] = { { "store", ShopRoom::Store }, { "treasure", ShopRoom::Treasure },
        { "more_games", ShopRoom::MoreGames }, { "extras", ShopRoom::Extras } };
    for (const auto& room : rooms) {
        out.Save(shop + room.first + "_backdrop.jpg", EncodeJpeg(DrawShopBackdrop(room.second), 90));
    }
    for (const auto& look : shopLooks) {
        const std::string suffix = std::string("_") + look.first + ".png";
        out.Save(shop + "page_left" + suffix, EncodePng(DrawPageArrow(false, look.second)));
        out.Save(shop + "page_right" + suffix, EncodePng(DrawPageArrow(true, look.second)));
    }
    // The bonus boxes are this chest, drawn as a particle: locked, with its
    // key turned, and open.
    out.Save("textures/Particles/chest.png", EncodePng(DrawBoxListChest(ChestLook::Locked)));
    out.Save("textures/Particles/chest_unlocked.png", EncodePng(DrawBoxListChest(ChestLook::Unlocked)));
    out.Save("textures/Particles/chest_open.png", EncodePng(DrawBoxListChest(ChestLook::Open)));

    const char* chipNames[kChipKinds] = { "red", "orange", "yellow", "green", "blue", "purple", "white" };
    for (int kind = 0; kind < kChipKinds; ++kind) {
        out.Save(std::string("Textures/Chips/chip_") + chipNames[kind] + ".png", EncodePng(DrawChip(kind)));
    }

    out.Save("Textures/Match3/coin.png", EncodePng(DrawCoin()));
    for (int kind = 0; kind < kChipKinds; ++kind) {
        out.Save("Textures/Match3/chip" + std::to_string(kind) + "_b.png",
            EncodePng(DrawChipStrip(kind, ChipStrip::Glint)));
        out.Save("Textures/Match3/chip" + std::to_string(kind) + "_r.png",
            EncodePng(DrawChipStrip(kind, ChipStrip::Pulse)));
    }
    const std::pair<const char*, BonusIcon> icons[] = { { "lightning", BonusIcon::Lightning },
        { "bomb", BonusIcon::Bomb }, { "hourglass", BonusIcon::Hourglass }, { "swap", BonusIcon::Swap } };
    for (const auto& icon : icons) {
        out.Save(std::string("Textures/Match3/") + icon.first + "_small_icon.png",
                 EncodePng(DrawBonusSmallIcon(icon.second)));
    }
    out.Save("Textures/Match3/time_liquid.png", EncodePng(DrawTimeLiquid()));
    out.Save("Textures/Match3/time_bubble.png", EncodePng(DrawTimeBubble()));
    out.Save("Textures/Match3/time_edge.png", EncodePng(DrawTimeEdge()));
    out.Save("Textures/Match3/time_glint.png", EncodePng(DrawTimeGlint()));
    out.Save("Textures/Match3/time_fix.png", EncodePng(DrawTimeFix()));
    out.Save("Textures/Match3/square_pieces.png", EncodePng(DrawSquarePieces()));
    out.Save("Textures/Match3/square_pieces2.png", EncodePng(DrawCoverPieces()));
    out.Save("Textures/Match3/flash.png", EncodePng(DrawFlashBolt()));
    out.Save("Textures/Match3/flash_ball.png", EncodePng(DrawFlashBall()));
    out.Save("Textures/Match3/sector_ray.png", EncodePng(DrawSectorRay()));

    // The match-3 screen round the chips: the atlas of bonus chips and
    // covers, each stage's frame and floor, the side panels, the sun, the
    // slots' plates, the hint's dots and the field's buttons.
    const std::string field = "Textures/Match3/";
    out.Save(field + "squares.png", EncodePng(DrawSquaresAtlas()));
    for (int stage = 1; stage <= 7; ++stage) {
        const std::string number = std::to_string(stage);
        out.Save(field + "scope" + number + ".png", EncodePng(DrawFieldFrame(stage)));
        out.Save(field + "field_bg" + number + ".jpg", EncodeJpeg(DrawFieldFloor(stage), 90));
    }
    out.Save(field + "left_panel.png", EncodePng(DrawLeftPanel(false)));
    out.Save(field + "left_panel8.png", EncodePng(DrawLeftPanel(true)));
    out.Save(field + "top_panel.png", EncodePng(DrawTopPanel()));
    out.Save(field + "right_panel.png", EncodePng(DrawRightPanel()));
    out.Save(field + "bottom_panel.png", EncodePng(DrawBottomPanel()));
    out.Save(field + "shade_panel.png", EncodePng(DrawShadePanel()));
    out.Save(field + "sun_back.png", EncodePng(DrawSunBack()));
    out.Save(field + "sun_symbol.png", EncodePng(DrawSunSymbol()));
    for (int sector = 1; sector <= 7; ++sector) {
        out.Save(field + "sun_sector" + std::to_string(sector) + ".png", EncodePng(DrawSunSector(sector)));
    }
    for (int slot = 1; slot <= 4; ++slot) {
        out.Save(field + "bonus_plate" + std::to_string(slot) + ".png", EncodePng(DrawBonusPlate(slot)));
    }
    out.Save(field + "hint_dot.png", EncodePng(DrawHintDot()));
    const std::pair<const char*, FieldButtonLook> looks[] = { { "normal", FieldButtonLook::Normal },
        { "active", FieldButtonLook::Active }, { "pressed", FieldButtonLook::Pressed } };
    for (const auto& look : looks) {
        out.Save(field + "menu_" + look.first + ".png", EncodePng(DrawMenuButton(look.second)));
        out.Save(field + "add_bonus_" + look.first + ".png", EncodePng(DrawAddBonusButton(look.second)));
    }
    for (int kind = 1; kind <= 3; ++kind) {
        out.Save(field + "energy" + std::to_string(kind) + ".png", EncodePng(DrawEnergy(kind)));
    }
    for (int layer = 1; layer <= 8; ++layer) {
        out.Save(field + "sun_ring" + std::to_string(layer) + ".png", EncodePng(DrawSunRingLayer(layer)));
    }

    // The rain, in the lower-case folder the program names it in, and the
    // bolt of its lightning.
    out.Save("textures/rain2.png", EncodePng(DrawRainStreaks()));
    out.Save("Textures/Weather/lightning.png", EncodePng(DrawLightningBolt()));

    // Particle pictures live in the lower-case folder the effects files
    // assume for a bare picture name.
    out.Save("textures/Particles/spark.png", EncodePng(DrawParticleSpark()));
    out.Save("textures/Particles/frames.png", EncodePng(DrawParticleFrames()));
    // The sun's burner reads this one by its path.
    out.Save("textures/Particles/loadglow.png", EncodePng(DrawLoadGlow()));
    out.Save("textures/Particles/bubble.png", EncodePng(DrawBubble()));
}

// The menu scenes: the swimming fishes' frames, numbered from 00 as their
// frame animations name them, the school's fish, the caustic light, the sea
// grass, the paper scroll's sheet and shades, and the sea and altar scenes'
// pictures.
void WriteMenuPictures(Writer& out)
{
    const std::string menu = "Textures/Menu/";
    for (int kind = 0; kind < kMenuFishKinds; ++kind) {
        for (int frame = 0; frame < kMenuFishFrames; ++frame) {
            out.Save(menu + "fish" + std::to_string(kind) + "_0" + std::to_string(frame) + ".png",
                EncodePng(DrawMenuFish(kind, frame)));
        }
    }
    out.Save(menu + "fishka.png", EncodePng(DrawSchoolFish()));
    out.Save(menu + "caustic.png", EncodePng(DrawCaustic()));
    out.Save(menu + "sea_grass.png", EncodePng(DrawSeaGrass()));
    out.Save(menu + "altar_paper.png", EncodePng(DrawPaperSheet()));
    out.Save(menu + "roll_shade_top.png", EncodePng(DrawRollShade(true)));
    out.Save(menu + "roll_shade_bottom.png", EncodePng(DrawRollShade(false)));
    out.Save(menu + "clouds_front.png", EncodePng(DrawMenuCloudBand(CloudKind::Front)));
    out.Save(menu + "clouds_back.png", EncodePng(DrawMenuCloudBand(CloudKind::Back)));
    out.Save(menu + "clouds_storm.png", EncodePng(DrawMenuCloudBand(CloudKind::Storm)));
    out.Save(menu + "deep_water.png", EncodePng(DrawDeepWater()));
    for (int k = 0; k < kAltarStones; ++k) {
        const std::string n = std::to_string(k);
        out.Save(menu + "altar_stone" + n + ".png", EncodePng(DrawSceneStone(k)));
        out.Save(menu + "altar_slot" + n + ".png", EncodePng(DrawAltarSlot(k)));
        out.Save(menu + "altar_symbol" + n + ".png", EncodePng(DrawAltarSymbol(k)));
        out.Save(menu + "altar_scroll_symbol" + n + ".png", EncodePng(DrawAltarScrollSymbol(k)));
    }
    out.Save(menu + "altar_ray.png", EncodePng(DrawAltarRay()));
    out.Save(menu + "light_mask.png", EncodePng(DrawLightMask()));
    out.Save(menu + "water_grass.png", EncodePng(DrawWaterGrass()));
    out.Save(menu + "altar_tree.png", EncodePng(DrawAltarTree()));
    for (const NamedPicture& picture : DrawOldMenuScene()) {
        out.Save(menu + picture.file, EncodePng(picture.image));
    }
}

// The paper scroll of the credits and the history pages.
void WriteCreditsPictures(Writer& out)
{
    const std::string credits = "Textures/Credits/";
    out.Save(credits + "sheet.png", EncodePng(DrawCreditsSheet()));
    out.Save(credits + "roll_paper.png", EncodePng(DrawCreditsRollPaper()));
    // Under the upper roll (505 points above the screen's foot, drawn from
    // 465) and over the lower one (91, drawn from 12).
    out.Save(credits + "roll_shade_top.png", EncodePng(DrawCreditsRollShade(48, 8.0f, 36.0f, true)));
    out.Save(credits + "roll_shade_bottom.png", EncodePng(DrawCreditsRollShade(112, 33.0f, 28.0f, false)));
    out.Save(credits + "scroll_shadow.png", EncodePng(DrawCreditsScrollShadow()));
    out.Save(credits + "logo.png", EncodePng(DrawCreditsLogo()));
    const char* const states[] = { "normal", "active", "pressed" };
    for (int state = 0; state < 3; ++state) {
        out.Save(credits + "arrow_up_" + states[state] + ".png", EncodePng(DrawScrollArrow(true, state)));
        out.Save(credits + "arrow_down_" + states[state] + ".png", EncodePng(DrawScrollArrow(false, state)));
    }
    out.Save(credits + "slider_thumb.png", EncodePng(DrawScrollThumb()));
    out.Save(credits + "slider_track.png", EncodePng(DrawScrollTrack()));
    out.Save(credits + "history_desk.jpg", EncodeJpeg(DrawHistoryDesk(), 88));
    for (int state = 0; state < 3; ++state) {
        out.Save(credits + "page_button_" + states[state] + ".png", EncodePng(DrawPageButton(state)));
    }
    // The altar before its symbol lights, shown where the symbol will be.
    out.Save("Textures/Menu/altar_hole.png", EncodePng(DrawAltarHole()));
}

// The country map: its sea, lands, frame and side panel, the countries'
// markers, points and covers, the flag, a boat, a wave, the opening's
// crystal, the paper's ornaments and the buttons.
void WriteMapPictures(Writer& out)
{
    const std::string map = "Textures/Map/";
    out.Save(map + "sea.png", EncodePng(DrawMapSea()));
    out.Save(map + "land.png", EncodePng(DrawMapLand()));
    out.Save(map + "border.png", EncodePng(DrawMapBorder()));
    out.Save(map + "border8.png", EncodePng(DrawMapBorder8()));
    out.Save(map + "pyramid.png", EncodePng(DrawMapPyramid()));
    out.Save(map + "text_top.png", EncodePng(DrawMapTextOrnament(true)));
    out.Save(map + "text_bottom.png", EncodePng(DrawMapTextOrnament(false)));
    out.Save(map + "point.png", EncodePng(DrawMapPoint(false, true)));
    out.Save(map + "point_off.png", EncodePng(DrawMapPoint(false, false)));
    out.Save(map + "point_ho.png", EncodePng(DrawMapPoint(true, true)));
    out.Save(map + "point_ho_off.png", EncodePng(DrawMapPoint(true, false)));
    out.Save(map + "marker_base.png", EncodePng(DrawMapMarkerBase()));
    for (int k = 0; k < kMapCountries; ++k) {
        const std::string n = std::to_string(k + 1);
        out.Save(map + "marker" + n + ".png", EncodePng(DrawMapMarker(k)));
        out.Save(map + "cover" + n + ".png", EncodePng(DrawMapCover(k)));
    }
    out.Save(map + "flag.png", EncodePng(DrawMapFlagCloth()));
    out.Save(map + "flag_pole.png", EncodePng(DrawMapFlagPole()));
    out.Save(map + "boat.png", EncodePng(DrawMapBoat()));
    out.Save(map + "wave.png", EncodePng(DrawMapWave()));
    out.Save(map + "crystal.png", EncodePng(DrawMapCrystal()));
    const char* const looks[] = { "normal", "active", "pressed" };
    for (const char* symbol : { "menu", "play", "altar", "quest", "store", "help" }) {
        for (int look = 0; look < 3; ++look) {
            out.Save(map + "button_" + symbol + "_" + looks[look] + ".png", EncodePng(DrawMapButton(symbol, look)));
        }
    }
}

// The sample movie's pictures, beside the movie in the lower-case folder
// that the movie test widget names. The gull's frames are numbered from 1,
// padded to the two digits of first + count.
void WriteMoviePictures(Writer& out)
{
    const std::string video = "video/";
    out.Save(video + "sun.png", EncodePng(DrawMovieSun()));
    out.Save(video + "sea.png", EncodePng(DrawMovieSea()));
    out.Save(video + "sky.png", EncodePng(DrawMovieSky()));
    out.Save(video + "ship.png", EncodePng(DrawMovieShip()));
    out.Save(video + "hall.png", EncodePng(DrawMovieHall()));
    for (int frame = 0; frame < kMovieGullFrames; ++frame) {
        out.Save(video + "gull0" + std::to_string(frame + 1) + ".png", EncodePng(DrawMovieGull(frame)));
    }
}

// The cutscenes' screen: its backgrounds, frame, row of countries and
// rolled parchments.
void WriteMultPictures(Writer& out)
{
    for (const NamedPicture& picture : DrawMultPictures()) {
        out.Save("Textures/Mult/" + picture.file, EncodePng(picture.image));
    }
}

// Each artefact folder: the whole picture and its silhouette where the
// artefact has them, the small pictures, the list pictures and the pieces.
void WriteArtefacts(Writer& out)
{
    const std::string root = "Textures/Artefacts/";
    out.Save(root + "light.png", EncodePng(DrawArtefactLight()));
    out.Save(root + "Panel/cell.png", EncodePng(DrawArtefactCell(false)));
    out.Save(root + "Panel/cell_off.png", EncodePng(DrawArtefactCell(true)));
    out.Save(root + "Panel/tick_placed.png", EncodePng(DrawTickPlaced()));
    out.Save(root + "Panel/back_complete.png", EncodePng(DrawAssemblingCard(true)));
    out.Save(root + "Panel/back_incomplete.png", EncodePng(DrawAssemblingCard(false)));
    out.Save(root + "Panel/hidden_back_complete.png", EncodePng(DrawHiddenAssemblingCard(true)));
    out.Save(root + "Panel/hidden_back_incomplete.png", EncodePng(DrawHiddenAssemblingCard(false)));
    out.Save(root + "Panel/tick_assembled.png", EncodePng(DrawTickAssembled()));
    for (const ArtefactLook& look : ArtefactLooks()) {
        const std::string folder = root + look.folder + "/";
        const Image whole = DrawArtefact(look);
        int smallWidth = SmallSide(look.width);
        int smallHeight = SmallSide(look.height);
        if (std::string(look.folder) == "Altar") {
            // The altar stone is a tile that fills its whole picture: small,
            // it keeps inside a cell's recess, so that the cell's rim shows
            // round it as round the other artefacts.
            smallWidth = std::min(smallWidth, kArtefactCellRecess);
            smallHeight = std::min(smallHeight, kArtefactCellRecess);
        }
        if (look.fullAndSubstr) {
            const Image substr = DrawArtefactBacking(look, whole);
            out.Save(folder + "full.png", EncodePng(whole));
            out.Save(folder + "substr.png", EncodePng(substr));
            out.Save(folder + "smallSubstr.png", EncodePng(DrawArtefactSmallSubstr(whole)));
        }
        out.Save(folder + "small.png", EncodePng(Scaled(whole, smallWidth, smallHeight)));
        if (look.listPictures) {
            out.Save(folder + "substr_list.png", EncodePng(DrawArtefactListPicture(whole, false)));
            out.Save(folder + "substr_list_active.png", EncodePng(DrawArtefactListPicture(whole, true)));
        }
        int number = 1;
        for (const PieceCut& cut : look.pieces) {
            const std::string name = folder + std::to_string(number);
            const Image piece = whole.Cropped(cut.x, cut.y, cut.width, cut.height);
            // A piece that lies in a match-3 field's cell is drawn as a shard
            // of its own there; the side panel keeps the plain cut-out.
            const bool onField = look.smallElements && cut.width == kFieldCellSide && cut.height == kFieldCellSide;
            out.Save(name + ".png",
                EncodePng(onField ? DrawFieldPiece(piece, 7919u * static_cast<uint32_t>(number) + 131u) : piece));
            if (look.smallElements) {
                // The match-3 side panel puts the small pieces at the pieces'
                // own places in the full-size silhouette, so they keep the size.
                out.Save(name + "_small.png", EncodePng(piece));
            }
            ++number;
        }
    }
}

// The controls round a hidden-object scene and the tutorial window's button.
void WriteLevelControls(Writer& out)
{
    const std::pair<const char*, ControlLook> okLooks[] = {
        {"normal", ControlLook::Normal}, {"active", ControlLook::Active}, {"pressed", ControlLook::Pressed}};
    for (const auto& look : okLooks) {
        out.Save(std::string("Textures/Hints/ok_") + look.first + ".png", EncodePng(DrawOkButton(look.second)));
    }
    // The box list's arrows and the level list's rows.
    const std::pair<char, const char*> arrows[] = { { 'l', "left" }, { 'r', "right" } };
    for (const auto& arrow : arrows) {
        for (const auto& look : okLooks) {
            out.Save(std::string("Textures/Lists/arrow_") + arrow.second + "_" + look.first + ".png",
                EncodePng(DrawArrowButton(arrow.first, look.second)));
        }
    }
    // The level list draws a row's band at its point, its artefact's
    // picture 12 points higher and its title centred 51 points higher: the
    // band, 84 high, stands 10 points up, so that the title and the picture
    // (80 square) stand in its middle.
    out.Save("Textures/Lists/row.png", EncodePng(DrawListRow(600, 94, 10)));
    out.Save("Textures/Lists/row_border.png", EncodePng(DrawListRowBorder(600, 94, 10)));
    const std::string ispy = "Textures/ISpy/";
    out.Save(ispy + "hint_plate.png", EncodePng(DrawHintPlate()));
    const std::pair<const char*, ControlLook> hintLooks[] = {{"", ControlLook::Normal},
        {"_inactive", ControlLook::Inactive}, {"_active", ControlLook::Active}, {"_pressed", ControlLook::Pressed}};
    for (const auto& look : hintLooks) {
        out.Save(ispy + "hint_button" + look.first + ".png", EncodePng(DrawHintButton(look.second)));
    }
    out.Save(ispy + "side_panel.png", EncodePng(DrawSidePanel()));
    out.Save(ispy + "quest_panel.png", EncodePng(DrawQuestSidePanel()));
    out.Save(ispy + "counter_plate.png", EncodePng(DrawCounterPlate()));

    const std::string scroll = "Textures/Scroll/";
    out.Save(scroll + "paper.png", EncodePng(DrawScrollPaper()));
    out.Save(scroll + "paper_edge.png", EncodePng(DrawScrollPaperEdge()));
    out.Save(scroll + "roll.png", EncodePng(DrawScrollRoll()));
    const char* const gods[7] = {"mars", "apollo", "aphrodite", "el", "semiramis", "amun", "elissa"};
    // Every country's crystal is the gem its quest breaks.
    const Bytes crystal = EncodePng(DrawCountryCrystal());
    for (int country = 1; country <= 7; ++country) {
        const std::string god = gods[country - 1];
        out.Save("Textures/Gods/" + god + ".png", EncodePng(DrawGod(country)));
        out.Save("Textures/Gods/" + god + "_crystal.png", crystal);
    }
}

// The pieces of an artefact hidden in a scene, "<folder>_<n>.png" in lower
// case in the scene's folder: loose fragments with broken edges. The level
// assembles the artefact from the folder's own pieces, which stay cut
// straight, so that put together they give the whole without a seam.
void SavePiecesInScene(Writer& out, const std::string& scene, const std::string& folder)
{
    const auto look = std::find_if(ArtefactLooks().begin(), ArtefactLooks().end(),
        [&](const ArtefactLook& l) { return l.folder == folder; });
    if (look == ArtefactLooks().end()) {
        throw std::runtime_error("the scene hides the artefact " + folder + ", which is not drawn");
    }
    const Image whole = DrawArtefact(*look);
    std::string name = folder;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (size_t i = 0; i < look->pieces.size(); ++i) {
        out.Save(
            scene + name + "_" + std::to_string(i + 1) + ".png", EncodePng(DrawLoosePiece(whole, *look, i)));
    }
}

// The sample hidden-object scene: its background, its furniture and the
// pieces of the artefacts hidden in it, "<folder>_<n>.png" in lower case.
void WriteHiddenScene(Writer& out)
{
    const std::string scene = "Textures/ISpy/Villa/";
    out.Save(scene + "background.jpg", EncodeJpeg(DrawSceneBackground(), 88));
    for (const ScenePicture& picture : DrawSceneFurniture()) {
        out.Save(scene + picture.file, EncodePng(picture.image));
    }
    out.Save("Textures/ISpy/Quest/region_mask.png", EncodePng(DrawQuestRegionMask()));
    out.Save("Textures/ISpy/Quest/region_outline.png", EncodePng(DrawQuestRegionOutline()));
    out.Save("Textures/ISpy/Quest/background.jpg", EncodeJpeg(DrawQuestBackground(), 88));
    out.Save("Textures/ISpy/Quest/niche.png", EncodePng(DrawQuestNiche()));
    for (const std::string& folder : SceneArtefactFolders()) {
        SavePiecesInScene(out, scene, folder);
    }
    SavePiecesInScene(out, "Textures/ISpy/Quest/", "RomeCrystal");
}

// The lights, glows and clouds every country background shares, and the
// scenery of the countries.
void WriteCountryPictures(Writer& out)
{
    const std::string sky = "Textures/Countries/";
    out.Save(sky + "lightings.png", EncodePng(DrawSkyLightsAtlas()));
    out.Save(sky + "sun_ray.png", EncodePng(DrawSunRay()));
    out.Save(sky + "sun_flare.png", EncodePng(DrawSunFlare()));
    out.Save(sky + "clouds1.png", EncodePng(DrawCloudBand(1)));
    out.Save(sky + "clouds2.png", EncodePng(DrawCloudBand(2)));
    out.Save(sky + "cloud_light.png", EncodePng(DrawCloudLight()));
    for (const CountryPicture& picture : DrawCountryScenery()) {
        out.Save(sky + picture.file, EncodePng(picture.image));
    }
}

// Fixed serial numbers keep the Ogg files the same on every build.
constexpr uint32_t kRainSerial = 0x41514E01u;
constexpr uint32_t kThemeSerial = 0x41514E02u;
constexpr uint32_t kWindSerial = 0x41514E03u;

void WriteSounds(Writer& out)
{
    out.Save("sound/click.wav", EncodeWav(SynthClick(1.0f)));
    out.Save("sound/click_low.wav", EncodeWav(SynthClick(0.8f)));
    out.Save("sound/tick.wav", EncodeWav(SynthTick()));
    out.Save("sound/whoosh.wav", EncodeWav(SynthWhoosh()));
    out.Save("sound/chime.wav", EncodeWav(SynthChime()));
    out.Save("sound/pop.wav", EncodeWav(SynthPop()));
    out.Save("sound/thud.wav", EncodeWav(SynthThud()));
    out.Save("sound/pickup.wav", EncodeWav(SynthPickup()));
    out.Save("sound/rain.ogg", EncodeOggVorbis(SynthRainLoop(), kRainSerial, 0.3f));
    out.Save("sound/theme.ogg", EncodeOggVorbis(SynthThemeLoop(), kThemeSerial, 0.4f));
    // The countries' ambient sounds.
    out.Save("sound/birds.wav", EncodeWav(SynthBirdSong()));
    out.Save("sound/leaves.wav", EncodeWav(SynthLeaves()));
    out.Save("sound/shower.wav", EncodeWav(SynthShower()));
    out.Save("sound/wind.ogg", EncodeOggVorbis(SynthWindLoop(), kWindSerial, 0.3f));
}

// The altar level's menu button, panel script and title, the amulet with
// its shade and sectors, the intro's seals, the scene's slot stand and the
// tray under the artefacts to offer.
void WriteAltarLevelPictures(Writer& out, const std::string& fontDir)
{
    const std::string folder = "Textures/AltarLevel/";
    const char* const buttonStates[] = { "button_normal", "button_active", "button_pressed" };
    for (int state = 0; state < 3; ++state) {
        out.Save(folder + buttonStates[state] + ".png", EncodePng(DrawAltarMenuButton(state)));
    }
    out.Save(folder + "script.png", EncodePng(DrawPrepareScript()));
    out.Save(folder + "title.png", EncodePng(DrawAltarLevelTitle(fontDir)));
    out.Save(folder + "amulet.png", EncodePng(DrawAmulet()));
    out.Save(folder + "amulet_shade.png", EncodePng(DrawAmuletShade()));
    for (int k = 0; k < kAmuletSectors; ++k) {
        const std::string n = std::to_string(k);
        out.Save(folder + "sector" + n + ".png", EncodePng(DrawAmuletSector(k)));
        out.Save(folder + "seal" + n + ".png", EncodePng(DrawAltarSeal(k)));
    }
    // A slot for each artefact the altar asks for, showing its shape.
    for (const ArtefactLook& look : ArtefactLooks()) {
        const std::string name = look.folder;
        if (name == "Altar" || name == "Amphora") {
            out.Save(folder + "socket_" + (name == "Altar" ? "stone" : "amphora") + ".png",
                EncodePng(DrawAltarSocket(DrawArtefact(look))));
        }
    }
    out.Save(folder + "offering_tray.png", EncodePng(DrawOfferingTray()));
}

} // namespace

std::vector<std::string> GenerateContent(const std::string& outputDir, const std::string& fontDir)
{
    Writer out(outputDir);
    WriteFonts(out, fontDir);
    WriteTitleWords(out, fontDir);
    WriteMainMenuPictures(out, fontDir);
    WriteStartPictures(out, fontDir);
    WriteHiScorePictures(out, fontDir);
    WriteHelpPictures(out, fontDir);
    WriteGameIcons(out, fontDir);
    WritePictures(out);
    WriteMenuPictures(out);
    WriteCreditsPictures(out);
    WriteMapPictures(out);
    WriteMoviePictures(out);
    WriteMultPictures(out);
    WriteArtefacts(out);
    WriteLevelControls(out);
    WriteHiddenScene(out);
    WriteAltarLevelPictures(out, fontDir);
    WriteCountryPictures(out);
    WriteSounds(out);
    return out.Written();
}

void WriteStamp(const std::string& stampFile, const std::vector<std::string>& written)
{
    std::ofstream file(stampFile, std::ios::trunc);
    for (const std::string& path : written) {
        file << path << '\n';
    }
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + stampFile + ": " + std::strerror(errno));
    }
}

std::string StaleReason(const std::string& outputDir, const std::string& stampFile,
    const std::vector<std::string>& inputs)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_time_type newestInput = fs::file_time_type::min();
    for (const std::string& input : inputs) {
        const fs::file_time_type time = fs::last_write_time(input, error);
        if (error) {
            return "cannot read the time of " + input;
        }
        newestInput = std::max(newestInput, time);
    }
    std::ifstream stamp(stampFile);
    if (!stamp) {
        return "no record of an earlier run";
    }
    int listed = 0;
    for (std::string line; std::getline(stamp, line);) {
        if (line.empty()) {
            continue;
        }
        ++listed;
        const fs::path path = fs::path(outputDir) / line;
        const fs::file_time_type time = fs::last_write_time(path, error);
        if (error) {
            return path.string() + " is missing";
        }
        if (time < newestInput) {
            return path.string() + " is older than the generator or its fonts";
        }
    }
    return listed == 0 ? "the record of the earlier run lists nothing" : std::string();
}

} // namespace ContentGen
