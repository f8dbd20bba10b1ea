// Reads a .dpr, .dpk or .lpr: the units of its uses and contains clauses, a package's requires.
#pragma once

#include "project/ProjectFile.h"

#include <string_view>

// Through the Pascal scanner's tokens, so a name inside a comment, string or
// directive is never taken for a unit. Entries: Name, Dotted.Name, Name in 'path',
// each optionally followed by a {FormName} or {FormName: TType} comment. The
// requires clause of a package names packages, not units: they go to
// requiredPackages (Name or Dotted.Name; a fault in the list ends it); reading
// stops at the main block's begin. {$I file} directives are collected as includes.
// Truncated text gives what was read.
TProjectFile ReadPascalProject(std::string_view source);
