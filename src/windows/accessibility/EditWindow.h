// A multi-line edit box read and edited through its window messages alone, for the
// accessible objects that speak for it: nothing here knows how the box keeps its text.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace huesway::win {

class EditWindow {
 public:
  explicit EditWindow(HWND hwnd) : hwnd_(hwnd) {}

  HWND Hwnd() const { return hwnd_; }
  bool Exists() const { return IsWindow(hwnd_) != FALSE; }

  std::size_t Length() const;
  // The whole text, written straight into a BSTR (the one copy a value read needs).
  BSTR TextBstr() const;
  void SetText(std::u16string_view text) const;

  // Start and end of the selection, full width (the packed reply holds only 16 bits).
  struct Selection {
    std::size_t start = 0;
    std::size_t end = 0;
  };
  Selection GetSelection() const;
  void Select(std::size_t start, std::size_t end) const;
  // Replaces the selection, as typing would.
  void ReplaceSelection(std::u16string_view text) const;

  std::size_t LineCount() const;
  std::size_t LineFromChar(std::size_t position) const;
  std::size_t LineStart(std::size_t line) const;
  // The characters the line shows, its line break not included.
  std::size_t LineLength(std::size_t line) const;
  // Where the next line starts, or the end of the text for the last line.
  std::size_t LineLimit(std::size_t line) const;
  std::size_t FirstVisibleLine() const;
  // How many whole lines the box shows.
  std::size_t VisibleLineCount() const;
  int LineHeight() const;
  // The text area in client pixels.
  RECT TextArea() const;

  // The top left of the character at position, in client pixels; none for a position past the
  // end or on a line too far from the view for the reply's 16 bits.
  std::optional<POINT> PosFromChar(std::size_t position) const;
  // The character nearest a point in client pixels, full width.
  std::size_t CharFromPos(POINT client) const;

  // The text from start up to end, read line by line so that no more is copied than asked for.
  std::u16string Range(std::size_t start, std::size_t end) const;

 private:
  // One line's text by EM_GETLINE; none when the box does not answer it.
  std::optional<std::u16string> Line(std::size_t line, std::size_t length) const;
  // The first `count` characters by WM_GETTEXT: for a box without EM_GETLINE.
  std::u16string Prefix(std::size_t count) const;

  HWND hwnd_;
};

}  // namespace huesway::win
