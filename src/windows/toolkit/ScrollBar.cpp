// Horizontal scroll bar: thumb position, range and the events of arrows, track and drag.
#include "ScrollBar.h"

#include <algorithm>

namespace huesway::win {

ScrollBar::ScrollBar(ControlOwner& form, TwipsRect place, ScrollBarDesign design)
    : Control(form, place, {}), design_(design) {}

void ScrollBar::Create() {
  min_ = design_.min;
  max_ = design_.max;
  largeChange_ = design_.largeChange;
  value_ = std::clamp(design_.value, std::min(min_, max_), std::max(min_, max_));
  dragging_ = false;
  CreateControlWindow(L"SCROLLBAR", u"", SBS_HORZ | WS_TABSTOP, 0);
  ApplyRange();
}

int ScrollBar::Value() {
  EnsureLoaded();
  return value_;
}

void ScrollBar::SetValue(int value) {
  EnsureLoaded();
  if (Move(value) && onChange) onChange();
}

void ScrollBar::SetMax(int max) {
  EnsureLoaded();
  max_ = max;
  ApplyRange();
  if (Move(value_) && onChange) onChange();
}

void ScrollBar::ApplyRange() {
  if (!Window()) return;
  // No page: the thumb keeps its size and every value of the range can be reached.
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = std::min(min_, max_);
  info.nMax = std::max(min_, max_);
  info.nPage = 0;
  info.nPos = value_;
  SetScrollInfo(Window(), SB_CTL, &info, TRUE);
}

bool ScrollBar::Move(int value) {
  value = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (value == value_) return false;
  value_ = value;
  if (!Window()) return true;
  const bool deferred = Parent().PaintsDeferred();
  SetScrollPos(Window(), SB_CTL, value_, deferred ? FALSE : TRUE);
  if (deferred) Parent().Repaint(Window(), nullptr, RDW_INVALIDATE);
  return true;
}

void ScrollBar::OnHorizontalScroll(WORD code, int position) {
  switch (code) {
    case SB_LINELEFT:
      SetValue(value_ - 1);
      break;
    case SB_LINERIGHT:
      SetValue(value_ + 1);
      break;
    case SB_PAGELEFT:
      SetValue(value_ - largeChange_);
      break;
    case SB_PAGERIGHT:
      SetValue(value_ + largeChange_);
      break;
    case SB_LEFT:
      SetValue(std::min(min_, max_));
      break;
    case SB_RIGHT:
      SetValue(std::max(min_, max_));
      break;
    case SB_THUMBTRACK:
      if (!dragging_) {
        dragging_ = true;
        dragStart_ = value_;
      }
      Move(position);
      if (onScroll) onScroll();
      break;
    case SB_THUMBPOSITION: {
      const int before = dragging_ ? dragStart_ : value_;
      dragging_ = false;
      Move(position);
      if (value_ != before && onChange) onChange();
      break;
    }
    default:
      // SB_ENDSCROLL follows every action and changes nothing.
      break;
  }
}

}  // namespace huesway::win
