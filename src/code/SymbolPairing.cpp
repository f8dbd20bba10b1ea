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

// The key of a declaration: the names of the types it sits in, then its own.
std::string DeclarationKey(const TUnitOutline& outline, const TCodeSymbol& symbol)
{
    std::string key = PairingKey(symbol.name);
    for (int p = symbol.parent; p >= 0; p = outline.symbols[static_cast<std::size_t>(p)].parent) {
        const TCodeSymbol& parent = outline.symbols[static_cast<std::size_t>(p)];
        if (!IsTypeKind(parent.kind)) {
            break;
        }
        key = PairingKey(parent.name) + '.' + key;
    }
    return key;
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
    std::unordered_map<std::string, std::vector<int>> declarations;
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        const TCodeSymbol& s = outline.symbols[i];
        const bool nested = s.parent >= 0 && IsRoutineKind(outline.symbols[static_cast<std::size_t>(s.parent)].kind);
        if (IsRoutineKind(s.kind) && !s.isBody && !nested) {
            declarations[DeclarationKey(outline, s)].push_back(static_cast<int>(i));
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
        const std::vector<int>& candidates = found->second;
        int chosen = -1;
        if (candidates.size() == 1) {
            chosen = candidates.front();
        } else {
            const std::string signature = ParameterSignature(body.params);
            for (const int c : candidates) {
                const TCodeSymbol& d = outline.symbols[static_cast<std::size_t>(c)];
                if (d.paired < 0 && ParameterSignature(d.params) == signature) {
                    chosen = c;
                    break;
                }
            }
            for (std::size_t k = 0; chosen < 0 && k < candidates.size(); ++k) {
                if (outline.symbols[static_cast<std::size_t>(candidates[k])].paired < 0) {
                    chosen = candidates[k];
                }
            }
            if (chosen < 0) {
                chosen = candidates.front();
            }
        }
        TCodeSymbol& declaration = outline.symbols[static_cast<std::size_t>(chosen)];
        body.paired = chosen;
        if (declaration.paired < 0) {
            declaration.paired = static_cast<int>(i);
        }
    }
}
