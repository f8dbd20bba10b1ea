// Find in double-byte code pages: matches only at character starts, checked against decoding first.
#include "coding/CodingCharStarts.h"
#include "search/TextSearch.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using enum TCodingId;

// The engine's 0-based match offsets in one line.
std::vector<std::size_t> EngineMatches(TTextSearch& engine, std::string_view line)
{
    // Matches come back in the order the engine numbers them, and an empty vector means that the
    // pattern was not found in the line.
    std::vector<std::size_t> found;
    const int count = engine.FindInLine(line);
    for (int i = 0; i < count; ++i) {
        // MatchPosition counts from 1, so a match on the very first byte, reported as 1, becomes
        // offset 0 here.
        found.push_back(static_cast<std::size_t>(engine.MatchPosition(i) - 1));
    }
    return found;
}

// Line and pattern are given in UTF-8 and encoded by the test, while the expected offsets count
// bytes after encoding: a double-byte character moves the next offset by 2, not by 1.
struct TFindCase {
    const char* name;
    TCodingId coding;
    const char* lineUtf8;
    const char* patternUtf8;
    bool matchCase;
    std::vector<std::size_t> expected; // byte offsets in the encoded line
};

// "アA" becomes 83 41 41 in Shift-JIS. The byte 41 at offset 1 is the second half of ア, so a search
// for "A" has to pass over it and report 2. In the overlap case 81 40 40 40 the false candidate
// "@@" at offset 1 covers the true one at 2, so after a rejected candidate the search must go on
// one byte later, not behind the candidate.
TEST(CodingFind, MatchesOnlyWholeCharacters)
{
    // ア is 83 41 in Shift-JIS, ツ is 83 63; 中 is D6 D0 in GBK, 丂 is 81 40.
    const TFindCase cases[] = {
        {"trail byte is no A", ciShiftJis, "\xE3\x82\xA2" "A", "A", true, {2}},
        {"trail byte is no a ignoring case", ciShiftJis, "\xE3\x82\xA2" "a", "a", false, {2}},
        {"character found", ciShiftJis, "x\xE3\x82\xA2\xE3\x82\xA2", "\xE3\x82\xA2", true, {1, 3}},
        {"trail not folded", ciShiftJis, "\xE3\x83\x84", "\xE3\x82\xA2", false, {}}, // 83 63 vs 83 41
        {"overlap with a false candidate", ciGbk, "\xE4\xB8\x82@@", "@@", true, {2}},
        {"ascii folds", ciGbk, "\xE4\xB8\xAD" "Begin", "begin", false, {2}},
        {"after a character is no word start", ciGbk, "\xE4\xB8\xAD" "end end", "end", false, {2, 6}},
    };
    for (const TFindCase& c : cases) {
        // The engine gets no more than the address of starts, so starts is declared first and
        // thereby destroyed last.
        TCodingCharStarts starts{TTextCoding(c.coding)};
        TTextSearch engine;
        engine.SetCharStarts(&starts);
        TTextSearchOptions options;
        // Without this option the engine ignores case, which is what the cases with matchCase
        // false rely on.
        if (c.matchCase) {
            options.Include(TTextSearchOption::tsoMatchCase);
        }
        engine.ApplyOptions(options);
        // The result of Encode is used without a check, so a new case may only use characters that
        // its code page has.
        engine.AssignPattern(*starts.Encode(c.patternUtf8));
        EXPECT_EQ(EngineMatches(engine, *starts.Encode(c.lineUtf8)), c.expected) << c.name;
    }
}

// Without the whole-word option a line of this shape gives both 2 and 6, as the last case of the
// test before shows; with it the "end" that directly follows the character drops out.
TEST(CodingFind, WholeWordTreatsCharactersAsWordCharacters)
{
    TCodingCharStarts starts{TTextCoding(ciGbk)};
    TTextSearch engine;
    engine.SetCharStarts(&starts);
    TTextSearchOptions options;
    options.Include(TTextSearchOption::tsoWholeWord);
    engine.ApplyOptions(options);
    engine.AssignPattern("end");
    // 丂 (81 40) ends in '@', a delimiter on its own; the character is not one.
    EXPECT_EQ(EngineMatches(engine, *starts.Encode("\xE4\xB8\x82" "end end")), (std::vector<std::size_t>{6}));
}

// The reference decodes first: code points, matched left to right without
// overlaps, ASCII letters folded when case is ignored.
std::vector<std::size_t> ReferenceMatches(const std::vector<char32_t>& line, const std::vector<std::size_t>& byteOf,
                                          const std::vector<char32_t>& pattern, bool matchCase)
{
    // Folding adds 32 to A to Z only ('A' 65 becomes 'a' 97), so other characters compare by their
    // exact code point.
    const auto fold = [matchCase](char32_t c) {
        return !matchCase && c >= 'A' && c <= 'Z' ? c + 32 : c;
    };
    std::vector<std::size_t> found;
    // The sizes are added rather than subtracted, so a pattern longer than the line ends the loop
    // at once instead of wrapping below zero. The pattern must not be empty, or i would never
    // advance.
    for (std::size_t i = 0; i + pattern.size() <= line.size();) {
        bool same = true;
        for (std::size_t k = 0; k < pattern.size() && same; ++k) {
            same = fold(line[i + k]) == fold(pattern[k]);
        }
        if (same) {
            found.push_back(byteOf[i]);
            // Going on behind the match keeps matches apart: "aa" in "aaa" is found once, at 0.
            i += pattern.size();
        } else {
            ++i;
        }
    }
    return found;
}

// Characters whose trail bytes are ASCII letters or symbols, beside plain letters.
constexpr char32_t kAlphabet[] = {U'A', U'a', U'B', U'b', U'@', U'[', U'c',
                                  U'中', U'丂', U'丄', U'ア', U'ツ', U'ソ', U'表', U'能'};

// Writes one byte or three, which is enough for kAlphabet: U+4E2D becomes E4 B8 AD. A character
// from 0x80 to 0x7FF would need a two-byte branch.
std::string Utf8Of(const std::vector<char32_t>& chars)
{
    std::string out;
    for (const char32_t c : chars) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TEST(CodingFind, AgreesWithDecodingFirst)
{
    // The fixed seed gives the same lines and patterns in each run, so a disagreement can be
    // reproduced.
    std::mt19937 random(4711);
    for (const TCodingId id : {ciGbk, ciShiftJis, ciBig5, ciGb18030, ciEucJp}) {
        TCodingCharStarts starts{TTextCoding(id)};
        // One engine serves all rounds of a coding, so changing options and pattern on a used
        // engine is covered as well.
        TTextSearch engine;
        engine.SetCharStarts(&starts);
        for (int round = 0; round < 400; ++round) {
            std::vector<char32_t> line;
            std::vector<std::size_t> byteOf;
            std::string bytes;
            const std::size_t length = 1 + random() % 24;
            for (std::size_t i = 0; i < length; ++i) {
                const char32_t c = kAlphabet[random() % std::size(kAlphabet)];
                const std::optional<std::string> encoded = starts.Encode(Utf8Of({c}));
                if (!encoded) {
                    continue; // not in this code page
                }
                line.push_back(c);
                // Recorded before the bytes are appended, so it is where the character starts: A,
                // 中, b in GBK give 0, 1, 3.
                byteOf.push_back(bytes.size());
                bytes += *encoded;
            }
            std::vector<char32_t> pattern;
            const std::size_t patternLength = 1 + random() % 3;
            for (std::size_t i = 0; i < patternLength; ++i) {
                // Two thirds of the picks come from the line, so that matches are frequent; the
                // rest come from the first seven entries, which are ASCII. Both kinds can be
                // encoded, and testing for an empty line first avoids a division by zero.
                pattern.push_back(line.empty() || random() % 3 == 0 ? kAlphabet[random() % 7]
                                                                     : line[random() % line.size()]);
            }
            const std::optional<std::string> encodedPattern = starts.Encode(Utf8Of(pattern));
            ASSERT_TRUE(encodedPattern.has_value());
            const bool matchCase = random() % 2 == 0;
            TTextSearchOptions options;
            if (matchCase) {
                options.Include(TTextSearchOption::tsoMatchCase);
            }
            engine.ApplyOptions(options);
            engine.AssignPattern(*encodedPattern);
            ASSERT_EQ(EngineMatches(engine, bytes), ReferenceMatches(line, byteOf, pattern, matchCase))
                << TTextCoding(id).Name() << " line " << Utf8Of(line) << " pattern " << Utf8Of(pattern)
                << (matchCase ? " match case" : "");
        }
    }
}

} // namespace
