// The message box a fade command shows, answered with OK and read back.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"

namespace huesway::test {

// Runs a command that should show one message box titled `title`; returns the box's text.
inline std::u16string MessageOf(const char16_t* title, const std::function<void()>& command) {
  DialogDriver driver;
  driver.On(title, PressOk);
  const auto seen = driver.Drive(command);
  EXPECT_EQ(DialogDriver::Titles(seen), std::vector<std::u16string>{title}) << "no message box";
  return seen.empty() ? std::u16string() : seen[0].text;
}

}  // namespace huesway::test
