#include "player/avm1/Quality.h"

#include <cctype>

namespace quorlin::avm1 {

std::string QualityName(std::string_view name) {
    std::string upper;
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    return upper == "LOW" || upper == "MEDIUM" || upper == "HIGH" || upper == "BEST" ? upper : std::string();
}

void SetQuality(THostState& host, std::string_view name) {
    if (std::string q = QualityName(name); !q.empty()) host.Quality = std::move(q);
}

int HighQualityOf(const std::string& quality) { return quality == "LOW" ? 0 : quality == "BEST" ? 2 : 1; }

void SetHighQuality(THostState& host, double value) {
    if (value == 0) host.Quality = "LOW";
    else if (value == 1) host.Quality = "HIGH";
    else if (value == 2) host.Quality = "BEST";
}

void ToggleQuality(THostState& host) { host.Quality = host.Quality == "LOW" ? "HIGH" : "LOW"; }

}  // namespace quorlin::avm1
