// Which files of a code base count, and the kind a file's name gives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// pekMissing: a file a project names that does not exist; its path is where it was looked for.
enum class TProjectEntryKind : std::uint8_t { pekUnit, pekForm, pekProject, pekInclude, pekMissing };

// "unit", "form", "project", "include", "missing".
std::string_view ProjectEntryKindName(TProjectEntryKind kind);

// The kind a file's name gives it in a folder, nullopt for files the panel leaves out.
// Units: .pas .pp; forms: .dfm .nfm .frm .lfm .xfm .fmx; projects: .dpr .dpk .lpr
// and the project files .lpi .lpk .dproj .groupproj; includes: .inc. Case is ignored.
std::optional<TProjectEntryKind> FileEntryKind(std::string_view name);

bool IsFormFileName(std::string_view name);
