// The key table of the markup box.
#include "TextViewKeys.h"

#include <array>

namespace huesway::win {
namespace {

using textview::Motion;

// The extend flag stays false in the table; ActionForKey sets it from the Shift key.
constexpr KeyAction MoveBy(Motion motion) { return {KeyCommand::Move, motion, false}; }
// The motion is only a filler here, the same as KeyAction's default.
constexpr KeyAction Run(KeyCommand command) { return {command, Motion::Left, false}; }

// No two rows of one key accept the same modifiers, so their order does not matter. A new row
// should keep to that, since the first match wins. Plain Insert and plain Tab match no row.
constexpr std::array kBindings{
    KeyBinding{VK_LEFT, Held::No, Held::Either, MoveBy(Motion::Left)},
    KeyBinding{VK_LEFT, Held::Yes, Held::Either, MoveBy(Motion::WordLeft)},
    KeyBinding{VK_RIGHT, Held::No, Held::Either, MoveBy(Motion::Right)},
    KeyBinding{VK_RIGHT, Held::Yes, Held::Either, MoveBy(Motion::WordRight)},
    KeyBinding{VK_UP, Held::Either, Held::Either, MoveBy(Motion::Up)},
    KeyBinding{VK_DOWN, Held::Either, Held::Either, MoveBy(Motion::Down)},
    KeyBinding{VK_HOME, Held::No, Held::Either, MoveBy(Motion::LineStart)},
    KeyBinding{VK_HOME, Held::Yes, Held::Either, MoveBy(Motion::TextStart)},
    KeyBinding{VK_END, Held::No, Held::Either, MoveBy(Motion::LineEnd)},
    KeyBinding{VK_END, Held::Yes, Held::Either, MoveBy(Motion::TextEnd)},
    KeyBinding{VK_PRIOR, Held::Either, Held::Either, MoveBy(Motion::PageUp)},
    KeyBinding{VK_NEXT, Held::Either, Held::Either, MoveBy(Motion::PageDown)},
    KeyBinding{VK_DELETE, Held::No, Held::No, Run(KeyCommand::DeleteForward)},
    KeyBinding{VK_DELETE, Held::Yes, Held::No, Run(KeyCommand::DeleteWordForward)},
    KeyBinding{VK_DELETE, Held::Either, Held::Yes, Run(KeyCommand::Cut)},
    KeyBinding{VK_BACK, Held::Yes, Held::No, Run(KeyCommand::DeleteWordBackward)},
    // Tab itself moves the focus; Ctrl+Tab types one, as in a multi-line edit box.
    KeyBinding{VK_TAB, Held::Yes, Held::Either, Run(KeyCommand::TypeTab)},
    KeyBinding{VK_INSERT, Held::Either, Held::Yes, Run(KeyCommand::Paste)},
    KeyBinding{VK_INSERT, Held::Yes, Held::No, Run(KeyCommand::Copy)},
};

// For No and Yes the wanted state must equal the real one: No with the key up compares false with
// false and matches.
bool Matches(Held wanted, bool held) { return wanted == Held::Either || (wanted == Held::Yes) == held; }

}  // namespace

// The table has static storage, so the span stays valid for the whole run of the program.
std::span<const KeyBinding> KeyBindings() { return kBindings; }

std::optional<KeyAction> ActionForKey(UINT key, bool control, bool shift) {
  for (const KeyBinding& binding : kBindings) {
    if (binding.key != key || !Matches(binding.control, control) || !Matches(binding.shift, shift)) continue;
    KeyAction action = binding.action;
    // Only motions extend: Shift+Left gives Move with extend set, while Shift+Delete gives Cut
    // with extend false.
    if (action.command == KeyCommand::Move) action.extend = shift;
    return action;
  }
  return std::nullopt;
}

// Sorts by character code; control matters only for backspace and tab, which the key table also
// handles.
CharCommand CommandForChar(wchar_t c, bool control) {
  switch (c) {
    case L'\b':
      // Ctrl+Backspace deleted a word as a key already; some keyboards also type it.
      return control ? CharCommand::Ignore : CharCommand::Backspace;
    case L'\r':
    // Ctrl+Enter types a line feed where Enter types a carriage return; both start a new line.
    case L'\n':
      return CharCommand::NewLine;
    // Ctrl with a letter types the letter's place in the alphabet: A is 1, C is 3, V is 22 (0x16).
    case 0x01:  // Ctrl+A, when no menu shortcut took it
      return CharCommand::SelectAll;
    case 0x03:  // Ctrl+C
      return CharCommand::Copy;
    case 0x16:  // Ctrl+V
      return CharCommand::Paste;
    case 0x18:  // Ctrl+X
      return CharCommand::Cut;
    case 0x1A:  // Ctrl+Z
      return CharCommand::Undo;
    case L'\t':
      // Ctrl+Tab has already typed its tab through the key table, so taking this one too would
      // give two.
      return control ? CharCommand::Ignore : CharCommand::Type;
    default:
      // The halves of a surrogate pair lie above these ranges, so each passes as Type in its own
      // message.
      return c < 0x20 || c == 0x7F ? CharCommand::Ignore : CharCommand::Type;
  }
}

}  // namespace huesway::win
