/*
 * Keeps an ordered list of hand buttons and passes each mouse event, update and draw on to them. A
 * press stops at the first button that takes it; moves, releases, updates and draws reach every
 * button. The name-based calls pick buttons by GetName, and the destructor deletes whatever the
 * list still holds.
 */
#include "gui/controls/button_group.h"

#include "gui/controls/hand_button.h"

namespace {

// A point no button reaches: a move there ends any hover.
const Point kNowhere(-1000, -1000);
// Long enough for every fade a move can start to finish at once.
const float kFinishFades = 10.0f;

} // namespace

// Deletes only what is still listed; after Clear, the buttons are left to their other owner.
ButtonGroup::~ButtonGroup()
{
    for (HandButton* button : m_buttons) {
        delete button;
    }
}

void ButtonGroup::Add(HandButton* button)
{
    if (button != nullptr) {
        m_buttons.push_back(button);
    }
}

void ButtonGroup::Clear() { m_buttons.clear(); }

bool ButtonGroup::MouseDown(const Point& p)
{
    for (HandButton* button : m_buttons) {
        if (button->MouseDown(p)) {
            return true;
        }
    }
    return false;
}

void ButtonGroup::MouseMove(const Point& p)
{
    // There is no early exit here or in MouseUp, so every button can drop its hover or press, not
    // only the one under the pointer.
    for (HandButton* button : m_buttons) {
        button->MouseMove(p);
    }
}

void ButtonGroup::MouseUp(const Point& p)
{
    for (HandButton* button : m_buttons) {
        button->MouseUp(p);
    }
}

void ButtonGroup::Update(float dt)
{
    for (HandButton* button : m_buttons) {
        button->Update(dt);
    }
}

void ButtonGroup::Draw(const Point& offset, float scale)
{
    for (HandButton* button : m_buttons) {
        button->Draw(offset, scale);
    }
}

bool ButtonGroup::MouseDownOn(const std::string& name, const Point& p)
{
    for (HandButton* button : m_buttons) {
        if (button->GetName() == name) {
            return button->MouseDown(p);
        }
    }
    return false;
}

template <class Action>
void ButtonGroup::ForEachNamed(const std::string& name, Action action)
{
    for (HandButton* button : m_buttons) {
        if (button->GetName() == name) {
            action(*button);
        }
    }
}

void ButtonGroup::Hide(const std::string& name)
{
    ForEachNamed(name, [](HandButton& button) { button.SetVisible(false); });
}

void ButtonGroup::Show(const std::string& name)
{
    // The move to kNowhere ends any hover, and one long update runs the started fades to their
    // end, so the button reappears settled in its normal look.
    ForEachNamed(name, [](HandButton& button) {
        button.SetVisible(true);
        button.MouseMove(kNowhere);
        button.Update(kFinishFades);
    });
}

void ButtonGroup::StartBlick(const std::string& name, bool start, float speed, float pause)
{
    ForEachNamed(name, [&](HandButton& button) { button.StartBlick(start, speed, pause); });
}
