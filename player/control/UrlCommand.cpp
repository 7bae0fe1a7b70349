/*
 * Recognises movie URL requests in the fscommand scheme with a prefix test that ignores ASCII
 * letter case, and splits them into a command and arguments as wide strings.
 */
#include "player/control/UrlCommand.h"

#include <windows.h>

#include "common/text/Utf16.h"

namespace quorlin::control {

namespace {

constexpr char kScheme[] = "fscommand:";
constexpr size_t kSchemeLength = sizeof kScheme - 1;

bool StartsWithScheme(const std::string& url) {
    if (url.size() < kSchemeLength) return false;
    for (size_t i = 0; i < kSchemeLength; ++i) {
        char c = url[i];
        // Only ASCII capitals are folded, so "FSCommand:" and "fscommand:" both match.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<TFsCommand> FsCommandOf(const avm1::TUrlRequest& request) {
    if (!StartsWithScheme(request.Url)) return std::nullopt;
    return TFsCommand{Utf8ToWide(request.Url.substr(kSchemeLength)), Utf8ToWide(request.Target)};
}

}  // namespace quorlin::control
