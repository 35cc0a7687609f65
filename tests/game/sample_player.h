#pragma once

// A player of the sample game inside the running program, shared by the
// game's tests and the benchmark of its screens: the program's own window
// with the player's presses put before its own messages, and frame parts
// that queue those presses and find the match-3 field of the first stage.

#include "game/application.h"
#include "game/program_parts.h"
#include "gui/controls/hint_window.h"
#include "gui/controls/smooth_button.h"
#include "gui/gui_manager.h"
#include "gui/input_router.h"
#include "gui/screen.h"
#include "gui/layer.h"
#include "gui/screen.h"
#include "match3/match3_field.h"
#include "match3/match3_shared.h"
#include "platform/window.h"
#include "screens/mult_country.h"

#include <chrono>
#include <deque>
#include <memory>
#include <string>

// The program's own window, with messages of the player put before its own:
// the pointer moves and the presses, in window pixels.
class PlayerWindow : public Platform::Window {
public:
    explicit PlayerWindow(std::deque<Platform::WindowMessage>& input)
        : m_window(Platform::CreateSdlWindow())
        , m_input(input)
    {
    }

    bool GetDesktopSize(int& width, int& height) override { return m_window->GetDesktopSize(width, height); }
    bool Open(const std::string& title, int width, int height, bool fullScreen, std::string& error) override
    {
        return m_window->Open(title, width, height, fullScreen, error);
    }
    bool IsOpen() const override { return m_window->IsOpen(); }
    void Close() override { m_window->Close(); }
    Platform::GfxWindow* GetGfxWindow() override { return m_window->GetGfxWindow(); }
    void SetFullScreen(bool fullScreen) override { m_window->SetFullScreen(fullScreen); }
    bool IsFullScreen() const override { return m_window->IsFullScreen(); }
    void SetClientSize(int width, int height) override { m_window->SetClientSize(width, height); }
    void SetClientPosition(int x, int y) override { m_window->SetClientPosition(x, y); }
    void GetClientRect(Platform::ScreenRect& rect) override { m_window->GetClientRect(rect); }
    int GetCaptionHeight() override { return m_window->GetCaptionHeight(); }
    void GetFrameRect(Platform::ScreenRect& rect) override { m_window->GetFrameRect(rect); }
    void BringToFront() override { m_window->BringToFront(); }
    void SetKeyboardDropped(bool dropped) override { m_window->SetKeyboardDropped(dropped); }
    bool PeekMessage(Platform::WindowMessage& message) override
    {
        if (!m_input.empty() && m_window->IsOpen()) {
            message = m_input.front();
            m_input.pop_front();
            return true;
        }
        return m_window->PeekMessage(message);
    }
    bool WaitMessage(Platform::WindowMessage& message) override
    {
        return PeekMessage(message) || m_window->WaitMessage(message);
    }
    void GetPointerPosition(int& x, int& y) override { m_window->GetPointerPosition(x, y); }
    void WarpPointer(int x, int y) override { m_window->WarpPointer(x, y); }
    void SetFullScreenPointerHeight(int height) override { m_window->SetFullScreenPointerHeight(height); }
    void GetPointerArea(int& width, int& height) override { m_window->GetPointerArea(width, height); }
    void ShowSystemCursor(bool show) override { m_window->ShowSystemCursor(show); }
    void SetSystemCursor(Platform::SystemCursor cursor) override { m_window->SetSystemCursor(cursor); }

private:
    std::unique_ptr<Platform::Window> m_window;
    std::deque<Platform::WindowMessage>& m_input;
};

// The program's frame parts with a player who clicks the loading picture
// away while it is on top, as every run of the sample game starts: the
// press goes to the top layer as the window's would.
class StartedFrame : public ProgramFrameParts {
public:
    void DrawScreen() override
    {
        ProgramFrameParts::DrawScreen();
        if (Core::screen.getMainLayerName() == "LoadScreen") {
            ++loadScreenFrames;
            inputRouter.OnMouseDown(Point(400, 300));
            inputRouter.OnMouseUp(Point(400, 300));
        }
    }

    int loadScreenFrames = 0;
};

// What the players of the sample game share: the presses they queue for the
// window, the field on the first stage's layer, and a time limit.
// The limit only stops a game that never ends: a loaded machine runs the
// sanitized game at a tenth of its usual pace, and the player's road took
// 150 s there, against 50 s alone; the test runner's own limit is 600 s.
class PlayerFrame : public StartedFrame {
public:
    static constexpr double kMaxSeconds = 400.0;

    Match3* Field() const
    {
        const Layer* layer = Core::guiManager.getLayer("StageLayer_1");
        return layer != nullptr ? dynamic_cast<Match3*>(layer->getWidget("GameField")) : nullptr;
    }

    std::deque<Platform::WindowMessage> input;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

protected:
    // Closes the window when the player has played for kMaxSeconds; true
    // then.
    bool GivesUp()
    {
        if (std::chrono::steady_clock::now() - started > std::chrono::duration<double>(kMaxSeconds)) {
            GetApplication()->CloseWindow();
            return true;
        }
        return false;
    }

    // Nothing on the field moves, no match pass is pending and a move is
    // left: until the player acts, nothing scores.
    static bool AtRest(const Match3& field)
    {
        if (field.busy || field.fieldChanged || field.frozenForTutorial || !field.dyingChips.empty()
            || field.fadeTimer < 0.0f || field.slideOffset != 0.0f) {
            return false;
        }
        for (const auto& column : field.cells) {
            for (const Match3Cell& cell : column) {
                if (cell.removalDelay > 0.0f || (cell.chip != nullptr && cell.chip->state != Chip::Idle)) {
                    return false;
                }
            }
        }
        return field.hintMove[0].x >= 0 && field.hintMove[1].x >= 0;
    }

    // The intro of a new game on top of the screen, or null.
    static const MultCountry* PlayingIntro()
    {
        const Layer* top = Core::screen.GetMainLayer();
        const auto* mult = top != nullptr && top->GetName() == "Mult"
            ? dynamic_cast<const MultCountry*>(top->getWidget("Mult"))
            : nullptr;
        return mult != nullptr && mult->IsIntroActive() ? mult : nullptr;
    }

    // While the intro plays, its skip button, pressed as a player in a hurry
    // presses it: once at each of its steps until the last; true while the
    // intro stands on top.
    bool SkipTheIntro()
    {
        if (ReadTheHistory()) {
            return true;
        }
        const MultCountry* intro = PlayingIntro();
        if (intro == nullptr) {
            m_introStepSkipped = -1;
            return false;
        }
        if (input.empty() && intro->GetIntroPhase() < 7 && intro->GetIntroMark() != m_introStepSkipped) {
            m_introStepSkipped = intro->GetIntroMark();
            Click(kSkipIntroX, kSkipIntroY);
        }
        return true;
    }

    // A page of the story on top (before a new game's intro, or at a
    // journey's end over the map), read as a player in a hurry reads it: the
    // wheel turned toward the player until the page's button shows, then the
    // button; true while the page stands on top.
    bool ReadTheHistory()
    {
        const Layer* top = Core::screen.GetMainLayer();
        if (top == nullptr || (top->GetName() != "History" && top->GetName() != "EndHistory")) {
            return false;
        }
        if (!input.empty()) {
            return true;
        }
        const auto* button = dynamic_cast<const GUI::SmoothButton*>(top->getWidget("Continue"));
        if (button != nullptr && button->IsEnabled()) {
            const Rect& r = button->GetRect();
            Click(r.x + r.width / 2, 600 - (r.y + r.height / 2));
        } else {
            input.push_back(Platform::WindowMessage(Platform::WindowMessage::MouseWheel, -120, 400, 300));
        }
        return true;
    }

    // A country's cutscene on top of the screen, or null.
    static const MultCountry* PlayingCutscene()
    {
        const Layer* top = Core::screen.GetMainLayer();
        const auto* mult = top != nullptr && top->GetName() == "Mult"
            ? dynamic_cast<const MultCountry*>(top->getWidget("Mult"))
            : nullptr;
        return mult != nullptr && !mult->IsHistoryMode() && !mult->IsIntroActive() ? mult : nullptr;
    }

    // While a country's cutscene plays, a click in each of its scenes, which
    // skips it; true while the cutscene stands on top.
    bool SkipTheCutscene()
    {
        const MultCountry* cutscene = PlayingCutscene();
        if (cutscene == nullptr) {
            m_sceneSkipped = 0;
            return false;
        }
        if (input.empty() && cutscene->GetSceneState() == 2 && cutscene->GetSceneNumber() != m_sceneSkipped) {
            m_sceneSkipped = cutscene->GetSceneNumber();
            Click(400, 300);
        }
        return true;
    }

    // The centre of the intro's skip button in the window, y from the top.
    static constexpr int kSkipIntroX = 750;
    static constexpr int kSkipIntroY = 540;

    // A press and release at a point of the window, y from the top.
    void Click(int x, int y)
    {
        using Platform::WindowMessage;
        input.push_back(WindowMessage(WindowMessage::MouseMove, 0, x, y));
        input.push_back(WindowMessage(WindowMessage::LeftButtonDown, 0, x, y));
        input.push_back(WindowMessage(WindowMessage::LeftButtonUp, 0, x, y));
    }

    // A press and release at a point of the screen, y from the bottom.
    void ClickOnScreen(const Point& p) { Click(p.x, 600 - p.y); }

    // The move the field's hint search found: one chip, then its neighbour.
    void ClickHintMove(const Match3& field)
    {
        for (const Point& cell : field.hintMove) {
            ClickOnScreen(field.fieldOrigin + Point(cell.x * kCellSize + 20, cell.y * kCellSize + 20));
        }
    }

private:
    int m_introStepSkipped = -1;
    int m_sceneSkipped = 0;
};
