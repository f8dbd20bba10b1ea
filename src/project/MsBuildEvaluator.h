// MSBuild's property evaluation, as far as Delphi projects and project groups use it.
#pragma once

#include "project/DirectoryCache.h"
#include "project/XmlDocument.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Whether a path is rooted the Windows way ("\lib", "\\server\share", "C:\lib"): it names a
// place on the machine the project was written on, often under an unset $(BDS).
bool IsWindowsRootedPath(std::string_view path);

// One evaluated item: its type and Include as written in the element, the Include
// expanded (one item per ';'-separated part), and its metadata (child elements) expanded.
struct TMsBuildItem {
    std::string type;
    std::string include;
    std::vector<std::pair<std::string, std::string>> metadata;

    // The metadata's value, the name without regard to case; empty when it is missing.
    std::string_view Metadata(std::string_view name) const;
};

// Evaluates a project the way msbuild does before it builds anything, leaving targets and
// tasks out: first every PropertyGroup in document order, each property expanded when it
// is defined (so a property naming itself gets its earlier value and nothing is expanded
// twice), then every ItemGroup with the final properties. An Import of a file on this
// machine (an option set beside the project, say) is evaluated in place, its
// MSBuildThisFile… and Exists() relative to it; one under a Windows root (an unset
// $(BDS)\Bin\…), with wildcards, or already being imported (a file importing itself) is
// skipped, and at most kMaxImports files of kMaxImportSize, kMaxImportDepth deep, are read.
// Conditions are evaluated on the way (see MsBuildCondition.h). Names of properties,
// items, metadata and functions compare without regard to ASCII case. A property never
// defined is the environment variable of that name (getenv), else empty; a property
// function or item list ($([…]), $(A.Replace(…)), @(…), %(…)) is empty. Nothing here
// throws for what a project says.
//
// Bounded: every value is cut at kMaxValue bytes, and all expansions together produce
// at most kMaxProduced bytes; past that, values come out empty and Truncated() says so.
// Conditions nest at most kMaxNesting deep (deeper ones are false), so the recursion
// is bounded, and everything is linear in its input.
class TMsBuildEvaluator {
public:
    static constexpr std::size_t kMaxValue = 1 << 16;
    static constexpr std::size_t kMaxProduced = 64u << 20;
    static constexpr int kMaxNesting = 64;
    static constexpr std::size_t kMaxImports = 64;
    static constexpr std::size_t kMaxImportDepth = 8;
    static constexpr std::size_t kMaxImportSize = 4u << 20;

    // projectPath is the project file's path (its folder is where relative paths in
    // Exists() start); it sets MSBuildProjectDirectory (without a trailing '/'),
    // MSBuildProjectName, MSBuildProjectFile, MSBuildProjectExtension,
    // MSBuildProjectFullPath, MSBuildThisFile…, MSBuildThisFileDirectory (with '/').
    explicit TMsBuildEvaluator(const std::string& projectPath);
    TMsBuildEvaluator(const TMsBuildEvaluator&) = delete;
    TMsBuildEvaluator& operator=(const TMsBuildEvaluator&) = delete;

    // A global property, as msbuild -p: sets it and keeps the project from changing it.
    void SetGlobal(std::string_view name, std::string value);
    // A property the project sets (ignored for a global one); value is expanded first.
    void Define(std::string_view name, std::string_view value);
    // The property's current value.
    std::string Get(std::string_view name) const;
    // The text with every $(Name) replaced by the property's value; in a condition, where
    // they stand for items, @(…) and %(…) become empty too.
    std::string Expand(std::string_view text, bool inCondition = false);
    // Where the ')' closing the '(' at open is, quoted text and nested parentheses
    // skipped; npos when there is none.
    static std::size_t ClosingParen(std::string_view text, std::size_t open);
    // Whether a Condition attribute holds; an empty condition does.
    bool Holds(std::string_view condition);

    // Both passes over the project's root element. Items come out in document order.
    void Evaluate(const TXmlElement& project);
    const std::vector<TMsBuildItem>& Items() const { return m_items; }

    // What the conditions compared a property with, in order of first appearance:
    // for '$(Config)'=='Debug', "Debug" under "config". Lower-cased name.
    const std::vector<std::string>& ComparedValues(std::string_view name) const;
    void NoteComparison(std::string_view propertyName, std::string_view value);

    // Whether an Exists() argument names a file or folder, relative to the project's folder.
    bool PathExists(std::string_view path);

    // Whether a bound cut something off.
    bool Truncated() const { return m_truncated; }

private:
    struct TProperty {
        std::string value;
        bool global = false;
    };
    struct TImport {
        std::string path;
        TXmlDocument document;
    };
    // Sets MSBuildThisFile… and the folder Exists() starts in to the file's.
    void EnterFile(const std::string& path);
    // The root of the file the Import element names, read now; none when it is skipped.
    const TXmlElement* Import(const TXmlElement& import);
    // Runs a pass over an imported file's root as the current file.
    template <typename TPass>
    void InFile(const TImport& import, int depth, TPass pass);
    // A Choose's first When that holds, else its Otherwise; none when neither.
    const TXmlElement* ChosenBranch(const TXmlElement& choose);
    void EvaluateProperties(const TXmlElement& group, int depth);
    void EvaluateItems(const TXmlElement& group, int depth);
    void Append(std::string& out, std::string_view text);
    // Get without the copy, so a value past the budget costs nothing; valid until the next Define.
    std::string_view Value(std::string_view name) const;

    std::string m_folder;
    std::unordered_map<std::string, TProperty> m_properties; // by lower-cased name
    std::unordered_map<std::string, std::vector<std::string>> m_compared;
    std::vector<TMsBuildItem> m_items;
    std::vector<std::unique_ptr<TImport>> m_imports;
    std::unordered_map<const TXmlElement*, const TImport*> m_importOf;
    std::vector<std::string> m_open; // the project, then the files being imported into it
    std::unordered_set<std::string> m_seen; // every file read, the project too
    TDirectoryCache m_cache;
    std::size_t m_produced = 0;
    bool m_truncated = false;
};
