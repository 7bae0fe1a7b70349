#include "player/control/UrlCommand.h"

#include <windows.h>

namespace quorlin::control {

namespace {

constexpr char kScheme[] = "fscommand:";
constexpr size_t kSchemeLength = sizeof kScheme - 1;

bool StartsWithScheme(const std::string& url) {
    if (url.size() < kSchemeLength) return false;
    for (size_t i = 0; i < kSchemeLength; ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

}  // namespace

std::optional<TFsCommand> FsCommandOf(const avm1::TUrlRequest& request) {
    if (!StartsWithScheme(request.Url)) return std::nullopt;
    return TFsCommand{Wide(request.Url.substr(kSchemeLength)), Wide(request.Target)};
}

}  // namespace quorlin::control
