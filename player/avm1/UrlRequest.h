#pragma once
// A URL that a movie asks its player to open (getURL, in its fixed and its stack form).
// The machine opens nothing itself: it hands every request to its host, which decides
// what opening means there (a browser window, a command to the container, or nothing).
// Without a host for them, requests are logged once and dropped.

#include <functional>
#include <string>

namespace quorlin::avm1 {

struct TUrlRequest {
    std::string Url;     // as the movie gave it, scheme and all
    std::string Target;  // a window or frame name, a level or clip path, or empty

    bool operator==(const TUrlRequest&) const = default;
};

// Called while the movie's script runs: a host that reacts by driving the player
// (a goto, a new movie) must queue the request and act on it after the frame.
using TUrlRequestSink = std::function<void(const TUrlRequest&)>;

}  // namespace quorlin::avm1
