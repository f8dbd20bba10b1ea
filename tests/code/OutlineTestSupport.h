// Reading a small Pascal text into an outline, and writing the outline as short lines to compare.
#pragma once

#include "code/UnitOutline.h"
#include "documents/LineList.h"

#include <string>
#include <string_view>
#include <vector>

struct TReadText {
    TLineList lines;
    TUnitOutline outline;

    explicit TReadText(std::string_view text, TOutlineStart start = TOutlineStart::osGuess)
    {
        lines.LoadFromBytes(text);
        outline = ReadUnitOutline(lines, start);
    }

    // "DEPTH KIND NAME" per symbol, locals left out unless asked for.
    std::vector<std::string> Shape(bool withLocals = false) const
    {
        std::vector<std::string> shape;
        for (const TCodeSymbol& s : outline.symbols) {
            if (!s.isLocal || withLocals) {
                shape.push_back(std::to_string(s.depth) + ' ' + std::string(CodeSymbolKindName(s.kind)) + ' ' + s.name);
            }
        }
        return shape;
    }

    // The first symbol of that name (and kind, if given), or none.
    const TCodeSymbol* Find(std::string_view name, int nth = 0) const
    {
        for (const TCodeSymbol& s : outline.symbols) {
            if (s.name == name && nth-- == 0) {
                return &s;
            }
        }
        return nullptr;
    }

    const TCodeSymbol* Paired(const TCodeSymbol* s) const
    {
        return s == nullptr || s->paired < 0 ? nullptr : &outline.symbols[static_cast<std::size_t>(s->paired)];
    }
};
