// A unit name to its file through the resolver's order, and a unit's form and back.
#include "project/FormPartner.h"
#include "project/ProjectModel.h"
#include "project/UnitResolver.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Every file gets the same text, whose unit name X matches none of the paths, so a test that finds
// one has found it by its file name. Folders are made first, and paths may share them, since
// create_directories accepts existing ones.
void Populate(const TTempDir& dir, const std::vector<std::string>& files)
{
    for (const std::string& path : files) {
        std::filesystem::create_directories((dir / path).parent_path());
        dir.Write(path, "unit X;\nend.\n");
    }
}

// Every step of the order holds a unit of one name; taking them away one by one
// shows each step winning over the ones after it.
TEST(UnitResolver, Order)
{
    const TTempDir dir;
    // Spelling and extension vary between the folders while the tests ask for "target" in lower
    // case. The expected paths therefore also show that case is ignored and that the name comes
    // back as it is on disk.
    Populate(dir, {"explicit/Target.pas", "proj/TARGET.pp", "search/target.pas", "asking/Target.pas",
                   "tree/Target.pas", "fpc/3.0/rtl/win/target.pp", "fpc/3.0/rtl/linux/target.pp"});
    // The two project files share a folder but lead to different steps. P.dpr names the unit's
    // file outright, while P.dproj lists no units and only adds a search path, relative to its own
    // folder. Opening the .dproj thus skips the explicit step without deleting a file.
    dir.Write("proj/P.dpr", "program P;\nuses Target in '..\\explicit\\Target.pas';\nbegin end.\n");
    dir.Write("proj/P.dproj",
              "<Project><PropertyGroup><DCC_UnitSearchPath>..\\search</DCC_UnitSearchPath></PropertyGroup></Project>");
    // Asker.pas is never written. Only its folder matters to the lookup.
    const std::string asking = (dir / "asking/Asker.pas").string();
    const std::string fpc = (dir / "fpc").string();

    // Each call builds a new resolver and opens the project again. Files are deleted between the
    // calls, so a resolver kept over them could answer from what it saw earlier. An empty project
    // leaves the model unset, and "none" stands for no result.
    const auto resolve = [&](const std::string& project, const std::string& from = {}) {
        TUnitResolver resolver(fpc);
        if (!project.empty()) {
            resolver.SetModel(TProjectModel::Open(project));
        }
        return resolver.Resolve("target", from).value_or("none");
    };
    const std::string root = dir.Path().string();
    EXPECT_EQ(resolve(root + "/proj/P.dpr", asking), root + "/explicit/Target.pas");
    EXPECT_EQ(resolve(root + "/proj/P.dproj", asking), root + "/proj/TARGET.pp"); // the project's folder first
    std::filesystem::remove(dir / "proj/TARGET.pp");
    // With TARGET.pp gone from the project's folder, the search path from the .dproj is next,
    // still ahead of the asker's folder.
    EXPECT_EQ(resolve(root + "/proj/P.dproj", asking), root + "/search/target.pas");
    // Here a folder is opened instead of a project file, so there is no unit list or search path,
    // and the asker's folder comes before the tree. The next call names no asker and so falls
    // through to the tree.
    EXPECT_EQ(resolve(root + "/tree", asking), root + "/asking/Target.pas");
    EXPECT_EQ(resolve(root + "/tree"), root + "/tree/Target.pas");
    EXPECT_EQ(resolve(""), fpc + "/3.0/rtl/linux/target.pp"); // this machine's target wins
    std::filesystem::remove_all(dir / "fpc");
    EXPECT_EQ(resolve(""), "none");
}

// An include goes beside the asking file, then the project's folders, the tree, then the
// Free Pascal sources, where the file sharing the most folders with the asker wins.
TEST(UnitResolver, IncludeOrder)
{
    const TTempDir dir;
    // The copies of shared.inc lie in one folder per step, and plain.inc lies only under fpc, in
    // three places, so that nearness alone has to choose between them.
    Populate(dir, {"asking/Shared.INC", "asking/sub/Nested.inc", "proj/shared.inc", "tree/deep/shared.inc",
                   "fpc/rtl/objpas/sysutils/shared.inc", "fpc/rtl/win/shared.inc", "fpc/rtl/objpas/plain.inc",
                   "fpc/rtl/win/plain.inc", "fpc/packages/a/src/plain.inc", "fpc/rtl/unix/Sysutils.pp"});
    // An empty project still has a folder, and that is what this test needs: no unit list or
    // search path can supply the answer.
    dir.Write("proj/P.dproj", "<Project></Project>");
    const std::string root = dir.Path().string();
    const std::string asking = root + "/asking/Asker.pas";
    // The asker sits in fpc/rtl/unix, which holds no include itself. The objpas and win folders
    // both share fpc and rtl with it, so they tie on nearness and objpas has to win the tie.
    const std::string rtlUnit = root + "/fpc/rtl/unix/Sysutils.pp";

    const auto resolve = [&](const std::string& name, const std::string& project, const std::string& from) {
        TUnitResolver resolver(root + "/fpc");
        if (!project.empty()) {
            resolver.SetModel(TProjectModel::Open(project));
        }
        return resolver.ResolveInclude(name, from).value_or("none");
    };
    struct TCase {
        const char* name;
        std::string include;
        std::string project;
        std::string from;
        std::string want;
    };
    // For the asker in fpc/packages/a, the copy in packages/a/src shares three folders, fpc,
    // packages and a, against one for the copies under rtl. The two cases asked from other/O.pas
    // use a folder that does not exist, so nothing can lie beside the asker and the later steps
    // must answer.
    const std::vector<TCase> cases = {
        {"beside, case ignored, .inc added", "shared", root + "/proj/P.dproj", asking, root + "/asking/Shared.INC"},
        {"a folder in the name", "sub/nested.inc", "", asking, root + "/asking/sub/Nested.inc"},
        {"the project's folder", "shared.inc", root + "/proj/P.dproj", root + "/other/O.pas", root + "/proj/shared.inc"},
        {"the tree", "shared.inc", root + "/tree", root + "/other/O.pas", root + "/tree/deep/shared.inc"},
        {"fpc: objpas before another target", "shared.inc", "", rtlUnit, root + "/fpc/rtl/objpas/sysutils/shared.inc"},
        {"fpc: the nearest folder first", "plain.inc", "", root + "/fpc/packages/a/x.pp",
         root + "/fpc/packages/a/src/plain.inc"},
        {"fpc: the rtl's own", "plain.inc", "", rtlUnit, root + "/fpc/rtl/objpas/plain.inc"},
        {"nowhere", "missing.inc", root + "/tree", asking, "none"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(resolve(c.include, c.project, c.from), c.want) << c.name;
    }
}

TEST(UnitResolver, Names)
{
    const TTempDir dir;
    // Both System.SysUtils.pas and SysUtils.pas exist, so "Vcl.SysUtils" finding nothing shows
    // that the last part is not tried alone. Unit1.inc and Unit2.p have the right names but the
    // wrong extensions.
    Populate(dir, {"System.SysUtils.pas", "SysUtils.pas", "Unit1.inc", "Unit2.p", "sub/deep/Deep.pas"});
    // The folder no-fpc is never created, so results can only come from the opened tree.
    TUnitResolver resolver(dir.Path().string() + "/no-fpc");
    resolver.SetModel(TProjectModel::Open(dir.Path().string()));
    const std::string root = dir.Path().string();
    struct TNameCase {
        const char* name;
        std::string file;
    };
    // An empty file means that no result is expected. The last five names are not dotted Pascal
    // identifiers: one is empty, one is a path, one has a space, one has an empty part and one
    // starts with a digit.
    const TNameCase cases[] = {
        {"system.sysutils", root + "/System.SysUtils.pas"},
        {"SYSUTILS", root + "/SysUtils.pas"},
        {"deep", root + "/sub/deep/Deep.pas"}, // anywhere in the opened tree
        {"Vcl.SysUtils", ""}, // a dotted name is its own file name, no fallback
        {"Unit1", ""},        // only .pas and .pp are units
        {"Unit2", ""},
        {"", ""},
        {"../SysUtils", ""},
        {"Sys Utils", ""},
        {"System..SysUtils", ""},
        {"1Unit", ""},
    };
    for (const TNameCase& c : cases) {
        EXPECT_EQ(resolver.Resolve(c.name).value_or(""), c.file) << c.name;
    }
}

// Unit scope prefixes: the name as written wins, then each prefix in the project's order,
// through the project's folders and the tree before the Free Pascal sources.
TEST(UnitResolver, NamespacePrefixes)
{
    const TTempDir dir;
    Populate(dir, {"p/Vcl.Forms.pas", "p/System.Forms.pas", "p/Vcl.Graphics.pas", "p/System.Classes.pp",
                   "p/Plain.pas", "p/Vcl.Plain.pas", "lib/Vcl.Dialogs.pas", "fpc/rtl/linux/sysutils.pp",
                   "fpc/rtl/linux/System.Math.pp", "p/System.SysUtils.pas"});
    const std::string root = dir.Path().string();
    TProjectFile project;
    project.namespaces = {"Vcl", "System", "not a prefix"};
    project.searchPaths = {"../lib"};
    struct TCase {
        const char* name;
        std::string file;
    };
    const TCase cases[] = {
        {"Forms", root + "/p/Vcl.Forms.pas"}, // the first prefix before the second
        {"graphics", root + "/p/Vcl.Graphics.pas"},
        {"Classes", root + "/p/System.Classes.pp"},
        {"Plain", root + "/p/Plain.pas"}, // as written first
        {"Dialogs", root + "/lib/Vcl.Dialogs.pas"}, // in a search folder
        {"SysUtils", root + "/p/System.SysUtils.pas"}, // the project before the Free Pascal sources
        {"Math", root + "/fpc/rtl/linux/System.Math.pp"}, // the Free Pascal sources, prefixed
        {"Vcl.Forms", root + "/p/Vcl.Forms.pas"},
        {"Buttons", ""},
    };
    TUnitResolver resolver(root + "/fpc");
    resolver.SetModel(TProjectModel::FromProject(root + "/p/P.dproj", project));
    for (const TCase& c : cases) {
        EXPECT_EQ(resolver.Resolve(c.name).value_or(""), c.file) << c.name;
    }

    // A group's members give their prefixes too.
    std::filesystem::create_directories(dir / "g");
    dir.Write("g/Member.dproj", "");
    TProjectFile group;
    group.groupProjects = {"Member.dproj"};
    TProjectReadOptions options;
    options.read = [&](const std::string&, const TProjectChoice&) {
        TProjectFile member;
        member.namespaces = {"Vcl"};
        member.searchPaths = {"../p"};
        return member;
    };
    resolver.SetModel(TProjectModel::FromProject(root + "/g/All.groupproj", group, options));
    EXPECT_EQ(resolver.Resolve("Forms").value_or(""), root + "/p/Vcl.Forms.pas");
    EXPECT_EQ(resolver.Resolve("Classes").value_or(""), "");
}

TEST(FormPartner, BothWays)
{
    const TTempDir dir;
    const std::string root = dir.Path().string();
    // Plain.pas has no resource directive, so its form is found by the shared name alone, with the
    // case of name and extension ignored.
    dir.Write("Plain.pas", "unit Plain;\nend.\n");
    dir.Write("PLAIN.DFM", "");
    // The first directive is commented out and must not count. Both Laz.dfm and Laz.lfm exist, so
    // a reader that took the commented line would return the wrong one. The * stands for the
    // unit's own name.
    dir.Write("Laz.pas", "unit Laz;\n// {$R *.dfm}\nimplementation\n{$R *.lfm}\nend.\n");
    dir.Write("Laz.dfm", ""); // the directive names the .lfm, so this one is not taken
    dir.Write("Laz.lfm", "");
    // The directive gives a quoted path with a backslash and a capital O, while the file on disk
    // is forms/other.xfm. The separator and the case both have to be bridged.
    dir.Write("Named.pas", "unit Named;\nimplementation\n{$R 'forms\\Other.xfm'}\nend.\n");
    std::filesystem::create_directories(dir / "forms");
    dir.Write("forms/other.xfm", "");
    dir.Write("Lonely.pas", "unit Lonely;\nend.\n");
    dir.Write("Orphan.lfm", "");
    dir.Write("Pp.pp", "unit Pp;\nend.\n");
    dir.Write("Pp.fmx", "");
    struct TPartnerCase {
        const char* file;
        std::string partner;
    };
    // An empty partner means no result: a unit without a form, a form without a unit, and a file
    // that does not exist all end that way and not in an error.
    const TPartnerCase cases[] = {
        {"Plain.pas", root + "/PLAIN.DFM"},
        {"PLAIN.DFM", root + "/Plain.pas"},
        {"Laz.pas", root + "/Laz.lfm"},
        {"Laz.lfm", root + "/Laz.pas"},
        {"Named.pas", root + "/forms/other.xfm"},
        {"Lonely.pas", ""},
        {"Orphan.lfm", ""},
        {"Pp.pp", root + "/Pp.fmx"},
        {"Pp.fmx", root + "/Pp.pp"},
        {"Missing.pas", ""},
    };
    for (const TPartnerCase& c : cases) {
        EXPECT_EQ(FindFormPartner(root + "/" + c.file).value_or(""), c.partner) << c.file;
    }
}

} // namespace
