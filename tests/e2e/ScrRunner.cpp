/*
 * Builds shell command lines that run qtool.exe through scripts/wine-run for the architecture that
 * WinArch picks, runs them with popen and turns qtool's text output into results. RunScr runs the
 * module with qtool's run command and parses the prefixed report lines into a TScrRun.
 * ClassesRootValue, QTool and ApplicationWindow run qtool's other commands. THkcuValue reads a
 * value once in its constructor and writes it back through QTool in its destructor. Every piece of
 * text put on a command line passes through ShellQuote.
 */
#include "tests/e2e/ScrRunner.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace quorlin::e2e {

namespace {

// Wraps the text in single quotes and turns each embedded quote into close, escaped quote, reopen,
// so it's becomes 'it'\''s' and the shell passes every character unchanged.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

// Only a backslash followed by n becomes a newline; any other backslash, including one at the very
// end, is kept as it is, so "a\nb" yields two lines.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Lines with an unknown prefix are ignored, and std::stoi throws on a malformed number. Finished
// is set only by the "exit: " line. A dialog's title runs up to the first '|' and its text follows
// it; with no bar the whole rest is the title and the text is empty.
void ParseLine(const std::string& line, TScrRun& run) {
    auto value = [&](const char* prefix) { return line.substr(std::string(prefix).size()); };
    if (line.rfind("after-destroy: ", 0) == 0) {
        run.AfterDestroyMs = std::stoi(value("after-destroy: "));
    } else if (line.rfind("exit: ", 0) == 0) {
        run.ExitCode = std::stoi(value("exit: "));
        run.Finished = true;
    } else if (line.rfind("debug: ", 0) == 0) {
        run.DebugOutput.push_back(Unescape(value("debug: ")));
    } else if (line.rfind("dialog: ", 0) == 0) {
        const std::string rest = value("dialog: ");
        const size_t bar = rest.find('|');
        run.Dialogs.push_back({rest.substr(0, bar), bar == std::string::npos ? "" : Unescape(rest.substr(bar + 1))});
    }
}

// The standard output of a command, its standard error in the file given.
std::string Output(const std::string& command, const std::string& errorFile) {
    std::string output;
    // Only standard output comes back through the pipe; standard error goes to the file, where
    // RunQtool reads it after each attempt.
    FILE* pipe = popen((command + " 2>" + ShellQuote(errorFile)).c_str(), "r");
    if (!pipe) return output;
    std::array<char, 4096> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    pclose(pipe);
    return output;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// qtool's report of a run. qtool always reports one when it runs at all; a start in which
// Wine ran nothing (it happens now and then as a prefix's wineserver comes and goes) is
// tried once more, and what Wine said is kept for the failure message.
std::string RunQtool(const std::string& command) {
    // The process id in the name keeps suite processes that run side by side from sharing one
    // error file.
    const std::string errorFile = std::filesystem::temp_directory_path() /
                                  ("quorlin-e2e-wine-" + std::to_string(getpid()) + ".txt");
    std::string output, said;
    // There are at most two attempts, and a second runs only when the first printed nothing; said
    // always holds the error text of the last attempt.
    for (int attempt = 0; attempt < 2 && output.empty(); ++attempt) {
        if (attempt > 0) std::cerr << "Wine ran nothing (" << said << "); starting it once more\n";
        output = Output(command, errorFile);
        said = FileText(errorFile);
    }
    std::filesystem::remove(errorFile);
    // When both attempts printed nothing, Wine's error text becomes the raw output, so failure
    // messages that print RawOutput show it.
    return output.empty() ? said : output;
}

}  // namespace

const std::string& WinArch() {
    // The environment is read once, on the first call. An unset or empty variable gives win32, and
    // any other value is used as it stands.
    static const std::string arch = [] {
        const char* named = std::getenv("QUORLIN_E2E_ARCH");
        return std::string(named && *named ? named : "win32");
    }();
    return arch;
}

std::string WinBuildDir() {
    // Only "win64" selects the win64 folder; any other architecture name uses build/win.
    return std::string(QUORLIN_BUILD_DIR) + (WinArch() == "win64" ? "/win64" : "/win");
}

std::string WineRunCommand() {
    return ShellQuote(std::string(QUORLIN_SOURCE_DIR) + "/scripts/wine-run") + " --arch " + ShellQuote(WinArch());
}

std::string WinePath(const std::string& linuxPath) {
    // Every slash becomes a backslash, so /tmp/a b turns into Z:\tmp\a b; the path must be
    // absolute for the drive letter to fit.
    std::string path = "Z:" + linuxPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// A line "value: " with nothing after it gives an empty string, a present key with an empty
// default value. Empty output, a failed popen or any other first text gives std::nullopt. Only
// trailing CR and LF are stripped.
std::optional<std::string> ClassesRootValue(const std::string& key) {
    const std::string command = WineRunCommand() + ' ' + ShellQuote(WinBuildDir() + "/qtool.exe") + " regvalue " +
                                ShellQuote(key) + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    const std::string prefix = "value: ";
    if (output.rfind(prefix, 0) != 0) return std::nullopt;
    return output.substr(prefix.size());
}

// The result is empty when qtool printed nothing or popen failed. A CR at the end of each line is
// dropped.
std::vector<std::string> QTool(const std::vector<std::string>& arguments) {
    std::string command = WineRunCommand() + ' ' + ShellQuote(WinBuildDir() + "/qtool.exe");
    for (const std::string& argument : arguments) command += ' ' + ShellQuote(argument);
    command += " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
        pclose(pipe);
    }
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::optional<TAppWindow> ApplicationWindow() {
    const std::vector<std::string> lines = QTool({"appwindow"});
    if (lines.empty()) return std::nullopt;
    TAppWindow window;
    char title[128] = {};
    // The first line must give a hex style and a title of up to 127 characters: "appwindow: 80
    // quorlin" yields ExStyle 0x80 and Title "quorlin". A line with no title gives std::nullopt.
    if (sscanf(lines.front().c_str(), "appwindow: %lx %127[^\n]", &window.ExStyle, title) != 2) return std::nullopt;
    window.Title = title;
    return window;
}

THkcuValue::THkcuValue(std::string key, std::string name) : FKey(std::move(key)), FName(std::move(name)) {
    const auto lines = QTool({"hkcu", "get", FKey, FName});
    // The first line qtool prints is kept as it is, or "missing" when qtool printed nothing. The
    // destructor decides by this text.
    FSaved = lines.empty() ? "missing" : lines.front();
}

// The saved prefix picks the matching setter. Any other saved text, "missing" among them, deletes
// the value.
THkcuValue::~THkcuValue() {
    if (FSaved.rfind("sz: ", 0) == 0) SetString(FSaved.substr(4));
    else if (FSaved.rfind("dword: ", 0) == 0) SetDword(static_cast<uint32_t>(std::stoul(FSaved.substr(7))));
    else if (FSaved.rfind("binary:", 0) == 0) {
        std::vector<uint8_t> bytes;
        // The saved prefix "binary:" has no space, so the parsed text begins at the blank, which
        // hex extraction skips: "binary: 01 FF" gives {0x01, 0xFF}.
        std::istringstream hex(FSaved.substr(7));
        // Reading stops at the first token that is not hex.
        for (unsigned byte = 0; hex >> std::hex >> byte;) bytes.push_back(static_cast<uint8_t>(byte));
        SetBinary(bytes);
    } else Delete();
}

void THkcuValue::SetString(const std::string& value) { QTool({"hkcu", "set", FKey, FName, "sz", value}); }

void THkcuValue::SetDword(uint32_t value) { QTool({"hkcu", "set", FKey, FName, "dword", std::to_string(value)}); }

void THkcuValue::SetBinary(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> arguments = {"hkcu", "set", FKey, FName, "binary"};
    for (uint8_t byte : bytes) {
        char text[4];
        // Each byte becomes its own argument of two upper-case hex digits, 0x0A giving "0A".
        snprintf(text, sizeof text, "%02X", byte);
        arguments.push_back(text);
    }
    QTool(arguments);
}

void THkcuValue::Delete() { QTool({"hkcu", "delete", FKey, FName}); }

TScrRun RunScr(const std::vector<std::string>& arguments, const TScrOptions& options) {
    std::ostringstream command;
    // The cd runs before wine-run, so the child starts in that folder.
    if (!options.WorkingDir.empty()) command << "cd " << ShellQuote(options.WorkingDir) << " && ";
    command << WineRunCommand() << ' ' << ShellQuote(WinBuildDir() + "/qtool.exe") << " run --timeout " << options.TimeoutMs;
    if (options.TestWindow) command << " --window";
    if (!options.WindowInfoFile.empty()) command << " --window-info " << ShellQuote(WinePath(options.WindowInfoFile));
    if (options.DestroyWindowAfterMs > 0) command << " --destroy-window-after " << options.DestroyWindowAfterMs;
    const std::string program = options.Program.empty() ? WinBuildDir() + "/quorlin.scr" : options.Program;
    // WindowsProgram is passed as given. Otherwise Program, or the built module, is turned into
    // its Z: path. Everything after "--" goes to the module.
    command << " -- " << ShellQuote(options.WindowsProgram.empty() ? WinePath(program) : options.WindowsProgram);
    for (const std::string& argument : arguments) command << ' ' << ShellQuote(argument);

    TScrRun run;
    run.RawOutput = RunQtool(command.str());
    // A report with no "exit: " line leaves Finished false and ExitCode at -1.
    std::istringstream lines(run.RawOutput);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ParseLine(line, run);
    }
    return run;
}

}  // namespace quorlin::e2e
