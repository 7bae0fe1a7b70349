#pragma once
// The shared objects of a machine as its host sees them: a movie that never calls
// flush still has its data written when the host is done with it, as when the player
// closes.

namespace quorlin::avm1 {

class TMachine;

// Writes the data of every shared object that getLocal gave out to the store. Never
// throws: a failure is logged, the other objects are still written.
void FlushSharedObjects(TMachine& m) noexcept;

}  // namespace quorlin::avm1
