#pragma once

// The bonus boxes of the second campaign, one per box of the bonus level
// list, in a row that the player scrolls through with one box in the middle.
// A box is open once the player has earned it; the box just earned plays
// its unlocking (unlock, key, open) with timed sounds. A click on an open box
// posts "Show levels", a click on a locked one shakes it. Each box is drawn
// as the particle effect of its state; background items of
// MapBoxListSettings.xml stand behind and in front of the row.

#include "effects/particle_effect.h"
#include "engine/core/value_types.h"
#include "engine/render/rich_text.h"
#include "gui/controls/arrow_button.h"
#include "gui/controls/drag_scroller.h"
#include "gui/widget.h"
#include "menu/scene/background_items.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class RectangleTexture;

namespace tinyxml2 {
class XMLElement;
}

namespace GUI {

class BoxListWidget : public Widget {
public:
    // A sample the box plays once, that many seconds into its state.
    struct StateSound {
        float time = 0.0f;
        bool played = false;
        std::string sample;
    };

    struct Box {
        std::string state = "lock";
        ParticleEffect effect;
        std::map<std::string, std::vector<StateSound>> sounds;
        float clock = 0.0f;
        float shakeTimer = 0.0f;
        float shakePhase = 0.0f;
        float scale = 1.0f;
        float yOffset = 0.0f;
        RichText title;
        std::string name; // "Box" and the box's number from 1
        // The progress under the box as last drawn, made again only when
        // its numbers change.
        int shownCompleted = -1;
        int shownLevels = -1;
        std::string progress;
    };

    // Reads the boxes from the game state and MapBoxListSettings.xml, then
    // acts as "Init".
    BoxListWidget(const std::string& name, const tinyxml2::XMLElement* element);
    ~BoxListWidget() override;

    bool MouseDown(const Point& p) override;
    void MouseUp(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    void Update(float dt) override;
    // "Init", "ResetCurrentBox", "StartAnimation" and "SetLastBox".
    void AcceptMessage(const Message& message) override;

    const std::vector<Box>& GetBoxes() const { return m_boxes; }
    int GetCurrentBox() const { return m_current; }
    float GetScrollPosition() const { return m_scroller.GetPosition(); }
    bool IsStarted() const { return m_started; }
    bool IsSliding() const { return m_slide; }
    bool IsPressed() const { return m_pressed; }
    float GetListFade() const { return m_listFade; }
    // The background items read from the settings, behind and in front of
    // the row.
    size_t GetBackItemCount() const { return m_backItems.size(); }
    size_t GetFrontItemCount() const { return m_frontItems.size(); }
    // The text under the box at that index: its completed levels and its
    // levels.
    const std::string& ProgressText(int index);

    // Where the row lies; the three places a box may stand in.
    static const Rect kCentreBox;
    static const Rect kLeftBox;
    static const Rect kRightBox;

private:
    void Init();
    void SetState(Box& box, const std::string& state);
    bool IsOpen(int box) const;
    bool MouseLocked() const;
    int ClampBox(int box) const;
    void GlideTo(int box);
    void UnlockForDeveloper();
    void DrawBox(Box& box, int index, bool lit);
    void DrawDot(int index, float alpha);

    std::vector<Box> m_boxes;
    int m_current = 0;
    DragScroller m_scroller;
    std::vector<std::unique_ptr<Menu::BackgroundItem>> m_backItems;
    std::vector<std::unique_ptr<Menu::BackgroundItem>> m_frontItems;
    bool m_started = false;
    bool m_slide = false;
    bool m_held = false;
    bool m_pressed = false;
    Point m_pressPoint;
    float m_pressClock = 0.0f;
    float m_listFade = 1.0f;
    RectangleTexture* m_dot = nullptr;
    RectangleTexture* m_label6 = nullptr;
    RectangleTexture* m_label7 = nullptr;
    std::unique_ptr<ArrowButton> m_right;
    std::unique_ptr<ArrowButton> m_left;
};

} // namespace GUI
