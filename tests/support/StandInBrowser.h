// A test executable that also plays the user's browser, so that a test sees what the shell
// started for an address: the argument and the show style it was started with.
#pragma once

#include <optional>
#include <string>

namespace huesway::test {

// Started as "EXE --record-url FILE ARGUMENT" (the open command StandInBrowserCommand gives),
// the executable writes ARGUMENT and its show style to FILE, one per line, and ends.
inline constexpr char16_t kRecordUrlFlag[] = u"--record-url";

// The open command of a URL scheme that starts this executable as the browser, recording into
// `record`.
std::u16string StandInBrowserCommand(const std::u16string& record);

// Called first in main: when this process was started as the browser, it records and gives the
// exit status; otherwise nothing, and the tests run.
std::optional<int> RunAsStandInBrowser();

// What the browser recorded, once it has; nothing before.
std::optional<std::u16string> ReadBrowserRecord(const std::u16string& record);

}  // namespace huesway::test
