// What every outline must satisfy, whatever the text: shared by the tests and the fuzz target.
#pragma once

#include "code/UnitOutline.h"
#include "documents/LineList.h"

#include <string>
#include <vector>

// Empty when the outline is well formed: names not empty, positions inside the text of
// their file (`files` by a symbol's `file`), parents before children, each child's range
// inside its parent's unless the parent is the include entry it came in by, depth one more.
inline std::string OutlineProblem(const std::vector<const TLineList*>& files, const TUnitOutline& outline)
{
    const TLineList* text = nullptr;
    auto inside = [&text](TCodePos p) {
        const TLineList& lines = *text;
        if (p.line < 0 || p.column < 0) {
            return false;
        }
        if (lines.Count() == 0) {
            return p.line == 0 && p.column == 0;
        }
        return p.line < lines.Count() && static_cast<std::size_t>(p.column) <= lines.Line(p.line).size();
    };
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        const TCodeSymbol& s = outline.symbols[i];
        const std::string where = "symbol " + std::to_string(i) + " " + std::string(CodeSymbolKindName(s.kind)) + " '" + s.name + "' at line " +
                                  std::to_string(s.nameBegin.line + 1) + ": ";
        if (s.name.empty()) {
            return where + "empty name";
        }
        if (s.file < 0 || static_cast<std::size_t>(s.file) >= files.size()) {
            return where + "file out of range";
        }
        text = files[static_cast<std::size_t>(s.file)];
        if (!inside(s.begin) || !inside(s.end) || !inside(s.nameBegin) || !inside(s.nameEnd)) {
            return where + "position outside the text";
        }
        if (!(s.begin <= s.nameBegin && s.nameBegin < s.nameEnd && s.nameEnd <= s.end)) {
            return where + "name not inside its range";
        }
        if (s.parent >= static_cast<int>(i)) {
            return where + "parent after child";
        }
        if (s.parent >= 0) {
            const TCodeSymbol& p = outline.symbols[static_cast<std::size_t>(s.parent)];
            if (p.file != s.file && p.kind != TCodeSymbolKind::skInclude) {
                return where + "in another file than its parent '" + p.name + "'";
            }
            if (p.file == s.file && (s.begin < p.begin || p.end < s.end)) {
                return where + "range outside its parent '" + p.name + "'";
            }
            if (s.depth != p.depth + 1) {
                return where + "depth";
            }
        } else if (s.depth != 0) {
            return where + "depth";
        }
        if (s.paired >= static_cast<int>(outline.symbols.size()) ||
            (s.branch >= 0 && static_cast<std::size_t>(s.branch) >= outline.branches.size())) {
            return where + "index out of range";
        }
    }
    return {};
}

inline std::string OutlineProblem(const TLineList& lines, const TUnitOutline& outline)
{
    return OutlineProblem(std::vector<const TLineList*>{&lines}, outline);
}
