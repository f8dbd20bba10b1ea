// The significant tokens of a Pascal text, taken from the Pascal highlighter, with the
// conditional-compilation branch and the include directives they sit in.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

class TLineList;

// The words the structure reader decides on; every other word is kwNone.
enum class TCodeKeyword : std::uint8_t {
    kwNone,
    kwAbsolute, kwAbstract, kwArray, kwAsm, kwBegin, kwCase, kwClass, kwConst, kwConstructor,
    kwContains, kwDestructor, kwDispinterface, kwEnd, kwExports, kwExternal, kwFile, kwFinalization,
    kwFor, kwForward, kwFunction, kwGeneric, kwHelper, kwImplementation, kwInitialization, kwInterface,
    kwLabel, kwLibrary, kwObject, kwOf, kwOperator, kwOut, kwOverload, kwPacked, kwPackage,
    kwPrivate, kwProcedure, kwProgram, kwProperty, kwProtected, kwPublic, kwPublished, kwAutomated,
    kwRecord, kwReference, kwRequires, kwResourcestring, kwSet, kwSpecialize, kwStrict, kwThreadvar,
    kwTry, kwType, kwUnit, kwUses, kwVar, kwIn, kwObjcclass, kwObjcprotocol, kwObjccategory,
    kwCppclass, kwConstref,
};

enum class TCodeTokenKind : std::uint8_t { ctWord, ctSymbol, ctString, ctNumber, ctDirective, ctOther };

// A symbol of one or two characters as one number, so that the reader compares symbols
// without going back to the text; 0 for anything longer or empty.
constexpr std::uint16_t SymbolCode(std::string_view symbol)
{
    if (symbol.empty() || symbol.size() > 2) {
        return 0;
    }
    const auto first = static_cast<std::uint8_t>(symbol[0]);
    const auto second = symbol.size() == 2 ? static_cast<std::uint8_t>(symbol[1]) : std::uint8_t{0};
    return static_cast<std::uint16_t>(first | (second << 8));
}

// 0-based line and byte column of the token's first byte.
struct TCodeToken {
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t length = 0;
    std::int32_t branch = -1; // innermost conditional branch, -1 outside any
    TCodeTokenKind kind = TCodeTokenKind::ctOther;
    TCodeKeyword keyword = TCodeKeyword::kwNone;
    std::uint16_t symbol = 0; // SymbolCode of a ctSymbol token, else 0
};

// One branch of an {$IF…}/{$IFDEF…}/{$IFNDEF…} … {$ELSE…} … {$ENDIF} group: branches of
// one group share `group`; `parent` is the branch the group itself sits in.
struct TCodeBranch {
    std::int32_t group = 0;
    std::int32_t parent = -1;
    std::int32_t line = 0;
    std::string label; // the opening directive, and "{$ELSE} of …" for the later branches
};

struct TCodeInclude {
    std::int32_t line = 0;
    std::int32_t column = 0;
    std::int32_t length = 0; // of the whole directive token
    std::int32_t branch = -1;
    std::string fileName;
};

// Comments and white space are dropped; directives stay in the list, so that a block
// reader can follow the branches of a conditional.
struct TCodeTokens {
    std::vector<TCodeToken> tokens;
    std::vector<TCodeBranch> branches;
    std::vector<TCodeInclude> includes;
};

// Scans the lines from the first with a fresh Pascal highlighter. The tokens point into
// `lines` by line and column, so `lines` must outlive their use. Once stop is requested the
// scan ends within a few thousand lines, with the tokens found so far.
TCodeTokens ScanCodeTokens(const TLineList& lines, const std::stop_token& stop = {});

// The keyword a word stands for, ignoring case.
TCodeKeyword CodeKeywordOf(std::string_view word);

// True for two words equal but for ASCII case.
bool SameCodeName(std::string_view a, std::string_view b);
