// The .lpi/.lpk reader over the XML element tree.
#include "project/XmlProjectReader.h"

#include "project/XmlDocument.h"
#include "walk/BytePath.h"

namespace {

// Elements found depth first, for files whose layout varies between versions.
const TXmlElement* FindFirst(const TXmlElement& element, std::string_view name, int depth = 0)
{
    if (element.name == name) {
        return &element;
    }
    // The name is compared before this test, so elements down to depth 17 can still match, but
    // nothing below them is visited.
    if (depth > 16) {
        return nullptr;
    }
    for (const auto& child : element.children) {
        if (const TXmlElement* found = FindFirst(*child, name, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

// An empty value, as a missing setting gives, counts as false.
bool IsTrue(std::string_view value) { return BytePath::EqualsIgnoreCase(value, "True"); }

void ReadLazarusUnits(const TXmlElement& list, std::string_view itemPrefix, TProjectFile& project)
{
    for (const auto& item : list.children) {
        // The entries are numbered, as in Unit0 or Item1, so only the start of the name is
        // compared.
        if (item->name.compare(0, itemPrefix.size(), itemPrefix) != 0) {
            continue;
        }
        const std::string_view partOfProject = item->ChildValue("IsPartOfProject");
        // The flag must be present to exclude a unit. Testing the value alone would also drop
        // every entry that lacks the flag.
        if (item->Child("IsPartOfProject") != nullptr && !IsTrue(partOfProject)) {
            continue;
        }
        TProjectUnitRef unit;
        unit.fileName = item->ChildValue("Filename");
        if (unit.fileName.empty()) {
            continue;
        }
        unit.unitName = item->ChildValue("UnitName");
        // Slashes are unified first so that Stem can cut off the folders of a path written with
        // backslashes.
        if (unit.unitName.empty()) {
            unit.unitName = BytePath::Stem(BytePath::ToSlashes(unit.fileName));
        }
        unit.formName = item->ChildValue("ComponentName");
        // Any one of the three signs is enough, so a unit may have a form while formName is empty.
        unit.hasForm = !unit.formName.empty() || IsTrue(item->ChildValue("HasResources")) ||
                       !item->ChildValue("ResourceBaseClass").empty();
        project.units.push_back(std::move(unit));
    }
}

} // namespace

TProjectFile ReadLazarusProject(std::string_view xml, const TProjectChoice& /*choice*/)
{
    TXmlDocument document = ParseXml(xml);
    TProjectFile project;
    // The error does not end the reading: a damaged file still yields the units parsed before the
    // fault, and the caller gets both.
    project.error = std::move(document.error);
    if (document.root == nullptr) {
        return project;
    }
    const TXmlElement& root = *document.root;
    if (const TXmlElement* options = root.Child("ProjectOptions")) {
        if (const TXmlElement* units = options->Child("Units")) {
            ReadLazarusUnits(*units, "Unit", project);
        }
    }
    // Project and package entries go into the same list; a root lacking either branch simply adds
    // nothing from it.
    if (const TXmlElement* package = root.Child("Package")) {
        if (const TXmlElement* files = package->Child("Files")) {
            ReadLazarusUnits(*files, "Item", project);
        }
    }
    // Searched from the root because its parent is not fixed. Only the first match in document
    // order counts: if it has no SearchPaths, both path lists stay empty, even if a later
    // CompilerOptions has some.
    if (const TXmlElement* compilerOptions = FindFirst(root, "CompilerOptions")) {
        if (const TXmlElement* searchPaths = compilerOptions->Child("SearchPaths")) {
            project.searchPaths = SplitPathList(searchPaths->ChildValue("OtherUnitFiles"));
            project.includePaths = SplitPathList(searchPaths->ChildValue("IncludeFiles"));
        }
    }
    return project;
}
