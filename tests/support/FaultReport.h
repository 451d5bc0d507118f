// A fault in a suite that runs text through the platform's shaping is reported at once and ends
// the process with a failure, instead of waiting for Wine's debugger to attach.
#pragma once

#include <windows.h>

#include <cstdio>

namespace huesway::test {

inline LONG WINAPI ReportFault(EXCEPTION_POINTERS* fault) {
  std::printf("unhandled exception %08lx at %p: the process ends\n",
              static_cast<unsigned long>(fault->ExceptionRecord->ExceptionCode),
              fault->ExceptionRecord->ExceptionAddress);
  // The frames of this program below the fault, for addr2line.
  void* frames[48]{};
  const USHORT count = RtlCaptureStackBackTrace(0, 48, frames, nullptr);
  const auto base = reinterpret_cast<char*>(GetModuleHandleW(nullptr));
  for (USHORT i = 0; i < count; ++i) {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(frames[i]), &module);
    if (module == GetModuleHandleW(nullptr))
      std::printf("  at +0x%llx\n", static_cast<unsigned long long>(static_cast<char*>(frames[i]) - base));
  }
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Installed by a suite with a static object of this type.
struct FaultReport {
  FaultReport() { SetUnhandledExceptionFilter(ReportFault); }
};

}  // namespace huesway::test
