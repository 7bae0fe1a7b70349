#pragma once
// The device fonts' error: a font file that is missing, unreadable or not a font.

#include <stdexcept>
#include <string>

namespace quorlin::fonts {

class EFontError : public std::runtime_error {
public:
    explicit EFontError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quorlin::fonts
