// Unit name to file, through the project, the asking unit's folder, the tree and the FPC sources.
#include "project/UnitResolver.h"

#include "project/ProjectModel.h"
#include "walk/BytePath.h"
#include "walk/FolderWalk.h"

#include <algorithm>
#include <cctype>

namespace {

// Turns a unit or include name into a path by trying wider and wider sources and returning the
// first hit. SetModel flattens a project and its members into maps and ordered lists. Resolve and
// ResolveInclude read those, probe folders through the shared directory cache, and fall back to an
// index of the Free Pascal sources built at first need. These three take m_lock themselves, so the
// private helpers run with it held and must not lock it again. Map keys are ASCII lower case, so a
// lookup has to fold its key the same way.
bool IsUnitFile(std::string_view path) { return FileEntryKind(path) == TProjectEntryKind::pekUnit; }

// Which of two Free Pascal files of one name the resolver takes: this machine's target first.
int TargetRank(std::string_view path)
{
    // The slashes on both sides make only whole folder names count. Linux is tested first, so a
    // path holding both folders ranks 0, not 1.
    if (path.find("/linux/") != std::string_view::npos) {
        return 0;
    }
    if (path.find("/unix/") != std::string_view::npos) {
        return 1;
    }
    return 2;
}

// An include's rank among files of one name when they share as much with the asking file.
int IncludeRank(std::string_view path)
{
    const int target = TargetRank(path);
    // A target folder decides alone; only paths without one are split further, into shared folders
    // (2) and the rest (3).
    if (target < 2) {
        return target;
    }
    return path.find("/objpas/") != std::string_view::npos || path.find("/inc/") != std::string_view::npos ? 2 : 3;
}

// How many leading folders two paths share.
std::size_t SharedFolders(std::string_view a, std::string_view b)
{
    std::size_t shared = 0;
    // Slashes inside the common prefix are counted, so a half-matching folder name adds nothing:
    // /a/bc/x and /a/bd/y part at c and d and share 2.
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        shared += a[i] == '/' ? 1 : 0;
    }
    return shared;
}

// The names {$I name} may stand for.
std::vector<std::string> IncludeNames(std::string_view name)
{
    std::vector<std::string> names{std::string(name)};
    // The name as written stays first, so an exact file beats a guessed extension: "defs" gives
    // defs, defs.inc, defs.pas, defs.pp, while "defs.inc" gives only itself.
    if (BytePath::LowerExtension(name).empty()) {
        for (const std::string_view extension : {".inc", ".pas", ".pp"}) {
            names.push_back(std::string(name) + std::string(extension));
        }
    }
    return names;
}

} // namespace

bool TUnitResolver::IsUnitName(std::string_view name)
{
    // True at the start of each dotted part, where a digit or another dot is refused.
    // "System.SysUtils" passes; "2D", ".A" and "A..B" fail.
    bool partStart = true;
    for (const char c : name) {
        // std::isalpha and std::isdigit are undefined for negative values, which bytes above 127
        // give where char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (c == '.') {
            if (partStart) {
                return false;
            }
            partStart = true;
        } else if (std::isalpha(u) != 0 || c == '_' || (!partStart && std::isdigit(u) != 0)) {
            partStart = false;
        } else {
            return false;
        }
    }
    // Still being at a part's start here means an empty name or a trailing dot.
    return !partStart;
}

void TUnitResolver::SetModel(const TProjectModel& model)
{
    const std::lock_guard guard(m_lock);
    // Only what comes from the model is cleared. The Free Pascal index depends on the constant
    // root alone and stays valid across models.
    m_explicit.clear();
    m_tree.clear();
    m_treeIncludes.clear();
    m_searchFolders.clear();
    m_namespaces.clear();
    // The model goes in before its members, and AddProject never overwrites an entry, so the
    // earlier one wins a clash.
    AddProject(model);
    for (const TProjectModel& member : model.Members()) {
        AddProject(member);
    }
}

void TUnitResolver::AddProject(const TProjectModel& model)
{
    for (const auto& [name, path] : model.ExplicitUnits()) {
        m_explicit.try_emplace(BytePath::AsciiLower(name), path);
    }
    for (const std::string& folder : model.SearchFolders()) {
        // Duplicates are dropped at their later place, because the list's order is the search
        // order.
        if (std::find(m_searchFolders.begin(), m_searchFolders.end(), folder) == m_searchFolders.end()) {
            m_searchFolders.push_back(folder);
        }
    }
    for (const std::string& prefix : model.Namespaces()) {
        if (IsUnitName(prefix) && std::find(m_namespaces.begin(), m_namespaces.end(), prefix) == m_namespaces.end()) {
            m_namespaces.push_back(prefix);
        }
    }
    if (!model.IsProject()) {
        for (const TProjectEntry& entry : model.Entries()) {
            if (entry.kind == TProjectEntryKind::pekUnit) {
                m_tree.try_emplace(BytePath::AsciiLower(BytePath::Stem(entry.path)), entry.path);
            }
            if (entry.kind == TProjectEntryKind::pekUnit || entry.kind == TProjectEntryKind::pekInclude) {
                m_treeIncludes.try_emplace(BytePath::AsciiLower(BytePath::BaseName(entry.path)), entry.path);
            }
        }
    }
}

std::optional<std::string> TUnitResolver::InFolder(const std::string& folder, std::string_view unitName)
{
    for (const std::string_view extension : {".pas", ".pp"}) {
        const std::string name = std::string(unitName) + std::string(extension);
        if (auto found = m_cache.FindInFolder(folder, name)) {
            const std::string path = BytePath::Join(folder, *found);
            // A folder that happens to be called x.pas is passed over, and the search goes on to
            // x.pp.
            if (IsRegularFile(path)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

void TUnitResolver::IndexFreePascalSources()
{
    // Set before the walk, so a missing or failing source tree is not tried again on every lookup.
    m_freePascalIndexed = true;
    if (!IsFolder(m_freePascalSources)) {
        return;
    }
    TFolderWalkOptions options;
    options.gitIgnore = false;
    TFolderWalk walk(options);
    try {
        walk.Run(m_freePascalSources, [this](std::span<const TFolderFile> files) {
            for (const TFolderFile& file : files) {
                if (file.kind != TProjectEntryKind::pekUnit && file.kind != TProjectEntryKind::pekInclude) {
                    continue;
                }
                std::string path = BytePath::Join(m_freePascalSources, file.path);
                // Every file of the name is kept for ResolveInclude to choose from. This copies
                // path, so it must come before the move below.
                m_freePascalFiles.emplace(BytePath::AsciiLower(BytePath::BaseName(file.path)), path);
                if (file.kind != TProjectEntryKind::pekUnit) {
                    continue;
                }
                auto [slot, added] = m_freePascal.try_emplace(BytePath::AsciiLower(BytePath::Stem(file.path)), path);
                // Only a strictly better target replaces the slot: a unix file (1) ousts one from
                // win (2), but a second unix file does not oust the first.
                if (!added && TargetRank(path) < TargetRank(slot->second)) {
                    slot->second = std::move(path);
                }
            }
        });
    } catch (const std::exception&) {
        // Unreadable sources are as good as none.
    }
}

std::optional<std::string> TUnitResolver::InProject(std::string_view unitName, const std::string& key,
                                                     const std::string& fromFile)
{
    // An explicit path of another kind is ignored, and the name goes on to the folders.
    if (const auto found = m_explicit.find(key); found != m_explicit.end() && IsUnitFile(found->second)) {
        return found->second;
    }
    for (const std::string& folder : m_searchFolders) {
        if (auto found = InFolder(folder, unitName)) {
            return found;
        }
    }
    if (!fromFile.empty()) {
        const std::string folder = BytePath::DirName(fromFile);
        // A bare file name has no folder part, so the current folder stands in for it.
        if (auto found = InFolder(folder.empty() ? "." : folder, unitName)) {
            return found;
        }
    }
    if (const auto found = m_tree.find(key); found != m_tree.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<std::string> TUnitResolver::Resolve(std::string_view unitName, const std::string& fromFile)
{
    // Rejecting non-identifiers also keeps slashes out of the file names InFolder builds, so a
    // unit name cannot lead to another folder.
    if (!IsUnitName(unitName)) {
        return std::nullopt;
    }
    const std::lock_guard guard(m_lock);
    std::vector<std::string> spellings{std::string(unitName)};
    for (const std::string& prefix : m_namespaces) {
        spellings.push_back(prefix + '.' + std::string(unitName));
    }
    // All spellings go through the project before the Free Pascal index sees one, so for Forms
    // with prefix Vcl, a project's Vcl.Forms beats a Free Pascal Forms.
    for (const std::string& spelling : spellings) {
        if (auto found = InProject(spelling, BytePath::AsciiLower(spelling), fromFile)) {
            return found;
        }
    }
    if (!m_freePascalIndexed) {
        IndexFreePascalSources();
    }
    for (const std::string& spelling : spellings) {
        if (const auto found = m_freePascal.find(BytePath::AsciiLower(spelling)); found != m_freePascal.end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TUnitResolver::IncludeInFolder(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        // "sub/x.inc": the folders as written, the file name's case ignored.
        const std::string full = BytePath::Join(folder, name);
        // Split only after joining, so that a folder inside the include's name becomes part of the
        // folder to search.
        const std::string in = BytePath::DirName(full);
        if (auto found = m_cache.FindInFolder(in.empty() ? "." : in, BytePath::BaseName(full))) {
            const std::string path = BytePath::Join(in, *found);
            if (IsRegularFile(path)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> TUnitResolver::ResolveInclude(std::string_view name, const std::string& fromFile)
{
    if (name.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> names = IncludeNames(name);
    const std::lock_guard guard(m_lock);
    if (!fromFile.empty()) {
        const std::string folder = BytePath::DirName(fromFile);
        // Every spelling is tried in one folder before the next folder: defs.pp beside the asking
        // file beats defs.inc in a search folder.
        if (auto found = IncludeInFolder(folder.empty() ? "." : folder, names)) {
            return found;
        }
    }
    for (const std::string& folder : m_searchFolders) {
        if (auto found = IncludeInFolder(folder, names)) {
            return found;
        }
    }
    // The tree and the index know files by name alone.
    std::vector<std::string> leaves;
    for (const std::string& candidate : names) {
        // Equal sizes mean there is no folder part. A name such as sub/x.inc is left out, as
        // matching its last part alone could return a file from a different folder.
        if (BytePath::BaseName(candidate).size() == candidate.size()) {
            leaves.push_back(BytePath::AsciiLower(candidate));
        }
    }
    for (const std::string& leaf : leaves) {
        if (const auto found = m_treeIncludes.find(leaf); found != m_treeIncludes.end()) {
            return found->second;
        }
    }
    if (!m_freePascalIndexed) {
        IndexFreePascalSources();
    }
    for (const std::string& leaf : leaves) {
        const auto [first, last] = m_freePascalFiles.equal_range(leaf);
        const std::string* best = nullptr;
        for (auto it = first; it != last; ++it) {
            if (best == nullptr) {
                best = &it->second;
                continue;
            }
            // For a file in /fpc/rtl/unix/, a candidate in that folder shares 4 slashes and one in
            // /fpc/rtl/win/ shares 3, so the first wins before any rank is compared. With an empty
            // fromFile all share 0 and the rank decides.
            const std::size_t shared = SharedFolders(it->second, fromFile);
            const std::size_t bestShared = SharedFolders(*best, fromFile);
            // Paths compared last, so the choice never depends on the walk's order.
            if (shared > bestShared ||
                (shared == bestShared && (IncludeRank(it->second) < IncludeRank(*best) ||
                                          (IncludeRank(it->second) == IncludeRank(*best) && it->second < *best)))) {
                best = &it->second;
            }
        }
        // A hit for an earlier spelling ends the search, however well a later spelling's files
        // would fit.
        if (best != nullptr) {
            return *best;
        }
    }
    return std::nullopt;
}
