// A unit and its include files read as one outline.
#include "code/OutlineWithIncludes.h"

#include "code/SymbolPairing.h"
#include "documents/DocumentLoader.h"
#include "documents/LineList.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

namespace {

using enum TCodeSymbolKind;

// Whatever the files say: real code nests includes a few levels and reads a few dozen files.
constexpr std::size_t kMaxIncludeDepth = 16;
constexpr std::size_t kMaxIncludedFiles = 1024;
// A total over all includes of one outline; the unit's own text is not counted.
constexpr std::size_t kMaxIncludedBytes = std::size_t{256} << 20;

// Append and Include call each other: Append copies one file's outline into m_out and hands each
// include entry to Include, which reads that file and calls Append for it. Places in m_out are
// passed on as indexes, since its vectors grow during the recursion and references into them would
// dangle.
class TIncludeReader {
public:
    TIncludeReader(const TCodeFileResolver& resolve, TUnitOutline& out) : m_resolve(resolve), m_out(out) {}

    // Copies `part` (read from m_out.files[file]) below `parent`, each include followed by
    // what it includes.
    void Append(const TUnitOutline& part, int file, int parent, TOutlineStart start)
    {
        // Taken before the loop adds to m_out.branches. Parents in `part` count from 0, so with 5
        // branches already stored, parent 2 becomes 7.
        const auto branchOffset = static_cast<std::int32_t>(m_out.branches.size());
        std::int32_t groups = 0;
        for (TCodeBranch branch : part.branches) {
            groups = std::max(groups, branch.group + 1);
            branch.group += m_groupOffset;
            if (branch.parent >= 0) {
                branch.parent += branchOffset;
            }
            m_out.branches.push_back(std::move(branch));
        }
        // Raised before the symbols are copied, because that loop recurses and an included file
        // must start past the groups used here. Groups 0 to 2 in this file push the next file's
        // numbers up by 3.
        m_groupOffset += groups;
        const int depthOffset = parent < 0 ? 0 : m_out.symbols[static_cast<std::size_t>(parent)].depth + 1;
        // Maps positions in `part` to positions in m_out. One fixed offset would not do, as
        // included symbols land in between: if symbol 3 of the unit is an include that brings 5
        // symbols, symbol 4 ends up at 9.
        std::vector<int> index(part.symbols.size(), -1);
        for (std::size_t i = 0; i < part.symbols.size(); ++i) {
            TCodeSymbol s = part.symbols[i];
            s.parent = s.parent < 0 ? parent : index[static_cast<std::size_t>(s.parent)];
            s.depth += depthOffset;
            s.file = file;
            s.paired = -1; // paired again across all files
            if (s.branch >= 0) {
                s.branch += branchOffset;
            }
            index[i] = static_cast<int>(m_out.symbols.size());
            const bool include = s.kind == skInclude;
            m_out.symbols.push_back(std::move(s));
            if (include) {
                Include(index[i], StartFor(part, i, start));
            }
        }
    }

    void Enter(std::string path) { m_chain.push_back(std::move(path)); }

private:
    // An include in the implementation holds bodies, one in the interface declarations;
    // further down, the include's own reading holds.
    static TOutlineStart StartFor(const TUnitOutline& part, std::size_t include, TOutlineStart inherited)
    {
        // Climbs by the indexes of `part`, not those of m_out; the nearest enclosing section
        // decides.
        for (int p = part.symbols[include].parent; p >= 0; p = part.symbols[static_cast<std::size_t>(p)].parent) {
            switch (part.symbols[static_cast<std::size_t>(p)].kind) {
            case skImplementationSection: case skInitialization: case skFinalization: case skMainBlock:
                return TOutlineStart::osImplementation;
            case skInterfaceSection:
                return TOutlineStart::osInterface;
            default:
                break;
            }
        }
        return inherited;
    }

    void Include(int entry, TOutlineStart start)
    {
        // This reference holds only until Append grows m_out.symbols, so it is not used after the
        // path is resolved.
        const TCodeSymbol& include = m_out.symbols[static_cast<std::size_t>(entry)];
        // Both sizes count the unit itself, so at most 15 includes nest and 1023 are read.
        if (include.path.empty() || m_chain.size() >= kMaxIncludeDepth || m_out.files.size() >= kMaxIncludedFiles) {
            return;
        }
        const std::optional<std::string> path = m_resolve(include.path, m_out.files[static_cast<std::size_t>(include.file)]);
        // Only the open chain is searched, by exact path text, so a file included twice side by
        // side is read twice.
        if (!path || std::find(m_chain.begin(), m_chain.end(), *path) != m_chain.end()) {
            return; // not found, or a loop
        }
        TLineList lines;
        try {
            LoadPlainFileLines(*path, lines);
        } catch (const std::exception&) {
            return; // an unreadable include is only its entry, as when it is missing
        }
        // m_bytes never exceeds the limit, so the subtraction cannot wrap.
        if (lines.ByteCount() > kMaxIncludedBytes - m_bytes) {
            return;
        }
        m_bytes += lines.ByteCount();
        const TUnitOutline part = ReadUnitOutline(lines, start);
        const auto file = static_cast<int>(m_out.files.size());
        m_out.files.push_back(*path);
        m_chain.push_back(*path);
        Append(part, file, entry, start);
        m_chain.pop_back();
    }

    const TCodeFileResolver& m_resolve;
    TUnitOutline& m_out;
    std::vector<std::string> m_chain; // the files being read, outermost first
    std::size_t m_bytes = 0;
    std::int32_t m_groupOffset = 0;
};

} // namespace

TUnitOutline ReadOutlineWithIncludes(const std::string& path, const TLineList& lines, const TCodeFileResolver& includes)
{
    const TUnitOutline own = ReadUnitOutline(lines);
    if (!includes || std::none_of(own.symbols.begin(), own.symbols.end(),
                                  [](const TCodeSymbol& s) { return s.kind == skInclude; })) {
        return own;
    }
    TUnitOutline outline;
    outline.files.push_back(path);
    outline.symbols.reserve(own.symbols.size());
    TIncludeReader reader(includes, outline);
    reader.Enter(path);
    reader.Append(own, 0, -1, TOutlineStart::osGuess);
    // Append dropped the pairs made within each file, whose indexes no longer fit, so pairing runs
    // once over the merged list.
    PairCodeSymbols(outline);
    return outline;
}
