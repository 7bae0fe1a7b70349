#pragma once
// Message text from a format with %s placeholders.

#include <initializer_list>
#include <string>

namespace quorlin {

// Replaces each %s of the format, in order, by the next argument; "%%" gives "%".
std::string FormatText(const std::string& format, std::initializer_list<std::string> args);

}  // namespace quorlin
