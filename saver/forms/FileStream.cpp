/*
 * Wraps a Win32 file handle as a stream. The constructor opens or creates the file and throws
 * EStreamError with the system's message on failure, and the destructor closes the handle. Read
 * and Write work in DWORD-sized pieces until the count is moved or a call moves nothing, and they
 * return the bytes actually moved. Seek maps the origin onto SetFilePointerEx. SetSize is built on
 * Seek, so it moves the file pointer and then puts it back.
 */
#include "saver/forms/FileStream.h"

#include <limits>

namespace quorlin {

namespace {

// Asks the system for the text of the error code in a buffer it allocates, which LocalFree
// releases. When no text comes back, the reason is "error " followed by the number. Trailing
// newlines, carriage returns and blanks are cut from the system text.
std::string SystemReason(DWORD error) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string reason = length ? std::string(text, length) : "error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ')) reason.pop_back();
    return reason;
}

// ReadFile and WriteFile move at most a DWORD at a time.
DWORD Chunk(size_t count) {
    // Example: with 5 GiB left, the first call moves at most 4294967295 bytes and the loop in Read
    // or Write asks for the rest.
    return static_cast<DWORD>(count > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max() : count);
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : FFileName(fileName) {
    // fmCreate and fmOpenReadWrite keep both read and write access. fmCreate also uses
    // CREATE_ALWAYS, while every other mode needs an existing file.
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
        case TFileMode::fmCreate: disposition = CREATE_ALWAYS; break;
        case TFileMode::fmOpenRead: access = GENERIC_READ; break;
        case TFileMode::fmOpenWrite: access = GENERIC_WRITE; break;
        case TFileMode::fmOpenReadWrite: break;
    }
    // Only a read-only stream lets other opens read the file meanwhile; any other mode shares
    // nothing.
    const DWORD share = mode == TFileMode::fmOpenRead ? FILE_SHARE_READ : 0;
    FHandle = CreateFileA(fileName.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (FHandle == INVALID_HANDLE_VALUE) {
        const std::string verb = mode == TFileMode::fmCreate ? "Cannot create file " : "Cannot open file ";
        // The code is read right after the failing call, before other work can change it.
        const DWORD error = GetLastError();
        throw EStreamError(verb + fileName, SystemReason(error));
    }
}

TFileStream::~TFileStream() { CloseHandle(FHandle); }

size_t TFileStream::Read(void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        DWORD moved = 0;
        // A failed call and a read of zero bytes at end of file both stop the loop. The result is
        // then less than count, and that is the only sign of a short read.
        if (!ReadFile(FHandle, static_cast<char*>(buffer) + done, Chunk(count - done), &moved, nullptr) || moved == 0) break;
        done += moved;
    }
    return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        DWORD moved = 0;
        // As in Read, a failure or a write that moves nothing ends the loop with the partial
        // count.
        if (!WriteFile(FHandle, static_cast<const char*>(buffer) + done, Chunk(count - done), &moved, nullptr) ||
            moved == 0) {
            break;
        }
        done += moved;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    const DWORD method = origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                         : origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                            : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // On success, position holds the new absolute offset, which Seek returns. A move the system
    // refuses throws with the system reason.
    if (!SetFilePointerEx(FHandle, distance, &position, method)) {
        throw EStreamError("Seek outside the file " + FFileName + ". " + SystemReason(GetLastError()));
    }
    return position.QuadPart;
}

void TFileStream::SetSize(int64_t size) {
    const int64_t position = Seek(0, TSeekOrigin::soCurrent);
    Seek(size, TSeekOrigin::soBeginning);
    const bool ok = SetEndOfFile(FHandle);
    // The error is saved before the seek back, which would overwrite it.
    const DWORD error = GetLastError();
    // The old position is restored but clamped to the new size: a stream at 100 that is truncated
    // to 40 ends at 40.
    Seek(position < size ? position : size, TSeekOrigin::soBeginning);
    if (!ok) throw EStreamError("Cannot change the size of file " + FFileName + ". " + SystemReason(error));
}

}  // namespace quorlin
