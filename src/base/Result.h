// The outcome of an operation that can fail with a reason: its value, or why there is none.
#pragma once

#include <optional>
#include <utility>

namespace huesway {

// The shape of FadeFileContents for every operation that fails with a reason: the value and an
// error that is empty on success. The value is left as it was made (empty) whenever error is set.
// It converts to true on success, so that "if (!result)" reads as "if it failed".
template <typename Value, typename Error>
struct Result {
  Value value{};
  std::optional<Error> error{};

  static Result Failure(Error why) { return Result{Value{}, std::move(why)}; }
  explicit operator bool() const { return !error.has_value(); }
};

// An operation that gives nothing back but may fail with a reason; {} is success.
template <typename Error>
struct Result<void, Error> {
  std::optional<Error> error{};

  static Result Failure(Error why) { return Result{std::move(why)}; }
  explicit operator bool() const { return !error.has_value(); }
};

}  // namespace huesway
