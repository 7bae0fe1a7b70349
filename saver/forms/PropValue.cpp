/*
 * Reads typed values out of a TPropValue. Each As… accessor checks the value's Kind and raises
 * "Invalid property value for '<property>'" on a mismatch, naming the property the caller passes
 * in. AsBoolean and AsColor also accept certain identifiers in place of a number or flag.
 */
#include "saver/forms/PropValue.h"

#include <algorithm>
#include <map>

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"
#include "saver/forms/Graphics.h"

namespace quorlin {

namespace {

// Marked noreturn, so accessors that fall through to it need no return statement after the call.
[[noreturn]] void Invalid(const std::string& property) {
    throw Exception(FormatText("Invalid property value for '%s'", {property}));
}

}  // namespace

int TPropValue::AsInteger(const std::string& property) const {
    if (Kind != pvInteger) Invalid(property);
    return Integer;
}

std::string TPropValue::AsString(const std::string& property) const {
    if (Kind != pvString) Invalid(property);
    return Text;
}

// Only identifiers spelled exactly True or False count; a string "True" or an identifier "true"
// raises.
bool TPropValue::AsBoolean(const std::string& property) const {
    if (Kind == pvIdent && Text == "True") return true;
    if (Kind == pvIdent && Text == "False") return false;
    Invalid(property);
}

std::string TPropValue::AsIdent(const std::string& property) const {
    if (Kind != pvIdent) Invalid(property);
    return Text;
}

// Unlike the accessors, a value that is not a set gives false instead of raising.
bool TPropValue::Contains(const std::string& name) const {
    return Kind == pvSet && std::find(Set.begin(), Set.end(), name) != Set.end();
}

// An integer passes through as is. An identifier is looked up in the nine names below, so "clRed"
// gives clRed, while "clGreen" raises.
int32_t TPropValue::AsColor(const std::string& property) const {
    static const std::map<std::string, TColor> names = {
        {"clBlack", clBlack},     {"clRed", clRed},         {"clBlue", clBlue},
        {"clWhite", clWhite},     {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
        {"clWindowText", clWindowText}, {"clBtnShadow", clBtnShadow}, {"clBtnHighlight", clBtnHighlight},
    };
    if (Kind == pvInteger) return Integer;
    if (Kind == pvIdent) {
        const auto found = names.find(Text);
        if (found != names.end()) return found->second;
    }
    Invalid(property);
}

}  // namespace quorlin
