// Property expansion and the two evaluation passes over an MSBuild project.
#include "project/MsBuildEvaluator.h"

#include "platform/Exceptions.h"
#include "project/MsBuildCondition.h"
#include "project/ProjectFile.h"
#include "walk/BytePath.h"

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

// Letters are tested by ASCII range, so the locale has no say. A '.' is no name character, which
// is how Expand tells a plain $(Name) from a property function such as $(A.Replace(…)).
bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsElement(const TXmlElement& element, std::string_view name)
{
    return BytePath::EqualsIgnoreCase(element.name, name);
}

} // namespace

bool IsWindowsRootedPath(std::string_view path)
{
    // The drive test needs only the letter and the colon, so "C:lib" counts as rooted too. One
    // leading '\' is enough for both "\lib" and "\\server\share"; a leading '/' does not count.
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || (!path.empty() && path[0] == '\\');
}

std::string_view TMsBuildItem::Metadata(std::string_view name) const
{
    // The first entry of that name wins when an element repeats one. The result is a view into
    // this item's own strings, so it must not outlive the item or a change to its metadata.
    for (const auto& [key, value] : metadata) {
        if (BytePath::EqualsIgnoreCase(key, name)) {
            return value;
        }
    }
    return {};
}

// The project is the first entry of m_open, so InFile finds a file to return to after the
// outermost import, and it is in m_seen, so an import leading back to the project is skipped.
// m_folder has to be set before the properties and paths built from it.
TMsBuildEvaluator::TMsBuildEvaluator(const std::string& projectPath)
{
    const std::string folder = BytePath::DirName(projectPath);
    // A bare file name has no folder part; "." keeps the later joins relative to the current
    // directory.
    m_folder = folder.empty() ? "." : folder;
    const std::string_view file = BytePath::BaseName(projectPath);
    SetGlobal("MSBuildProjectDirectory", m_folder);
    SetGlobal("MSBuildProjectName", std::string(BytePath::Stem(file)));
    SetGlobal("MSBuildProjectFile", std::string(file));
    SetGlobal("MSBuildProjectExtension", std::string(file.substr(BytePath::Stem(file).size())));
    SetGlobal("MSBuildProjectFullPath", BytePath::Join(m_folder, file));
    m_open.push_back(BytePath::Normalize(BytePath::Join(m_folder, file)));
    m_seen.insert(m_open.back());
    EnterFile(m_open.back());
}

// Runs on entering an import and again on returning to the importing file. It goes through
// SetGlobal because Define would refuse to change these properties once they are global.
void TMsBuildEvaluator::EnterFile(const std::string& path)
{
    const std::string folder = BytePath::DirName(path);
    m_folder = folder.empty() ? "." : folder;
    const std::string_view file = BytePath::BaseName(path);
    SetGlobal("MSBuildThisFile", std::string(file));
    SetGlobal("MSBuildThisFileName", std::string(BytePath::Stem(file)));
    SetGlobal("MSBuildThisFileExtension", std::string(file.substr(BytePath::Stem(file).size())));
    SetGlobal("MSBuildThisFileFullPath", BytePath::Join(m_folder, file));
    // The root folder already ends in '/', so it gets no second one.
    SetGlobal("MSBuildThisFileDirectory", m_folder == "/" ? m_folder : m_folder + "/");
}

// Reads a file at most once and records it under the address of its Import element, which is how
// EvaluateItems finds it again. Any reason to skip the import gives a null pointer, and the
// evaluation goes on behind the element.
const TXmlElement* TMsBuildEvaluator::Import(const TXmlElement& import)
{
    // m_open counts the project as well: with kMaxImportDepth at 8, nine entries mean eight nested
    // imports, and a ninth level is refused.
    if (m_open.size() > kMaxImportDepth || m_imports.size() >= kMaxImports) {
        return nullptr;
    }
    const std::string written = Expand(BytePath::TrimBlanks(import.Attribute("Project")));
    // The Delphi targets under $(BDS) are not on this machine; wildcards are not followed.
    if (written.empty() || IsWindowsRootedPath(written) || written.find_first_of("*?") != std::string::npos) {
        return nullptr;
    }
    const std::optional<std::string> path =
        m_cache.ResolveFile(BytePath::Normalize(BytePath::Join(m_folder, BytePath::ToSlashes(written))));
    // Each file once, as msbuild does: a file importing itself, or one that imports it, ends there.
    if (!path || !m_seen.insert(*path).second) {
        return nullptr;
    }
    // The path is already in m_seen here, so a file that fails to open or has no root is not tried
    // again by a later Import.
    auto imported = std::make_unique<TImport>();
    imported->path = *path;
    try {
        imported->document = ParseXml(ReadWholeFile(*path, kMaxImportSize));
    } catch (const EFOpenError&) {
        return nullptr;
    }
    if (imported->document.root == nullptr) {
        return nullptr;
    }
    // Each TImport has its own heap allocation, so the pointers in m_importOf and the element
    // addresses in its document stay valid while m_imports grows.
    m_imports.push_back(std::move(imported));
    m_importOf.emplace(&import, m_imports.back().get());
    return m_imports.back()->document.root.get();
}

// Passing depth + 1 lets imports and Choose elements share one nesting count across files, so
// splitting a project up does not restart the kMaxNesting limit.
template <typename TPass>
void TMsBuildEvaluator::InFile(const TImport& import, int depth, TPass pass)
{
    m_open.push_back(import.path);
    EnterFile(import.path);
    pass(*import.document.root, depth + 1);
    m_open.pop_back();
    // After the pop the last entry is the importing file again; its folder and MSBuildThisFile…
    // must be back before the pass reads the element after the Import.
    EnterFile(m_open.back());
}

void TMsBuildEvaluator::SetGlobal(std::string_view name, std::string value)
{
    TProperty& property = m_properties[BytePath::AsciiLower(name)];
    property.value = std::move(value);
    property.global = true;
}

void TMsBuildEvaluator::Define(std::string_view name, std::string_view value)
{
    const std::string key = BytePath::AsciiLower(name);
    const auto found = m_properties.find(key);
    // Tested before the expansion, so an ignored definition uses up nothing of the kMaxProduced
    // budget.
    if (found != m_properties.end() && found->second.global) {
        return;
    }
    // Expanded before it is stored, so "$(Name);x" sees the earlier value of Name.
    std::string expanded = Expand(value);
    // Expand only reads m_properties, so the iterator found before it is still valid. With Name at
    // "a", defining it as "$(Name);b" stores "a;b".
    if (found != m_properties.end()) {
        found->second.value = std::move(expanded);
    } else {
        m_properties.emplace(key, TProperty{std::move(expanded), false});
    }
}

std::string TMsBuildEvaluator::Get(std::string_view name) const { return std::string(Value(name)); }

std::string_view TMsBuildEvaluator::Value(std::string_view name) const
{
    // A property that is defined but empty still hides an environment variable of the same name.
    const auto found = m_properties.find(BytePath::AsciiLower(name));
    if (found != m_properties.end()) {
        return found->second.value;
    }
    // The environment as msbuild sees it; names are as written, for getenv is case-sensitive here.
    const std::string key(name);
    const char* const value = std::getenv(key.c_str());
    return value == nullptr ? std::string_view() : std::string_view(value).substr(0, kMaxValue);
}

void TMsBuildEvaluator::Append(std::string& out, std::string_view text)
{
    // Room is what is left of both the single value and the total budget. The inner min keeps the
    // unsigned subtraction from wrapping when out is already over kMaxValue. With 65530 bytes in
    // out and budget to spare, room is 6, so a text of ten bytes loses its last four.
    const std::size_t room = std::min(kMaxValue - std::min(kMaxValue, out.size()), kMaxProduced - m_produced);
    if (text.size() > room) {
        m_truncated = true;
        text = text.substr(0, room);
    }
    out.append(text);
    m_produced += text.size();
}

// text[open] must be the '(' itself, which brings depth to 1. In "(A.Replace(')', 'x'))" from 0,
// the quoted ')' is skipped, the one at 19 brings depth back to 1, and the one at 20 is returned.
std::size_t TMsBuildEvaluator::ClosingParen(std::string_view text, std::size_t open)
{
    int depth = 0;
    char quote = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

// One pass from left to right; inserted values are not scanned again, so a "$(" inside a value
// stays text. For "a$(A)b", dollar stops at 1 and end at 4, the value of A goes in, and the scan
// resumes at 5 with "b".
std::string TMsBuildEvaluator::Expand(std::string_view text, bool inCondition)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t dollar = at;
        while (dollar + 1 < text.size() &&
               !(text[dollar + 1] == '(' && (text[dollar] == '$' || (inCondition && (text[dollar] == '@' || text[dollar] == '%'))))) {
            ++dollar;
        }
        // No opening pair is left, so the rest is literal, a lone '$' at the very end included.
        if (dollar + 1 >= text.size()) {
            Append(out, text.substr(at));
            break;
        }
        Append(out, text.substr(at, dollar - at));
        std::size_t end = dollar + 2;
        while (end < text.size() && IsNameChar(text[end])) {
            ++end;
        }
        // The last test rejects "$()", which has no name to look up and comes out empty through
        // ClosingParen below. So do @(…) and %(…), whatever they contain.
        if (text[dollar] == '$' && end < text.size() && text[end] == ')' && end > dollar + 2) {
            Append(out, Value(text.substr(dollar + 2, end - dollar - 2)));
            at = end + 1;
            continue;
        }
        // A property function, a registry lookup or an item list: not evaluated, so empty.
        // Without its ')' the rest is literal text; scanning on for later "$(" would be quadratic.
        const std::size_t close = ClosingParen(text, dollar + 1);
        if (close == std::string_view::npos) {
            Append(out, text.substr(dollar));
            break;
        }
        at = close + 1;
    }
    return out;
}

bool TMsBuildEvaluator::Holds(std::string_view condition)
{
    return TMsBuildCondition::Evaluate(condition, *this);
}

const std::vector<std::string>& TMsBuildEvaluator::ComparedValues(std::string_view name) const
{
    // One shared empty list, so a reference can be returned for a property that was never
    // compared.
    static const std::vector<std::string> kNone;
    const auto found = m_compared.find(BytePath::AsciiLower(name));
    return found == m_compared.end() ? kNone : found->second;
}

void TMsBuildEvaluator::NoteComparison(std::string_view propertyName, std::string_view value)
{
    std::vector<std::string>& values = m_compared[BytePath::AsciiLower(propertyName)];
    // A handful of distinct values in real projects; a hostile one is capped.
    if (value.empty() || values.size() >= 256) {
        return;
    }
    // The first spelling stays: after "Debug", a comparison with "debug" adds nothing.
    for (const std::string& known : values) {
        if (BytePath::EqualsIgnoreCase(known, value)) {
            return;
        }
    }
    values.emplace_back(value);
}

bool TMsBuildEvaluator::PathExists(std::string_view path)
{
    const std::string_view trimmed = BytePath::TrimBlanks(path);
    // stat reads up to the first NUL, so a path containing one would be tested as a shorter,
    // different path.
    if (trimmed.empty() || trimmed.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string wanted = BytePath::Normalize(BytePath::Join(m_folder, BytePath::ToSlashes(trimmed)));
    // Only stat and folder listings: a FIFO or device is never opened, and is no file here.
    const std::optional<std::string> found = m_cache.Resolve(wanted);
    struct stat info {};
    return found && ::stat(found->c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

// Branches are tried in document order and the search ends at the first match, so conditions of
// later branches are neither evaluated nor noted as comparisons.
const TXmlElement* TMsBuildEvaluator::ChosenBranch(const TXmlElement& choose)
{
    for (const auto& branch : choose.children) {
        if ((IsElement(*branch, "When") && Holds(branch->Attribute("Condition"))) || IsElement(*branch, "Otherwise")) {
            return branch.get();
        }
    }
    return nullptr;
}

// Order matters throughout: each condition and value sees only what was defined above it,
// including by imports already evaluated. Choose and Import recurse with a higher depth.
void TMsBuildEvaluator::EvaluateProperties(const TXmlElement& parent, int depth)
{
    for (const auto& child : parent.children) {
        const TXmlElement& element = *child;
        if (IsElement(element, "PropertyGroup")) {
            if (!Holds(element.Attribute("Condition"))) {
                continue;
            }
            for (const auto& property : element.children) {
                if (Holds(property->Attribute("Condition"))) {
                    Define(property->name, BytePath::TrimBlanks(property->text));
                }
            }
        } else if (IsElement(element, "Choose") && depth < kMaxNesting) {
            if (const TXmlElement* branch = ChosenBranch(element)) {
                EvaluateProperties(*branch, depth + 1);
            }
        } else if (IsElement(element, "Import") && Holds(element.Attribute("Condition")) && Import(element) != nullptr) {
            // Import returned a root, so it has entered this element in m_importOf and at() finds
            // it.
            InFile(*m_importOf.at(&element), depth,
                   [this](const TXmlElement& root, int innerDepth) { EvaluateProperties(root, innerDepth); });
        }
    }
}

// Conditions of groups and Choose branches are tested again, now with the final properties, so
// another branch may win than in the first pass. An Import there that the first pass did not reach
// has no entry in m_importOf and is passed over.
void TMsBuildEvaluator::EvaluateItems(const TXmlElement& parent, int depth)
{
    for (const auto& child : parent.children) {
        const TXmlElement& element = *child;
        if (IsElement(element, "ItemGroup")) {
            if (!Holds(element.Attribute("Condition"))) {
                continue;
            }
            for (const auto& item : element.children) {
                if (!Holds(item->Attribute("Condition"))) {
                    continue;
                }
                TMsBuildItem evaluated;
                evaluated.type = item->name;
                for (const auto& metadata : item->children) {
                    if (Holds(metadata->Attribute("Condition"))) {
                        evaluated.metadata.emplace_back(metadata->name, Expand(BytePath::TrimBlanks(metadata->text)));
                    }
                }
                // Split after the expansion, so a ';' from a property value separates items too:
                // $(Files) holding "a.pas;b.pas" gives two, each with the same type and metadata.
                std::vector<std::string> includes = SplitPathList(Expand(item->Attribute("Include")));
                for (std::size_t i = 0; i < includes.size(); ++i) {
                    evaluated.include = std::move(includes[i]);
                    // The last (mostly the only) one takes the metadata along instead of a copy.
                    if (i + 1 == includes.size()) {
                        m_items.push_back(std::move(evaluated));
                    } else {
                        m_items.push_back(evaluated);
                    }
                }
            }
        } else if (IsElement(element, "Choose") && depth < kMaxNesting) {
            if (const TXmlElement* branch = ChosenBranch(element)) {
                EvaluateItems(*branch, depth + 1);
            }
        } else if (IsElement(element, "Import")) {
            // The files the first pass imported, at the same places.
            if (const auto found = m_importOf.find(&element); found != m_importOf.end()) {
                InFile(*found->second, depth,
                       [this](const TXmlElement& root, int innerDepth) { EvaluateItems(root, innerDepth); });
            }
        }
    }
}

void TMsBuildEvaluator::Evaluate(const TXmlElement& project)
{
    // This pass must come first: it settles the property values and fills m_importOf, and the
    // items need both.
    EvaluateProperties(project, 0);
    EvaluateItems(project, 0);
}
