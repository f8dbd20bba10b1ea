// quellora-cli tokens and stats: the highlighter's view of a document, for tools and checks.
#include "cli/CliDocument.h"
#include "cli/CliHighlighter.h"
#include "cli/Commands.h"

#include "documents/DocumentKind.h"
#include "documents/LineReader.h"
#include "highlight/HighlighterBinding.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RangeScan.h"
#include "platform/FileStream.h"
#include "render/OutputBuffer.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>

namespace {

// ParseTokensOptions casts the position of a name to TDelphiVersion, so the order has to follow
// that enum: "dvDelphi3" stands at index 2 and becomes the version with value 2.
constexpr std::array<const char*, 9> kVersionNames = {
    "dvDelphi1", "dvDelphi2", "dvDelphi3", "dvDelphi4", "dvDelphi5",
    "dvDelphi6", "dvDelphi7", "dvDelphi8", "dvDelphi2005",
};

// An empty optional means the option was not given; RunTokensCommand then leaves the highlighter's
// own setting alone, or takes the kind from the loaded document.
struct TTokensOptions {
    std::optional<TDocumentKind> as;
    std::optional<TDelphiVersion> version;
    std::optional<bool> packageSource;
    std::string fileName;
};

// Gives no value for any malformed command line, such as an unknown option, a bad value, a second
// file name or none at all. The caller answers each of these with the same usage text.
std::optional<TTokensOptions> ParseTokensOptions(const TCliArgs& args)
{
    TTokensOptions options;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--as" || arg == "--version" || arg == "--package-source";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            // Steps over the value as well, so the loop does not see it as an argument of its own,
            // even when it starts with "--".
            const std::string& value = args[++i];
            if (arg == "--as") {
                if (value == "pas") {
                    options.as = TDocumentKind::dkPlainSource;
                } else if (value == "dfm") {
                    options.as = TDocumentKind::dkFormFile;
                } else {
                    return std::nullopt;
                }
            } else if (arg == "--version") {
                // Runs on after a match, which does no harm because the names differ from each
                // other.
                for (std::size_t v = 0; v < kVersionNames.size(); ++v) {
                    if (value == kVersionNames[v]) {
                        options.version = static_cast<TDelphiVersion>(v);
                    }
                }
                if (!options.version) {
                    return std::nullopt;
                }
            } else if (value == "0" || value == "1") {
                options.packageSource = value == "1";
            } else {
                return std::nullopt;
            }
        } else if (arg.starts_with("--") || haveFile) {
            return std::nullopt;
        } else {
            options.fileName = arg;
            haveFile = true;
        }
    }
    // A flag rather than a test for an empty name, so an empty argument also counts as the one
    // file.
    if (!haveFile) {
        return std::nullopt;
    }
    return options;
}


// Formats straight into the buffer's free room, without a temporary string.
void AppendInt(TOutputBuffer& out, std::int64_t value)
{
    // The longest std::int64_t, -9223372036854775808, takes 20 characters. So 24 bytes are enough,
    // std::to_chars cannot run out of room, and its error code needs no look.
    char* at = out.Room(24);
    out.Commit(std::to_chars(at, at + 24, value).ptr);
}

} // namespace

// Prints one line per document line: the stored range state, then " start:kind" for each token.
// Returns 2 when the options do not fit the highlighter.
int RunTokensCommand(const TCliArgs& args)
{
    const auto options = ParseTokensOptions(args);
    if (!options) {
        return CommandUsage("tokens");
    }
    TLineList lines;
    const TLoadOutcome outcome = LoadCliDocument(options->fileName, lines);
    const TDocumentKind kind = options->as.value_or(
        outcome == TLoadOutcome::loForm ? TDocumentKind::dkFormFile : TDocumentKind::dkPlainSource);
    const auto highlighter = CreateHighlighterFor(kind);
    // The cast also serves as the test for the Pascal highlighter. The check below makes sure the
    // pointer is not null wherever a setter is called through it.
    auto* pascal = dynamic_cast<TPasHighlighter*>(highlighter.get());
    if ((options->version || options->packageSource) && pascal == nullptr) {
        std::cerr << "quellora-cli: --version and --package-source need the Pascal highlighter\n";
        return 2;
    }

    // Bound as a document window binds it: the full range scan now, and again
    // after every change of how the highlighter scans.
    THighlighterBinding binding(lines, {});
    binding.SetHighlighter(highlighter.get());
    // Through the setters, in this order, so their interplay and rescans apply as in the viewer.
    if (options->version) {
        pascal->SetDelphiVersion(*options->version);
    }
    if (options->packageSource) {
        pascal->SetPackageSource(*options->packageSource);
    }

    TOutputBuffer out(WriteStdout);
    for (int i = 0; i < lines.Count(); ++i) {
        AppendInt(out, lines.RangeState(i));
        StartLineScan(*highlighter, lines, i);
        // The pair is written before the test for the line end, so the end position is printed
        // too: a line of one five-byte token has pairs at 0 and 5, and an empty line still has
        // one.
        for (;;) {
            out.Append(' ');
            AppendInt(out, highlighter->TokenStart());
            out.Append(':');
            AppendInt(out, highlighter->TokenKind());
            if (highlighter->AtLineEnd()) {
                break;
            }
            highlighter->NextToken();
        }
        out.Append('\n');
    }
    out.Flush();
    return 0;
}

// Counts in one of two ways, by streaming or from a loaded list, and prints the same three figures
// either way.
int RunStatsCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("stats");
    }
    const std::string& fileName = args[0];
    RequireCliFile(fileName);
    // The count needs no stored end states, so the lines are scanned once, without a binding.
    if (DocumentKindOf(fileName) != TDocumentKind::dkFormFile) {
        TFileStream stream(fileName, TFileMode::fmOpenRead);
        const std::int64_t size = stream.Size();
        // Below the line limit a plain source is counted as it is read, so its size costs no
        // memory; at the limit a loaded list ends its text where the reader would not.
        if (size < TLineReader::kMaxLines) {
            TPasHighlighter highlighter;
            TLineReader reader(stream);
            int lines = 0;
            // A statement of its own, because `lines` is filled by this call and must be complete
            // before the output below reads it.
            const std::int64_t tokens = CountTokens(highlighter, reader, lines);
            std::cout << "lines=" << lines << " tokens=" << tokens << " bytes=" << size << '\n';
            return 0;
        }
    }
    // Reached by form files and by sources too large for the branch above, whose stream is closed
    // by now.
    TLineList lines;
    const TLoadOutcome outcome = LoadCliDocument(fileName, lines);
    // The kind follows what loading found, not the file name.
    const auto highlighter =
        CreateHighlighterFor(outcome == TLoadOutcome::loForm ? TDocumentKind::dkFormFile : TDocumentKind::dkPlainSource);
    std::cout << "lines=" << lines.Count() << " tokens=" << CountTokens(*highlighter, lines)
              << " bytes=" << lines.ByteCount() << '\n';
    return 0;
}
