// Go to declaration: scopes inside a unit, then the used units through a resolver.
#include "TestFiles.h"

#include "code/DeclarationFinder.h"

#include <gtest/gtest.h>


namespace {

// Units in a scratch folder, found by the resolver that looks beside the asking file.
class DeclarationFinderTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        return m_dir.Write(name, text);
    }

    // "LINE:COL" (1-based) of the declaration of what stands at line/col, or "none".
    std::string Where(const std::string& path, int line, int column, std::string* file = nullptr)
    {
        const auto found = m_finder.Find(path, TCodePos{line - 1, column - 1});
        if (!found) {
            return "none";
        }
        if (file != nullptr) {
            *file = found->path.substr(found->path.rfind('/') + 1);
        }
        return std::to_string(found->begin.line + 1) + ":" + std::to_string(found->begin.column + 1);
    }

    TTempDir m_dir;
    TDeclarationFinder m_finder{
        [](std::string_view name, std::string_view from) { return ResolveBesideFile(name, from, true); },
        [](std::string_view name, std::string_view from) { return ResolveBesideFile(name, from, false); }};
};

const char* const kMain =
    "unit Main;\n"                                        // 1
    "interface\n"                                         // 2
    "uses Base;\n"                                        // 3
    "type\n"                                              // 4
    "  TChild = class(TBase)\n"                           // 5
    "    FCount: Integer;\n"                              // 6
    "    procedure Run(Count: Integer);\n"                // 7
    "  end;\n"                                            // 8
    "var Count: Integer;\n"                               // 9
    "implementation\n"                                    // 10
    "uses Helpers;\n"                                     // 11
    "procedure TChild.Run(Count: Integer);\n"             // 12
    "var Local: Integer;\n"                               // 13
    "begin\n"                                             // 14
    "  Local := Count + FCount + FBase + Shared;\n"       // 15
    "  Helper; Format; Main.Count := 1; Missing;\n"       // 16
    "end;\n"                                              // 17
    "end.\n";

TEST_F(DeclarationFinderTest, NearestScopeFirstThenClassThenUnitThenUses)
{
    Write("base.pas", "unit Base;\ninterface\ntype\n  TBase = class\n    FBase: Integer;\n  end;\n"
                      "function Format: string;\nimplementation\nfunction Format: string; begin end;\nend.\n");
    Write("Helpers.PP", "unit Helpers;\ninterface\n{$I helpers.inc}\nfunction Format: string;\nimplementation\nend.\n");
    Write("helpers.inc", "procedure Helper;\nvar Shared: Integer;\n");
    const std::string main = Write("main.pas", kMain);

    struct TCase {
        int line;
        int column;
        const char* file;
        const char* where;
    };
    const TCase cases[] = {
        {15, 3, "main.pas", "13:5"},     // a local
        {15, 12, "main.pas", "12:22"},   // the parameter hides the unit's Count
        {15, 20, "main.pas", "6:5"},     // a field of Self's class
        {15, 29, "base.pas", "5:5"},     // a field of the ancestor in another unit
        {15, 37, "helpers.inc", "2:5"},  // through an include of a used unit
        {16, 3, "helpers.inc", "1:11"},
        {16, 11, "Helpers.PP", "4:10"},  // implementation uses before interface uses
        {16, 24, "main.pas", "9:5"},     // Main.Count: the unit's own
        {12, 18, "main.pas", "7:15"},    // a body's name goes to its declaration
        {7, 15, "main.pas", "7:15"},     // a declaration is its own
        {5, 19, "base.pas", "4:3"},      // an ancestor type
        {3, 6, "base.pas", "1:6"},       // a used unit's name opens it
    };
    for (const TCase& c : cases) {
        std::string file;
        EXPECT_EQ(Where(main, c.line, c.column, &file), c.where) << c.line << ":" << c.column;
        EXPECT_EQ(file, c.file) << c.line << ":" << c.column;
    }
    EXPECT_EQ(Where(main, 16, 38), "none");  // declared nowhere
    EXPECT_EQ(Where(main, 15, 18), "none");  // a symbol, no identifier
    EXPECT_EQ(Where(main, 99, 1), "none");   // past the end
}

TEST_F(DeclarationFinderTest, MissingOrUnreadableUnitsArePassedOverAndLoopsEnd)
{
    Write("a.pas", "unit A;\ninterface\nuses B;\ntype TA = class(TB) end;\nimplementation\nend.\n");
    Write("b.pas", "unit B;\ninterface\nuses A;\ntype TB = class(TA) end;\nimplementation\nend.\n");
    Write("self.inc", "{$I self.inc}\n");
    const std::string main = Write("m.pas", "unit M;\ninterface\nuses Gone, A;\n{$I self.inc}\nimplementation\n"
                                             "procedure P(X: TA);\nbegin X.Nothing; end;\nend.\n");
    EXPECT_EQ(Where(main, 7, 11), "none");
    std::string file;
    EXPECT_EQ(Where(main, 6, 16, &file), "4:6");
    EXPECT_EQ(file, "a.pas");
}

TEST_F(DeclarationFinderTest, TheAskingFileMustBeReadable)
{
    EXPECT_ANY_THROW(m_finder.Find((m_dir / "absent.pas").string(), TCodePos{0, 0}));
}

} // namespace
