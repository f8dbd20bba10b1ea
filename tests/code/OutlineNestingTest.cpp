// Texts nested far deeper than any real unit: read to their end, every symbol in its place,
// the tree well formed and its depth bounded.
#include "DeepNesting.h"
#include "OutlineInvariants.h"
#include "OutlineTestSupport.h"

#include "code/DeclarationFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enum TCodeSymbolKind;

// What no reader needs to go beyond, however deep the text: the cap keeps the tree shallow.
constexpr int kSaneDepth = 1000;

int MaxDepth(const TUnitOutline& outline)
{
    int depth = 0;
    for (const TCodeSymbol& s : outline.symbols) {
        depth = std::max(depth, s.depth);
    }
    return depth;
}

// The routines P1..Pn of NestedRoutines or NestedConditionals, in order.
std::vector<int> Routines(const TUnitOutline& outline, std::string_view prefix = "P")
{
    std::vector<int> routines;
    for (std::size_t i = 0; i < outline.symbols.size(); ++i) {
        const TCodeSymbol& s = outline.symbols[i];
        if (s.kind == skProcedure && s.name.starts_with(prefix)) {
            EXPECT_EQ(s.name, std::string(prefix) + std::to_string(routines.size() + 1));
            routines.push_back(static_cast<int>(i));
        }
    }
    return routines;
}

// Each routine is a body ending after its own "begin end;", innermost first; the first
// hundred nest each in the one before, deeper ones in one of their open ancestors.
void ExpectNestedRoutines(const TReadText& read, int depth, int firstBodyLine, int linesPerBody)
{
    const std::vector<TCodeSymbol>& symbols = read.outline.symbols;
    const std::vector<int> routines = Routines(read.outline);
    ASSERT_EQ(routines.size(), static_cast<std::size_t>(depth));
    for (int i = 0; i < depth; ++i) {
        const TCodeSymbol& s = symbols[static_cast<std::size_t>(routines[static_cast<std::size_t>(i)])];
        ASSERT_TRUE(s.isBody) << s.name;
        ASSERT_EQ(s.end, (TCodePos{firstBodyLine + (depth - 1 - i) * linesPerBody, 10})) << s.name;
        ASSERT_GE(s.parent, 0) << s.name;
        const TCodeSymbol& parent = symbols[static_cast<std::size_t>(s.parent)];
        if (i == 0) {
            ASSERT_EQ(parent.kind, skImplementationSection);
        } else if (i < 100) {
            ASSERT_EQ(s.parent, routines[static_cast<std::size_t>(i - 1)]) << s.name;
        } else {
            ASSERT_EQ(parent.kind, skProcedure) << s.name;
            ASSERT_LT(s.parent, routines[static_cast<std::size_t>(i)]) << s.name;
        }
    }
}

TEST(OutlineNesting, HundredThousandNestedRoutinesEachEndAfterTheirOwnBody)
{
    constexpr int kDepth = 100'000;
    const TReadText read(NestedRoutines(kDepth));
    ASSERT_EQ(OutlineProblem(read.lines, read.outline), "");
    EXPECT_LT(MaxDepth(read.outline), kSaneDepth);
    // The unit, its two sections and the routines: no block mistaken for a main block.
    EXPECT_EQ(read.outline.symbols.size(), 3U + kDepth);
    ExpectNestedRoutines(read, kDepth, 3 + kDepth, 1);
    EXPECT_EQ(read.outline.symbols[0].end, (TCodePos{3 + 2 * kDepth, 4})); // "end."
}

TEST(OutlineNesting, ShallowNestingKeepsEveryLevel)
{
    constexpr int kDepth = 60;
    const TReadText read(NestedRoutines(kDepth));
    ASSERT_EQ(OutlineProblem(read.lines, read.outline), "");
    const std::vector<int> routines = Routines(read.outline);
    ASSERT_EQ(routines.size(), static_cast<std::size_t>(kDepth));
    for (int i = 0; i < kDepth; ++i) {
        EXPECT_EQ(read.outline.symbols[static_cast<std::size_t>(routines[static_cast<std::size_t>(i)])].depth, 2 + i);
    }
}

TEST(OutlineNesting, DeepConditionalsNestRoutinesAndKeepAlternativesApart)
{
    constexpr int kDepth = 20'000;
    const TReadText read(NestedConditionals(kDepth));
    ASSERT_EQ(OutlineProblem(read.lines, read.outline), "");
    EXPECT_LT(MaxDepth(read.outline), kSaneDepth);
    // Header lines: two per level, then Q's five and its body; then two per body.
    ExpectNestedRoutines(read, kDepth, 3 + 2 * kDepth + 6, 2);
    const TCodeSymbol* declared = read.Find("Q");
    const TCodeSymbol* body = read.Find("Q", 1);
    ASSERT_NE(declared, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(declared->isBody); // the header in {$IFDEF A} is an alternative of the one in {$ELSE}
    EXPECT_TRUE(body->isBody);
}

struct TDeepCase {
    const char* name;
    std::string text;
    const char* after; // a declaration behind the nesting, which must be found in its place
    TCodeSymbolKind afterParent;
};

class OutlineDeepKinds : public testing::TestWithParam<TDeepCase> {};

TEST_P(OutlineDeepKinds, ReadsPastTheNestingIntoWhatFollows)
{
    const TDeepCase& c = GetParam();
    const TReadText read(c.text);
    ASSERT_EQ(OutlineProblem(read.lines, read.outline), "");
    EXPECT_LT(MaxDepth(read.outline), kSaneDepth);
    const TCodeSymbol* after = read.Find(c.after);
    ASSERT_NE(after, nullptr);
    ASSERT_GE(after->parent, 0);
    EXPECT_EQ(read.outline.symbols[static_cast<std::size_t>(after->parent)].kind, c.afterParent);
}

const TDeepCase kDeepCases[] = {
    {"RecordsInRecords", NestedRecords(100'000), "TAfter", skInterfaceSection},
    {"VariantsInVariants", NestedVariants(100'000), "TAfter", skInterfaceSection},
    {"ClassesInClasses", NestedClasses(20'000), "implementation", skUnit},
    {"BeginBlocks", NestedStatements(100'000, "begin", "end"), "After", skImplementationSection},
    {"TryBlocks", NestedStatements(100'000, "try", "finally end"), "After", skImplementationSection},
    {"CaseStatements", NestedStatements(100'000, "case X of 0:", "end"), "After", skImplementationSection},
};

INSTANTIATE_TEST_SUITE_P(Nesting, OutlineDeepKinds, testing::ValuesIn(kDeepCases),
                         [](const testing::TestParamInfo<TDeepCase>& info) { return std::string(info.param.name); });

TEST(OutlineNesting, ClassesInClassesKeepTheirMembers)
{
    constexpr int kDepth = 20'000;
    const TReadText read(NestedClasses(kDepth));
    const std::vector<TCodeSymbol>& symbols = read.outline.symbols;
    int classes = 0;
    for (const TCodeSymbol& s : symbols) {
        if (s.kind == skClass) {
            ++classes;
        }
        if ((s.kind == skField && s.name.starts_with("F")) || (s.kind == skProcedure && s.name.starts_with("M"))) {
            // F7 and M7 belong to TC7, before and after the classes declared in it.
            ASSERT_GE(s.parent, 0);
            EXPECT_EQ(symbols[static_cast<std::size_t>(s.parent)].name, "TC" + s.name.substr(1));
        }
    }
    EXPECT_EQ(classes, kDepth);
    const TCodeSymbol* innermost = read.Find("TC" + std::to_string(kDepth));
    ASSERT_NE(innermost, nullptr);
    ASSERT_GE(innermost->parent, 0);
    EXPECT_EQ(symbols[static_cast<std::size_t>(innermost->parent)].kind, skClass);
}

TEST(OutlineNesting, LookupFromTheInnermostRoutineReachesTheOutermostsLocals)
{
    constexpr int kDepth = 100'000;
    std::string text = NestedRoutines(kDepth);
    text.replace(text.find("procedure P1;\n"), 14, "procedure P1;\nvar Outer: Integer;\n");
    const std::size_t body = text.find("begin end;");
    text.replace(body, 10, "begin Outer := 1; end;");
    TLineList lines;
    lines.LoadFromBytes(text);
    TDeclarationFinder finder(nullptr, nullptr);
    const int bodyLine = 4 + kDepth;
    const auto found = finder.Find("deep.pas", lines, TCodePos{bodyLine, 7});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, skVar);
    EXPECT_EQ(found->begin, (TCodePos{4, 4}));
}

} // namespace
