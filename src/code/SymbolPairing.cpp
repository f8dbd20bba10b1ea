// Declaration and body pairing by qualified name and parameter types.
#include "code/SymbolPairing.h"

#include "code/UnitOutline.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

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

// The key of a symbol: the names of the types it sits in, then its own. A type's key is
// kept in `typeKeys` for its members, so a key costs its own length, not the depth.
std::string SymbolKey(const TUnitOutline& outline, const std::vector<std::string>& typeKeys, const TCodeSymbol& symbol)
{
    const int p = symbol.parent;
    if (p < 0 || !IsTypeKind(outline.symbols[static_cast<std::size_t>(p)].kind)) {
        return PairingKey(symbol.name);
    }
    return typeKeys[static_cast<std::size_t>(p)] + '.' + PairingKey(symbol.name);
}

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
        for (const std::string_view m : {"var ", "const ", "out ", "constref "}) {
            if (group.size() > m.size() && std::equal(m.begin(), m.end(), group.begin(),
                                                     [](char a, char b) { return a == Lower(b); })) {
                modifier = std::string(m);
                group = TrimSpace(group.substr(m.size()));
                break;
            }
        }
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
    std::unordered_map<std::string, std::pair<int, int>> declarations;
    declarations.reserve(outline.symbols.size() / 4 + 1);
    std::vector<int> next(outline.symbols.size(), -1);
    std::vector<std::string> typeKeys(outline.symbols.size()); // by type symbol, "" for others
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        const TCodeSymbol& s = outline.symbols[i];
        if (IsTypeKind(s.kind)) {
            typeKeys[i] = SymbolKey(outline, typeKeys, s); // parents come first
        }
        const bool nested = s.parent >= 0 && IsRoutineKind(outline.symbols[static_cast<std::size_t>(s.parent)].kind);
        if (IsRoutineKind(s.kind) && !s.isBody && !nested) {
            const auto [it, added] = declarations.try_emplace(SymbolKey(outline, typeKeys, s), static_cast<int>(i),
                                                              static_cast<int>(i));
            if (!added) {
                next[static_cast<std::size_t>(it->second.second)] = static_cast<int>(i);
                it->second.second = static_cast<int>(i);
            }
        }
    }
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        TCodeSymbol& body = outline.symbols[i];
        if (!IsRoutineKind(body.kind) || !body.isBody) {
            continue;
        }
        const std::string key = PairingKey(body.name);
        // A nested routine is no unit routine, whatever its name.
        const auto found = declarations.find(key);
        const bool nested = body.parent >= 0 && IsRoutineKind(outline.symbols[static_cast<std::size_t>(body.parent)].kind);
        if (found == declarations.end() || nested) {
            continue;
        }
        const int first = found->second.first;
        int chosen = -1;
        if (next[static_cast<std::size_t>(first)] < 0) {
            chosen = first;
        } else {
            const std::string signature = ParameterSignature(body.params);
            for (int c = first; c >= 0; c = next[static_cast<std::size_t>(c)]) {
                const TCodeSymbol& d = outline.symbols[static_cast<std::size_t>(c)];
                if (d.paired < 0 && ParameterSignature(d.params) == signature) {
                    chosen = c;
                    break;
                }
            }
            for (int c = first; chosen < 0 && c >= 0; c = next[static_cast<std::size_t>(c)]) {
                if (outline.symbols[static_cast<std::size_t>(c)].paired < 0) {
                    chosen = c;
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
