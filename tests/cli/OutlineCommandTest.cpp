// quellora-cli outline and definition: the line and JSON formats, lookups and failures.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

namespace {

// The expected positions below count the line breaks in this text, so a line added or removed here
// shifts them and the paired line numbers too.
const char* const kUnit =
    "unit Demo;\ninterface\nuses Other in 'lib/other.pas';\ntype\n  TFoo = class\n  public\n"
    "    function Get(A: Integer): string; overload;\n  end;\nimplementation\n"
    "function TFoo.Get(A: Integer): string;\nbegin\n  Result := \"x\";\nend;\nend.\n";

TEST(OutlineCommand, PrintsOneSymbolPerLine)
{
    const TScratchDir dir;
    const std::string file = dir.Write("demo.pas", kUnit);
    const TCliResult result = RunCli({"outline", file});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "1:6\t0\tunit\tDemo\t\n"
              "2:1\t1\tinterface\tinterface\t\n"
              "3:1\t2\tuses\tuses\t\n"
              "3:6\t3\tused-unit\tOther\tin 'lib/other.pas'\n"
              "5:3\t2\tclass\tTFoo\t\n"
              "6:3\t3\tvisibility\tpublic\t\n"
              "7:14\t3\tfunction\tGet\t(A: Integer): string; public; overload; paired 10\n"
              "9:1\t1\timplementation\timplementation\t\n"
              "10:10\t2\tfunction\tTFoo.Get\t(A: Integer): string; body; paired 7\n");
}

TEST(OutlineCommand, AFormListsItsObjects)
{
    const TScratchDir dir;
    const std::string text = "object Form1: TForm1\r\n  Left = 1\r\n  object OK: TButton\r\n  end\r\n"
                             "  inherited Panel1: TPanel\r\n  end\r\nend\r\n";
    // The column is again that of the name: "  inherited " takes 12 characters, so Panel1 starts
    // at 13. The property Left gives no entry, and the detail holds the object's class.
    const std::string expected = "1:8\t0\tcomponent\tForm1\tTForm1\n"
                                 "3:10\t1\tcomponent\tOK\tTButton\n"
                                 "5:13\t1\tcomponent\tPanel1\tTPanel\n";
    const TCliResult result = RunCli({"outline", dir.Write("Form1.dfm", text)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, expected);
}

TEST(OutlineCommand, JsonCarriesTheSameAndEscapes)
{
    const TScratchDir dir;
    // An include's name is the only one that can hold quotes and backslashes.
    const std::string file = dir.Write("q.pas", "{$I a\\\"b.inc}\n");
    const TCliResult result = RunCli({"outline", "--json", file});
    EXPECT_EQ(result.exitCode, 0);
    // The directive is 13 characters long, so endColumn 14 is one past its last character. In the
    // name, the backslash and the quote each get a backslash of their own, which makes three in a
    // row before the quote.
    EXPECT_EQ(result.out, "[\n{\"line\":1,\"column\":1,\"endLine\":1,\"endColumn\":14,\"depth\":0,"
                          "\"kind\":\"include\",\"name\":\"a\\\\\\\"b.inc\",\"detail\":\"\"}\n]\n");
    // With no symbols the brackets stand together on one line, unlike the list above, and the
    // output is still a valid JSON array.
    EXPECT_EQ(RunCli({"outline", "--json", dir.Write("empty.pas", "")}).out, "[]\n");
}

TEST(OutlineCommand, IncludedSymbolsFollowTheirEntryAndPairWithTheUnit)
{
    const TScratchDir dir;
    const std::string include = dir.Write("foo.inc", "procedure TFoo.Run;\nbegin\nend;\n");
    const std::string file = dir.Write("foo.pas", "unit Foo;\ninterface\ntype\n  TFoo = class\n    procedure Run;\n"
                                                  "  end;\nimplementation\n{$I foo.inc}\nend.\n");
    const TCliResult result = RunCli({"outline", file});
    EXPECT_EQ(result.exitCode, 0);
    // The include entry has depth 2 and the body it brings in depth 3, directly after it. That
    // body's position, 1:11, counts in foo.inc and not in the unit. As the two halves lie in
    // different files, each "paired" gives the other's path before the line.
    EXPECT_EQ(result.out,
              "1:6\t0\tunit\tFoo\t\n"
              "2:1\t1\tinterface\tinterface\t\n"
              "4:3\t2\tclass\tTFoo\t\n"
              "5:15\t3\tprocedure\tRun\tpaired " + include + ":1\n"
              "7:1\t1\timplementation\timplementation\t\n"
              "8:1\t2\tinclude\tfoo.inc\t\n"
              "1:11\t3\tprocedure\tTFoo.Run\tbody; paired " + file + ":5\n");
    const TCliResult json = RunCli({"outline", "--json", file});
    // Here path is the file the symbol itself stands in, and pairedPath with pairedLine is where
    // its declaration is. The paths go into the expected text unescaped, so this holds only while
    // the scratch path has no character that JSON must escape.
    EXPECT_NE(json.out.find("\"name\":\"TFoo.Run\",\"detail\":\"body; paired " + file + ":5\",\"path\":\"" + include +
                            "\",\"pairedPath\":\"" + file + "\",\"pairedLine\":5"),
              std::string::npos)
        << json.out;
}

TEST(DefinitionCommand, PrintsWhereANameIsDeclaredOrFails)
{
    const TScratchDir dir;
    dir.Write("other.pas", "unit Other;\ninterface\nconst Answer = 42;\nimplementation\nend.\n");
    const std::string file = dir.Write("demo.pas", "unit Demo;\ninterface\nuses Other;\nimplementation\n"
                                                   "procedure P;\nbegin\n  X := Answer + Nothing;\nend;\nend.\n");
    const TCliResult found = RunCli({"definition", file, "7", "8"});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, (dir / "other.pas").string() + ":3:7\n");

    // A name declared nowhere is a failure with exit code 1, not an empty success, and the message
    // repeats the position that was asked for.
    const TCliResult none = RunCli({"definition", file, "7", "17"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "error: Keine Deklaration gefunden für " + file + ":7:17\n");
}

TEST(DefinitionCommand, FindsUnitsThroughTheProjectFolder)
{
    // The used unit lies in a sub-folder: only the walked folder knows it.
    const TScratchDir dir;
    std::filesystem::create_directories(dir / "lib");
    const std::string deep = dir.Write("lib/deep.pas", "unit Deep;\ninterface\nconst Depth = 7;\nimplementation\nend.\n");
    const std::string file = dir.Write("demo.pas", "unit Demo;\ninterface\nuses Deep;\nimplementation\n"
                                                   "procedure P;\nbegin\n  X := Depth;\nend;\nend.\n");
    // The same lookup without --project must fail first; otherwise the success below would not
    // show that the folder made the difference.
    EXPECT_EQ(RunCli({"definition", file, "7", "8"}).exitCode, 1);
    const TCliResult found = RunCli({"definition", "--project", dir.Path().string(), file, "7", "8"});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, deep + ":3:7\n");
}

TEST(OutlineCommand, UsageAndFileErrors)
{
    const TScratchDir dir;
    EXPECT_EQ(RunCli({"outline"}).exitCode, 2);
    EXPECT_EQ(RunCli({"outline", "--tree", "x.pas"}).exitCode, 2);
    EXPECT_EQ(RunCli({"definition", "x.pas", "0", "1"}).exitCode, 2);
    EXPECT_EQ(RunCli({"definition", "x.pas", "1"}).exitCode, 2);
    const std::string missing = (dir / "missing.pas").string();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"outline", missing},
                                                 std::vector<std::string>{"definition", missing, "1", "1"}}) {
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.exitCode, 1);
        // Searching backwards from position 0 can only match at the very start, so this checks the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(result.err.rfind("error: EFOpenError: ", 0), 0u) << result.err;
    }
}

} // namespace
