// The token stream over a whole source, and the pieces readers take from tokens.
#include "project/PascalTokenWalk.h"

#include "documents/LineList.h"
#include "walk/BytePath.h"

#include <cctype>

// The scanner's range state is reset once and then carried from line to line, so a comment can
// continue over several lines; it arrives as one token for each line. The text passed to onToken
// points into the local line list, so a callback must copy what it keeps.
void WalkPascalTokens(std::string_view source,
                      const std::function<bool(TPasTokenKind kind, std::string_view text)>& onToken)
{
    TLineList lines;
    lines.LoadFromBytes(source); // gives each line the NUL the scanner reads up to
    TPasHighlighter scanner;
    scanner.ResetRangeState();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        scanner.StartLine(line, i);
        while (!scanner.AtLineEnd()) {
            // Kind and start have to be read before NextToken moves on; the start of the following
            // token is then the end of this one.
            const TPasTokenKind kind = scanner.ReportedKind();
            const auto start = static_cast<std::size_t>(scanner.TokenStart());
            scanner.NextToken();
            const auto end = static_cast<std::size_t>(scanner.TokenStart());
            if (kind != TPasTokenKind::tkSpace && !onToken(kind, line.substr(start, end - start))) {
                return;
            }
        }
    }
}

TPascalDirective SplitDirective(std::string_view token)
{
    std::string_view body;
    if (token.size() >= 3 && token.substr(0, 2) == "{$" && token.back() == '}') {
        body = token.substr(2, token.size() - 3);
    } else if (token.size() >= 5 && token.substr(0, 3) == "(*$" && token.substr(token.size() - 2) == "*)") {
        body = token.substr(3, token.size() - 5);
    } else {
        return {};
    }
    TPascalDirective directive;
    std::size_t i = 0;
    while (i < body.size() && (std::isalpha(static_cast<unsigned char>(body[i])) != 0 || body[i] == '_')) {
        directive.name += static_cast<char>(std::toupper(static_cast<unsigned char>(body[i])));
        ++i;
    }
    // "{$I+}" switches a check: a name must be followed by a blank to take an argument.
    if (i < body.size() && static_cast<unsigned char>(body[i]) > ' ') {
        return {};
    }
    std::string_view argument = BytePath::TrimBlanks(body.substr(i));
    // Quotes let a file name contain blanks; they are removed here, so callers get the bare name
    // either way.
    if (argument.size() >= 2 && argument.front() == '\'' && argument.back() == '\'') {
        directive.argument = PascalStringValue(argument);
    } else {
        directive.argument = argument;
    }
    return directive;
}

// Each single quote switches between inside and outside, and only text inside is kept, so several
// quoted stretches in a token are joined and anything between them is dropped.
std::string PascalStringValue(std::string_view token)
{
    std::string value;
    bool inside = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '\'') {
            if (inside) {
                value += token[i];
            }
        } else if (inside && i + 1 < token.size() && token[i + 1] == '\'') {
            // A doubled quote inside stands for one: 'it''s' gives it's. Skipping the second keeps
            // it from ending the string.
            value += '\'';
            ++i;
        } else {
            inside = !inside;
        }
    }
    return value;
}
