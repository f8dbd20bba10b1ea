// Significant tokens from the Pascal highlighter, with conditional branches and includes.
#include "code/CodeTokens.h"

#include "documents/LineList.h"
#include "highlight/PasHighlighter.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

using enum TCodeKeyword;

// Turns Pascal source into a flat list of tokens, each with its position, its keyword or symbol
// code and the conditional branch it stands in. ScanCodeTokens runs the highlighter over the
// lines, drops the kinds that do not matter, looks words up in a hash table built at compile time
// and hands directives to TDirectiveTracker, which adds branches and includes to the same result.
// Conditions are not evaluated, so the tokens of all alternatives are kept. Words in this table
// must be lower case, because a lookup lowers only the word it is given.
constexpr std::pair<std::string_view, TCodeKeyword> kKeywordWords[] = {
    {"absolute", kwAbsolute}, {"abstract", kwAbstract}, {"array", kwArray}, {"asm", kwAsm},
    {"begin", kwBegin}, {"case", kwCase}, {"class", kwClass}, {"const", kwConst},
    {"constructor", kwConstructor}, {"contains", kwContains}, {"destructor", kwDestructor},
    {"dispinterface", kwDispinterface}, {"end", kwEnd}, {"exports", kwExports}, {"external", kwExternal},
    {"file", kwFile}, {"finalization", kwFinalization}, {"for", kwFor}, {"forward", kwForward},
    {"function", kwFunction}, {"generic", kwGeneric}, {"helper", kwHelper},
    {"implementation", kwImplementation}, {"initialization", kwInitialization}, {"interface", kwInterface},
    {"label", kwLabel}, {"library", kwLibrary}, {"object", kwObject}, {"of", kwOf}, {"operator", kwOperator},
    {"out", kwOut}, {"overload", kwOverload}, {"packed", kwPacked}, {"package", kwPackage},
    {"private", kwPrivate}, {"procedure", kwProcedure}, {"program", kwProgram}, {"property", kwProperty},
    {"protected", kwProtected}, {"public", kwPublic}, {"published", kwPublished}, {"automated", kwAutomated},
    {"record", kwRecord}, {"reference", kwReference}, {"requires", kwRequires},
    {"resourcestring", kwResourcestring}, {"set", kwSet}, {"specialize", kwSpecialize}, {"strict", kwStrict},
    {"threadvar", kwThreadvar}, {"try", kwTry}, {"type", kwType}, {"unit", kwUnit}, {"uses", kwUses},
    {"var", kwVar}, {"in", kwIn}, {"objcclass", kwObjcclass}, {"objcprotocol", kwObjcprotocol},
    {"objccategory", kwObjccategory}, {"cppclass", kwCppclass}, {"constref", kwConstref},
};

// The length of "implementation" and "resourcestring". It also sizes the buffer in CodeKeywordOf,
// so a longer word in the table would never be found unless this grows with it.
constexpr std::size_t kLongestKeyword = 14;
// The power of two lets "& (kTableSize - 1)" stand for the remainder. The 61 words leave 195 slots
// free, and the probe loops need a free slot to end.
constexpr std::size_t kTableSize = 256; // a power of two, well above twice the word count

// Changes ASCII letters only, 'A' (65) to 'a' (97); bytes of multi-byte characters pass through as
// they are.
constexpr std::uint8_t Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c + 32) : c; }

// FNV-1a in 32 bits, where unsigned overflow wraps as intended. The cast keeps bytes above 127
// from being sign-extended where char is signed.
constexpr std::uint32_t HashWord(std::string_view lowered)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : lowered) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return hash;
}

// An empty word marks a free slot, so the empty string cannot be a keyword.
struct TKeywordSlot {
    std::string_view word;
    TCodeKeyword keyword = kwNone;
};

// Open addressing; built at compile time, so lookups need no start-up order.
constexpr auto kKeywordTable = [] {
    std::array<TKeywordSlot, kTableSize> table{};
    for (const auto& [word, keyword] : kKeywordWords) {
        std::size_t slot = HashWord(word) & (kTableSize - 1);
        // Linear probing: a taken slot passes the word on to the next one, and slot 255 wraps
        // round to 0.
        while (!table[slot].word.empty()) {
            slot = (slot + 1) & (kTableSize - 1);
        }
        table[slot] = {word, keyword};
    }
    return table;
}();

// Identifiers and reserved words become the same kind, because CodeKeywordOf decides by the text
// which words are keywords. Kinds not listed here end as ctOther, which the scan drops.
TCodeTokenKind TokenKindOf(TPasTokenKind kind)
{
    switch (kind) {
    case TPasTokenKind::tkIdentifier:
    case TPasTokenKind::tkKey:
        return TCodeTokenKind::ctWord;
    case TPasTokenKind::tkSymbol:
        return TCodeTokenKind::ctSymbol;
    case TPasTokenKind::tkString:
    case TPasTokenKind::tkChar:
        return TCodeTokenKind::ctString;
    case TPasTokenKind::tkNumber:
    case TPasTokenKind::tkFloat:
    case TPasTokenKind::tkHex:
        return TCodeTokenKind::ctNumber;
    case TPasTokenKind::tkDirective:
        return TCodeTokenKind::ctDirective;
    default:
        return TCodeTokenKind::ctOther;
    }
}

bool IsNameChar(char c)
{
    // Without the cast a byte above 127 could become a negative index where char is signed.
    return PasTables::kIdentifierChar[static_cast<std::uint8_t>(c)];
}

// Cuts spaces and control characters at both ends. The unsigned comparison keeps bytes above 127,
// which a signed char would place below the space.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && static_cast<std::uint8_t>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<std::uint8_t>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Follows the conditional directives: the branch stack and the include list.
class TDirectiveTracker {
public:
    // Keeps a reference, so the result must outlive the tracker.
    explicit TDirectiveTracker(TCodeTokens& out) : m_out(out) {}

    std::int32_t Current() const { return m_open.empty() ? -1 : m_open.back(); }

    // The text must start with "{$", which the caller checks. From "{$IFDEF DEBUG}" the name is
    // "IFDEF" and the rest "DEBUG".
    void Directive(std::string_view text, const TCodeToken& token)
    {
        // "{$NAME rest}" on one line; a directive that goes on past the line keeps its first line.
        std::string_view body = text.substr(2);
        if (!body.empty() && body.back() == '}') {
            body.remove_suffix(1);
        }
        std::size_t nameEnd = 0;
        while (nameEnd < body.size() && IsNameChar(body[nameEnd])) {
            ++nameEnd;
        }
        const std::string_view name = body.substr(0, nameEnd);
        const std::string_view rest = Trim(body.substr(nameEnd));
        if (SameCodeName(name, "if") || SameCodeName(name, "ifdef") || SameCodeName(name, "ifndef") ||
            SameCodeName(name, "ifopt")) {
            Open(token, std::string(Trim(text)), m_nextGroup++);
        } else if (SameCodeName(name, "else") || SameCodeName(name, "elseif")) {
            // An else without an open group is ignored, as is a stray endif below.
            if (m_open.empty()) {
                return;
            }
            // The reference points into the vector that Open appends to, so group and label are
            // copied before that call can move the elements.
            const TCodeBranch& first = m_out.branches[static_cast<std::size_t>(m_groupFirst.back())];
            const std::int32_t group = first.group;
            // Built on the group's first branch, so it reads "{$ELSE} of {$IFDEF DEBUG}" even
            // after several elseif branches, without a growing chain.
            std::string label = std::string(Trim(text)) + " of " + first.label;
            // The previous alternative must be closed first, or Open would record it as the parent
            // of its own sibling.
            m_open.pop_back();
            Open(token, std::move(label), group, false);
        } else if (SameCodeName(name, "endif") || SameCodeName(name, "ifend")) {
            // Both stacks hold one entry per open group: a new group pushes to both, and an else
            // replaces the top of m_open. Testing one of them is therefore enough.
            if (!m_open.empty()) {
                m_open.pop_back();
                m_groupFirst.pop_back();
            }
        } else if ((SameCodeName(name, "i") || SameCodeName(name, "include")) && !rest.empty() &&
                   rest.front() != '+' && rest.front() != '-') {
            std::string_view fileName = rest;
            // The length test keeps a single quote from counting as both the opening and the
            // closing one.
            if (fileName.size() >= 2 && fileName.front() == '\'' && fileName.back() == '\'') {
                fileName = fileName.substr(1, fileName.size() - 2);
            }
            m_out.includes.push_back({token.line, token.column, token.length, Current(), std::string(fileName)});
        }
    }

private:
    void Open(const TCodeToken& token, std::string label, std::int32_t group, bool newGroup = true)
    {
        const auto index = static_cast<std::int32_t>(m_out.branches.size());
        // Current() still gives the enclosing branch here; after the push below, the branch would
        // be its own parent.
        m_out.branches.push_back({group, Current(), token.line, std::move(label)});
        m_open.push_back(index);
        if (newGroup) {
            m_groupFirst.push_back(index);
        }
    }

    TCodeTokens& m_out;
    std::vector<std::int32_t> m_open;       // the open branch of each open group
    std::vector<std::int32_t> m_groupFirst; // the first branch of each open group
    std::int32_t m_nextGroup = 0;
};

} // namespace

// Compares without regard to ASCII case, as Pascal does for names; other letters must match byte
// for byte.
bool SameCodeName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(static_cast<std::uint8_t>(a[i])) != Lower(static_cast<std::uint8_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

TCodeKeyword CodeKeywordOf(std::string_view word)
{
    // Must come before the copy, as it keeps the word within the buffer. The lower bound fits the
    // shortest keywords, "of" and "in".
    if (word.size() < 2 || word.size() > kLongestKeyword) {
        return kwNone;
    }
    char lowered[kLongestKeyword];
    for (std::size_t i = 0; i < word.size(); ++i) {
        lowered[i] = static_cast<char>(Lower(static_cast<std::uint8_t>(word[i])));
    }
    const std::string_view key(lowered, word.size());
    // Follows the same probe order as the building of the table, so the first free slot proves
    // that the word is not there.
    for (std::size_t slot = HashWord(key) & (kTableSize - 1);; slot = (slot + 1) & (kTableSize - 1)) {
        const TKeywordSlot& entry = kKeywordTable[slot];
        if (entry.word.empty()) {
            return kwNone;
        }
        if (entry.word == key) {
            return entry.keyword;
        }
    }
}

TCodeTokens ScanCodeTokens(const TLineList& lines, const std::stop_token& stop)
{
    TCodeTokens out;
    // About one significant token per four or five bytes of Pascal; growing the vector
    // once copies it and touches twice the memory.
    out.tokens.reserve(lines.ByteCount() / 4 + 16);
    TDirectiveTracker directives(out);
    TPasHighlighter highlighter;
    highlighter.ResetRangeState();
    // Asking for the stop is cheap, but not free on every short line.
    constexpr int kStopCheckLines = 4096;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i % kStopCheckLines == 0 && stop.stop_requested()) {
            break;
        }
        // The range carries over from the line above: the highlighter keeps it.
        const std::string_view line = lines.Line(i);
        highlighter.StartLine(line, i);
        while (!highlighter.AtLineEnd()) {
            // Kind and start are read before NextToken moves the highlighter on.
            const TPasTokenKind pasKind = highlighter.ReportedKind();
            const int start = highlighter.TokenStart();
            highlighter.NextToken();
            const TCodeTokenKind kind = TokenKindOf(pasKind);
            if (kind == TCodeTokenKind::ctOther) {
                continue;
            }
            TCodeToken token;
            token.line = i;
            token.column = start;
            // The next token's start is this one's end: from 4 to 9 gives a length of 5. For the
            // last token this relies on TokenStart being the line's length at the end.
            token.length = highlighter.TokenStart() - start;
            token.kind = kind;
            const std::string_view text = line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(token.length));
            if (kind == TCodeTokenKind::ctDirective) {
                if (text.size() < 2 || text[0] != '{' || text[1] != '$') {
                    continue; // the next line of a directive that goes on
                }
                directives.Directive(text, token);
                // Read after the tracker has run, so an opening directive or an else carries the
                // branch it begins, and an endif the one around its group.
                token.branch = directives.Current();
            } else {
                token.branch = directives.Current();
                if (kind == TCodeTokenKind::ctWord) {
                    token.keyword = CodeKeywordOf(text);
                } else if (kind == TCodeTokenKind::ctSymbol) {
                    token.symbol = SymbolCode(text);
                }
            }
            out.tokens.push_back(token);
        }
    }
    return out;
}
