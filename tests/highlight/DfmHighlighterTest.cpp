// Tests of the form-file highlighter: golden files, single lines from given states, and random lines.
#include "highlight/DfmHighlighter.h"

#include "GoldenFile.h"

#include "documents/BinaryFormToText.h"
#include "documents/FormEncoder.h"
#include "documents/LineList.h"
#include "highlight/RangeScan.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Drives TDfmHighlighter line by line: set or reset the range state, start a line, then read and
// advance tokens until the line end. StartLine already scans the first token, so the state must be
// set before it, and the helpers read a token before they advance. Only the range state carries
// over from one line to the next: 1 inside a brace block, 2 outside. Fixed expectations are
// compared as rendered text, while the random test checks rules that hold whatever the bytes are.
constexpr std::int32_t kComment = 1;
constexpr std::int32_t kNormal = 2;

// Indexed by the number TokenKind() returns, so the order has to follow TDfmTokenKind. A kind
// inserted there but not here would shift the names after it.
const char* const kKindNames[] = {"comment", "identifier", "key",    "null",   "number",
                                  "space",   "string",     "symbol", "unknown"};

// The current line's tokens as "{kind}text...", from the token after StartLine
// up to (not including) the line end.
std::string RenderTokens(TDfmHighlighter& highlighter)
{
    std::string out;
    while (!highlighter.AtLineEnd()) {
        out += '{';
        out += kKindNames[highlighter.TokenKind()];
        out += '}';
        out += highlighter.TokenText();
        highlighter.NextToken();
    }
    return out;
}

// A line of the inline expectations: the tokens, then the end state when a brace block is still open
// (or anything else unusual), so state kept in the wrong place shows up.
std::string RenderGoldenLine(TDfmHighlighter& highlighter)
{
    // The tokens have to be consumed first, since RangeState() tells the end state only when the
    // line has been scanned through. A line ending in an open "{" thus gets "{state 1}", and one
    // that closes its block gets nothing.
    std::string out = RenderTokens(highlighter);
    if (highlighter.RangeState() != kNormal) {
        out += "{state " + std::to_string(highlighter.RangeState()) + "}";
    }
    return out;
}

// ---- golden files ---------------------------------------------------------------

std::string DfmKindName(int kind)
{
    // A kind outside the table becomes text such as "kind12" instead of an index past the array,
    // so a wrong kind shows up as a readable difference.
    return kind >= 0 && kind < static_cast<int>(std::size(kKindNames)) ? kKindNames[kind] : "kind" + std::to_string(kind);
}

std::string DfmStateName(std::int32_t state)
{
    switch (state) {
    case kNormal: return "normal";
    case kComment: return "comment";
    default: return std::to_string(state);
    }
}

class DfmGolden : public testing::TestWithParam<const char*> {};

TEST_P(DfmGolden, MatchesInOnePassAndFromStoredStates)
{
    // The parameter is a bare file name, and the expected tokens lie beside the fixture: form.dfm
    // goes with form.dfm.tokens.
    const std::string base = std::string(QUELLORA_FIXTURES) + "/dfm/" + GetParam();
    GoldenFile::ExpectGolden<TDfmHighlighter>(base, base + ".tokens", [](TDfmHighlighter&) {},
                                              {DfmKindName, DfmStateName});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DfmGolden, testing::Values("form.dfm", "edges.dfm"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows no dot in a test name, so "form.dfm" is cut to
                             // "form". Two fixtures that differ only after the first dot would
                             // clash.
                             const std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// ---- the text of a converted binary form -------------------------------------------

// Two hexadecimal digits for each of count bytes counting up from first.
std::string HexRun(int first, int count)
{
    const char* const digits = "0123456789ABCDEF";
    std::string hex;
    for (int b = first; b < first + count; ++b) {
        // High digit first: HexRun(32, 8) gives "2021222324252627".
        hex += digits[(b >> 4) & 15];
        hex += digits[b & 15];
    }
    return hex;
}

std::string CountingBytes(int count)
{
    std::string bytes;
    for (int b = 0; b < count; ++b) {
        // The byte at offset n has the value n, so the hex text of any stretch can be had from
        // HexRun(offset, length). That lets the expected lines below be written without a table.
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// Long strings broken over lines with " +", codes, a brace and "end" inside
// strings, an indentation-only line before a long string in a list, and binary
// data over several lines, in a property and in a collection item.
TEST(DfmHighlighter, ConvertedBinaryFormScannedAsAWhole)
{
    using V = TFormValueType;
    // 71 characters in all. "It's " and 59 of the x fill the first 64, so the last x, the CR and
    // LF codes and "end{" go to a second line. There "end" must not become a keyword nor the brace
    // open a block.
    const std::string caption = "It's " + std::string(60, 'x') + "\r\nend{";
    TFormEncoder form;
    form.Object("TForm1", "Form1");
    form.Property("Caption").LongString(caption);
    // The literal is split before "e" because e is a hexadecimal digit and would otherwise be read
    // as part of the \xDF escape.
    form.Property("Hint").String("Gr\xFC\xDF" "e");
    form.Property("Scale").Double(1.5);
    // 66 characters are two more than fit one piece, so the converter breaks the item into 64 and
    // 2.
    form.Property("Lines.Strings").List().String("one").String(std::string(66, 'a')).End();
    // Binary data is written 32 bytes to a line: 70 bytes give lines of 32, 32 and 6, and the 40
    // bytes of the collection item give 32 and 8.
    form.Property("Picture.Data").Binary(CountingBytes(70));
    form.Property("Items").Collection().Item(2).Property("Data").Binary(CountingBytes(40)).End().End();
    // Closes only the form's property list; its child list stays open, so the frame that follows
    // is nested in the form.
    form.End();
    // The inline flag turns the keyword into "inline", and the child position flag makes the 1
    // appear as "[1]" after the class name.
    form.Object("TFrame", "Frame",
                static_cast<unsigned>(TFormObjectFlag::ofInline) | static_cast<unsigned>(TFormObjectFlag::ofChildPos), 1);
    // 0xFF read as a signed byte is -1. The minus sign is a token of its own, of the unknown kind,
    // in front of the number.
    form.Property("Tag").Type(V::fvInt8).Byte(0xFF);
    form.End().End(); // the frame's properties and children
    form.End();       // the form's children

    TMemoryStream input(form.Bytes());
    TMemoryStream output;
    BinaryFormToText(input, output);
    TLineList lines;
    lines.LoadFromBytes(output.Data());

    const std::string assign = "{space} {symbol}={space} ";
    const std::vector<std::string> expected = {
        "{key}object{space} {identifier}Form1{unknown}:{space} {identifier}TForm1",
        "{space}  {identifier}Caption" + assign,
        "{space}    {string}'It'{string}#39{string}'s " + std::string(59, 'x') + "'{space} {unknown}+",
        "{space}    {string}'x'{string}#13{string}#10{string}'end{'",
        "{space}  {identifier}Hint" + assign + "{string}'Gr\xFC\xDF" "e'",
        "{space}  {identifier}Scale" + assign + "{number}1.{number}500000000000000000",
        "{space}  {identifier}Lines{symbol}.{identifier}Strings" + assign + "{symbol}(",
        "{space}    {string}'one'",
        "{space}    ",
        "{space}      {string}'" + std::string(64, 'a') + "'{space} {unknown}+",
        "{space}      {string}'aa'{symbol})",
        "{space}  {identifier}Picture{symbol}.{identifier}Data" + assign + "{comment}{{state 1}",
        "{comment}    " + HexRun(0, 32) + "{state 1}",
        "{comment}    " + HexRun(32, 32) + "{state 1}",
        "{comment}    " + HexRun(64, 6) + "}",
        "{space}  {identifier}Items" + assign + "{symbol}<",
        "{space}    {identifier}item{space} {symbol}[{number}2{symbol}]",
        "{space}      {identifier}Data" + assign + "{comment}{{state 1}",
        "{comment}        " + HexRun(0, 32) + "{state 1}",
        "{comment}        " + HexRun(32, 8) + "}",
        "{space}    {key}end{symbol}>",
        "{space}  {key}inline{space} {identifier}Frame{unknown}:{space} {identifier}TFrame{space} {symbol}[{number}1{symbol}]",
        "{space}    {identifier}Tag" + assign + "{unknown}-{number}1",
        "{space}  {key}end",
        "{key}end",
        "",
    };
    // Stops the test on a different count, since the loop below indexes expected by line number.
    // The last, empty entry is the line after the final line end.
    ASSERT_EQ(lines.Count(), static_cast<int>(expected.size()));

    TDfmHighlighter scanner;
    // This pass has to come first: it stores the state each line ends in, which StartLineScan
    // below needs to begin any line. A second highlighter does the reading so that nothing left
    // over in the scanner can hide a state that was not stored.
    ScanAllRanges(scanner, lines);
    TDfmHighlighter drawer;
    for (int i = 0; i < lines.Count(); ++i) {
        StartLineScan(drawer, lines, i);
        EXPECT_EQ(RenderGoldenLine(drawer), expected[static_cast<std::size_t>(i)]) << "line " << i + 1;
    }
}

// ---- single lines with characters a line list never holds, and odd start states ---

struct TLineCase {
    std::int32_t startState;
    std::string line;
    std::string tokens;
    std::int32_t endState;
    int endStart; // where the line-end token starts
};

TEST(DfmHighlighter, SingleLines)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose on
    // conversion. For the odd start states only the low byte is used: 0x101 becomes 1 and begins
    // inside a block, 0x1FF and -1 become 255 and do not. An unusual state lasts to the line end
    // unless a brace changes it, so 0 stays 0 after "ab", while the stray "}" from 0x1FF leaves 2.
    const TLineCase cases[] = {
        {kNormal, "a\nb", "{identifier}a{space}\n{identifier}b", kNormal, 3},
        {kNormal, "a\r\n\rb", "{identifier}a{space}\r\n{space}\r{identifier}b", kNormal, 5},
        {kNormal, " \t\x01\x1f \r ", "{space} \t\x01\x1f {space}\r{space} ", kNormal, 7},
        {kNormal, "\x05x", "{space}\x05{identifier}x", kNormal, 2},
        // A string ends before a line break character and leaves no state behind.
        {kNormal, "'ab\rcd'", "{string}'ab{space}\r{identifier}cd{string}'", kNormal, 7},
        // A brace block stops its token at a break but stays open past it.
        {kNormal, "{ab\ncd}x", "{comment}{ab{comment}\ncd}{identifier}x", kNormal, 8},
        {kComment, "\n}", "{comment}\n}", kNormal, 2},
        // A NUL ends the line for the scanner, in every state and inside any token.
        {kNormal, "ab\0cd"s, "{identifier}ab", kNormal, 2},
        {kNormal, "'a\0b'"s, "{string}'a", kNormal, 2},
        {kNormal, "{x\0}"s, "{comment}{x", kComment, 2},
        {kComment, "\0}"s, "", kComment, 0},
        {kNormal, "end\0x"s, "{key}end", kNormal, 3},
        {kNormal, "\0"s, "", kNormal, 0},
        // The end of the line counts as a non-identifier character after a keyword.
        {kNormal, "inline", "{key}inline", kNormal, 6},
        {kNormal, "inherit", "{identifier}inherit", kNormal, 7},
        {kNormal, "OBJECT:", "{key}OBJECT{unknown}:", kNormal, 7},
        // Only the low byte of a stored state counts, and only 1 means inside a block.
        {0x101, "ab", "{comment}ab", kComment, 2},
        {0, "ab", "{identifier}ab", 0, 2},
        {255, "{", "{comment}{", kComment, 1},
        {0x1FF, "a}", "{identifier}a{identifier}}", kNormal, 2},
        {-1, "x", "{identifier}x", 255, 1},
        {kComment, "", "", kComment, 0},
        {0, "", "", 0, 0},
    };
    TDfmHighlighter highlighter;
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.line) + " from " + std::to_string(c.startState));
        highlighter.SetRangeState(c.startState);
        highlighter.StartLine(c.line, 7);
        EXPECT_EQ(RenderTokens(highlighter), c.tokens);
        // The line-end token starts where scanning stopped, not always at the string's length:
        // "ab\0cd" has five bytes but gives 2.
        EXPECT_EQ(highlighter.TokenStart(), c.endStart);
        EXPECT_EQ(highlighter.TokenText(), "");
        EXPECT_EQ(highlighter.TokenAttribute(), nullptr);
        EXPECT_EQ(highlighter.RangeState(), c.endState);
        highlighter.NextToken(); // past the end stays at the end
        EXPECT_TRUE(highlighter.AtLineEnd());
        EXPECT_EQ(highlighter.TokenStart(), c.endStart);
    }
}

TEST(DfmHighlighter, ResetStartsOutsideABlock)
{
    TDfmHighlighter highlighter;
    EXPECT_EQ(highlighter.RangeState(), kNormal);
    highlighter.SetRangeState(kComment);
    highlighter.ResetRangeState();
    EXPECT_EQ(highlighter.RangeState(), kNormal);
    // Scans a token as well, because the state read back could be right while the scanner still
    // took the text for a comment.
    highlighter.StartLine("x", 0);
    EXPECT_EQ(highlighter.TokenKind(), static_cast<int>(TDfmTokenKind::tkIdentifier));
}

// ---- attributes and class values ---------------------------------------------------

TEST(DfmHighlighter, AttributesRolesAndKinds)
{
    TDfmHighlighter highlighter;
    struct TAttributeCase {
        const char* name;
        THighlighterAttributes* attribute;
        TFontStyles style;
        int role; // -1: no role
    };
    const TAttributeCase attributes[] = {
        {"Comment", highlighter.CommentAttri(), {TFontStyle::fsItalic}, daComment},
        {"Identifier", highlighter.IdentifierAttri(), {}, daIdentifier},
        {"Key", highlighter.KeyAttri(), {TFontStyle::fsBold}, daKeyword},
        {"Number", highlighter.NumberAttri(), {}, -1},
        {"Space", highlighter.SpaceAttri(), {}, daWhitespace},
        {"String", highlighter.StringAttri(), {}, daString},
        {"Symbol", highlighter.SymbolAttri(), {}, daSymbol},
    };
    // The table holds seven entries in the highlighter's own order, and AttributeAt(i) is compared
    // by position. The count is asserted first so that a missing attribute stops the test before
    // it is asked for.
    ASSERT_EQ(highlighter.AttributeCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const TAttributeCase& expected = attributes[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(highlighter.AttributeAt(i), expected.attribute);
        EXPECT_EQ(expected.attribute->DisplayName(), expected.name);
        EXPECT_EQ(expected.attribute->Style(), expected.style);
        EXPECT_EQ(expected.attribute->Foreground(), clNone);
        EXPECT_EQ(expected.attribute->Background(), clNone);
        // The number attribute belongs to no default role, so there is nothing to look up for it.
        if (expected.role >= 0) {
            EXPECT_EQ(highlighter.DefaultAttribute(expected.role), expected.attribute);
        }
    }
    // Roles outside the known ones yield null instead of some fallback, so callers have to check
    // the result.
    EXPECT_EQ(highlighter.DefaultAttribute(-1), nullptr);
    EXPECT_EQ(highlighter.DefaultAttribute(6), nullptr);

    // Each kind's attribute, reached through a line that yields that kind.
    struct TKindCase {
        const char* line;
        TDfmTokenKind kind;
        THighlighterAttributes* attribute;
    };
    const TKindCase kinds[] = {
        {"{", TDfmTokenKind::tkComment, highlighter.CommentAttri()},
        {"x", TDfmTokenKind::tkIdentifier, highlighter.IdentifierAttri()},
        {"end", TDfmTokenKind::tkKey, highlighter.KeyAttri()},
        {"1", TDfmTokenKind::tkNumber, highlighter.NumberAttri()},
        {" ", TDfmTokenKind::tkSpace, highlighter.SpaceAttri()},
        {"'", TDfmTokenKind::tkString, highlighter.StringAttri()},
        {"=", TDfmTokenKind::tkSymbol, highlighter.SymbolAttri()},
        {"+", TDfmTokenKind::tkUnknown, highlighter.IdentifierAttri()},
    };
    for (const TKindCase& c : kinds) {
        SCOPED_TRACE(c.line);
        // Needed because the first case, "{", leaves a block open; without the reset the "x" after
        // it would come out as a comment.
        highlighter.ResetRangeState();
        highlighter.StartLine(c.line, 0);
        EXPECT_EQ(highlighter.TokenKind(), static_cast<int>(c.kind));
        // The unknown kind has no attribute of its own and is drawn with the identifier's, which
        // is why eight kinds get by with seven attributes.
        EXPECT_EQ(highlighter.TokenAttribute(), c.attribute);
    }
}

TEST(DfmHighlighter, ClassValues)
{
    TDfmHighlighter highlighter;
    EXPECT_EQ(TDfmHighlighter::LanguageName(), "Borland Forms");
    // Asked through the base class, the name must be the same as the one the class gives without
    // an instance.
    EXPECT_EQ(static_cast<TCustomHighlighter&>(highlighter).InstanceLanguageName(), "Borland Forms");
    EXPECT_EQ(highlighter.DefaultFilter(), "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm");

    const TCharSet chars = highlighter.IdentifierChars();
    std::string members;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end. Going up by code makes members come out in byte order, the order in which expected is
    // written.
    for (int c = 0; c < 256; ++c) {
        if (chars.Contains(static_cast<std::uint8_t>(c))) {
            members += static_cast<char>(c);
        }
    }
    std::string expected = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    for (int c = 192; c <= 255; ++c) {
        // In Windows-1252 these two are the multiplication and division signs, the only codes from
        // 192 up that are not letters.
        if (c != 215 && c != 247) {
            expected += static_cast<char>(c);
        }
    }
    EXPECT_EQ(members, expected);
}

TEST(DfmHighlighter, AttributeChangeReachesHooksWithTheAttribute)
{
    struct TRecorder {
        std::vector<TObject*> senders;
        void Changed(TObject* sender) { senders.push_back(sender); }
    } recorder;
    TDfmHighlighter highlighter;
    highlighter.HookAttributeChange(TNotifyEvent::Of<&TRecorder::Changed>(&recorder));
    highlighter.NumberAttri()->SetForeground(clBlue);
    // Setting the colour it already has must not notify again: three calls, two entries in the
    // recorder. The sender is the changed attribute itself, not the highlighter that owns it.
    highlighter.NumberAttri()->SetForeground(clBlue);
    highlighter.KeyAttri()->SetStyle({});
    EXPECT_EQ(recorder.senders, (std::vector<TObject*>{highlighter.NumberAttri(), highlighter.KeyAttri()}));
}

// ---- random lines --------------------------------------------------------------------

struct TToken {
    int start;
    int kind;
    std::string text;
    // Compares start, kind and text together, so two scans count as equal only if they agree in
    // all three for each token.
    friend bool operator==(const TToken&, const TToken&) = default;
};

std::vector<TToken> CollectTokens(TDfmHighlighter& highlighter, const std::string& line, std::int32_t state)
{
    highlighter.SetRangeState(state);
    highlighter.StartLine(line, 0);
    std::vector<TToken> tokens;
    for (;;) {
        // Unlike RenderTokens, this also stores the line-end token. The list therefore has at
        // least one entry, even for an empty line, and back() is valid in the test below.
        tokens.push_back({highlighter.TokenStart(), highlighter.TokenKind(), highlighter.TokenText()});
        if (highlighter.AtLineEnd()) {
            return tokens;
        }
        highlighter.NextToken();
    }
}

TEST(DfmHighlighter, RandomLinesKeepTheTokenRules)
{
    // Bytes that steer the rules, mixed with arbitrary ones.
    const std::string steering = std::string("{}'#$0123456789.eEiIoOndbjectlhr_ \t\r\n\0+-", 41);
    // A fixed seed makes the run repeatable, and a failure names the line and the state it started
    // from.
    std::mt19937 random(20261214);
    // Covers both real states, values that are neither, and wide ones of which the low byte
    // counts: 0x12345601 begins inside a block, -1 acts as 255.
    const std::int32_t states[] = {kNormal, kComment, 0, 255, -1, 0x12345601};
    TDfmHighlighter highlighter;
    TDfmHighlighter other;
    for (int round = 0; round < 3000; ++round) {
        std::string line(random() % 60, '\0');
        for (char& c : line) {
            // About one byte in three is arbitrary; the others come from the steering set, so
            // keywords, strings, numbers and braces turn up often enough to meet each other.
            c = (random() % 3 == 0) ? static_cast<char>(random() % 256)
                                    : steering[random() % steering.size()];
        }
        const std::int32_t state = states[random() % std::size(states)];
        SCOPED_TRACE(testing::PrintToString(line) + " from " + std::to_string(state));

        const std::vector<TToken> tokens = CollectTokens(highlighter, line, state);
        const std::int32_t endState = highlighter.RangeState();
        // Going through c_str() measures up to the first NUL, which ends the line for the scanner;
        // without a NUL this is the full length.
        const int end = static_cast<int>(std::string_view(line.c_str()).size());
        int expectedStart = 0;
        // Leaves out the last entry, the line-end token, which is checked on its own below. Each
        // token has to begin where the one before it ended and hold at least one byte, so none
        // overlap, leave a gap or stall the scan.
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
            ASSERT_EQ(tokens[i].start, expectedStart);
            ASSERT_FALSE(tokens[i].text.empty());
            ASSERT_NE(tokens[i].kind, static_cast<int>(TDfmTokenKind::tkNull));
            ASSERT_EQ(tokens[i].text, line.substr(static_cast<std::size_t>(tokens[i].start), tokens[i].text.size()));
            expectedStart += static_cast<int>(tokens[i].text.size());
        }
        ASSERT_EQ(tokens.back().start, end);
        ASSERT_EQ(tokens.back().kind, static_cast<int>(TDfmTokenKind::tkNull));
        ASSERT_TRUE(tokens.back().text.empty());
        ASSERT_NE(endState, -1);
        // A start state of -1 or 0x12345601 must come back cut to one byte.
        ASSERT_GE(endState, 0);
        ASSERT_LE(endState, 255);

        // Rescanning from the same state, by this or another instance, gives the same.
        EXPECT_EQ(CollectTokens(highlighter, line, state), tokens);
        EXPECT_EQ(highlighter.RangeState(), endState);
        EXPECT_EQ(CollectTokens(other, line, state), tokens);
        EXPECT_EQ(other.RangeState(), endState);
    }
}

} // namespace
