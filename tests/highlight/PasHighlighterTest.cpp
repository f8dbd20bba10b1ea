// The Pascal highlighter line by line: token kinds, range transitions, keywords by
// language version and range, the options' setters, and the attributes.
#include "PasScan.h"
#include "ReadableName.h"

#include "highlight/PasHighlighter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using enum TPasRangeState;
using enum TDelphiVersion;

// The cases hold range states as raw integers, not as the enum, so that values such as 200, -1 or
// 0x103 can be fed in too. This turns a named range into that form.
constexpr std::int32_t State(TPasRangeState range) { return static_cast<std::int32_t>(range); }

// One line, the conditions it is scanned under and the result it must give. `markup` lists the
// tokens as {kind}text with nothing between them, so "1..2" is written
// {number}1{symbol}..{number}2. A brace that belongs to the source simply follows its kind, as in
// {comment}{ c }. Fields left out mean a line that starts and ends in rsNormal, under Delphi 2005
// with package words on.
struct TPasLineCase {
    std::string line;
    std::string markup;
    std::int32_t start = State(rsNormal);
    std::int32_t end = State(rsNormal);
    TDelphiVersion version = dvDelphi2005;
    bool packageSource = true;
};

// gtest finds this by argument lookup when it reports a parameter. PrintToString quotes the line
// and escapes control bytes, which would otherwise garble the output.
void PrintTo(const TPasLineCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.line) << " from " << RangeName(c.start);
}

class PasLine : public ::testing::TestWithParam<TPasLineCase> {};

// The index goes in beside the text because lines repeat within a suite, such as "// text" under
// two versions, while gtest needs unique names.
std::string LineCaseName(const ::testing::TestParamInfo<TPasLineCase>& info)
{
    return TestNames::ReadableName(info.index, info.param.line);
}

TEST_P(PasLine, GivesTheExpectedTokensAndEndState)
{
    const TPasLineCase& c = GetParam();
    TPasHighlighter highlighter;
    // The order of these two setters matters. SetPackageSource(true) lifts a version below Delphi
    // 3 up to Delphi 3, so the Delphi 1 and 2 cases must pass false to be scanned under their own
    // version.
    highlighter.SetDelphiVersion(c.version);
    highlighter.SetPackageSource(c.packageSource);
    // The range must be in place before the line starts, because StartLine already reads the first
    // token with it.
    highlighter.SetRangeState(c.start);
    EXPECT_EQ(MarkupLine(highlighter, c.line), c.markup);
    // Comparing names instead of numbers makes a failure show which range was reached.
    EXPECT_EQ(RangeName(highlighter.RangeState()), RangeName(c.end));
    // The line end sits at the first NUL, and further calls keep it current.
    const std::size_t nul = std::string_view(c.line.c_str()).size();
    EXPECT_EQ(highlighter.TokenStart(), static_cast<int>(nul));
    EXPECT_EQ(highlighter.TokenText(), "");
    EXPECT_EQ(highlighter.TokenAttribute(), nullptr);
    highlighter.NextToken();
    EXPECT_TRUE(highlighter.AtLineEnd());
    EXPECT_EQ(highlighter.TokenStart(), static_cast<int>(nul));
}

// A number stops before "..", and takes a sign only straight after its e: "5e2-1" is 5e2, - and 1.
// An unclosed string ends with the line and leaves no range, while an unclosed comment or
// directive goes on in the end state. The star of "(*" cannot also close it, so "(*)" stays open
// and "(**)" does not. An empty line passes its start state on, even 200. A line break inside the
// text is a space token; it ends a // comment but only splits a brace or parenthesis comment in
// two.
INSTANTIATE_TEST_SUITE_P(Tokens, PasLine, ::testing::Values(
    TPasLineCase{"x := 1.5e-3", "{identifier}x{space} {symbol}:={space} {float}1.5e-3"},
    TPasLineCase{"1..2", "{number}1{symbol}..{number}2"},
    TPasLineCase{"1.2.3 3- 2e+ 7E5", "{float}1.2.3{space} {number}3{symbol}-{space} {float}2e+{space} {float}7E5"},
    TPasLineCase{"3.", "{float}3."},
    TPasLineCase{"5+2 5e2-1", "{number}5{symbol}+{number}2{space} {float}5e2{symbol}-{number}1"},
    TPasLineCase{"12abc 0x1F", "{number}12{identifier}abc{space} {number}0{identifier}x1F"},
    TPasLineCase{"$FF $G1 $", "{hex}$FF{space} {hex}${identifier}G1{space} {hex}$"},
    TPasLineCase{"#13#$0A #13#10 # #AB", "{char}#13{char}#$0A{space} {char}#13{char}#10{space} {char}#{space} {char}#AB"},
    TPasLineCase{"'it''s' '' 'abc", "{string}'it''s'{space} {string}''{space} {string}'abc"},
    TPasLineCase{"'a'b'", "{string}'a'{identifier}b{string}'"},
    TPasLineCase{"{$R+}", "{directive}{$R+}"},
    TPasLineCase{"{$IFDEF X", "{directive}{$IFDEF X", State(rsNormal), State(rsDirective)},
    TPasLineCase{"x }", "{directive}x }", State(rsDirective)},
    TPasLineCase{"(* a", "{comment}(* a", State(rsNormal), State(rsParenComment)},
    TPasLineCase{"b *) c", "{comment}b *){space} {identifier}c", State(rsParenComment)},
    TPasLineCase{"(*)", "{comment}(*)", State(rsNormal), State(rsParenComment)},
    TPasLineCase{"(**) {} x", "{comment}(**){space} {comment}{}{space} {identifier}x"},
    TPasLineCase{"x (*", "{identifier}x{space} {comment}(*", State(rsNormal), State(rsParenComment)},
    TPasLineCase{"{ a } }", "{comment}{ a }{space} {symbol}}"},
    TPasLineCase{"", "", State(rsBraceComment), State(rsBraceComment)},
    TPasLineCase{"", "", 200, 200},
    TPasLineCase{"still } x", "{comment}still }{space} {identifier}x", State(rsBraceComment)},
    TPasLineCase{"( (. .) <> <= >= := @@ @", "{symbol}({space} {symbol}(.{space} {symbol}.){space} {symbol}<>{space} {symbol}<={space} {symbol}>={space} {symbol}:={space} {symbol}@@{space} {symbol}@"},
    TPasLineCase{"a@b", "{identifier}a{symbol}@{identifier}b"},
    TPasLineCase{"< > : . ..", "{symbol}<{space} {symbol}>{space} {symbol}:{space} {symbol}.{space} {symbol}.."},
    TPasLineCase{"!\"%&)*+,-=?[\\]^`}~", "{symbol}!{symbol}\"{symbol}%{symbol}&{symbol}){symbol}*{symbol}+{symbol},{symbol}-{symbol}={symbol}?{symbol}[{symbol}\\{symbol}]{symbol}^{symbol}`{symbol}}{symbol}~"},
    TPasLineCase{"| \xE9\x7F\x80", "{unknown}|{space} {unknown}\xE9{unknown}\x7F{unknown}\x80"},
    TPasLineCase{"// text", "{comment}// text"},
    TPasLineCase{"// text", "{symbol}/{symbol}/{space} {identifier}text", State(rsNormal), State(rsNormal), dvDelphi1, false},
    TPasLineCase{"a/b", "{identifier}a{symbol}/{identifier}b"},
    TPasLineCase{"\t\f  x", "{space}\t\f  {identifier}x"},
    TPasLineCase{"\x01\x1F", "{space}\x01\x1F"},
    TPasLineCase{"a\r\nb \r\n", "{identifier}a{space}\r\n{identifier}b{space} {space}\r\n"},
    TPasLineCase{"a\n\rb", "{identifier}a{space}\n{space}\r{identifier}b"},
    TPasLineCase{"'ab\rcd'", "{string}'ab{space}\r{identifier}cd{string}'"},
    TPasLineCase{"// c\nx", "{comment}// c{space}\n{identifier}x"},
    TPasLineCase{"ab\r\ncd} x", "{comment}ab{space}\r\n{comment}cd}{space} {identifier}x", State(rsBraceComment)},
    TPasLineCase{"(*\nx*)", "{comment}(*{space}\n{comment}x*)"},
    TPasLineCase{"x\0y"s, "{identifier}x"},
    TPasLineCase{"{ a\0}"s, "{comment}{ a", State(rsNormal), State(rsBraceComment)},
    TPasLineCase{"'a\0'"s, "{string}'a"},
    TPasLineCase{"\0"s, ""}), LineCaseName);

// In rsAsm, words, numbers, strings and symbols all come out as the asm kind; comments, directives
// and a few keywords keep their own. A comment or directive left open there gets a separate state,
// such as rsBraceCommentAsm, so that closing it on a later line returns to rsAsm and not to
// rsNormal. The word end leaves the range for rsNormal, and property leaves it for rsProperty even
// in the middle of a statement.
INSTANTIATE_TEST_SUITE_P(Asm, PasLine, ::testing::Values(
    TPasLineCase{"asm mov ax, 1 { c } end;", "{key}asm{space} {asm}mov{space} {asm}ax{asm},{space} {asm}1{space} {comment}{ c }{space} {key}end{symbol};"},
    TPasLineCase{"asm", "{key}asm", State(rsNormal), State(rsAsm)},
    TPasLineCase{"{ only a comment }", "{comment}{ only a comment }", State(rsAsm), State(rsAsm)},
    TPasLineCase{"mov eax, [ebx+4] // x", "{asm}mov{space} {asm}eax{asm},{space} {asm}[{asm}ebx{asm}+{asm}4{asm}]{space} {comment}// x", State(rsAsm), State(rsAsm)},
    TPasLineCase{"{$IFDEF X} db 'a', $FF, #1", "{directive}{$IFDEF X}{space} {asm}db{space} {asm}'a'{asm},{space} {asm}$FF{asm},{space} {asm}#1", State(rsAsm), State(rsAsm)},
    TPasLineCase{"(* c *) @@1: asm", "{comment}(* c *){space} {asm}@@{asm}1{asm}:{space} {key}asm", State(rsAsm), State(rsAsm)},
    TPasLineCase{"{ open", "{comment}{ open", State(rsAsm), State(rsBraceCommentAsm)},
    TPasLineCase{"x } nop", "{comment}x }{space} {asm}nop", State(rsBraceCommentAsm), State(rsAsm)},
    TPasLineCase{"{$I x", "{directive}{$I x", State(rsAsm), State(rsDirectiveAsm)},
    TPasLineCase{"x} nop", "{directive}x}{space} {asm}nop", State(rsDirectiveAsm), State(rsAsm)},
    TPasLineCase{"(* open", "{comment}(* open", State(rsAsm), State(rsParenCommentAsm)},
    TPasLineCase{"x *) nop", "{comment}x *){space} {asm}nop", State(rsParenCommentAsm), State(rsAsm)},
    TPasLineCase{"mov property x", "{asm}mov{space} {key}property{space} {identifier}x", State(rsAsm), State(rsProperty)},
    TPasLineCase{"nop; end", "{asm}nop{asm};{space} {key}end", State(rsAsm)}), LineCaseName);

// Words such as read or stored are keywords only between property and the next semicolon, and name
// only after exports. A closed brace or parenthesis comment or a directive also drops back to
// rsNormal, so the read after "{ c }" is an identifier, whereas a // comment keeps the range. A
// semicolon leaves other states alone: 200 stays 200. Only the low byte of a start state counts,
// so 0x103 scans as rsAsm and -1 comes back as 255.
INSTANTIATE_TEST_SUITE_P(Ranges, PasLine, ::testing::Values(
    TPasLineCase{"property X: Integer read FX write FX; read", "{key}property{space} {identifier}X{symbol}:{space} {identifier}Integer{space} {key}read{space} {identifier}FX{space} {key}write{space} {identifier}FX{symbol};{space} {identifier}read"},
    TPasLineCase{"property X: Integer", "{key}property{space} {identifier}X{symbol}:{space} {identifier}Integer", State(rsNormal), State(rsProperty)},
    TPasLineCase{"  read FX;", "{space}  {key}read{space} {identifier}FX{symbol};", State(rsProperty)},
    TPasLineCase{"property X: Integer { c } read FX", "{key}property{space} {identifier}X{symbol}:{space} {identifier}Integer{space} {comment}{ c }{space} {identifier}read{space} {identifier}FX"},
    TPasLineCase{"property X: Integer // c", "{key}property{space} {identifier}X{symbol}:{space} {identifier}Integer{space} {comment}// c", State(rsNormal), State(rsProperty)},
    TPasLineCase{"property P: Integer index 2 read GetP name", "{key}property{space} {identifier}P{symbol}:{space} {identifier}Integer{space} {key}index{space} {number}2{space} {key}read{space} {identifier}GetP{space} {identifier}name", State(rsNormal), State(rsProperty)},
    TPasLineCase{"stored nodefault readonly writeonly implements default", "{key}stored{space} {key}nodefault{space} {key}readonly{space} {key}writeonly{space} {key}implements{space} {key}default", State(rsProperty), State(rsProperty)},
    TPasLineCase{"stored nodefault readonly writeonly implements", "{identifier}stored{space} {identifier}nodefault{space} {identifier}readonly{space} {identifier}writeonly{space} {identifier}implements"},
    TPasLineCase{"readonly writeonly implements", "{identifier}readonly{space} {identifier}writeonly{space} {identifier}implements", State(rsProperty), State(rsProperty), dvDelphi2, false},
    TPasLineCase{"readonly writeonly implements", "{key}readonly{space} {key}writeonly{space} {identifier}implements", State(rsProperty), State(rsProperty), dvDelphi3},
    TPasLineCase{"implements", "{key}implements", State(rsProperty), State(rsProperty), dvDelphi4},
    TPasLineCase{"exports Foo index 1 name Bar; name index", "{key}exports{space} {identifier}Foo{space} {key}index{space} {number}1{space} {key}name{space} {identifier}Bar{symbol};{space} {identifier}name{space} {identifier}index"},
    TPasLineCase{"name read", "{key}name{space} {identifier}read", State(rsExports), State(rsExports)},
    TPasLineCase{"x {$R+} name", "{identifier}x{space} {directive}{$R+}{space} {identifier}name", State(rsExports)},
    TPasLineCase{"x (* *) name", "{identifier}x{space} {comment}(* *){space} {identifier}name", State(rsExports)},
    TPasLineCase{"x; y", "{identifier}x{symbol};{space} {identifier}y", 200, 200},
    TPasLineCase{"x; (* c", "{identifier}x{symbol};{space} {comment}(* c", 200, State(rsParenComment)},
    TPasLineCase{"{ c } x", "{comment}{ c }{space} {identifier}x", 255},
    TPasLineCase{"x end", "{identifier}x{space} {key}end", State(rsNone)},
    TPasLineCase{"x", "{identifier}x", State(rsNone), State(rsNone)},
    TPasLineCase{"mov", "{asm}mov", 0x103, State(rsAsm)},
    TPasLineCase{"x", "{identifier}x", -1, 255},
    TPasLineCase{"property", "{key}property", State(rsExports), State(rsProperty)},
    TPasLineCase{"exports", "{key}exports", State(rsProperty), State(rsExports)}), LineCaseName);

// Keywords match in any letter case but only as whole words, so end2 and end_of are identifiers. A
// byte such as 0xE9 ends the word: "end\xE9" is the keyword end, which also leaves rsProperty, and
// an unknown byte. The words package, contains and requires hang on the package option, since they
// turn into identifiers under Delphi 2005 when it is off. default and message need no range,
// unlike name and index.
INSTANTIATE_TEST_SUITE_P(Keywords, PasLine, ::testing::Values(
    TPasLineCase{"BEGIN Begin begin bEgIn", "{key}BEGIN{space} {key}Begin{space} {key}begin{space} {key}bEgIn"},
    TPasLineCase{"begin1 begin_ end_of x_end _begin", "{identifier}begin1{space} {identifier}begin_{space} {identifier}end_of{space} {identifier}x_end{space} {identifier}_begin"},
    TPasLineCase{"end\xE9", "{key}end{unknown}\xE9", State(rsProperty)},
    TPasLineCase{"ZZZZZZZZ zzzzzzz yyyyyyyy", "{identifier}ZZZZZZZZ{space} {identifier}zzzzzzz{space} {identifier}yyyyyyyy"},
    TPasLineCase{"on default message name index", "{key}on{space} {key}default{space} {key}message{space} {identifier}name{space} {identifier}index"},
    TPasLineCase{"Resourcestring Stringresource", "{key}Resourcestring{space} {key}Stringresource", State(rsNormal), State(rsNormal), dvDelphi3},
    TPasLineCase{"Resourcestring Stringresource", "{identifier}Resourcestring{space} {identifier}Stringresource", State(rsNormal), State(rsNormal), dvDelphi2, false},
    TPasLineCase{"package contains requires", "{key}package{space} {key}contains{space} {key}requires"},
    TPasLineCase{"package contains requires", "{identifier}package{space} {identifier}contains{space} {identifier}requires", State(rsNormal), State(rsNormal), dvDelphi2005, false},
    TPasLineCase{"ends endx en e", "{identifier}ends{space} {identifier}endx{space} {identifier}en{space} {identifier}e"},
    TPasLineCase{"end2 End", "{identifier}end2{space} {key}End", State(rsProperty)},
    TPasLineCase{"unit Math; uses A, B;", "{key}unit{space} {identifier}Math{symbol};{space} {key}uses{space} {identifier}A{symbol},{space} {identifier}B{symbol};"}), LineCaseName);

// The version from which each version-bound word is a keyword, in the range it needs.
struct TVersionedWord {
    std::string word;
    TDelphiVersion from;
    // Rows for words tied to a range, such as read or name, must give it here; in rsNormal they
    // would be identifiers in every version.
    TPasRangeState range = rsNormal;
};

TEST(PasKeywords, VersionBoundWordsCountFromTheirVersionOn)
{
    const std::vector<TVersionedWord> words = {
        {"cdecl", dvDelphi2},      {"stdcall", dvDelphi2},       {"finalization", dvDelphi2},
        {"safecall", dvDelphi3},   {"dispid", dvDelphi3},        {"threadvar", dvDelphi3},
        {"automated", dvDelphi3},  {"dispinterface", dvDelphi3}, {"resourcestring", dvDelphi3},
        {"stringresource", dvDelphi3}, {"readonly", dvDelphi3, rsProperty}, {"writeonly", dvDelphi3, rsProperty},
        {"overload", dvDelphi4},   {"reintroduce", dvDelphi4},   {"implements", dvDelphi4, rsProperty},
        {"deprecated", dvDelphi6}, {"platform", dvDelphi6},      {"final", dvDelphi8},
        {"sealed", dvDelphi8},     {"helper", dvDelphi8},        {"operator", dvDelphi8},
        {"begin", dvDelphi1},      {"read", dvDelphi1, rsProperty}, {"name", dvDelphi1, rsExports},
    };
    for (const TVersionedWord& w : words) {
        // Walking the enum by number relies on its values running without gaps from 0 to
        // dvDelphi2005 in order of age. A version added after dvDelphi2005 would not be covered
        // until this bound moves.
        for (int v = 0; v <= static_cast<int>(dvDelphi2005); ++v) {
            TPasHighlighter highlighter;
            highlighter.SetDelphiVersion(static_cast<TDelphiVersion>(v));
            highlighter.SetRangeState(State(w.range));
            highlighter.StartLine(w.word, 0);
            // For cdecl, listed from dvDelphi2, this expects an identifier under dvDelphi1 and a
            // keyword under each later version.
            const std::string expected = v >= static_cast<int>(w.from) ? "key" : "identifier";
            EXPECT_EQ(KindName(highlighter.TokenKind()), expected) << w.word << " in version " << v;
        }
    }
}

// Every listed word, in upper and lower case, is a keyword once its conditions hold,
// and no other identifier of up to three letters is one.
TEST(PasKeywords, ExactlyTheListedWordsAreKeywords)
{
    // Gathers the table's words in lower case, for the count and for the search through short
    // words below.
    std::set<std::string> listed;
    for (const TPasKeyword& keyword : PasTables::kKeywords) {
        std::string lower;
        for (char c : keyword.word) {
            // Setting bit 0x20 turns an upper-case ASCII letter into its lower-case form, 'B'
            // (0x42) into 'b' (0x62), and clearing it does the reverse. This holds for letters
            // only: an underscore would become 0x7F.
            lower += static_cast<char>(c | 0x20);
        }
        listed.insert(lower);
        std::string upper = lower;
        for (char& c : upper) {
            c = static_cast<char>(c & ~0x20);
        }
        for (const std::string& form : {lower, upper, std::string(keyword.word)}) {
            // A new highlighter is at Delphi 2005 with package words on, so the range is the one
            // condition left to set.
            TPasHighlighter highlighter;
            const bool exports = keyword.range == TKeywordRange::krExports;
            // Words bound to neither krAny nor krExports are tried in rsProperty. That also suits
            // a word valid in both ranges, as index is.
            highlighter.SetRangeState(State(keyword.range == TKeywordRange::krAny ? rsNormal : exports ? rsExports : rsProperty));
            highlighter.StartLine(form, 0);
            EXPECT_EQ(KindName(highlighter.TokenKind()), "key") << form;
            EXPECT_EQ(highlighter.TokenText(), form);
        }
    }
    // The set merges repeated spellings, so this is the number of distinct words. Adding or
    // removing a keyword in the table means changing it.
    EXPECT_EQ(listed.size(), 111u);

    TPasHighlighter highlighter;
    std::string word;
    // The lambda captures by reference and checks whatever `word` holds at the call, so the loops
    // assign it first.
    const auto check = [&] {
        // The range is set again for each word, because one like asm or end can change it for the
        // next. In rsProperty the property words count as keywords beside the ordinary ones.
        highlighter.SetRangeState(State(rsProperty));
        highlighter.StartLine(word, 0);
        const bool isKey = highlighter.TokenKind() == static_cast<int>(TPasTokenKind::tkKey);
        // "name" needs the exports range, so it stays an identifier in rsProperty.
        EXPECT_EQ(isKey, listed.contains(word) && word != "name") << word;
    };
    // Together the three levels try 26 + 676 + 17576 = 18278 words.
    for (char a = 'a'; a <= 'z'; ++a) {
        word = std::string(1, a);
        check();
        for (char b = 'a'; b <= 'z'; ++b) {
            word = std::string{a, b};
            check();
            for (char c = 'a'; c <= 'z'; ++c) {
                word = std::string{a, b, c};
                check();
            }
        }
    }
}

// A word is read in blocks where the line goes on for a while and byte by byte near its
// end; both must find the same token, whatever follows the word.
TEST(PasKeywords, AWordReadsTheSameFarFromAndNearTheLineEnd)
{
    std::vector<std::string> words;
    for (const TPasKeyword& keyword : PasTables::kKeywords) {
        const std::string word(keyword.word);
        std::string upper = word;
        for (char& c : upper) {
            c = static_cast<char>(c & ~0x20);
        }
        // Besides both letter cases, each keyword is tried without its first letter and with an s
        // added. These near misses share most of their letters with a keyword, so a comparison
        // that covers too little of the word would show.
        words.insert(words.end(), {word, upper, word.substr(1), word + "s"});
    }
    // Words of 15, 16 and 28 letters go beyond the 14 of Resourcestring, and "x" is the shortest
    // word there is.
    words.insert(words.end(), {"abcdefghijklmno", "abcdefghijklmnop", "ResourcestringResourcestring", "x"});
    for (const std::string& word : words) {
        // The digit, the underscore and Z continue the word. "@", "[", "`" and "{" are the direct
        // ASCII neighbours of A, Z, a and z, so a letter test that is off by one would swallow
        // them. 0xC4 and 0xE1 are D and a with the top bit set, which must not pass for letters.
        // The empty string puts the word at the very end of the line.
        for (const char* next : {" ", "1", "_", "Z", "@", "[", "`", "{", "\xC4", "\xE1", ""}) {
            const std::string nearEnd = word + next;
            // At most one byte follows the word in the first line, at least 20 in this one. The
            // added blanks come after the follower, so they cannot change where the word ends.
            const std::string farFromEnd = nearEnd + std::string(20, ' ');
            for (const TPasRangeState range : {rsNormal, rsProperty, rsExports}) {
                TPasHighlighter a;
                TPasHighlighter b;
                a.SetRangeState(State(range));
                b.SetRangeState(State(range));
                a.StartLine(nearEnd, 0);
                b.StartLine(farFromEnd, 0);
                EXPECT_EQ(b.TokenKind(), a.TokenKind()) << nearEnd;
                EXPECT_EQ(b.TokenText(), a.TokenText()) << nearEnd;
                a.NextToken();
                b.NextToken();
                // Compared after a second token, so that a range opened by the word or by the
                // follower counts as well, such as the comment that "{" begins.
                EXPECT_EQ(b.RangeState(), a.RangeState()) << nearEnd;
            }
        }
    }
}

// Counts HighlightChanged calls that reach the hook chain.
struct TChangeCounter : TObject {
    int count = 0;
    TObject* lastSender = nullptr;
    // Keeps the sender as a bare pointer, since the tests only compare its identity.
    void Changed(TObject* sender)
    {
        ++count;
        lastSender = sender;
    }
};

// The two options are tied together. A version below Delphi 3 switches packages off, and switching
// packages on lifts an older version to Delphi 3. A call that changes both still notifies once,
// which is why the count rises by one per step.
TEST(PasOptions, SettersKeepPackagesOffBeforeDelphi3AndNotifyOncePerChange)
{
    TPasHighlighter highlighter;
    TChangeCounter counter;
    highlighter.HookAttributeChange(TNotifyEvent::Of<&TChangeCounter::Changed>(&counter));
    EXPECT_EQ(highlighter.DelphiVersion(), dvDelphi2005);
    EXPECT_TRUE(highlighter.PackageSource());

    // Both calls set the values already in force, so no hook may run.
    highlighter.SetDelphiVersion(dvDelphi2005);
    highlighter.SetPackageSource(true);
    EXPECT_EQ(counter.count, 0);

    highlighter.SetDelphiVersion(dvDelphi2);
    EXPECT_EQ(highlighter.DelphiVersion(), dvDelphi2);
    EXPECT_FALSE(highlighter.PackageSource());
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.lastSender, &highlighter);

    highlighter.SetPackageSource(true);
    EXPECT_TRUE(highlighter.PackageSource());
    EXPECT_EQ(highlighter.DelphiVersion(), dvDelphi3);
    EXPECT_EQ(counter.count, 2);

    // The link works one way here: switching packages off leaves the version at the Delphi 3 it
    // was raised to.
    highlighter.SetPackageSource(false);
    EXPECT_EQ(highlighter.DelphiVersion(), dvDelphi3);
    EXPECT_EQ(counter.count, 3);

    highlighter.SetDelphiVersion(dvDelphi1);
    EXPECT_FALSE(highlighter.PackageSource());
    EXPECT_EQ(counter.count, 4);

    // Going back above Delphi 3 does not bring packages back; they stay off until set explicitly.
    highlighter.SetDelphiVersion(dvDelphi8);
    EXPECT_FALSE(highlighter.PackageSource());
    EXPECT_EQ(counter.count, 5);
}

TEST(PasAttributes, TwelveNamedAttributesWithTheirStylesInNameOrder)
{
    TPasHighlighter highlighter;
    const std::vector<std::pair<std::string, TFontStyles>> expected = {
        {"Assembler", {}},  {"Character", {}}, {"Comment", {TFontStyle::fsItalic}}, {"Float", {}},
        {"Hexadecimal", {}}, {"Identifier", {}}, {"Number", {}}, {"Preprocessor", {TFontStyle::fsItalic}},
        {"Reserved Word", {TFontStyle::fsBold}}, {"Space", {}}, {"String", {}}, {"Symbol", {}},
    };
    // This is an ASSERT because the loop below indexes 12 entries and would go on with bad indexes
    // after a wrong count.
    ASSERT_EQ(highlighter.AttributeCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const THighlighterAttributes* attribute = highlighter.AttributeAt(i);
        EXPECT_EQ(attribute->DisplayName(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(attribute->Style(), expected[static_cast<std::size_t>(i)].second) << attribute->DisplayName();
        // Only font styles are preset; both colours stay clNone for all twelve.
        EXPECT_EQ(attribute->Foreground(), clNone);
        EXPECT_EQ(attribute->Background(), clNone);
    }
    EXPECT_EQ(highlighter.DefaultAttribute(daComment), highlighter.CommentAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(daIdentifier), highlighter.IdentifierAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(daKeyword), highlighter.KeyAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(daString), highlighter.StringAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(daWhitespace), highlighter.SpaceAttri());
    EXPECT_EQ(highlighter.DefaultAttribute(daSymbol), highlighter.SymbolAttri());
    // Indexes that match no default attribute, here -1 and 6, are answered with null.
    EXPECT_EQ(highlighter.DefaultAttribute(-1), nullptr);
    EXPECT_EQ(highlighter.DefaultAttribute(6), nullptr);

    EXPECT_EQ(highlighter.InstanceLanguageName(), "Object Pascal");
    EXPECT_EQ(highlighter.DefaultFilter(), "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc");
    EXPECT_EQ(highlighter.RangeState(), State(rsNormal));
}

TEST(PasAttributes, EachReportedKindDrawsWithItsAttribute)
{
    TPasHighlighter h;
    // Each line is a single token, so the one that StartLine reads is enough. The unknown
    // character "|" has no attribute of its own and draws as a symbol.
    const std::vector<std::pair<std::string, THighlighterAttributes*>> cases = {
        {"x", h.IdentifierAttri()}, {"end", h.KeyAttri()},    {"1", h.NumberAttri()},    {"1.0", h.FloatAttri()},
        {"$1", h.HexAttri()},       {"#1", h.CharAttri()},    {"'s'", h.StringAttri()},  {";", h.SymbolAttri()},
        {"|", h.SymbolAttri()},     {" ", h.SpaceAttri()},    {"{c}", h.CommentAttri()}, {"{$c}", h.DirectiveAttri()},
    };
    for (const auto& [line, attribute] : cases) {
        // Without the reset, a range left by one line could change the kind of the next.
        h.ResetRangeState();
        h.StartLine(line, 0);
        EXPECT_EQ(h.TokenAttribute(), attribute) << line;
    }
    // The asm kind depends on the range and not on the text: the same "x" drew as an identifier
    // above.
    h.SetRangeState(State(rsAsm));
    h.StartLine("x", 0);
    EXPECT_EQ(h.TokenAttribute(), h.AsmAttri());
}

TEST(PasAttributes, IdentifierCharsIncludeAccentedLettersButNotSigns)
{
    const TCharSet chars = TPasHighlighter().IdentifierChars();
    // The counter is an int because a byte would wrap from 255 to 0 and never reach 256.
    for (int c = 0; c < 256; ++c) {
        // From 192 up, the Latin-1 letters count, except 215 and 247, the multiplication and
        // division signs. This set is wider than what the scanner takes into a word, where 0xE9
        // ends the identifier.
        const bool expected = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                              (c >= 192 && c != 215 && c != 247);
        EXPECT_EQ(chars.Contains(static_cast<std::uint8_t>(c)), expected) << c;
    }
}

TEST(PasAttributes, AttributeChangesReachTheHooks)
{
    TPasHighlighter highlighter;
    TChangeCounter counter;
    highlighter.HookAttributeChange(TNotifyEvent::Of<&TChangeCounter::Changed>(&counter));
    highlighter.KeyAttri()->SetForeground(clNavy);
    // Repeating the same colour is no change, so the count stays at 1. The sender is the attribute
    // itself, whereas an option change reports the highlighter.
    highlighter.KeyAttri()->SetForeground(clNavy);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.lastSender, highlighter.KeyAttri());
}

} // namespace
