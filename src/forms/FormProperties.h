// Reading typed property values off a form object, with a fallback where the file says nothing.
#pragma once

#include "forms/FormModel.h"

#include <string_view>
#include <vector>

// The value when it is an integer or a float, else null.
const TFormValue* NumericProperty(const TFormObject& object, std::string_view name);
// The number, or fallback when the property is absent, not a number, or not finite.
double NumberProperty(const TFormObject& object, std::string_view name, double fallback);
// The identifier, or "" when the property is absent or no identifier.
std::string_view IdentProperty(const TFormObject& object, std::string_view name);
// True/False, or fallback when the property is absent or neither.
bool FlagProperty(const TFormObject& object, std::string_view name, bool fallback);
// The strings of a list property ("Items.Strings", "Lines.Strings"), or of the bare name as older
// files save it; empty when there is no such list. The views point into the object.
std::vector<std::string_view> StringsProperty(const TFormObject& object, std::string_view name);
