// Typed property look-ups shared by the layout and the writers.
#include "forms/FormProperties.h"

#include <cmath>
#include <string>

// Looks up a property by name and reads it as a number, identifier, flag or list of strings; an
// absent property or one of the wrong kind yields null, the fallback or an empty result. The views
// returned point into the object's own values, so they must not outlive it or a change to it.
const TFormValue* NumericProperty(const TFormObject& object, std::string_view name)
{
    const TFormValue* value = object.Find(name);
    return value != nullptr && (value->kind == TFormValueKind::vkInteger || value->kind == TFormValueKind::vkFloat)
               ? value
               : nullptr;
}

double NumberProperty(const TFormObject& object, std::string_view name, double fallback)
{
    const TFormValue* value = NumericProperty(object, name);
    // An integer works too, as number also holds vkInteger as a double; infinity or NaN gives the
    // fallback.
    return value != nullptr && std::isfinite(value->number) ? value->number : fallback;
}

std::string_view IdentProperty(const TFormObject& object, std::string_view name)
{
    const TFormValue* value = object.Find(name);
    return value != nullptr && value->kind == TFormValueKind::vkIdent ? std::string_view(value->text) : std::string_view();
}

bool FlagProperty(const TFormObject& object, std::string_view name, bool fallback)
{
    const std::string_view value = IdentProperty(object, name);
    if (SameText(value, "True")) {
        return true;
    }
    // An integer 1 reaches here as an empty view, so it gives the fallback, not true.
    return SameText(value, "False") ? false : fallback;
}

std::vector<std::string_view> StringsProperty(const TFormObject& object, std::string_view name)
{
    std::vector<std::string_view> out;
    // For "Items", "Items.Strings" is tried first; if present but not a list, the result is empty,
    // and plain "Items" isn't tried.
    const TFormValue* list = object.Find(std::string(name) + ".Strings");
    list = list != nullptr ? list : object.Find(name);
    if (list != nullptr && list->kind == TFormValueKind::vkList) {
        for (const TFormValue& element : list->elements) {
            // Elements of every kind are kept, so indexes match the list's.
            out.push_back(element.text);
        }
    }
    return out;
}
