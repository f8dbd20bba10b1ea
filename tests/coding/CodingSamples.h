// A small Pascal unit with comments and strings in several languages, for the coding tests.
#pragma once

#include <string>
#include <string_view>

// The unit in UTF-8, its comments and one string in `language`'s words.
std::string PascalUnitIn(std::string_view language);

// Languages the unit is written in: Russian, Ukrainian, Polish, Czech, Chinese
// (simplified and traditional), Japanese, Korean, Greek, Turkish, German.
inline constexpr std::string_view kSampleLanguages[] = {"ru", "uk", "pl", "cs", "zh", "zh-tw", "ja", "ko", "el",
                                                         "tr", "de"};
