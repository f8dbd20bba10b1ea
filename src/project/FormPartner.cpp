// Unit and form partners, beside each other or through the resource directive.
#include "project/FormPartner.h"

#include "project/PascalTokenWalk.h"
#include "project/ProjectEntry.h"
#include "project/ProjectFile.h"
#include "walk/BytePath.h"

#include <array>
#include <string_view>

namespace {

// Finds the file that belongs with a unit or a form. A form file leads to a unit of the same name;
// for another file the resource directive is tried first, then a form of the same name. Both name
// searches go through Beside, which tries the extensions in array order, so the order of these two
// arrays is the order of preference.
constexpr std::array<std::string_view, 6> kFormExtensions = {".dfm", ".lfm", ".xfm", ".fmx", ".nfm", ".frm"};
constexpr std::array<std::string_view, 2> kUnitExtensions = {".pas", ".pp"};

template <std::size_t N>
std::optional<std::string> Beside(const std::string& path, const std::array<std::string_view, N>& extensions,
                                  TDirectoryCache& cache)
{
    const std::string folder = BytePath::DirName(path);
    const std::string stem(BytePath::Stem(path));
    for (const std::string_view extension : extensions) {
        if (auto found = cache.ResolveFile(BytePath::Join(folder, stem + std::string(extension)))) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::string FormDirectiveOf(std::string_view unitSource)
{
    std::string form;
    WalkPascalTokens(unitSource, [&form](TPasTokenKind kind, std::string_view text) {
        if (kind != TPasTokenKind::tkDirective) {
            return true;
        }
        const TPascalDirective directive = SplitDirective(text);
        // Resource directives that name no form file, such as {$R *.res}, are passed over; the
        // first that does ends the walk.
        if ((directive.name == "R" || directive.name == "RESOURCE") && IsFormFileName(directive.argument)) {
            form = directive.argument;
            return false;
        }
        return true;
    });
    return form;
}

std::optional<std::string> FindFormPartner(const std::string& path, TDirectoryCache& cache)
{
    if (IsFormFileName(BytePath::BaseName(path))) {
        return Beside(path, kUnitExtensions, cache);
    }
    std::string named;
    // A failed read leaves the name empty, so control falls through to the search by name.
    try {
        named = FormDirectiveOf(ReadWholeFile(path));
    } catch (const std::exception&) {
        // Unreadable: the name beside it is all there is to go by.
    }
    if (!named.empty()) {
        const std::string stem(BytePath::Stem(path));
        std::string file = BytePath::ToSlashes(named);
        // The star stands for the unit's stem: "*.dfm" in Main.pas becomes "Main.dfm".
        if (file.front() == '*') {
            file = stem + file.substr(1);
        }
        // The name is relative to the unit's folder. If it resolves to no regular file, the search
        // by name below still runs.
        if (auto found = cache.ResolveFile(BytePath::Join(BytePath::DirName(path), file))) {
            return found;
        }
    }
    return Beside(path, kFormExtensions, cache);
}

std::optional<std::string> FindFormPartner(const std::string& path)
{
    TDirectoryCache cache;
    return FindFormPartner(path, cache);
}
