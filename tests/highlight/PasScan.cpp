// Helpers for the Pascal highlighter tests.
#include "PasScan.h"

#include <array>

// Turns kind and state numbers into names by their position in a table, and renders a scanned line
// as one string that a test can compare.
std::string KindName(int kind)
{
    static constexpr std::array<std::string_view, 14> kNames = {
        "asm",   "comment", "identifier", "key", "null", "number",    "space",
        "string", "symbol", "unknown",    "float", "hex", "directive", "char"};
    if (kind < 0 || kind >= static_cast<int>(kNames.size())) {
        return "kind" + std::to_string(kind);
    }
    return std::string(kNames[static_cast<std::size_t>(kind)]);
}

std::string RangeName(std::int32_t state)
{
    static constexpr std::array<std::string_view, 11> kNames = {
        "rsNone",     "rsParenComment", "rsParenCommentAsm", "rsAsm",         "rsBraceComment", "rsBraceCommentAsm",
        "rsProperty", "rsExports",      "rsDirective",       "rsDirectiveAsm", "rsNormal"};
    // Negative numbers are caught here before the cast below would turn them into huge indexes; -1
    // comes back as "-1".
    if (state < 0 || state >= static_cast<std::int32_t>(kNames.size())) {
        return std::to_string(state);
    }
    return std::string(kNames[static_cast<std::size_t>(state)]);
}

std::string MarkupLine(TPasHighlighter& highlighter, std::string_view line)
{
    std::string markup;
    // The end is tested before the first token, so an empty line gives an empty string. The
    // highlighter stays at the line end, where the caller can still read its range state.
    for (highlighter.StartLine(line, 0); !highlighter.AtLineEnd(); highlighter.NextToken()) {
        markup += '{' + KindName(highlighter.TokenKind()) + '}' + highlighter.TokenText();
    }
    return markup;
}
