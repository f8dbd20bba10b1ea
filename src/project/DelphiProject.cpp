// The .dproj and .groupproj readers over the evaluated MSBuild project.
#include "project/DelphiProject.h"

#include "platform/Exceptions.h"
#include "project/DirectoryCache.h"
#include "project/MsBuildEvaluator.h"
#include "project/PascalProjectReader.h"
#include "project/ProjectEntry.h"
#include "project/XmlDocument.h"
#include "walk/BytePath.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// Turns the XML of a project or project group into a TProjectFile. Both readers start with
// Evaluate, which parses the text, applies the chosen configuration and platform and leaves the
// evaluator holding the properties and items that the later steps query. For a project, the
// configurations and path lists come next, then the main source is read from disk and its units
// are merged with the referenced ones. A failed parse or an evaluation cut short is reported
// through the project's error text, beside whatever was gathered.
constexpr std::string_view STruncated = "Eigenschaften zu groß, nur zum Teil ausgewertet";

// The parts of a ';'-list not seen yet, in order.
void AddListOnce(std::vector<std::string>& into, std::string_view list, bool ignoreCase, bool dropWindowsRooted)
{
    // Seeded with what the list already holds, so a call adds to earlier entries without repeating
    // them. The set only answers whether a part is new; the vector keeps the order and the first
    // spelling. "A;b;a" gives A and b when case is ignored, and all three parts otherwise.
    std::unordered_set<std::string> seen;
    for (const std::string& known : into) {
        seen.insert(ignoreCase ? BytePath::AsciiLower(known) : known);
    }
    for (std::string& part : SplitPathList(list)) {
        if (dropWindowsRooted && IsWindowsRootedPath(part)) {
            continue;
        }
        if (seen.insert(ignoreCase ? BytePath::AsciiLower(part) : part).second) {
            into.push_back(std::move(part));
        }
    }
}

// Compares without regard to case and keeps the first spelling: "Win32" followed by "WIN32" leaves
// "Win32". The scan is linear, which suits short lists such as platforms and packages.
void AddOnce(std::vector<std::string>& into, std::string value)
{
    for (const std::string& known : into) {
        if (BytePath::EqualsIgnoreCase(known, value)) {
            return;
        }
    }
    into.push_back(std::move(value));
}

// Parses and evaluates; the document stays for what lies outside the properties and items.
TXmlDocument Evaluate(std::string_view xml, TMsBuildEvaluator& evaluator, const TProjectChoice& choice,
                      TProjectFile& project)
{
    TXmlDocument document = ParseXml(xml);
    // Taken over before the root is tested, so the caller learns why there is no tree.
    project.error = std::move(document.error);
    if (document.root == nullptr) {
        return document;
    }
    // Globals have to be in place before Evaluate runs, because conditions in the project test
    // them. An empty choice sets none and leaves the decision to the project's defaults.
    if (!choice.configuration.empty()) {
        evaluator.SetGlobal("Config", choice.configuration);
    }
    if (!choice.platform.empty()) {
        evaluator.SetGlobal("Platform", choice.platform);
    }
    evaluator.Evaluate(*document.root);
    // Read back after the evaluation, so the result holds the effective values even where the
    // choice was empty.
    project.chosen = {evaluator.Get("Config"), evaluator.Get("Platform")};
    // A parse error already recorded is the more basic one and is not overwritten.
    if (evaluator.Truncated() && project.error.empty()) {
        project.error = STruncated;
    }
    return document;
}

// Needs an evaluator that has already run, since it reads its items and the values its conditions
// compared. Explicit declarations are collected first; the fallback then fills whichever of the
// two lists is still empty.
void ListConfigurations(const TXmlElement& root, TMsBuildEvaluator& evaluator, TProjectFile& project)
{
    for (const TMsBuildItem& item : evaluator.Items()) {
        if (BytePath::EqualsIgnoreCase(item.type, "BuildConfiguration") &&
            !BytePath::EqualsIgnoreCase(item.include, "Base")) {
            AddOnce(project.configurations, item.include);
        }
    }
    const TXmlElement* extensions = root.Child("ProjectExtensions");
    // Each level may be absent, so a null is handed down the chain and the platform loop is
    // skipped.
    const TXmlElement* borland = extensions == nullptr ? nullptr : extensions->Child("BorlandProject");
    if (const TXmlElement* platforms = borland == nullptr ? nullptr : borland->Child("Platforms")) {
        for (const auto& platform : platforms->children) {
            const std::string_view name = BytePath::TrimBlanks(platform->Attribute("value"));
            // An entry counts only when its text is True: value="Win32" with the text "False" adds
            // nothing.
            if (platform->name == "Platform" && !name.empty() &&
                BytePath::EqualsIgnoreCase(BytePath::TrimBlanks(platform->text), "True")) {
                AddOnce(project.platforms, std::string(name));
            }
        }
    }
    // The two lists are judged separately: declared configurations do not stop the platforms from
    // being taken from conditions.
    const auto fromConditions = [&root, &evaluator](std::string_view property, std::vector<std::string>& into) {
        if (!into.empty()) {
            return;
        }
        // The defaults the project writes come first, then what its conditions test for.
        std::vector<std::string> values;
        for (const auto& group : root.children) {
            if (BytePath::EqualsIgnoreCase(group->name, "PropertyGroup")) {
                for (const auto& element : group->children) {
                    const std::string_view value = BytePath::TrimBlanks(element->text);
                    // This is the text as written in the XML, not an evaluated value, so anything
                    // holding a macro is passed over. "$(Config)" would otherwise be listed as a
                    // name of its own.
                    if (BytePath::EqualsIgnoreCase(element->name, property) && value.find("$(") == std::string_view::npos) {
                        values.emplace_back(value);
                    }
                }
            }
        }
        const std::vector<std::string>& compared = evaluator.ComparedValues(property);
        values.insert(values.end(), compared.begin(), compared.end());
        for (std::string& value : values) {
            if (!value.empty() && !BytePath::EqualsIgnoreCase(value, "Base")) {
                AddOnce(into, std::move(value));
            }
        }
    };
    fromConditions("Config", project.configurations);
    fromConditions("Platform", project.platforms);
}

// The .dpr or .dpk read, paths taken from its folder to the project's; nothing when it is
// another kind of file or cannot be read (the project model then lists it as missing).
TProjectFile ReadMainSource(const std::string& folder, const std::string& mainSource)
{
    // Tested before the disk is touched. An empty main source has neither extension and ends here
    // too.
    const std::string extension = BytePath::LowerExtension(mainSource);
    if (extension != ".dpr" && extension != ".dpk") {
        return {};
    }
    const std::string written = BytePath::ToSlashes(mainSource);
    TDirectoryCache cache;
    // The name is looked up without regard to case, since a project may spell it differently from
    // the file on disk.
    const std::optional<std::string> path = cache.ResolveFile(BytePath::Normalize(BytePath::Join(folder, written)));
    if (!path) {
        return {};
    }
    TProjectFile source;
    try {
        // Only a failure to open is turned into an empty result; other exceptions pass on to the
        // caller.
        source = ReadPascalProject(ReadWholeFile(*path));
    } catch (const EFOpenError&) {
        return {};
    }
    // Paths inside the main source are relative to its own folder. With "src\App.dpr", a unit file
    // "Main.pas" becomes "src/Main.pas"; a main source beside the project has no folder part, and
    // its paths stay as they are.
    const std::string sourceFolder = BytePath::DirName(written);
    if (!sourceFolder.empty()) {
        const auto rebase = [&sourceFolder](std::string& file) {
            // An empty name stays empty, because MergeUnits takes that as the sign to fill it from
            // a reference. A path starting at the root does not depend on the folder.
            if (!file.empty() && BytePath::ToSlashes(file)[0] != '/') {
                file = BytePath::Join(sourceFolder, file);
            }
        };
        for (TProjectUnitRef& unit : source.units) {
            rebase(unit.fileName);
        }
        for (std::string& include : source.includes) {
            rebase(include);
        }
    }
    return source;
}

// The main source's units first, in its order; a reference adds its form to the unit of
// its name, or comes after them when the main source does not name it.
void MergeUnits(TProjectFile& project, TProjectFile source, std::vector<TProjectUnitRef> references)
{
    // Units and includes are replaced, while packages are added one by one, because the caller has
    // already put the .dcp references into that list.
    project.units = std::move(source.units);
    project.includes = std::move(source.includes);
    for (std::string& package : source.requiredPackages) {
        AddOnce(project.requiredPackages, std::move(package));
    }
    project.units.reserve(project.units.size() + references.size());
    // Maps the lower-cased unit name to an index rather than a pointer, so entries stay good while
    // the vector grows. emplace keeps the first index when a name occurs twice.
    std::unordered_map<std::string, std::size_t> byName;
    byName.reserve(project.units.capacity());
    for (std::size_t i = 0; i < project.units.size(); ++i) {
        byName.emplace(BytePath::AsciiLower(project.units[i].unitName), i);
    }
    for (TProjectUnitRef& reference : references) {
        const auto found = byName.find(BytePath::AsciiLower(reference.unitName));
        if (found == byName.end()) {
            // The size is read before push_back, so it is the index the new unit is about to get.
            // A second reference of the same name then merges into this one.
            byName.emplace(BytePath::AsciiLower(reference.unitName), project.units.size());
            project.units.push_back(std::move(reference));
            continue;
        }
        TProjectUnitRef& unit = project.units[found->second];
        // What the main source says wins; a reference only fills gaps. A form is copied only where
        // the unit has none, and the file name below only where it is empty.
        if (!unit.hasForm && reference.hasForm) {
            unit.formName = std::move(reference.formName);
            unit.hasForm = true;
        }
        if (unit.fileName.empty()) {
            unit.fileName = std::move(reference.fileName);
        }
    }
}

} // namespace

TProjectFile ReadDelphiProject(std::string_view xml, const std::string& projectPath, const TProjectChoice& choice)
{
    TProjectFile project;
    TMsBuildEvaluator evaluator(projectPath);
    const TXmlDocument document = Evaluate(xml, evaluator, choice, project);
    // With no tree there is nothing to list, and the project goes back with the error Evaluate
    // stored.
    if (document.root == nullptr) {
        return project;
    }
    ListConfigurations(*document.root, evaluator, project);
    // The flags differ by kind of list: the two path lists keep spellings that differ in case and
    // drop Windows-rooted entries, while defines and namespaces ignore case and drop nothing.
    AddListOnce(project.searchPaths, evaluator.Get("DCC_UnitSearchPath"), false, true);
    AddListOnce(project.includePaths, evaluator.Get("DCC_IncludePath"), false, true);
    AddListOnce(project.defines, evaluator.Get("DCC_Define"), true, false);
    AddListOnce(project.namespaces, evaluator.Get("DCC_Namespace"), true, false);

    std::vector<TProjectUnitRef> references;
    references.reserve(evaluator.Items().size());
    for (const TMsBuildItem& item : evaluator.Items()) {
        // The first such item wins. A later one fails the emptiness test, matches no other branch
        // and is passed over.
        if (BytePath::EqualsIgnoreCase(item.type, "DelphiCompile") && project.mainSource.empty()) {
            project.mainSource = item.include;
        } else if (BytePath::EqualsIgnoreCase(item.type, "DCCReference")) {
            const std::string slashed = BytePath::ToSlashes(item.include);
            // A compiled package names a requirement, not a unit: "rtl.dcp" adds "rtl".
            if (BytePath::LowerExtension(slashed) == ".dcp") {
                AddOnce(project.requiredPackages, std::string(BytePath::Stem(slashed)));
                continue;
            }
            // Packages reference resource files here too; only sources are units.
            const auto kind = FileEntryKind(slashed);
            if (kind != TProjectEntryKind::pekUnit && kind != TProjectEntryKind::pekInclude) {
                continue;
            }
            TProjectUnitRef unit;
            // The file name stays as the project wrote it. The unit name comes from the slashed
            // copy, so "forms\Main.pas" yields the unit name "Main".
            unit.fileName = item.include;
            unit.unitName = BytePath::Stem(slashed);
            for (const auto& [name, value] : item.metadata) {
                if (BytePath::EqualsIgnoreCase(name, "Form")) {
                    unit.formName = value;
                    // Set whenever the metadata entry is present, even with an empty value, so
                    // hasForm and an empty formName can occur together.
                    unit.hasForm = true;
                }
            }
            references.push_back(std::move(unit));
        }
    }
    // The property is only the fallback and has to be settled before the main source is read
    // below.
    if (project.mainSource.empty()) {
        project.mainSource = BytePath::TrimBlanks(evaluator.Get("MainSource"));
    }
    const std::string folder = BytePath::DirName(projectPath);
    // A project path without a folder part means the current folder.
    MergeUnits(project, ReadMainSource(folder.empty() ? "." : folder, project.mainSource), std::move(references));
    return project;
}

TProjectFile ReadProjectGroup(std::string_view xml, const std::string& projectPath, const TProjectChoice& choice)
{
    TProjectFile project;
    TMsBuildEvaluator evaluator(projectPath);
    const TXmlDocument document = Evaluate(xml, evaluator, choice, project);
    for (const TMsBuildItem& item : evaluator.Items()) {
        if (BytePath::EqualsIgnoreCase(item.type, "Projects")) {
            // No duplicates are removed here, so a project listed twice appears twice, in item
            // order.
            project.groupProjects.push_back(item.include);
        }
    }
    return project;
}
