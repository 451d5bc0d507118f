// Running the messages a test has caused.
#pragma once

#include <chrono>
#include <functional>

namespace huesway::test {

// Dispatches every pending message of this thread, translated, and returns.
void PumpMessages();

// Pumps with `pump` until `done` holds or `patience` has passed; whether it holds. The
// deadline only keeps a broken run from hanging, nothing is measured by it.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience,
               const std::function<void()>& pump = PumpMessages);

}  // namespace huesway::test
