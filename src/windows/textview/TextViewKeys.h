// The markup box's keys: which key, with which modifiers, moves the caret or runs a command.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "TextDocument.h"

namespace huesway::win {

enum class KeyCommand {
  // Moves the caret (and the view for the page keys); Shift extends the selection.
  Move,
  DeleteForward,
  DeleteWordBackward,
  DeleteWordForward,
  Cut,
  Copy,
  Paste,
  TypeTab,
  Undo,
};

struct KeyAction {
  KeyCommand command = KeyCommand::Move;
  textview::Motion motion = textview::Motion::Left;
  // Shift was held with a motion.
  bool extend = false;

  bool operator==(const KeyAction&) const = default;
};

// When a binding takes a modifier: held, not held, or either way (Shift on a motion extends).
enum class Held { No, Yes, Either };

struct KeyBinding {
  UINT key;
  Held control;
  Held shift;
  KeyAction action;
};

// Every key the box takes on WM_KEYDOWN, as a multi-line edit box takes them. Keys that type
// characters (Backspace, Enter, letters, Ctrl+letters) come as WM_CHAR instead.
std::span<const KeyBinding> KeyBindings();
// What a key does with the modifiers held, or nothing when the box leaves it to the form.
std::optional<KeyAction> ActionForKey(UINT key, bool control, bool shift);

enum class CharCommand {
  Type,
  Backspace,
  NewLine,
  SelectAll,
  Copy,
  Paste,
  Cut,
  Undo,
  // Control characters that type nothing (Esc, the Ctrl+Backspace character).
  Ignore,
};

// What a WM_CHAR does. A tab or a backspace typed with Ctrl held has done its work as a key
// already.
CharCommand CommandForChar(wchar_t c, bool control);

}  // namespace huesway::win
