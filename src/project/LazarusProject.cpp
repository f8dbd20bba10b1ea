// The .lpi/.lpk reader over the XML element tree.
#include "project/LazarusProject.h"

#include "project/XmlDocument.h"
#include "walk/BytePath.h"

#include <algorithm>
#include <cctype>

namespace {

// Reads a project or package file into a TProjectFile in one pass over its parsed XML tree.
// ReadLazarusProject collects units, required packages and build modes first, since the chosen
// mode decides which macro values and which CompilerOptions apply. TLazarusReader holds the file's
// folder and macro table; it must be given the mode's macro values before it reads the options, as
// paths are expanded on the spot. The custom options, once expanded, are split into words and
// reduced to the symbols they leave defined. Absent elements are passed along as null pointers and
// leave their part of the result empty.
bool IsTrue(std::string_view value) { return BytePath::EqualsIgnoreCase(value, "True"); }

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of reading past its end.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void ReadUnits(const TXmlElement& list, std::string_view itemPrefix, TProjectFile& project)
{
    for (const auto& item : list.children) {
        if (!StartsWith(item->name, itemPrefix)) {
            continue;
        }
        // A missing element keeps the unit; only one that is present and not true leaves it out.
        if (item->Child("IsPartOfProject") != nullptr && !IsTrue(item->ChildValue("IsPartOfProject"))) {
            continue;
        }
        TProjectUnitRef unit;
        unit.fileName = item->ChildValue("Filename");
        if (unit.fileName.empty()) {
            continue;
        }
        unit.unitName = item->ChildValue("UnitName");
        if (unit.unitName.empty()) {
            // Slashes are unified first so that the stem is taken after the last folder:
            // "src\main.pas" gives "main".
            unit.unitName = BytePath::Stem(BytePath::ToSlashes(unit.fileName));
        }
        unit.formName = item->ChildValue("ComponentName");
        unit.hasForm = !unit.formName.empty() || IsTrue(item->ChildValue("HasResources")) ||
                       !item->ChildValue("ResourceBaseClass").empty();
        project.units.push_back(std::move(unit));
    }
}

void ReadRequiredPackages(const TXmlElement* list, TProjectFile& project)
{
    if (list == nullptr) {
        return;
    }
    for (const auto& item : list->children) {
        const std::string_view name = BytePath::TrimBlanks(item->ChildValue("PackageName"));
        if (StartsWith(item->name, "Item") && !name.empty()) {
            project.requiredPackages.emplace_back(name);
            // Added even when empty: the two lists must stay in step, as RequiredPackageFolders
            // pairs them by index.
            project.requiredPackageFiles.emplace_back(BytePath::TrimBlanks(item->ChildValue("DefaultFilename")));
        }
    }
}

// The build mode to read, filling configurations and chosen; nullptr without modes.
const TXmlElement* ChooseBuildMode(const TXmlElement* modes, const TProjectChoice& choice, TProjectFile& project)
{
    if (modes == nullptr) {
        return nullptr;
    }
    // Three candidates are tracked in one loop, each keeping its earliest match. The loop does not
    // end early, because the names of all modes are wanted in configurations.
    const TXmlElement* first = nullptr;
    const TXmlElement* marked = nullptr;
    const TXmlElement* named = nullptr;
    for (const auto& item : modes->children) {
        const std::string_view name = BytePath::TrimBlanks(item->Attribute("Name"));
        if (!StartsWith(item->name, "Item") || name.empty()) {
            continue;
        }
        project.configurations.emplace_back(name);
        first = first != nullptr ? first : item.get();
        if (marked == nullptr && IsTrue(item->Attribute("Default"))) {
            marked = item.get();
        }
        if (named == nullptr && !choice.configuration.empty() && BytePath::EqualsIgnoreCase(name, choice.configuration)) {
            named = item.get();
        }
    }
    const TXmlElement* mode = named != nullptr ? named : marked != nullptr ? marked : first;
    if (mode != nullptr) {
        // The name is taken from the file, so a choice of "release" is reported as "Release" when
        // the mode is spelled that way.
        project.chosen.configuration = BytePath::TrimBlanks(mode->Attribute("Name"));
    }
    return mode;
}

// The folder a path in the file names, relative ones taken from folder.
std::string InFolder(std::string_view folder, std::string_view path)
{
    return BytePath::Normalize(BytePath::Join(folder, BytePath::ToSlashes(path)));
}

// Expands the paths and options of one file with one macro table. The order of calls matters:
// TakeMacroValues changes the table that ReadCompilerOptions then expands with.
class TLazarusReader {
public:
    // An empty folder becomes ".", so relative paths and the folder macros still have something to
    // start from.
    TLazarusReader(std::string_view folder, const TLazarusEnvironment& environment)
        : m_folder(folder.empty() ? "." : folder), m_macros(TLazarusMacros::LinuxDefaults(environment))
    {
        m_macros.SetFolder("ProjPath", m_folder);
        m_macros.SetFolder("PkgDir", m_folder);
    }

    // Runs after the constructor's defaults are in place, so a mode that sets LCLWidgetType to qt5
    // replaces the default gtk2.
    void TakeMacroValues(const TXmlElement* values)
    {
        if (values == nullptr) {
            return;
        }
        for (const auto& macro : values->children) {
            const std::string_view name = BytePath::TrimBlanks(macro->Attribute("Name"));
            if (StartsWith(macro->name, "Macro") && !name.empty()) {
                m_macros.Set(name, std::string(macro->Attribute("Value")));
            }
        }
    }

    // Accepts null options: the output folder macros then name the file's own folder, and the
    // lists stay empty.
    void ReadCompilerOptions(const TXmlElement* options, TProjectFile& project)
    {
        const TXmlElement* searchPaths = options != nullptr ? options->Child("SearchPaths") : nullptr;
        const TXmlElement* target = options != nullptr ? options->Child("Target") : nullptr;
        std::string outFolder = m_folder;
        if (searchPaths != nullptr && !searchPaths->ChildValue("UnitOutputDirectory").empty()) {
            // With folder /p, "lib/$(TargetCPU)-$(TargetOS)" gives /p/lib/x86_64-linux.
            outFolder = InFolder(m_folder, m_macros.Expand(searchPaths->ChildValue("UnitOutputDirectory")).text);
        } else if (target != nullptr && !target->ChildValue("Filename").empty()) {
            // The target names a file, so its folder is what counts: "bin/app" in /p gives /p/bin.
            outFolder = BytePath::DirName(InFolder(m_folder, m_macros.Expand(target->ChildValue("Filename")).text));
        }
        // Must come before the calls to Paths below: a search path such as "$(ProjOutDir)/gen"
        // would otherwise lean on an empty macro and be dropped.
        m_macros.SetFolder("ProjOutDir", outFolder);
        m_macros.SetFolder("PkgOutDir", outFolder);
        if (searchPaths != nullptr) {
            project.searchPaths = Paths(searchPaths->ChildValue("OtherUnitFiles"));
            for (std::string& path : Paths(searchPaths->ChildValue("SrcPath"))) {
                project.searchPaths.push_back(std::move(path));
            }
            project.includePaths = Paths(searchPaths->ChildValue("IncludeFiles"));
        }
        if (const TXmlElement* other = options != nullptr ? options->Child("Other") : nullptr) {
            // Unlike in Paths, leanedOnEmpty is not looked at: a macro without a value just
            // vanishes and the other options still count.
            project.defines = CustomOptionDefines(m_macros.Expand(other->ChildValue("CustomOptions")).text);
        }
    }

private:
    std::vector<std::string> Paths(std::string_view written)
    {
        std::vector<std::string> paths;
        for (const std::string& path : SplitPathList(written)) {
            TLazarusMacros::TExpansion expansion = m_macros.Expand(path);
            const std::string_view trimmed = BytePath::TrimBlanks(expansion.text);
            // With an unknown macro, "$(Other)/src" would shrink to "/src", a real but unrelated
            // folder, so the whole path is dropped.
            if (expansion.leanedOnEmpty || trimmed.empty()) {
                continue;
            }
            // A path without macros stays as written; an expanded one is tidied ("/p/" is "/p").
            paths.push_back(trimmed == path ? path : BytePath::Normalize(BytePath::ToSlashes(trimmed)));
        }
        return paths;
    }

    std::string m_folder;
    TLazarusMacros m_macros;
};

// Splits a command line at blanks; quotes group and are taken out.
std::vector<std::string> CommandLineWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that a pair of quotes with nothing between them still
    // makes a word.
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        // Inside quotes blanks are ordinary characters and the other kind of quote is too: -d"A B"
        // -uC gives the words "-dA B" and "-uC".
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has unspecified content, so it is cleared before the next
                // word.
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it. An unclosed quote also ends here, with the rest of the
    // line in its word.
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

// Letters, digits and '_', not starting with a digit. The casts matter: the <cctype> functions are
// undefined for negative char values.
bool IsSymbol(std::string_view name)
{
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

} // namespace

std::vector<std::string> CustomOptionDefines(std::string_view options)
{
    std::vector<std::string> defines;
    for (const std::string& word : CommandLineWords(options)) {
        // The shortest word of use is "-dX"; the check on size also guards the two index reads
        // after it.
        if (word.size() < 3 || word[0] != '-' || (word[1] != 'd' && word[1] != 'u')) {
            continue;
        }
        const std::string_view rest = std::string_view(word).substr(2);
        // Without ':' or '=' find_first_of gives npos and the whole rest is the symbol; "LEVEL:=2"
        // is cut to "LEVEL".
        const std::string_view symbol = rest.substr(0, rest.find_first_of(":="));
        if (!IsSymbol(symbol)) {
            continue;
        }
        const auto same = [symbol](const std::string& defined) { return BytePath::EqualsIgnoreCase(defined, symbol); };
        // Any earlier definition goes for -d as well as -u, so a symbol is listed once, at its
        // last place and in its last spelling: "-dfoo -dBAR -dFOO" gives BAR, FOO.
        defines.erase(std::remove_if(defines.begin(), defines.end(), same), defines.end());
        if (word[1] == 'd') {
            defines.emplace_back(symbol);
        }
    }
    return defines;
}

TProjectFile ReadLazarusProject(std::string_view xml, std::string_view folder, const TProjectChoice& choice,
                                const TLazarusEnvironment& environment)
{
    // Owns the tree: the element pointers used below are valid only while this document lives.
    TXmlDocument document = ParseXml(xml);
    TProjectFile project;
    project.error = std::move(document.error);
    if (document.root == nullptr) {
        return project;
    }
    const TXmlElement& root = *document.root;
    TLazarusReader reader(folder, environment);
    const TXmlElement* compilerOptions = root.Child("CompilerOptions");
    if (const TXmlElement* options = root.Child("ProjectOptions")) {
        if (const TXmlElement* units = options->Child("Units")) {
            ReadUnits(*units, "Unit", project);
        }
        ReadRequiredPackages(options->Child("RequiredPackages"), project);
        if (const TXmlElement* mode = ChooseBuildMode(options->Child("BuildModes"), choice, project)) {
            reader.TakeMacroValues(mode->Child("MacroValues"));
            if (const TXmlElement* own = mode->Child("CompilerOptions")) {
                // The mode's own options replace the top ones as a whole; nothing is merged from
                // the two.
                compilerOptions = own;
            }
        }
    }
    if (const TXmlElement* package = root.Child("Package")) {
        if (const TXmlElement* files = package->Child("Files")) {
            ReadUnits(*files, "Item", project);
        }
        ReadRequiredPackages(package->Child("RequiredPkgs"), project);
        // A package's inner CompilerOptions are used only when nothing was found before.
        if (compilerOptions == nullptr) {
            compilerOptions = package->Child("CompilerOptions");
        }
    }
    reader.ReadCompilerOptions(compilerOptions, project);
    return project;
}
