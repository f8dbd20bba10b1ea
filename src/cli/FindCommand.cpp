// quellora-cli find: runs the viewer's find from a caret and prints the match it selects.
#include "cli/CliCoding.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"

#include "coding/CodingCharStarts.h"
#include "platform/Exceptions.h"

#include "search/FindDriver.h"
#include "search/TextSearch.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

int Usage() { return CommandUsage("find"); }

// The whole text has to be a number of at least 1. std::from_chars skips no blanks and takes no
// plus sign, and the check on end refuses leftovers, so "", " 3", "+3", "3x" and "0" all give
// nullopt, as does a number too large for int.
std::optional<int> ParsePositive(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

// "COL:LINE", both counting from 1.
std::optional<TBufferCoord> ParseCaret(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> column = ParsePositive(text.substr(0, colon));
    const std::optional<int> line = ParsePositive(text.substr(colon + 1));
    if (!column || !line) {
        return std::nullopt;
    }
    return TBufferCoord{*column, *line};
}

} // namespace

int RunFindCommand(const TCliArgs& args)
{
    TTextSearchOptions options;
    TBufferCoord caret{1, 1};
    bool all = false;
    std::string codingName;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Options count only before the first operand; after it even "--all" is taken as an
        // operand. Text with a single dash is an operand too, so a pattern such as "-x" needs no
        // "--" in front.
        if (!operands.empty() || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            operands.push_back(arg);
        } else if (arg == "--match-case") {
            options.Include(TTextSearchOption::tsoMatchCase);
        } else if (arg == "--whole-word") {
            options.Include(TTextSearchOption::tsoWholeWord);
        } else if (arg == "--backwards") {
            options.Include(TTextSearchOption::tsoBackwards);
        } else if (arg == "--all") {
            all = true;
        } else if (arg == "--coding" && i + 1 < args.size() && codingName.empty()) {
            // A second --coding after a name was stored fails the condition above and ends in the
            // usage error, whereas a repeated --caret replaces the earlier one.
            codingName = args[++i];
        } else if (arg == "--caret" && i + 1 < args.size()) {
            const std::optional<TBufferCoord> parsed = ParseCaret(args[++i]);
            if (!parsed) {
                return Usage();
            }
            caret = *parsed;
        } else if (arg == "--") {
            // Everything after "--" is an operand, even when it starts with "--".
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else {
            return Usage();
        }
    }
    if (operands.size() != 2) {
        return Usage();
    }
    std::string pattern = operands[0];

    TLineList lines;
    LoadCliDocument(operands[1], lines);
    TTextSearch engine;
    // The file stays bytes and the positions count bytes; the pattern, given in UTF-8, is put
    // into the file's coding, and in a double-byte code page a match starts only at a character.
    std::optional<TCodingCharStarts> starts;
    if (!codingName.empty()) {
        const TTextCoding coding = CliCoding(codingName, operands[1]);
        if (coding == kUtf8Coding) {
            // The pattern is already UTF-8, so it needs no recoding here.
            options.Include(TTextSearchOption::tsoUtf8);
        } else if (coding != kDefaultCoding) {
            if (coding.IsWide()) {
                throw Exception("find liest die Datei als Bytes; UTF-16 geht nicht: " + std::string(coding.Name()));
            }
            starts.emplace(coding);
            const std::optional<std::string> encoded = starts->Encode(pattern);
            if (!encoded) {
                throw Exception("Der Suchtext ist in " + std::string(coding.ShortName()) + " nicht darstellbar");
            }
            pattern = *encoded;
            if (NeedsCharStarts(coding)) {
                // The engine gets a pointer, so starts is declared outside this block and has to
                // stay alive and unchanged until the search loop is done.
                engine.SetCharStarts(&*starts);
            }
        }
    }
    // Without --all the body runs once. With --all each round searches from the caret the last
    // match left, and the list ends with "not found" even when matches came before it. The exit
    // code is 0 either way.
    do {
        const std::optional<TFindMatch> match = FindMatch(lines, engine, pattern, options, caret);
        if (!match) {
            std::cout << "not found\n";
            break;
        }
        // The output is LINE:COL:LENGTH, the reverse order of the COL:LINE that --caret takes.
        std::cout << match->Start.Line << ':' << match->Start.Char << ':' << match->Length << '\n';
        caret = CaretAfterFind(*match, options);
    } while (all);
    return 0;
}
