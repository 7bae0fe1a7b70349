#pragma once
// What the control does with an error that reaches one of its entry points (a window
// message, a COM method): nothing may unwind into the host's or the system's frames. The
// first such error of the process goes to the debugger output; later ones are only counted
// out, so that a failure that repeats every frame does not flood the log.

#include <windows.h>

#include <exception>

namespace quorlin::control {

// Logs the error under way (called from a catch block) once per process.
void ReportFailure(const char* where) noexcept;

// The result a COM method gives for the error under way: E_OUTOFMEMORY or E_FAIL.
HRESULT FailureResult(const char* where) noexcept;

}  // namespace quorlin::control
