// libFuzzer entry: any bytes give a well-formed outline no deeper than the reader's caps allow,
// and a lookup anywhere in them ends.
#include "FuzzCheck.h"
#include "code/OutlineInvariants.h"

#include "code/DeclarationFinder.h"
#include "code/UnitOutline.h"
#include "documents/LineList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TLineList lines;
    lines.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const TOutlineStart start : {TOutlineStart::osGuess, TOutlineStart::osInterface, TOutlineStart::osImplementation}) {
        const TUnitOutline outline = ReadUnitOutline(lines, start);
        const std::string problem = OutlineProblem(lines, outline);
        if (!problem.empty()) {
            std::fprintf(stderr, "outline read as %d: %s\n", static_cast<int>(start), problem.c_str());
        }
        FUZZ_CHECK(problem.empty());
        // Routines and types past their cap are listed flat: with the sections and locals
        // around them the tree stays a few hundred levels deep, however deep the text.
        for (const TCodeSymbol& s : outline.symbols) {
            FUZZ_CHECK(s.depth < 1000);
        }
    }
    // No resolver: the lookup stays inside the text.
    TDeclarationFinder finder(nullptr, nullptr);
    const int line = lines.Count() == 0 ? 0 : static_cast<int>(size % static_cast<std::size_t>(lines.Count()));
    finder.Find("fuzz.pas", lines, TCodePos{line, static_cast<std::int32_t>(size % 17)});
    return 0;
}
