// Which files a folder search takes: wildcard patterns on the file name.
#include "grep/FileNamePatterns.h"

#include "walk/BytePath.h"

#include <fnmatch.h>

TFileNamePatterns::TFileNamePatterns(std::string_view list)
{
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find_first_of("; ,\t", start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        // In "*.pas; *.dfm" the blank at 6 follows the ';' at 5, so end equals start and nothing
        // is stored; separators alone leave the list empty, which takes every file.
        if (end > start) {
            m_patterns.emplace_back(list.substr(start, end - start));
        }
        // One past the size after the last part, which still ends the loop.
        start = end + 1;
    }
}

bool TFileNamePatterns::Matches(std::string_view fileName) const
{
    if (m_patterns.empty()) {
        return true;
    }
    // fnmatch needs a terminated string, which a view does not promise; one copy serves all
    // patterns.
    const std::string name(BytePath::BaseName(fileName));
    for (const std::string& pattern : m_patterns) {
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            return true;
        }
    }
    return false;
}
