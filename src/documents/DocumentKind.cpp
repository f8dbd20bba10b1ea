// Document kind by extension.
#include "documents/DocumentKind.h"

#include "platform/Win1252.h"

#include <array>
#include <span>

// Classifies a path by its name alone: the text from the last dot on is cut out, lower-cased and
// compared with a list of form extensions.
std::string ExtractFileExt(std::string_view path)
{
    // Separators are searched for along with the dot, so "a.b/readme" stops at the slash and
    // yields an empty extension, not ".b/readme".
    const std::size_t dot = path.find_last_of(".\\:/");
    if (dot == std::string_view::npos || path[dot] != '.') {
        return {};
    }
    return std::string(path.substr(dot));
}

TDocumentKind DocumentKindOf(std::string_view path, TFormNames names)
{
    // The classic three first: with fnClassic only they count.
    static constexpr std::array<std::string_view, 6> kFormExtensions = {".dfm", ".nfm", ".frm", ".lfm", ".xfm", ".fmx"};
    const std::size_t count = names == TFormNames::fnEvery ? kFormExtensions.size() : 3;
    const std::string extension = Win1252::LowerCase(ExtractFileExt(path));
    // An empty extension equals no entry, so it ends as plain source.
    for (std::string_view form : std::span(kFormExtensions).first(count)) {
        if (extension == form) {
            return TDocumentKind::dkFormFile;
        }
    }
    return TDocumentKind::dkPlainSource;
}
