// Expanding Lazarus macros with a Linux build's values.
#include "project/LazarusMacros.h"

#include "project/DirectoryCache.h"
#include "walk/BytePath.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <optional>
#include <vector>

namespace {

// Expands $(Name) and $Function(argument) in text, and finds values for some of the names from the
// version folders under a system root. DetectLazarusEnvironment picks the folders, LinuxDefaults
// puts them into a macro table beside fixed Linux target values, and Expand works against that
// table. The work is done by ExpandInto, which calls itself for arguments and for values that hold
// macros, within limits on depth, length and total steps. Whatever could not be filled in is left
// out and reported through leanedOnEmpty.
bool IsVersionName(std::string_view name)
{
    return !name.empty() && std::isdigit(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

// "3.10" after "3.9": numbers compared part by part.
bool VersionLess(std::string_view a, std::string_view b)
{
    const auto parts = [](std::string_view version) {
        std::vector<long> numbers;
        std::size_t start = 0;
        // The <= lets an empty last part count as 0, so "3." becomes {3, 0}.
        while (start <= version.size()) {
            const std::size_t end = std::min(version.find('.', start), version.size());
            long number = 0;
            for (const char c : version.substr(start, end - start)) {
                // The cap keeps a very long run of digits from overflowing: ten times 2^40 still
                // fits a 64-bit long.
                number = std::min(number * 10 + (c - '0'), 1L << 40);
            }
            numbers.push_back(number);
            start = end + 1;
        }
        return numbers;
    };
    // Vectors compare element by element: {3, 9} comes before {3, 10}, and a shorter one before
    // its own extension, so "3" is less than "3.0".
    return parts(a) < parts(b);
}

// The highest version folder in the first of the folders that has one.
std::optional<std::string> NewestVersionFolder(const std::vector<std::string>& folders, bool acceptDefault)
{
    // The order of the folders outranks the version: an older version in the first folder beats a
    // newer one in the second. A folder that cannot be opened counts as having none.
    for (const std::string& folder : folders) {
        std::string best;
        bool hasDefault = false;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view name = entry->d_name;
                if (IsVersionName(name) && (best.empty() || VersionLess(best, name))) {
                    // Copies the name, since the next readdir may overwrite the entry.
                    best = name;
                }
                hasDefault = hasDefault || name == "default";
            }
            ::closedir(dir);
        }
        // The "default" folder is taken only when the same folder holds no numbered version.
        if (best.empty() && hasDefault && acceptDefault) {
            best = "default";
        }
        if (!best.empty()) {
            return BytePath::Join(folder, best);
        }
    }
    return std::nullopt;
}

std::string WithTrailingSlash(std::string folder)
{
    // An empty folder stays empty instead of turning into "/", so a LazarusDir that was not found
    // still counts as a missing value in ExpandInto.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string ApplyFunction(std::string_view function, std::string argument)
{
    const std::string name = BytePath::AsciiLower(function);
    if (name == "makedir") {
        return WithTrailingSlash(std::move(argument));
    }
    if (name == "makefile") {
        // The size test keeps the root "/" whole while "lib//" is cut to "lib".
        while (argument.size() > 1 && argument.back() == '/') {
            argument.pop_back();
        }
        return argument;
    }
    const std::string slashed = BytePath::ToSlashes(argument);
    if (name == "path") {
        const std::size_t slash = slashed.rfind('/');
        return slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
    }
    if (name == "name") {
        return std::string(BytePath::BaseName(slashed));
    }
    if (name == "nameonly") {
        return std::string(BytePath::Stem(slashed));
    }
    if (name == "ext") {
        const std::string_view base = BytePath::BaseName(slashed);
        const std::size_t dot = base.rfind('.');
        // Takes the last dot, so "a.tar.gz" gives ".gz". A dot at the very start belongs to the
        // name, and ".profile" has no extension.
        return dot == std::string_view::npos || dot == 0 ? std::string() : std::string(base.substr(dot));
    }
    // An unknown function yields nothing, which ExpandInto reports the same way as a missing
    // value.
    return {};
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position of the ')' that closes the '(' at open, or npos.
std::size_t ClosingParen(std::string_view text, std::size_t open)
{
    int level = 0;
    // Starts on the '(' itself, so the level is 1 after the first step and returns to 0 at its
    // partner. In "$(a$(b))" the outer pair closes at index 7, not 6.
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++level;
        } else if (text[i] == ')' && --level == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

TLazarusEnvironment DetectLazarusEnvironment(const std::string& systemRoot)
{
    TLazarusEnvironment environment;
    const auto under = [&systemRoot](std::string_view path) { return BytePath::Join(systemRoot, path); };
    if (auto lazarus = NewestVersionFolder({under("usr/lib/lazarus"), under("usr/share/lazarus")}, true)) {
        environment.lazarusDir = BytePath::Normalize(*lazarus);
        const std::string sources =
            BytePath::Normalize(BytePath::Join(under("usr/share/lazarus"), BytePath::BaseName(*lazarus)));
        // When the installation was itself found under usr/share, both paths are equal and no
        // separate source folder is recorded. Both are normalized so that this comparison holds.
        if (sources != environment.lazarusDir && IsFolder(sources)) {
            environment.lazarusSources = sources;
        }
    }
    // "default" is not accepted here, because the folder's name becomes the version text.
    if (auto fpc = NewestVersionFolder({under("usr/lib/x86_64-linux-gnu/fpc"), under("usr/lib/fpc")}, false)) {
        environment.fpcVersion = BytePath::BaseName(*fpc);
    }
    return environment;
}

const TLazarusEnvironment& InstalledLazarusEnvironment()
{
    // The disk is searched once per process; a version installed later is not noticed until the
    // next start.
    static const TLazarusEnvironment environment = DetectLazarusEnvironment("/");
    return environment;
}

TLazarusMacros TLazarusMacros::LinuxDefaults(const TLazarusEnvironment& environment)
{
    TLazarusMacros macros;
    macros.Set("TargetOS", "linux");
    macros.Set("TargetCPU", "x86_64");
    macros.Set("SrcOS", "unix");
    macros.Set("SrcOS2", "");
    macros.Set("LCLWidgetType", "gtk2");
    macros.SetFolder("LazarusDir", environment.lazarusDir);
    macros.Set("FPCVer", environment.fpcVersion);
    return macros;
}

void TLazarusMacros::Set(std::string_view name, std::string value)
{
    // Keys are stored in lower case, and the lookup in ExpandInto folds its name the same way.
    // Setting a name again replaces its value.
    m_values[BytePath::AsciiLower(name)] = std::move(value);
}

void TLazarusMacros::SetFolder(std::string_view name, std::string_view folder)
{
    Set(name, WithTrailingSlash(std::string(folder)));
}

TLazarusMacros::TExpansion TLazarusMacros::Expand(std::string_view text)
{
    TExpansion out;
    ExpandInto(text, 0, out);
    return out;
}

void TLazarusMacros::ExpandInto(std::string_view text, int depth, TExpansion& out)
{
    std::size_t i = 0;
    while (i < text.size() && out.text.size() < kMaxLength) {
        // Plain top-level text costs nothing; steps inside arguments and values do. Values that
        // name one another several times can multiply the work long before the depth limit helps.
        // Expand does not reset m_work, so the budget is shared by successive calls on one object.
        if (depth > 0 && ++m_work > kMaxWork) {
            out.leanedOnEmpty = true;
            break;
        }
        const char c = text[i];
        if (c != '$' || i + 1 >= text.size()) {
            out.text += c;
            ++i;
            continue;
        }
        // $(Name) or $Function(argument); anything else keeps its '$'.
        std::size_t open = i + 1;
        // Collects a possible function name. For $(Name) the parenthesis follows at once and the
        // name stays empty, which later tells the two forms apart.
        while (open < text.size() && IsIdentifierChar(text[open])) {
            ++open;
        }
        const std::size_t close = open < text.size() && text[open] == '(' ? ClosingParen(text, open) : std::string_view::npos;
        // Only the '$' is copied and the scan goes on behind it, so in "$5 $(TargetOS)" the later
        // macro is still expanded.
        if (close == std::string_view::npos) {
            out.text += c;
            ++i;
            continue;
        }
        const std::string_view function = text.substr(i + 1, open - i - 1);
        const std::string_view inner = text.substr(open + 1, close - open - 1);
        // Moved past the macro before the checks below, so each continue resumes after the closing
        // parenthesis.
        i = close + 1;
        // Ends values that refer to themselves, such as A holding "$(A)". The macro is dropped,
        // not copied as text.
        if (depth >= kMaxDepth) {
            out.leanedOnEmpty = true;
            continue;
        }
        TExpansion argument;
        // The argument is expanded first, into a result of its own, so a name may itself be built
        // from macros and only the finished text is looked up or handed to a function.
        ExpandInto(inner, depth + 1, argument);
        out.leanedOnEmpty = out.leanedOnEmpty || argument.leanedOnEmpty;
        if (!function.empty()) {
            const std::string result = ApplyFunction(function, std::move(argument.text));
            out.leanedOnEmpty = out.leanedOnEmpty || result.empty();
            out.text += result;
            continue;
        }
        const auto found = m_values.find(BytePath::AsciiLower(BytePath::TrimBlanks(argument.text)));
        // An unknown name and one set to an empty value, like SrcOS2, are treated alike: no text,
        // and the flag is raised.
        if (found == m_values.end() || found->second.empty()) {
            out.leanedOnEmpty = true;
            continue;
        }
        // The value is written straight into the caller's result, so its length counts toward the
        // limit and its flag needs no merging.
        ExpandInto(found->second, depth + 1, out);
    }
    // The loop tests the length only between steps, and one function result can overshoot the
    // limit, so the excess is cut here.
    if (out.text.size() > kMaxLength) {
        out.text.resize(kMaxLength);
    }
}
