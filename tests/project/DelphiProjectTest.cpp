// Delphi's .dproj and .groupproj read as msbuild evaluates them, in each configuration.
#include "project/DelphiProject.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using TNames = std::vector<std::string>;

// As the IDE writes one: Base, Cfg_1 (Debug) and Cfg_2 (Release) with their platform
// children, each group switched on by its parent's flag.
constexpr const char* kIdeProject = R"xml(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
    <PropertyGroup>
        <ProjectGuid>{5A9E4B1C-0000-4000-8000-000000000001}</ProjectGuid>
        <MainSource>App.dpr</MainSource>
        <Base>True</Base>
        <Config Condition="'$(Config)'==''">Debug</Config>
        <Platform Condition="'$(Platform)'==''">Win32</Platform>
        <TargetedPlatforms>3</TargetedPlatforms>
        <AppType>Application</AppType>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Config)'=='Base' or '$(Base)'!=''">
        <Base>true</Base>
    </PropertyGroup>
    <PropertyGroup Condition="('$(Platform)'=='Win32' and '$(Base)'=='true') or '$(Base_Win32)'!=''">
        <Base_Win32>true</Base_Win32>
        <CfgParent>Base</CfgParent>
        <Base>true</Base>
    </PropertyGroup>
    <PropertyGroup Condition="('$(Platform)'=='Win64' and '$(Base)'=='true') or '$(Base_Win64)'!=''">
        <Base_Win64>true</Base_Win64>
        <CfgParent>Base</CfgParent>
        <Base>true</Base>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Config)'=='Debug' or '$(Cfg_1)'!=''">
        <Cfg_1>true</Cfg_1>
        <CfgParent>Base</CfgParent>
        <Base>true</Base>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Config)'=='Release' or '$(Cfg_2)'!=''">
        <Cfg_2>true</Cfg_2>
        <CfgParent>Base</CfgParent>
        <Base>true</Base>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Base)'!=''">
        <SanitizedProjectName>App</SanitizedProjectName>
        <DCC_Namespace>System;Xml;Data;Vcl;$(DCC_Namespace)</DCC_Namespace>
        <DCC_UnitSearchPath>common;$(BDS)\lib;C:\Components\lib;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>
        <DCC_IncludePath>inc;$(DCC_IncludePath)</DCC_IncludePath>
        <DCC_Define>APP;$(DCC_Define)</DCC_Define>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Base_Win32)'!=''">
        <DCC_UnitSearchPath>lib\$(Platform);$(DCC_UnitSearchPath)</DCC_UnitSearchPath>
        <DCC_Namespace>Winapi;System.Win;$(DCC_Namespace)</DCC_Namespace>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Base_Win64)'!=''">
        <DCC_UnitSearchPath>lib\$(Platform);$(DCC_UnitSearchPath)</DCC_UnitSearchPath>
        <DCC_Namespace>Winapi;$(DCC_Namespace)</DCC_Namespace>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Cfg_1)'!=''">
        <DCC_Define>DEBUG;$(DCC_Define)</DCC_Define>
        <DCC_UnitSearchPath>debug;$(DCC_UnitSearchPath)</DCC_UnitSearchPath>
    </PropertyGroup>
    <PropertyGroup Condition="'$(Cfg_2)'!=''">
        <DCC_Define>RELEASE;APP;$(DCC_Define)</DCC_Define>
    </PropertyGroup>
    <ItemGroup>
        <DelphiCompile Include="$(MainSource)">
            <MainSource>MainSource</MainSource>
        </DelphiCompile>
        <DCCReference Include="src\Main.pas">
            <Form>MainForm</Form>
        </DCCReference>
        <DCCReference Include="src\Data.pas">
            <Form>DataModule1</Form>
            <DesignClass>TDataModule</DesignClass>
        </DCCReference>
        <DCCReference Include="src\Trace.pas" Condition="'$(Config)'=='Debug'"/>
        <DCCReference Include="vcl.dcp"/>
        <BuildConfiguration Include="Base">
            <Key>Base</Key>
        </BuildConfiguration>
        <BuildConfiguration Include="Debug">
            <Key>Cfg_1</Key>
            <CfgParent>Base</CfgParent>
        </BuildConfiguration>
        <BuildConfiguration Include="Release">
            <Key>Cfg_2</Key>
            <CfgParent>Base</CfgParent>
        </BuildConfiguration>
    </ItemGroup>
    <ProjectExtensions>
        <Borland.Personality>Delphi.Personality.12</Borland.Personality>
        <BorlandProject>
            <Platforms>
                <Platform value="Win32">True</Platform>
                <Platform value="Win64">True</Platform>
                <Platform value="Linux64">False</Platform>
            </Platforms>
        </BorlandProject>
        <ProjectFileVersion>12</ProjectFileVersion>
    </ProjectExtensions>
    <Import Project="$(BDS)\Bin\CodeGear.Delphi.Targets" Condition="Exists('$(BDS)\Bin\CodeGear.Delphi.Targets')"/>
    <Import Project="$(APPDATA)\Embarcadero\$(BDSAPPDATABASEDIR)\$(PRODUCTVERSION)\UserTools.proj" Condition="Exists('$(APPDATA)\Embarcadero\$(BDSAPPDATABASEDIR)\$(PRODUCTVERSION)\UserTools.proj')"/>
</Project>
)xml";

// The program names Vcl.Forms without a file, so that unit's file and form stay empty. For Data
// the comment also holds a class after the colon, which is not part of the form name.
constexpr const char* kIdeProgram = "program App;\n\nuses\n  Vcl.Forms,\n  Main in 'src\\Main.pas' {MainForm},\n"
                                    "  Data in 'src\\Data.pas' {DataModule1: TDataModule};\n\n{$R *.res}\n\n"
                                    "begin\n  Application.Run;\nend.\n";

// Units as "Name|file|form".
TNames UnitLines(const TProjectFile& project)
{
    TNames units;
    for (const TProjectUnitRef& unit : project.units) {
        // An empty field keeps its bar, as in "Vcl.Forms||", so a missing file and a missing form
        // can be told apart in a failure message.
        units.push_back(unit.unitName + "|" + unit.fileName + "|" + unit.formName);
    }
    return units;
}

// One request and what the project must give for it. An empty field in `choice` leaves the
// decision to the project's own default, and `chosen` holds the pair that results.
struct TChoiceCase {
    TProjectChoice choice;
    TProjectChoice chosen;
    TNames units;
    TNames searchPaths;
    TNames defines;
    TNames namespaces;
};

// Reads the same XML under four choices. The groups build on each other from top to bottom: each
// puts its own values in front of what the property already holds, so the most specific settings
// come first in the lists.
TEST(DelphiProject, ConfigurationsAsTheIdeWritesThem)
{
    const TTempDir dir("dproj");
    // The reader gets the XML as text and uses the path to find App.dpr beside it, so the program
    // has to be on disk before the first read.
    const std::string path = dir.Write("App.dproj", kIdeProject);
    dir.Write("App.dpr", kIdeProgram);
    // The program's uses clause sets the order, and references it does not name follow. Main and
    // Data stand in both places but are listed once; Trace is known from its reference alone.
    const TNames debugUnits = {"Vcl.Forms||", "Main|src\\Main.pas|MainForm", "Data|src\\Data.pas|DataModule1",
                              "Trace|src\\Trace.pas|"};
    // Trace is missing here because its reference carries a condition on the Debug configuration.
    const TNames releaseUnits = {"Vcl.Forms||", "Main|src\\Main.pas|MainForm", "Data|src\\Data.pas|DataModule1"};
    // The Win32 group puts Winapi and System.Win before Base's four names. The Win64 group adds
    // Winapi alone, which is why that case below spells out its own list.
    const TNames win32Namespaces = {"Winapi", "System.Win", "System", "Xml", "Data", "Vcl"};
    // For Debug and Win32 the unit path grows from "common;$(BDS)\lib;C:\Components\lib;" by
    // "lib\Win32" and then "debug" in front. The entry under $(BDS) and the one on drive C: are
    // left out of the result, which gives debug, lib\Win32, common. In Release the defines come to
    // "RELEASE;APP;APP;", and the repeated APP is kept once.
    const TChoiceCase cases[] = {
        {{}, {"Debug", "Win32"}, debugUnits, {"debug", "lib\\Win32", "common"}, {"DEBUG", "APP"}, win32Namespaces},
        {{"Release", ""}, {"Release", "Win32"}, releaseUnits, {"lib\\Win32", "common"}, {"RELEASE", "APP"},
         win32Namespaces},
        {{"", "Win64"}, {"Debug", "Win64"}, debugUnits, {"debug", "lib\\Win64", "common"}, {"DEBUG", "APP"},
         {"Winapi", "System", "Xml", "Data", "Vcl"}},
        // A configuration the project does not know gets Base's settings only.
        {{"Profile", "Linux64"}, {"Profile", "Linux64"}, releaseUnits, {"common"}, {"APP"},
         {"System", "Xml", "Data", "Vcl"}},
    };
    for (const TChoiceCase& c : cases) {
        // Built from the expected pair, since the asked one may be empty and would not tell the
        // cases apart.
        const std::string what = c.chosen.configuration + "/" + c.chosen.platform;
        const TProjectFile project = ReadDelphiProject(kIdeProject, path, c.choice);
        EXPECT_EQ(project.error, "") << what;
        EXPECT_EQ(project.mainSource, "App.dpr") << what;
        EXPECT_EQ(project.chosen.configuration, c.chosen.configuration) << what;
        EXPECT_EQ(project.chosen.platform, c.chosen.platform) << what;
        EXPECT_EQ(UnitLines(project), c.units) << what;
        EXPECT_EQ(project.searchPaths, c.searchPaths) << what;
        // The property refers to itself before it has a value, so "inc;" ends in an empty entry,
        // which must not become a path.
        EXPECT_EQ(project.includePaths, TNames{"inc"}) << what;
        EXPECT_EQ(project.defines, c.defines) << what;
        EXPECT_EQ(project.namespaces, c.namespaces) << what;
        // A reference to a .dcp file is a required package, named without its extension, and does
        // not appear among the units.
        EXPECT_EQ(project.requiredPackages, TNames{"vcl"}) << what;
        // Base has a BuildConfiguration item too, but is the shared parent of the others and is
        // not offered as a choice.
        EXPECT_EQ(project.configurations, (TNames{"Debug", "Release"})) << what;
        // Linux64 is listed in the file with the value False, so it is left out.
        EXPECT_EQ(project.platforms, (TNames{"Win32", "Win64"})) << what;
    }
}

// Without BuildConfiguration items and <Platforms>, the values the conditions test for.
TEST(DelphiProject, ConfigurationsFromConditions)
{
    // Names are gathered from comparisons with a literal, whichever side it stands on, as
    // 'Win32'=='$(Platform)' shows. Comparing with $(Other) yields no name, and Base is again not
    // offered.
    const TProjectFile project = ReadDelphiProject(R"xml(<Project>
  <PropertyGroup><Config Condition="'$(Config)'==''">Release</Config></PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='Base' or '$(Base)'!=''"><Base>true</Base></PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='Debug'"><DCC_Define>DEBUG</DCC_Define></PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='Release'"><DCC_Define>RELEASE</DCC_Define></PropertyGroup>
  <PropertyGroup Condition="'$(Platform)'=='OSX64' or 'Win32'=='$(Platform)'"><X>1</X></PropertyGroup>
  <PropertyGroup Condition="'$(Config)'=='$(Other)'"><X>2</X></PropertyGroup>
</Project>)xml",
                                                   "/nowhere/P.dproj");
    EXPECT_EQ(project.configurations, (TNames{"Release", "Debug"})); // the default first
    EXPECT_EQ(project.platforms, (TNames{"OSX64", "Win32"}));
    EXPECT_EQ(project.chosen.configuration, "Release");
    // The file gives Platform no default. The platforms found in conditions are offered, but none
    // of them is picked in its place.
    EXPECT_EQ(project.chosen.platform, "");
    EXPECT_EQ(project.defines, TNames{"RELEASE"});
}

// The main source lies one folder below the project, so two bases are in play: references count
// from the project's folder, names inside the package source from "source".
TEST(DelphiProject, PackageAndMainSourceElsewhere)
{
    const TTempDir dir("dpk");
    std::filesystem::create_directories(dir / "source");
    dir.Write("source/Tools.dpk", "package Tools;\n{$I tools.inc}\nrequires\n  rtl,\n  vcl;\ncontains\n"
                                  "  ToolUnit in 'ToolUnit.pas',\n  Sub in 'sub\\Sub.pas',\n  Far in '..\\far\\Far.pas';\nend.\n");
    const std::string path = dir.Write("Tools.dproj", R"xml(<Project>
  <PropertyGroup><MainSource>source\Tools.dpk</MainSource></PropertyGroup>
  <ItemGroup>
    <DelphiCompile Include="$(MainSource)"/>
    <DCCReference Include="rtl.dcp"/>
    <DCCReference Include="designide.dcp"/>
    <DCCReference Include="source\ToolUnit.pas"/>
    <DCCReference Include="Tools.res"/>
  </ItemGroup>
</Project>)xml");
    const TProjectFile project = ReadDelphiProject(TestFiles::Slurp(path), path);
    // The name is kept with the backslash it was written with, although the file has to be opened
    // as source/Tools.dpk here.
    EXPECT_EQ(project.mainSource, "source\\Tools.dpk");
    // 'ToolUnit.pas' in the package becomes source/ToolUnit.pas. The reference source\ToolUnit.pas
    // means the same file and adds no second entry, despite the other separator. Only the joint is
    // a forward slash; the rest of each path stays as written. Tools.res is no unit and is passed
    // over.
    EXPECT_EQ(UnitLines(project), (TNames{"ToolUnit|source/ToolUnit.pas|", "Sub|source/sub\\Sub.pas|",
                                     "Far|source/..\\far\\Far.pas|"}));
    EXPECT_EQ(project.includes, TNames{"source/tools.inc"});
    // The project's .dcp references come first, then the requires clause adds what is new: rtl is
    // known already, so vcl alone is appended.
    EXPECT_EQ(project.requiredPackages, (TNames{"rtl", "designide", "vcl"}));
}

// Main sources that must not be read: the project itself, a FIFO, a folder, a missing file,
// something that is no Pascal; the references stand alone then.
TEST(DelphiProject, MainSourcesNotRead)
{
    const TTempDir dir("main");
    // Opening a FIFO for reading blocks while nobody writes to it, so a reader that did not check
    // the file type would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "Fifo.dpr").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "Folder.dpr");
    // The text would parse as a program, so if it were read, Hidden would turn up among the units.
    dir.Write("Notes.txt", "program Notes; uses Hidden; begin end.");
    for (const char* main : {"Self.dproj", "Fifo.dpr", "Folder.dpr", "Missing.dpr", "Notes.txt", ""}) {
        const std::string xml = std::string("<Project><PropertyGroup><MainSource>") + main +
                                "</MainSource></PropertyGroup><ItemGroup><DCCReference Include=\"U.pas\"/>"
                                "</ItemGroup></Project>";
        // The project is written anew each round, so that in the first one its main source names
        // an existing file: the project itself.
        const std::string path = dir.Write("Self.dproj", xml);
        const TProjectFile project = ReadDelphiProject(xml, path);
        // The name is reported as the project gives it, even when nothing was read from it.
        EXPECT_EQ(project.mainSource, main);
        EXPECT_EQ(UnitLines(project), TNames{"U|U.pas|"}) << main;
    }
}

// Members come from the Projects items. The Projects attribute of the MSBuild task inside the
// target is no item, and the text in Dependencies adds no member either.
TEST(DelphiProject, ProjectGroup)
{
    const TProjectFile group = ReadProjectGroup(R"xml(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
    <PropertyGroup><ProjectGuid>{G}</ProjectGuid></PropertyGroup>
    <ItemGroup>
        <Projects Include="App\App.dproj"><Dependencies/></Projects>
        <Projects Include="Tools\Tools.dproj"><Dependencies>App\App.dproj</Dependencies></Projects>
        <Projects Include="$(MSBuildProjectName).groupproj"/>
        <Projects Include="Old\Old.dproj" Condition="Exists('Old\Old.dproj')"/>
    </ItemGroup>
    <ProjectExtensions><Borland.Personality>Default.Personality.12</Borland.Personality></ProjectExtensions>
    <Target Name="App"><MSBuild Projects="App\App.dproj"/></Target>
</Project>)xml",
                                                "/nowhere/Group.groupproj");
    EXPECT_EQ(group.error, "");
    // $(MSBuildProjectName) is the file's name without its extension, here "Group", and is taken
    // from the path passed in. Old.dproj is missing because its Exists condition fails.
    EXPECT_EQ(group.groupProjects, (TNames{"App\\App.dproj", "Tools\\Tools.dproj", "Group.groupproj"}));
    EXPECT_TRUE(group.units.empty());
}

// Not XML, or cut off: the message, and what came before the fault.
TEST(DelphiProject, MalformedFiles)
{
    // The cut falls inside the second reference, after the property groups and the reference to
    // Main were complete.
    const std::string cut = std::string(kIdeProject).substr(0, std::string(kIdeProject).find("<DCCReference Include=\"src\\Data"));
    const TProjectFile project = ReadDelphiProject(cut, "/nowhere/App.dproj");
    // Searching backwards from position 0 tests for a prefix; the line number that follows is left
    // open.
    EXPECT_EQ(project.error.rfind("Kein gültiges XML (Zeile ", 0), 0u) << project.error;
    // App.dpr does not exist under /nowhere, so the units come from the references alone.
    EXPECT_EQ(UnitLines(project), TNames{"Main|src\\Main.pas|MainForm"});
    EXPECT_EQ(project.defines, (TNames{"DEBUG", "APP"}));
    // Plain text, binary data and elements left open at the end of the text must each give an
    // error, from both readers.
    for (const char* text : {"program App; begin end.", "\x89PNG\r\n\x1a\n", "<Project><PropertyGroup>"}) {
        EXPECT_NE(ReadDelphiProject(text, "/nowhere/x.dproj").error, "") << text;
        EXPECT_NE(ReadProjectGroup(text, "/nowhere/x.groupproj").error, "") << text;
    }
}

// A property doubling itself is cut off, said, and the rest of the project still read.
TEST(DelphiProject, RunawayPropertiesAreSaid)
{
    std::string xml = "<Project><PropertyGroup><DCC_Define>X</DCC_Define>";
    // Each round doubles the value, so the single X would become 2^40 copies if nothing stopped
    // it.
    for (int i = 0; i < 40; ++i) {
        xml += "<DCC_Define>$(DCC_Define);$(DCC_Define)</DCC_Define>";
    }
    xml += "</PropertyGroup><ItemGroup><DCCReference Include=\"U.pas\"/></ItemGroup></Project>";
    const TProjectFile project = ReadDelphiProject(xml, "/nowhere/x.dproj");
    EXPECT_EQ(project.error, "Eigenschaften zu groß, nur zum Teil ausgewertet");
    // However many copies were made before the cut, equal defines are merged, so one X remains.
    EXPECT_EQ(project.defines, TNames{"X"});
    EXPECT_EQ(UnitLines(project), TNames{"U|U.pas|"});
}

} // namespace
