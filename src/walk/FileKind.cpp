// Entry kinds and the file extensions that give them.
#include "walk/FileKind.h"

#include "walk/BytePath.h"

#include <array>
#include <utility>

namespace {

using TExtensionKind = std::pair<std::string_view, TProjectEntryKind>;
// FileEntryKind compares these with the lower-cased end of a name, dot included, so an entry must
// itself be in lower case. The longest, ".groupproj", has exactly the 10 characters that function
// lets through; a longer entry needs a higher limit there. The array's size is written out and has
// to change with the entries.
constexpr std::array<TExtensionKind, 16> kExtensions = {{
    {".pas", TProjectEntryKind::pekUnit},
    {".pp", TProjectEntryKind::pekUnit},
    {".dfm", TProjectEntryKind::pekForm},
    {".nfm", TProjectEntryKind::pekForm},
    {".frm", TProjectEntryKind::pekForm},
    {".lfm", TProjectEntryKind::pekForm},
    {".xfm", TProjectEntryKind::pekForm},
    {".fmx", TProjectEntryKind::pekForm},
    {".dpr", TProjectEntryKind::pekProject},
    {".dpk", TProjectEntryKind::pekProject},
    {".lpr", TProjectEntryKind::pekProject},
    {".lpi", TProjectEntryKind::pekProject},
    {".lpk", TProjectEntryKind::pekProject},
    {".dproj", TProjectEntryKind::pekProject},
    {".groupproj", TProjectEntryKind::pekProject},
    {".inc", TProjectEntryKind::pekInclude},
}};

} // namespace

// Without a default label a compiler can warn when a new kind has no case here.
std::string_view ProjectEntryKindName(TProjectEntryKind kind)
{
    switch (kind) {
    case TProjectEntryKind::pekUnit:
        return "unit";
    case TProjectEntryKind::pekForm:
        return "form";
    case TProjectEntryKind::pekProject:
        return "project";
    case TProjectEntryKind::pekInclude:
        return "include";
    case TProjectEntryKind::pekMissing:
        break;
    }
    return "missing";
}

// Takes everything from the last dot on, even when the dot comes first: ".pas" is a unit here,
// although BytePath::LowerExtension finds no extension in it.
std::optional<TProjectEntryKind> FileEntryKind(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // Extensions are short: anything longer is no match, and is not lower-cased for nothing.
    if (dot == std::string_view::npos || name.size() - dot > 10) {
        return std::nullopt;
    }
    const std::string extension = BytePath::AsciiLower(name.substr(dot));
    for (const auto& [known, kind] : kExtensions) {
        if (extension == known) {
            return kind;
        }
    }
    return std::nullopt;
}

// An empty optional equals no kind, so a name without a listed extension gives false.
bool IsFormFileName(std::string_view name) { return FileEntryKind(name) == TProjectEntryKind::pekForm; }
