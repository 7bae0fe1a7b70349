// The saver's portable parsers; the first byte picks one and the rest is its text:
//   0 the command line: split, then the run mode, the preview window and the named options
//   1 the integer conversions, each checked against its Try form
//   2 colour text, checked to read back from the text it formats
//   3 the variable string: the settings' stored values (one a line) joined into it, then
//     read as the movie reads it
//   4 the form description
// Each parser either gives a result or raises its own error, never anything else.

#include "player/runtime/FlashVars.h"
#include "saver/forms/FormDescription.h"
#include "saver/settings/ColorText.h"
#include "saver/settings/Config.h"
#include "saver/base/CommandLine.h"
#include "saver/base/Param.h"
#include "saver/base/RunMode.h"

#include <cstdio>
#include <cstdlib>

using namespace quorlin;

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CommandLine(const std::string& text) {
    const std::vector<std::string> arguments = SplitCommandLine(text);
    for (size_t i = 1; i < arguments.size(); ++i) Check(!arguments[i].empty(), "an empty argument");
    ParseSaverMode(arguments);
    ParsePreviewParent(arguments);
    try {
        const TParams params(std::vector<std::string>(arguments.begin() + std::min<size_t>(1, arguments.size()),
                                                      arguments.end()));
        params.GetIntegerDef("width", 0);
        params.GetStringDef("shot", "");
    } catch (const Exception&) {
    }
}

void Integers(const std::string& text) {
    int32_t value32 = 0;
    const bool valid32 = TryStrToInt(text, value32);
    try {
        const int32_t value = StrToInt(text);
        Check(valid32 && value == value32, "StrToInt takes what TryStrToInt refuses");
    } catch (const EConvertError&) {
        Check(!valid32, "StrToInt refuses what TryStrToInt takes");
    }
    int64_t value64 = 0;
    const bool valid64 = TryStrToInt64(text, value64);
    try {
        const int64_t value = StrToInt64(text);
        Check(valid64 && value == value64, "StrToInt64 takes what TryStrToInt64 refuses");
    } catch (const EConvertError&) {
        Check(!valid64, "StrToInt64 refuses what TryStrToInt64 takes");
    }
}

void Color(const std::string& text) {
    TColorRef color = 0;
    if (!ParseColor(text, color)) return;
    TColorRef again = 0;
    Check(ParseColor(FormatColor(color), again) && again == (color & 0xFFFFFF), "a formatted colour reads back otherwise");
}

void VariableString(const std::string& text) {
    TConfig config;
    size_t start = 0;
    for (const auto& feature : config.Features) {
        const size_t end = std::min(text.find('\n', start), text.size());
        feature->SetStoredValue(text.substr(start, end - start));
        start = std::min(end + 1, text.size());
    }
    config.GetBackgroundColor();
    const runtime::TVariables variables = runtime::ParseFlashVars(config.GetFlashVars());
    Check(!variables.empty() && variables.back() == std::pair<std::string, std::string>{"end_param", "value"},
          "the variable string lost its closing pair");
    runtime::ParseFlashVars(text);
}

void FormDescription(const std::string& text) {
    try {
        ParseFormDescription(text);
    } catch (const Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
        case 0: CommandLine(text); break;
        case 1: Integers(text); break;
        case 2: Color(text); break;
        case 3: VariableString(text); break;
        default: FormDescription(text); break;
    }
    return 0;
}
