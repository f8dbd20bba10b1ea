// The laid-out form as an SVG picture, one consumer of the layout (the viewer's painter is another).
#pragma once

#include "forms/FormFile.h"
#include "forms/FormLayout.h"

#include <string>

// Writes the picture: deterministic (same input, same bytes); every control a <g> with an id made
// from its name (unique, XML-safe), data-class and data-kind attributes, and as its first element a
// <rect> of its bounds; children nested in their parent's group; positions through x/y only.
// Hidden pages are display="none"; controls with Visible = False are dashed and marked data-visible.
std::string WriteFormSvg(const TFormFile& file, const TFormLayout& layout);

// The colour a form value names ("clRed", "$000000FF", FireMonkey "claRed" or "xFFFF0000") as
// "#rrggbb"; empty for clNone, clDefault and what is not a colour.
std::string FormColor(const TFormValue& value);
