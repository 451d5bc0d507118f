// huesway-fade.exe on a real console: the probe opens a console of its own, starts the program on
// it, and reads what the program left in the screen buffer, character by character and colour by
// colour.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "Handles.h"
#include "SystemIo.h"

#ifndef HUESWAY_FADE_EXE
#error "HUESWAY_FADE_EXE must name huesway-fade.exe, relative to this test"
#endif

namespace {

std::wstring ProgramPath() {
  return huesway::win::ToWide(huesway::test::PathBesideThisProgram(HUESWAY_FADE_EXE));
}

// One cell of the screen buffer.
struct Cell {
  wchar_t ch;
  WORD attributes;
};

struct ConsoleRun {
  DWORD exitCode = ~0u;
  // The buffer's first rows, one text per row with its trailing blanks cut off.
  std::vector<std::wstring> rows;
  std::vector<std::vector<Cell>> cells;
  DWORD modeAfter = 0;
};

// A console of the probe's own, which the programs it starts share: their standard handles are
// the console's, as when a user types the command.
class Console {
 public:
  Console() {
    FreeConsole();
    ok_ = AllocConsole() != FALSE;
    output_ = huesway::win::File(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                             nullptr));
    input_ = huesway::win::File(CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                            nullptr));
    ok_ = ok_ && output_ && input_;
    if (ok_) GetConsoleMode(output_.Get(), &initialMode_);
  }
  ~Console() {
    // The console's own handles go before the console.
    output_.Reset();
    input_.Reset();
    FreeConsole();
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool Ok() const { return ok_; }
  DWORD InitialMode() const { return initialMode_; }

  // Clears the buffer, types `typed` ahead (a carriage return is the Enter key), runs
  // huesway-fade.exe with arguments, waits for it and reads the buffer.
  ConsoleRun Start(const std::wstring& arguments, const std::wstring& typed = L"") {
    ConsoleRun run;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output_.Get(), &info);
    const DWORD width = static_cast<DWORD>(info.dwSize.X);
    constexpr SHORT kRows = 4;
    DWORD done = 0;
    FillConsoleOutputCharacterW(output_.Get(), L' ', width * kRows, {0, 0}, &done);
    FillConsoleOutputAttribute(output_.Get(), kPlain, width * kRows, {0, 0}, &done);
    SetConsoleTextAttribute(output_.Get(), kPlain);
    SetConsoleCursorPosition(output_.Get(), {0, 0});

    FlushConsoleInputBuffer(input_.Get());
    std::vector<INPUT_RECORD> keys;
    for (const wchar_t ch : typed) {
      for (const BOOL down : {TRUE, FALSE}) {
        INPUT_RECORD key{};
        key.EventType = KEY_EVENT;
        key.Event.KeyEvent.bKeyDown = down;
        key.Event.KeyEvent.wRepeatCount = 1;
        key.Event.KeyEvent.wVirtualKeyCode = ch == L'\r' ? VK_RETURN : 0;
        key.Event.KeyEvent.uChar.UnicodeChar = ch;
        keys.push_back(key);
      }
    }
    DWORD typedCount = 0;
    if (!keys.empty())
      WriteConsoleInputW(input_.Get(), keys.data(), static_cast<DWORD>(keys.size()), &typedCount);

    PROCESS_INFORMATION process{};
    if (!huesway::test::StartProcess(huesway::win::FromWide(L"\"" + ProgramPath() + L"\" " + arguments),
                                     process)) {
      ADD_FAILURE() << "cannot start huesway-fade.exe, error " << GetLastError();
      return run;
    }
    const huesway::win::File thread(process.hThread);
    const huesway::win::File started(process.hProcess);
    // A program that waits for ever for input it does not see is stopped, not waited on.
    if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT) {
      ADD_FAILURE() << "huesway-fade.exe did not end within 10 s";
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 5000);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);

    GetConsoleMode(output_.Get(), &run.modeAfter);
    for (SHORT y = 0; y < kRows; ++y) {
      std::wstring text(width, L'\0');
      std::vector<WORD> attributes(width);
      DWORD read = 0;
      ReadConsoleOutputCharacterW(output_.Get(), text.data(), width, {0, y}, &read);
      text.resize(read);
      ReadConsoleOutputAttribute(output_.Get(), attributes.data(), width, {0, y}, &read);
      std::vector<Cell> row;
      for (std::size_t x = 0; x < text.size() && x < read; ++x) row.push_back({text[x], attributes[x]});
      text.erase(text.find_last_not_of(L' ') + 1);
      run.rows.push_back(text);
      run.cells.push_back(row);
    }
    return run;
  }

  static constexpr WORD kPlain = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

 private:
  bool ok_ = false;
  huesway::win::File output_;
  huesway::win::File input_;
  DWORD initialMode_ = 0;
};

std::string Printable(const std::wstring& text) {
  std::string out;
  for (const wchar_t ch : text) {
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else {
      char hex[12];
      std::snprintf(hex, sizeof(hex), "\\u%04X", static_cast<unsigned>(ch));
      out += hex;
    }
  }
  return out;
}

class ConsoleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { console_ = new Console(); }
  static void TearDownTestSuite() {
    delete console_;
    console_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(console_->Ok()) << "no console, error " << GetLastError(); }
  static Console* console_;
};

Console* ConsoleTest::console_ = nullptr;

TEST_F(ConsoleTest, TextOutsideTheCodePageShowsAsItself) {
  // The markup of each format carries the characters themselves: é (U+00E9, in code page 437
  // as a single byte but as two in UTF-8) and an emoji (a surrogate pair, in no code page).
  struct Case {
    const wchar_t* arguments;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"--format bbcode \"\u00E9\"", L"[color=#000000]\u00E9[/color]"},
      {L"--format bbcode \"\U0001F600\"", L"[color=#000000]\U0001F600[/color]"},
      {L"--format bbcode \"\u00E9\U0001F600\"",
       L"[color=#000000]\u00E9[/color][color=#000000]\U0001F600[/color]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.arguments));
    const ConsoleRun run = console_->Start(c.arguments);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_FALSE(run.rows.empty());
    EXPECT_EQ(Printable(run.rows[0]), Printable(c.expected));
    EXPECT_EQ(Printable(run.rows[1]), "") << "one line end, and nothing after it";
  }
}

TEST_F(ConsoleTest, TextTypedOnTheConsoleIsReadAsItself) {
  // Typed, Enter, then Ctrl+Z and Enter to end the input; the console echoes what is typed, so
  // the markup is looked for on every row.
  const ConsoleRun run = console_->Start(L"--format bbcode", L"\u00E9\U0001F600\r\x1A\r");
  EXPECT_EQ(run.exitCode, 0u);
  const std::wstring expected = L"[color=#000000]\u00E9[/color][color=#000000]\U0001F600[/color]";
  std::string shown;
  bool found = false;
  for (const std::wstring& row : run.rows) {
    shown += Printable(row) + " | ";
    found = found || row == expected;
  }
  EXPECT_TRUE(found) << shown;
}

TEST_F(ConsoleTest, MessagesOnStandardErrorShowEveryCharacterToo) {
  const ConsoleRun run = console_->Start(L"--preset \"Gr\u00FCn\U0001F600\" x");
  EXPECT_EQ(run.exitCode, 2u);
  ASSERT_FALSE(run.rows.empty());
  EXPECT_NE(run.rows[0].find(L"unknown preset \"Gr\u00FCn\U0001F600\""), std::wstring::npos)
      << Printable(run.rows[0]);
}

TEST_F(ConsoleTest, HelpForEveryWayOfAskingOnWindows) {
  const ConsoleRun reference = console_->Start(L"--help");
  ASSERT_FALSE(reference.rows.empty());
  EXPECT_EQ(Printable(reference.rows[0]).rfind("Usage: huesway-fade", 0), 0u) << Printable(reference.rows[0]);
  for (const wchar_t* asking : {L"-h", L"/?"}) {
    SCOPED_TRACE(Printable(asking));
    const ConsoleRun run = console_->Start(asking);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.rows, reference.rows);
  }
}

// Whether this console carries out the escape sequences written to it once the mode asks for
// it: measured by writing one in that mode and reading the buffer back. Windows 10's console does;
// Wine 8's takes the mode and shows the sequence as text.
bool ConsoleCarriesOutEscapes() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  GetConsoleMode(output, &mode);
  if (!SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  SetConsoleCursorPosition(output, {0, 0});
  const std::wstring probe = L"\x1b[31mX\x1b[0m";
  DWORD written = 0;
  WriteConsoleW(output, probe.c_str(), static_cast<DWORD>(probe.size()), &written, nullptr);
  SetConsoleMode(output, mode);
  wchar_t first = 0;
  DWORD read = 0;
  ReadConsoleOutputCharacterW(output, &first, 1, {0, 0}, &read);
  return read == 1 && first == L'X';
}

TEST_F(ConsoleTest, TheSwitchLastsAsLongAsTheScopeAndPutsTheModeBack) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD before = 0;
  ASSERT_TRUE(GetConsoleMode(output, &before));
  ASSERT_EQ(before & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
  {
    const huesway::TerminalEscapes escapes;
    DWORD during = 0;
    GetConsoleMode(output, &during);
    if (escapes.Refused()) {
      EXPECT_EQ(during, before);
    } else {
      EXPECT_EQ(during, before | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
  }
  DWORD after = 0;
  GetConsoleMode(output, &after);
  EXPECT_EQ(after, before);
}

TEST_F(ConsoleTest, AnsiFormatOnAConsoleIsCarriedOutOrWrittenAsAsked) {
  // One letter in each pure colour: all three stops the same.
  struct Case {
    const wchar_t* arguments;
    wchar_t letter;
    const wchar_t* escape;
    WORD colourBits;
  };
  const Case cases[] = {
      {L"--format ansi --stops 255,0,0,255,0,0,255,0,0 R", L'R', L"\x1b[38;2;255;0;0mR\x1b[0m",
       FOREGROUND_RED},
      {L"--format ansi --stops 0,255,0,0,255,0,0,255,0 G", L'G', L"\x1b[38;2;0;255;0mG\x1b[0m",
       FOREGROUND_GREEN},
      {L"--format ansi --stops 0,0,255,0,0,255,0,0,255 B", L'B', L"\x1b[38;2;0;0;255mB\x1b[0m",
       FOREGROUND_BLUE},
  };
  const bool carriedOut = ConsoleCarriesOutEscapes();
  std::printf("this console %s\n",
              carriedOut ? "carries out escape sequences" : "shows escape sequences as text");
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.arguments));
    const ConsoleRun run = console_->Start(c.arguments);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.modeAfter, console_->InitialMode()) << "the console's mode is put back";
    ASSERT_GE(run.cells.size(), 2u);
    if (carriedOut) {
      EXPECT_EQ(Printable(run.rows[0]), Printable(std::wstring(1, c.letter)));
      ASSERT_FALSE(run.cells[0].empty());
      constexpr WORD kColourBits = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
      EXPECT_EQ(run.cells[0][0].attributes & kColourBits, c.colourBits) << run.cells[0][0].attributes;
    } else {
      // The mode was taken, so no refusal is reported: the escapes were written whole, as asked.
      EXPECT_EQ(Printable(run.rows[0]), Printable(c.escape));
      EXPECT_EQ(Printable(run.rows[1]), "");
    }
  }
}

TEST_F(ConsoleTest, PlainFormatsLeaveTheModeAlone) {
  const ConsoleRun run = console_->Start(L"--format span x");
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.modeAfter, console_->InitialMode());
  EXPECT_EQ(run.modeAfter & ENABLE_VIRTUAL_TERMINAL_PROCESSING, 0u);
}

}  // namespace
