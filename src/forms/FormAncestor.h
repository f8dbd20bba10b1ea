// Merging an inherited form with its ancestor's form file from the same folder.
#pragma once

#include "forms/FormModel.h"

#include <string>
#include <string_view>

// When the root of tree is "inherited", looks for its ancestor: the unit beside the form (same name,
// ".pas" or ".pp") declares "TDerived = class(TAncestor)", and the form file in the same folder whose
// root class is TAncestor is the ancestor's form. The merged tree starts from the ancestor's objects;
// an inherited object replaces or adds the properties of the ancestor's object of the same name under
// the same parent, and every other object is added as a new child. Names and classes of the root stay
// the file's own. Returns the ancestor's file name, or "" when nothing was merged (the tree unchanged).
// Ancestors of ancestors are followed a few levels deep; a cycle stops there. `depth` counts the
// ancestors the tree already is below the form opened (0 for that form itself).
std::string MergeAncestor(TFormTree& tree, std::string_view fileName, int depth = 0);

// The ancestor class declared for className in Pascal source, or "" when there is none.
std::string DeclaredAncestor(std::string_view source, std::string_view className);
