#pragma once
// Script values as bytes, for SharedObject data kept between runs: undefined, null,
// booleans, numbers, strings, arrays, dates and plain objects with their enumerable
// properties. An object met twice is written once and referred to after, so shared
// parts and cycles come back as they were. Functions and movie clips are not kept
// (they read back as undefined), nor anything nested deeper than kMaxDepth.

#include "player/avm1/Value.h"

#include <optional>
#include <string>

namespace quorlin::avm1 {

class TMachine;

namespace StoredValue {

constexpr int kMaxDepth = 64;

std::string Encode(TMachine& m, const TValue& value);
// The value the bytes hold; nothing when they are not what Encode writes.
std::optional<TValue> Decode(TMachine& m, const std::string& bytes);

}  // namespace StoredValue

}  // namespace quorlin::avm1
