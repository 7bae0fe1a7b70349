/*
 * Reports an exception that reaches an entry point and turns it into an HRESULT. Both functions
 * rethrow the exception under way to tell its kind, so they must run inside a catch block.
 */
#include "player/control/Failure.h"

#include <atomic>
#include <new>
#include <string>

namespace quorlin::control {

namespace {

std::atomic<bool> gReported{false};

}  // namespace

void ReportFailure(const char* where) noexcept {
    // The atomic exchange lets exactly one call per process, on any thread, write the line.
    if (gReported.exchange(true)) return;
    try {
        std::string text = std::string("Player: ") + where + " failed: ";
        try {
            throw;
        } catch (const std::bad_alloc&) {
            text += "out of memory";
        } catch (const std::exception& error) {
            text += error.what();
        } catch (...) {
            text += "unknown error";
        }
        OutputDebugStringA(text.c_str());
    } catch (...) {
        // No memory even for the line: the failure stays unlogged.
    }
}

HRESULT FailureResult(const char* where) noexcept {
    ReportFailure(where);
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace quorlin::control
