// Building the panel's list from a folder walk or a project file.
#include "project/ProjectModel.h"

#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"
#include "project/DirectoryCache.h"
#include "project/FormPartner.h"
#include "project/LazarusPackages.h"
#include "project/ProjectFile.h"
#include "walk/BytePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <unordered_set>

namespace {

// Turns a folder walk or a project file into one model: entries for display, search folders for
// lookups and problems as finished texts. Open decides between folder and project; FromProject
// sends a plain project through a TProjectBuilder and calls itself for the members of a group. The
// builder fills the model in a fixed order, since units without a path are looked up in the search
// folders gathered before them, and the first entry for a path wins. Failing to read the opened
// project file raises to the caller, while the same failure in a group member becomes a problem
// text.
constexpr std::string_view SFolderUnreadable = "Ordner %s kann nicht gelesen werden. %s";
constexpr std::string_view SFolderTooDeep = "Ordner %s ist zu tief verschachtelt oder bildet einen Kreis.";
constexpr std::string_view SSearchFolderMissing = "Suchordner %s nicht gefunden.";
constexpr std::string_view SNoProject =
    "%s ist weder ein Ordner noch eine Projektdatei (.dpr, .dpk, .lpr, .dproj, .groupproj, .lpi, .lpk).";
constexpr std::string_view SProjectMalformed = "Projektdatei %s: %s";
constexpr std::string_view SGroupNamesItself = "Projektgruppe %s nennt sich selbst als Projekt.";
constexpr std::string_view SGroupInGroup = "Projektgruppe %s nennt die Projektgruppe %s; sie wird nicht geöffnet.";
constexpr std::string_view SGroupTwice = "Projektgruppe %s nennt %s mehrmals.";
constexpr std::string_view SGroupTooLarge = "Projektgruppe %s nennt mehr als %s Projekte; die weiteren werden nicht gelesen.";

bool IsGroupFileName(std::string_view path) { return BytePath::LowerExtension(path) == ".groupproj"; }

TProjectFile ReadWith(const TProjectReadOptions& options, const std::string& path)
{
    // Both functions may be empty: without choiceFor the project's own defaults apply, and without
    // read the file comes from disk through ReadProjectFile.
    const TProjectChoice choice = options.choiceFor ? options.choiceFor(path) : TProjectChoice{};
    return options.read ? options.read(path, choice) : ReadProjectFile(path, choice);
}

// The names in a folder (not below it), sorted the panel's way; nothing is opened but the folder.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list and no problem. The names still include
    // ".", ".." and subfolders, so callers filter by kind and by IsRegularFile.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes the list the same on each run.
    std::sort(names.begin(), names.end(), BytePath::LessIgnoreCase);
    return names;
}

} // namespace

// Fills a model from a project file; one instance per build.
class TProjectBuilder {
public:
    TProjectBuilder(TProjectModel& model, const std::string& projectFile)
        : m_model(model), m_folder(BytePath::Normalize(BytePath::DirName(projectFile)))
    {
    }

    void Build(const TProjectFile& project);

private:
    std::string Local(std::string_view written) const { return ProjectLocalPath(m_folder, written); }
    bool Add(TProjectEntryKind kind, std::string unit, std::string path);
    void AddUnit(const TProjectUnitRef& unit);
    void AddForm(const std::string& unitPath, const TProjectUnitRef& unit, std::string_view formExtension);
    std::optional<std::string> FindByName(std::string_view unitName);
    void AddPackageFolders(const TProjectFile& project, std::string_view self);

    // Filled in place through friendship, so the model must outlive the builder.
    TProjectModel& m_model;
    std::string m_folder;
    TDirectoryCache m_cache;
    std::unordered_set<std::string> m_listed; // paths already in the list
    std::string m_formExtension = ".dfm";     // what a missing form is looked for as
};

// Adds an entry unless its path is listed already; the kind and unit name of the first caller
// stay. Paths are compared as exact strings, so they must be normalised or resolved beforehand.
// The result tells callers whether to go on and look for a form.
bool TProjectBuilder::Add(TProjectEntryKind kind, std::string unit, std::string path)
{
    if (!m_listed.insert(path).second) {
        return false;
    }
    m_model.m_entries.push_back({kind, std::move(unit), std::move(path)});
    return true;
}

// Tries the folders in the order of m_searchFolders, and .pas before .pp within a folder. The
// folder counts more than the extension: a/Foo.pp in the first folder wins over b/Foo.pas in the
// second.
std::optional<std::string> TProjectBuilder::FindByName(std::string_view unitName)
{
    for (const std::string& folder : m_model.m_searchFolders) {
        for (const std::string_view extension : {".pas", ".pp"}) {
            if (auto found = m_cache.ResolveFile(BytePath::Join(folder, std::string(unitName) + std::string(extension)))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// Required packages' folders serve the resolver; the panel does not list their units.
void TProjectBuilder::AddPackageFolders(const TProjectFile& project, std::string_view self)
{
    // Leaves before the package index is built when there is nothing to look up in it.
    if (project.requiredPackages.empty()) {
        return;
    }
    const TLazarusEnvironment& environment = InstalledLazarusEnvironment();
    TLazarusPackageIndex index({m_folder, environment.lazarusDir, environment.lazarusSources});
    std::vector<std::string>& searchFolders = m_model.m_searchFolders;
    for (const std::string& written : RequiredPackageFolders(project, m_folder, self, index, environment)) {
        const std::optional<std::string> folder = m_cache.ResolveFolder(written);
        // A folder that is already known, perhaps from the project's own search paths, keeps its
        // earlier and therefore stronger place.
        if (folder && std::find(searchFolders.begin(), searchFolders.end(), *folder) == searchFolders.end()) {
            searchFolders.push_back(*folder);
        }
    }
}

void TProjectBuilder::AddForm(const std::string& unitPath, const TProjectUnitRef& unit,
                              std::string_view formExtension)
{
    // The disk is asked first: a form found beside the unit is listed even if the project does not
    // mention one. The project's claim matters when none is found: /p/Main.pas with hasForm and
    // ".dfm" then gives a missing entry for /p/Main.dfm.
    const std::optional<std::string> form = FindFormPartner(unitPath, m_cache);
    if (form) {
        Add(TProjectEntryKind::pekForm, unit.formName.empty() ? std::string(BytePath::Stem(*form)) : unit.formName,
            *form);
    } else if (unit.hasForm) {
        const std::string expected = BytePath::Join(BytePath::DirName(unitPath),
                                                       std::string(BytePath::Stem(unitPath)) + std::string(formExtension));
        Add(TProjectEntryKind::pekMissing, unit.formName.empty() ? unit.unitName : unit.formName, expected);
    }
}

void TProjectBuilder::AddUnit(const TProjectUnitRef& unit)
{
    std::optional<std::string> path;
    if (!unit.fileName.empty()) {
        const std::string wanted = Local(unit.fileName);
        path = m_cache.ResolveFile(wanted);
        if (!path) {
            // The wanted path goes into the list as the one that was tried. No search by name
            // follows, since the project said where the file should be.
            Add(TProjectEntryKind::pekMissing, unit.unitName, wanted);
            return;
        }
        // Recorded before Add checks for duplicates, so a unit named twice appears twice here but
        // once in the entries.
        m_model.m_explicitUnits.emplace_back(unit.unitName, *path);
    } else {
        path = FindByName(unit.unitName);
        if (!path) {
            return; // a library's unit
        }
    }
    // A file whose extension tells no kind counts as a unit, because the project names it as one.
    const auto kind = FileEntryKind(*path).value_or(TProjectEntryKind::pekUnit);
    // A form file named in a unit's place is listed as a unit, but the second test looks at the
    // original kind and so seeks no partner for it. Add stands first, so a unit already listed
    // does not get its form handled again.
    if (Add(kind == TProjectEntryKind::pekForm ? TProjectEntryKind::pekUnit : kind, unit.unitName, *path) &&
        kind == TProjectEntryKind::pekUnit) {
        AddForm(*path, unit, m_formExtension);
    }
}

// The order of steps matters. Search folders come before the units, because FindByName reads them;
// files the project names come before the folder listings, so that they keep the project's names
// and order.
void TProjectBuilder::Build(const TProjectFile& project)
{
    const std::string& root = m_model.m_root;
    const std::string rootExtension = BytePath::LowerExtension(root);
    // Lazarus keeps forms in .lfm files. This affects just the path given for a missing form, not
    // the search for an existing one.
    if (rootExtension == ".lpi" || rootExtension == ".lpk" || rootExtension == ".lpr") {
        m_formExtension = ".lfm";
    }
    // Listed first, so a later reference that leads to the same path adds no second entry.
    Add(TProjectEntryKind::pekProject, std::string(BytePath::Stem(root)), BytePath::Normalize(root));
    if (!project.error.empty()) {
        m_model.m_problems.push_back(Messages::Format(SProjectMalformed, {root, project.error}));
    }

    // The project's own folder is searched for units named without a path, ahead of the others. It
    // stays out of the local list below, so its files are not listed wholesale unless a search
    // path names it.
    m_model.m_searchFolders.push_back(m_folder);
    std::vector<std::string> searchFolders;
    for (const std::string& written : project.searchPaths) {
        auto folder = m_cache.ResolveFolder(Local(written));
        // Missing folders are kept here too, with the joined path and found set to false;
        // m_searchFolders gets the existing ones.
        m_model.m_searchFolderList.push_back({written, folder.value_or(Local(written)), folder.has_value()});
        if (folder) {
            m_model.m_searchFolders.push_back(*folder);
            searchFolders.push_back(*folder);
        } else {
            m_model.m_problems.push_back(Messages::Format(SSearchFolderMissing, {Local(written)}));
        }
    }

    // Runs after the search paths, so package folders come behind them in lookups. A package
    // passes its own name as self; a .lpi has none to pass.
    if (rootExtension == ".lpi" || rootExtension == ".lpk") {
        AddPackageFolders(project, rootExtension == ".lpk" ? BytePath::Stem(root) : std::string_view());
    }

    if (!project.mainSource.empty()) {
        const std::string wanted = Local(project.mainSource);
        const std::optional<std::string> main = m_cache.ResolveFile(wanted);
        // value_or keeps the path found on disk, or the one looked for when there is none, so the
        // missing entry shows where the file was expected.
        Add(main ? TProjectEntryKind::pekProject : TProjectEntryKind::pekMissing,
            std::string(BytePath::Stem(wanted)), main.value_or(wanted));
    }
    for (const std::string& member : project.groupProjects) {
        const std::string wanted = Local(member);
        const std::optional<std::string> found = m_cache.ResolveFile(wanted);
        Add(found ? TProjectEntryKind::pekProject : TProjectEntryKind::pekMissing, std::string(BytePath::Stem(wanted)),
            found.value_or(wanted));
    }
    for (const TProjectUnitRef& unit : project.units) {
        AddUnit(unit);
    }
    for (const std::string& written : project.includes) {
        const std::string wanted = Local(written);
        const std::optional<std::string> include = m_cache.ResolveFile(wanted);
        Add(include ? TProjectEntryKind::pekInclude : TProjectEntryKind::pekMissing,
            std::string(BytePath::Stem(wanted)), include.value_or(wanted));
    }
    // Search folders are listed, not walked: a "..\..\lib" may lead anywhere.
    for (const std::string& folder : searchFolders) {
        for (const std::string& name : FolderNames(folder)) {
            const std::string path = BytePath::Join(folder, name);
            // The tests run from cheap to costly, with Add last because it changes the list: a
            // name is judged by its extension before the disk is asked. Files of the same name in
            // two folders are both listed, as their paths differ.
            if (FileEntryKind(name) == TProjectEntryKind::pekUnit && IsRegularFile(path) &&
                Add(TProjectEntryKind::pekUnit, std::string(BytePath::Stem(name)), path)) {
                // Passes no form name and hasForm false: nothing here says the unit has a form, so
                // one that exists is listed and its absence gives no missing entry.
                AddForm(path, {std::string(BytePath::Stem(name)), name, "", false}, m_formExtension);
            }
        }
    }
    // Include folders do not join m_searchFolders, so units are not looked up in them.
    for (const std::string& written : project.includePaths) {
        const std::optional<std::string> folder = m_cache.ResolveFolder(Local(written));
        if (!folder) {
            m_model.m_problems.push_back(Messages::Format(SSearchFolderMissing, {Local(written)}));
            continue;
        }
        for (const std::string& name : FolderNames(*folder)) {
            const std::string path = BytePath::Join(*folder, name);
            if (FileEntryKind(name) == TProjectEntryKind::pekInclude && IsRegularFile(path)) {
                Add(TProjectEntryKind::pekInclude, std::string(BytePath::Stem(name)), path);
            }
        }
    }
}

std::string ProjectLocalPath(std::string_view folder, std::string_view written)
{
    // Backslashes are turned first, since joining and normalising work on '/'. With folder /p/app,
    // "..\lib\X.pas" becomes /p/lib/X.pas.
    return BytePath::Normalize(BytePath::Join(folder, BytePath::ToSlashes(written)));
}

TProjectEntry FolderEntry(const std::string& root, const TFolderFile& file)
{
    // For root /src and the walked path ui/Main.pas the unit is "Main" and the path
    // /src/ui/Main.pas.
    return {file.kind, std::string(BytePath::Stem(file.path)), BytePath::Join(root, file.path)};
}

std::string WalkProblemMessage(const std::string& root, const TWalkProblem& problem)
{
    // An empty path stands for the root itself. ELOOP gets a text of its own, because it covers
    // both a circle and too deep a nesting.
    const std::string path = problem.path.empty() ? root : BytePath::Join(root, problem.path);
    if (problem.error == ELOOP) {
        return Messages::Format(SFolderTooDeep, {path});
    }
    return Messages::Format(SFolderUnreadable, {path, SystemReason(problem.error)});
}

TProjectModel TProjectModel::FromFolder(const std::string& root, const TFolderWalkOptions& options,
                                        const TEntryBatchHandler& onBatch)
{
    TProjectModel model;
    model.m_root = root;
    TFolderWalk walk(options);
    walk.Run(root, [&](std::span<const TFolderFile> files) {
        // Marks where this batch starts in m_entries, so onBatch gets the new entries alone. The
        // span points into the vector and may dangle once the next batch makes it grow; a handler
        // that keeps entries must copy them.
        const std::size_t first = model.m_entries.size();
        for (const TFolderFile& file : files) {
            model.m_entries.push_back(FolderEntry(root, file));
        }
        if (onBatch) {
            onBatch(std::span<const TProjectEntry>(model.m_entries).subspan(first));
        }
    });
    for (const TWalkProblem& problem : walk.Problems()) {
        model.m_problems.push_back(WalkProblemMessage(root, problem));
    }
    return model;
}

namespace {

// What a project keeps of its file besides the lists the builder turns into entries.
TProjectFile Settings(const TProjectFile& project)
{
    // Units, includes, group projects, suggested package files and the error text are left out. A
    // field added to TProjectFile stays empty in the model until it is copied here as well.
    TProjectFile kept;
    kept.mainSource = project.mainSource;
    kept.searchPaths = project.searchPaths;
    kept.includePaths = project.includePaths;
    kept.defines = project.defines;
    kept.namespaces = project.namespaces;
    kept.requiredPackages = project.requiredPackages;
    kept.configurations = project.configurations;
    kept.platforms = project.platforms;
    kept.chosen = project.chosen;
    return kept;
}

} // namespace

TProjectModel TProjectModel::FromProject(const std::string& projectFile, const TProjectFile& project,
                                         const TProjectReadOptions& options)
{
    TProjectModel model;
    model.m_isProject = true;
    model.m_root = projectFile;
    model.m_project = Settings(project);
    // A group that names no projects takes the plain way too, and gives a model with its own entry
    // and IsGroup false.
    if (!IsGroupFileName(projectFile) || project.groupProjects.empty()) {
        TProjectBuilder(model, projectFile).Build(project);
        return model;
    }
    model.m_isGroup = true;
    // Normalised so that it can be compared with the members' paths below; m_root keeps the
    // spelling it was opened with.
    const std::string self = BytePath::Normalize(projectFile);
    model.m_entries.push_back({TProjectEntryKind::pekProject, std::string(BytePath::Stem(self)), self});
    if (!project.error.empty()) {
        model.m_problems.push_back(Messages::Format(SProjectMalformed, {projectFile, project.error}));
    }
    const std::string folder = BytePath::DirName(self);
    std::unordered_set<std::string> named;
    // Groups are written on Windows: a member's folders may be spelt in another case.
    TDirectoryCache cache;
    for (const std::string& written : project.groupProjects) {
        // Counts the members taken in, not the names read, so skipped ones do not use up the
        // limit. The name after the thousandth member gives the one problem and ends the loop.
        if (model.m_members.size() == kMaxGroupMembers) {
            model.m_problems.push_back(
                Messages::Format(SGroupTooLarge, {projectFile, std::to_string(kMaxGroupMembers)}));
            break;
        }
        const std::string asWritten = BytePath::Normalize(BytePath::Join(folder, BytePath::ToSlashes(written)));
        // The spelling found on disk replaces the written one before the checks below, so two
        // spellings that lead to one file count as the same member. A file not found keeps its
        // written path for the missing entry.
        const std::string path = cache.ResolveFile(asWritten).value_or(asWritten);
        if (path == self) {
            model.m_problems.push_back(Messages::Format(SGroupNamesItself, {projectFile}));
            continue;
        }
        // Turning away groups keeps the recursion one level deep, so groups that name each other
        // cannot loop.
        if (IsGroupFileName(path)) {
            model.m_problems.push_back(Messages::Format(SGroupInGroup, {projectFile, path}));
            continue;
        }
        if (!named.insert(path).second) {
            model.m_problems.push_back(Messages::Format(SGroupTwice, {projectFile, path}));
            continue;
        }
        TProjectModel member;
        // Tested before reading, so an absent project shows as a missing entry rather than as a
        // read error.
        if (!IsRegularFile(path)) {
            member.m_isProject = true;
            member.m_root = path;
            member.m_entries.push_back({TProjectEntryKind::pekMissing, std::string(BytePath::Stem(path)), path});
        } else {
            try {
                member = FromProject(path, ReadWith(options, path), options);
            } catch (const Exception& e) {
                member = TProjectModel();
                member.m_isProject = true;
                member.m_root = path;
                member.m_entries.push_back({TProjectEntryKind::pekProject, std::string(BytePath::Stem(path)), path});
                member.m_problems.push_back(e.Message());
            }
        }
        // The group repeats its members' problems, so its own list is enough to show them. This
        // must come before the move, which empties the member.
        model.m_problems.insert(model.m_problems.end(), member.m_problems.begin(), member.m_problems.end());
        model.m_members.push_back(std::move(member));
    }
    return model;
}

TProjectModel TProjectModel::FromProjectFile(const std::string& projectFile, const TProjectReadOptions& options)
{
    return FromProject(projectFile, ReadWith(options, projectFile), options);
}

TProjectModel TProjectModel::Open(const std::string& path, const TProjectChoice& choice)
{
    // The folder test comes first, so a folder whose name ends in .dpr is walked and not read as a
    // project.
    if (IsFolder(path)) {
        return FromFolder(path);
    }
    if (!IsProjectFileName(path)) {
        throw EFOpenError(Messages::Format(SNoProject, {path}));
    }
    // The choice is the opened project's; a group's members take their own defaults.
    TProjectReadOptions options;
    // The path is captured by value and compared as an exact string, which works because
    // FromProjectFile passes on the same path unchanged.
    options.choiceFor = [root = path, choice](const std::string& file) { return file == root ? choice : TProjectChoice{}; };
    return FromProjectFile(path, options);
}
