// huesway-fade as a function: arguments and input in, markup and messages out.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FadeFormats.h"
#include "FadeText.h"
#include "InputPasses.h"

namespace huesway {

// Exit statuses of huesway-fade.
inline constexpr int kExitOk = 0;
inline constexpr int kExitIoFailure = 1;    // standard input or output failed, or memory ran out
inline constexpr int kExitBadInput = 2;     // bad usage, option value, text or fade file
inline constexpr int kExitLowContrast = 3;  // with --require-contrast, a character below the ratio
inline constexpr int kExitOverLength = 3;   // with --max-length, not even one colour per word fits

// What every message of huesway-fade starts with.
inline constexpr std::string_view kMessagePrefix = "huesway-fade: ";

// What is asked of standard input: all of it. A text has no bound but memory; this one leaves
// room for a reader's own arithmetic (a byte order mark read past it) without overflow.
inline constexpr std::size_t kAllInputBytes = static_cast<std::size_t>(-1) / 4;

// Supplies at most maxBytes bytes of standard input, or nothing when reading fails. Called at
// most once, and only when no TEXT argument was given, so a terminal is never waited on
// needlessly.
using InputReader = std::function<std::optional<std::string>(std::size_t maxBytes)>;

// Runs huesway-fade with args (UTF-8, without the program name). On success `out` receives
// the fade in UTF-8 followed by "\n", or what --help, --list-presets or --version ask for, and
// with --background `err` receives the contrast report; with a character below
// --require-contrast the fade is written and the status is kExitLowContrast; otherwise `err`
// receives one line starting with "huesway-fade: " and `out` stays empty.
// Both are replaced, not appended to. Returns the exit status; no exception leaves it.
int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput, std::string& out,
                std::string& err);

// Takes standard output a piece at a time, each piece whole characters of UTF-8; false when the
// piece cannot be written.
using OutputWriter = std::function<bool(std::string_view bytes)>;

// The same, with the output handed to writeOutput as it is made instead of gathered, so that a
// long fade never stands whole in memory: the fade in pieces of at most about pieceBytes (64 KiB
// unless asked). Nothing is written before every argument and the text have been checked; when
// writeOutput fails, `err` says so and the status is kExitIoFailure.
//
// Outside Windows, when standard input is a file that can be read again (inputFile), a fade made of
// nothing but the text reads it twice, a piece at a time, instead of with readInput: once to
// check it and once to write; a file that no longer holds what the first pass saw fails the run
// with kExitIoFailure, the output cut short.
int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput,
                const OutputWriter& writeOutput, std::string& err, std::size_t pieceBytes,
                InputFile* inputFile = nullptr);
int RunFadeTool(const std::vector<std::string>& args, const InputReader& readInput,
                const OutputWriter& writeOutput, std::string& err);

// The same with the whole of standard input already in hand.
int RunFadeTool(const std::vector<std::string>& args, std::string_view input, std::string& out,
                std::string& err);

// True when args ask for a fade in terminal escapes (--format ansi), so that a console must be
// switched to carry them out.
bool AsksForTerminalEscapes(const std::vector<std::string>& args);

}  // namespace huesway
