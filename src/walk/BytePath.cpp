// Byte-string path arithmetic.
#include "walk/BytePath.h"

#include <algorithm>
#include <vector>

namespace BytePath {

namespace {

// Treats paths as plain byte strings and rewrites them without asking the file system. Stem and
// LowerExtension cut the path down to its base name before they look for a dot, so a dot in a
// folder's name does not pass as an extension. Lower-casing and both comparisons share one fold
// that moves only A to Z and does not depend on the locale. Joining and cutting know '/' alone as
// separator, so text with '\' has to go through ToSlashes first.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string ToSlashes(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string Join(std::string_view dir, std::string_view rel)
{
    if (dir.empty() || (!rel.empty() && rel.front() == '/')) {
        return std::string(rel);
    }
    std::string result(dir);
    if (result.back() != '/') {
        result += '/';
    }
    result += rel;
    return result;
}

std::string Normalize(std::string_view path)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == ".") {
            // nothing
        } else if (part == "..") {
            // A ".." cancels the name before it, but a ".." that was kept offers nothing to
            // cancel: "a/../../b" drops a, keeps the second ".." and gives "../b". Below a leading
            // '/' there is nothing above to go to, so "/../a" gives "/a".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) {
        return absolute ? "/" : ".";
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += parts[i];
    }
    return result;
}

std::string DirName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return "";
    }
    if (slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

std::string_view BaseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Stem(std::string_view path)
{
    const std::string_view base = BaseName(path);
    const std::size_t dot = base.rfind('.');
    return (dot == std::string_view::npos || dot == 0) ? base : base.substr(0, dot);
}

std::string LowerExtension(std::string_view path)
{
    const std::string_view base = BaseName(path);
    const std::size_t dot = base.rfind('.');
    return (dot == std::string_view::npos || dot == 0) ? std::string() : AsciiLower(base.substr(dot));
}

std::string_view TrimBlanks(std::string_view text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // be cut off as a blank.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

std::string AsciiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        c = FoldAscii(c);
    }
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

bool LessIgnoreCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so that bytes of UTF-8 sequences sort after ASCII on every platform.
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y) {
            return x < y;
        }
    }
    // One is a prefix of the other apart from case, and the shorter goes first. Equal lengths
    // leave only case to differ, so the bytes decide: "A" comes before "a".
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

} // namespace BytePath
