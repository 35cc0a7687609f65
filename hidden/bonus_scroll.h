#pragma once

#include "engine/core/value_types.h"

#include <string>

class RectangleTexture;

// The paper scroll of the bonus quest: the country's god with a line of
// text, which rolls away to show the country's crystal. The level owns it,
// sets the country when it reads a level and starts the roll.
class BonusScroll {
public:
    static constexpr float kDuration = 2.0f;
    // The scroll's place and the paper's length.
    static constexpr int kOriginX = -50;
    static constexpr int kOriginY = 321;
    static constexpr int kLength = 180;

    BonusScroll();

    // Countries 1 to 7; another number is logged and leaves no pictures and
    // no texts.
    void SetCountry(int country);
    // Rolls from the god to the crystal in kDuration seconds.
    void Start() { m_running = true; }
    // At the crystal at once.
    void ShowCrystal();
    void Update(float dt);
    // Leaves the world matrix as it found it in every display mode.
    void Draw();

    float GetProgress() const { return m_progress; }
    bool IsRunning() const { return m_running; }
    const RectangleTexture* GetGodPicture() const { return m_godPicture; }
    const RectangleTexture* GetCrystalPicture() const { return m_crystalPicture; }
    const std::string& GetGodTextId() const { return m_godTextId; }
    const std::string& GetCrystalTextId() const { return m_crystalTextId; }

private:
    void DrawEdgesAndRolls() const;

    RectangleTexture* m_paper = nullptr;
    RectangleTexture* m_paperEdge = nullptr;
    RectangleTexture* m_topRoll = nullptr;
    RectangleTexture* m_bottomRoll = nullptr;
    float m_progress = 0.0f;
    Point m_origin = Point(kOriginX, kOriginY);
    int m_length = kLength;
    RectangleTexture* m_godPicture = nullptr;
    RectangleTexture* m_crystalPicture = nullptr;
    bool m_running = false;
    float m_clock = 0.0f;
    std::string m_godTextId;
    std::string m_crystalTextId;
};
