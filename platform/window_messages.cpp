/*
 * Turns window-system key codes into virtual-key numbers and UTF-8 text into single-byte
 * characters, and translates each WindowEvent into the messages the game's window procedure
 * handles. EventTranslator::Translate is the entry point: for each event it appends zero or more
 * messages to the caller's vector, using VirtualKeyOf and TextToCharacters along the way. It keeps
 * three flags across calls (keyboard dropped, focused, minimised), so focus and restore messages
 * depend on the events that came before them. Most typed characters come only from text events;
 * key presses add a Char message just for the control characters.
 */
#include "platform/window_messages.h"

#include "platform/utf8.h"

#include <SDL.h>

#include <unordered_map>

namespace Platform {

namespace {

const std::unordered_map<int32_t, int>& KeyTable()
{
    // Built once, on the first call, by the lambda; C++ makes this initialisation of a
    // function-local static thread-safe.
    static const std::unordered_map<int32_t, int> table = [] {
        std::unordered_map<int32_t, int> keys = {
            { SDLK_BACKSPACE, 8 },
            { SDLK_TAB, 9 },
            { SDLK_CLEAR, 12 },
            { SDLK_RETURN, 13 },
            { SDLK_KP_ENTER, 13 },
            { SDLK_LSHIFT, 16 },
            { SDLK_RSHIFT, 16 },
            { SDLK_LCTRL, 17 },
            { SDLK_RCTRL, 17 },
            { SDLK_LALT, 18 },
            { SDLK_RALT, 18 },
            { SDLK_PAUSE, 19 },
            { SDLK_CAPSLOCK, 20 },
            { SDLK_ESCAPE, 27 },
            { SDLK_SPACE, 32 },
            { SDLK_PAGEUP, 33 },
            { SDLK_PAGEDOWN, 34 },
            { SDLK_END, 35 },
            { SDLK_HOME, 36 },
            { SDLK_LEFT, 37 },
            { SDLK_UP, 38 },
            { SDLK_RIGHT, 39 },
            { SDLK_DOWN, 40 },
            { SDLK_PRINTSCREEN, 44 },
            { SDLK_INSERT, 45 },
            { SDLK_DELETE, 46 },
            { SDLK_LGUI, 91 },
            { SDLK_RGUI, 92 },
            { SDLK_APPLICATION, 93 },
            { SDLK_KP_MULTIPLY, 106 },
            { SDLK_KP_PLUS, 107 },
            { SDLK_KP_MINUS, 109 },
            { SDLK_KP_PERIOD, 110 },
            { SDLK_KP_DIVIDE, 111 },
            { SDLK_NUMLOCKCLEAR, 144 },
            { SDLK_SCROLLLOCK, 145 },
            { SDLK_SEMICOLON, 186 },
            { SDLK_EQUALS, 187 },
            { SDLK_COMMA, 188 },
            { SDLK_MINUS, 189 },
            { SDLK_PERIOD, 190 },
            { SDLK_SLASH, 191 },
            { SDLK_BACKQUOTE, 192 },
            { SDLK_LEFTBRACKET, 219 },
            { SDLK_BACKSLASH, 220 },
            { SDLK_RIGHTBRACKET, 221 },
            { SDLK_QUOTE, 222 },
        };
        // SDL's keycodes for letters and digits are their lowercase ASCII characters, so offsets
        // work: SDLK_a + 2 is 'c', which maps to 'C' (67).
        for (int i = 0; i < 26; ++i) {
            keys[SDLK_a + i] = 'A' + i;
        }
        for (int i = 0; i < 10; ++i) {
            keys[SDLK_0 + i] = '0' + i;
        }
        const SDL_Keycode keypadDigits[] = { SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4, SDLK_KP_5,
            SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9 };
        // Keypad keycodes are listed one by one rather than reached by offsets; keypad 5 maps to
        // 96 + 5 = 101.
        for (int i = 0; i < 10; ++i) {
            keys[keypadDigits[i]] = 96 + i;
        }
        const SDL_Keycode functionKeys[] = { SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_F7,
            SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16, SDLK_F17,
            SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24 };
        // F1 maps to 112, F10 to 121 (VirtualKey::F10) and F24 to 135.
        for (int i = 0; i < 24; ++i) {
            keys[functionKeys[i]] = 112 + i;
        }
        return keys;
    }();
    return table;
}

// The control characters a key types by itself: text events never carry
// them.
int ControlCharacterOf(int virtualKey)
{
    // These four virtual-key numbers equal their control characters (13, 27, 8, 9), so the key
    // number itself is returned.
    switch (virtualKey) {
    case VirtualKey::Return:
    case VirtualKey::Escape:
    case VirtualKey::Back:
    case VirtualKey::Tab:
        return virtualKey;
    default:
        return 0;
    }
}

// Alt without Control belongs to the system; Control with Alt types the
// characters of the third level.
bool IsSystemChord(unsigned modifiers)
{
    return (modifiers & Modifier::Alt) != 0 && (modifiers & Modifier::Control) == 0;
}

// Keys pressed with a system chord go to the system, as does F10.
bool IsSystemKey(const WindowEvent& event, int virtualKey)
{
    return IsSystemChord(event.modifiers) || virtualKey == VirtualKey::F10;
}

} // namespace

int32_t KeycodeFromName(const char* name)
{
    return SDL_GetKeyFromName(name);
}

// Any keycode not in the table gives 0, and Translate then makes no message for that key.
int VirtualKeyOf(int32_t keycode)
{
    const auto& table = KeyTable();
    const auto found = table.find(keycode);
    return found == table.end() ? 0 : found->second;
}

std::vector<int> TextToCharacters(const std::string& utf8)
{
    std::vector<int> characters;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t code = 0;
        const size_t length = Utf8Sequence(bytes, utf8.size(), i, code);
        if (length == 0) {
            ++i; // a stray continuation byte, an invalid lead or a broken sequence
            continue;
        }
        i += length;
        // Code point 0 is dropped, as is anything above 0xFF: "é" (U+00E9) gives 233, while "€"
        // (U+20AC) gives nothing.
        if (code > 0 && code <= 0xFF) {
            characters.push_back(static_cast<int>(code));
        }
    }
    return characters;
}

void EventTranslator::Translate(const WindowEvent& event, std::vector<WindowMessage>& out)
{
    switch (event.type) {
    case WindowEvent::Ignored:
        return;
    case WindowEvent::Quit:
        out.emplace_back(WindowMessage::Quit);
        return;
    case WindowEvent::CloseRequested:
        out.emplace_back(WindowMessage::Close);
        return;
    case WindowEvent::Destroyed:
        out.emplace_back(WindowMessage::Destroy);
        return;
    case WindowEvent::FocusGained:
    case WindowEvent::FocusLost:
        // The Activate message carries the minimised flag, so focus gained while minimised is
        // reported as such.
        m_focused = event.type == WindowEvent::FocusGained;
        out.emplace_back(WindowMessage::Activate, m_focused ? Activation::Active : Activation::Inactive, 0, 0,
            m_minimised);
        return;
    case WindowEvent::Minimised:
        // Minimising makes no message by itself; only the flag changes, and Restored reads it.
        m_minimised = true;
        return;
    case WindowEvent::Restored:
        // The focus may have come back while the window was still minimised:
        // the window becomes active once it is shown again.
        if (m_minimised && m_focused) {
            out.emplace_back(WindowMessage::Activate, Activation::Active);
        }
        m_minimised = false;
        return;
    case WindowEvent::KeyDown:
    case WindowEvent::KeyUp: {
        // Key-up events are dropped too, so a key held while the keyboard was dropped gets no
        // KeyUp.
        if (m_keyboardDropped) {
            return;
        }
        const int virtualKey = VirtualKeyOf(event.keycode);
        if (virtualKey == 0) {
            return;
        }
        // F10 counts as a system key even without Alt.
        const bool system = IsSystemKey(event, virtualKey);
        const bool down = event.type == WindowEvent::KeyDown;
        const WindowMessage::Type type = down ? (system ? WindowMessage::SysKeyDown : WindowMessage::KeyDown)
                                              : (system ? WindowMessage::SysKeyUp : WindowMessage::KeyUp);
        out.emplace_back(type, virtualKey);
        // Shift does not stop the Char message; only Alt or Control does.
        const bool plain = (event.modifiers & (Modifier::Alt | Modifier::Control)) == 0;
        const int character = ControlCharacterOf(virtualKey);
        // Plain Return gives KeyDown 13 then Char 13; Alt+Return gives SysKeyDown 13 and no Char;
        // a key up never adds a Char.
        if (down && plain && character != 0) {
            out.emplace_back(WindowMessage::Char, character);
        }
        return;
    }
    case WindowEvent::Text: {
        // Characters typed with Alt are the system's, not the window's.
        if (m_keyboardDropped || IsSystemChord(event.modifiers)) {
            return;
        }
        for (int character : TextToCharacters(event.text)) {
            out.emplace_back(WindowMessage::Char, character);
        }
        return;
    }
    case WindowEvent::MouseMotion:
        out.emplace_back(WindowMessage::MouseMove, 0, event.x, event.y);
        return;
    case WindowEvent::ButtonDown:
    case WindowEvent::ButtonUp: {
        // Down, up and double click of the left and the right button.
        static const WindowMessage::Type kLeft[3] = { WindowMessage::LeftButtonDown, WindowMessage::LeftButtonUp,
            WindowMessage::LeftButtonDoubleClick };
        static const WindowMessage::Type kRight[3] = { WindowMessage::RightButtonDown,
            WindowMessage::RightButtonUp, WindowMessage::RightButtonDoubleClick };
        // A middle-button event, or any other button, makes no message.
        const WindowMessage::Type* types = event.button == WindowEvent::Left ? kLeft
            : event.button == WindowEvent::Right                          ? kRight
                                                                          : nullptr;
        if (types == nullptr) {
            return;
        }
        const bool down = event.type == WindowEvent::ButtonDown;
        // The second press of a double click arrives as the double click
        // itself, and the third starts a new one.
        const bool second = down && event.clicks >= 2 && event.clicks % 2 == 0;
        // Index 1 for any release, 2 for a down with an even click count, 0 otherwise: clicks 1
        // gives down, 2 double click, 3 down, 4 double click.
        out.emplace_back(types[!down ? 1 : second ? 2 : 0], 0, event.x, event.y);
        return;
    }
    case WindowEvent::Wheel:
        // An event with no vertical motion, such as a horizontal-only scroll, makes no message.
        if (event.wheelY != 0) {
            // Each notch is 120 and flipping reverses the sign: wheelY 2 with flipped set gives
            // -240.
            out.emplace_back(WindowMessage::MouseWheel, (event.flipped ? -event.wheelY : event.wheelY) * 120);
        }
        return;
    }
}

} // namespace Platform
