#pragma once

// The start-up loading screen. The application calls InitLoadingScreen once,
// after the common resources are in video memory and before the start
// script; from then on every item the resource manager reads and every layer
// and control the layer loader builds is one step (DrawLoadingProgress,
// engine/resources/loading_progress.h), and a step that changes what the
// screen shows draws and presents a whole frame: the loading picture with a
// row of stones that fill in as the steps of the previous start-up are
// reached again. The loading-screen widget releases it once the game takes
// over the frame loop.

#include "engine/core/value_types.h"

#include <memory>
#include <string>
#include <vector>

class RectangleTexture;

// One stone of "LoadScreen.xml": its picture and where its lower-left
// corner stands (the file's y counts from the top).
struct LoadScreenStone {
    std::unique_ptr<RectangleTexture> picture;
    Point position;
};

// The pictures of the loading screen: the background, the loading caption,
// the logo text and the stones of "LoadScreen.xml". A missing file or a
// stone without a picture path leaves those stones out with one log line.
struct LoadScreenPictures {
    LoadScreenPictures();
    ~LoadScreenPictures();
    LoadScreenPictures(const LoadScreenPictures&) = delete;
    LoadScreenPictures& operator=(const LoadScreenPictures&) = delete;

    // Loads and uploads every picture; the stones are filtered linearly
    // when asked.
    void Load(bool linearStones);
    // Releases and deletes every picture.
    void Release();

    void DrawBackground() const;
    void DrawLogo() const;
    // The loading caption centred on (400, 50) in the current colour.
    void DrawCaption() const;
    // Stone i at its place in the current colour.
    void DrawStone(size_t i) const;

    std::unique_ptr<RectangleTexture> background;
    std::unique_ptr<RectangleTexture> caption;
    std::unique_ptr<RectangleTexture> logo;
    std::vector<LoadScreenStone> stones;
};

// A start-up picture by its path, uploaded and filtered linearly.
std::unique_ptr<RectangleTexture> LoadStartUpPicture(const std::string& path);
// The picture's lower-left corner at (x, y); nothing for null.
void DrawStartUpPicture(const RectangleTexture* picture, int x, int y);

// Reads the stones of a "LoadScreen.xml"; their pictures are made but not
// loaded.
std::vector<LoadScreenStone> ReadLoadScreenStones(const std::string& file);

// The progress frames of one start-up: the process has one (below); tests
// make their own.
class LoadingScreen {
public:
    // The stones that fill as the steps go: the last stone is full when the
    // previous start-up's count of steps is reached.
    static constexpr int kStoneSlots = 7;
    // A stone fades in over this many frames: a step whose stone has faded
    // in by less than this share since the last frame shows nothing new
    // enough to pay for a whole frame (on a software renderer start-up
    // would take half again as long for frames no one could tell apart).
    static constexpr int kFadeFrames = 8;

    // Nothing in screensaver mode or while ready; otherwise the pictures
    // are loaded, also after a release (a start-up of its own).
    void Init();
    // Once only: the pictures and stones go, the game state's loading-screen
    // flag is cleared and its screen mode becomes the loading screen's.
    void Release();
    // One step: counted in the game state, and a whole frame drawn and
    // presented when it is the first since Init, a stone comes to stand or
    // the fading stone has come another kFadeFrames-th of the way. Nothing
    // in screensaver mode, while the game state's loading-screen flag is
    // off, before Init or after Release.
    void Step();

    // The share of the previous start-up's steps done before this step:
    // done / callsNumber, at most 1; a count of 0 gives 0 for the first step
    // and 1 after it.
    static float Fraction(int done, int callsNumber);

    bool IsReady() const { return m_initialised && !m_released; }
    // The frames presented since Init.
    int FramesShown() const { return m_framesShown; }
    bool IsReleased() const { return m_released; }
    const LoadScreenPictures& GetPictures() const { return m_pictures; }

private:
    void DrawFrame(float fraction);
    // What a frame at the fraction shows, in kFadeFrames-ths of a stone:
    // the stones standing and how far the next one has faded in.
    int Look(float fraction) const;

    LoadScreenPictures m_pictures;
    // The look of the last frame presented; -1 before the first.
    int m_lastLook = -1;
    int m_framesShown = 0;
    bool m_initialised = false;
    bool m_released = false;
};

// The program's loading screen; InitLoadingScreen also installs its step as
// the resource manager's.
LoadingScreen& GetLoadingScreen();
void InitLoadingScreen();
void ReleaseLoadingScreen();
