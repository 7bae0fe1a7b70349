#pragma once
// Loads that scripts start: LoadVars and XML's load, sendAndLoad and send. Only local
// files are read, from the host's store of them (LocalStore.h) by their path relative to
// the movie; a URL with a scheme (http:, file:, ...), an absolute path or one that climbs
// out with .. fails, as does any load when the host gave no store. Data never arrives
// during the call that asked for it: DeliverLoads, which the host calls between frames,
// hands each target's onData the file's text, or undefined when the load failed (the
// default onData then calls onLoad(false)).

#include "player/avm1/Value.h"

#include <optional>
#include <string>

namespace quorlin::avm1 {

class TMachine;

// On a class's prototype: the default onData, which hands what arrived to the method named
// intake ("decode", "parseXML"), marks the object loaded and calls onLoad(true), or calls
// onLoad(false) when nothing arrived; an onLoad that does nothing; and load(url),
// sendAndLoad(url, target), send(url), getBytesLoaded(), getBytesTotal() and
// addRequestHeader().
void InstallLoadMethods(TMachine& m, TObject* proto, const char* intake);

// Starts a load for target, whose onData DeliverLoads calls; false, and nothing started,
// for a target that is no object, a missing or empty URL, or when too many wait.
bool QueueLoad(TMachine& m, const TValue& target, const TValue& url);

// Sets the target's loaded, a name that for-in and LoadVars.toString do not list.
void SetLoaded(TMachine& m, const TValue& target, bool loaded);

// Answers every load started before the call; loads that the answers start wait for the
// next call, as do those left when the frame's budget runs out. A failing handler is
// logged and the others still run.
void DeliverLoads(TMachine& m);

// The path in the host's files that url names, without its query and fragment; nothing
// for a URL that is not a local relative path.
std::optional<std::string> LocalLoadPath(const std::string& url);

}  // namespace quorlin::avm1
