// The design of the toolkit suites' forms.
#include "EventForm.h"

namespace huesway::test {

win::FormDesign TestFormDesign(win::BorderStyle border) {
  win::FormDesign design;
  design.caption = u"Toolkit test";
  design.border = border;
  design.clientWidth = 3990;
  design.clientHeight = 3345;
  design.font = {u"MS Sans Serif", 8.25f};
  return design;
}

}  // namespace huesway::test
