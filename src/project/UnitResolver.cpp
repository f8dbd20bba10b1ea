// Unit name to file, through the project, the asking unit's folder, the tree and the FPC sources.
#include "project/UnitResolver.h"

#include "project/FolderWalk.h"
#include "project/ProjectModel.h"
#include "project/ProjectPath.h"

#include <cctype>

namespace {

bool IsUnitFile(std::string_view path) { return FileEntryKind(path) == TProjectEntryKind::pekUnit; }

// Which of two Free Pascal files of one name the resolver takes: this machine's target first.
int TargetRank(std::string_view path)
{
    if (path.find("/linux/") != std::string_view::npos) {
        return 0;
    }
    if (path.find("/unix/") != std::string_view::npos) {
        return 1;
    }
    return 2;
}

} // namespace

bool TUnitResolver::IsUnitName(std::string_view name)
{
    bool partStart = true;
    for (const char c : name) {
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
    return !partStart;
}

void TUnitResolver::SetModel(const TProjectModel& model)
{
    const std::lock_guard guard(m_lock);
    m_explicit.clear();
    m_tree.clear();
    for (const auto& [name, path] : model.ExplicitUnits()) {
        m_explicit.try_emplace(ProjectPath::AsciiLower(name), path);
    }
    m_searchFolders = model.SearchFolders();
    if (!model.IsProject()) {
        for (const TProjectEntry& entry : model.Entries()) {
            if (entry.kind == TProjectEntryKind::pekUnit) {
                m_tree.try_emplace(ProjectPath::AsciiLower(ProjectPath::Stem(entry.path)), entry.path);
            }
        }
    }
}

std::optional<std::string> TUnitResolver::InFolder(const std::string& folder, std::string_view unitName)
{
    for (const std::string_view extension : {".pas", ".pp"}) {
        const std::string name = std::string(unitName) + std::string(extension);
        if (auto found = m_cache.FindInFolder(folder, name)) {
            const std::string path = ProjectPath::Join(folder, *found);
            if (IsRegularFile(path)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

void TUnitResolver::IndexFreePascalSources()
{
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
                if (file.kind != TProjectEntryKind::pekUnit) {
                    continue;
                }
                std::string path = ProjectPath::Join(m_freePascalSources, file.path);
                auto [slot, added] = m_freePascal.try_emplace(ProjectPath::AsciiLower(ProjectPath::Stem(file.path)), path);
                if (!added && TargetRank(path) < TargetRank(slot->second)) {
                    slot->second = std::move(path);
                }
            }
        });
    } catch (const std::exception&) {
        // Unreadable sources are as good as none.
    }
}

std::optional<std::string> TUnitResolver::Resolve(std::string_view unitName, const std::string& fromFile)
{
    if (!IsUnitName(unitName)) {
        return std::nullopt;
    }
    const std::string key = ProjectPath::AsciiLower(unitName);
    const std::lock_guard guard(m_lock);
    if (const auto found = m_explicit.find(key); found != m_explicit.end() && IsUnitFile(found->second)) {
        return found->second;
    }
    for (const std::string& folder : m_searchFolders) {
        if (auto found = InFolder(folder, unitName)) {
            return found;
        }
    }
    if (!fromFile.empty()) {
        const std::string folder = ProjectPath::DirName(fromFile);
        if (auto found = InFolder(folder.empty() ? "." : folder, unitName)) {
            return found;
        }
    }
    if (const auto found = m_tree.find(key); found != m_tree.end()) {
        return found->second;
    }
    if (!m_freePascalIndexed) {
        IndexFreePascalSources();
    }
    if (const auto found = m_freePascal.find(key); found != m_freePascal.end()) {
        return found->second;
    }
    return std::nullopt;
}
