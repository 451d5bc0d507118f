// The program's message loop and the one-pass DoEvents.
#pragma once

namespace huesway::win {

// Handles every message that is pending now, or that arrives while they are handled, with
// the same keyboard translation as the loop, and returns when the queue is empty.
void DoEvents();

// Handles messages until no form is loaded (or a WM_QUIT arrives, which is left in the queue).
void RunMessageLoop();

}  // namespace huesway::win
