// Reads Delphi's MSBuild files: a .dproj project and a .groupproj project group.
#pragma once

#include "project/ProjectFile.h"

#include <string>
#include <string_view>

// .dproj, evaluated as msbuild would on Windows (TMsBuildEvaluator): Config and Platform
// are the choice's where it names them (global properties the project cannot change),
// else the project's own defaults; $(BDS) and other environment variables are empty
// unless set here. From the evaluated properties: DCC_UnitSearchPath into searchPaths,
// DCC_IncludePath into includePaths, DCC_Define into defines and DCC_Namespace into
// namespaces, in order, each once (a path rooted the Windows way, "\lib" or "C:\lib",
// names a place on the machine that built it, usually under an unset $(BDS), and is
// left out). The main source is the first DelphiCompile item (else $(MainSource)); a
// .dpr or .dpk is read from the disk with ReadPascalProject and its units, includes and
// required packages are the project's, paths taken to the project's folder. DCCReference
// items add their <Form> to a unit of the same name, and units the main source does not
// name; a .dcp among them is a required package. Configurations are the
// BuildConfiguration items (but Base), platforms the ones <Platforms> in
// ProjectExtensions enables; without those, the defaults the project gives Config and
// Platform and the values its conditions compare them with. chosen is what Config and
// Platform came out as.
TProjectFile ReadDelphiProject(std::string_view xml, const std::string& projectPath, const TProjectChoice& choice = {});

// .groupproj: the Projects items' Include into groupProjects, as written, evaluated the same way.
TProjectFile ReadProjectGroup(std::string_view xml, const std::string& projectPath, const TProjectChoice& choice = {});
