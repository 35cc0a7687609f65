#pragma once

#include "gui/controller.h"
#include "gui/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class RectangleTexture;
class TooltipHelper;

// The glow of every list's selected row and the fade-in of the player hint:
// one for all lists, made with the first and run by the controller kernel
// for the rest of the run.
class ListController : public IController {
public:
    ListController();

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    int glowAlpha = 0;
    bool glowRising = true;
    float glowPhase = 0.0f;
    int hintAlpha = 0;
    // -1 no row hovered, 0 fading in, 1 shown.
    int hintState = -1;
    float hintFade = 0.0f;
};

namespace GUI {

// A list of player names (tag "ListBox") showing a few rows at a time: the
// selected row glows, the view scrolls one row at a time on messages, a
// double click on a name is posted, and the hovered name shows a hint with
// that player's progress.
class TextList : public Widget {
public:
    // Moves the view by one row, then lets the list go on.
    class ScrollTextController : public IController {
    public:
        // direction: 0 up, 1 down.
        ScrollTextController(TextList* list, int direction);
        ~ScrollTextController() override;

        void Update(float dt) override;
        bool IsFinished() override;

        // The list is going away: the step ends without touching it.
        void Detach() { m_list = nullptr; }

    private:
        TextList* m_list;
        int m_direction;
        float m_duration = 0.2f;
        float m_elapsed = 0.0f;
    };

    // The attributes "width", "step" and "numOfItems"; the children
    // "position", "items", "font", "buttonScrollUp" and "buttonScrollDown".
    TextList(const std::string& name, const tinyxml2::XMLElement* element);
    ~TextList() override;

    bool MouseDown(const Point& p) override;
    void MouseDoubleClick(const Point& p) override;
    void MouseMove(const Point& p) override;
    void Draw() override;
    // "ScrollUp", "ScrollDown", "UpdateButtons", "Add", "SetNeedHideHint",
    // "Set" and "Delete".
    void AcceptMessage(const Message& message) override;
    // "CurrentItem": the selected item, "" when there is none.
    Message QueryState(const Message& message) override;

    const std::vector<std::string>& GetItems() const { return m_items; }
    int GetFirst() const { return m_first; }
    int GetSelected() const { return m_selected; }
    int GetHovered() const { return m_hovered; }
    int GetScrollOffset() const { return m_scrollOffset; }
    bool IsScrolling() const { return m_scrolling; }
    int GetStep() const { return m_step; }
    int GetVisibleRows() const { return m_visibleRows; }
    const std::string& GetNormalFont() const { return m_normalFont; }
    const std::string& GetActiveFont() const { return m_activeFont; }
    const std::string& GetUpButtonName() const { return m_upButton; }
    const std::string& GetDownButtonName() const { return m_downButton; }
    // The rectangle of row i of the view.
    Rect RowRect(int i) const;

    // What all lists share; null before the first list is made.
    static ListController* GetSharedController();
    static TooltipHelper* GetSharedHint();
    // The name whose hint shows; empty when none.
    static const std::string& GetHoveredPlayer();
    // Stops the shared controller (the kernel deletes it at its next pass)
    // and drops the shared hint, so that the next list makes them anew.
    static void ResetShared();

private:
    void ScrollStep(int direction);
    void FinishStep(int direction);
    void UpdateButtons();
    void SelectItem(const std::string& text);
    // The item becomes the bottom row, or the view starts at the first item.
    void SelectIndex(int index);
    void DeleteItem(const std::string& text);
    // The row under the point, -1 for none.
    int RowAt(const Point& p) const;
    bool HoldsItem(int row) const;
    void DrawHint(const Rect& rect, int alpha) const;

    std::vector<std::string> m_items;
    std::string m_activeFont = "ButtonActive";
    std::string m_normalFont = "ButtonNormal";
    std::string m_upButton;
    std::string m_downButton;
    int m_step = 60;
    int m_visibleRows = 3;
    int m_first = 0;
    int m_scrollOffset = 0;
    int m_scrollAlpha = 0;
    int m_selected = 0;
    int m_hovered = -1;
    bool m_scrolling = false;
    // The step running now, which the list stops when it goes first.
    ScrollTextController* m_stepController = nullptr;
    int m_scrollDirection = 1;
};

} // namespace GUI
