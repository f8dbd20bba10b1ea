// Reads MSBuild's .dproj project files.
#pragma once

#include "project/ProjectFile.h"

#include <string_view>

// .dproj: DelphiCompile Include= as the main source, every DCCReference Include= of a
// Pascal file with its <Form> child, and DCC_UnitSearchPath from the first
// PropertyGroup that sets it. $(MSBuildProjectDirectory) becomes projectFolder;
// every other $(…) is left as written.
TProjectFile ReadDelphiProject(std::string_view xml, std::string_view projectFolder, const TProjectChoice& choice = {});
