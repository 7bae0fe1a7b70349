// A small child for the Windows tests: does one thing of the module's, chosen by its
// arguments, and exits with 0 (2 for arguments it does not know).
//   probe log plain|empty|zero    writes a fixed text through the logger
//   probe shellopen TARGET        opens TARGET through the shell helper
//   probe record FILE TEXT        writes TEXT into FILE (a protocol handler for the tests)
//   probe holdlib PATH [MARKER]   loads the library at PATH and keeps it for a minute; makes
//                                 the file MARKER once it is loaded
#include <windows.h>

#include <cstring>
#include <string>

#include "saver/base/Logger.h"
#include "saver/base/ShellOpen.h"

int main(int argc, char** argv) {
    using quorlin::TLogger;
    const std::string command = argc > 1 ? argv[1] : "";
    const std::string which = argc > 2 ? argv[2] : "";
    if (command == "log" && which == "plain") {
        TLogger::Log("Screenshot failed: 'wide' is not a valid integer value");
    } else if (command == "log" && which == "empty") {
        TLogger::Log("");
    } else if (command == "log" && which == "zero") {
        TLogger::Log(std::string("before\0after", 12));
    } else if (command == "shellopen" && argc > 2) {
        quorlin::ShellOpen(which);
    } else if (command == "record" && argc > 3) {
        // A stand-in protocol handler: writes what it was given into the file.
        HANDLE file = CreateFileA(which.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 3;
        DWORD written = 0;
        WriteFile(file, argv[3], static_cast<DWORD>(strlen(argv[3])), &written, nullptr);
        CloseHandle(file);
    } else if (command == "holdlib" && argc > 2) {
        if (!LoadLibraryA(which.c_str())) return 3;
        // Tells the waiting test that the library is loaded now.
        if (argc > 3) CloseHandle(CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        Sleep(60000);
    } else {
        return 2;
    }
    return 0;
}
