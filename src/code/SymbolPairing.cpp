// Declaration and body pairing by qualified name and parameter types.
#include "code/SymbolPairing.h"

#include "code/UnitOutline.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Changes ASCII letters only and ignores the locale; bytes of other characters pass through as
// they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string_view TrimSpace(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Declarations by key: the types they sit in, then their own name. A type is an id made of
// the id of the type around it and its own name, so no key spells out the chain of types
// (types nested deep would make every key as long as the chain, and the table its square).
class TDeclarationKeys {
public:
    explicit TDeclarationKeys(std::size_t symbols) { m_declarations.reserve(symbols / 4 + 1); }

    // The id of the type `word` declared in `scope` (-1: in no type), made on first use.
    int Type(int scope, std::string_view word)
    {
        if (const auto it = m_types.find(Key(scope, word)); it != m_types.end()) {
            return it->second;
        }
        const int id = static_cast<int>(m_types.size());
        m_types.emplace(TScoped{scope, std::string(word)}, id);
        return id;
    }
    int FindType(int scope, std::string_view word) const
    {
        const auto it = m_types.find(Key(scope, word));
        return it == m_types.end() ? -1 : it->second;
    }

    // Chains the declaration after the others of its key, in source order.
    void Add(int scope, std::string_view name, int symbol, std::vector<int>& next)
    {
        if (const auto it = m_declarations.find(Key(scope, name)); it != m_declarations.end()) {
            next[static_cast<std::size_t>(it->second.second)] = symbol;
            it->second.second = symbol;
            return;
        }
        m_declarations.emplace(TScoped{scope, std::string(name)}, std::pair{symbol, symbol});
    }

    // Every declaration whose key, written out, is `key` (as "touter.tinner.run"), in source order.
    void Find(std::string_view key, const std::vector<int>& next, std::vector<int>& found) const
    {
        found.clear();
        int scope = -1;
        std::size_t from = 0;
        for (;;) {
            if (const auto it = m_declarations.find(Key(scope, key.substr(from))); it != m_declarations.end()) {
                for (int c = it->second.first; c >= 0; c = next[static_cast<std::size_t>(c)]) {
                    found.push_back(c);
                }
            }
            // A name may hold dots itself (an interface method mapping), so each split is asked.
            const std::size_t dot = key.find('.', from);
            if (dot == std::string_view::npos) {
                break;
            }
            scope = FindType(scope, key.substr(from, dot - from));
            if (scope < 0) {
                break;
            }
            from = dot + 1;
        }
        std::sort(found.begin(), found.end());
    }

private:
    // A name in the type `scope`; looked up by view, so a lookup builds no string.
    struct TScoped {
        int scope;
        std::string name;
    };
    struct TScopedView {
        int scope;
        std::string_view name;
    };
    struct THash {
        using is_transparent = void;
        std::size_t operator()(const TScopedView& key) const
        {
            return std::hash<std::string_view>()(key.name) ^ (static_cast<std::size_t>(key.scope + 1) * 0x9E3779B97F4A7C15ULL);
        }
        std::size_t operator()(const TScoped& key) const { return (*this)(TScopedView{key.scope, key.name}); }
    };
    struct TEqual {
        using is_transparent = void;
        static TScopedView View(const TScoped& key) { return {key.scope, key.name}; }
        static TScopedView View(const TScopedView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return View(a).scope == View(b).scope && View(a).name == View(b).name;
        }
    };
    static TScopedView Key(int scope, std::string_view text) { return {scope, text}; }
    template <class TValue>
    using TMap = std::unordered_map<TScoped, TValue, THash, TEqual>;

    TMap<int> m_types;
    TMap<std::pair<int, int>> m_declarations; // first and last by key
};

} // namespace

std::string PairingKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    int depth = 0;
    for (const char c : name) {
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            // Held at 0 for a stray '>', since a negative depth would drop the characters after
            // it. "TList<T>.Add" gives "tlist.add".
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0 && c != ' ') {
            key += Lower(c);
        }
    }
    return key;
}

std::string ParameterSignature(std::string_view params)
{
    if (params.size() >= 2 && params.front() == '(' && params.back() == ')') {
        params = params.substr(1, params.size() - 2);
    }
    std::string signature;
    // Groups end at ';' outside brackets.
    std::size_t start = 0;
    int depth = 0;
    // Runs one step past the end with a made-up ';', so the last group is closed by the same code
    // as the others.
    for (std::size_t i = 0; i <= params.size(); ++i) {
        const char c = i < params.size() ? params[i] : ';';
        if (c == '(' || c == '[' || c == '<') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '>') {
            --depth;
        }
        if (c != ';' || depth > 0) {
            continue;
        }
        std::string_view group = TrimSpace(params.substr(start, i - start));
        start = i + 1;
        if (group.empty()) {
            continue;
        }
        std::string modifier;
        // The space at the end of each word keeps "const " from matching "constref x" and "var "
        // from matching a parameter named "variable". It also stays in the signature as the gap
        // before the type.
        for (const std::string_view m : {"var ", "const ", "out ", "constref "}) {
            if (group.size() > m.size() && std::equal(m.begin(), m.end(), group.begin(),
                                                     [](char a, char b) { return a == Lower(b); })) {
                modifier = std::string(m);
                group = TrimSpace(group.substr(m.size()));
                break;
            }
        }
        // An untyped parameter has no colon: the whole group then counts as names and the type
        // stays empty, so "var Buf" gives "var ".
        const std::size_t colon = group.find(':');
        const std::string_view names = group.substr(0, colon);
        std::string_view type = colon == std::string_view::npos ? std::string_view() : group.substr(colon + 1);
        const std::size_t equals = type.find('=');
        type = TrimSpace(type.substr(0, equals));
        std::string lowered;
        for (const char c : type) {
            if (c != ' ') {
                lowered += Lower(c);
            }
        }
        // One type is written once per name, so "a, b: Integer" and "a: Integer; b: Integer" give
        // the same signature.
        const std::size_t count = 1 + static_cast<std::size_t>(std::count(names.begin(), names.end(), ','));
        for (std::size_t n = 0; n < count; ++n) {
            if (!signature.empty()) {
                signature += ',';
            }
            signature += modifier + lowered;
        }
    }
    return signature;
}

void PairCodeSymbols(TUnitOutline& outline)
{
    // Declarations of one key in source order: the first and last by key, the rest chained
    // through `next`, so that a declaration costs one map entry and no list of its own.
    TDeclarationKeys keys(outline.symbols.size());
    std::vector<int> next(outline.symbols.size(), -1);
    std::vector<int> typeIds(outline.symbols.size(), -1);
    auto scopeOf = [&](const TCodeSymbol& s) {
        return s.parent >= 0 && IsTypeKind(outline.symbols[static_cast<std::size_t>(s.parent)].kind)
                   ? typeIds[static_cast<std::size_t>(s.parent)]
                   : -1;
    };
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        const TCodeSymbol& s = outline.symbols[i];
        if (IsTypeKind(s.kind)) {
            typeIds[i] = keys.Type(scopeOf(s), PairingKey(s.name)); // parents come first
        }
        const bool nested = s.parent >= 0 && IsRoutineKind(outline.symbols[static_cast<std::size_t>(s.parent)].kind);
        if (IsRoutineKind(s.kind) && !s.isBody && !nested) {
            keys.Add(scopeOf(s), PairingKey(s.name), static_cast<int>(i), next);
        }
    }
    std::vector<int> candidates;
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        TCodeSymbol& body = outline.symbols[i];
        if (!IsRoutineKind(body.kind) || !body.isBody) {
            continue;
        }
        // A nested routine is no unit routine, whatever its name.
        const bool nested = body.parent >= 0 && IsRoutineKind(outline.symbols[static_cast<std::size_t>(body.parent)].kind);
        if (nested) {
            continue;
        }
        keys.Find(PairingKey(body.name), next, candidates);
        if (candidates.empty()) {
            continue;
        }
        const int first = candidates.front();
        int chosen = -1;
        if (candidates.size() == 1) {
            chosen = first;
        } else {
            const std::string signature = ParameterSignature(body.params);
            for (const int c : candidates) {
                const TCodeSymbol& d = outline.symbols[static_cast<std::size_t>(c)];
                if (d.paired < 0 && ParameterSignature(d.params) == signature) {
                    chosen = c;
                    break;
                }
            }
            for (auto c = candidates.begin(); chosen < 0 && c != candidates.end(); ++c) {
                if (outline.symbols[static_cast<std::size_t>(*c)].paired < 0) {
                    chosen = *c;
                }
            }
            if (chosen < 0) {
                chosen = first;
            }
        }
        TCodeSymbol& declaration = outline.symbols[static_cast<std::size_t>(chosen)];
        body.paired = chosen;
        if (declaration.paired < 0) {
            declaration.paired = static_cast<int>(i);
        }
    }
}
