// JSON strings for the commands that print JSON.
#pragma once

#include <string>
#include <string_view>

// A JSON string, quotes included. Names and lines are bytes: a byte that is no UTF-8
// is written as the escape \udcXX (XX the byte), the lone surrogate the viewer uses
// for it, so nothing is lost.
std::string JsonString(std::string_view text);
