/*
 * Shows the start-up loading screen: a background, a logo, a caption and the stone pictures listed
 * in LoadScreen.xml, which fill in as loading advances. InitLoadingScreen loads the pictures and
 * registers a step callback with the loading progress, so each counted load call runs Step. Step
 * turns the share of calls done into a look and draws a whole frame only when that look changes.
 * ReleaseLoadingScreen unloads the pictures once and turns the progress display off; in
 * screensaver mode nothing is loaded or drawn.
 */
#include "screens/loading_screen.h"

#include "engine/core/global_order.h"
#include "engine/core/xml_read.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/resources/loading_progress.h"
#include "engine/system/log.h"
#include "gui/links.h"
#include "state/game_info.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace {

const char kLoadScreenFile[] = "LoadScreen.xml";

// A plain function handed to SetLoadingProgressStep, forwarding each step to the program's one
// loading screen.
void StepTheLoadingScreen()
{
    GetLoadingScreen().Step();
}

} // namespace

std::unique_ptr<RectangleTexture> LoadStartUpPicture(const std::string& path)
{
    auto picture = std::make_unique<RectangleTexture>();
    picture->LoadAndUpload(path);
    picture->SetFilter(kLinearFilter);
    return picture;
}

void DrawStartUpPicture(const RectangleTexture* picture, int x, int y)
{
    if (picture != nullptr) {
        picture->Bind();
        picture->Draw(Point(x, y));
    }
}

// --- The pictures ---------------------------------------------------------------

std::vector<LoadScreenStone> ReadLoadScreenStones(const std::string& file)
{
    std::vector<LoadScreenStone> stones;
    tinyxml2::XMLDocument document;
    std::string error;
    if (!LoadXmlFile(document, file, error) || document.RootElement() == nullptr) {
        LogError("Loading screen", file + " could not be read: the loading screen shows no stones"
                + (error.empty() ? std::string() : ": " + error));
        return stones;
    }
    // Stones without a path are skipped and logged once for the whole file; the rest keep file
    // order, which is the order in which they fill in.
    bool pathless = false;
    for (const tinyxml2::XMLElement* stone = document.RootElement()->FirstChildElement("Stone"); stone != nullptr;
         stone = stone->NextSiblingElement("Stone")) {
        std::string path;
        if (!ReadXmlString(stone, "stoneTex", path) || path.empty()) {
            pathless = true;
            continue;
        }
        LoadScreenStone entry;
        // Only the path is kept here, as the texture's name; LoadScreenPictures::Load loads it
        // later.
        entry.picture = std::make_unique<RectangleTexture>();
        entry.picture->SetName(path);
        int x = 0;
        int y = 0;
        if (const tinyxml2::XMLElement* position = stone->FirstChildElement("stonePos")) {
            ReadXmlInt(position, "x", x);
            ReadXmlInt(position, "y", y);
        }
        // The file's y counts down from the top of a 600-high screen and is flipped for drawing: y
        // 100 becomes 499, and a stone without stonePos stands at (0, 599).
        entry.position = Point(x, 599 - y);
        stones.push_back(std::move(entry));
    }
    if (pathless) {
        LogError("Loading screen", file + " has a \"Stone\" without \"stoneTex\"; it is left out");
    }
    return stones;
}

LoadScreenPictures::LoadScreenPictures() = default;

LoadScreenPictures::~LoadScreenPictures() = default;

void LoadScreenPictures::Load(bool linearStones)
{
    background = LoadStartUpPicture(".\\textures\\Local\\LoadingFon.png");
    caption = LoadStartUpPicture(".\\textures\\Local\\Loading.png");
    logo = LoadStartUpPicture(".\\textures\\Local\\LogoText.png");
    stones = ReadLoadScreenStones(kLoadScreenFile);
    for (LoadScreenStone& stone : stones) {
        // Whatever the loader makes of a picture it cannot read is drawn.
        stone.picture->LoadAndUpload(stone.picture->GetName());
        // Init always asks for linear stones.
        if (linearStones) {
            stone.picture->SetFilter(kLinearFilter);
        }
    }
}

void LoadScreenPictures::Release()
{
    // Each picture is unloaded and reset only if present, so one that was never loaded is passed
    // over.
    for (std::unique_ptr<RectangleTexture>* picture : { &background, &caption, &logo }) {
        if (*picture) {
            (*picture)->Unload();
            picture->reset();
        }
    }
    for (LoadScreenStone& stone : stones) {
        stone.picture->Unload();
    }
    stones.clear();
}

void LoadScreenPictures::DrawBackground() const
{
    DrawStartUpPicture(background.get(), 0, 0);
}

void LoadScreenPictures::DrawLogo() const
{
    DrawStartUpPicture(logo.get(), 250, 414);
}

void LoadScreenPictures::DrawCaption() const
{
    if (caption) {
        // The caption is centred on (400, 50): a picture 200 wide and 40 high goes at (300, 30).
        DrawStartUpPicture(caption.get(), 400 - caption->GetPictureWidth() / 2, 50 - caption->GetPictureHeight() / 2);
    }
}

void LoadScreenPictures::DrawStone(size_t i) const
{
    if (i < stones.size()) {
        DrawStartUpPicture(stones[i].picture.get(), stones[i].position.x, stones[i].position.y);
    }
}

// --- The progress frames ---------------------------------------------------------

float LoadingScreen::Fraction(int done, int callsNumber)
{
    if (callsNumber <= 0) {
        // The state file could not be read: nothing is known of the last
        // start-up, so the stones stand empty for the first step and full
        // after it rather than dividing by zero.
        return done <= 0 ? 0.0f : 1.0f;
    }
    // Past the expected count the share stays 1: 30 of 120 calls gives 0.25, and 150 of 120 gives
    // 1.
    return std::min(1.0f, static_cast<float>(done) / static_cast<float>(callsNumber));
}

void LoadingScreen::Init()
{
    // Otherwise the pictures are loaded and m_lastLook is set to −1, which no look equals, so the
    // first Step always draws.
    if (gameInfo.isScreensaver || IsReady()) {
        return;
    }
    m_pictures.Load(true);
    m_initialised = true;
    m_released = false;
    m_lastLook = -1;
    m_framesShown = 0;
}

void LoadingScreen::Release()
{
    // Only the first call does the work.
    if (m_released) {
        return;
    }
    m_released = true;
    m_pictures.Release();
    gameInfo.loadingProgressOn = false;
    gameInfo.SetLoadingMode();
}

void LoadingScreen::Step()
{
    // The counter grows after drawing, so the first step shows the share of calls already counted,
    // 0 from a fresh start.
    if (!IsReady() || gameInfo.isScreensaver || !gameInfo.loadingProgressOn) {
        return;
    }
    const float fraction = Fraction(gameInfo.loadCallsCounted, gameInfo.loadCallsNumber);
    const int look = Look(fraction);
    if (look != m_lastLook) {
        DrawFrame(fraction);
        m_lastLook = look;
        ++m_framesShown;
    }
    ++gameInfo.loadCallsCounted;
}

int LoadingScreen::Look(float fraction) const
{
    // The look counts fade steps over the filled stones, capped at the stones present: with 4
    // present and fraction × kStoneSlots at 2.5 it is floor(2.5 × kFadeFrames), and once the last
    // stone is full it stops changing.
    const int present = std::min(kStoneSlots, static_cast<int>(m_pictures.stones.size()));
    const float filled = std::min(fraction * static_cast<float>(kStoneSlots), static_cast<float>(present));
    return static_cast<int>(std::floor(filled * static_cast<float>(kFadeFrames)));
}

void LoadingScreen::DrawFrame(float fraction)
{
    RenderDevice& device = g_renderDevice;
    device.SetAlphaBlend(true);
    device.SetBlendMode(kNormalBlending);
    device.BeginFrame();
    const bool wide = device.IsWidescreen();
    // On a wide screen a 4:3 area is centred: 1920 by 1080 gives a width of 1440 starting at 240,
    // and the side textures are drawn after the ortho is popped.
    if (wide) {
        const int height = device.GetHeight();
        const int width = static_cast<int>(static_cast<float>(height) / 600.0f * 800.0f);
        device.PushWideOrtho((device.GetWidth() - width) / 2, 0, width, height);
    } else {
        device.PushOrtho();
    }
    device.SetColor(Color::White());
    m_pictures.DrawBackground();
    m_pictures.DrawLogo();
    m_pictures.DrawCaption();

    // Stones below the filled share are drawn fully and the next one takes the remainder as alpha:
    // at 2.4, stones 0 and 1 are full and stone 2 gets 0.4 × 255 = 102.
    const float filled = fraction * static_cast<float>(kStoneSlots);
    const int full = static_cast<int>(std::floor(filled));
    const int present = std::min(kStoneSlots, static_cast<int>(m_pictures.stones.size()));
    for (int i = 0; i < std::min(full, present); ++i) {
        m_pictures.DrawStone(static_cast<size_t>(i));
    }
    if (full < present) {
        device.SetColor(Color::FromAlpha(static_cast<uint8_t>((filled - static_cast<float>(full)) * 255.0f)));
        m_pictures.DrawStone(static_cast<size_t>(full));
        device.SetColor(Color::White());
    }
    device.PopOrtho();
    if (wide) {
        if (Core::ScreenLinks* links = Core::GetScreenLinks()) {
            links->DrawSideTextures();
        }
    }
    device.EndFrame();
}

// --- The program's loading screen ------------------------------------------------

namespace {
LoadingScreen g_loadingScreen AQN_GLOBAL(LoadingScreenStones);
}

LoadingScreen& GetLoadingScreen()
{
    return g_loadingScreen;
}

void InitLoadingScreen()
{
    g_loadingScreen.Init();
    // The screen is initialised before the callback is registered, so the first step finds its
    // pictures loaded.
    SetLoadingProgressStep(&StepTheLoadingScreen);
}

void ReleaseLoadingScreen()
{
    g_loadingScreen.Release();
}
