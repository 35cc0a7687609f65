/*
 * Checks Platform::EventTranslator, which turns platform WindowEvents into WindowMessages. Each
 * test builds events with small helper functions, feeds them in order through a fresh translator
 * in RunCases, and compares the collected messages with an expected list. Keys become virtual key
 * numbers, and some also produce Char messages for their control characters. Text becomes one Char
 * for each character that fits in a byte, buttons become down, up and double-click messages, wheel
 * turns become multiples of 120, and focus and minimising become Activate messages. The PrintTo
 * overload sits in the Platform namespace so that gtest finds it for WindowMessage and prints
 * failures by name.
 */
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Platform {

// Readable failures.
void PrintTo(const WindowMessage& m, std::ostream* os)
{
    // PrintTo indexes this array by m.type, so the names have to stay in the order of the
    // WindowMessage types for a failure to print the right one.
    static const char* const names[] = { "Create", "Close", "Destroy", "Quit", "Activate", "KeyDown", "KeyUp",
        "Char", "SysKeyDown", "SysKeyUp", "MouseMove", "LeftButtonDown", "LeftButtonUp", "LeftButtonDoubleClick",
        "RightButtonDown", "RightButtonUp", "RightButtonDoubleClick", "MouseWheel" };
    *os << names[m.type] << "(" << m.value << ", " << m.x << ", " << m.y << (m.minimised ? ", minimised" : "")
        << ")";
}

} // namespace Platform

namespace {

using Platform::KeycodeFromName;
using Platform::WindowEvent;
using Platform::WindowMessage;
namespace Mod = Platform::Modifier;

// KeycodeFromName gives 0 for a name it doesn't know, so the EXPECT_NE flags a misspelt key name
// inside the case that uses it. Without the check, the event would quietly carry keycode 0.
WindowEvent Key(const char* name, unsigned modifiers = 0, bool down = true)
{
    WindowEvent e;
    e.type = down ? WindowEvent::KeyDown : WindowEvent::KeyUp;
    e.keycode = KeycodeFromName(name);
    EXPECT_NE(e.keycode, 0) << "no key is named " << name;
    e.modifiers = modifiers;
    return e;
}

// A release carries its modifiers too, because they decide between KeyUp and SysKeyUp, as the Alt
// release in the "releases" case shows.
WindowEvent KeyUp(const char* name, unsigned modifiers = 0)
{
    return Key(name, modifiers, false);
}

// The translator reads the modifiers of a text event as well: text typed with Alt alone is
// dropped, while text typed with Ctrl+Alt comes through.
WindowEvent Text(const char* utf8, unsigned modifiers = 0)
{
    WindowEvent e;
    e.type = WindowEvent::Text;
    e.text = utf8;
    e.modifiers = modifiers;
    return e;
}

// Covers events that need nothing but a type: focus, minimising, restoring, closing, destruction,
// quitting and ignored events.
WindowEvent Simple(WindowEvent::Type type)
{
    WindowEvent e;
    e.type = type;
    return e;
}

// x and y default to 5 and 7, which is why the expected button messages read 0, 5, 7. clicks is
// the running click count: the cases expect a double click for counts 2 and 4, and a plain down
// for 1 and 3.
WindowEvent Button(int button, bool down, int clicks, int x = 5, int y = 7)
{
    WindowEvent e;
    e.type = down ? WindowEvent::ButtonDown : WindowEvent::ButtonUp;
    e.button = button;
    e.clicks = clicks;
    e.x = x;
    e.y = y;
    return e;
}

// notches is the vertical turn, positive away from the user. flipped marks a wheel that reports
// its direction reversed.
WindowEvent Wheel(int notches, bool flipped = false)
{
    WindowEvent e;
    e.type = WindowEvent::Wheel;
    e.wheelY = notches;
    e.flipped = flipped;
    return e;
}

WindowEvent Motion(int x, int y)
{
    WindowEvent e;
    e.type = WindowEvent::MouseMotion;
    e.x = x;
    e.y = y;
    return e;
}

using M = WindowMessage;

// One scenario: the events fed in order, every message they are expected to produce together, and
// whether the keyboard is dropped for the whole case.
struct TranslationCase {
    const char* name;
    std::vector<WindowEvent> events;
    std::vector<WindowMessage> messages;
    bool keyboardDropped = false;
};

// Each case gets its own translator, so no state carries over from an earlier case, such as a
// click count or the focus and minimised state. The case name labels any mismatch.
void RunCases(const std::vector<TranslationCase>& cases)
{
    for (const TranslationCase& c : cases) {
        Platform::EventTranslator translator;
        // Set before the first event, so it applies to every event of the case.
        translator.SetKeyboardDropped(c.keyboardDropped);
        std::vector<WindowMessage> out;
        for (const WindowEvent& e : c.events) {
            translator.Translate(e, out);
        }
        EXPECT_EQ(out, c.messages) << c.name;
    }
}

// Letters and digits give their upper-case ASCII codes, F1 to F12 give 112 to 123, and the arrows
// give 37 to 40. Enter, Escape, Backspace and Tab also give a Char of their own code. Ctrl
// suppresses that Char, while Alt or F10 turns the press into SysKeyDown.
TEST(EventTranslatorTest, KeysBecomeVirtualKeyNumbersAndTheirControlCharacters)
{
    const WindowMessage::Type D = WindowMessage::KeyDown;
    const WindowMessage::Type C = WindowMessage::Char;
    const WindowMessage::Type SD = WindowMessage::SysKeyDown;
    // Space gets its single Char from the Text event, not from the key. Alt with a letter yields
    // only SysKeyDown and its text is dropped, while Ctrl+Alt (AltGr) keeps both KeyDown and the
    // typed character.
    RunCases({
        { "a letter is its upper-case code; its character comes as text", { Key("A"), Text("a") },
            { M(D, 65), M(C, 97) } },
        { "shifted letter", { Key("A", Mod::Shift), Text("A", Mod::Shift) }, { M(D, 65), M(C, 65) } },
        { "digit", { Key("7") }, { M(D, 55) } },
        { "Enter types 13", { Key("Return") }, { M(D, 13), M(C, 13) } },
        { "keypad Enter is Enter", { Key("Keypad Enter") }, { M(D, 13), M(C, 13) } },
        { "Escape types 27", { Key("Escape") }, { M(D, 27), M(C, 27) } },
        { "Backspace types 8", { Key("Backspace") }, { M(D, 8), M(C, 8) } },
        { "Tab types 9, with Shift too", { Key("Tab"), Key("Tab", Mod::Shift) },
            { M(D, 9), M(C, 9), M(D, 9), M(C, 9) } },
        { "Space types through text only", { Key("Space"), Text(" ") }, { M(D, 32), M(C, 32) } },
        { "a held key repeats both", { Key("Return"), Key("Return") }, { M(D, 13), M(C, 13), M(D, 13), M(C, 13) } },
        { "Ctrl+Enter types nothing", { Key("Return", Mod::Control) }, { M(D, 13) } },
        { "Alt+Enter goes to the system and types nothing", { Key("Return", Mod::Alt) }, { M(SD, 13) } },
        { "Alt itself", { Key("Left Alt", Mod::Alt) }, { M(SD, 18) } },
        { "Alt+letter and its text", { Key("A", Mod::Alt), Text("a", Mod::Alt) }, { M(SD, 65) } },
        { "AltGr (Ctrl+Alt) types", { Key("Q", Mod::Alt | Mod::Control), Text("@", Mod::Alt | Mod::Control) },
            { M(D, 81), M(C, 64) } },
        { "F10 goes to the system", { Key("F10") }, { M(SD, 121) } },
        { "function keys", { Key("F1"), Key("F12") }, { M(D, 112), M(D, 123) } },
        { "Pause and Scroll Lock", { Key("Pause"), Key("ScrollLock") }, { M(D, 19), M(D, 145) } },
        { "arrows and Delete", { Key("Left"), Key("Up"), Key("Right"), Key("Down"), Key("Delete") },
            { M(D, 37), M(D, 38), M(D, 39), M(D, 40), M(D, 46) } },
        { "keypad digits are not digits", { Key("Keypad 0"), Key("Keypad 5") }, { M(D, 96), M(D, 101) } },
        { "modifier keys", { Key("Left Shift", Mod::Shift), Key("Right Ctrl", Mod::Control) },
            { M(D, 16), M(D, 17) } },
        { "punctuation", { Key(";"), Key("-"), Key("/") }, { M(D, 186), M(D, 189), M(D, 191) } },
        { "a key without a number makes nothing", { Key("AudioPlay") }, {} },
        { "releases", { KeyUp("Return"), KeyUp("Return", Mod::Alt) },
            { M(WindowMessage::KeyUp, 13), M(WindowMessage::SysKeyUp, 13) } },
    });
}

// Text is read as UTF-8, and each character whose code fits in one byte becomes one Char. Longer
// characters are dropped, and broken byte sequences are skipped without losing the letters around
// them: in the last case only 'a' and 'b' survive.
TEST(EventTranslatorTest, TextBecomesSingleByteCharacters)
{
    const WindowMessage::Type C = WindowMessage::Char;
    RunCases({
        { "several characters", { Text("ab") }, { M(C, 97), M(C, 98) } },
        { "Latin-1 letters keep their code", { Text("\xC3\xA9\xC3\x9F") }, { M(C, 233), M(C, 223) } },
        { "beyond one byte is dropped", { Text("x\xE2\x82\xAC" "y\xF0\x9F\x98\x80") }, { M(C, 120), M(C, 121) } },
        { "broken sequences are skipped", { Text("\xC3" "a\x80" "b\xC3") }, { M(C, 97), M(C, 98) } },
    });
}

// With the keyboard dropped, every key and text event is swallowed, including releases and Alt
// presses, while motion and buttons still translate.
TEST(EventTranslatorTest, DroppedKeyboardMakesNoKeyMessagesButTheMouseStillWorks)
{
    RunCases({
        { "keys and text", { Key("Return"), Text("a"), Key("Return", Mod::Alt), KeyUp("A") }, {}, true },
        { "mouse", { Motion(3, 4), Button(WindowEvent::Left, true, 1) },
            { M(WindowMessage::MouseMove, 0, 3, 4), M(WindowMessage::LeftButtonDown, 0, 5, 7) }, true },
    });

    // Dropping is a switch, not a one-way latch: after it is turned off again, Escape gives its
    // KeyDown and Char as usual.
    Platform::EventTranslator translator;
    translator.SetKeyboardDropped(true);
    translator.SetKeyboardDropped(false);
    std::vector<WindowMessage> out;
    translator.Translate(Key("Escape"), out);
    EXPECT_EQ(out, (std::vector<WindowMessage> { M(WindowMessage::KeyDown, 27), M(WindowMessage::Char, 27) }));
}

// Releases always give a plain up. Only the left and right buttons are mapped, and motion passes
// its coordinates through, negative ones included.
TEST(EventTranslatorTest, ButtonsFollowTheDoubleClickOrder)
{
    const int L = WindowEvent::Left;
    const int R = WindowEvent::Right;
    RunCases({
        { "left: down, up, double click, up, then a new click",
            { Button(L, true, 1), Button(L, false, 1), Button(L, true, 2), Button(L, false, 2), Button(L, true, 3),
                Button(L, false, 3), Button(L, true, 4) },
            { M(WindowMessage::LeftButtonDown, 0, 5, 7), M(WindowMessage::LeftButtonUp, 0, 5, 7),
                M(WindowMessage::LeftButtonDoubleClick, 0, 5, 7), M(WindowMessage::LeftButtonUp, 0, 5, 7),
                M(WindowMessage::LeftButtonDown, 0, 5, 7), M(WindowMessage::LeftButtonUp, 0, 5, 7),
                M(WindowMessage::LeftButtonDoubleClick, 0, 5, 7) } },
        { "right",
            { Button(R, true, 1, 9, 8), Button(R, false, 1, 9, 8), Button(R, true, 2, 9, 8) },
            { M(WindowMessage::RightButtonDown, 0, 9, 8), M(WindowMessage::RightButtonUp, 0, 9, 8),
                M(WindowMessage::RightButtonDoubleClick, 0, 9, 8) } },
        { "the middle button makes nothing", { Button(WindowEvent::Middle, true, 1) }, {} },
        { "motion", { Motion(-3, 640) }, { M(WindowMessage::MouseMove, 0, -3, 640) } },
    });
}

// One notch is 120 units, so -2 notches give -240. A flipped wheel has its sign reversed, so one
// flipped notch gives -120. A turn with no vertical part gives no message.
TEST(EventTranslatorTest, WheelTurnsIn120ths)
{
    const WindowMessage::Type W = WindowMessage::MouseWheel;
    RunCases({
        { "away from the user", { Wheel(1) }, { M(W, 120) } },
        { "toward the user, two notches", { Wheel(-2) }, { M(W, -240) } },
        { "a flipped wheel is turned back", { Wheel(1, true) }, { M(W, -120) } },
        { "a sideways turn makes nothing", { Wheel(0) }, {} },
    });
}

// Focus changes send Activate carrying the current minimised flag. Minimising sends nothing of its
// own. Restoring sends Active if the window has the focus and nothing if it doesn't: in the second
// case the focus gained while minimised gives the minimised Active and the restore a plain one,
// while in the third the restore without focus is silent.
TEST(EventTranslatorTest, ActivationFollowsFocusAndMinimising)
{
    const WindowMessage::Type A = WindowMessage::Activate;
    const int on = Platform::Activation::Active;
    const int off = Platform::Activation::Inactive;
    RunCases({
        { "focus", { Simple(WindowEvent::FocusGained), Simple(WindowEvent::FocusLost) }, { M(A, on), M(A, off) } },
        { "minimised then restored with the focus",
            { Simple(WindowEvent::FocusLost), Simple(WindowEvent::Minimised), Simple(WindowEvent::FocusGained),
                Simple(WindowEvent::Restored) },
            { M(A, off), M(A, on, 0, 0, true), M(A, on) } },
        { "restored before the focus comes back",
            { Simple(WindowEvent::Minimised), Simple(WindowEvent::FocusLost), Simple(WindowEvent::Restored),
                Simple(WindowEvent::FocusGained) },
            { M(A, off, 0, 0, true), M(A, on) } },
        { "close, destruction from outside and quit",
            { Simple(WindowEvent::CloseRequested), Simple(WindowEvent::Destroyed), Simple(WindowEvent::Quit) },
            { M(WindowMessage::Close), M(WindowMessage::Destroy), M(WindowMessage::Quit) } },
        { "other events", { Simple(WindowEvent::Ignored) }, {} },
    });
}

} // namespace
