// Following a Lazarus project's package requirements to their folders.
#include "project/LazarusPackages.h"

#include "platform/Exceptions.h"
#include "project/DirectoryCache.h"
#include "project/LazarusProject.h"
#include "walk/BytePath.h"
#include "walk/FolderWalk.h"

#include <deque>
#include <span>
#include <stop_token>
#include <unordered_set>
#include <utility>

// Turns package requirements into a list of folders, backed by an index of .lpk files that is
// built on demand. Find fills the index on its first call, and RequiredPackageFolders asks it when
// a requirement suggests no file that exists. Each package opened is parsed by ReadLazarusProject;
// its folder and search paths go to the result and its own requirements to the back of a queue,
// until the queue is empty or kMaxPackages is reached. The index outlives a single call, so
// several projects can share one walk of the roots.
void TLazarusPackageIndex::Index()
{
    // Set before the walk, so roots that give nothing are not walked again at the next Find.
    m_indexed = true;
    for (const std::string& root : m_roots) {
        if (root.empty()) {
            continue;
        }
        // Each root has its own stop source: one that reaches the cap must not stop the walk of
        // the next.
        std::stop_source stop;
        TFolderWalkOptions options;
        options.stop = stop.get_token();
        options.maxDepth = kMaxDepth;
        std::size_t seen = 0;
        TFolderWalk walk(options);
        try {
            walk.Run(root, [&](std::span<const TFolderFile> files) {
                for (const TFolderFile& file : files) {
                    if (BytePath::LowerExtension(file.path) == ".lpk") {
                        // emplace keeps an entry that is already there, so of two packages with
                        // one name the earlier root's wins.
                        m_packages.emplace(BytePath::AsciiLower(BytePath::Stem(file.path)),
                                           BytePath::Join(root, file.path));
                    }
                }
                seen += files.size();
                if (seen >= kMaxFiles) {
                    stop.request_stop();
                }
            });
        } catch (const EInOutError&) {
            // An unreadable root holds no packages.
        }
    }
}

std::optional<std::string> TLazarusPackageIndex::Find(std::string_view packageName)
{
    if (!m_indexed) {
        Index();
    }
    const auto found = m_packages.find(BytePath::AsciiLower(packageName));
    if (found == m_packages.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> RequiredPackageFolders(const TProjectFile& project, std::string_view projectFolder,
                                                std::string_view self, TLazarusPackageIndex& index,
                                                const TLazarusEnvironment& environment)
{
    std::vector<std::string> folders;
    std::unordered_set<std::string> listed;
    const auto add = [&](std::string folder) {
        // The set only answers whether a folder is new; the vector keeps the order in which
        // folders were found.
        if (listed.insert(folder).second) {
            folders.push_back(std::move(folder));
        }
    };
    std::unordered_set<std::string> followed;
    if (!self.empty()) {
        followed.insert(BytePath::AsciiLower(self));
    }
    // Each wanted package with the file its requirer suggests, made absolute.
    std::deque<std::pair<std::string, std::string>> wanted;
    const auto want = [&wanted](const TProjectFile& requirer, std::string_view requirerFolder) {
        for (std::size_t i = 0; i < requirer.requiredPackages.size(); ++i) {
            const std::string_view file =
                i < requirer.requiredPackageFiles.size() ? requirer.requiredPackageFiles[i] : std::string_view();
            wanted.emplace_back(requirer.requiredPackages[i],
                                file.empty() ? std::string()
                                             : BytePath::Normalize(BytePath::Join(requirerFolder, BytePath::ToSlashes(file))));
        }
    };
    want(project, projectFolder);
    std::size_t read = 0;
    while (!wanted.empty() && read < kMaxPackages) {
        // Moved into a pair of its own, because pop_front destroys the front element.
        const auto [name, suggested] = std::move(wanted.front());
        wanted.pop_front();
        // Marked before the lookup, so a package that is not found is not looked for again, and
        // the first requirer's suggested file is the one that counts.
        if (!followed.insert(BytePath::AsciiLower(name)).second) {
            continue;
        }
        const std::optional<std::string> path =
            !suggested.empty() && IsRegularFile(suggested) ? std::optional<std::string>(suggested) : index.Find(name);
        if (!path) {
            continue;
        }
        // Counted before the file is opened: one that fails to open still uses up a place under
        // kMaxPackages.
        ++read;
        std::string text;
        try {
            text = ReadWholeFile(*path, kMaxPackageFileSize);
        } catch (const EFOpenError&) {
            continue;
        }
        const std::string folder = BytePath::Normalize(BytePath::DirName(*path));
        const TProjectFile package = ReadLazarusProject(text, folder, {}, environment);
        add(folder);
        for (const std::string& written : package.searchPaths) {
            add(BytePath::Normalize(BytePath::Join(folder, BytePath::ToSlashes(written))));
        }
        want(package, folder);
    }
    return folders;
}
