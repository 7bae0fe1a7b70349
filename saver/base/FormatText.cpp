/*
 * Walks the format once, copying each character and putting the next argument in place of each %s.
 */
#include "saver/base/FormatText.h"

namespace quorlin {

std::string FormatText(const std::string& format, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // A %s with no argument left gives nothing, and arguments left over are dropped.
                if (next != args.end()) out += *next++;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace quorlin
