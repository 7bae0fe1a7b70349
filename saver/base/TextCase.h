#pragma once
// Text compared and folded without regard to case.

#include <string>

namespace quorlin {

// Case-insensitive equality under the user's locale (CompareString on Windows).
bool SameText(const std::string& a, const std::string& b);

// ASCII-only lower case; other bytes are left as they are.
std::string LowerCaseAscii(std::string text);

}  // namespace quorlin
