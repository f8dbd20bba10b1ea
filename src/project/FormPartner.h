// A unit's form file and a form file's unit: what F12 switches between.
#pragma once

#include "project/DirectoryCache.h"

#include <optional>
#include <string>

// For a form file (.dfm .lfm .xfm .fmx .nfm .frm): the unit of the same name beside
// it (.pas, then .pp). For any other file: the form its {$R *.dfm} / {$R name.lfm}
// directive names (read through the Pascal scanner, so one in a comment does not
// count), else a form of the same name beside it, in the order .dfm .lfm .xfm .fmx
// .nfm .frm. Names match without regard to case where the exact one does not exist.
// nullopt when there is none; a unit that cannot be read falls back to the name
// beside it. Reads at most the unit, never a FIFO or device.
std::optional<std::string> FindFormPartner(const std::string& path, TDirectoryCache& cache);
std::optional<std::string> FindFormPartner(const std::string& path);

// The form a unit names in a {$R} directive, as written ("*" stands for the unit's
// name); empty when it names none.
std::string FormDirectiveOf(std::string_view unitSource);
