// Names of symbol kinds and visibilities, and the kind groups.
#include "code/CodeSymbol.h"

#include <array>
#include <cstddef>

namespace {

// Indexed by TCodeSymbolKind, so the words must stand in the order of the enumerators: skClass is
// 12, and so is the index of "class".
constexpr std::array<std::string_view, 44> kKindNames = {
    "unit", "program", "library", "package",
    "interface", "implementation", "initialization", "finalization", "begin",
    "uses", "used-unit", "include",
    "class", "record", "object", "interface-type", "class-helper", "record-helper",
    "enum", "set", "pointer", "procedural-type", "class-reference", "type",
    "enum-value", "field", "property", "visibility",
    "procedure", "function", "constructor", "destructor", "operator",
    "const-section", "const", "var-section", "var", "resourcestring-section", "resourcestring",
    "threadvar-section", "threadvar", "label", "parameter",
    "component",
};
// Catches a missing or surplus word, 43 + 1 = 44, but not two swapped ones. It relies on
// skComponent staying the last enumerator.
static_assert(kKindNames.size() == static_cast<std::size_t>(TCodeSymbolKind::skComponent) + 1);

// Also in enumerator order; cvNone has the empty word.
constexpr std::array<std::string_view, 8> kVisibilityNames = {
    "", "private", "strict private", "protected", "strict protected", "public", "published", "automated",
};

} // namespace

std::string_view CodeSymbolKindName(TCodeSymbolKind kind)
{
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::string_view CodeVisibilityName(TCodeVisibility visibility)
{
    return kVisibilityNames[static_cast<std::size_t>(visibility)];
}

// The group tests compare ranges, so a new kind must be placed inside or outside the right run of
// enumerators.
bool IsRoutineKind(TCodeSymbolKind kind)
{
    return kind >= TCodeSymbolKind::skProcedure && kind <= TCodeSymbolKind::skOperator;
}

bool IsStructuredTypeKind(TCodeSymbolKind kind)
{
    return kind >= TCodeSymbolKind::skClass && kind <= TCodeSymbolKind::skRecordHelper;
}

// Starts at skClass like the structured types, so each of those is a type kind too.
bool IsTypeKind(TCodeSymbolKind kind)
{
    return kind >= TCodeSymbolKind::skClass && kind <= TCodeSymbolKind::skTypeAlias;
}
