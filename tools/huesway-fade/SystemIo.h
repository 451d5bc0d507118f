// Bounded reads of a file and of standard input, and writes of the standard streams, through the
// system's own calls.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "InputPasses.h"
#include "Result.h"

namespace huesway {

// The bytes read: at most those asked for, and when exactly that many, more may have followed. The
// error, why reading failed, is one line of UTF-8.
using ReadResult = Result<std::string, std::string>;

// The first maxBytes bytes of the file named by path, or fewer when it is shorter. The path is
// UTF-8 on Windows and bytes as the system takes them elsewhere. Only a regular file is read: a
// folder, a pipe, a socket or a device is refused at once, without waiting for a writer.
ReadResult ReadFilePrefix(std::string_view path, std::size_t maxBytes);

// The same for standard input, less one leading UTF-8 byte order mark, which is not counted
// in maxBytes: an editor's mark on a piped file is no part of the text. A Windows console is
// read as the text typed on it, up to a Ctrl+Z, in UTF-16 and handed over as UTF-8.
ReadResult ReadStandardInputPrefix(std::size_t maxBytes);

// Standard input as a file that can be read again from where it stood, when it is a regular
// file that can seek; nothing otherwise (a pipe, a terminal, and on Windows always, where it is
// read whole). Once it is gone, standard input stands where reading it ended. A file of a
// megabyte or more is mapped, where the system lets it: while the mapping lives, a page of it
// that another program truncates away ends the process at its next read with cutShortLine on
// standard error and exit status 1, instead of killing it with SIGBUS.
std::unique_ptr<InputFile> StandardInputFile(std::string_view cutShortLine);

// Writes all of bytes (UTF-8) to standard output or standard error; false when the system
// refuses. A file or a pipe receives the bytes as they are. A Windows console receives the text
// as UTF-16 through WriteConsoleW, so that it shows every character whatever its code page;
// bytes that are not UTF-8 then go out as they are.
bool WriteStandardOutput(std::string_view bytes);
bool WriteStandardError(std::string_view bytes);

// True when standard output is a Windows console; never elsewhere.
bool StandardOutputIsConsole();

// While it lives, a Windows console on standard output carries out the terminal escape sequences
// written to it (ENABLE_VIRTUAL_TERMINAL_PROCESSING), and its mode is put back as it was when it
// ends. Elsewhere (a file, a pipe, a POSIX terminal, which needs no switching) it does nothing.
class TerminalEscapes {
 public:
  TerminalEscapes();
  ~TerminalEscapes();
  TerminalEscapes(const TerminalEscapes&) = delete;
  TerminalEscapes& operator=(const TerminalEscapes&) = delete;

  // True when standard output is a console that would not switch: the escapes then appear as text.
  bool Refused() const { return refused_; }

 private:
  // Only the Windows side reads the console's handle and mode.
  [[maybe_unused]] void* console_ = nullptr;
  [[maybe_unused]] unsigned long oldMode_ = 0;
  [[maybe_unused]] bool restore_ = false;
  bool refused_ = false;
};

}  // namespace huesway
