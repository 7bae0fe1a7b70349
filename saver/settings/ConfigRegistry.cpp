// The features' registry form under HKEY_CURRENT_USER.

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"
#include "saver/forms/Registry.h"
#include "saver/settings/Config.h"

namespace quorlin {

namespace {

// The feature's stored text: "true"/"false" for a boolean kept as a number, else the string.
std::string ReadStoredText(TRegistry& registry, const TFeature& feature) {
    TRegDataInfo info;
    if (!registry.GetDataInfo(feature.Name, info)) return {};
    if (feature.Kind == fkBoolean && info.DataType == TRegDataType::rdInteger) {
        return registry.ReadInteger(feature.Name) != 0 ? "true" : "false";
    }
    return registry.ReadString(feature.Name);
}

}  // namespace

void TConfig::Load() {
    TRegistry registry(HKEY_CURRENT_USER);
    // An absent key is the first run: nothing is touched, not even by the defaults.
    if (!registry.OpenKeyReadOnly(kConfigKey)) return;
    for (const auto& feature : Features) feature->SetStoredValue(ReadStoredText(registry, *feature));
}

void TConfig::LoadOrDefault(const std::function<void(const std::string& message)>& onUnreadable) {
    TRegistry registry(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(kConfigKey)) return;
    for (const auto& feature : Features) {
        std::string text;
        try {
            text = ReadStoredText(registry, *feature);
        } catch (const std::exception& error) {
            if (onUnreadable) onUnreadable(error.what());
            text.clear();  // blank: the feature's default
        }
        feature->SetStoredValue(text);
    }
}

void TConfig::Save() {
    TRegistry registry(HKEY_CURRENT_USER);
    // Not silent: the dialog would close as if the settings had been stored.
    if (!registry.OpenKey(kConfigKey, true)) {
        throw Exception(FormatText("Failed to open key '%s' for writing", {kConfigKey}));
    }
    for (const auto& feature : Features) {
        switch (feature->Kind) {
            case fkBoolean:
                registry.WriteInteger(feature->Name, TFeature::IsTrue(feature->Value) ? 1 : 0);
                break;
            case fkColor: {
                TColorRef color = 0;
                registry.WriteString(feature->Name, ParseColor(feature->Value, color) ? FormatColor(color) : "#000000");
                break;
            }
            default:
                registry.WriteString(feature->Name, feature->Value);
                break;
        }
    }
}

}  // namespace quorlin
