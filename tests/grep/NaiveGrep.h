// The reference for the file search, shared by its tests and its fuzz target: lines split one by
// one at CR, LF and CR LF, each handed to the find command's engine.
#pragma once

#include "grep/FileGrep.h"
#include "search/TextSearch.h"

#include <string>
#include <string_view>
#include <vector>

// "LINE:COLUMN" of every match.
inline std::vector<std::string> NaivePositions(std::string_view text, const TGrepQuery& query)
{
    TTextSearch search;
    TTextSearchOptions options;
    if (query.matchCase) {
        options.Include(TTextSearchOption::tsoMatchCase);
    }
    if (query.wholeWord) {
        options.Include(TTextSearchOption::tsoWholeWord);
    }
    search.ApplyOptions(options);
    search.AssignPattern(query.pattern);
    std::vector<std::string> positions;
    std::size_t start = 0;
    int line = 1;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        const bool last = end == std::string_view::npos;
        end = last ? text.size() : end;
        const int count = search.FindInLine(text.substr(start, end - start));
        for (int i = 0; i < count; ++i) {
            positions.push_back(std::to_string(line) + ":" + std::to_string(search.MatchPosition(i)));
        }
        if (last) {
            break;
        }
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line;
    }
    return positions;
}
