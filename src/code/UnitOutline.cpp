// Questions answered from a read outline.
#include "code/UnitOutline.h"

int TUnitOutline::SymbolAt(TCodePos pos) const
{
    // Parents come first and children lie inside them, so the last symbol that holds
    // the position is the innermost one.
    int found = -1;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const TCodeSymbol& s = symbols[i];
        if (s.file == 0 && s.begin <= pos && pos < s.end) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::string_view TUnitOutline::BranchLabel(int branch) const
{
    if (branch < 0 || static_cast<std::size_t>(branch) >= branches.size()) {
        return {};
    }
    return branches[static_cast<std::size_t>(branch)].label;
}
