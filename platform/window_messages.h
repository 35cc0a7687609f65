#pragma once

// The messages the game's window procedure handles, and their making from the
// events of the window system. The window system's events are first copied
// into WindowEvent (a plain record, so that the rules below can be checked
// without a display); EventTranslator then turns each into the messages a
// desktop window procedure expects: virtual-key numbers on key presses, typed
// characters with Enter, Escape, Backspace and Tab among them, the
// down-up-double-click-up order of a double click, wheel steps of 120 and
// activation in both directions.

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Virtual-key numbers the game's code names.
namespace VirtualKey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Pause = 19;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int F10 = 121;
constexpr int ScrollLock = 145;
} // namespace VirtualKey

// The activation states of an Activate message.
namespace Activation {
constexpr int Inactive = 0;
constexpr int Active = 1;
} // namespace Activation

struct WindowMessage {
    enum Type {
        Create,
        Close,
        Destroy,
        Quit,
        Activate, // value: Activation::*; minimised: the window is minimised
        KeyDown, // value: virtual-key number
        KeyUp,
        Char, // value: the typed character, 1..255
        SysKeyDown, // a key pressed with Alt held, or F10
        SysKeyUp,
        MouseMove, // x, y: the pointer in window pixels
        LeftButtonDown,
        LeftButtonUp,
        LeftButtonDoubleClick,
        RightButtonDown,
        RightButtonUp,
        RightButtonDoubleClick,
        MouseWheel, // value: 120 a notch, positive away from the user
    };

    WindowMessage() = default;
    explicit WindowMessage(Type t, int v = 0, int px = 0, int py = 0, bool min = false)
        : type(t)
        , value(v)
        , x(px)
        , y(py)
        , minimised(min)
    {
    }

    Type type = Quit;
    int value = 0;
    int x = 0;
    int y = 0;
    bool minimised = false;

    bool operator==(const WindowMessage& o) const
    {
        return type == o.type && value == o.value && x == o.x && y == o.y && minimised == o.minimised;
    }
};

// Modifier keys held at the time of an event.
namespace Modifier {
constexpr unsigned Shift = 1;
constexpr unsigned Control = 2;
constexpr unsigned Alt = 4;
} // namespace Modifier

// One event of the window system, copied field by field.
struct WindowEvent {
    enum Type {
        Ignored,
        Quit,
        CloseRequested,
        // The window was destroyed by something outside the program.
        Destroyed,
        FocusGained,
        FocusLost,
        Minimised,
        Restored,
        KeyDown,
        KeyUp,
        Text,
        MouseMotion,
        ButtonDown,
        ButtonUp,
        Wheel,
    };
    enum Button { Left = 1, Middle = 2, Right = 3 };

    Type type = Ignored;
    int32_t keycode = 0; // the window system's key code (see KeycodeFromName)
    unsigned modifiers = 0; // Modifier::*
    std::string text; // UTF-8
    int x = 0;
    int y = 0;
    int button = 0;
    int clicks = 0; // 1 for a single press, 2 for the second of a double click, ...
    int wheelY = 0; // notches, positive away from the user unless flipped
    bool flipped = false; // the system reverses the wheel's direction
};

// The window system's code of a key by its name ("Return", "A", "F1",
// "Keypad 5", "Left Alt"); 0 for an unknown name.
int32_t KeycodeFromName(const char* name);

// The virtual-key number of a window-system key code; 0 when the key has none.
int VirtualKeyOf(int32_t keycode);

// The typed characters of UTF-8 text as the game's single-byte characters:
// code points up to 255 keep their value, others are dropped.
std::vector<int> TextToCharacters(const std::string& utf8);

class EventTranslator {
public:
    // Appends the messages of one event.
    void Translate(const WindowEvent& event, std::vector<WindowMessage>& out);

    // While the keyboard focus is dropped, key and text events make no
    // messages.
    void SetKeyboardDropped(bool dropped) { m_keyboardDropped = dropped; }

private:
    bool m_keyboardDropped = false;
    bool m_focused = false;
    bool m_minimised = false;
};

} // namespace Platform
