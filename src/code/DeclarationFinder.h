// Go to declaration: where the identifier at a place in a Pascal file is declared,
// in that file or in the units it uses.
#pragma once

#include "code/CodeTokens.h"
#include "code/UnitOutline.h"
#include "documents/LineList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Maps a unit name (or an include file name as written in {$I …}) to a file path, for
// the file `fromFile` that asks; nullopt when it cannot be found.
using TCodeFileResolver = std::function<std::optional<std::string>(std::string_view name, std::string_view fromFile)>;

// The simple resolver the CLI uses: for a unit, NAME.pas, NAME.pp or NAME.p; for an
// include, the name as written, or with .inc, .pas or .pp added when it has no
// extension; each in the asking file's folder, case ignored.
std::optional<std::string> ResolveBesideFile(std::string_view name, std::string_view fromFile, bool unit);

struct TCodeLocation {
    std::string path;
    TCodePos begin; // the declared name
    TCodePos end;
    TCodeSymbolKind kind = TCodeSymbolKind::skTypeAlias;
};

// Keeps every file it read, by path, so that a second lookup in the same units costs
// only the search. Not thread-safe; the caller owns the finder.
class TDeclarationFinder {
public:
    TDeclarationFinder(TCodeFileResolver units, TCodeFileResolver includes);
    TDeclarationFinder(const TDeclarationFinder&) = delete;
    TDeclarationFinder& operator=(const TDeclarationFinder&) = delete;

    // The declaration of the identifier at pos (0-based line and byte column) in the
    // file at path, read from disk; nullopt when there is no identifier there or no
    // declaration is found. Raises EFOpenError when that file cannot be read; units
    // that cannot be read are passed over.
    std::optional<TCodeLocation> Find(const std::string& path, TCodePos pos);
    // The same for a text already loaded (a document window's), which replaces what
    // the cache holds for path.
    std::optional<TCodeLocation> Find(const std::string& path, const TLineList& lines, TCodePos pos);

    // Forgets every file read, after files changed on disk.
    void Clear() { m_files.clear(); }

    // A read file: its text, tokens and outline, and who is whose child.
    struct TFile {
        std::string path;
        TLineList lines;
        TCodeTokens tokens;
        TUnitOutline outline;
        std::vector<std::vector<int>> children; // by symbol; [symbols.size()] holds the top level
    };

private:
    struct TSearch;
    const TFile* Load(const std::string& path, TOutlineStart start);
    std::optional<TCodeLocation> FindIn(const TFile& file, TCodePos pos);

    TCodeFileResolver m_units;
    TCodeFileResolver m_includes;
    std::unordered_map<std::string, std::unique_ptr<TFile>> m_files;
};
