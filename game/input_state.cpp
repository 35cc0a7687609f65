/*
 * Keeps the last mouse position and button as the window reports them. Each input event goes on to
 * one optional target, after messages are posted for three typed keys.
 */
#include "game/input_state.h"

#include "engine/core/global_order.h"
#include "gui/message_manager.h"

namespace {

InputState g_inputState AQN_GLOBAL(InputState);

} // namespace

InputState& GetInputState()
{
    return g_inputState;
}

InputState::InputState() = default;

void InputState::OnKey(int code)
{
    switch (code) {
    case 13:
        Core::MessageManager.putMessage(Message("EnterPressed"));
        break;
    case 27:
        Core::MessageManager.putMessage(Message("EscapePressed"));
        break;
    case 32:
        Core::MessageManager.putMessage(Message("SpacePressed"));
        break;
    default:
        break;
    }
    if (m_target != nullptr) {
        m_target->OnKey(code);
    }
}

void InputState::OnMouseDown()
{
    // The target sees one press per hold, because only OnMouseUp clears m_buttonHeld.
    if (!m_buttonHeld && m_target != nullptr) {
        m_target->OnMouseDown(GetCursorPos());
    }
    m_buttonHeld = true;
}

void InputState::OnMouseUp()
{
    // Cleared before forwarding, so the target already reads the button as up.
    m_buttonHeld = false;
    if (m_target != nullptr) {
        m_target->OnMouseUp(GetCursorPos());
    }
}

void InputState::OnDoubleClick()
{
    if (m_target != nullptr) {
        m_target->OnDoubleClick(GetCursorPos());
    }
}

void InputState::OnMouseMove(int x, int y)
{
    m_x = x;
    m_y = y;
    if (m_target != nullptr) {
        m_target->OnMouseMove(GetCursorPos());
    }
}
