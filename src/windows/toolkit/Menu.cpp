// Menu popups and items register with their form, which builds the menu bar as it loads.
#include "Menu.h"

namespace huesway::win {

Menu::Menu(MenuOwner& form, std::u16string caption) : form_(form), caption_(std::move(caption)) {
  form_.AddMenu(*this);
}

Menu::~Menu() { form_.RemoveMenu(*this); }

MenuItem::MenuItem(Menu& menu, std::u16string caption, char ctrlKey)
    : menu_(menu), caption_(std::move(caption)), ctrlKey_(ctrlKey), id_(menu.form_.NewMenuItemId()) {
  menu_.items_.push_back(this);
}

MenuItem::~MenuItem() { std::erase(menu_.items_, this); }

AcceleratorTable::AcceleratorTable(std::vector<ACCEL> entries)
    : table_(entries.empty() ? nullptr
                             : CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()))) {}

AcceleratorTable& AcceleratorTable::operator=(AcceleratorTable&& other) noexcept {
  if (this != &other) {
    Reset();
    table_ = std::exchange(other.table_, nullptr);
  }
  return *this;
}

void AcceleratorTable::Reset() {
  if (table_) DestroyAcceleratorTable(table_);
  table_ = nullptr;
}

}  // namespace huesway::win
