// A code base as the project panel shows it: a folder walked, or a project read.
#pragma once

#include "project/ProjectEntry.h"
#include "project/ProjectFile.h"
#include "walk/FolderWalk.h"

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A search folder of a project: as the project writes it, and where that leads.
struct TSearchFolder {
    std::string written;
    std::string path; // joined to the project's folder; the folder found when found
    bool found = false;
};

// How a project file is read: the reader (ReadProjectFile when empty) and the
// configuration each project file is read in (its own default when empty).
struct TProjectReadOptions {
    std::function<TProjectFile(const std::string& path, const TProjectChoice& choice)> read;
    std::function<TProjectChoice(const std::string& projectFile)> choiceFor;
};

// Built once, then read only: the panel shows Entries() in order, the unit resolver
// takes the units, search folders and files from it. Paths are the opened path
// joined with what was found, "." and ".." taken out; bytes as on disk.
//
// A project's order: the project file; an MSBuild project's main source; a project
// group's projects (listed, not read: the group may name itself); each unit
// in the project's order, its form right after it; the {$I} files of a Pascal
// project; the units (and their forms) in the search folders not listed yet, then
// the .inc files in the include folders, each folder in its listing order, sorted
// by name. A file the project names that does not exist is pekMissing with the path
// looked for; so is a form the project says a unit has when none is found. A unit
// named without a path (uses Forms) is listed when the project's folder or search
// folders hold it, and left out otherwise: it belongs to a library. A unit named
// twice is listed once.
//
// A project group lists its own file, and each project it names is a member with a
// model of its own (read relative to the group's folder, in its remembered choice).
// A member that does not exist is a model of one pekMissing entry with the path tried;
// a member naming the group itself, another group, or one listed already is left out
// with a problem; past kMaxGroupMembers the rest are left out with one problem.
class TProjectModel {
public:
    using TEntryBatchHandler = std::function<void(std::span<const TProjectEntry> entries)>;

    // Walks the folder (raising EInOutError when it cannot be read at all); onBatch,
    // when given, sees the entries in batches as the walk finds them, on the
    // calling thread. A cancelled walk gives what was found so far.
    static TProjectModel FromFolder(const std::string& root, const TFolderWalkOptions& options = {},
                                    const TEntryBatchHandler& onBatch = {});
    // Reads the project file (raising EFOpenError when it cannot be read); a malformed
    // one gives what was read before the fault and a problem.
    static TProjectModel FromProjectFile(const std::string& projectFile, const TProjectReadOptions& options = {});
    // Builds from what a reader gave for projectFile (a group's members are read through options).
    static TProjectModel FromProject(const std::string& projectFile, const TProjectFile& project,
                                     const TProjectReadOptions& options = {});
    // A folder or a project file (by its extension); EFOpenError for anything else.
    static TProjectModel Open(const std::string& path, const TProjectChoice& choice = {});

    static constexpr std::size_t kMaxGroupMembers = 1000;

    bool IsProject() const { return m_isProject; }
    // The folder, or the project file, as it was opened.
    const std::string& Root() const { return m_root; }
    const std::vector<TProjectEntry>& Entries() const { return m_entries; }
    // What went wrong without stopping the rest, for people (German): unreadable
    // folders, a malformed project file, search folders that do not exist.
    const std::vector<std::string>& Problems() const { return m_problems; }

    // For the unit resolver: the units the project names with a path that exists
    // (unit name as written, path), in the project's order.
    const std::vector<std::pair<std::string, std::string>>& ExplicitUnits() const { return m_explicitUnits; }
    // A project's folder, then its search folders that exist, then (Lazarus) the
    // folders of the packages it requires, found in its folder's tree or the
    // installed Lazarus; none for a folder.
    const std::vector<std::string>& SearchFolders() const { return m_searchFolders; }
    // What the project file said besides its files, as read in the configuration chosen
    // (its defines, namespaces, configurations…); empty for a folder.
    const TProjectFile& Project() const { return m_project; }

    // What the compiler is told besides the files (kept for the code model), as the project says.
    const std::vector<std::string>& Defines() const { return m_project.defines; }
    const std::vector<std::string>& Namespaces() const { return m_project.namespaces; }
    const std::vector<std::string>& RequiredPackages() const { return m_project.requiredPackages; }
    const std::vector<std::string>& Configurations() const { return m_project.configurations; }
    const std::vector<std::string>& Platforms() const { return m_project.platforms; }
    const TProjectChoice& Chosen() const { return m_project.chosen; }
    // The project's unit search folders in its order, found or not.
    const std::vector<TSearchFolder>& SearchFolderList() const { return m_searchFolderList; }
    // A group's projects in the group's order; empty for anything else.
    bool IsGroup() const { return m_isGroup; }
    const std::vector<TProjectModel>& Members() const { return m_members; }

private:
    bool m_isProject = false;
    std::string m_root;
    std::vector<TProjectEntry> m_entries;
    std::vector<std::string> m_problems;
    std::vector<std::pair<std::string, std::string>> m_explicitUnits;
    std::vector<std::string> m_searchFolders;
    std::vector<TSearchFolder> m_searchFolderList;
    // What the reader gave besides units and paths; its lists of files are not kept.
    TProjectFile m_project;
    bool m_isGroup = false;
    std::vector<TProjectModel> m_members;

    friend class TProjectBuilder;
};

// A path as a project writes it ('\' or '/', relative to its folder) joined to the folder, normalised.
std::string ProjectLocalPath(std::string_view folder, std::string_view written);

// A walked file as the panel lists it, its path joined to root.
TProjectEntry FolderEntry(const std::string& root, const TFolderFile& file);
// "Ordner … kann nicht gelesen werden. …" for a folder the walk could not read.
std::string WalkProblemMessage(const std::string& root, const TWalkProblem& problem);
