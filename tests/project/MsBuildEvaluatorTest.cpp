// MSBuild evaluation: conditions, property expansion, the two passes, and its bounds.
#include "project/MsBuildEvaluator.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A false result stands both for a condition that is plainly untrue and for one that cannot be
// parsed, so a malformed row shows only that Holds does not return true for it.
struct TConditionCase {
    const char* condition;
    bool holds;
};

TEST(MsBuildCondition, Cases)
{
    const TTempDir dir("msbuild");
    dir.Write("exists.txt", "");
    std::filesystem::create_directories(dir / "sub");
    dir.Write("sub/inner.txt", "");
    // Opening a FIFO for reading blocks until a writer comes, so an Exists that opened its
    // argument would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Exists judges the target of a link: this one ends at a character device and counts as
    // missing, while "link" below ends at a regular file and counts as present.
    std::filesystem::create_symlink("/dev/null", dir / "device");
    std::filesystem::create_symlink("exists.txt", dir / "link");

    // p.dproj is not written to disk. Its path alone gives the folder for
    // $(MSBuildProjectDirectory) and for relative names in Exists.
    TMsBuildEvaluator evaluator((dir / "p.dproj").string());
    evaluator.Define("Config", "Debug");
    evaluator.Define("Platform", "Win32");
    evaluator.Define("Base", "true");
    evaluator.Define("Empty", "");
    evaluator.Define("Dir", "lib\\");
    // Some rows pin a rule by giving another answer without it. '10' > '9' is false when compared
    // as text. The Win64 row is false and (true or true), hence false, but without its parentheses
    // it would be (false and true) or true. An unknown function counts as false and lets the "or"
    // after it still decide, whereas leftover text, as in 'a'=='a'), makes the whole condition
    // false although its first part holds.
    const TConditionCase cases[] = {
        {"", true},
        {"  ", true},
        {"'$(Config)'=='Debug'", true},
        {"'$(config)'=='DEBUG'", true}, // names and values compare without regard to case
        {"'$(Config)'!='Debug'", false},
        {"'$(Config)' == 'Release' or '$(Base)' != ''", true},
        {"'$(Config)'=='Release' and '$(Base)'!=''", false},
        {"'$(Config)'=='Debug'and'$(Base)'=='true'", true},
        {"('$(Platform)'=='Win32' and '$(Base)'=='true') or '$(Base_Win32)'!=''", true},
        {"'$(Platform)'=='Win64' and ('$(Base)'=='true' or '$(Config)'=='Debug')", false},
        {"'$(Config)'=='Release' OR '$(Config)'=='Debug' AND '$(Base)'=='true'", true}, // and binds tighter
        {"!('$(Config)'=='Release')", true},
        {"!!true", true},
        {"! '$(Base)'", false},
        {"'$(Base)'", true},
        {"$(Base)", true},
        {"'$(Empty)'", false},
        {"'$(Undefined)'==''", true},
        {"$(Config)==Debug", true},
        {"'1.0' == '1'", true}, // numbers compare as numbers
        {"'10' > '9'", true},
        {"0x10 == 16", true},
        {"'a' < 'b'", false}, // ordering needs numbers
        {"Exists('exists.txt')", true},
        {"exists('$(MSBuildProjectDirectory)\\sub\\inner.txt')", true},
        {"Exists('sub')", true},
        {"Exists('SUB\\Inner.TXT')", true}, // spelled another way on Windows
        {"Exists('link')", true},
        {"Exists('missing')", false},
        {"Exists('fifo')", false}, // never opened, and no file
        {"Exists('fifo\\inner')", false},
        {"Exists('device')", false},
        {"Exists('/dev/null')", false},
        {"Exists('')", false},
        {"!Exists('$(BDS)\\Bin\\CodeGear.Delphi.Targets')", true},
        {"HasTrailingSlash('$(Dir)')", true},
        {"HasTrailingSlash('lib/')", true},
        {"HasTrailingSlash('lib')", false},
        {"Unknown('x') or '$(Config)'=='Debug'", true},
        {"Unknown('x')", false},
        {"'$(Config.Replace(De,Re))'==''", true}, // property functions are empty
        {"'$([System.IO.Path]::Combine(a, b))'==''", true},
        {"'@(Items)%(Meta)'==''", true},
        {"@(Items)==''", true},
        {"'$(Config)'==", false},
        {"=='Debug'", false},
        {"'unterminated", false},
        {"('a'=='a'", false},
        {"'a'=='a')", false},
        {"'a'=='a' xor 'b'=='b'", false},
        {"Exists('exists.txt'", false},
        {"'a' === 'a'", false},
        {"\x01\xFF", false},
    };
    for (const TConditionCase& c : cases) {
        EXPECT_EQ(evaluator.Holds(c.condition), c.holds) << c.condition;
    }
}

// Parentheses and '!' nest to the cap; deeper is a fault, and a megabyte of anything is linear.
TEST(MsBuildCondition, NestingAndSize)
{
    TMsBuildEvaluator evaluator("p.dproj");
    // Wraps the core in depth pairs of parentheses: depth 2 around x gives ((x)).
    const auto nested = [](int depth, const std::string& core) {
        return std::string(static_cast<std::size_t>(depth), '(') + core + std::string(static_cast<std::size_t>(depth), ')');
    };
    EXPECT_TRUE(evaluator.Holds(nested(TMsBuildEvaluator::kMaxNesting, "'a'=='a'")));
    EXPECT_FALSE(evaluator.Holds(nested(TMsBuildEvaluator::kMaxNesting + 1, "'a'=='a'")));
    // Pairs of '!' cancel out, so this expects true only while kMaxNesting is even; after a change
    // to an odd cap the expected value must be turned round.
    EXPECT_TRUE(evaluator.Holds(std::string(TMsBuildEvaluator::kMaxNesting, '!') + "true"));

    constexpr std::size_t kMegabyte = 1 << 20;
    std::string chain;
    // X is not defined, so each 15-byte piece is true, provided the environment has no X either,
    // since lookups fall back to it. The loop stops after 69,906 pieces, the first count to reach
    // 1,048,576 bytes.
    while (chain.size() < kMegabyte) {
        chain += "'$(X)'=='' and ";
    }
    EXPECT_TRUE(evaluator.Holds(chain + "true"));
    // Only the last word differs from the chain above, so a false here shows that evaluation
    // reached the end of the text.
    EXPECT_FALSE(evaluator.Holds(chain + "false"));
    // However often a unit is repeated, the text stays malformed: a parenthesis is left open, an
    // operand is missing after "!" or "or", or quoted strings follow each other with no operator
    // between them. False is therefore right at any length, and the size shows up as running time.
    for (const char* unit : {"(", "!", "$(", "'", "Exists(", "a or ", "Exists('a')or"}) {
        std::string hostile;
        while (hostile.size() < kMegabyte) {
            hostile += unit;
        }
        EXPECT_FALSE(evaluator.Holds(hostile)) << unit;
    }
}

// One row: the defines are applied to a fresh evaluator, then property is read back and compared
// with value. The text in what labels a failure.
struct TExpandCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> defines; // in order
    const char* property;
    const char* value;
};

TEST(MsBuildEvaluator, Expansion)
{
    ::setenv("QUELLORA_TEST_VARIABLE", "from the environment", 1);
    ::unsetenv("BDS");
    // Values are expanded at the moment of Define. Path goes from base to debug;base to
    // win32;debug;base, and C keeps xyz though A changes afterwards. In P.Replace('x', ')') the
    // quoted parenthesis does not close the reference. In a$(b;$(C) the only closing parenthesis
    // belongs to the inner reference, so the outer one never ends and the text stays whole.
    const TExpandCase cases[] = {
        {"a self-reference gets the earlier value",
         {{"Path", "base"}, {"Path", "debug;$(Path)"}, {"Path", "win32;$(Path)"}},
         "Path",
         "win32;debug;base"},
        {"a self-reference before any value is empty", {{"Path", "..\\lib;$(Path)"}}, "Path", "..\\lib;"},
        {"nested, expanded when defined", {{"A", "x"}, {"B", "$(A)y"}, {"C", "$(B)z"}, {"A", "later"}}, "C", "xyz"},
        {"names without regard to case", {{"Foo", "1"}, {"FOO", "$(foo)2"}}, "fOO", "12"},
        {"unknown properties are empty", {{"P", "a$(Nope)b"}}, "P", "ab"},
        {"the environment", {{"P", "$(QUELLORA_TEST_VARIABLE)"}}, "P", "from the environment"},
        {"a property hides the environment", {{"QUELLORA_TEST_VARIABLE", "mine"}}, "QUELLORA_TEST_VARIABLE", "mine"},
        {"an unset BDS is empty", {{"P", "$(BDS)\\lib"}}, "P", "\\lib"},
        {"property functions are empty", {{"P", "a$(P.Replace('x', ')'))b$([MSBuild]::Add(1, 2))c"}}, "P", "abc"},
        {"registry lookups are empty", {{"P", "$(Registry:HKEY_CURRENT_USER\\Software@Key)!"}}, "P", "!"},
        {"an unterminated reference stays as written", {{"P", "a$(b;$(C)"}}, "P", "a$(b;$(C)"},
        {"an empty name", {{"P", "a$()b"}}, "P", "ab"},
        {"item lists and metadata are left in properties", {{"P", "@(X);%(Y)"}}, "P", "@(X);%(Y)"},
        {"the project's own names", {{"P", "$(MSBuildProjectName)|$(MSBuildProjectDirectory)|$(MSBuildThisFileDirectory)"}},
         "P", "App|/some/where|/some/where/"},
        {"global properties stay", {{"Config", "Release"}}, "Config", "Debug"},
    };
    for (const TExpandCase& c : cases) {
        // A new evaluator for each row keeps the defines of one row out of the next. The path need
        // not exist, as the rows use it only for the names derived from it.
        TMsBuildEvaluator evaluator("/some/where/App.dproj");
        // Global in every row, though only the last one relies on it: its Define of Release must
        // leave Debug in place.
        evaluator.SetGlobal("Config", "Debug");
        for (const auto& [name, value] : c.defines) {
            evaluator.Define(name, value);
        }
        EXPECT_EQ(evaluator.Get(c.property), c.value) << c.what;
        EXPECT_FALSE(evaluator.Truncated()) << c.what;
    }
    ::unsetenv("QUELLORA_TEST_VARIABLE");
}

// A property doubling itself stops at the value cap, many of them at the total; a megabyte
// of "$(" is copied once.
TEST(MsBuildEvaluator, Bounds)
{
    TMsBuildEvaluator doubling("p.dproj");
    doubling.Define("A", "ab");
    // Starting from 2 bytes, n rounds without a cap would give 2 to the power n+1 bytes, so 64
    // rounds are far beyond anything that could be stored.
    for (int i = 0; i < 64; ++i) {
        doubling.Define("A", "$(A)$(A)");
    }
    // Equality, not an upper bound: the value fills the cap to the last byte.
    EXPECT_EQ(doubling.Get("A").size(), TMsBuildEvaluator::kMaxValue);
    EXPECT_TRUE(doubling.Truncated());

    TMsBuildEvaluator many("p.dproj");
    // Big fits the value cap exactly, so the truncation seen below comes from the copies using up
    // the total.
    many.Define("Big", std::string(TMsBuildEvaluator::kMaxValue, 'x'));
    for (int i = 0; i < 2000; ++i) {
        many.Define("Copy" + std::to_string(i), "$(Big)");
    }
    EXPECT_TRUE(many.Truncated());
    // Once the total is spent a reference yields nothing, so the late copies are empty.
    EXPECT_EQ(many.Get("Copy1999"), "");
    // Past the budget a reference costs its name, not a copy of the value it no longer yields.
    for (int i = 0; i < 100000; ++i) {
        // Big itself was stored whole, yet its references read as empty here because the budget is
        // gone. ASSERT ends the test at the first miss rather than printing up to 100,000
        // failures.
        ASSERT_TRUE(many.Holds("'$(Big)$(Big)$(Big)'==''"));
    }

    std::string dollars;
    while (dollars.size() < (1u << 20)) {
        dollars += "$(";
    }
    TMsBuildEvaluator literal("p.dproj");
    // Unterminated references are kept as written, so the result is the input cut at the cap. This
    // needs kMaxValue to be no larger than the megabyte fed in.
    EXPECT_EQ(literal.Expand(dollars).size(), TMsBuildEvaluator::kMaxValue);
}

// Flattens items into lines such as "Unit main.pas Form=DebugForm". Metadata is written in stored
// order with repeats kept, so a doubled entry shows in the comparison.
std::vector<std::string> Describe(const std::vector<TMsBuildItem>& items)
{
    std::vector<std::string> described;
    for (const TMsBuildItem& item : items) {
        std::string line = item.type + " " + item.include;
        for (const auto& [name, value] : item.metadata) {
            line += " " + name + "=" + value;
        }
        described.push_back(line);
    }
    return described;
}

// Properties are settled over the whole document first, then items are read. Config becomes Debug,
// which sets Extra to debug.pas, which in turn picks the second When, and that branch supplies
// both Branch and chosen.pas. The include $(Main);$(Extra) becomes main.pas;debug.pas and splits
// into two items, each with both Form entries. An empty include yields no item.
TEST(MsBuildEvaluator, PassesOverAProject)
{
    const TXmlDocument document = ParseXml(R"xml(<Project>
  <ItemGroup>
    <!-- items see the final properties, wherever they stand -->
    <Unit Include="$(Main);$(Extra)"><Form Condition="'$(Config)'=='Debug'">DebugForm</Form><Form>$(Config)Form</Form></Unit>
    <Unit Include="skipped.pas" Condition="'$(Config)'=='Release'"/>
    <Unit Include=""/>
  </ItemGroup>
  <PropertyGroup>
    <Config Condition="'$(Config)'==''">Debug</Config>
    <Main>main.pas</Main>
    <Extra Condition="'$(Config)'=='Release'">release.pas</Extra>
  </PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='Debug'">
    <Extra>debug.pas</Extra>
    <Late>$(Later)</Late>
  </PropertyGroup>
  <Choose>
    <When Condition="'$(Config)'=='Release'"><PropertyGroup><Branch>release</Branch></PropertyGroup></When>
    <When Condition="'$(Extra)'=='debug.pas'">
      <PropertyGroup><Branch>debug</Branch></PropertyGroup>
      <ItemGroup><Unit Include="chosen.pas"/></ItemGroup>
    </When>
    <Otherwise><PropertyGroup><Branch>other</Branch></PropertyGroup></Otherwise>
  </Choose>
  <PropertyGroup><Later>too late</Later></PropertyGroup>
  <itemgroup><unit Include="lower.pas"/></itemgroup>
</Project>)xml");
    ASSERT_NE(document.root, nullptr);
    TMsBuildEvaluator evaluator("p.dproj");
    evaluator.Evaluate(*document.root);
    EXPECT_EQ(evaluator.Get("Config"), "Debug");
    EXPECT_EQ(evaluator.Get("Branch"), "debug");
    EXPECT_EQ(evaluator.Get("Late"), ""); // properties are read in document order
    // The element itemgroup is recognised in lower case, but the item type keeps its spelling,
    // hence "unit" in the last line.
    EXPECT_EQ(Describe(evaluator.Items()),
              (std::vector<std::string>{"Unit main.pas Form=DebugForm Form=DebugForm",
                                        "Unit debug.pas Form=DebugForm Form=DebugForm", "Unit chosen.pas",
                                        "unit lower.pas"}));
    // Both Form entries hold the same text, so this checks the lookup without regard to case and
    // not which entry wins.
    EXPECT_EQ(evaluator.Items()[0].Metadata("form"), "DebugForm");
    // Values come in the order in which evaluation first meets them, without repeats and without
    // the empty string. Release leads because the property pass runs first; in document order the
    // Form condition would put Debug ahead.
    EXPECT_EQ(evaluator.ComparedValues("config"), (std::vector<std::string>{"Release", "Debug"}));
}

// Option sets and other files on this machine are imported in place; the Delphi targets
// under an unset $(BDS), FIFOs, and files already read are not.
TEST(MsBuildEvaluator, Imports)
{
    const TTempDir dir("imports");
    std::filesystem::create_directories(dir / "app");
    std::filesystem::create_directories(dir / "shared/inner");
    ASSERT_EQ(::mkfifo((dir / "shared/fifo.optset").c_str(), 0600), 0);
    // Relative names resolve against the file that holds the import: inner\Deeper.props is found
    // under shared, not under app. The imports of itself and of App.dproj form cycles that end
    // because both files have already been read.
    dir.Write("shared/Common.optset", R"xml(<Project>
  <Import Project="Common.optset"/>
  <Import Project="..\app\App.dproj"/>
  <Import Project="fifo.optset"/>
  <Import Project="inner\Deeper.props" Condition="Exists('inner\Deeper.props')"/>
  <PropertyGroup>
    <DCC_UnitSearchPath>$(MSBuildThisFileDirectory)lib;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>
    <Where>$(MSBuildThisFileName)</Where>
  </PropertyGroup>
  <ItemGroup><Unit Include="$(MSBuildThisFileDirectory)Shared.pas"/></ItemGroup>
</Project>)xml");
    dir.Write("shared/inner/Deeper.props", "<Project><PropertyGroup><Deep>$(MSBuildThisFile)</Deep></PropertyGroup></Project>");
    // Common.optset is imported twice but applied once; a second pass would put the shared lib
    // folder into the search path twice. The condition on the first import holds, as Imported is
    // undefined, so it is not the condition that keeps that file out.
    const std::string project = dir.Write("app/App.dproj", R"xml(<Project>
  <PropertyGroup><DCC_UnitSearchPath>own</DCC_UnitSearchPath></PropertyGroup>
  <Import Project="$(BDS)\Bin\CodeGear.Delphi.Targets" Condition="'$(Imported)'==''"/>
  <Import Project="C:\Program Files\x.targets"/>
  <Import Project="*.optset"/>
  <Import Project="missing.optset"/>
  <Import Project="..\shared\Common.optset" Condition="Exists('..\shared\Common.optset')"/>
  <Import Project="..\shared\Common.optset"/>
  <PropertyGroup><After>$(Where)|$(MSBuildThisFileName)</After></PropertyGroup>
  <ItemGroup><Unit Include="App.pas"/></ItemGroup>
</Project>)xml");
    const TXmlDocument document = ParseXml(TestFiles::Slurp(project));
    ASSERT_NE(document.root, nullptr);
    // The evaluator is handed the parsed tree, so the path given here is how it knows the
    // project's folder and recognises an import leading back to the project.
    TMsBuildEvaluator evaluator(project);
    evaluator.Evaluate(*document.root);
    const std::string shared = (dir / "shared").string();
    EXPECT_EQ(evaluator.Get("DCC_UnitSearchPath"), shared + "/lib;own");
    EXPECT_EQ(evaluator.Get("Deep"), "Deeper.props");
    EXPECT_EQ(evaluator.Get("After"), "Common|App"); // back in the project's own file
    // The shared unit stands first because the import precedes the project's own ItemGroup.
    EXPECT_EQ(Describe(evaluator.Items()), (std::vector<std::string>{"Unit " + shared + "/Shared.pas", "Unit App.pas"}));
}

// A chain of imports deeper than the cap stops there.
TEST(MsBuildEvaluator, ImportDepth)
{
    const TTempDir dir("import-chain");
    // Each file sets Level before importing the next, so Level ends as the number of the deepest
    // file read. Twice the cap leaves files beyond the limit: with a cap of eight, an unlimited
    // chain would end at 15 instead of 7.
    for (std::size_t i = 0; i < 2 * TMsBuildEvaluator::kMaxImportDepth; ++i) {
        dir.Write("f" + std::to_string(i) + ".props",
                  "<Project><PropertyGroup><Level>" + std::to_string(i) + "</Level></PropertyGroup><Import Project=\"f" +
                      std::to_string(i + 1) + ".props\"/></Project>");
    }
    const std::string project = dir.Write("p.dproj", "<Project><Import Project=\"f0.props\"/></Project>");
    const TXmlDocument document = ParseXml(TestFiles::Slurp(project));
    TMsBuildEvaluator evaluator(project);
    evaluator.Evaluate(*document.root);
    // f0 … f7 for a cap of eight: the last one read is kMaxImportDepth - 1.
    EXPECT_EQ(evaluator.Get("Level"), std::to_string(TMsBuildEvaluator::kMaxImportDepth - 1));
}

} // namespace
