#pragma once
// The characters a user may type into an input field, as its restrict text names them:
// characters and ranges ("A-Z0-9"), a caret that turns what follows into characters
// refused ("^a-z" all but the small letters, "A-Z^Q" the capitals but Q), and a backslash
// that takes the next character as itself ("\\-", "\\^", "\\\\"). A text that starts with a
// caret refuses only what it names; the last mention of a character decides. No restrict
// lets everything through; an empty one lets nothing through.

#include <cstdint>
#include <optional>
#include <string>

namespace quorlin::runtime {

bool RestrictAllows(const std::optional<std::string>& restrict, uint32_t code);

}  // namespace quorlin::runtime
