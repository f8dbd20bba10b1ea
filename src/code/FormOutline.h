// A form file's objects as a structure, so the structure panel shows a form as it shows a unit.
#pragma once

#include "code/UnitOutline.h"

#include <string_view>

// One component entry per object of the text form, children below their parent, named
// by the object's name (or its class when it has none) with the class as its type. The
// range runs from the header to the object's "end"; the name is what a jump selects.
// Never fails: what the form reader could not read is left out.
TUnitOutline ReadFormOutline(std::string_view textForm);
