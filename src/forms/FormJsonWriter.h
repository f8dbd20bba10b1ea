// The object tree of a form file as JSON, for scripts and tests.
#pragma once

#include "forms/FormFile.h"

#include <string>

// {"binary":…, "dialect":"vcl|fmx|lcl", "messages":[…], "root":OBJECT} where an OBJECT is
// {"name","class","kind":"object|inherited|inline",["index"],"line","properties":[{"name","type","value"}],
// "children":[OBJECT…]} and a value's type is integer, float, string, ident, set, list, binary or
// collection (items: {["index"],"properties":[…]}). Deterministic; deep trees are written without recursion.
std::string WriteFormJson(const TFormFile& file);
