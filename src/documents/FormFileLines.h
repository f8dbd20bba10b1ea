// Loading a form file's text form into a Line list.
#pragma once

#include <string>

class TLineList;

// Replaces lines with the text form of the form file. Returns 0 on success; on
// failure lines stay empty and the result is the negative system error code for
// an input/output error, else -1. wasText tells whether the file was text already.
int LoadFormFileLines(const std::string& fileName, TLineList& lines, bool& wasText);
// The same for a caller that needs neither the result nor the flag: a failure leaves lines empty.
void LoadFormFileLines(const std::string& fileName, TLineList& lines);
