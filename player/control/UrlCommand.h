#pragma once
// What the control makes of a URL that its movie asks to open. A movie talks to its
// container through URLs of the FSCommand: scheme (any letter case): the rest of the URL
// is the command, the request's target its arguments, and the container hears them as
// the FSCommand event. The control opens no other URL: a screen saver, or a form that
// did not ask for it, must not start a browser. Those requests are dropped.

#include <optional>
#include <string>

#include "player/avm1/UrlRequest.h"

namespace quorlin::control {

struct TFsCommand {
    std::wstring Command;
    std::wstring Args;
};

// The command a request carries, or nothing for a URL of any other kind. The movie's
// text is UTF-8; bytes that are not become U+FFFD.
std::optional<TFsCommand> FsCommandOf(const avm1::TUrlRequest& request);

}  // namespace quorlin::control
