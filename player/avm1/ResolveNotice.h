#pragma once
// Whether any object has ever been given a property named __resolve, in any case. Until
// one has, a script's member read that finds nothing on the chain has no function to ask
// and need not walk the chain a second time for one. Never reset: a yes that is no
// longer true costs only that second walk. Kept apart from TObject so that reading it
// concerns only the object table and the member lookup.

namespace quorlin::avm1 {

bool ResolveEverDefined();

}  // namespace quorlin::avm1
