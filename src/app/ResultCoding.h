// The coding a search result's lines are shown in: the one a document window would show its file in.
#pragma once

#include "coding/CodingChoice.h"
#include "grep/FileGrep.h"

// `choice` is the window's for that file (its own, else the default). A coding is taken
// as it is; Automatisch detects as the window does, from the file's first bytes (for a
// binary form, from its text, which is what the window reads), and, when they decide
// nothing, takes UTF-8 if every line the result holds is UTF-8 and one has a character
// of several bytes (the window looks at every line; the list has only these). UTF-16
// gives Windows-1252: the search split its lines on single bytes, as the list shows them.
TTextCoding ResultCoding(const TGrepFileResult& file, TCodingChoice choice);
