// Reading project files: Pascal uses clauses through the scanner, .dproj and .lpi/.lpk through XML.
#include "project/DelphiProject.h"
#include "project/LazarusProject.h"
#include "project/PascalProjectReader.h"
#include "project/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Units as "Name|file|form" for compact expectations; a "*" after the form marks hasForm without a name.
std::vector<std::string> Units(const TProjectFile& project)
{
    std::vector<std::string> units;
    for (const TProjectUnitRef& unit : project.units) {
        // A named form prints the same whether hasForm is set or not, so these expectations cannot
        // notice a flag that is lost beside a name.
        units.push_back(unit.unitName + "|" + unit.fileName + "|" + unit.formName +
                        (unit.hasForm && unit.formName.empty() ? "*" : ""));
    }
    return units;
}

// One source text and the units expected from it, in the form that Units() prints; what labels the
// case when it fails.
struct TPascalCase {
    const char* what;
    const char* source;
    std::vector<std::string> units;
};

TEST(PascalProjectReader, Cases)
{
    // A unit without an in part has an empty file, as in "Forms||". Conditionals are not
    // evaluated: A inside {$IFDEF X} is listed although nothing defines X. A doubled quote in a
    // file name becomes one, so 'it''s.pas' gives it's.pas. Cut-off text keeps what is certain:
    // b.pas stays, while the unfinished {F gives no form.
    const TPascalCase cases[] = {
        {"program",
         "program P;\n{$R *.res}\nuses\n  Forms,\n  Unit1 in 'Unit1.pas' {Form1},\n  Data in 'sub\\Data.pas' "
         "{DM: TDataModule};\nbegin\nend.\n",
         {"Forms||", "Unit1|Unit1.pas|Form1", "Data|sub\\Data.pas|DM"}},
        {"comments, strings and directives are no names",
         "program P;\nuses // Fake in 'f.pas'\n  { Hidden in 'h.pas', }\n  (* Paren *)\n  {$IFDEF X} A, {$ENDIF}\n  "
         "B in 'it''s.pas';\nbegin\n  S := 'uses C;';\nend.\n",
         {"A||", "B|it's.pas|"}},
        {"dotted names and a form comment on its own line",
         "program P; uses System.SysUtils, My.Unit in 'My.Unit.pas'\n  {MyForm}; begin end.",
         {"System.SysUtils||", "My.Unit|My.Unit.pas|MyForm"}},
        {"a package: requires names packages, contains names units",
         "package Pkg;\nrequires rtl, vcl;\ncontains\n  U1 in 'U1.pas',\n  U2 in 'U2.pas';\nend.\n",
         {"U1|U1.pas|", "U2|U2.pas|"}},
        {"a comment spanning lines", "program P; uses A {\nnot a form}, B; begin end.", {"A||", "B||"}},
        {"truncated after an entry", "program P;\nuses A, B in 'b.pas' {F", {"A||", "B|b.pas|"}},
        {"truncated inside a string", "program P;\nuses A, B in 'b.p", {"A||", "B|b.p|"}},
        {"a fault in the list ends it", "program P; uses A B C; begin end.", {"A||"}},
        {"nothing before begin counts after it", "program P; begin end. uses X;", {}},
        {"a library with its uses", "library L;\nuses\n  ShareMem, LUnit in 'LUnit.pas';\nexports F;\nend.",
         {"ShareMem||", "LUnit|LUnit.pas|"}},
        {"empty", "", {}},
        {"garbage", "\xFF\xFE\x00uses \x01;", {}},
    };
    for (const TPascalCase& c : cases) {
        EXPECT_EQ(Units(ReadPascalProject(c.source)), c.units) << c.what;
    }
}

TEST(PascalProjectReader, RequiredPackages)
{
    // A list that breaks off keeps the names before the fault: "rtl vcl" and "rtl, ;" both give
    // rtl. A trailing dot is different, because the name still waits for its next part and is
    // dropped whole, not shortened to rtl. In a program's uses clause the word requires opens no
    // package list.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"package P;\nrequires\n  rtl,\n  vcl, Vendor.Tools {comment};\ncontains U in 'U.pas';\nend.",
         {"rtl", "vcl", "Vendor.Tools"}},
        {"package P; requires rtl vcl; contains U; end.", {"rtl"}}, // a fault ends the list
        {"package P; requires rtl, ; contains U; end.", {"rtl"}},
        {"package P; requires contains U; end.", {}},
        {"package P; requires rtl.", {}}, // truncated inside a dotted name
        {"package P; requires rtl", {"rtl"}},
        {"program P; uses requires; begin end.", {}},
    };
    for (const auto& [source, packages] : cases) {
        const TProjectFile project = ReadPascalProject(source);
        EXPECT_EQ(project.requiredPackages, packages) << source;
    }
    // The contains clause after requires is read as before.
    EXPECT_EQ(Units(ReadPascalProject(cases[0].first)), (std::vector<std::string>{"U|U.pas|"}));
}

TEST(PascalProjectReader, IncludesFromDirectives)
{
    // {$I+} is a switch and names no file. Quotes are taken off, which lets a name hold a blank.
    // The directive inside the plain comment is only text, so fake.inc must not appear.
    const TProjectFile project =
        ReadPascalProject("program P;\n{$I defs.inc}\n{$I+}\n{$INCLUDE 'other file.inc'}\n{ {$I fake.inc} }\nbegin end.");
    EXPECT_EQ(project.includes, (std::vector<std::string>{"defs.inc", "other file.inc"}));
}

// Mixes plain Unit elements with numbered ones, and each entry differs in what it leaves out.
// Unit2 has no IsPartOfProject and still counts, Unit3 says False and is left out, and Unit4 has
// no file name and is dropped.
constexpr const char* kLpi = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <ProjectOptions>
    <Version Value="12"/>
    <Units>
      <Unit><Filename Value="project1.lpr"/><IsPartOfProject Value="True"/></Unit>
      <Unit><Filename Value="unit1.pas"/><IsPartOfProject Value="True"/><ComponentName Value="Form1"/>
        <HasResources Value="True"/><ResourceBaseClass Value="Form"/><UnitName Value="Unit1"/></Unit>
      <Unit2><Filename Value="..\shared\dm.pas"/><HasResources Value="True"/></Unit2>
      <Unit3><Filename Value="notes.pas"/><IsPartOfProject Value="False"/></Unit3>
      <Unit4><IsPartOfProject Value="True"/></Unit4>
    </Units>
  </ProjectOptions>
  <CompilerOptions>
    <SearchPaths>
      <IncludeFiles Value="$(ProjOutDir);inc"/>
      <OtherUnitFiles Value="lib;..\shared"/>
    </SearchPaths>
  </CompilerOptions>
</CONFIG>
)xml";

// A package keeps its files as numbered items under Files, and its compiler options sit inside
// Package instead of beside it. The second item has no UnitName, so its name must come from b.pp.
constexpr const char* kLpk = R"xml(<?xml version="1.0"?>
<CONFIG><Package Version="5"><Name Value="pkg"/>
  <CompilerOptions><SearchPaths><OtherUnitFiles Value="src"/></SearchPaths></CompilerOptions>
  <Files><Item1><Filename Value="src/a.pas"/><UnitName Value="A"/></Item1><Item2><Filename Value="b.pp"/></Item2></Files>
</Package></CONFIG>
)xml";

TEST(XmlProjectReader, LazarusProjectAndPackage)
{
    const TProjectFile project = ReadLazarusProject(kLpi, "/p");
    EXPECT_EQ(project.error, "");
    // Where UnitName is missing, the file name without folder and extension stands in:
    // project1.lpr gives project1, and ..\shared\dm.pas gives dm. That unit has resources but no
    // component name, hence the star.
    EXPECT_EQ(Units(project), (std::vector<std::string>{"project1|project1.lpr|", "Unit1|unit1.pas|Form1",
                                                        "dm|..\\shared\\dm.pas|*"}));
    EXPECT_EQ(project.searchPaths, (std::vector<std::string>{"lib", "..\\shared"}));
    // The folder passed to the reader appears where the file has $(ProjOutDir); inc stays
    // relative.
    EXPECT_EQ(project.includePaths, (std::vector<std::string>{"/p", "inc"}));

    const TProjectFile package = ReadLazarusProject(kLpk);
    EXPECT_EQ(Units(package), (std::vector<std::string>{"A|src/a.pas|", "b|b.pp|"}));
    EXPECT_EQ(package.searchPaths, (std::vector<std::string>{"src"}));
}

// A broken file keeps what was read before the fault and says where it broke.
TEST(XmlProjectReader, MalformedKeepsWhatWasRead)
{
    const std::string lpi = kLpi;
    // Cuts just before the fourth unit. The three before it are closed, but Units, ProjectOptions
    // and CONFIG are still open, which makes the text malformed.
    const std::string cut = lpi.substr(0, lpi.find("<Unit3>"));
    const TProjectFile truncated = ReadLazarusProject(cut);
    EXPECT_EQ(truncated.units.size(), 3u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // line number open.
    EXPECT_EQ(truncated.error.rfind("Kein gültiges XML (Zeile ", 0), 0u) << truncated.error;

    // Each text breaks differently: no content, no markup, a wrong closing tag, a declaration
    // without a root element, and an entity nobody declared. Both readers must report every one.
    for (const char* broken : {"", "not xml", "<a><b></a>", "<?xml version=\"1.0\"?>", "<a>&undefined;</a>"}) {
        EXPECT_NE(ReadDelphiProject(broken, "p.dproj").error, "") << broken;
        EXPECT_NE(ReadLazarusProject(broken).error, "") << broken;
    }
}

TEST(XmlDocument, Limits)
{
    std::string deep;
    // The tags are never closed, which is an error in itself. The check therefore looks for the
    // nesting message and not just for any error.
    for (int i = 0; i < 300; ++i) {
        deep += "<a>";
    }
    EXPECT_NE(ParseXml(deep).error.find("zu tief verschachtelt"), std::string::npos);

    // An entity bomb is stopped by expat, not expanded.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a0 \"xxxxxxxxxxxxxxxx\">";
    // Each entity repeats the one before it ten times. Starting from 16 characters, a11 would grow
    // to 16 times 10 to the 11th, or 1.6 trillion characters.
    for (int i = 1; i < 12; ++i) {
        const std::string previous = "&a" + std::to_string(i - 1) + ";";
        bomb += "<!ENTITY a" + std::to_string(i) + " \"" + previous + previous + previous + previous + previous +
                previous + previous + previous + previous + previous + "\">";
    }
    bomb += "]><x>&a11;</x>";
    const TXmlDocument document = ParseXml(bomb);
    EXPECT_NE(document.error, "");
    // The parser may give back no root or a partly built one, and both are accepted. If there is a
    // root, its text must stay within 65536 bytes, which shows that the expansion stopped early.
    if (document.root != nullptr) {
        EXPECT_LE(document.root->text.size(), 1u << 16);
    }
}

} // namespace
