// Go to declaration over a file, its includes and the interfaces of the units it uses.
#include "code/DeclarationFinder.h"

#include "documents/DocumentLoader.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace {

using enum TCodeSymbolKind;

// Chains of ancestors and includes end here, whatever the files say.
constexpr int kMaxHops = 32;

// "TFoo.Bar" gives "Bar", and a name without a dot is returned whole. The result is a view, so the
// text behind the argument must stay alive.
std::string_view LastPart(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// "TBase<T>, IFoo" gives "TBase"; "Classes.TPersistent" gives "TPersistent".
std::string_view FirstAncestor(std::string_view list)
{
    std::size_t end = 0;
    while (end < list.size() && list[end] != ',' && list[end] != '<' && list[end] != ' ') {
        ++end;
    }
    // Cut before the dots are looked at, so "TList<Classes.TItem>" gives "TList" and not a part of
    // its argument. An empty list gives an empty name.
    return LastPart(list.substr(0, end));
}

// These kinds group declarations. InScope looks through them and does not compare their own names.
bool IsSection(TCodeSymbolKind kind)
{
    return kind == skInterfaceSection || kind == skImplementationSection || kind == skConstSection ||
           kind == skVarSection || kind == skThreadVarSection || kind == skResourceStringSection ||
           kind == skUnit || kind == skProgram || kind == skLibrary || kind == skPackage;
}

} // namespace

// Searches the folder of `fromFile`, ignoring the case of the file name. The result carries the
// spelling found on disk.
std::optional<std::string> ResolveBesideFile(std::string_view name, std::string_view fromFile, bool unit)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(fromFile).parent_path();
    std::vector<std::string> wanted;
    const std::string base(name);
    if (unit) {
        // The order is the preference: the whole folder is read for ".pas" before ".pp" is tried.
        wanted = {base + ".pas", base + ".pp", base + ".p"};
    } else if (fs::path(base).has_extension()) {
        wanted = {base};
    } else {
        // An include without an extension is first looked for exactly under its bare name.
        wanted = {base, base + ".inc", base + ".pas", base + ".pp"};
    }
    // Folders in the name ("sub/x.inc") are taken as they are; only the file name's case is ignored.
    std::vector<std::optional<std::string>> found(wanted.size());
    std::error_code error;
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        const fs::path candidate = folder / wanted[w];
        fs::directory_iterator it(candidate.parent_path().empty() ? fs::path(".") : candidate.parent_path(), error);
        // The wanted names share one folder, so when it cannot be opened there is nothing left to
        // try.
        if (error) {
            return std::nullopt;
        }
        const std::string leaf = candidate.filename().string();
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error) {
                break;
            }
            // Folders with a fitting name are passed over. If two files differ only in case, the
            // one the directory lists first is taken.
            if (SameCodeName(it->path().filename().string(), leaf) && it->is_regular_file(error)) {
                return it->path().string();
            }
        }
    }
    return std::nullopt;
}

// The state of one lookup: the name sought and the guards that end circular includes and
// ancestors. Files are held by plain pointers into the finder's m_files, whose entries are
// allocated one by one and so stay in place while Load adds more.
struct TDeclarationFinder::TSearch {
    TDeclarationFinder& finder;
    std::string_view name;
    std::set<std::pair<const TFile*, int>> visitedTypes;
    std::set<const TFile*> visitedFiles;
    int hops = 0;

    // The location covers the name, not the whole declaration, so that a jump can select it.
    static TCodeLocation At(const TFile& file, int symbol)
    {
        const TCodeSymbol& s = file.outline.symbols[static_cast<std::size_t>(symbol)];
        return {file.path, s.nameBegin, s.nameEnd, s.kind};
    }

    // A negative symbol asks for the top-level entries, which BuildChildren puts in the slot after
    // the last symbol.
    const std::vector<int>& Children(const TFile& file, int symbol) const
    {
        return file.children[symbol < 0 ? file.outline.symbols.size() : static_cast<std::size_t>(symbol)];
    }

    // Only the last part counts, so the body "TFoo.Bar" matches "Bar". Used units are left out
    // because FindIn handles them itself, after the declarations of the file.
    bool Matches(const TCodeSymbol& s) const
    {
        return s.kind != skVisibility && s.kind != skUses && s.kind != skInclude && s.kind != skUsedUnit &&
               SameCodeName(LastPart(s.name), name);
    }

    // Among a container's children, looking through sections and into enums and
    // includes; a declaration is preferred to a body.
    std::optional<TCodeLocation> InScope(const TFile& file, int container, bool interfaceOnly)
    {
        // The first matching body is only remembered while the loop goes on looking for a
        // declaration; it is the answer if none turns up.
        std::optional<TCodeLocation> body;
        for (const int c : Children(file, container)) {
            const TCodeSymbol& s = file.outline.symbols[static_cast<std::size_t>(c)];
            // What another unit declares in its implementation is not visible from outside.
            if (s.kind == skImplementationSection && interfaceOnly) {
                continue;
            }
            // Searched at the place where the directive stands, as if its text were written there.
            if (s.kind == skInclude) {
                if (auto found = InInclude(file, s, interfaceOnly)) {
                    return found;
                }
                continue;
            }
            if (IsSection(s.kind)) {
                if (auto found = InScope(file, c, interfaceOnly)) {
                    // A section may have nothing better than a body to offer. It is kept as the
                    // fallback, so that a later section can still supply the declaration.
                    if (IsRoutineKind(found->kind) && !body && IsBodyAt(*found)) {
                        body = found;
                        continue;
                    }
                    return found;
                }
                continue;
            }
            if (Matches(s)) {
                if (s.isBody) {
                    if (!body) {
                        body = At(file, c);
                    }
                    continue;
                }
                return At(file, c);
            }
            // Enum values are children of their type, yet code names them without it, so they are
            // looked at as if they stood in this scope.
            if (s.kind == skEnum) {
                for (const int v : Children(file, c)) {
                    if (Matches(file.outline.symbols[static_cast<std::size_t>(v)])) {
                        return At(file, v);
                    }
                }
            }
        }
        return body;
    }

    // A TCodeLocation does not say whether it is a body, so the symbol is found again by its
    // name's range. The file comes from the path, because the location may lie in an include.
    bool IsBodyAt(const TCodeLocation& location) const
    {
        const auto it = finder.m_files.find(location.path);
        if (it == finder.m_files.end()) {
            return false;
        }
        for (const TCodeSymbol& s : it->second->outline.symbols) {
            if (s.nameBegin == location.begin && s.nameEnd == location.end) {
                return s.isBody;
            }
        }
        return false;
    }

    std::optional<TCodeLocation> InInclude(const TFile& file, const TCodeSymbol& include, bool interfaceOnly)
    {
        // The count runs over the whole search and is shared with the ancestor and unit steps; it
        // is not a nesting depth.
        if (++hops > kMaxHops || !finder.m_includes) {
            return std::nullopt;
        }
        const auto path = finder.m_includes(include.path, file.path);
        if (!path) {
            return std::nullopt;
        }
        // A fragment has no heading to tell its part of the unit. When only interfaces count it is
        // read as interface text, otherwise the reader guesses.
        const TFile* included = finder.Load(*path, interfaceOnly ? TOutlineStart::osInterface : TOutlineStart::osGuess);
        // The insertion fails if this file is already being searched further up, as when A
        // includes B and B includes A.
        if (included == nullptr || !visitedFiles.insert(included).second) {
            return std::nullopt;
        }
        auto found = InScope(*included, -1, interfaceOnly);
        // Taken out again, so that the set holds just the current chain and the same include may
        // be searched from another place.
        visitedFiles.erase(included);
        return found;
    }

    // The members of a type, then of its ancestors.
    std::optional<TCodeLocation> InType(const TFile& file, int type)
    {
        // Types stay in the set for the whole search. With TA derived from TB and TB from TA, the
        // second visit to TA ends the chain.
        if (++hops > kMaxHops || !visitedTypes.insert({&file, type}).second) {
            return std::nullopt;
        }
        for (const int c : Children(file, type)) {
            if (Matches(file.outline.symbols[static_cast<std::size_t>(c)])) {
                return At(file, c);
            }
        }
        const TCodeSymbol& t = file.outline.symbols[static_cast<std::size_t>(type)];
        // For a helper the search stops at its own members; an empty `result` means that no
        // ancestor is written.
        if (t.kind == skClassHelper || t.kind == skRecordHelper || t.result.empty()) {
            return std::nullopt;
        }
        // The ancestor is looked up from the file that declares the type, so that file's uses
        // apply and not those of the file where the search began.
        const auto [ancestorFile, ancestor] = FindType(file, FirstAncestor(t.result));
        if (ancestorFile == nullptr) {
            return std::nullopt;
        }
        return InType(*ancestorFile, ancestor);
    }

    // A structured type by name: in the file, then in the interfaces of its units.
    std::pair<const TFile*, int> FindType(const TFile& file, std::string_view typeName)
    {
        // A search of its own for the type's name. It starts from the hops used so far, but gets a
        // copy, so its steps are not counted in the outer search.
        TSearch inner{finder, typeName, {}, {}, hops};
        auto typeIn = [&](const TFile& f) -> int {
            for (std::size_t i = 0; i < f.outline.symbols.size(); ++i) {
                const TCodeSymbol& s = f.outline.symbols[i];
                // A forward declaration has no members to search, and a local type is not visible
                // here.
                if (IsStructuredTypeKind(s.kind) && !s.isForward && !s.isLocal && SameCodeName(s.name, typeName)) {
                    return static_cast<int>(i);
                }
            }
            return -1;
        };
        // A type in the file itself hides one of the same name in a used unit.
        if (const int here = typeIn(file); here >= 0) {
            return {&file, here};
        }
        for (const auto& [unit, used] : inner.UsedUnits(file)) {
            (void)used;
            if (const TFile* f = inner.LoadUnit(file, unit)) {
                if (const int there = typeIn(*f); there >= 0) {
                    return {f, there};
                }
            }
        }
        // Callers test the file pointer; the index means nothing without it.
        return {nullptr, -1};
    }

    // Implementation uses last to first, then interface (or program) uses last to first.
    std::vector<std::pair<std::string, int>> UsedUnits(const TFile& file) const
    {
        // In Pascal the unit named last wins. With "uses A, B" in the interface and "uses C, D" in
        // the implementation the result is D, C, B, A. Each name comes with its symbol index, so
        // FindIn can jump to the uses entry.
        std::vector<std::pair<std::string, int>> late;
        std::vector<std::pair<std::string, int>> early;
        for (std::size_t i = 0; i < file.outline.symbols.size(); ++i) {
            const TCodeSymbol& s = file.outline.symbols[i];
            if (s.kind != skUsedUnit) {
                continue;
            }
            bool inImplementation = false;
            // Climbs through all parents, since a used unit need not be a direct child of its
            // section.
            for (int p = s.parent; p >= 0; p = file.outline.symbols[static_cast<std::size_t>(p)].parent) {
                inImplementation |= file.outline.symbols[static_cast<std::size_t>(p)].kind == skImplementationSection;
            }
            (inImplementation ? late : early).emplace_back(s.name, static_cast<int>(i));
        }
        std::reverse(late.begin(), late.end());
        std::reverse(early.begin(), early.end());
        late.insert(late.end(), early.begin(), early.end());
        return late;
    }

    const TFile* LoadUnit(const TFile& from, std::string_view unit)
    {
        // The limit here is 32 * 8 = 256 on the shared counter, because a lookup may have to try
        // many units one after another.
        if (++hops > kMaxHops * 8 || !finder.m_units) {
            return nullptr;
        }
        const auto path = finder.m_units(unit, from.path);
        // Read as a unit's interface. A unit that does not resolve or cannot be loaded gives null,
        // and callers go on to the next one.
        return path ? finder.Load(*path, TOutlineStart::osInterface) : nullptr;
    }

    // The declaration a body's or type's qualified name stands for: its class.
    std::optional<TCodeLocation> InSelfClass(const TFile& file, int body)
    {
        const TCodeSymbol& b = file.outline.symbols[static_cast<std::size_t>(body)];
        // The quick way: the paired declaration sits inside its class, so its parent is the type
        // and no search by name is needed.
        if (b.paired >= 0) {
            const int type = file.outline.symbols[static_cast<std::size_t>(b.paired)].parent;
            if (type >= 0 && IsTypeKind(file.outline.symbols[static_cast<std::size_t>(type)].kind)) {
                return InType(file, type);
            }
        }
        const std::string_view qualified = b.name;
        const std::size_t dot = qualified.rfind('.');
        // A plain routine without a qualified name belongs to no class.
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        // "TOuter.TInner.Run" gives "TInner", and "TFoo<T>.Bar" gives "TFoo", since the type
        // parameters are cut off.
        std::string_view owner = LastPart(qualified.substr(0, dot));
        owner = owner.substr(0, owner.find('<'));
        const auto [typeFile, type] = FindType(file, owner);
        return typeFile == nullptr ? std::nullopt : InType(*typeFile, type);
    }
};

// Either resolver may be empty; it is tested before each call, and the steps that need it then
// find nothing.
TDeclarationFinder::TDeclarationFinder(TCodeFileResolver units, TCodeFileResolver includes)
    : m_units(std::move(units)), m_includes(std::move(includes))
{
}

namespace {

// Turns the parent indexes into lists of children, in outline order. With three symbols there are
// four lists, and list 3 holds the top-level entries. It must run again whenever the outline is
// replaced.
void BuildChildren(TDeclarationFinder::TFile& file)
{
    file.children.assign(file.outline.symbols.size() + 1, {});
    for (std::size_t i = 0; i < file.outline.symbols.size(); ++i) {
        const int parent = file.outline.symbols[i].parent;
        file.children[parent < 0 ? file.outline.symbols.size() : static_cast<std::size_t>(parent)].push_back(
            static_cast<int>(i));
    }
}

} // namespace

// Reads a file once and keeps it under its path. The pointer stays owned by m_files and is valid
// until that entry is replaced.
const TDeclarationFinder::TFile* TDeclarationFinder::Load(const std::string& path, TOutlineStart start)
{
    // The path alone is the key: for a file already held, `start` has no effect, and the disk is
    // not read again.
    if (const auto it = m_files.find(path); it != m_files.end()) {
        return it->second.get();
    }
    auto file = std::make_unique<TFile>();
    file->path = path;
    try {
        // A failed file is not stored, so a later request tries to read it once more.
        LoadPlainFileLines(path, file->lines);
    } catch (const std::exception&) {
        return nullptr; // a unit that cannot be read holds no declarations
    }
    // The order is fixed: tokens come from the lines, the outline from both, and the child lists
    // from the outline.
    file->tokens = ScanCodeTokens(file->lines);
    file->outline = ReadUnitOutline(file->lines, file->tokens, start);
    BuildChildren(*file);
    return m_files.emplace(path, std::move(file)).first->second.get();
}

// Uses the text already held for this path, if there is one; otherwise it loads the file and hands
// it to the overload with lines, which stores it.
std::optional<TCodeLocation> TDeclarationFinder::Find(const std::string& path, TCodePos pos)
{
    const auto cached = m_files.find(path);
    if (cached == m_files.end()) {
        TLineList lines;
        LoadPlainFileLines(path, lines); // raises for the file asked about
        return Find(path, lines, pos);
    }
    return FindIn(*cached->second, pos);
}

// For text that may differ from the disk, such as an edited document. It replaces what was held
// for the path on each call.
std::optional<TCodeLocation> TDeclarationFinder::Find(const std::string& path, const TLineList& lines, TCodePos pos)
{
    auto file = std::make_unique<TFile>();
    file->path = path;
    // The text is the caller's; the finder keeps a copy, as it does for every file it reads.
    std::string copy;
    for (int i = 0; i < lines.Count(); ++i) {
        copy += lines.Line(i);
        copy += '\n';
    }
    // The loop ends each line with a break, including the last. Left there, "a", "b" would become
    // "a\nb\n" and could read back with an empty third line.
    if (!copy.empty()) {
        copy.pop_back();
    }
    file->lines.LoadFromBytes(copy);
    file->tokens = ScanCodeTokens(file->lines);
    file->outline = ReadUnitOutline(file->lines, file->tokens);
    BuildChildren(*file);
    // Destroys the earlier entry for this path. That is possible here because the search, which
    // holds pointers to files, starts only on the next line.
    TFile& stored = *(m_files[path] = std::move(file));
    return FindIn(stored, pos);
}

// Tries the narrowest meaning first: a qualified name, a name being declared, the enclosing
// routines and types, the file's top level, then the used units. The first hit ends the search.
std::optional<TCodeLocation> TDeclarationFinder::FindIn(const TFile& file, TCodePos pos)
{
    const std::vector<TCodeToken>& tokens = file.tokens.tokens;
    // Finds the first token that starts after the position, so the one before it is the candidate.
    // With tokens at columns 0 and 6, column 3 leads to the first and column 8 to the second. This
    // needs the tokens in text order, as ScanCodeTokens delivers them.
    const auto it = std::upper_bound(tokens.begin(), tokens.end(), pos, [](TCodePos p, const TCodeToken& t) {
        return p < TCodePos{t.line, t.column};
    });
    if (it == tokens.begin()) {
        return std::nullopt;
    }
    const std::size_t index = static_cast<std::size_t>(it - tokens.begin()) - 1;
    const TCodeToken& token = tokens[index];
    // The candidate may end before the position. A word at column 4 with length 3 covers columns 4
    // to 6; column 7 no longer belongs to it.
    if (token.kind != TCodeTokenKind::ctWord || token.line != pos.line || pos.column >= token.column + token.length) {
        return std::nullopt;
    }
    // A view into the stored lines, which must not be replaced while the search uses it.
    const std::string_view name = file.lines.Line(token.line).substr(static_cast<std::size_t>(token.column),
                                                                     static_cast<std::size_t>(token.length));
    TSearch search{*this, name, {}, {}, 0};
    const std::vector<TCodeSymbol>& symbols = file.outline.symbols;

    // Q.Name: a unit's or a type's member.
    auto previous = [&](std::size_t i) -> std::optional<std::size_t> {
        while (i > 0) {
            --i;
            // Directives stay in the token list, so one standing between the qualifier and the dot
            // has to be stepped over.
            if (tokens[i].kind != TCodeTokenKind::ctDirective) {
                return i;
            }
        }
        return std::nullopt;
    };
    const auto dot = previous(index);
    const auto qualifierIndex = dot ? previous(*dot) : std::nullopt;
    if (dot && qualifierIndex && tokens[*qualifierIndex].kind == TCodeTokenKind::ctWord &&
        file.lines.Line(tokens[*dot].line).substr(static_cast<std::size_t>(tokens[*dot].column), 1) == ".") {
        const TCodeToken& q = tokens[*qualifierIndex];
        const std::string_view qualifier =
            file.lines.Line(q.line).substr(static_cast<std::size_t>(q.column), static_cast<std::size_t>(q.length));
        for (const auto& [unit, used] : search.UsedUnits(file)) {
            (void)used;
            // The qualifier is a single word, so "Classes" also fits a unit listed as
            // "System.Classes".
            if (SameCodeName(LastPart(unit), qualifier)) {
                if (const TFile* f = search.LoadUnit(file, unit)) {
                    // Final even when nothing is found: a name qualified by a unit is not looked
                    // for elsewhere.
                    return search.InScope(*f, -1, true);
                }
            }
        }
        const bool ownUnit = !symbols.empty() && (symbols.front().kind == skUnit || symbols.front().kind == skProgram ||
                                                   symbols.front().kind == skLibrary) &&
                             SameCodeName(LastPart(symbols.front().name), qualifier);
        if (ownUnit) {
            // The file may name its own implementation part too, hence no restriction to the
            // interface.
            return search.InScope(file, -1, false); // the unit's own name
        }
        // If the qualifier is no known type, for example a variable, or the type lacks the member,
        // the steps below look for the bare name.
        const auto [typeFile, type] = search.FindType(file, qualifier);
        if (typeFile != nullptr) {
            if (auto found = search.InType(*typeFile, type)) {
                return found;
            }
        }
    }

    // On a declared name: a body goes to its declaration, a declaration is its own.
    const TCodePos tokenEnd{token.line, token.column + token.length};
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const TCodeSymbol& s = symbols[i];
        // The ends are compared because a body's name "TFoo.Bar" starts at "TFoo" while the token
        // is just "Bar"; both end at the same column.
        if (s.nameEnd == tokenEnd && s.kind != skUses && s.kind != skVisibility && s.kind != skUsedUnit) {
            // A body without a paired declaration gives no answer here and is left to the wider
            // search.
            if (s.isBody && s.paired >= 0) {
                return TSearch::At(file, s.paired);
            }
            if (!s.isBody) {
                return TSearch::At(file, static_cast<int>(i));
            }
        }
    }

    // The enclosing routines and types, innermost first.
    for (int scope = file.outline.SymbolAt(pos); scope >= 0; scope = symbols[static_cast<std::size_t>(scope)].parent) {
        const TCodeSymbol& s = symbols[static_cast<std::size_t>(scope)];
        // A routine's parameters and locals come before the members of its class, so a local hides
        // a field of the same name.
        if (IsRoutineKind(s.kind) && s.isBody) {
            if (auto found = search.InScope(file, scope, false)) {
                return found;
            }
            if (auto found = search.InSelfClass(file, scope)) {
                return found;
            }
        } else if (IsStructuredTypeKind(s.kind)) {
            if (auto found = search.InType(file, scope)) {
                return found;
            }
        }
    }
    // The top level of the file includes its implementation section, which is visible from within.
    if (auto found = search.InScope(file, -1, false)) {
        return found;
    }
    for (const auto& [unit, used] : search.UsedUnits(file)) {
        // The name is that of the unit itself: jump to the first symbol of its file, or to the
        // entry in the uses clause if that file is not available.
        if (SameCodeName(LastPart(unit), name)) {
            if (const auto path = m_units ? m_units(unit, file.path) : std::nullopt) {
                if (const TFile* f = Load(*path, TOutlineStart::osInterface); f != nullptr && !f->outline.symbols.empty()) {
                    return TSearch::At(*f, 0);
                }
            }
            return TSearch::At(file, used);
        }
        if (const TFile* f = search.LoadUnit(file, unit)) {
            if (auto found = search.InScope(*f, -1, true)) {
                return found;
            }
        }
    }
    return std::nullopt;
}
