#pragma once

#include "engine/core/value_types.h"

#include <memory>
#include <string>

class HandButtonSimple;
class ISpyConstants;
class RectangleTexture;
class Widget;

// The small controls round a hidden-object scene, a bonus quest and the
// altar. None is a widget: the level widget owns them and calls them from
// its own drawing, updates and mouse handling. Positions come from the
// level's constants.

// The "Menu" button at "MenuButtonPos"; a press posts "MenuButton".
class GameMenuButton {
public:
    GameMenuButton(Widget* parent, const ISpyConstants& constants);
    ~GameMenuButton();
    GameMenuButton(const GameMenuButton&) = delete;
    GameMenuButton& operator=(const GameMenuButton&) = delete;

    void Draw();
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    void MouseUp(const Point& p);
    void Update(float dt);

    HandButtonSimple& GetButton() const { return *m_button; }

private:
    Point m_pos;
    std::unique_ptr<HandButtonSimple> m_button;
};

// The side panel: its picture at the screen's corner, the country's name and
// the round under it, and the plate of the bonus quest's counter, which
// fades in after StartCounterFade.
class ISpyPanel {
public:
    static constexpr float kFadeDuration = 1.0f;

    explicit ISpyPanel(const ISpyConstants& constants);

    void SetInfo(const std::string& countryText, int lives, int round, bool overlayShown);
    void Draw();
    const Point& GetLivesPosition() const { return m_livesPos; }
    void SetLives(int lives) { m_lives = lives; }
    // On the panel picture's mask; the picture lies at the screen's origin,
    // so screen points are picture points.
    bool HitTest(const Point& p) const;
    void StartCounterFade();
    void Update(float dt);

    // The counter plate's opacity now.
    float GetCounterAlpha() const;
    int GetLives() const { return m_lives; }
    int GetRound() const { return m_round; }
    const std::string& GetCountryText() const { return m_countryText; }

private:
    Point m_titlePos;
    Point m_livesPos;
    RectangleTexture* m_background = nullptr;
    RectangleTexture* m_overlay = nullptr;
    bool m_overlayShown = false;
    Point m_overlayPos;
    RectangleTexture* m_counterBack = nullptr;
    std::string m_countryText;
    int m_lives = -1;
    int m_round = -1;
    bool m_fading = false;
    float m_fadeTime = 0.0f;
};

// The level's score in "ScoreBig", centred on "ScoreCounterPos".
class ScoreCounter {
public:
    ScoreCounter(const ISpyConstants& constants, int score);

    void Draw();
    void Add(int n) { m_score += n; }
    void Set(int n) { m_score = n; }
    int GetScore() const { return m_score; }

private:
    Point m_pos;
    int m_score = 0;
};

// A developer aid: the pointer's position as "x, y". Shown only when
// developer mode was on as the readout was made.
class CursorReadout {
public:
    explicit CursorReadout(const Point& pos);

    void Draw();
    bool IsEnabled() const { return m_enabled; }

private:
    Point m_pos;
    bool m_enabled = false;
};
