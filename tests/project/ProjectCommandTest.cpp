// quellora-cli project, partner and resolve on projects and folders written by the tests.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>

namespace {

// Files given as "path" -> content; folders are made on the way.
void Populate(const TScratchDir& dir, const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [path, content] : files) {
        // Makes every missing level, so "app/src/main.pas" needs no entry for app or src. For a
        // bare file name the parent is the scratch folder itself, and the call changes nothing.
        std::filesystem::create_directories((dir / path).parent_path());
        dir.Write(path, content);
    }
}

// The expected listing with "@" standing for the scratch folder.
std::string Expected(const TScratchDir& dir, std::string text)
{
    // Every "@" is replaced, so an expected text cannot contain a literal one. "@/app/App.dpr"
    // becomes the scratch path followed by /app/App.dpr.
    std::string result;
    for (const char c : text) {
        result += c == '@' ? dir.Path().string() : std::string(1, c);
    }
    return result;
}

// Has no form directive. Tests that pair it with a .dfm or .lfm file still expect a form line, so
// the listing there does not depend on the directive.
const char* const kUnit = "unit U;\ninterface\nimplementation\nend.\n";
const char* const kFormUnit = "unit F;\ninterface\nimplementation\n{$R *.dfm}\nend.\n";

// The uses clause drives the listing. Its backslash paths are matched without regard to case, but
// the path printed is the one on disk: 'src\MAIN.pas' gives src/main.pas with the form
// src/Main.dfm beside it. Local has no path and is found next to the program, while Forms is found
// nowhere and gets no line. Gone is reported once as a unit, without a second line for GoneForm;
// NoForm exists, so its absent form is reported under the name .dfm would give it.
TEST(ProjectCommand, DelphiProgram)
{
    const TScratchDir dir;
    Populate(dir, {{"app/App.dpr", "program App;\n{$R *.res}\n{$I ver.inc}\nuses\n  Forms,\n"
                                   "  Main in 'src\\MAIN.pas' {MainForm},\n"
                                   "  Shared in '..\\shared\\Shared.pas',\n"
                                   "  Gone in 'src\\Gone.pas' {GoneForm},\n"
                                   "  NoForm in 'src\\NoForm.pas' {NoFormForm},\n"
                                   "  Local;\nbegin\nend.\n"},
                   {"app/src/main.pas", kFormUnit},
                   {"app/src/Main.dfm", "object MainForm: TMainForm\nend\n"},
                   {"app/src/NoForm.pas", kUnit},
                   {"app/Local.pas", kUnit},
                   {"app/ver.inc", ""},
                   {"shared/Shared.pas", kUnit}});
    const TCliResult result = RunCli({"project", (dir / "app/App.dpr").string()});
    EXPECT_EQ(result.out, Expected(dir, "project\tApp\t@/app/App.dpr\n"
                                        "unit\tMain\t@/app/src/main.pas\n"
                                        "form\tMainForm\t@/app/src/Main.dfm\n"
                                        "unit\tShared\t@/shared/Shared.pas\n"
                                        "missing\tGone\t@/app/src/Gone.pas\n"
                                        "unit\tNoForm\t@/app/src/NoForm.pas\n"
                                        "missing\tNoFormForm\t@/app/src/NoForm.dfm\n"
                                        "unit\tLocal\t@/app/Local.pas\n"
                                        "include\tver\t@/app/ver.inc\n"));
    // Missing files are entries of the listing, not warnings, and do not change the exit code.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

TEST(ProjectCommand, MsBuildProject)
{
    const TScratchDir dir;
    // The raw string keeps \nowhere as a backslash and a word, not a line break. The search path
    // grows in two steps: first Lib, the nowhere folder and an empty tail from the undefined
    // self-reference, then lib\Win32 after it. The empty entry between them is dropped from the
    // output.
    Populate(dir, {{"Proj.dproj", R"xml(<Project>
  <PropertyGroup><Base>true</Base><Platform Condition="'$(Platform)'==''">Win32</Platform></PropertyGroup>
  <PropertyGroup Condition="'$(Base)'!=''"><DCC_UnitSearchPath>Lib;$(MSBuildProjectDirectory)\nowhere;$(DCC_UnitSearchPath)</DCC_UnitSearchPath></PropertyGroup>
  <PropertyGroup Condition="'$(Platform)'=='Win32'"><DCC_UnitSearchPath>$(DCC_UnitSearchPath);lib\$(Platform)</DCC_UnitSearchPath></PropertyGroup>
  <ItemGroup>
    <DelphiCompile Include="Proj.dpr"><MainSource>MainSource</MainSource></DelphiCompile>
    <DCCReference Include="Main.pas"><Form>MainForm</Form></DCCReference>
    <DCCReference Include="vcl.dcp"/>
  </ItemGroup>
</Project>)xml"},
                   {"Proj.dpr", "program Proj;\nuses Main in 'Main.pas';\nbegin end.\n"},
                   {"Main.pas", kUnit},
                   {"Main.dfm", ""},
                   {"lib/Util.pas", kUnit},
                   {"lib/Util.dfm", ""},
                   {"lib/Win32/W.pas", kUnit},
                   {"lib/notes.txt", ""}});
    const TCliResult result = RunCli({"project", (dir / "Proj.dproj").string()});
    // Main is named by both the program and a DCCReference but listed once, with the form name
    // from the project. Search folders are printed as the project spells them, hence @/Lib, while
    // the unit found there shows the real folder lib. The project never sets Config, so the
    // configuration field of the chosen line is empty.
    EXPECT_EQ(result.out, Expected(dir, "project\tProj\t@/Proj.dproj\n"
                                        "project\tProj\t@/Proj.dpr\n"
                                        "unit\tMain\t@/Main.pas\n"
                                        "form\tMainForm\t@/Main.dfm\n"
                                        "unit\tUtil\t@/lib/Util.pas\n"
                                        "form\tUtil\t@/lib/Util.dfm\n"
                                        "unit\tW\t@/lib/Win32/W.pas\n"
                                        "search\t@/Lib\n"
                                        "search\t@/nowhere\n"
                                        "search\t@/lib/Win32\n"
                                        "requires\tvcl\n"
                                        "platform\tWin32\n"
                                        "chosen\t\tWin32\n"));
    // Search folders that are not there are said, not fatal.
    EXPECT_EQ(result.err, Expected(dir, "warning: Suchordner @/nowhere nicht gefunden.\n"));
    EXPECT_EQ(result.exitCode, 0);
}

// The configuration chosen on the command line, in both forms of output.
TEST(ProjectCommand, MsBuildConfigurationChosen)
{
    const TScratchDir dir;
    // Config and Platform take their defaults only while empty, which is what lets a value from
    // the command line win. Tools.pas depends on Win64 and the dbg folder on Debug, so the two
    // runs below must differ in their units as well as in their defines.
    Populate(dir, {{"App.dproj", R"xml(<Project>
  <PropertyGroup><Config Condition="'$(Config)'==''">Debug</Config><Platform Condition="'$(Platform)'==''">Win32</Platform></PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='Debug'"><DCC_Define>DEBUG;$(DCC_Define)</DCC_Define><DCC_UnitSearchPath>dbg</DCC_UnitSearchPath></PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='Release'"><DCC_Define>RELEASE</DCC_Define></PropertyGroup>
  <PropertyGroup><DCC_Namespace>Vcl;System</DCC_Namespace></PropertyGroup>
  <ItemGroup>
    <DelphiCompile Include="App.dpr"/>
    <DCCReference Include="Tools.pas" Condition="'$(Platform)'=='Win64'"/>
  </ItemGroup>
</Project>)xml"},
                   {"App.dpr", "program App;\nuses Main in 'Main.pas' {MainForm};\nbegin end.\n"},
                   {"Main.pas", kUnit},
                   {"Tools.pas", kUnit},
                   {"dbg/D.pas", kUnit}});
    const std::string project = (dir / "App.dproj").string();
    const TCliResult debug = RunCli({"project", project});
    // Release and Win64 are offered although this run uses neither. DCC_Define expands to "DEBUG;"
    // because it had no earlier value, and the empty part gives no define line.
    EXPECT_EQ(debug.out, Expected(dir, "project\tApp\t@/App.dproj\n"
                                       "project\tApp\t@/App.dpr\n"
                                       "unit\tMain\t@/Main.pas\n"
                                       "missing\tMainForm\t@/Main.dfm\n"
                                       "unit\tD\t@/dbg/D.pas\n"
                                       "search\t@/dbg\n"
                                       "define\tDEBUG\n"
                                       "namespace\tVcl\n"
                                       "namespace\tSystem\n"
                                       "configuration\tDebug\n"
                                       "configuration\tRelease\n"
                                       "platform\tWin32\n"
                                       "platform\tWin64\n"
                                       "chosen\tDebug\tWin32\n"));
    EXPECT_EQ(debug.err, "");
    // Options may come in any order before the project path.
    const TCliResult release = RunCli({"project", "--platform", "Win64", "--json", "--config", "Release", project});
    // Unit D and the search folder vanish with the Debug condition, and Tools appears with Win64.
    // The lists of configurations and platforms equal those of the Debug run, so they do not
    // shrink to what was chosen. Keys without values are still written, as empty arrays.
    EXPECT_EQ(release.out, Expected(dir, "{\"root\": \"@/App.dproj\", \"kind\": \"project\",\n \"entries\": [\n"
                                         "  {\"kind\": \"project\", \"unit\": \"App\", \"path\": \"@/App.dproj\"},\n"
                                         "  {\"kind\": \"project\", \"unit\": \"App\", \"path\": \"@/App.dpr\"},\n"
                                         "  {\"kind\": \"unit\", \"unit\": \"Main\", \"path\": \"@/Main.pas\"},\n"
                                         "  {\"kind\": \"missing\", \"unit\": \"MainForm\", \"path\": \"@/Main.dfm\"},\n"
                                         "  {\"kind\": \"unit\", \"unit\": \"Tools\", \"path\": \"@/Tools.pas\"}],\n"
                                         " \"search\": [],\n \"includePaths\": [],\n \"defines\": [\"RELEASE\"],\n"
                                         " \"namespaces\": [\"Vcl\", \"System\"],\n \"requires\": [],\n"
                                         " \"configurations\": [\"Debug\", \"Release\"],\n"
                                         " \"platforms\": [\"Win32\", \"Win64\"],\n"
                                         " \"chosen\": {\"configuration\": \"Release\", \"platform\": \"Win64\"},\n"
                                         " \"problems\": []}\n"));
}

// A group lists its projects, one missing, and says that it names itself.
TEST(ProjectCommand, ProjectGroup)
{
    const TScratchDir dir;
    // The includes say App\App.dproj while the folder on disk is app, so finding it needs a lookup
    // without regard to case. Gone has no counterpart on disk and keeps the spelling of the
    // include.
    Populate(dir, {{"All.groupproj", R"xml(<Project>
  <ItemGroup>
    <Projects Include="App\App.dproj"/>
    <Projects Include="tools\Tools.dproj"/>
    <Projects Include="Gone\Gone.dproj"/>
    <Projects Include="All.groupproj"/>
  </ItemGroup>
</Project>)xml"},
                   {"app/App.dproj", "<Project/>"},
                   {"tools/Tools.dproj", "<Project/>"}});
    const TCliResult result = RunCli({"project", (dir / "All.groupproj").string()});
    EXPECT_EQ(result.out, Expected(dir, "project\tAll\t@/All.groupproj\n"
                                        "project\tApp\t@/app/App.dproj\n"
                                        "project\tTools\t@/tools/Tools.dproj\n"
                                        "missing\tGone\t@/Gone/Gone.dproj\n"));
    // The group's own entry causes this warning and no further project line, so the group appears
    // once in the output above.
    EXPECT_EQ(result.err, "warning: Projektgruppe " + (dir / "All.groupproj").string() + " nennt sich selbst als Projekt.\n");
    EXPECT_EQ(result.exitCode, 0);
}

// Files named like MSBuild projects that are none: said, and the file itself listed.
TEST(ProjectCommand, MsBuildNamesThatAreNoXml)
{
    const TScratchDir dir;
    for (const char* name : {"Fake.dproj", "Fake.groupproj"}) {
        // The content is a valid Pascal program, yet unit A is not reported as missing: a file
        // with an MSBuild extension is not read as Pascal when its XML fails to parse.
        const std::string path = dir.Write(name, "program Fake;\nuses A;\nbegin end.\n");
        const TCliResult result = RunCli({"project", path});
        EXPECT_EQ(result.out, "project\tFake\t" + path + "\n");
        // rfind with position 0 can match only at the start, so this is a prefix test. The
        // parser's own wording after the colon is left open.
        EXPECT_EQ(result.err.rfind("warning: Projektdatei " + path + ": Kein gültiges XML (Zeile 1): ", 0), 0u)
            << result.err;
        EXPECT_EQ(result.exitCode, 0);
    }
}

TEST(ProjectCommand, LazarusProject)
{
    const TScratchDir dir;
    // Unit0 is the main program and becomes a project line. Units with a ComponentName and
    // HasResources get a form line named after the component, with the file sought as .lfm beside
    // the unit: unit1.lfm is there, frame.lfm is not and is reported as missing.
    Populate(dir, {{"p/project1.lpi", R"xml(<?xml version="1.0"?>
<CONFIG><ProjectOptions><Units>
  <Unit0><Filename Value="project1.lpr"/><IsPartOfProject Value="True"/></Unit0>
  <Unit1><Filename Value="unit1.pas"/><IsPartOfProject Value="True"/><ComponentName Value="Form1"/><HasResources Value="True"/></Unit1>
  <Unit2><Filename Value="frame.pas"/><IsPartOfProject Value="True"/><ComponentName Value="Frame1"/><HasResources Value="True"/></Unit2>
</Units></ProjectOptions>
<CompilerOptions><SearchPaths><IncludeFiles Value="inc;$(ProjOutDir)"/></SearchPaths></CompilerOptions>
</CONFIG>)xml"},
                   {"p/project1.lpr", "program project1;\nend.\n"},
                   {"p/unit1.pas", kUnit},
                   {"p/unit1.lfm", ""},
                   {"p/frame.pas", kUnit},
                   {"p/inc/b.inc", ""},
                   {"p/inc/a.inc", ""}});
    const TCliResult result = RunCli({"project", (dir / "p/project1.lpi").string()});
    // b.inc is written before a.inc but listed after it, so the order does not follow creation.
    // The include path ends with the project's own folder.
    EXPECT_EQ(result.out, Expected(dir, "project\tproject1\t@/p/project1.lpi\n"
                                        "project\tproject1\t@/p/project1.lpr\n"
                                        "unit\tunit1\t@/p/unit1.pas\n"
                                        "form\tForm1\t@/p/unit1.lfm\n"
                                        "unit\tframe\t@/p/frame.pas\n"
                                        "missing\tFrame1\t@/p/frame.lfm\n"
                                        "include\ta\t@/p/inc/a.inc\n"
                                        "include\tb\t@/p/inc/b.inc\n"
                                        "includepath\t@/p/inc\n"
                                        "includepath\t@/p\n"));
    EXPECT_EQ(result.exitCode, 0);
}

// The whole Free Pascal source tree, against find with the same rules.
TEST(ProjectCommand, FreePascalSourcesEqualFind)
{
    const std::string root = "/usr/share/fpcsrc";
    // The test depends on a tree installed on the machine, so it is skipped rather than failed
    // where that is absent.
    if (!std::filesystem::is_directory(root)) {
        GTEST_SKIP() << "the Free Pascal sources are not installed";
    }
    const TScratchDir dir;
    const std::string findOut = (dir / "find").string();
    // These rules must match those of the folder walk: hidden and CVS folders are not entered,
    // links count when they lead to a regular file, and extensions match without regard to case. A
    // change to the walk's rules needs the same change here. The C locale sorts by byte value,
    // which is the order std::sort gives for strings below. The options -xtype, -regextype and
    // -iregex belong to GNU find.
    const std::string command =
        "find " + root + " \\( -type d \\( -name '.*' -o -name CVS \\) -prune \\) -o \\( -type f -o -xtype f \\) "
        "-regextype posix-extended -iregex '.*\\.(pas|pp|dfm|nfm|frm|lfm|xfm|fmx|dpr|dpk|lpr|lpi|lpk|dproj|inc)' "
        "-print | LC_ALL=C sort > " + findOut;
    // The status is that of sort, the last command in the pipe.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const TCliResult result = RunCli({"project", root});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> paths;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        // The path is the last tab-separated field, whatever the kind of the line, so the cut is
        // made at the last tab.
        paths.push_back(line.substr(line.rfind('\t') + 1));
    }
    // The command lists in its own order, so its paths are sorted before they are compared.
    std::sort(paths.begin(), paths.end());
    std::string listed;
    for (const std::string& path : paths) {
        listed += path + "\n";
    }
    // Two empty listings would also be equal, so a minimum count makes the comparison below mean
    // something.
    EXPECT_GT(paths.size(), 5000u);
    EXPECT_EQ(listed, TestFiles::Slurp(findOut));
}

TEST(ProjectCommand, JsonKeepsEveryByte)
{
    const TScratchDir dir;
    // The literal is split before "e.pas" because e is a hex digit: written as one, \xDFe would be
    // read as a single longer escape. The bytes F6 and DF are not valid UTF-8, whereas C3 A4 is
    // the valid encoding of one letter.
    Populate(dir, {{"a\"b.pas", ""}, {"Gr\xF6\xDF" "e.pas", ""}, {"\xC3\xA4.pas", ""}});
    const TCliResult result = RunCli({"project", "--json", dir.Path().string()});
    EXPECT_EQ(result.exitCode, 0);
    const std::string root = dir.Path().string();
    EXPECT_EQ(result.out,
              "{\"root\": \"" + root + "\", \"kind\": \"folder\",\n \"entries\": [\n"
              "  {\"kind\": \"unit\", \"unit\": \"a\\\"b\", \"path\": \"" + root + "/a\\\"b.pas\"},\n"
              "  {\"kind\": \"unit\", \"unit\": \"Gr\\udcf6\\udcdfe\", \"path\": \"" + root + "/Gr\\udcf6\\udcdfe.pas\"},\n"
              "  {\"kind\": \"unit\", \"unit\": \"\xC3\xA4\", \"path\": \"" + root + "/\xC3\xA4.pas\"}],\n"
              " \"problems\": []}\n");
}

TEST(ProjectCommand, BadInput)
{
    const TScratchDir dir;
    // A project cut off inside its XML keeps the units read before the cut.
    const std::string lpi = dir.Write("cut.lpi", "<CONFIG><ProjectOptions><Units><Unit0><Filename Value=\"x.pas\"/></Unit0><Un");
    const TCliResult cut = RunCli({"project", lpi});
    EXPECT_EQ(cut.out, Expected(dir, "project\tcut\t@/cut.lpi\nmissing\tx\t@/x.pas\n"));
    EXPECT_EQ(cut.err.rfind(Expected(dir, "warning: Projektdatei @/cut.lpi: Kein gültiges XML (Zeile 1): "), 0), 0u)
        << cut.err;
    EXPECT_EQ(cut.exitCode, 0);

    // Must be refused without being opened, since opening a FIFO that has no writer would block
    // the whole test run.
    ASSERT_EQ(::mkfifo((dir / "fifo.dpr").c_str(), 0600), 0);
    // The error text is compared in full, along with the exit code; standard output is not checked
    // for these rows.
    struct TErrorCase {
        std::vector<std::string> args;
        std::string err;
        int exitCode;
    };
    // Exit code 1 means that the arguments were understood but the file or unit could not be used,
    // 2 that the command line itself was wrong, with the usage line on stderr. The unit.pas row
    // writes its file while the table is being built. The partner row for cut.lpi needs that file
    // to exist, so that the lack of a form is what is reported.
    const TErrorCase cases[] = {
        {{"project", (dir / "none").string()}, Expected(dir, "error: EFOpenError: Datei @/none nicht gefunden.\n"), 1},
        {{"project", (dir / "fifo.dpr").string()},
         Expected(dir, "error: EFOpenError: Datei @/fifo.dpr kann nicht geöffnet werden. keine gewöhnliche Datei\n"), 1},
        {{"project"}, "usage: quellora-cli project [--config NAME] [--platform NAME] [--json] FOLDER|PROJECTFILE\n", 2},
        {{"project", "--config"}, "usage: quellora-cli project [--config NAME] [--platform NAME] [--json] FOLDER|PROJECTFILE\n", 2},
        {{"project", "a", "b"}, "usage: quellora-cli project [--config NAME] [--platform NAME] [--json] FOLDER|PROJECTFILE\n", 2},
        {{"project", dir.Write("unit.pas", "unit U;\nuses A;\nend.\n")},
         Expected(dir, "error: EFOpenError: @/unit.pas ist weder ein Ordner noch eine Projektdatei (.dpr, .dpk, .lpr, "
                       ".dproj, .groupproj, .lpi, .lpk).\n"),
         1},
        {{"partner", (dir / "fifo.dpr").string()},
         Expected(dir, "error: EFOpenError: Datei @/fifo.dpr kann nicht geöffnet werden. keine gewöhnliche Datei\n"), 1},
        {{"partner", (dir / "none.pas").string()}, Expected(dir, "error: EFOpenError: Datei @/none.pas nicht gefunden.\n"), 1},
        {{"partner", lpi}, Expected(dir, "error: Keine Formulardatei zu @/cut.lpi gefunden.\n"), 1},
        {{"resolve", "No.Such.Unit"}, "error: Unit No.Such.Unit nicht gefunden.\n", 1},
        {{"resolve", "--from"}, "usage: quellora-cli resolve [--from FILE] [--project FOLDER|PROJECTFILE] UNIT\n", 2},
    };
    for (const TErrorCase& c : cases) {
        const TCliResult result = RunCli(c.args);
        // The label names only the subcommand, so among the rows of one subcommand the expected
        // text shows which one failed.
        EXPECT_EQ(result.err, c.err) << c.args[0];
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0];
    }
}

// A folder the walk does not enter is named, in the text form on stderr and in JSON among
// the problems, and the rest is listed.
TEST(ProjectCommand, ProblemsAreNamed)
{
    const TScratchDir dir;
    // 130 folders deep; the 129th is one more than the walk enters.
    std::string deep = "top.pas";
    std::string tooDeep = dir.Path().string();
    // After the loop deep is 130 folders with top.pas at the bottom, while tooDeep stops at the
    // 129th, the one named in the warning. The scratch folder itself is level 0, so 128 levels
    // below it are entered.
    for (int level = 0; level < 130; ++level) {
        deep = "d/" + deep;
        tooDeep += level < 129 ? "/d" : "";
    }
    Populate(dir, {{deep, ""}, {"top.pas", ""}});
    const TCliResult text = RunCli({"project", dir.Path().string()});
    // Both files are called top.pas, but only the one in the scratch folder is listed, as the
    // other lies below the folder that was not entered.
    EXPECT_EQ(text.out, Expected(dir, "unit\ttop\t@/top.pas\n"));
    EXPECT_EQ(text.err, "warning: Ordner " + tooDeep + " ist zu tief verschachtelt oder bildet einen Kreis.\n");
    EXPECT_EQ(text.exitCode, 0);
    const TCliResult json = RunCli({"project", "--json", dir.Path().string()});
    // Only the start of the message is compared here; the text form above has checked it whole.
    EXPECT_NE(json.out.find("\"problems\": [\"Ordner " + tooDeep + " ist zu tief"), std::string::npos) << json.out;
    // With --json a problem is reported in the output alone and not repeated on stderr.
    EXPECT_EQ(json.err, "");
}

// Ten thousand units, none of them there: one missing line each, no quadratic steps on the way.
TEST(ProjectCommand, ProjectNamingTenThousandUnits)
{
    const TScratchDir dir;
    std::string source = "program Big;\nuses\n";
    // Builds lines such as "U7 in 'u\U7.pas',". The last one, U9999, ends in a semicolon to close
    // the uses clause. The folder u is never made, so none of the units can be found.
    for (int i = 0; i < 10000; ++i) {
        source += "  U" + std::to_string(i) + " in 'u\\U" + std::to_string(i) + ".pas'" + (i < 9999 ? ",\n" : ";\n");
    }
    source += "begin\nend.\n";
    const TCliResult result = RunCli({"project", dir.Write("Big.dpr", source)});
    EXPECT_EQ(result.exitCode, 0);
    // One line for the project and 10,000 for its units.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 10001);
    // The last unit is looked up by name, since the count alone would not show that the end of the
    // clause was read correctly.
    EXPECT_NE(result.out.find(Expected(dir, "missing\tU9999\t@/u/U9999.pas\n")), std::string::npos);
}

} // namespace
