// The .dproj reader over the XML element tree.
#include "project/XmlProjectReader.h"

#include "project/ProjectEntry.h"
#include "project/XmlDocument.h"
#include "walk/BytePath.h"

namespace {

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

} // namespace

TProjectFile ReadDelphiProject(std::string_view xml, std::string_view projectFolder, const TProjectChoice& /*choice*/)
{
    TXmlDocument document = ParseXml(xml);
    TProjectFile project;
    project.error = std::move(document.error);
    if (document.root == nullptr) {
        return project;
    }
    const auto resolve = [projectFolder](std::string_view text) {
        return ReplaceAll(std::string(BytePath::TrimBlanks(text)), "$(MSBuildProjectDirectory)", projectFolder);
    };
    bool searchPathSet = false;
    for (const auto& group : document.root->children) {
        if (group->name == "PropertyGroup" && !searchPathSet) {
            if (const TXmlElement* searchPath = group->Child("DCC_UnitSearchPath")) {
                project.searchPaths = SplitPathList(resolve(searchPath->text));
                searchPathSet = true;
            }
        } else if (group->name == "ItemGroup") {
            for (const auto& item : group->children) {
                const std::string include = resolve(item->Attribute("Include"));
                if (include.empty()) {
                    continue;
                }
                if (item->name == "DelphiCompile" && project.mainSource.empty()) {
                    project.mainSource = include;
                } else if (item->name == "DCCReference") {
                    // Packages reference .dcp and resource files here too; only sources are units.
                    const std::string slashed = BytePath::ToSlashes(include);
                    const auto kind = FileEntryKind(slashed);
                    if (kind != TProjectEntryKind::pekUnit && kind != TProjectEntryKind::pekInclude) {
                        continue;
                    }
                    TProjectUnitRef unit;
                    unit.fileName = include;
                    unit.unitName = BytePath::Stem(slashed);
                    if (const TXmlElement* form = item->Child("Form")) {
                        unit.formName = BytePath::TrimBlanks(form->text);
                        unit.hasForm = true;
                    }
                    project.units.push_back(std::move(unit));
                }
            }
        }
    }
    return project;
}
