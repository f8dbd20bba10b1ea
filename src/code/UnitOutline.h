// The structure of one Pascal file: its symbols as a tree in source order.
#pragma once

#include "code/CodeSymbol.h"
#include "code/CodeTokens.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

class TLineList;

// Where reading starts when the text has no unit, program, library or package
// header, as in an include file: as unit interface (declarations only), as
// implementation (routines with bodies), or guessed from whether the text has a
// `begin` at all.
enum class TOutlineStart : std::uint8_t { osGuess, osInterface, osImplementation };

// Symbols are stored parents first: every symbol's parent has a smaller index, and
// a symbol's range lies inside its parent's. Never fails: text it does not
// understand is passed over, and reading picks up again at the next declaration.
struct TUnitOutline {
    std::vector<TCodeSymbol> symbols;
    std::vector<TCodeBranch> branches;
    // Paths by a symbol's `file`, when the outline was read with its includes; empty else.
    std::vector<std::string> files;

    // The innermost symbol of the file read whose range holds the position, -1 for none.
    int SymbolAt(TCodePos pos) const;
    // A short text for the branch: the directive that opens it.
    std::string_view BranchLabel(int branch) const;
};

// Reads the structure from tokens scanned out of `lines`, and pairs declarations
// with their bodies.
TUnitOutline ReadUnitOutline(const TLineList& lines, const TCodeTokens& tokens,
                             TOutlineStart start = TOutlineStart::osGuess);
// Scans the tokens first. Once stop is requested the scan ends early and the outline read
// is empty: the caller drops it.
TUnitOutline ReadUnitOutline(const TLineList& lines, TOutlineStart start = TOutlineStart::osGuess,
                             const std::stop_token& stop = {});
