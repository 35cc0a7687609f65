#pragma once

// The levels of the current bonus box, one row each: the description of the
// artefact the level awards and, once the level is complete, the artefact's
// picture. The rows scroll by drag, arrows, slider and wheel; a click on a
// playable row chooses its level and posts "Start level". A newly won
// artefact bursts into its row and fades in, then a glowing border marks the
// next playable row. The first visit of the first box scrolls the list slowly
// down by itself. Background items of LevelListSettings.xml stand behind.

#include "effects/particle_effect.h"
#include "engine/core/value_types.h"
#include "gui/controls/arrow_button.h"
#include "gui/controls/hint_window.h"
#include "gui/controls/kinetic_scroller.h"
#include "gui/widget.h"
#include "menu/scene/background_items.h"

#include <memory>
#include <string>
#include <vector>

class ArtefactPicture;
class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace GUI {

class LevelsWidget : public Widget {
public:
    // One row: the awarded artefact's description and pictures; an
    // artefact the catalogue does not know gives an empty row.
    struct Entry {
        std::string title;
        ArtefactPicture* artefact = nullptr;
        // The level has been completed (read on "Init" and when the
        // developer completes it).
        bool complete = false;
    };

    // The view's height, the rows' spacing and their step in the scroller.
    static constexpr int kView = 430;
    static constexpr int kRowSpacing = 90;
    static constexpr int kRowStep = 88;
    static constexpr int kRowX = 99;

    LevelsWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~LevelsWidget() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Init", "Release" and "StartBorderEffect".
    void AcceptMessage(const Message& message) override;

    // The row under the pointer, or -1.
    int RowAt(const Point& p) const;
    // The row's height on the screen at the scroller's position.
    float RowY(int row) const;
    // The level of the row may be chosen: it is reached and inside the band.
    bool IsPlayable(int row) const;

    int GetBox() const { return m_box; }
    int GetRowCount() const { return m_rowCount; }
    int GetHighlighted() const { return m_highlighted; }
    float GetNewTime() const { return m_newTime; }
    float GetGlow() const { return m_glow; }
    bool IsIntro() const { return m_intro; }
    float GetTitleScale() const { return m_titleScale; }
    // The background items read from the settings.
    size_t GetItemCount() const { return m_items.size(); }
    bool IsStartRequested() const { return m_startRequested; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    KineticScroller& Scroller() { return m_scroller; }
    HintWindow& Hint() { return m_hint; }

private:
    void Init();
    void Release();
    void StartBorderEffect();
    // The box's completed levels, as read at the last update.
    int CompletedLevels() const { return m_completed; }
    void ReadCompleted();
    bool IsDeveloper() const;
    float RowAlpha(float y) const;
    // Where the slider's thumb stands at the scroller's position.
    Rect ThumbRect() const;
    void DrawRows();

    int m_box = 1;
    int m_rowCount = 0;
    int m_completed = 0;
    int m_highlighted = -1;
    float m_newTime = 0.0f;
    float m_glow = 0.0f;
    float m_titleScale = 1.0f;
    bool m_intro = false;
    float m_introProgress = 0.0f;
    ParticleEffect m_burst;
    KineticScroller m_scroller;
    std::unique_ptr<ArrowButton> m_arrowUp;
    std::unique_ptr<ArrowButton> m_arrowDown;
    RectangleTexture* m_sliderTrack = nullptr;
    RectangleTexture* m_sliderThumb = nullptr;
    RectangleTexture* m_bgLine = nullptr;
    RectangleTexture* m_lineBorder = nullptr;
    std::vector<std::unique_ptr<Menu::BackgroundItem>> m_items;
    std::vector<Entry> m_entries;
    int m_hovered = -1;
    bool m_arrowHeld = false;
    bool m_downHeld = false;
    bool m_sliderDragged = false;
    bool m_startRequested = false;
    Point m_lastMouse;
    HintWindow m_hint;
};

} // namespace GUI
