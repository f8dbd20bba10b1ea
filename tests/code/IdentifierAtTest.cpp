// The identifier go to declaration takes from a line and a caret column.
#include "code/IdentifierAt.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Table-driven checks of IdentifierAt, which takes a line and a 0-based byte column and returns a
// half-open byte range. Each row becomes one test that cuts the range out of the line and compares
// the text. A caret right after a word still takes that word: in "Classes.TList", column 7 is on
// the dot and gives "Classes".
struct TIdentifierCase {
    const char* name;
    std::string_view line;
    std::size_t column;
    std::string_view identifier; // "" for none
};

const TIdentifierCase kIdentifierCases[] = {
    {"InsideAWord", "  Result := Foo;", 4, "Result"},
    {"AtTheFirstByte", "  Result := Foo;", 2, "Result"},
    {"RightAfterTheWord", "  Result := Foo;", 8, "Result"},
    {"RightAfterTheWordAtTheLineEnd", "x := Foo", 8, "Foo"},
    {"UnderscoresAndDigits", "a := _my_Var2 + 1", 7, "_my_Var2"},
    {"OnlyTheDottedPartUnderTheCaret", "Classes.TList.Create", 10, "TList"},
    {"BeforeTheDotIsTheQualifier", "Classes.TList", 7, "Classes"},
    {"BetweenSpacesNone", "a  :=  b", 2, ""},
    {"OnAnOperatorNone", "a:=b", 2, ""},
    {"ANumberIsNone", "x := 1234;", 7, ""},
    {"DigitsAfterALetterAreAName", "x := A1234;", 8, "A1234"},
    {"PastTheLineEndTakesTheLastWord", "abc", 40, "abc"},
    {"EmptyLine", "", 0, ""},
    {"UmlautsAreNoIdentifierBytes", "x := \xC3\xA4z;", 5, ""},
    {"AWordAfterAnUmlaut", "\xE4z", 1, "z"},
};

class IdentifierAtCases : public testing::TestWithParam<TIdentifierCase> {};

TEST_P(IdentifierAtCases, FindsTheWordUnderOrJustBeforeTheCaret)
{
    const TIdentifierCase& c = GetParam();
    const auto [begin, end] = IdentifierAt(c.line, c.column);
    // These stop the test before substr, which throws if begin lies past the line's end.
    ASSERT_LE(begin, end);
    ASSERT_LE(end, c.line.size());
    EXPECT_EQ(c.line.substr(begin, end - begin), c.identifier);
    // Any empty range would pass the text comparison, so "none" is pinned to exactly 0, 0.
    if (c.identifier.empty()) {
        EXPECT_EQ(begin, 0U);
        EXPECT_EQ(end, 0U);
    }
}

// Row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, IdentifierAtCases, testing::ValuesIn(kIdentifierCases),
                         [](const testing::TestParamInfo<TIdentifierCase>& info) { return std::string(info.param.name); });

} // namespace
