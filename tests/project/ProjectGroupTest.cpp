// A project model from what a reader gave: its settings carried through, its search folders, a group's members.
#include "project/ProjectModel.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A reader that hands out what the test wrote down, and remembers the choices it was asked for.
struct TFakeReader {
    // Keyed by the full path, with forward slashes, as the model asks for it. A path that is not
    // in the map makes at() throw rather than pass for an empty project.
    std::map<std::string, TProjectFile> files;
    // Holds the last choice per path. A second read of the same path overwrites the first, so this
    // cannot tell how often a file was read.
    std::map<std::string, TProjectChoice> asked;

    // The read callback keeps this, so the reader must outlive the options. The remembered map is
    // copied into choiceFor and may be a temporary.
    TProjectReadOptions Options(std::map<std::string, TProjectChoice> remembered = {})
    {
        TProjectReadOptions options;
        options.read = [this](const std::string& path, const TProjectChoice& choice) {
            // Noted before the lookup, so the choice is kept even when at() throws.
            asked[path] = choice;
            return files.at(path);
        };
        options.choiceFor = [remembered](const std::string& path) {
            const auto found = remembered.find(path);
            // A path without a remembered choice gets an empty one, which the group test checks on
            // A.dproj.
            return found == remembered.end() ? TProjectChoice{} : found->second;
        };
        return options;
    }
};

// Keeps the order of the entries, so comparisons check order too. It looks at this model only; a
// group's members need a call of their own.
std::vector<std::string> Paths(const TProjectModel& model)
{
    std::vector<std::string> paths;
    for (const TProjectEntry& entry : model.Entries()) {
        paths.push_back(entry.path);
    }
    return paths;
}

TEST(ProjectModel, CarriesTheSettingsAndListsEachSearchFolder)
{
    const TTempDir dir;
    // Creates p and p/lib but no folder gone, which gives one search path that exists and one that
    // does not.
    std::filesystem::create_directories(dir / "p/lib");
    const std::string root = dir.Path().string();
    TProjectFile project;
    project.defines = {"DEBUG", "MSWINDOWS"};
    project.namespaces = {"Vcl", "System"};
    project.requiredPackages = {"rtl", "vcl"};
    project.configurations = {"Debug", "Release"};
    project.platforms = {"Win32", "Win64"};
    project.chosen = {"Release", "Win64"};
    project.searchPaths = {"lib", "..\\gone"};
    // P.dproj is never written to disk. The settings come from the struct, and the path only gives
    // the folder that relative search paths start from.
    const TProjectModel model = TProjectModel::FromProject(root + "/p/P.dproj", project);
    EXPECT_EQ(model.Defines(), project.defines);
    EXPECT_EQ(model.Namespaces(), project.namespaces);
    EXPECT_EQ(model.RequiredPackages(), project.requiredPackages);
    EXPECT_EQ(model.Configurations(), project.configurations);
    EXPECT_EQ(model.Platforms(), project.platforms);
    EXPECT_EQ(model.Chosen().configuration, "Release");
    EXPECT_EQ(model.Chosen().platform, "Win64");
    ASSERT_EQ(model.SearchFolderList().size(), 2u);
    EXPECT_EQ(model.SearchFolderList()[0].written, "lib");
    EXPECT_EQ(model.SearchFolderList()[0].path, root + "/p/lib");
    EXPECT_TRUE(model.SearchFolderList()[0].found);
    // The text stays as written, while the path has its backslash turned and its dots folded:
    // ..\gone seen from root/p becomes root/gone.
    EXPECT_EQ(model.SearchFolderList()[1].written, "..\\gone");
    EXPECT_EQ(model.SearchFolderList()[1].path, root + "/gone");
    EXPECT_FALSE(model.SearchFolderList()[1].found);
    EXPECT_FALSE(model.IsGroup());
}

TEST(ProjectModel, AGroupReadsEachMemberBesideItInItsRememberedChoice)
{
    const TTempDir dir;
    std::filesystem::create_directories(dir / "g/a");
    // Empty is enough, since the content comes from the reader. C.dproj is left out on purpose, to
    // become the missing member.
    dir.Write("g/a/A.dproj", "");
    dir.Write("g/a/UnitA.pas", "unit UnitA; end.\n");
    dir.Write("g/B.dproj", "");
    const std::string root = dir.Path().string();
    const std::string group = root + "/g/All.groupproj";

    TFakeReader reader;
    TProjectFile a;
    a.units = {{"UnitA", "UnitA.pas", "", false}};
    a.namespaces = {"Vcl"};
    reader.files[root + "/g/a/A.dproj"] = a;
    reader.files[root + "/g/B.dproj"] = {};
    TProjectFile groupFile;
    // The first three names become members, and the last three become problems. ./B.dproj differs
    // from B.dproj as text but leads to the same file.
    groupFile.groupProjects = {"a\\A.dproj", "B.dproj", "lost/C.dproj", "All.groupproj", "Other.groupproj",
                               "./B.dproj"};
    const TProjectModel model =
        TProjectModel::FromProject(group, groupFile, reader.Options({{root + "/g/B.dproj", {"Release", "Win64"}}}));

    ASSERT_TRUE(model.IsGroup());
    // The group lists only its own file; the units of its members stay in the members' models.
    EXPECT_EQ(Paths(model), std::vector<std::string>{group});
    ASSERT_EQ(model.Members().size(), 3u);
    EXPECT_EQ(Paths(model.Members()[0]), (std::vector<std::string>{root + "/g/a/A.dproj", root + "/g/a/UnitA.pas"}));
    EXPECT_EQ(model.Members()[0].Namespaces(), std::vector<std::string>{"Vcl"});
    EXPECT_EQ(reader.asked.at(root + "/g/B.dproj").configuration, "Release");
    EXPECT_EQ(reader.asked.at(root + "/g/B.dproj").platform, "Win64");
    // at() would throw had A.dproj not been read, so this line also proves the read.
    EXPECT_TRUE(reader.asked.at(root + "/g/a/A.dproj").configuration.empty());
    // The missing project keeps its place in the written order and holds one entry marked as
    // missing.
    const TProjectModel& lost = model.Members()[2];
    ASSERT_EQ(lost.Entries().size(), 1u);
    EXPECT_EQ(lost.Entries()[0].kind, TProjectEntryKind::pekMissing);
    EXPECT_EQ(lost.Entries()[0].path, root + "/g/lost/C.dproj");
    // Itself, another group and B named twice: each said once, none read.
    ASSERT_EQ(model.Problems().size(), 3u);
    EXPECT_NE(model.Problems()[0].find("nennt sich selbst"), std::string::npos);
    EXPECT_NE(model.Problems()[1].find("Other.groupproj"), std::string::npos);
    EXPECT_NE(model.Problems()[2].find("mehrmals"), std::string::npos);
}

TEST(ProjectModel, AGroupOfManyProjectsStopsAtItsBound)
{
    const TTempDir dir;
    const std::string root = dir.Path().string();
    TProjectFile group;
    // Goes five past the bound. None of these projects exists on disk, so missing members count
    // towards it as well.
    for (std::size_t i = 0; i < TProjectModel::kMaxGroupMembers + 5; ++i) {
        group.groupProjects.push_back("P" + std::to_string(i) + ".dproj");
    }
    const TProjectModel model = TProjectModel::FromProject(root + "/Big.groupproj", group);
    EXPECT_EQ(model.Members().size(), TProjectModel::kMaxGroupMembers);
    // The five names left over share one problem, and the missing members add none to the group's
    // list.
    ASSERT_EQ(model.Problems().size(), 1u);
    EXPECT_NE(model.Problems()[0].find("mehr als"), std::string::npos);
}

} // namespace
