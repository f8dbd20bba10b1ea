// Which kind of document a path names, decided by its extension alone.
#pragma once

#include <string>
#include <string_view>

enum class TDocumentKind { dkPlainSource, dkFormFile };

// The part of the path from its last "." to the end, dot included, when no
// "\", ":" or "/" follows that dot; otherwise empty.
std::string ExtractFileExt(std::string_view path);

// Which names are form files: the classic ".dfm", ".nfm" and ".frm", or those and the
// Lazarus (".lfm"), CLX (".xfm") and FireMonkey (".fmx") ones too, which a reader may ask for.
enum class TFormNames { fnClassic, fnEvery };

// A form file when the lower-cased extension is one of those names.
TDocumentKind DocumentKindOf(std::string_view path, TFormNames names = TFormNames::fnClassic);
