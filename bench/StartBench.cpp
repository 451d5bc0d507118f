// The program's start against its floor, under Wine: each started in turn, in one run, and timed
// from CreateProcess to its window shown, painted and idle; the working set of each then; and the
// program's working set with the longest markup in its box against the empty box.
//   start-bench [--start_rounds=N] [--start_program=EXE] [BENCHMARK-FLAGS...]
// N rounds (default 15; 1 when --benchmark_min_time asks for less than a tenth of a second) give
// the medians that the counters report. EXE (a Windows path) is another build of the program to
// measure against the same floor, e.g. the landed one.
#include <windows.h>

#include <psapi.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FadeSettings.h"
#include "FadeText.h"

namespace {

constexpr DWORD kPatience = 30000;
constexpr double kMegabyte = 1024.0 * 1024.0;

std::wstring BesideThisProgram(const wchar_t* relative) {
  wchar_t own[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  std::wstring path = own;
  path.erase(path.find_last_of(L"\\/") + 1);
  path += relative;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

std::wstring g_program;

const std::wstring& ProgramPath() {
  if (g_program.empty()) g_program = BesideThisProgram(HUESWAY_START_PROGRAM);
  return g_program;
}

const std::wstring& FloorPath() {
  static const std::wstring path = BesideThisProgram(HUESWAY_START_FLOOR);
  return path;
}

double Now() {
  LARGE_INTEGER count;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The names of the DLLs an executable imports, upper-cased, read from its import directory.
std::optional<std::set<std::string>> ImportedDlls(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<char> bytes(static_cast<std::size_t>(GetFileSize(file, nullptr)));
  DWORD read = 0;
  const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  if (!ok || read != bytes.size() || bytes.size() < sizeof(IMAGE_DOS_HEADER)) return std::nullopt;
  const auto at = [&](std::size_t offset, std::size_t size) -> const char* {
    return offset + size <= bytes.size() ? bytes.data() + offset : nullptr;
  };
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof(dos));
  const char* headersAt = at(static_cast<std::size_t>(dos.e_lfanew), sizeof(IMAGE_NT_HEADERS64));
  if (!headersAt) return std::nullopt;
  IMAGE_NT_HEADERS64 headers;
  std::memcpy(&headers, headersAt, sizeof(headers));
  if (headers.Signature != IMAGE_NT_SIGNATURE ||
      headers.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
    return std::nullopt;
  const std::size_t sectionsAt = static_cast<std::size_t>(dos.e_lfanew) +
                                 offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                                 headers.FileHeader.SizeOfOptionalHeader;
  // A relative virtual address as an offset into the file, through the section that holds it.
  const auto fileOffset = [&](DWORD rva) -> std::optional<std::size_t> {
    for (WORD i = 0; i < headers.FileHeader.NumberOfSections; ++i) {
      const char* sectionAt = at(sectionsAt + i * sizeof(IMAGE_SECTION_HEADER), sizeof(IMAGE_SECTION_HEADER));
      if (!sectionAt) return std::nullopt;
      IMAGE_SECTION_HEADER section;
      std::memcpy(&section, sectionAt, sizeof(section));
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
        return rva - section.VirtualAddress + section.PointerToRawData;
    }
    return std::nullopt;
  };
  const DWORD importsRva = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  std::optional<std::size_t> entry = fileOffset(importsRva);
  std::set<std::string> names;
  for (; entry; *entry += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const char* descriptorAt = at(*entry, sizeof(IMAGE_IMPORT_DESCRIPTOR));
    if (!descriptorAt) return std::nullopt;
    IMAGE_IMPORT_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, descriptorAt, sizeof(descriptor));
    if (descriptor.Name == 0) break;
    const std::optional<std::size_t> nameAt = fileOffset(descriptor.Name);
    if (!nameAt) return std::nullopt;
    std::string name;
    for (std::size_t i = *nameAt; i < bytes.size() && bytes[i]; ++i)
      name += static_cast<char>(bytes[i] >= 'a' && bytes[i] <= 'z' ? bytes[i] - 'a' + 'A' : bytes[i]);
    names.insert(name);
  }
  if (!entry) return std::nullopt;
  return names;
}

// Empty when the floor loads the same DLLs as the program; else what differs, as an error.
std::string DifferentImports() {
  const auto program = ImportedDlls(ProgramPath());
  const auto floor = ImportedDlls(FloorPath());
  if (!program || !floor) return "cannot read the import tables of the program and the floor";
  std::string differ;
  for (const std::string& name : *program) {
    if (!floor->count(name)) differ += " " + name + " (the program's only)";
  }
  for (const std::string& name : *floor) {
    if (!program->count(name)) differ += " " + name + " (the floor's only)";
  }
  return differ.empty() ? "" : "the floor does not import the program's DLLs:" + differ;
}

struct Search {
  DWORD process;
  HWND found;
};

// The process's top-level window with a title bar, once it is visible.
HWND ShownWindow(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        auto& wanted = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner != wanted.process || !IsWindowVisible(hwnd) ||
            (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) {
          return TRUE;
        }
        wanted.found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// No part of the window nor of any child waits to be painted.
bool NothingToPaint(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return false;
  bool clean = true;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        if (!GetUpdateRect(child, nullptr, FALSE)) return TRUE;
        *reinterpret_cast<bool*>(data) = false;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&clean));
  return clean;
}

// Painted and idle: nothing to paint anywhere in the window, and its thread has taken a message
// sent to it (so it is back in its loop) with still nothing to paint afterwards.
bool WaitPaintedAndIdle(HANDLE process, HWND window, double deadline) {
  while (Now() < deadline) {
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return false;
    if (NothingToPaint(window)) {
      DWORD_PTR result = 0;
      if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatience, &result) &&
          NothingToPaint(window))
        return true;
    }
    Sleep(1);
  }
  return false;
}

double WorkingSetMegabytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!GetProcessMemoryInfo(process, &counters, sizeof(counters))) return 0.0;
  return static_cast<double>(counters.WorkingSetSize) / kMegabyte;
}

// One started program, ended when this goes.
class Started {
 public:
  explicit Started(const PROCESS_INFORMATION& info) : info_(info) {}
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info_.hProcess, kPatience) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
  }

  // Starts path and waits until its window is painted and idle; error says why it was not.
  static std::unique_ptr<Started> Run(const std::wstring& path, std::string& error) {
    std::unique_ptr<Started> started;
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    const double from = Now();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      error = "cannot start the program (error " + std::to_string(GetLastError()) + ")";
      return started;
    }
    started = std::make_unique<Started>(info);
    const double deadline = from + kPatience / 1000.0;
    WaitForInputIdle(info.hProcess, kPatience);
    while (!started->window && Now() < deadline && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
      started->window = ShownWindow(info.dwProcessId);
      if (!started->window) Sleep(1);
    }
    if (!started->window || !WaitPaintedAndIdle(info.hProcess, started->window, deadline)) {
      error = "the window was not shown, painted and idle in time";
      started.reset();
      return started;
    }
    started->seconds = Now() - from;
    started->megabytes = WorkingSetMegabytes(info.hProcess);
    return started;
  }

  HANDLE Process() const { return info_.hProcess; }

  // The main window; the time from CreateProcess until it was painted and idle; the working
  // set then.
  HWND window = nullptr;
  double seconds = 0.0;
  double megabytes = 0.0;

 private:
  PROCESS_INFORMATION info_;
};

int g_rounds = 15;

// Each round starts the program and the floor, in turns of order so that neither always comes
// first; the reported time is the program's, the counters the medians of both and of the rounds'
// ratios: two starts side by side share the machine's load of the moment, which on a busy
// machine moves both by more than the difference measured.
void BM_StartPaintedAndIdle(benchmark::State& state) {
  if (const std::string differ = DifferentImports(); !differ.empty()) {
    state.SkipWithError(differ.c_str());
    return;
  }
  std::vector<double> programSeconds, floorSeconds, programMegabytes, floorMegabytes;
  int round = 0;
  for (auto _ : state) {
    std::string error;
    for (int turn = 0; turn < 2; ++turn) {
      const bool floor = (turn + round) % 2 == 1;
      const std::unique_ptr<Started> started = Started::Run(floor ? FloorPath() : ProgramPath(), error);
      if (!started) {
        state.SkipWithError((std::string(floor ? "floor: " : "program: ") + error).c_str());
        return;
      }
      (floor ? floorSeconds : programSeconds).push_back(started->seconds);
      (floor ? floorMegabytes : programMegabytes).push_back(started->megabytes);
      if (!floor) state.SetIterationTime(started->seconds);
    }
    ++round;
  }
  std::vector<double> ratios, extra;
  for (std::size_t i = 0; i < programSeconds.size() && i < floorSeconds.size(); ++i) {
    ratios.push_back(programSeconds[i] / floorSeconds[i]);
    extra.push_back(programMegabytes[i] - floorMegabytes[i]);
  }
  state.counters["program_ms"] = Median(programSeconds) * 1000.0;
  state.counters["floor_ms"] = Median(floorSeconds) * 1000.0;
  state.counters["time_ratio"] = Median(ratios);
  state.counters["program_MB"] = Median(programMegabytes);
  state.counters["floor_MB"] = Median(floorMegabytes);
  state.counters["extra_MB"] = Median(extra);
}

// The box's class, as the program registers it.
HWND MarkupBox(HWND window) { return FindWindowExW(window, nullptr, L"HueswayTextView", nullptr); }

// The longest markup Generate makes: the longest input with all three styles.
const std::wstring& LongestMarkup() {
  static const std::wstring markup = [] {
    const std::u16string text(huesway::kMaxFadeTextUnits, u'x');
    const std::u16string made = huesway::FadeText(huesway::kPresets[0].settings, text, {true, true, true});
    return std::wstring(made.begin(), made.end());
  }();
  return markup;
}

// The program started with its box empty, then the longest markup set into the box across the
// processes, as a paste would put it there, and the working set measured again once painted.
void BM_WorkingSetWithLongestMarkup(benchmark::State& state) {
  if (LongestMarkup().size() != huesway::kMaxFadeMarkupLength) {
    state.SkipWithError("the markup is not of the longest length");
    return;
  }
  std::vector<double> empty, full;
  for (auto _ : state) {
    std::string error;
    const std::unique_ptr<Started> started = Started::Run(ProgramPath(), error);
    if (!started) {
      state.SkipWithError(("program: " + error).c_str());
      return;
    }
    HWND box = MarkupBox(started->window);
    if (!box) {
      state.SkipWithError("the program has no markup box");
      return;
    }
    const double from = Now();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(LongestMarkup().c_str()),
                             SMTO_NORMAL, kPatience, &result) ||
        !WaitPaintedAndIdle(started->Process(), started->window, from + kPatience / 1000.0)) {
      state.SkipWithError("the box did not take the markup in time");
      return;
    }
    state.SetIterationTime(Now() - from);
    if (SendMessageW(box, WM_GETTEXTLENGTH, 0, 0) != static_cast<LRESULT>(LongestMarkup().size())) {
      state.SkipWithError("the box does not hold the whole markup");
      return;
    }
    empty.push_back(started->megabytes);
    full.push_back(WorkingSetMegabytes(started->Process()));
  }
  state.counters["empty_MB"] = Median(empty);
  state.counters["full_MB"] = Median(full);
  state.counters["extra_MB"] = Median(full) - Median(empty);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--start_rounds=", 0) == 0) {
      g_rounds = std::max(1, std::atoi(argument.c_str() + 15));
      continue;
    }
    if (argument.rfind("--start_program=", 0) == 0) {
      const std::string path = argument.substr(16);
      g_program.assign(path.begin(), path.end());
      continue;
    }
    // A brief run (run-benchmarks.sh --brief) starts each program once.
    if (argument.rfind("--benchmark_min_time=", 0) == 0 && std::atof(argument.c_str() + 21) < 0.1)
      g_rounds = 1;
    arguments.push_back(argv[i]);
  }
  int count = static_cast<int>(arguments.size());
  benchmark::RegisterBenchmark("BM_StartPaintedAndIdle", BM_StartPaintedAndIdle)
      ->Iterations(g_rounds)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WorkingSetWithLongestMarkup", BM_WorkingSetWithLongestMarkup)
      ->Iterations(std::max(1, g_rounds / 3))
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
