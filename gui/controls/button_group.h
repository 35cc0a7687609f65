#pragma once

#include "engine/core/value_types.h"

#include <string>
#include <vector>

class HandButton;

// The hand buttons of one widget, in the order they were added, which is
// the order a press is offered in. The group owns its buttons unless they
// are taken back with Clear.
class ButtonGroup {
public:
    ButtonGroup() = default;
    ~ButtonGroup();

    ButtonGroup(const ButtonGroup&) = delete;
    ButtonGroup& operator=(const ButtonGroup&) = delete;

    // Takes the button; null is ignored.
    void Add(HandButton* button);
    // Forgets every button without deleting it, for an owner that keeps
    // them elsewhere.
    void Clear();

    // Offers the press to the buttons in order; true once one takes it.
    bool MouseDown(const Point& p);
    void MouseMove(const Point& p);
    void MouseUp(const Point& p);
    void Update(float dt);
    void Draw(const Point& offset, float scale);

    // The press for the first button of that name only; false when there is
    // none or it does not take it.
    bool MouseDownOn(const std::string& name, const Point& p);
    // The following act on every button of that name.
    void Hide(const std::string& name);
    // Visible again in its normal look, whatever it showed when hidden.
    void Show(const std::string& name);
    void StartBlick(const std::string& name, bool start, float speed, float pause);

    const std::vector<HandButton*>& GetButtons() const { return m_buttons; }

private:
    template <class Action>
    void ForEachNamed(const std::string& name, Action action);

    std::vector<HandButton*> m_buttons;
};
