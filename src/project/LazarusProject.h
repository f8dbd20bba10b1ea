// Reads Lazarus project (.lpi) and package (.lpk) files as the IDE reads them on Linux.
#pragma once

#include "project/LazarusMacros.h"
#include "project/ProjectFile.h"

#include <string>
#include <string_view>
#include <vector>

// Units/Unit* (project) and Files/Item* (package) with Filename, UnitName,
// ComponentName, HasResources and ResourceBaseClass (a unit left out with
// IsPartOfProject="False"). RequiredPackages/RequiredPkgs give requiredPackages and,
// from their DefaultFilename, requiredPackageFiles.
//
// Build modes (ProjectOptions/BuildModes/Item*) are the configurations; the one
// choice.configuration names (case ignored) is read, else the one marked
// Default="True", else the first; chosen says which. A mode without CompilerOptions
// of its own, and a file without modes, reads the top CompilerOptions.
//
// From those CompilerOptions: OtherUnitFiles then SrcPath as searchPaths,
// IncludeFiles as includePaths, -d/-u in CustomOptions as defines (the name only:
// "-dLEVEL=2" defines LEVEL). Macros are expanded with a Linux build's values,
// $(ProjPath) and $(PkgDir) being folder, $(ProjOutDir)/$(PkgOutDir) the unit output
// folder (else the target file's folder, else folder), and the mode's MacroValues
// winning; a path that leans on a macro with no value here is left out, as it names
// a folder of another machine.
TProjectFile ReadLazarusProject(std::string_view xml, std::string_view folder = {},
                                const TProjectChoice& choice = {},
                                const TLazarusEnvironment& environment = InstalledLazarusEnvironment());

// The symbols a command line defines: "-dA -dB=1 -uA" gives {"B"}; quotes group
// ("-d'X Y'" is no symbol and is left out), any other option is skipped.
std::vector<std::string> CustomOptionDefines(std::string_view options);
