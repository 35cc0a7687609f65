#pragma once

#include "engine/core/value_types.h"

#include <memory>

class HandButtonSimple;
class ISpyConstants;
class RectangleTexture;
class ScrollPaper;
class Widget;

namespace tinyxml2 {
class XMLElement;
}

// The frame of the altar level: four borders that slide in from outside the
// screen, the menu button, the title and the paper with the altar's text. A
// plain member of the level, which forwards the pointer and the update to
// the button and draws it with its slides.
class AltarLevelPanel {
public:
    // Reads "ButtonMenuPos", "TitleTextureId", "PanelTitlePos" (the title's
    // centre), "LevelInfoPos" and "ScriptPos" of the constants.
    AltarLevelPanel(const ISpyConstants& constants, const tinyxml2::XMLElement* element);
    ~AltarLevelPanel();
    AltarLevelPanel(const AltarLevelPanel&) = delete;
    AltarLevelPanel& operator=(const AltarLevelPanel&) = delete;

    // The level becomes the menu button's owner.
    void Attach(Widget* level);
    // True when the button took the press or the release.
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    bool MouseUp(const Point& p);
    void Update(float dt);
    // slideY 0: everything in place; else the borders come in from the left,
    // the top, the bottom and the right by the slides.
    void Draw(float slideX, float slideY);

    bool IsAttached() const { return m_attached; }
    HandButtonSimple& GetMenuButton() const { return *m_menuButton; }
    ScrollPaper& GetScroll() const { return *m_scroll; }
    const Point& GetTitlePos() const { return m_titlePos; }

private:
    RectangleTexture* m_leftTexture;
    RectangleTexture* m_rightTexture;
    RectangleTexture* m_topTexture;
    RectangleTexture* m_bottomTexture;
    Point m_leftPos;
    Point m_rightPos;
    Point m_topPos;
    Point m_bottomPos;
    RectangleTexture* m_scriptTexture;
    RectangleTexture* m_countryTexture;
    Point m_buttonPos;
    std::unique_ptr<HandButtonSimple> m_menuButton;
    RectangleTexture* m_titleTexture;
    Point m_titlePos;
    Point m_levelInfoPos;
    bool m_attached = false;
    Point m_scriptPos;
    std::unique_ptr<ScrollPaper> m_scroll;
};
