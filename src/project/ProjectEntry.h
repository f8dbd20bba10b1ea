// One file of a code base as the project panel lists it.
#pragma once

#include "walk/FileKind.h"

#include <string>

struct TProjectEntry {
    TProjectEntryKind kind = TProjectEntryKind::pekUnit;
    std::string unit; // the unit (or form, project) name; the file's stem when nothing better is known
    std::string path; // bytes, '/'-separated
};
