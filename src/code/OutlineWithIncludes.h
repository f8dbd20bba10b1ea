// A file's outline together with the outlines of the files it includes, paired across them.
#pragma once

#include "code/DeclarationFinder.h"
#include "code/UnitOutline.h"

#include <string>

class TLineList;

// Reads `lines` (the text of `path`) and every file its {$I …} entries resolve to, each
// listed right below its include entry and one level deeper, with `file` set to its index
// in `files` ([0] is `path`). Declarations and bodies are paired across all of them, so a
// method body in an included file finds its class in the unit. An include is read as
// interface or implementation after the section it stands in. Includes that cannot be
// resolved or read stay plain entries; chains end after a fixed depth, a file that
// includes itself (directly or further down) is not read again, and the number and the
// total size of included files are bounded.
TUnitOutline ReadOutlineWithIncludes(const std::string& path, const TLineList& lines,
                                     const TCodeFileResolver& includes);
