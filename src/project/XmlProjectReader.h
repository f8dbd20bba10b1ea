// Reads the XML project files: MSBuild's .dproj and Lazarus's .lpi and .lpk.
#pragma once

#include "project/ProjectFile.h"

#include <string_view>

// .dproj: DelphiCompile Include= as the main source, every DCCReference Include= of a
// Pascal file with its <Form> child, and DCC_UnitSearchPath from the first
// PropertyGroup that sets it. $(MSBuildProjectDirectory) becomes projectFolder;
// every other $(…) is left as written.
TProjectFile ReadDelphiProject(std::string_view xml, std::string_view projectFolder, const TProjectChoice& choice = {});

// .lpi/.lpk: Units/Unit* (project) and Files/Item* (package) with Filename,
// UnitName, ComponentName, HasResources and ResourceBaseClass (a unit left out
// with IsPartOfProject="False"), and OtherUnitFiles and IncludeFiles from the first
// CompilerOptions/SearchPaths. Macros such as $(ProjOutDir) are left as written.
TProjectFile ReadLazarusProject(std::string_view xml, const TProjectChoice& choice = {});
