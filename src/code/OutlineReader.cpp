// Reads a unit's structure from its significant tokens, forgiving anything it does not know.
#include "code/SymbolPairing.h"
#include "code/UnitOutline.h"

#include "documents/LineList.h"
#include "highlight/PasKeywords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using enum TCodeKeyword;
using enum TCodeSymbolKind;
using TIndex = std::size_t;

// Routine directives: after a header's ';' these words (with whatever follows them
// up to the next ';') still belong to the routine.
constexpr std::array<std::string_view, 56> kRoutineDirectives = {
    "abstract", "alias", "assembler", "cblock", "cdecl", "compilerproc", "cppdecl", "cvar", "deprecated",
    "dispid", "dynamic", "enumerator", "experimental", "export", "external", "far", "far16", "final",
    "forward", "hardfloat", "inline", "internconst", "internproc", "interrupt", "iocheck", "library",
    "local", "message", "ms_abi_cdecl", "ms_abi_default", "mwpascal", "near", "noinline", "noreturn",
    "nostackframe", "oldfpccall", "overload", "override", "pascal", "platform", "public", "register",
    "reintroduce", "rtlproc", "safecall", "saveregisters", "softfloat", "static", "stdcall", "syscall",
    "sysv_abi_cdecl", "sysv_abi_default", "unimplemented", "varargs", "vectorcall", "virtual",
};

// Sizes the stack buffer in IsDirectiveWord; the longest entry, sysv_abi_default, has exactly 16
// characters.
constexpr std::size_t kLongestDirective = 16;
// The binary search in IsDirectiveWord depends on ascending order, so a word inserted at the wrong
// place stops the build here.
static_assert(std::is_sorted(kRoutineDirectives.begin(), kRoutineDirectives.end()));
// The lower bound of 3 matches the early return in IsDirectiveWord; a shorter entry would be in
// the table and still not be found.
static_assert(std::all_of(kRoutineDirectives.begin(), kRoutineDirectives.end(), [](std::string_view d) {
    return d.size() >= 3 && d.size() <= kLongestDirective;
}));

// Routines in routines and types in types deeper than this are listed under the deepest one
// within it: the text is still read to its end, but the tree stays as shallow as the
// panel, the lookups and the output that walk it can bear.
constexpr std::size_t kMaxNesting = 256;

// kwOperator counts as a routine too, so operator overloads take the same path as procedures and
// functions.
bool IsRoutineKeyword(TCodeKeyword kw)
{
    return kw == kwProcedure || kw == kwFunction || kw == kwConstructor || kw == kwDestructor || kw == kwOperator;
}

// Words that cannot name a declaration; a type, const or var list ends at them.
bool IsReserved(TCodeKeyword kw)
{
    switch (kw) {
    // kwNone is a word without a keyword code. The others act as keywords in certain places, so a
    // field called Helper or Out is still accepted as a name.
    case kwNone: case kwAbsolute: case kwAbstract: case kwExternal: case kwForward: case kwGeneric:
    case kwHelper: case kwOverload: case kwReference: case kwSpecialize: case kwContains: case kwRequires:
    case kwPackage: case kwOut: case kwAutomated: case kwPublished: case kwPublic: case kwPrivate:
    case kwProtected: case kwStrict: case kwObjcclass: case kwObjcprotocol: case kwObjccategory: case kwCppclass:
    case kwConstref:
        return false;
    default:
        return true;
    }
}

// Section starts: text that is not understood is passed over up to one of these.
bool IsSectionKeyword(TCodeKeyword kw)
{
    switch (kw) {
    case kwImplementation: case kwInitialization: case kwFinalization: case kwType: case kwVar: case kwConst:
    case kwResourcestring: case kwThreadvar: case kwUses: case kwLabel: case kwExports: case kwBegin:
        return true;
    default:
        return false;
    }
}

class TOutlineReader {
public:
    TOutlineReader(const TLineList& lines, const TCodeTokens& in, TUnitOutline& out, TOutlineStart start)
        : m_lines(lines), m_t(in.tokens), m_n(in.tokens.size()), m_out(out), m_start(start)
    {
        m_out.branches = in.branches;
        m_includes = &in.includes;
        // Parents come before their children, so one pass gives every branch's depth.
        m_branchDepth.reserve(m_out.branches.size());
        for (const TCodeBranch& branch : m_out.branches) {
            m_branchDepth.push_back(branch.parent < 0 ? 0 : m_branchDepth[static_cast<std::size_t>(branch.parent)] + 1);
        }
        // About one symbol per dozen tokens in real units; growing the vector moves every symbol.
        m_out.symbols.reserve(m_n / 12 + 8);
    }

    // Meant for one call per reader: neither the position nor the symbols are reset at its start.
    void Read();

private:
    // ---- token access; m_pos always rests on a token that is no directive, or at the end
    bool AtEnd() const { return m_pos >= m_n; }
    // Returns i itself when that token is no directive, and m_n when nothing but directives
    // follow.
    TIndex Skip(TIndex i) const
    {
        while (i < m_n && m_t[i].kind == TCodeTokenKind::ctDirective) {
            ++i;
        }
        return i;
    }
    // Looks across directives, so a test for '=' after a name still works with an {$IFDEF} between
    // them. Near the end it returns m_n, which Kw, IsWord, IsSym and Text accept.
    TIndex Peek(int ahead = 1) const
    {
        TIndex i = m_pos;
        for (int k = 0; k < ahead && i < m_n; ++k) {
            i = Skip(i + 1);
        }
        return i;
    }
    void Advance()
    {
        if (m_pos < m_n) {
            // The passed token is remembered because Close uses it as the end of a symbol; m_pos -
            // 1 could be a directive. At the end of the tokens neither index changes.
            m_last = m_pos;
            m_pos = Skip(m_pos + 1);
        }
    }
    std::string_view Text(TIndex i) const
    {
        // Past the end the text is empty, so callers can compare it without a bounds check of
        // their own.
        if (i >= m_n) {
            return {};
        }
        const TCodeToken& t = m_t[i];
        // Tokens are mostly read in order, so the line is nearly always the last one asked for.
        if (t.line != m_cachedLine) {
            m_cachedLine = t.line;
            m_cachedText = m_lines.Line(t.line);
        }
        return m_cachedText.substr(static_cast<std::size_t>(t.column), static_cast<std::size_t>(t.length));
    }
    // Gives kwNone past the end, so a comparison with a real keyword fails there instead of
    // reading outside the vector.
    TCodeKeyword Kw(TIndex i) const { return i < m_n ? m_t[i].keyword : kwNone; }
    TCodeKeyword Kw() const { return Kw(m_pos); }
    bool IsWord(TIndex i) const { return i < m_n && m_t[i].kind == TCodeTokenKind::ctWord; }
    // Contextual words such as private or helper pass this test, so a rule that gives them a
    // meaning must check the keyword before it asks for a name.
    bool IsName(TIndex i) const { return IsWord(i) && !IsReserved(m_t[i].keyword); }
    bool IsSym(TIndex i, std::string_view s) const { return i < m_n && m_t[i].symbol == SymbolCode(s); }
    bool Sym(std::string_view s) const { return IsSym(m_pos, s); }
    bool IsDirectiveWord(TIndex i) const;
    // Begin and End index the vector unchecked; the caller must pass a token that exists.
    TCodePos Begin(TIndex i) const { return {m_t[i].line, m_t[i].column}; }
    // The end is exclusive: a token at column 4 with length 3 ends at column 7.
    TCodePos End(TIndex i) const { return {m_t[i].line, m_t[i].column + m_t[i].length}; }
    // The tokens [from, to) as written, every gap shown as one space.
    std::string TextOf(TIndex from, TIndex to) const;

    // ---- the tree
    int Add(TCodeSymbolKind kind, TIndex nameToken, TIndex beginToken, int parent);
    // For names made of several tokens, such as Foo.Bar; nameFrom and nameTo are the first and the
    // last of them, both included.
    int AddNamed(TCodeSymbolKind kind, std::string name, TIndex nameFrom, TIndex nameTo, TIndex beginToken, int parent);
    void Close(int symbol) { Close(symbol, m_last); }
    void Close(int symbol, TIndex lastToken);
    void CloseAt(int symbol, TCodePos end);

    // ---- the grammar, each rule consuming at least one token
    void ReadHeader();
    void ReadUses(int parent);
    void ReadTypeSection(int parent, bool local);
    void ReadTypeDeclaration(int parent, bool local);
    int ReadTypeHead(int parent, bool local, bool& record);
    // A structured type whose members are being read.
    enum class TMemberList { lFields, lConsts, lTypes }; // after 'var', 'const' or 'type' inside a class
    struct TOpenType {
        int symbol = -1;
        bool record = false;
        bool local = false;
        TCodeVisibility visibility = TCodeVisibility::cvNone;
        TMemberList list = TMemberList::lFields;
        bool classList = false;
        TIndex before = SIZE_MAX; // where the last member began: a token no rule took is passed
    };
    void ReadMembers(int type, bool record);
    bool ReadMember(TOpenType& type, int nestIn, int& nested, bool& nestedRecord);
    void ReadVariantPart(int type);
    void ReadFieldList(int parent, TCodeSymbolKind kind, TCodeVisibility visibility, bool local, bool isClass);
    void ReadProperty(int parent, TCodeVisibility visibility, bool isClass);
    void ReadValueSection(int parent, TCodeSymbolKind sectionKind, bool local);
    void ReadConstList(int parent, TCodeSymbolKind kind, TCodeVisibility visibility, bool local);
    void ReadEnum(int symbol);
    int ReadRoutineHeader(int parent, bool member, bool isClass, TCodeVisibility visibility);
    void ReadRoutine(int parent, bool isClass);
    int ReadRoutineStart(int parent, bool isClass);
    std::string ReadGenerics();
    std::string ReadDottedName(TIndex& nameFrom);
    void SkipTypeExpression(bool stopAtDirectiveWords = false);
    void SkipToSemicolon();
    void SkipBlock();
    void SkipBracket(std::string_view open, std::string_view close);
    bool AlternativeOf(TIndex first, TIndex second) const;

    const TLineList& m_lines;
    const std::vector<TCodeToken>& m_t;
    const TIndex m_n;
    TUnitOutline& m_out;
    const std::vector<TCodeInclude>* m_includes = nullptr;
    TOutlineStart m_start;
    TIndex m_pos = 0;
    TIndex m_last = 0;
    bool m_inInterface = false;
    bool m_pendingEquals = false; // a generic list ended in ">=", which holds the '=' of the declaration
    std::vector<TIndex> m_pendingParams; // name tokens of the last header's parameters, for its body
    std::vector<std::int32_t> m_branchDepth; // by branch: how many branches it lies in
    // No token stands on line -1, so the first call of Text fills the cache. Both fields are
    // mutable because Text is const.
    mutable std::int32_t m_cachedLine = -1;
    mutable std::string_view m_cachedText;
};

bool TOutlineReader::IsDirectiveWord(TIndex i) const
{
    if (!IsWord(i)) {
        return false;
    }
    const std::string_view word = Text(i);
    // Every word of a result type or a directive list is asked about: a binary search
    // over the sorted list instead of a comparison with each.
    if (word.size() < 3 || word.size() > kLongestDirective) {
        return false;
    }
    // The buffer has no terminating zero; the view built from it below carries the length.
    char lowered[kLongestDirective];
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char c = word[k];
        // Folds the ASCII capitals alone: 'O' is 79 and becomes 111, 'o', so "Overload" matches
        // the entry "overload".
        lowered[k] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    }
    return std::binary_search(kRoutineDirectives.begin(), kRoutineDirectives.end(),
                              std::string_view(lowered, word.size()));
}

std::string TOutlineReader::TextOf(TIndex from, TIndex to) const
{
    std::string text;
    const TCodeToken* previous = nullptr;
    for (TIndex i = from; i < to && i < m_n; ++i) {
        const TCodeToken& t = m_t[i];
        if (t.kind == TCodeTokenKind::ctDirective) {
            continue;
        }
        // Tokens that touch stay joined: after one at column 4 with length 3, a token at column 7
        // gets no space, one at column 8 does. A skipped directive leaves such a gap as well.
        if (previous != nullptr && (previous->line != t.line || previous->column + previous->length != t.column)) {
            text += ' ';
        }
        text += Text(i);
        previous = &t;
        // Tested after the token was added, so the text can pass 400 by the length of that token,
        // and the mark is added even when it was the last one.
        if (text.size() > 400) {
            text += " …";
            break; // a detail, not a copy of the source
        }
    }
    return text;
}

int TOutlineReader::AddNamed(TCodeSymbolKind kind, std::string name, TIndex nameFrom, TIndex nameTo, TIndex beginToken,
                             int parent)
{
    TCodeSymbol s;
    s.kind = kind;
    s.name = std::move(name);
    s.begin = Begin(beginToken);
    s.nameBegin = Begin(nameFrom);
    s.nameEnd = End(nameTo);
    // The begin token may be a keyword before the name, as in a property, or the name itself; the
    // later of the two ends is the least the range can be until Close extends it.
    s.end = std::max(s.nameEnd, End(beginToken));
    s.parent = parent;
    // The parent must already be in the list, as its depth is read here; a negative parent means
    // top level.
    s.depth = parent < 0 ? 0 : m_out.symbols[static_cast<std::size_t>(parent)].depth + 1;
    s.branch = m_t[nameFrom].branch;
    // Locality passes down from a local parent or from a routine that has a body. It reads isBody
    // of the parent, which ReadRoutine therefore sets before it adds children. Nested routines are
    // left out of this.
    if (parent >= 0 && !IsRoutineKind(kind)) {
        s.isLocal = m_out.symbols[static_cast<std::size_t>(parent)].isLocal ||
                    (IsRoutineKind(m_out.symbols[static_cast<std::size_t>(parent)].kind) &&
                     m_out.symbols[static_cast<std::size_t>(parent)].isBody);
    }
    m_out.symbols.push_back(std::move(s));
    return static_cast<int>(m_out.symbols.size() - 1);
}

int TOutlineReader::Add(TCodeSymbolKind kind, TIndex nameToken, TIndex beginToken, int parent)
{
    return AddNamed(kind, std::string(Text(nameToken)), nameToken, nameToken, beginToken, parent);
}

// Ends a symbol after a token. Only the symbol: its parents are stretched over their
// children once, when reading is done (CoverChildren), so a close costs the same at any depth.
void TOutlineReader::Close(int symbol, TIndex lastToken)
{
    // An index past the last token closes nothing.
    if (lastToken < m_n) {
        CloseAt(symbol, End(lastToken));
    }
}

void TOutlineReader::CloseAt(int symbol, TCodePos end)
{
    if (symbol < 0) {
        return; // top level: nothing to stretch
    }
    TCodeSymbol& s = m_out.symbols[static_cast<std::size_t>(symbol)];
    s.end = std::max(s.end, end);
}

// ---------------------------------------------------------------- skipping

// Brackets nest; the skip stops after the matching close or before a section keyword.
void TOutlineReader::SkipBracket(std::string_view open, std::string_view close)
{
    int depth = 0;
    while (!AtEnd()) {
        // The digraphs "(." and ".)" stand for '[' and ']'. When round brackets are skipped,
        // square ones share the same count: "(A[1])" goes 1, 2, 1, 0.
        if (Sym(open) || (open == "[" && Sym("(.")) || (open == "(" && Sym("["))) {
            ++depth;
        } else if (Sym(close) || (close == "]" && Sym(".)")) || (close == ")" && Sym("]"))) {
            if (--depth <= 0) {
                Advance();
                return;
            }
        } else if (IsWord(m_pos) && IsSectionKeyword(Kw()) && Kw() != kwVar && Kw() != kwConst && Kw() != kwType) {
            return;
        }
        Advance();
    }
}

// A type or value up to the ';' (or ')' or 'end') that ends it; an inline record is
// skipped whole. Consumes nothing of what ends it.
void TOutlineReader::SkipTypeExpression(bool stopAtDirectiveWords)
{
    int depth = 0;
    while (!AtEnd()) {
        if (Sym("(") || Sym("[") || Sym("(.")) {
            ++depth;
        } else if (Sym(")") || Sym("]") || Sym(".)")) {
            // This close belongs to a bracket the caller opened, such as the one around a
            // variant's fields, so it is left unread.
            if (depth == 0) {
                return;
            }
            --depth;
        } else if (depth == 0 && (Sym(";") || Sym("="))) {
            // In "X: Integer = 5" the '=' ends the type if the caller asked for that; otherwise it
            // is passed and the value is skipped along with the type.
            if (Sym(";") || stopAtDirectiveWords) {
                return;
            }
        } else if (IsWord(m_pos)) {
            const TCodeKeyword kw = Kw();
            // The last field before 'end' may go without a ';', and a section keyword means the
            // ';' was lost. Inside brackets these words do not stop the skip.
            if (depth == 0 && (IsSectionKeyword(kw) || kw == kwEnd || kw == kwCase)) {
                return;
            }
            // The object in "procedure of object" has no fields and no 'end' of its own; treating
            // it as an inline type would swallow the declarations after it.
            if (kw == kwRecord || (kw == kwObject && Kw(m_last) != kwOf)) {
                // An inline record: its fields end at its own 'end'.
                int blocks = 1;
                // Counts records against ends: "record A: record B: Byte end end" goes 1, 2, 1, 0.
                // The case of a variant part shares the record's 'end' and is not counted.
                Advance();
                while (!AtEnd() && blocks > 0) {
                    if (Kw() == kwRecord) {
                        ++blocks;
                    } else if (Kw() == kwEnd) {
                        --blocks;
                    } else if (IsSectionKeyword(Kw()) && Kw() != kwVar && Kw() != kwConst && Kw() != kwType) {
                        // The record lost its 'end'; stopping here keeps the next section from
                        // being skipped with it.
                        return;
                    }
                    Advance();
                }
                continue;
            }
            // Lets a result type end where a directive follows without a ';', as in "function F:
            // Integer stdcall;". With a ':' after it the word counts as a name.
            if (stopAtDirectiveWords && depth == 0 && IsDirectiveWord(m_pos) && !IsSym(Peek(), ":")) {
                return;
            }
        }
        Advance();
    }
}

void TOutlineReader::SkipToSemicolon()
{
    // When an 'end' or a section keyword stops this skip, nothing more is taken and the caller
    // meets that word next.
    SkipTypeExpression();
    if (Sym(";")) {
        Advance();
    } else if (Sym(")") || Sym("]")) {
        Advance(); // a stray close; passing it keeps the caller moving
    }
}

// True when two tokens stand in different branches of one conditional: then two
// headers in a row are alternatives, not a routine and its nested routine.
bool TOutlineReader::AlternativeOf(TIndex first, TIndex second) const
{
    std::int32_t a = m_t[first].branch;
    std::int32_t b = m_t[second].branch;
    if (a < 0 || b < 0 || a == b) {
        return false;
    }
    // The branches of one conditional are siblings, so only the two where the tokens'
    // chains of branches part can be alternatives. Climbing to them costs the directives
    // between the tokens, not the depth of the conditionals they stand in.
    auto parentOf = [this](std::int32_t x) { return m_out.branches[static_cast<std::size_t>(x)].parent; };
    auto depthOf = [this](std::int32_t x) { return m_branchDepth[static_cast<std::size_t>(x)]; };
    while (depthOf(a) > depthOf(b)) {
        a = parentOf(a);
    }
    while (depthOf(b) > depthOf(a)) {
        b = parentOf(b);
    }
    if (a == b) {
        return false; // one stands inside the other
    }
    while (parentOf(a) != parentOf(b)) {
        a = parentOf(a);
        b = parentOf(b);
    }
    return m_out.branches[static_cast<std::size_t>(a)].group == m_out.branches[static_cast<std::size_t>(b)].group;
}

// A statement block from its begin/asm/try/case to the matching end. At {$ELSE} the
// nesting goes back to what it was at the {$IF…}, and after {$ENDIF} it is what the
// first branch left, so that alternatives that each open a block count once.
void TOutlineReader::SkipBlock()
{
    struct TOpenIf {
        int atIf;
        int firstEnd;
        bool hadElse;
    };
    // One entry per conditional still open. Example at depth 1: a 'begin' in the first branch
    // gives 2, {$ELSE} goes back to 1, its own 'begin' gives 2, {$ENDIF} restores the 2 of the
    // first branch, and a single 'end' leads back to 1.
    std::vector<TOpenIf> open;
    int depth = 0;
    const TIndex start = m_pos;
    for (TIndex i = m_pos; i < m_n; ++i) {
        const TCodeToken& t = m_t[i];
        if (t.kind == TCodeTokenKind::ctDirective) {
            const std::string_view text = Text(i);
            std::size_t nameEnd = 2;
            // Takes the identifier characters after the "{$", so "{$IFDEF X}" gives IFDEF.
            while (nameEnd < text.size() && PasTables::kIdentifierChar[static_cast<std::uint8_t>(text[nameEnd])]) {
                ++nameEnd;
            }
            const std::string_view name = text.substr(2, nameEnd - 2);
            if (SameCodeName(name, "if") || SameCodeName(name, "ifdef") || SameCodeName(name, "ifndef") ||
                SameCodeName(name, "ifopt")) {
                open.push_back({depth, depth, false});
            } else if ((SameCodeName(name, "else") || SameCodeName(name, "elseif")) && !open.empty()) {
                // Just the first {$ELSE} or {$ELSEIF} records what the first branch left; later
                // ones merely go back to the depth at the {$IF}.
                if (!open.back().hadElse) {
                    open.back().firstEnd = depth;
                    open.back().hadElse = true;
                }
                depth = open.back().atIf;
            } else if ((SameCodeName(name, "endif") || SameCodeName(name, "ifend")) && !open.empty()) {
                // Without an {$ELSE} the depth stays as the only branch left it.
                if (open.back().hadElse) {
                    depth = open.back().firstEnd;
                }
                open.pop_back();
            }
            continue;
        }
        if (t.kind != TCodeTokenKind::ctWord) {
            continue;
        }
        switch (t.keyword) {
        case kwBegin: case kwTry: case kwCase: case kwAsm:
            ++depth;
            break;
        case kwEnd:
            if (--depth <= 0) {
                // The loop runs on its own index rather than through Advance, so m_last and m_pos
                // are set by hand. A following ';' or '.' is left to the caller.
                m_last = i;
                m_pos = Skip(i + 1);
                return;
            }
            break;
        // These words cannot stand inside a block, so its 'end' is missing. The position rests on
        // the keyword, and Read opens the next section there.
        case kwImplementation: case kwInitialization: case kwFinalization:
            m_pos = i;
            return;
        case kwProcedure: case kwFunction: case kwConstructor: case kwDestructor:
            // A header at the start of a line inside a block means the block lost its end.
            if (i > start && t.column == 0) {
                m_pos = i;
                return;
            }
            break;
        default:
            break;
        }
        // Remembers the last word inside the block, so a block that is cut short ends at it and
        // not at the header that follows.
        m_last = i;
    }
    m_pos = m_n;
}

// ---------------------------------------------------------------- names

std::string TOutlineReader::ReadGenerics()
{
    // At '<': up to the matching '>'; ">=" ends the list and leaves the '=' pending.
    const TIndex from = m_pos;
    // Counts nested lists, so the inner '>' of a list within a list does not end the outer one.
    int depth = 0;
    while (!AtEnd()) {
        if (Sym("<")) {
            ++depth;
        } else if (Sym(">") || Sym(">=")) {
            const bool equals = Sym(">=");
            if (--depth <= 0) {
                // TextOf stops before the current token, so the '>' is added by hand; that also
                // keeps the '=' of a ">=" out of the name.
                std::string text = TextOf(from, m_pos) + ">";
                Advance();
                // For "TList<T>= class" this tells ReadTypeDeclaration that the '=' has already
                // been consumed.
                m_pendingEquals = equals;
                return text;
            }
        } else if (Sym(";") || Sym("=") || Sym("(") || (IsWord(m_pos) && IsSectionKeyword(Kw()))) {
            break; // not a list after all: a comparison or broken text
        }
        Advance();
    }
    // The token that stopped the list is left unread, and what was passed so far is returned as
    // written.
    return TextOf(from, m_pos);
}

// Name('.'Name)* with generic lists; nameFrom is set to its first token.
std::string TOutlineReader::ReadDottedName(TIndex& nameFrom)
{
    // Expects a word at m_pos. Generic lists become part of the name, so "TFoo<T>.Bar" comes back
    // whole.
    nameFrom = m_pos;
    std::string name(Text(m_pos));
    Advance();
    for (;;) {
        if (Sym("<")) {
            name += ReadGenerics();
        } else if (Sym(".") && IsWord(Peek()) && !m_pendingEquals) {
            Advance();
            name += '.';
            name += Text(m_pos);
            Advance();
        } else {
            return name;
        }
    }
}

// ---------------------------------------------------------------- the file

void TOutlineReader::ReadHeader()
{
    TCodeSymbolKind kind = skUnit;
    switch (Kw()) {
    case kwUnit: kind = skUnit; break;
    case kwProgram: kind = skProgram; break;
    case kwLibrary: kind = skLibrary; break;
    case kwPackage: kind = skPackage; break;
    // An include file or a fragment has no header; nothing is added, and Read then works without a
    // root.
    default: return;
    }
    const TIndex keyword = m_pos;
    Advance();
    if (!IsWord(m_pos)) {
        return;
    }
    TIndex nameFrom = m_pos;
    std::string name = ReadDottedName(nameFrom);
    const int root = AddNamed(kind, std::move(name), nameFrom, m_last, keyword, -1);
    // The whole file, so that whatever stands before the header lies inside too.
    m_out.symbols[static_cast<std::size_t>(root)].begin = {0, 0};
    // Takes the very last token, even a directive; m_last would stop at the header's name.
    Close(root, m_n - 1);
    SkipToSemicolon(); // a program's (Input, Output), a unit's hint directives
}

void TOutlineReader::Read()
{
    // Without tokens the outline stays empty.
    if (AtEnd()) {
        return;
    }
    // Directives may stand before the header; passing them makes m_pos rest on a significant token
    // from the first rule on.
    m_pos = Skip(0);
    ReadHeader();
    // ReadHeader runs first and adds at most one symbol, so the root is either symbol 0 or absent.
    const int root = m_out.symbols.empty() ? -1 : 0;
    const bool isUnit = root == 0 && m_out.symbols[0].kind == skUnit;
    int container = root;
    // Without a header it must be decided whether routine headers have bodies. When the caller
    // leaves it to a guess, a text with no 'begin' or 'asm' anywhere is read like an interface.
    if (root < 0) {
        bool hasBlock = false;
        for (const TCodeToken& t : m_t) {
            hasBlock = hasBlock || t.keyword == kwBegin || t.keyword == kwAsm;
        }
        m_inInterface = m_start == TOutlineStart::osInterface || (m_start == TOutlineStart::osGuess && !hasBlock);
    }
    // Index of the open section, -1 before the first. Declarations go below container, which is
    // that section or, until one opens, the root.
    int section = -1;
    // Must be called on the section's keyword. It ends the previous section at the token before
    // that word, so the two ranges do not overlap, and uses the keyword as the new entry's name.
    auto openSection = [&](TCodeSymbolKind kind) {
        if (section >= 0) {
            Close(section, m_last);
        }
        section = Add(kind, m_pos, m_pos, root);
        container = section;
        Advance();
    };
    std::size_t include = 0;
    auto addIncludesBefore = [&](TCodePos pos) {
        // Includes stand where they are in the source, among the declarations.
        while (include < m_includes->size() &&
               TCodePos{(*m_includes)[include].line, (*m_includes)[include].column} < pos) {
            const TCodeInclude& inc = (*m_includes)[include];
            TCodeSymbol s;
            s.kind = skInclude;
            // Shows a placeholder when the directive gave no file name, so that the entry has
            // something to display.
            s.name = inc.fileName.empty() ? std::string("?") : inc.fileName;
            s.path = inc.fileName;
            s.begin = s.nameBegin = {inc.line, inc.column};
            s.end = s.nameEnd = {inc.line, inc.column + inc.length};
            s.parent = container;
            s.depth = container < 0 ? 0 : m_out.symbols[static_cast<std::size_t>(container)].depth + 1;
            s.branch = inc.branch;
            const TCodePos end = s.end;
            m_out.symbols.push_back(std::move(s));
            // Stretches the container at once, because the include may lie behind the last
            // significant token, where Close would not reach.
            CloseAt(container, end);
            ++include;
        }
    };
    // If a whole round leaves m_pos unchanged, the next one steps over the token by force, so
    // damaged text cannot hang the loop. SIZE_MAX equals no token index, which keeps the first
    // round from being taken for such a case.
    for (TIndex before = SIZE_MAX; !AtEnd();) {
        if (m_pos == before) {
            Advance(); // no rule took the token
            continue;
        }
        before = m_pos;
        // Includes are placed between top-level declarations. One that stands inside a class body
        // is added after that class, below the section and not below the class.
        addIncludesBefore(Begin(m_pos));
        const TCodeKeyword kw = Kw();
        if (!IsWord(m_pos)) {
            Advance();
            continue;
        }
        switch (kw) {
        case kwInterface:
            // The word opens the interface part once, before any other section of a unit;
            // elsewhere at this level it is passed over.
            if (isUnit && section < 0) {
                m_inInterface = true;
                openSection(skInterfaceSection);
            } else {
                Advance();
            }
            break;
        case kwImplementation:
            m_inInterface = false;
            openSection(skImplementationSection);
            break;
        case kwInitialization:
        case kwFinalization:
        case kwBegin: {
            m_inInterface = false;
            if (kw == kwBegin) {
                // Ends the open section before the main block starts, as openSection does;
                // SkipBlock then needs m_pos still on the 'begin'.
                if (section >= 0) {
                    Close(section, m_last);
                }
                section = Add(skMainBlock, m_pos, m_pos, root);
                container = section;
                SkipBlock();
                Close(section);
                break;
            }
            openSection(kw == kwInitialization ? skInitialization : skFinalization);
            // Statements up to the next part or the final end.
            int depth = 0;
            // Blocks inside are counted so that their ends are passed. The 'end' met at depth 0 is
            // the unit's own and stays unread, so the kwEnd case below can recognize "end.".
            while (!AtEnd()) {
                const TCodeKeyword k = Kw();
                if (k == kwFinalization || k == kwInitialization) {
                    break;
                }
                if (k == kwBegin || k == kwTry || k == kwCase || k == kwAsm) {
                    ++depth;
                } else if (k == kwEnd) {
                    if (depth == 0) {
                        break;
                    }
                    --depth;
                }
                Advance();
            }
            Close(section);
            break;
        }
        case kwUses:
        case kwContains:
        case kwRequires:
            ReadUses(container);
            break;
        case kwType:
            // Unlike const and var, a type section gets no entry of its own; its types hang
            // directly below the container.
            Advance();
            ReadTypeSection(container, false);
            break;
        case kwConst:
            ReadValueSection(container, skConstSection, false);
            break;
        case kwVar:
            ReadValueSection(container, skVarSection, false);
            break;
        case kwThreadvar:
            ReadValueSection(container, skThreadVarSection, false);
            break;
        case kwResourcestring:
            ReadValueSection(container, skResourceStringSection, false);
            break;
        case kwProcedure: case kwFunction: case kwConstructor: case kwDestructor: case kwOperator:
            ReadRoutine(container, false);
            break;
        case kwClass:
        case kwGeneric:
            // Looks one token ahead, so "class function" and "generic procedure" are read as
            // routines. The prefix is passed first, and the symbol's range starts at the routine
            // keyword.
            if (IsRoutineKeyword(Kw(Peek()))) {
                const bool isClass = kw == kwClass;
                Advance();
                ReadRoutine(container, isClass);
            } else {
                Advance();
            }
            break;
        case kwEnd:
            // An 'end' without a dot at this level is a stray one and is passed over.
            if (IsSym(Peek(), ".")) {
                Advance();
                if (section >= 0) {
                    Close(section, m_last);
                }
                Advance();
                // The start of the line after the dot is the limit, so an include on the same line
                // as "end." is still added.
                addIncludesBefore({m_t[m_last].line + 1, 0});
                return; // the rest of the file is not read by a compiler either
            }
            Advance();
            break;
        default:
            Advance();
            break;
        }
    }
    // The largest line number lets in whatever includes are left when the text stops without an
    // "end.".
    addIncludesBefore({INT32_MAX, 0});
    if (section >= 0) {
        Close(section, m_last);
    }
}

void TOutlineReader::ReadUses(int parent)
{
    const int uses = Add(skUses, m_pos, m_pos, parent);
    Advance();
    while (!AtEnd()) {
        if (!IsName(m_pos)) {
            break;
        }
        TIndex nameFrom = m_pos;
        std::string name = ReadDottedName(nameFrom);
        // The unit's range starts as its name; Close below extends it over an "in 'path'" that
        // follows.
        const int unit = AddNamed(skUsedUnit, std::move(name), nameFrom, m_last, nameFrom, uses);
        if (Kw() == kwIn) {
            Advance();
            if (m_pos < m_n && m_t[m_pos].kind == TCodeTokenKind::ctString) {
                std::string_view path = Text(m_pos);
                // Removes the outer quotes alone; a doubled quote inside the path stays as
                // written.
                if (path.size() >= 2 && path.front() == '\'' && path.back() == '\'') {
                    path = path.substr(1, path.size() - 2);
                }
                m_out.symbols[static_cast<std::size_t>(unit)].path = std::string(path);
                Advance();
            }
        }
        Close(unit);
        if (Sym(",")) {
            Advance();
            continue;
        }
        // Without a comma the list is over, whether a ';' follows or the text is damaged. The word
        // after a missing ';' is left to the caller.
        break;
    }
    if (Sym(";")) {
        Advance();
    }
    Close(uses);
}

// ---------------------------------------------------------------- types

void TOutlineReader::ReadTypeSection(int parent, bool local)
{
    for (TIndex before = SIZE_MAX; !AtEnd() && m_pos != before;) {
        before = m_pos;
        // Takes generic as a prefix if a name follows. In "Generic = class" an '=' follows, so the
        // word itself is the type's name.
        if (Kw() == kwGeneric && IsName(Peek())) {
            Advance();
        }
        if (Sym("[")) {
            SkipBracket("[", "]"); // an attribute
            continue;
        }
        if (!IsWord(m_pos) && !Sym(";")) {
            Advance(); // stray symbols, such as a merge conflict's markers
            continue;
        }
        if (!IsName(m_pos)) {
            return; // a reserved word starts what follows the section
        }
        const TIndex next = Peek();
        // A declaration shows itself by '=' or '<' right after the name. Without this test,
        // damaged text would produce entries and skip the real ones up to the next ';'.
        if (!(IsSym(next, "=") || IsSym(next, "<"))) {
            Advance(); // a name that declares nothing: damage, passed over
            continue;
        }
        ReadTypeDeclaration(parent, local);
    }
}

// A type declaration up to where a structured type's members begin: then returns the
// type, with `record` set for a record, and the caller reads the members and the end.
// Any other declaration is read to its ';' and closed, and the result is -1.
int TOutlineReader::ReadTypeHead(int parent, bool local, bool& record)
{
    const TIndex nameToken = m_pos;
    Advance();
    std::string generics;
    m_pendingEquals = false;
    if (Sym("<")) {
        generics = ReadGenerics();
    }
    const int symbol = Add(skTypeAlias, nameToken, nameToken, parent);
    TCodeSymbol* s = &m_out.symbols[static_cast<std::size_t>(symbol)];
    s->generics = std::move(generics);
    s->isLocal = s->isLocal || local;
    if (!m_pendingEquals) {
        if (!Sym("=")) {
            SkipToSemicolon();
            Close(symbol);
            return -1;
        }
        Advance();
    }
    m_pendingEquals = false;
    if (Kw() == kwType) {
        Advance();
    }
    if (Kw() == kwPacked) {
        Advance();
    }
    const TCodeKeyword kw = Kw();
    const TIndex defFrom = m_pos;
    auto kindIs = [&](TCodeSymbolKind kind) { m_out.symbols[static_cast<std::size_t>(symbol)].kind = kind; };
    if (kw == kwClass || kw == kwObject || kw == kwInterface || kw == kwDispinterface || kw == kwObjcclass ||
        kw == kwObjcprotocol || kw == kwObjccategory || kw == kwCppclass || kw == kwRecord) {
        const TIndex next = Peek();
        if (kw == kwClass && Kw(next) == kwOf) {
            kindIs(skClassRef);
            Advance();
            Advance();
            const TIndex from = m_pos;
            SkipTypeExpression();
            m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
        } else if ((kw == kwClass || kw == kwRecord) && Kw(next) == kwHelper) {
            kindIs(kw == kwClass ? skClassHelper : skRecordHelper);
            Advance();
            Advance();
            if (Sym("(")) {
                SkipBracket("(", ")");
            }
            if (Kw() == kwFor) {
                Advance();
                const TIndex from = m_pos;
                TIndex nameFrom = m_pos;
                if (IsWord(m_pos)) {
                    ReadDottedName(nameFrom);
                }
                m_out.symbols[static_cast<std::size_t>(symbol)].result = "for " + TextOf(from, m_pos);
            }
            record = false;
            return symbol;
        } else {
            kindIs(kw == kwRecord ? skRecord
                   : kw == kwObject ? skObject
                   : (kw == kwInterface || kw == kwDispinterface || kw == kwObjcprotocol) ? skInterfaceType
                                                                                           : skClass);
            Advance();
            if (Sym(";")) {
                m_out.symbols[static_cast<std::size_t>(symbol)].isForward = kw != kwRecord && kw != kwObject;
            } else {
                while (IsWord(m_pos) && (SameCodeName(Text(m_pos), "sealed") || SameCodeName(Text(m_pos), "abstract") ||
                                         Kw() == kwExternal)) {
                    if (Kw() == kwExternal) {
                        SkipTypeExpression(); // objcclass external name '…'
                        break;
                    }
                    Advance();
                }
                if (Sym("(")) {
                    const TIndex from = m_pos + 1;
                    SkipBracket("(", ")");
                    m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_last);
                }
                if (Sym("[")) {
                    SkipBracket("[", "]"); // an interface's GUID
                }
                if (!Sym(";")) {
                    record = kw == kwRecord;
                    return symbol;
                }
            }
        }
    } else if (Sym("(")) {
        kindIs(skEnum);
        ReadEnum(symbol);
    } else if (kw == kwSet) {
        kindIs(skSet);
        Advance();
        const TIndex from = m_pos;
        SkipTypeExpression();
        m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
    } else if (Sym("^")) {
        kindIs(skPointer);
        Advance();
        const TIndex from = m_pos;
        SkipTypeExpression();
        m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
    } else if (kw == kwProcedure || kw == kwFunction || kw == kwReference) {
        kindIs(skProcType);
        if (kw == kwReference) {
            Advance();
            if (IsWord(m_pos) && SameCodeName(Text(m_pos), "to")) {
                Advance();
            }
        }
        if (IsRoutineKeyword(Kw())) {
            Advance();
        }
        if (Sym("(")) {
            const TIndex from = m_pos;
            SkipBracket("(", ")");
            m_out.symbols[static_cast<std::size_t>(symbol)].params = TextOf(from, m_pos);
        }
        if (Sym(":")) {
            Advance();
            const TIndex from = m_pos;
            SkipTypeExpression(true);
            m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
        }
        SkipTypeExpression(); // of object, is nested, calling conventions
        if (Sym(";")) {
            Advance();
        }
        // Calling conventions may follow after a ';' of their own.
        while (IsDirectiveWord(m_pos) && !IsSym(Peek(), "=") && !IsSym(Peek(), ":")) {
            Advance();
            SkipToSemicolon();
        }
        Close(symbol);
        return -1;
    } else {
        SkipTypeExpression();
        m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(defFrom, m_pos);
    }
    SkipToSemicolon();
    Close(symbol);
    return -1;
}

void TOutlineReader::ReadTypeDeclaration(int parent, bool local)
{
    bool record = false;
    const int type = ReadTypeHead(parent, local, record);
    if (type >= 0) {
        ReadMembers(type, record);
    }
}

// Expects m_pos on the '('. The range of a value covers its name alone; an explicit number after
// it is passed over and not kept.
void TOutlineReader::ReadEnum(int symbol)
{
    Advance(); // (
    while (!AtEnd() && !Sym(")")) {
        if (IsWord(m_pos) && (Sym(",") || IsSym(Peek(), ",") || IsSym(Peek(), ")") || IsSym(Peek(), "=") ||
                              IsSym(Peek(), ":="))) {
            Add(skEnumValue, m_pos, m_pos, symbol);
            Advance();
            // An explicit value runs to the next ',' or the ')'.
            int depth = 0;
            // Brackets are counted, so the ')' in "A = Ord(X), B" does not end the list: the depth
            // goes 1, then 0, and the comma after it ends the value.
            while (!AtEnd() && !(depth == 0 && (Sym(",") || Sym(")")))) {
                if (Sym("(")) {
                    ++depth;
                } else if (Sym(")")) {
                    --depth;
                } else if (Sym(";")) {
                    // A ';' cannot stand inside an enumeration, so the ')' is missing; the caller
                    // takes the ';' as the end of the type.
                    return;
                }
                Advance();
            }
        } else if (Sym(";") || (IsWord(m_pos) && IsSectionKeyword(Kw()))) {
            return;
        } else {
            Advance();
        }
    }
    if (Sym(")")) {
        Advance();
    }
}

// From after a structured type's header to past its declaration's ';', with the types
// declared inside it. Those are read in this loop rather than by recursion: each open
// type is one entry of `open`, so nesting costs no stack.
void TOutlineReader::ReadMembers(int type, bool record)
{
    auto openType = [this](int symbol, bool isRecord) {
        TOpenType t;
        t.symbol = symbol;
        t.record = isRecord;
        t.local = m_out.symbols[static_cast<std::size_t>(symbol)].isLocal;
        return t;
    };
    std::vector<TOpenType> open{openType(type, record)};
    while (!open.empty()) {
        // Deeper than the cap, types are declared in the deepest one within it.
        const int nestIn = open.size() < kMaxNesting ? open.back().symbol : open[kMaxNesting - 1].symbol;
        bool nestedRecord = false;
        int nested = -1;
        if (!AtEnd() && ReadMember(open.back(), nestIn, nested, nestedRecord)) {
            if (nested >= 0) {
                open.push_back(openType(nested, nestedRecord));
            }
            continue;
        }
        // The type's end, then its declaration's ';'.
        const int done = open.back().symbol;
        open.pop_back();
        if (Kw() == kwEnd) {
            Advance();
        }
        Close(done);
        SkipToSemicolon();
        Close(done);
    }
}

// One member of `type`; false when its members end here. A type declared inside it
// is declared in `nestIn` and, when it has members, returned in `nested` to be read next.
bool TOutlineReader::ReadMember(TOpenType& type, int nestIn, int& nested, bool& nestedRecord)
{
    if (m_pos == type.before) {
        Advance(); // no rule took the token
    }
    type.before = m_pos;
    const TCodeKeyword kw = Kw();
    if (!IsWord(m_pos)) {
        if (Sym("[")) {
            SkipBracket("[", "]");
        } else {
            Advance();
        }
        return true;
    }
    if (kw == kwEnd) {
        return false;
    }
    if (kw == kwImplementation || kw == kwInitialization || kw == kwFinalization || kw == kwBegin ||
        kw == kwUses) {
        return false; // the type lost its end
    }
    if (kw == kwPrivate || kw == kwProtected || kw == kwPublic || kw == kwPublished || kw == kwAutomated ||
        (kw == kwStrict && (Kw(Peek()) == kwPrivate || Kw(Peek()) == kwProtected))) {
        const TIndex from = m_pos;
        const bool strict = kw == kwStrict;
        if (strict) {
            Advance();
        }
        const TCodeKeyword which = Kw();
        type.visibility = which == kwPrivate     ? (strict ? TCodeVisibility::cvStrictPrivate : TCodeVisibility::cvPrivate)
                     : which == kwProtected ? (strict ? TCodeVisibility::cvStrictProtected : TCodeVisibility::cvProtected)
                     : which == kwPublic    ? TCodeVisibility::cvPublic
                     : which == kwPublished ? TCodeVisibility::cvPublished
                                            : TCodeVisibility::cvAutomated;
        const int v = AddNamed(skVisibility, TextOf(from, m_pos + 1), from, m_pos, from, type.symbol);
        m_out.symbols[static_cast<std::size_t>(v)].visibility = type.visibility;
        Advance();
        type.list = TMemberList::lFields;
        type.classList = false;
        return true;
    }
    if (kw == kwCase && type.record) {
        ReadVariantPart(type.symbol);
        return true;
    }
    const bool isClass = kw == kwClass;
    const TCodeKeyword after = isClass ? Kw(Peek()) : kw;
    if (isClass && after == kwNone) {
        Advance();
        return true;
    }
    if (IsRoutineKeyword(after)) {
        if (isClass) {
            Advance();
        }
        ReadRoutineHeader(type.symbol, true, isClass, type.visibility);
        return true;
    }
    if (after == kwProperty) {
        if (isClass) {
            Advance();
        }
        ReadProperty(type.symbol, type.visibility, isClass);
        return true;
    }
    if (after == kwVar || after == kwThreadvar) {
        if (isClass) {
            Advance();
        }
        Advance();
        type.list = TMemberList::lFields;
        type.classList = isClass;
        return true;
    }
    if (kw == kwConst) {
        Advance();
        type.list = TMemberList::lConsts;
        return true;
    }
    if (kw == kwType) {
        Advance();
        type.list = TMemberList::lTypes;
        return true;
    }
    if (kw == kwGeneric) {
        Advance();
        return true;
    }
    if (IsName(m_pos)) {
        const TIndex next = Peek();
        if (type.list == TMemberList::lTypes && (IsSym(next, "=") || IsSym(next, "<"))) {
            nested = ReadTypeHead(nestIn, type.local, nestedRecord);
            return true;
        }
        if (type.list == TMemberList::lConsts && (IsSym(next, "=") || IsSym(next, ":"))) {
            ReadConstList(type.symbol, skConst, type.visibility, type.local);
            return true;
        }
        if (IsSym(next, "=")) {
            // The same type declared again in another branch of a conditional: its header
            // shows as a second entry, and the members go on.
            const TCodeSymbol& self = m_out.symbols[static_cast<std::size_t>(type.symbol)];
            const int alternative = Add(self.kind, m_pos, m_pos, self.parent);
            Advance();
            Advance();
            while (!AtEnd() && !Sym(";") && !IsSym(m_last, ")") && IsWord(m_pos) && Kw() != kwEnd &&
                   !IsName(Peek())) {
                Advance();
            }
            if (Sym("(")) {
                SkipBracket("(", ")");
            }
            Close(alternative);
            return true;
        }
        if (IsSym(next, ",") || IsSym(next, ":")) {
            ReadFieldList(type.symbol, skField, type.visibility, type.local, type.classList);
            return true;
        }
    }
    Advance();
    return true;
}

// The variant part of a record: "case tag: T of" then labels, each with its fields in
// parentheses, where a further variant part may stand. `open` counts the variant parts
// inside the first, instead of a call for each.
void TOutlineReader::ReadVariantPart(int type)
{
    auto startPart = [this] {
        Advance(); // case
        while (!AtEnd() && Kw() != kwOf && !Sym(";") && Kw() != kwEnd) {
            Advance();
        }
        if (Kw() == kwOf) {
            Advance();
        }
    };
    const bool local = m_out.symbols[static_cast<std::size_t>(type)].isLocal;
    int open = 0;
    bool inFields = false; // inside a variant's parentheses, else among the labels
    startPart();
    for (;;) {
        if (inFields) {
            if (!AtEnd() && !Sym(")") && Kw() != kwEnd) {
                if (Kw() == kwCase) {
                    ++open;
                    inFields = false;
                    startPart();
                } else if (IsName(m_pos) && (IsSym(Peek(), ",") || IsSym(Peek(), ":"))) {
                    ReadFieldList(type, skField, TCodeVisibility::cvNone, local, false);
                } else {
                    Advance();
                }
                continue;
            }
            if (Sym(")")) {
                Advance();
            }
            if (Sym(";")) {
                Advance();
            }
            inFields = false;
            continue;
        }
        // Labels up to ':', then the variant's fields in parentheses.
        bool partEnds = AtEnd() || Kw() == kwEnd || Sym(")");
        if (!partEnds) {
            while (!AtEnd() && !Sym(":") && Kw() != kwEnd && !Sym(")")) {
                Advance();
            }
            partEnds = !Sym(":");
        }
        if (partEnds) {
            if (open == 0) {
                return;
            }
            --open; // back among the fields of the variant that held it
            inFields = true;
            continue;
        }
        Advance();
        if (Sym("(")) {
            Advance();
            inFields = true;
        }
    }
}

void TOutlineReader::ReadFieldList(int parent, TCodeSymbolKind kind, TCodeVisibility visibility, bool local,
                                   bool isClass)
{
    // "A, B: Integer" names its type last, so the symbols are added first and those from this
    // index on get the type afterwards.
    const std::size_t first = m_out.symbols.size();
    while (IsName(m_pos)) {
        const int field = Add(kind, m_pos, m_pos, parent);
        m_out.symbols[static_cast<std::size_t>(field)].visibility = visibility;
        m_out.symbols[static_cast<std::size_t>(field)].isLocal |= local;
        m_out.symbols[static_cast<std::size_t>(field)].isClassMember = isClass;
        Advance();
        if (!Sym(",")) {
            break;
        }
        Advance();
    }
    std::string type;
    if (Sym(":")) {
        Advance();
        const TIndex from = m_pos;
        SkipTypeExpression();
        // A starting value stays part of the text, as '=' does not stop this skip: "X: Integer =
        // 5" gives "Integer = 5".
        type = TextOf(from, m_pos);
    } else {
        SkipTypeExpression();
    }
    if (Sym(";")) {
        Advance();
    }
    for (std::size_t i = first; i < m_out.symbols.size(); ++i) {
        if (m_out.symbols[i].parent == parent) {
            m_out.symbols[i].result = type;
            // Extends the range of every name in the list to the same end, through the type and
            // its ';'.
            Close(static_cast<int>(i));
        }
    }
}

void TOutlineReader::ReadProperty(int parent, TCodeVisibility visibility, bool isClass)
{
    const TIndex keyword = m_pos;
    Advance();
    if (!IsWord(m_pos)) {
        SkipToSemicolon();
        return;
    }
    // The range begins at the word property, while the name range covers the identifier alone.
    const int symbol = Add(skProperty, m_pos, keyword, parent);
    TCodeSymbol* s = &m_out.symbols[static_cast<std::size_t>(symbol)];
    s->visibility = visibility;
    s->isClassMember = isClass;
    Advance();
    if (Sym("[")) {
        const TIndex from = m_pos;
        SkipBracket("[", "]");
        m_out.symbols[static_cast<std::size_t>(symbol)].params = TextOf(from, m_pos);
    }
    // A property that is merely raised to another visibility has no ':' and keeps an empty result.
    if (Sym(":")) {
        Advance();
        const TIndex from = m_pos;
        while (!AtEnd() && !Sym(";") && !(IsWord(m_pos) && IsSectionKeyword(Kw()))) {
            const std::string_view w = Text(m_pos);
            // The specifiers are compared by text. The first one ends the type, so "Count: Integer
            // read FCount" gives "Integer".
            if (IsWord(m_pos) && (SameCodeName(w, "read") || SameCodeName(w, "write") || SameCodeName(w, "index") ||
                                  SameCodeName(w, "default") || SameCodeName(w, "stored") ||
                                  SameCodeName(w, "implements") || SameCodeName(w, "nodefault") ||
                                  SameCodeName(w, "readonly") || SameCodeName(w, "writeonly") ||
                                  SameCodeName(w, "dispid") || SameCodeName(w, "add") || SameCodeName(w, "remove"))) {
                break;
            }
            Advance();
        }
        m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
    }
    SkipToSemicolon();
    // "; default;" marks the default array property.
    while (IsWord(m_pos) && (SameCodeName(Text(m_pos), "default") || IsDirectiveWord(m_pos)) && IsSym(Peek(), ";")) {
        Advance();
        Advance();
    }
    Close(symbol);
}

// ---------------------------------------------------------------- const, var, …

void TOutlineReader::ReadValueSection(int parent, TCodeSymbolKind sectionKind, bool local)
{
    const int section = Add(sectionKind, m_pos, m_pos, parent);
    m_out.symbols[static_cast<std::size_t>(section)].isLocal |= local;
    Advance();
    // Anything but the first three section kinds becomes a resource string, so a new kind of
    // section needs a line here.
    const TCodeSymbolKind entryKind = sectionKind == skConstSection            ? skConst
                                      : sectionKind == skVarSection            ? skVar
                                      : sectionKind == skThreadVarSection      ? skThreadVar
                                                                               : skResourceString;
    for (TIndex before = SIZE_MAX; !AtEnd() && m_pos != before;) {
        before = m_pos;
        if (Sym("[")) {
            SkipBracket("[", "]");
            continue;
        }
        if (IsWord(m_pos) && !IsName(m_pos)) {
            break; // a reserved word starts what follows the section
        }
        const TIndex next = Peek();
        if (!IsWord(m_pos)) {
            Advance(); // damage, passed over
            continue;
        }
        if (entryKind == skConst || entryKind == skResourceString) {
            // A constant must be followed by '=' or ':'; other words are damage and are passed one
            // at a time.
            if (!IsSym(next, "=") && !IsSym(next, ":")) {
                Advance();
                continue;
            }
            ReadConstList(section, entryKind, TCodeVisibility::cvNone, local);
        } else {
            if (!IsSym(next, ":") && !IsSym(next, ",")) {
                Advance();
                continue;
            }
            ReadFieldList(section, entryKind, TCodeVisibility::cvNone, local, false);
            // Linkage after a variable: "cvar; external;", "public name 'x';".
            while (IsDirectiveWord(m_pos) && !IsSym(Peek(), ":") && !IsSym(Peek(), ",")) {
                Advance();
                SkipToSemicolon();
            }
        }
        Close(section);
    }
    Close(section);
}

// Reads a single constant or resource string despite its name; the loops in ReadValueSection and
// ReadMembers call it once per entry.
void TOutlineReader::ReadConstList(int parent, TCodeSymbolKind kind, TCodeVisibility visibility, bool local)
{
    const int symbol = Add(kind, m_pos, m_pos, parent);
    m_out.symbols[static_cast<std::size_t>(symbol)].visibility = visibility;
    m_out.symbols[static_cast<std::size_t>(symbol)].isLocal |= local;
    Advance();
    if (Sym(":")) {
        Advance();
        const TIndex from = m_pos;
        // Stops at the '=', so "X: Integer = 5" gives the result "Integer"; the value is passed by
        // SkipToSemicolon.
        SkipTypeExpression(true);
        m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
    }
    SkipToSemicolon();
    // Passes hints such as "deprecated;" behind the constant. The ';' must follow at once,
    // otherwise the word is the next constant's name.
    while (IsDirectiveWord(m_pos) && IsSym(Peek(), ";")) {
        Advance();
        Advance();
    }
    Close(symbol);
}

// ---------------------------------------------------------------- routines

int TOutlineReader::ReadRoutineHeader(int parent, bool member, bool isClass, TCodeVisibility visibility)
{
    // Callers have checked that a routine keyword stands here, so a word that is none of the four
    // tested below must be operator. The symbol's range starts at it.
    const TIndex keyword = m_pos;
    const TCodeKeyword kw = Kw();
    const TCodeSymbolKind kind = kw == kwProcedure     ? skProcedure
                                 : kw == kwFunction    ? skFunction
                                 : kw == kwConstructor ? skConstructor
                                 : kw == kwDestructor  ? skDestructor
                                                       : skOperator;
    Advance();
    TIndex nameFrom = m_pos;
    std::string name;
    // The keyword was the last token, so there is no token to take a name from.
    if (AtEnd()) {
        return -1;
    }
    if (kind == skOperator && !IsWord(m_pos)) {
        // A symbol operator: "+", ":=", "**" …
        while (!AtEnd() && !Sym("(") && !Sym(";") && m_pos - nameFrom < 3) {
            name += Text(m_pos);
            Advance();
        }
        if (name.empty()) {
            SkipToSemicolon(); // "operator (" has lost its symbol: nothing to show
            return -1;
        }
    } else if (IsWord(m_pos)) {
        name = ReadDottedName(nameFrom);
    } else {
        // A header without a name: keep going, but show nothing.
        SkipToSemicolon();
        return -1;
    }
    // The last token of the name, which may be a closing '>' or the second part of "TFoo.Bar".
    const TIndex nameTo = m_last;
    const int symbol = AddNamed(kind, std::move(name), nameFrom, nameTo, keyword, parent);
    // Kept only for a body, which adds them (ReadRoutine); reused from header to header.
    std::vector<TIndex>& params = m_pendingParams;
    params.clear();
    if (Sym("(")) {
        const TIndex from = m_pos;
        Advance();
        // Parameter names for the body's scope: words before ':' or ',' at depth 1.
        int depth = 1;
        while (!AtEnd() && depth > 0) {
            if (Sym("(") || Sym("[")) {
                ++depth;
            } else if (Sym(")") || Sym("]")) {
                --depth;
            } else if (depth == 1 && IsWord(m_pos) && (IsSym(Peek(), ":") || IsSym(Peek(), ",") || IsSym(Peek(), ")") ||
                                                       IsSym(Peek(), ";"))) {
                const bool modifier = Kw() == kwVar || Kw() == kwConst || Kw() == kwOut || Kw() == kwConstref;
                // A name follows the '(', a ',', a ';' or a modifier. In "(const A, B: Integer;
                // var C)" this takes A, B and C, but not Integer, which follows a ':'.
                if (!modifier && (m_last == from || IsSym(m_last, ",") || IsSym(m_last, ";") ||
                                  Kw(m_last) == kwVar || Kw(m_last) == kwConst || Kw(m_last) == kwOut ||
                                  Kw(m_last) == kwConstref || IsSym(m_last, "("))) {
                    params.push_back(m_pos);
                }
            } else if (IsWord(m_pos) && IsSectionKeyword(Kw()) && Kw() != kwVar && Kw() != kwConst) {
                break;
            }
            Advance();
        }
        // The brackets stay in the text, unlike those of a class's ancestors.
        m_out.symbols[static_cast<std::size_t>(symbol)].params = TextOf(from, m_pos);
    }
    if (kind == skOperator && IsWord(m_pos) && IsSym(Peek(), ":")) {
        params.push_back(m_pos); // the named result of an operator
        Advance();
    }
    if (Sym(":")) {
        Advance();
        const TIndex from = m_pos;
        SkipTypeExpression(true);
        m_out.symbols[static_cast<std::size_t>(symbol)].result = TextOf(from, m_pos);
    }
    if (Sym(";")) {
        Advance();
    } else if (Sym("=")) {
        SkipToSemicolon(); // an interface method mapping "procedure IFoo.Bar = Baz;"
    }
    TCodeSymbol* s = &m_out.symbols[static_cast<std::size_t>(symbol)];
    s->visibility = visibility;
    s->isClassMember = isClass;
    // Directives, each up to its ';'; in a class a word followed by ':' is the next field.
    for (;;) {
        if (Sym("[")) {
            SkipBracket("[", "]");
            if (Sym(";")) {
                Advance();
            }
            continue;
        }
        // Among members, public starts a visibility section, while after a plain routine it is a
        // linkage directive. A word before ':' or ',' is a field.
        if (!IsDirectiveWord(m_pos) || IsSym(Peek(), ":") || IsSym(Peek(), ",") ||
            (member && SameCodeName(Text(m_pos), "public"))) {
            break;
        }
        const std::string_view word = Text(m_pos);
        s = &m_out.symbols[static_cast<std::size_t>(symbol)];
        // The flags add up over the directives. Forward and external tell ReadRoutine not to
        // expect a body.
        s->isForward |= SameCodeName(word, "forward");
        s->isExternal |= SameCodeName(word, "external");
        s->isOverload |= SameCodeName(word, "overload");
        Advance();
        // Passes arguments such as the library name after external but stops at the next directive
        // word, so "cdecl external 'x';" is seen as two directives.
        SkipTypeExpression(true);
        if (Sym(";")) {
            Advance();
        } else if (!IsDirectiveWord(m_pos)) {
            break;
        }
    }
    Close(symbol);
    return symbol;
}

// A routine's header; when its body follows, the parameters go in as its locals and the
// result is the routine, else -1.
int TOutlineReader::ReadRoutineStart(int parent, bool isClass)
{
    const TIndex keyword = m_pos;
    const int symbol = ReadRoutineHeader(parent, false, isClass, TCodeVisibility::cvNone);
    if (symbol < 0) {
        return -1;
    }
    const TCodeSymbol& s = m_out.symbols[static_cast<std::size_t>(symbol)];
    if (m_inInterface || s.isForward || s.isExternal) {
        return -1;
    }
    const TCodeKeyword next = Kw();
    const bool declarationsFollow = next == kwBegin || next == kwAsm || next == kwVar || next == kwConst ||
                                    next == kwType || next == kwLabel || next == kwThreadvar ||
                                    next == kwResourcestring;
    const bool nestedFollows = IsRoutineKeyword(next) || (next == kwClass && IsRoutineKeyword(Kw(Peek())));
    if (!declarationsFollow && !(nestedFollows && !AlternativeOf(keyword, m_pos))) {
        return -1; // an alternative header, or a declaration without its body
    }
    m_out.symbols[static_cast<std::size_t>(symbol)].isBody = true;
    for (const TIndex token : m_pendingParams) {
        const int p = Add(skParameter, token, token, symbol);
        m_out.symbols[static_cast<std::size_t>(p)].isLocal = true;
    }
    m_pendingParams.clear();
    return symbol;
}

// A routine with its local declarations, nested routines and body. Nested routines are
// read in this loop rather than by recursion: each routine whose body is still to come is
// one entry of `open`, so nesting costs no stack.
void TOutlineReader::ReadRoutine(int parent, bool isClass)
{
    struct TOpenRoutine {
        int symbol;
        TIndex before = SIZE_MAX;
    };
    const int first = ReadRoutineStart(parent, isClass);
    if (first < 0) {
        return;
    }
    std::vector<TOpenRoutine> open{{first}};
    while (!open.empty()) {
        TOpenRoutine& routine = open.back();
        const int symbol = routine.symbol;
        bool ends = AtEnd() || m_pos == routine.before;
        routine.before = m_pos;
        // Deeper than the cap, routines are declared in the deepest one within it.
        const int nestIn = open.size() < kMaxNesting ? symbol : open[kMaxNesting - 1].symbol;
        int nested = -1;
        switch (ends ? kwNone : Kw()) {
        case kwConst:
            ReadValueSection(symbol, skConstSection, true);
            break;
        case kwVar:
            ReadValueSection(symbol, skVarSection, true);
            break;
        case kwThreadvar:
            ReadValueSection(symbol, skThreadVarSection, true);
            break;
        case kwResourcestring:
            ReadValueSection(symbol, skResourceStringSection, true);
            break;
        case kwType:
            Advance();
            ReadTypeSection(symbol, true);
            break;
        case kwLabel:
            Advance();
            SkipToSemicolon();
            break;
        case kwProcedure: case kwFunction: case kwConstructor: case kwDestructor: case kwOperator:
            nested = ReadRoutineStart(nestIn, false);
            break;
        case kwClass:
            if (!IsRoutineKeyword(Kw(Peek()))) {
                ends = true;
                break;
            }
            Advance();
            nested = ReadRoutineStart(nestIn, true);
            break;
        case kwBegin:
        case kwAsm:
            SkipBlock();
            if (Sym(";")) {
                Advance();
            }
            ends = true;
            break;
        default:
            ends = true; // the body is missing: the routine ends here
            break;
        }
        if (ends) {
            Close(symbol);
            open.pop_back();
        } else if (nested >= 0) {
            open.push_back({nested});
        }
    }
}

// Stretches every symbol over its children, which may end after it (a routine's last
// local, an include in a section). Children come after their parents, so one pass from
// the back carries each end up the whole chain.
void CoverChildren(std::vector<TCodeSymbol>& symbols)
{
    for (std::size_t i = symbols.size(); i-- > 0;) {
        const TCodeSymbol& s = symbols[i];
        if (s.parent >= 0) {
            TCodePos& end = symbols[static_cast<std::size_t>(s.parent)].end;
            end = std::max(end, s.end);
        }
    }
}

} // namespace

TUnitOutline ReadUnitOutline(const TLineList& lines, const TCodeTokens& tokens, TOutlineStart start)
{
    TUnitOutline outline;
    TOutlineReader(lines, tokens, outline, start).Read();
    CoverChildren(outline.symbols);
    PairCodeSymbols(outline);
    return outline;
}

TUnitOutline ReadUnitOutline(const TLineList& lines, TOutlineStart start, const std::stop_token& stop)
{
    const TCodeTokens tokens = ScanCodeTokens(lines, stop);
    if (stop.stop_requested()) {
        return {};
    }
    return ReadUnitOutline(lines, tokens, start);
}
