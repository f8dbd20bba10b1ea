// Finds the file of a unit name, the way "go to declaration" and find in files need it.
#pragma once

#include "project/DirectoryCache.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TProjectModel;

inline constexpr std::string_view kFreePascalSources = "/usr/share/fpcsrc";

// Looks in this order and takes the first hit:
//   1. the units the project names with a path (uses X in 'x.pas'),
//   2. the project's folder and its search folders, in their order,
//   3. the folder of the file that asks,
//   4. the units of the opened folder tree (first in the panel's order),
//   5. the Free Pascal sources when installed: every .pas/.pp below the root, indexed
//      once on first need, a file in a linux or unix folder winning over the other
//      targets' files of the same name.
// With unit scope prefixes (a project's namespaces, Vcl;System), a name is tried as
// written through steps 1 to 4, then with each prefix in order (Forms, then Vcl.Forms,
// then System.Forms), and only then in the Free Pascal sources, in the same order.
// A group's members give their units, folders and prefixes in the group's order.
// Names match without regard to ASCII case, dotted names included: System.SysUtils
// is System.SysUtils.pas or .pp and never plain SysUtils.pas. Only .pas and .pp are
// units. A name that is no (dotted) identifier resolves to nothing.
//
// Keeps its own copy of what it needs from the model. Thread-safe: Resolve may be
// called from several threads at once (a lock guards the folder cache and the lazy
// index).
class TUnitResolver {
public:
    explicit TUnitResolver(std::string freePascalSources = std::string(kFreePascalSources))
        : m_freePascalSources(std::move(freePascalSources))
    {
    }
    TUnitResolver(const TUnitResolver&) = delete;
    TUnitResolver& operator=(const TUnitResolver&) = delete;

    // Takes the project's units and folders, or a folder's files; replaces what was set.
    void SetModel(const TProjectModel& model);

    std::optional<std::string> Resolve(std::string_view unitName, const std::string& fromFile = {});

    // The file of {$I name} in fromFile, as the compiler's include path would find it:
    //   1. beside the asking file (a folder in the name is taken as written),
    //   2. in the project's folder and search folders,
    //   3. in the opened folder tree (first in the panel's order),
    //   4. in the Free Pascal sources: of several files of that name, the one whose
    //      folder shares the most with the asking file's, this machine's target
    //      (linux, unix), then objpas and inc winning a tie.
    // A name without an extension is tried as written, then with .inc, .pas and .pp.
    // The file name's case is ignored.
    std::optional<std::string> ResolveInclude(std::string_view name, const std::string& fromFile);

    static bool IsUnitName(std::string_view name);

private:
    void AddProject(const TProjectModel& model);
    // Steps 1 to 4 for one spelling of the name.
    std::optional<std::string> InProject(std::string_view unitName, const std::string& key, const std::string& fromFile);
    std::optional<std::string> InFolder(const std::string& folder, std::string_view unitName);
    std::optional<std::string> IncludeInFolder(const std::string& folder, const std::vector<std::string>& names);
    void IndexFreePascalSources();

    std::mutex m_lock;
    std::unordered_map<std::string, std::string> m_explicit; // lower-cased name to path
    std::vector<std::string> m_searchFolders;
    std::vector<std::string> m_namespaces;
    std::unordered_map<std::string, std::string> m_tree; // lower-cased name to path
    std::unordered_map<std::string, std::string> m_treeIncludes; // lower-cased file name to path
    const std::string m_freePascalSources;
    bool m_freePascalIndexed = false;
    std::unordered_map<std::string, std::string> m_freePascal; // lower-cased name to path
    std::unordered_multimap<std::string, std::string> m_freePascalFiles; // lower-cased file name to paths
    TDirectoryCache m_cache;
};
