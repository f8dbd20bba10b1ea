// The Pascal keywords, their language-version and range conditions, and the two
// character tables that the scanner and the keyword lookup share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Language versions, in the order the version tests compare.
enum class TDelphiVersion : std::uint8_t {
    dvDelphi1,
    dvDelphi2,
    dvDelphi3,
    dvDelphi4,
    dvDelphi5,
    dvDelphi6,
    dvDelphi7,
    dvDelphi8,
    dvDelphi2005,
};

namespace PasTables {

// Both tables are constant-initialised, so they are complete before any code of
// the program runs and before any highlighter can exist; afterwards they are
// only read, by every instance.
inline constexpr std::array<std::uint8_t, 256> kLetterValue = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 1);
        table[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<std::uint8_t>(c - 'A' + 1);
    }
    table['_'] = 31;
    return table;
}();

// The scanner's identifier characters; bytes 128..255 are deliberately not among them.
inline constexpr std::array<bool, 256> kIdentifierChar = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    return table;
}();

inline constexpr bool IsAsciiLetter(std::uint8_t c)
{
    return static_cast<unsigned>(kLetterValue[c]) - 1u < 26u;
}

// Sum of the letter values of a run of ASCII letters: the recogniser index of a word.
inline constexpr int WordHash(std::string_view word)
{
    int hash = 0;
    for (char c : word) {
        hash += kLetterValue[static_cast<std::uint8_t>(c)];
    }
    return hash;
}

inline constexpr int kRecogniserCount = 192;

} // namespace PasTables

// When a word counts as a keyword, besides its version.
enum class TKeywordRange : std::uint8_t { krAny, krProperty, krExports, krPropertyOrExports };

// What recognising a word does to the scanner's range.
enum class TKeywordEffect : std::uint8_t { keNone, keEnd, keAsm, keProperty, keExports };

struct TPasKeyword {
    int index; // recogniser index, the word's hash
    std::string_view word;
    TDelphiVersion fromVersion = TDelphiVersion::dvDelphi1;
    bool packageOnly = false;
    TKeywordRange range = TKeywordRange::krAny;
    TKeywordEffect effect = TKeywordEffect::keNone;
};

namespace PasTables {

using enum TDelphiVersion;
using enum TKeywordRange;
using enum TKeywordEffect;

// By recogniser index, and within one recogniser in the order the words are tested.
inline constexpr TPasKeyword kKeywords[] = {
    {15, "If"},
    {19, "Do"},
    {19, "And"},
    {20, "As"},
    {21, "Of"},
    {23, "End", dvDelphi1, false, krAny, keEnd},
    {23, "In"},
    {25, "Far"},
    {27, "Cdecl", dvDelphi2},
    {28, "Is"},
    {28, "Read", dvDelphi1, false, krProperty},
    {28, "Case"},
    {29, "on"},
    {32, "Label"},
    {32, "Mod"},
    {32, "File"},
    {33, "Or"},
    {33, "Asm", dvDelphi1, false, krAny, keAsm},
    {33, "name", dvDelphi1, false, krExports},
    {35, "Nil"},
    {35, "To"},
    {35, "Div"},
    {37, "Begin"},
    {38, "Near"},
    {39, "For"},
    {39, "Shl"},
    {40, "Packed"},
    {41, "Else"},
    {41, "Var"},
    {42, "Final", dvDelphi8},
    {44, "Set"},
    {44, "package", dvDelphi1, true},
    {45, "Shr"},
    {46, "Sealed", dvDelphi8},
    {47, "Then"},
    {49, "Not"},
    {52, "Pascal"},
    {52, "Raise"},
    {54, "Class"},
    {55, "Object"},
    {56, "Index", dvDelphi1, false, krPropertyOrExports},
    {56, "Out"},
    {57, "Goto"},
    {57, "While"},
    {57, "Xor"},
    {59, "Safecall", dvDelphi3},
    {60, "With"},
    {61, "Dispid", dvDelphi3},
    {63, "Public"},
    {63, "Record"},
    {63, "Array"},
    {63, "Try"},
    {63, "Inline"},
    {64, "Unit"},
    {64, "Uses"},
    {64, "Helper", dvDelphi8},
    {65, "Repeat"},
    {66, "Type"},
    {69, "Default"},
    {69, "Dynamic"},
    {69, "Message"},
    {71, "Stdcall", dvDelphi2},
    {71, "Const"},
    {73, "Except"},
    {75, "Write", dvDelphi1, false, krProperty},
    {76, "Until"},
    {79, "Finally"},
    {81, "Stored", dvDelphi1, false, krProperty},
    {81, "Interface"},
    {81, "deprecated", dvDelphi6},
    {84, "Abstract"},
    {85, "Forward"},
    {85, "Library"},
    {87, "String"},
    {88, "Program"},
    {91, "Downto"},
    {91, "Private"},
    {92, "overload", dvDelphi4},
    {92, "Inherited"},
    {94, "Assembler"},
    {94, "Readonly", dvDelphi3, false, krProperty},
    {95, "Absolute"},
    {95, "contains", dvDelphi1, true},
    {96, "Published"},
    {96, "Override"},
    {97, "Threadvar", dvDelphi3},
    {98, "Export"},
    {98, "Nodefault", dvDelphi1, false, krProperty},
    {99, "External"},
    {100, "Automated", dvDelphi3},
    {101, "Register"},
    {101, "platform", dvDelphi6},
    {102, "Function"},
    {103, "Virtual"},
    {105, "Procedure"},
    {106, "Protected"},
    {108, "Operator", dvDelphi8},
    {112, "requires", dvDelphi1, true},
    {117, "Exports", dvDelphi1, false, krAny, keExports},
    {126, "Implements", dvDelphi4, false, krProperty},
    {129, "Dispinterface", dvDelphi3},
    {132, "Reintroduce", dvDelphi4},
    {133, "Property", dvDelphi1, false, krAny, keProperty},
    {136, "Finalization", dvDelphi2},
    {141, "Writeonly", dvDelphi3, false, krProperty},
    {143, "Destructor"},
    {166, "Constructor"},
    {166, "Implementation"},
    {168, "Initialization"},
    {191, "Resourcestring", dvDelphi3},
    {191, "Stringresource", dvDelphi3},
};

inline constexpr bool KeywordsSitAtTheirHash()
{
    for (const TPasKeyword& keyword : kKeywords) {
        if (WordHash(keyword.word) != keyword.index || keyword.index >= kRecogniserCount) {
            return false;
        }
    }
    return true;
}
static_assert(KeywordsSitAtTheirHash(), "a keyword is listed under the wrong recogniser");

inline constexpr std::size_t WordsAt(int index)
{
    std::size_t count = 0;
    for (const TPasKeyword& keyword : kKeywords) {
        count += keyword.index == index ? 1 : 0;
    }
    return count;
}

// The words of one recogniser, in test order.
template <int Index>
inline constexpr auto kBucket = [] {
    std::array<TPasKeyword, WordsAt(Index)> bucket{};
    std::size_t n = 0;
    for (const TPasKeyword& keyword : kKeywords) {
        if (keyword.index == Index) {
            bucket[n++] = keyword;
        }
    }
    return bucket;
}();

// The distinct recogniser indexes, ascending.
inline constexpr std::size_t kRecogniserIndexCount = [] {
    std::size_t count = 0;
    int last = -1;
    for (const TPasKeyword& keyword : kKeywords) {
        if (keyword.index != last) {
            ++count;
            last = keyword.index;
        }
    }
    return count;
}();

inline constexpr auto kRecogniserIndexes = [] {
    std::array<int, kRecogniserIndexCount> indexes{};
    std::size_t n = 0;
    int last = -1;
    for (const TPasKeyword& keyword : kKeywords) {
        if (keyword.index != last) {
            indexes[n++] = keyword.index;
            last = keyword.index;
        }
    }
    return indexes;
}();

inline constexpr bool IndexesAscend()
{
    for (std::size_t i = 1; i < kRecogniserIndexCount; ++i) {
        if (kRecogniserIndexes[i - 1] >= kRecogniserIndexes[i]) {
            return false;
        }
    }
    return true;
}
static_assert(IndexesAscend(), "the words of one recogniser must be listed together");
// By recogniser index, a bit for each length its words have. A candidate of another
// length matches none of them, so its recogniser need not be asked.
inline constexpr auto kWordLengths = [] {
    std::array<std::uint32_t, kRecogniserCount> lengths{};
    for (const TPasKeyword& keyword : kKeywords) {
        lengths[static_cast<std::size_t>(keyword.index)] |= std::uint32_t{1} << keyword.word.size();
    }
    return lengths;
}();

inline constexpr bool WordsShorterThan32()
{
    for (const TPasKeyword& keyword : kKeywords) {
        if (keyword.word.size() >= 32) {
            return false;
        }
    }
    return true;
}
static_assert(WordsShorterThan32(), "word lengths must fit the bits of kWordLengths");
static_assert(std::size(kKeywords) == 111);
static_assert(kRecogniserIndexCount == 73);

} // namespace PasTables
