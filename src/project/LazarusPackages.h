// Finds the Lazarus packages (.lpk) a project requires and the folders their units are in.
#pragma once

#include "project/LazarusMacros.h"
#include "project/ProjectFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A package is found by its file name (LCL is lcl.lpk, case ignored) in the roots,
// in their order, each walked once on first need: until kMaxFiles of the files the
// walk lists (sources, forms, projects) are seen per root, kMaxDepth folders deep,
// hidden and ignored folders left out, no link to a folder followed; a Lazarus
// installation is about half the cap. A root that cannot be read gives nothing.
class TLazarusPackageIndex {
public:
    static constexpr std::size_t kMaxFiles = 100000;
    static constexpr int kMaxDepth = 10;

    explicit TLazarusPackageIndex(std::vector<std::string> roots) : m_roots(std::move(roots)) {}
    TLazarusPackageIndex(const TLazarusPackageIndex&) = delete;
    TLazarusPackageIndex& operator=(const TLazarusPackageIndex&) = delete;

    std::optional<std::string> Find(std::string_view packageName);

private:
    void Index();

    std::vector<std::string> m_roots;
    bool m_indexed = false;
    std::unordered_map<std::string, std::string> m_packages; // lower-cased name to .lpk path
};

// The folders a project's required packages add to its unit path, in the order
// found: each package's folder, then its OtherUnitFiles and SrcPath expanded with
// its own $(PkgDir). A package is the file its requirement suggests when that
// exists (relative to the requirer's folder), else the index's.
// Requirements of packages are followed breadth first, each
// package once (a package that requires itself or its requirer adds nothing more),
// at most kMaxPackages of them; self names the package being read, if it is one.
// Packages not found, or that cannot be read or are larger than kMaxPackageFileSize,
// are left out.
inline constexpr std::size_t kMaxPackages = 64;
inline constexpr std::size_t kMaxPackageFileSize = 8u << 20;
std::vector<std::string> RequiredPackageFolders(const TProjectFile& project, std::string_view projectFolder,
                                                std::string_view self, TLazarusPackageIndex& index,
                                                const TLazarusEnvironment& environment);
