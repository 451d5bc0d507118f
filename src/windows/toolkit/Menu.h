// Menu bar popups, their items with access keys and Ctrl shortcuts, and the accelerator table.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace huesway::win {

class Form;
class Menu;
class MenuItem;

// What a menu asks of the form whose menu bar it is part of; the form implements it, so that
// the menus include nothing of the form.
class MenuOwner {
 public:
  // Registration as the popup is constructed and destroyed.
  virtual void AddMenu(Menu& menu) = 0;
  virtual void RemoveMenu(Menu& menu) = 0;
  // The command id of a new menu item.
  virtual int NewMenuItemId() = 0;

 protected:
  ~MenuOwner() = default;
};

// One popup of a form's menu bar, in the order the popups are constructed. Declare it as a
// member of the form, its items after it.
class Menu {
 public:
  // `caption` may mark its access key with "&", as in "&File".
  Menu(MenuOwner& form, std::u16string caption);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

 private:
  friend class Form;
  friend class MenuItem;

  MenuOwner& form_;
  std::u16string caption_;
  std::vector<MenuItem*> items_;
};

class MenuItem {
 public:
  // `ctrlKey` is the letter of a Ctrl shortcut ('A'..'Z'), or 0 for none. The shortcut acts
  // whichever control of the form has the focus, also an edit box that would take the key.
  MenuItem(Menu& menu, std::u16string caption, char ctrlKey = 0);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  ~MenuItem();

  int Id() const { return id_; }

  // Runs when the item is chosen from the menu or by its shortcut.
  std::function<void()> onClick;

 private:
  friend class Form;

  Menu& menu_;
  std::u16string caption_;
  char ctrlKey_;
  int id_;
};

// An accelerator table, destroyed with its scope.
class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  explicit AcceleratorTable(std::vector<ACCEL> entries);
  AcceleratorTable(const AcceleratorTable&) = delete;
  AcceleratorTable& operator=(const AcceleratorTable&) = delete;
  AcceleratorTable(AcceleratorTable&& other) noexcept : table_(std::exchange(other.table_, nullptr)) {}
  AcceleratorTable& operator=(AcceleratorTable&& other) noexcept;
  ~AcceleratorTable() { Reset(); }

  HACCEL Get() const { return table_; }
  void Reset();

 private:
  HACCEL table_ = nullptr;
};

}  // namespace huesway::win
