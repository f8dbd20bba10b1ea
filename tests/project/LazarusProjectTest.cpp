// Lazarus files as the IDE reads them: macros, build modes, custom options, required packages.
#include "project/LazarusMacros.h"
#include "project/LazarusPackages.h"
#include "project/LazarusProject.h"
#include "project/ProjectModel.h"
#include "project/UnitResolver.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks how Lazarus project and package files become concrete folders and defines, from the
// bottom up: macro expansion first, then options, build modes and search paths, then the packages
// a project requires. An expansion returns its text together with a flag that it leaned on
// something empty, and the project reader leaves out path entries of that kind. Installed versions
// and packages are looked up on disk, so those tests build small trees in temporary folders; the
// project reader itself is given XML text.
struct TMacroCase {
    const char* what;
    const char* text;
    const char* expected;
    bool leanedOnEmpty;
};

TEST(LazarusMacros, Expand)
{
    // The environment is given by hand, as Lazarus folder, compiler version and an empty source
    // folder, so the results do not depend on what is installed.
    TLazarusMacros macros = TLazarusMacros::LinuxDefaults({"/opt/lazarus/3.0", "3.2.2", ""});
    // SetFolder stores a value that ends in a slash, so "$(ProjPath)lib" gives /p/lib without one
    // in the text.
    macros.SetFolder("ProjPath", "/p");
    // Outer refers to Inner before Inner is set: values are expanded when they are used, not when
    // they are stored. $(Outer) goes through $(Inner)-x and $(TargetOS)-x to linux-x.
    macros.Set("Outer", "$(Inner)-x");
    macros.Set("Inner", "$(TargetOS)");
    // Each level adds one "a" before it meets itself again. After eight levels the inner call
    // gives nothing, which leaves eight letters and raises the flag.
    macros.Set("Loop", "a$(Loop)");
    // A macro's name is expanded before it is looked up: $($(Inner)x) asks for "linuxx", which is
    // unknown and so empty. Text that forms no complete call, such as an unclosed parenthesis or a
    // lone dollar, stays as it is and does not raise the flag.
    const TMacroCase cases[] = {
        {"plain text", "lib/src", "lib/src", false},
        {"target", "lib/$(TargetCPU)-$(TargetOS)", "lib/x86_64-linux", false},
        {"case ignored", "$(targetos)/$(SRCOS)", "linux/unix", false},
        {"widget set", "$(LCLWidgetType)", "gtk2", false},
        {"folder with its slash", "$(ProjPath)lib", "/p/lib", false},
        {"lazarus folder", "$(LazarusDir)lcl/units/$(TargetCPU)-$(TargetOS)",
         "/opt/lazarus/3.0/lcl/units/x86_64-linux", false},
        {"compiler version", "fpc/$(FPCVer)", "fpc/3.2.2", false},
        {"empty on linux", "$(SrcOS2)", "", true},
        {"unknown", "a$(NoSuchMacro)b", "ab", true},
        {"nested values", "$(Outer)", "linux-x", false},
        {"a name made of macros", "$($(Inner)x)", "", true},
        {"self reference is bounded", "$(Loop)", "aaaaaaaa", true},
        {"MakeDir", "$MakeDir($(ProjPath)lib)x", "/p/lib/x", false},
        {"MakeDir of a folder", "$MakeDir(/a/)", "/a/", false},
        {"MakeFile", "$MakeFile(/a/b//)", "/a/b", false},
        {"Path", "$Path(C:\\src\\unit1.pas)", "C:/src/", false},
        {"Name", "$Name(/src/unit1.pas)", "unit1.pas", false},
        {"NameOnly", "$NameOnly(/src/unit1.pas)", "unit1", false},
        {"Ext", "$Ext(/src/unit1.pas)", ".pas", false},
        {"functions nest", "$Path($Path($(ProjPath)a/b))", "/p/a/", false},
        {"unknown function", "x$Shout(a)y", "xy", true},
        {"a dollar that starts nothing", "a$b $ c$", "a$b $ c$", false},
        {"unclosed", "$(TargetOS", "$(TargetOS", false},
        {"parentheses inside", "$Name((a)/(b))", "(b)", false},
    };
    for (const TMacroCase& c : cases) {
        const TLazarusMacros::TExpansion expansion = macros.Expand(c.text);
        EXPECT_EQ(expansion.text, c.expected) << c.what;
        EXPECT_EQ(expansion.leanedOnEmpty, c.leanedOnEmpty) << c.what;
    }
}

// Each value holding the next four times would grow to 4^8 copies; the length cap holds.
TEST(LazarusMacros, GrowthIsBounded)
{
    TLazarusMacros macros;
    for (int i = 0; i < 12; ++i) {
        const std::string next = "$(M" + std::to_string(i + 1) + ")";
        macros.Set("M" + std::to_string(i), std::string(1000, 'x') + next + next + next + next);
    }
    EXPECT_LE(macros.Expand("$(M0)$(M0)").text.size(), TLazarusMacros::kMaxLength);

    // Function arguments are expanded apart from the result, which here is short: 200
    // calls a level on a 60 KB leaf would copy it 200^2 times; the work budget stops that.
    TLazarusMacros calls;
    // $Name keeps just the "y" after the slash. A full expansion would therefore be 40,000
    // characters long, yet would copy the leaf 40,000 times, about 2.4 GB.
    calls.Set("L2", std::string(60000, 'x') + "/y");
    for (int i = 1; i >= 0; --i) {
        std::string value;
        for (int copy = 0; copy < 200; ++copy) {
            value += "$Name($(L" + std::to_string(i + 1) + "))";
        }
        calls.Set("L" + std::to_string(i), value);
    }
    const TLazarusMacros::TExpansion expansion = calls.Expand("$(L0)");
    // Running out of budget raises the same flag as an empty macro, so a caller can tell that the
    // text is not complete.
    EXPECT_TRUE(expansion.leanedOnEmpty);
    EXPECT_LE(expansion.text.size(), TLazarusMacros::kMaxLength);
}

TEST(LazarusMacros, DetectsTheInstalledVersions)
{
    const TTempDir dir;
    for (const char* folder : {"usr/lib/lazarus/3.9", "usr/lib/lazarus/3.10", "usr/lib/lazarus/default",
                               "usr/share/lazarus/4.0", "usr/lib/x86_64-linux-gnu/fpc/3.2.2",
                               "usr/lib/x86_64-linux-gnu/fpc/lexyacc", "usr/lib/fpc/3.3.1"}) {
        std::filesystem::create_directories(dir / folder);
    }
    const TLazarusEnvironment environment = DetectLazarusEnvironment(dir.Path().string());
    // Versions are compared number by number, so 3.10 beats 3.9, which would win as text. The 4.0
    // under usr/share does not count as an installation.
    EXPECT_EQ(environment.lazarusDir, (dir / "usr/lib/lazarus/3.10").string());
    // The folder for the machine's architecture goes before usr/lib/fpc, even though that one
    // holds the higher 3.3.1. "lexyacc" is no version and is skipped.
    EXPECT_EQ(environment.fpcVersion, "3.2.2");
    // Sources have to match the version found: 4.0 is there, but the installation is 3.10.
    EXPECT_EQ(environment.lazarusSources, "");
    std::filesystem::create_directories(dir / "usr/share/lazarus/3.10");
    EXPECT_EQ(DetectLazarusEnvironment(dir.Path().string()).lazarusSources, (dir / "usr/share/lazarus/3.10").string());

    const TTempDir bare;
    std::filesystem::create_directories(bare / "usr/lib/lazarus/default");
    // "default" is taken when no folder with a version number exists.
    EXPECT_EQ(DetectLazarusEnvironment(bare.Path().string()).lazarusDir, (bare / "usr/lib/lazarus/default").string());
    EXPECT_EQ(DetectLazarusEnvironment(bare.Path().string()).fpcVersion, "");
}

struct TDefinesCase {
    const char* options;
    std::vector<std::string> defines;
};

TEST(LazarusProject, CustomOptionDefines)
{
    // A define keeps its name and loses a value after = or :=. Names are compared without case and
    // the later spelling stays, so -dFOO -dfoo gives foo, while -uA takes back an earlier -dA.
    // Quotes are removed before the name is read. What is left has to be an identifier, so -d
    // alone, -d1X and 'two words' define nothing.
    const TDefinesCase cases[] = {
        {"", {}},
        {"-dFOO", {"FOO"}},
        {"-dFOO -dBAR=1\n-dBAZ:=2", {"FOO", "BAR", "BAZ"}},
        {"-dFOO -dfoo", {"foo"}},
        {"-dA -dB -uA", {"B"}},
        {"-Sd -d -d1X -d'two words' -vewn -gl", {}},
        {"\"-dQUOTED\" -d\"X\"", {"QUOTED", "X"}},
        {"  -dTAB\t-dEND", {"TAB", "END"}},
    };
    for (const TDefinesCase& c : cases) {
        EXPECT_EQ(CustomOptionDefines(c.options), c.defines) << c.options;
    }
}

// The default mode is the second of three, so taking it cannot be confused with taking the first.
// It has no options of its own and uses those that stand outside BuildModes.
constexpr const char* kModes = R"xml(<?xml version="1.0"?>
<CONFIG>
  <ProjectOptions>
    <BuildModes Count="3">
      <Item1 Name="Debug">
        <CompilerOptions>
          <SearchPaths><OtherUnitFiles Value="debug;$(LCLWidgetType)"/></SearchPaths>
          <Other><CustomOptions Value="-dDEBUG -dTRACE"/></Other>
        </CompilerOptions>
      </Item1>
      <Item2 Name="Default" Default="True"/>
      <Item3 Name="Release">
        <MacroValues Count="1"><Macro1 Name="LCLWidgetType" Value="qt5"/></MacroValues>
        <CompilerOptions>
          <SearchPaths><OtherUnitFiles Value="release/$(LCLWidgetType)"/></SearchPaths>
        </CompilerOptions>
      </Item3>
    </BuildModes>
  </ProjectOptions>
  <CompilerOptions>
    <SearchPaths><OtherUnitFiles Value="common"/></SearchPaths>
    <Other><CustomOptions Value="-dPLAIN"/></Other>
  </CompilerOptions>
</CONFIG>
)xml";

struct TModeCase {
    const char* asked;
    const char* chosen;
    std::vector<std::string> searchPaths;
    std::vector<std::string> defines;
};

TEST(LazarusProject, BuildModes)
{
    // A mode's options replace the common ones: Debug gets neither "common" nor PLAIN. Names are
    // matched without case, and an unknown one falls back to the default mode. Release sets the
    // widget set to qt5 for itself, while Debug sees the built-in gtk2.
    const TModeCase cases[] = {
        {"", "Default", {"common"}, {"PLAIN"}},
        {"Debug", "Debug", {"debug", "gtk2"}, {"DEBUG", "TRACE"}},
        {"release", "Release", {"release/qt5"}, {}},
        {"Profile", "Default", {"common"}, {"PLAIN"}},
    };
    for (const TModeCase& c : cases) {
        const TProjectFile project = ReadLazarusProject(kModes, "/p", {c.asked, ""});
        EXPECT_EQ(project.configurations, (std::vector<std::string>{"Debug", "Default", "Release"})) << c.asked;
        EXPECT_EQ(project.chosen.configuration, c.chosen) << c.asked;
        EXPECT_EQ(project.searchPaths, c.searchPaths) << c.asked;
        EXPECT_EQ(project.defines, c.defines) << c.asked;
    }

    // Without a mode marked default the first is read; without modes, none is chosen.
    std::string unmarked = kModes;
    // The space before the attribute goes too, and the item remains valid XML.
    unmarked.erase(unmarked.find(" Default=\"True\""), std::string_view(" Default=\"True\"").size());
    EXPECT_EQ(ReadLazarusProject(unmarked, "/p").chosen.configuration, "Debug");
    const TProjectFile plain = ReadLazarusProject(
        "<CONFIG><CompilerOptions><SearchPaths><OtherUnitFiles Value=\"a\"/></SearchPaths></CompilerOptions></CONFIG>");
    EXPECT_TRUE(plain.configurations.empty());
    EXPECT_EQ(plain.chosen.configuration, "");
    EXPECT_EQ(plain.searchPaths, (std::vector<std::string>{"a"}));
}

// The two XML fragments are spliced into one small project; `units` and `includes` are the two
// path lists it must yield.
struct TPathsCase {
    const char* what;
    const char* searchPaths; // inside <SearchPaths>
    const char* target;      // inside <Target>
    std::vector<std::string> units;
    std::vector<std::string> includes;
};

TEST(LazarusProject, SearchPaths)
{
    // The unit output directory decides the output folder if there is one, then the folder of the
    // target file, then the project's own folder. In the last case an entry is dropped as a whole
    // when a macro in it is empty: "$(Unknown)x" does not leave a path "x".
    const TPathsCase cases[] = {
        {"unit paths then the source path",
         R"x(<OtherUnitFiles Value="lib;..\shared"/><SrcPath Value="src;$(ProjPath)more"/>)x", "",
         {"lib", "..\\shared", "src", "/p/more"}, {}},
        {"output folder from the unit output directory",
         R"x(<IncludeFiles Value="$(ProjOutDir);inc"/><UnitOutputDirectory Value="lib/$(TargetCPU)-$(TargetOS)"/>)x",
         R"x(<Filename Value="bin/app"/>)x", {}, {"/p/lib/x86_64-linux", "inc"}},
        {"output folder from the target file", R"x(<IncludeFiles Value="$(ProjOutDir)"/>)x",
         R"x(<Filename Value="bin\app"/>)x", {}, {"/p/bin"}},
        {"output folder defaults to the project's", R"x(<IncludeFiles Value="$(ProjOutDir)"/>)x", "", {}, {"/p"}},
        {"paths needing what this machine lacks are left out",
         R"x(<OtherUnitFiles Value="$(LazarusDir)lcl;$(SrcOS2);$(Unknown)x;$(SrcOS)"/>)x", "", {"unix"}, {}},
    };
    for (const TPathsCase& c : cases) {
        const std::string xml = std::string("<CONFIG><CompilerOptions><Target>") + c.target +
                                "</Target><SearchPaths>" + c.searchPaths +
                                "</SearchPaths></CompilerOptions></CONFIG>";
        const TProjectFile project = ReadLazarusProject(xml, "/p", {}, {});
        EXPECT_EQ(project.error, "") << c.what;
        EXPECT_EQ(project.searchPaths, c.units) << c.what;
        EXPECT_EQ(project.includePaths, c.includes) << c.what;
    }
}

TEST(LazarusProject, RequiredPackages)
{
    // The name " MyPkg " is trimmed, and the empty third item is skipped although Count says 3.
    const TProjectFile project = ReadLazarusProject(R"xml(<CONFIG><ProjectOptions>
        <RequiredPackages Count="3"><Item1><PackageName Value="LCL"/></Item1><Item2><PackageName Value=" MyPkg "/>
        <DefaultFilename Value="../my/mypkg.lpk"/><MinVersion Major="1" Valid="True"/></Item2><Item3/></RequiredPackages></ProjectOptions></CONFIG>)xml");
    EXPECT_EQ(project.requiredPackages, (std::vector<std::string>{"LCL", "MyPkg"}));
    // This list runs parallel to the names, so LCL, which suggests no file, holds its place with
    // an empty string.
    EXPECT_EQ(project.requiredPackageFiles, (std::vector<std::string>{"", "../my/mypkg.lpk"}));
    // A package lists its requirements under RequiredPkgs inside Package, not under
    // RequiredPackages as a project does.
    const TProjectFile package = ReadLazarusProject(R"xml(<CONFIG><Package><Name Value="p"/>
        <RequiredPkgs Count="1"><Item1><PackageName Value="FCL"/></Item1></RequiredPkgs></Package></CONFIG>)xml");
    EXPECT_EQ(package.requiredPackages, (std::vector<std::string>{"FCL"}));
}

void Write(const TTempDir& dir, const std::string& path, std::string_view text)
{
    std::filesystem::create_directories((dir / path).parent_path());
    dir.Write(path, text);
}

// Builds a minimal package file. The arguments go into the XML without escaping, so they have to
// be valid there already.
std::string Package(std::string_view searchPaths, const std::vector<std::string>& required)
{
    std::string xml = "<CONFIG><Package><CompilerOptions><SearchPaths>" + std::string(searchPaths) +
                      "</SearchPaths></CompilerOptions><RequiredPkgs>";
    for (std::size_t i = 0; i < required.size(); ++i) {
        xml += "<Item" + std::to_string(i + 1) + "><PackageName Value=\"" + required[i] + "\"/></Item" +
               std::to_string(i + 1) + ">";
    }
    return xml + "</RequiredPkgs></Package></CONFIG>";
}

// A project's required package is found in its tree, or where the requirement
// suggests; the package's own folders join the unit path, its requirements are
// followed, and a package that requires itself or its requirer is read once.
TEST(LazarusPackages, ResolvedFromTheTree)
{
    const TTempDir dir;
    // Three ways a requirement can go: LCL is nowhere in the tree and is skipped, MyPkg suggests a
    // file that does not exist and is found by searching the tree, and Outside lies beyond the
    // tree, where its suggested path alone leads.
    Write(dir, "app/app.lpi", R"xml(<CONFIG><ProjectOptions><RequiredPackages>
        <Item1><PackageName Value="LCL"/></Item1>
        <Item2><PackageName Value="MyPkg"/><DefaultFilename Value="gone\mypkg.lpk"/></Item2>
        <Item3><PackageName Value="Outside"/><DefaultFilename Value="..\shared\outside\outside.lpk" Prefer="True"/></Item3>
        </RequiredPackages></ProjectOptions><CompilerOptions><SearchPaths>
        <OtherUnitFiles Value="lib/$(TargetCPU)-$(TargetOS)"/></SearchPaths></CompilerOptions></CONFIG>)xml");
    Write(dir, "app/lib/x86_64-linux/platformunit.pas", "unit PlatformUnit;\nend.\n");
    Write(dir, "app/packages/mypkg/MyPkg.lpk",
          Package(R"x(<OtherUnitFiles Value="src;$(PkgDir)extra"/>)x", {"MyPkg", "Other"}));
    Write(dir, "app/packages/mypkg/src/pkgunit.pas", "unit PkgUnit;\nend.\n");
    std::filesystem::create_directories(dir / "app/packages/mypkg/extra");
    // This closes the circle back to MyPkg, spelled in lower case, so names have to match without
    // case for the repeat to be noticed.
    Write(dir, "app/packages/other/other.lpk", Package("", {"mypkg"}));
    Write(dir, "shared/outside/outside.lpk", Package("", {}));
    const std::string app = (dir / "app").string();

    const TProjectModel model = TProjectModel::Open(app + "/app.lpi");
    // The project's own folders come first, then the packages level by level: Other follows
    // Outside because MyPkg requires it, not the project.
    EXPECT_EQ(model.SearchFolders(),
              (std::vector<std::string>{app, app + "/lib/x86_64-linux", app + "/packages/mypkg",
                                        app + "/packages/mypkg/src", app + "/packages/mypkg/extra",
                                        (dir / "shared/outside").string(), app + "/packages/other"}));
    TUnitResolver resolver("/nonexistent");
    resolver.SetModel(model);
    // The fallback "none" makes a unit that was not found show up as a readable mismatch.
    EXPECT_EQ(resolver.Resolve("pkgunit").value_or("none"), app + "/packages/mypkg/src/pkgunit.pas");
    EXPECT_EQ(resolver.Resolve("PlatformUnit").value_or("none"), app + "/lib/x86_64-linux/platformunit.pas");

    // Opened itself, the package that requires itself is not read again; "Other" is
    // outside its tree and so not found.
    const TProjectModel package = TProjectModel::Open(app + "/packages/mypkg/MyPkg.lpk");
    EXPECT_EQ(package.SearchFolders(), (std::vector<std::string>{app + "/packages/mypkg", app + "/packages/mypkg/src",
                                                                 app + "/packages/mypkg/extra"}));
}

// A chain longer than the cap stops at the cap; names not found are skipped.
TEST(LazarusPackages, FollowingIsBounded)
{
    const TTempDir dir;
    const std::size_t chain = kMaxPackages + 10;
    for (std::size_t i = 0; i < chain; ++i) {
        Write(dir, "p" + std::to_string(i) + "/p" + std::to_string(i) + ".lpk",
              Package("", {"missing", "p" + std::to_string(i + 1)}));
    }
    TLazarusPackageIndex index({dir.Path().string()});
    TProjectFile project;
    project.requiredPackages = {"p0"};
    const std::vector<std::string> folders = RequiredPackageFolders(project, dir.Path().string(), "", index, {});
    // With no search paths each package adds just its own folder, so the number of folders is the
    // number of packages read. The assertion stops the test before front and back are called on an
    // empty list.
    ASSERT_EQ(folders.size(), kMaxPackages);
    EXPECT_EQ(folders.front(), (dir / "p0").string());
    EXPECT_EQ(folders.back(), (dir / ("p" + std::to_string(kMaxPackages - 1))).string());
}

} // namespace
