// The names a coding choice is stored under.
#include "coding/CodingChoice.h"

#include <array>

namespace {

constexpr std::string_view kAutomatic = "Automatisch";

// The first versions knew three choices and wrote these names, or their place in the menu.
constexpr std::array kFirstChoices{TCodingChoice::Of(kDefaultCoding), TCodingChoice::Of(kUtf8Coding),
                                   TCodingChoice::Automatic()};

} // namespace

std::string CodingChoiceName(TCodingChoice choice)
{
    if (choice.automatic) {
        return std::string(kAutomatic);
    }
    if (IsReadAsIs(choice.coding)) {
        return std::string(choice.coding.ShortName());
    }
    return std::string(choice.coding.Name());
}

std::optional<TCodingChoice> CodingChoiceFromName(std::string_view name)
{
    if (name.size() == 1 && name[0] >= '0' && name[0] < static_cast<char>('0' + kFirstChoices.size())) {
        return kFirstChoices[static_cast<std::size_t>(name[0] - '0')];
    }
    for (const TCodingChoice choice : kFirstChoices) {
        if (name == CodingChoiceName(choice)) {
            return choice;
        }
    }
    for (const TTextCoding coding : AllTextCodings()) {
        if (name == coding.Name()) {
            return TCodingChoice::Of(coding);
        }
    }
    return std::nullopt;
}
