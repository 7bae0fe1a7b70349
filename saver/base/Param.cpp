/*
 * Parses "/name=value" arguments into an owned list of TParam, which the getters search by name
 * without regard to case. A missing option reads as -1 or an empty string, and the Def getters
 * replace that with the caller's default. Any argument of another form raises ParamException while
 * the list is being built, so no partial list survives.
 */
#include "saver/base/Param.h"

#include "saver/base/CommandLine.h"
#include "saver/base/FormatText.h"
#include "saver/base/TextCase.h"

namespace quorlin {

TParam::TParam(const std::string& text) {
    // An empty argument fails here too, before compare could look past its end.
    if (text.empty() || text.compare(0, 1, kParamPrefix) != 0) {
        throw ParamException(FormatText("Invalid parameter specification: %s. Prefix %s not found", {text, kParamPrefix}));
    }
    // Only the first "=" splits the text, so "/a=b=c" gives Name "a" and Value "b=c".
    const size_t delimiter = text.find(kParamDelimiter);
    if (delimiter == std::string::npos) {
        throw ParamException(
            FormatText("Invalid parameter specification: %s. Delimiter %s not found", {text, kParamDelimiter}));
    }
    // For "/shot=5" the delimiter is at 5, so Name is substr(1, 4) = "shot" and Value is "5";
    // "/=x" gives an empty name.
    Name = text.substr(1, delimiter - 1);
    Value = text.substr(delimiter + 1);
}

TParams::TParams() {
    const std::vector<std::string> arguments = ProcessArguments();
    // Starts at 1 to leave out the program path at index 0.
    for (size_t i = 1; i < arguments.size(); ++i) Items.push_back(std::make_unique<TParam>(arguments[i]));
}

TParams::TParams(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) Items.push_back(std::make_unique<TParam>(argument));
}

const TParam* TParams::Find(const std::string& name) const {
    for (const auto& item : Items) {
        // With a name given twice, the first occurrence wins.
        if (SameText(item->Name, name)) return item.get();
    }
    return nullptr;
}

int32_t TParams::GetInteger(const std::string& name) const {
    const TParam* param = Find(name);
    // A value that is not an integer raises EConvertError from StrToInt.
    return param ? param->AsInteger() : -1;
}

std::string TParams::GetString(const std::string& name) const {
    const TParam* param = Find(name);
    return param ? param->Value : std::string();
}

int32_t TParams::GetIntegerDef(const std::string& name, int32_t defaultValue) const {
    const int32_t value = GetInteger(name);
    // An option that really is -1 cannot be told from a missing one, so it also yields the
    // default.
    return value == -1 ? defaultValue : value;
}

std::string TParams::GetStringDef(const std::string& name, const std::string& defaultValue) const {
    std::string value = GetString(name);
    // "/name=" with an empty value yields the default as well.
    return value.empty() ? defaultValue : value;
}

}  // namespace quorlin
