// Which kind of document a path names, decided by its extension alone.
#pragma once

#include <string>
#include <string_view>

enum class TDocumentKind { dkPlainSource, dkFormFile };

// The part of the path from its last "." to the end, dot included, when no
// "\", ":" or "/" follows that dot; otherwise empty.
std::string ExtractFileExt(std::string_view path);

// A form file when the lower-cased extension is ".dfm", ".nfm", ".frm", ".lfm" (Lazarus),
// ".xfm" (CLX) or ".fmx" (FireMonkey).
TDocumentKind DocumentKindOf(std::string_view path);
