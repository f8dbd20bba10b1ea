// Reads Lazarus's XML project files, .lpi and .lpk.
#pragma once

#include "project/ProjectFile.h"

#include <string_view>

// .lpi/.lpk: Units/Unit* (project) and Files/Item* (package) with Filename,
// UnitName, ComponentName, HasResources and ResourceBaseClass (a unit left out
// with IsPartOfProject="False"), and OtherUnitFiles and IncludeFiles from the first
// CompilerOptions/SearchPaths. Macros such as $(ProjOutDir) are left as written.
TProjectFile ReadLazarusProject(std::string_view xml, const TProjectChoice& choice = {});
