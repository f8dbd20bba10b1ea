// quellora-cli grep: searches files and folders and prints each match as PATH:LINE:COLUMN:TEXT.
#include "cli/CliFailure.h"
#include "cli/CliJson.h"
#include "cli/Commands.h"

#include "grep/FolderGrep.h"
#include "platform/SystemReason.h"
#include "platform/Win1252.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

namespace {

// grep's and ripgrep's exit codes: 1 means "nothing found", so a failure is 2.
constexpr int kExitMatched = 0;
constexpr int kExitNothing = 1;
constexpr int kExitError = 2;

// The command line prints what it finds, so it keeps what a file holds up to this
// many matches and names the rest in a warning.
constexpr std::size_t kMaxPrintedPerFile = 10'000'000;


void PrintText(const TGrepFileResult& result)
{
    std::string record;
    for (const TGrepMatch& match : result.matches) {
        record.assign(result.path);
        record += ':';
        record += std::to_string(match.line);
        record += ':';
        record += std::to_string(match.column);
        record += ':';
        record += result.lines[match.text];
        record += '\n';
        WriteStdout(record);
    }
}

// One JSON object per line, so a reader can take the output line by line. The path is escaped once
// for all matches. "form" appears only for a converted form, and a file with a problem gets an
// object of its own after the matches it did give.
void PrintJson(const TGrepFileResult& result)
{
    const std::string path = JsonString(result.path);
    for (const TGrepMatch& match : result.matches) {
        WriteStdout("{\"path\":" + path + ",\"line\":" + std::to_string(match.line) + ",\"column\":" +
            std::to_string(match.column) + ",\"length\":" + std::to_string(match.length) +
            (result.convertedForm ? ",\"form\":true" : "") + ",\"text\":" + JsonString(result.lines[match.text]) +
            "}\n");
    }
    if (result.status != TGrepFileStatus::gfsSearched) {
        WriteStdout("{\"path\":" + path + ",\"problem\":" + JsonString(result.reason) + "}\n");
    }
}

void Warn(const std::string& path, const std::string& text)
{
    std::fflush(stdout); // keeps the warning next to the output that led to it
    std::cerr << "warning: " << path << ": " << text << '\n';
}

int Run(const TCliArgs& args)
{
    TFolderGrepOptions options;
    bool json = false;
    std::optional<std::string> pattern;
    std::vector<std::string> operands;
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The size is tested before arg[0] is read, so an empty argument is safe to look at; it
        // and a lone "-" count as operands. After "--" everything does: "-- -x src" searches src
        // for "-x".
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "-i") {
            options.query.matchCase = false;
        } else if (arg == "-w") {
            options.query.wholeWord = true;
        } else if (arg == "-F") {
            options.query.regex = false;
        } else if (arg == "-E") {
            // -E and -F set the same flag, so the later one on the command line wins.
            options.query.regex = true;
        } else if (arg == "-e" && i + 1 < args.size()) {
            // A repeated -e replaces the pattern before it. As the last argument, with nothing
            // after it, -e falls through to the usage message.
            pattern = args[++i];
        } else if (arg == "--utf8") {
            options.query.utf8 = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--no-ignore") {
            options.gitIgnore = false;
        } else if (arg == "--files" && i + 1 < args.size()) {
            options.fileNames = TFileNamePatterns(args[++i]);
        } else {
            return CommandUsage("grep");
        }
    }
    // With -e all operands are paths; without it the first one is the pattern and must leave the
    // list, or it would be searched as a path too.
    if (!pattern) {
        if (operands.empty()) {
            return CommandUsage("grep");
        }
        pattern = operands.front();
        operands.erase(operands.begin());
    }
    if (operands.empty()) {
        operands.emplace_back(".");
    }
    options.query.pattern = *pattern;
    if (!options.query.utf8) {
        // The pattern is turned from UTF-8 into the single bytes of Windows-1252: "ä", typed as C3
        // A4, becomes E4. If the conversion gives nothing, the pattern stays as it was typed.
        if (std::optional<std::string> converted = Win1252::FromUtf8(*pattern)) {
            options.query.pattern = std::move(*converted);
        }
    }
    options.maxStoredPerFile = kMaxPrintedPerFile;
    // The total is left without a limit, so only the limit per file can cut the output.
    options.maxStoredTotal = std::numeric_limits<std::size_t>::max();

    TFolderGrep grep(options);
    bool failed = false;
    grep.Run(operands, [json, &failed](TGrepFileResult&& result) {
        if (json) {
            PrintJson(result);
        } else {
            PrintText(result);
        }
        // matchCount can exceed the matches kept. With 10,000,003 counted and 10,000,000 kept, the
        // warning names 3. The casts keep the comparison and the subtraction signed.
        if (result.matchCount > static_cast<std::int64_t>(result.matches.size())) {
            Warn(result.path, std::to_string(result.matchCount - static_cast<std::int64_t>(result.matches.size())) +
                                  " weitere Treffer nicht ausgegeben");
        }
        if (result.status != TGrepFileStatus::gfsSearched) {
            Warn(result.path, result.reason);
            // A broken form is a known state of the file; anything else left the search incomplete.
            failed = failed || result.status != TGrepFileStatus::gfsBrokenForm;
        }
    });
    // What the folder walk could not read is reported after the results, and a single such problem
    // makes the exit code 2.
    for (const TWalkProblem& problem : grep.WalkProblems()) {
        Warn(problem.path, std::string("nicht lesbar: ") + SystemReason(problem.error));
        failed = true;
    }
    if (json) {
        const TFolderGrepTotals& totals = grep.Totals();
        WriteStdout("{\"summary\":{\"files\":" + std::to_string(totals.files) + ",\"matchedFiles\":" +
            std::to_string(totals.matchedFiles) + ",\"matches\":" + std::to_string(totals.matches) + "}}\n");
    }
    // A failure outranks matches: a search that printed hits but could not read one folder still
    // exits with 2, not 0.
    if (failed) {
        return kExitError;
    }
    return grep.Totals().matches > 0 ? kExitMatched : kExitNothing;
}

} // namespace

// Exceptions from Run are turned into exit code 2 here, because 1 would tell a script that nothing
// matched.
int RunGrepCommand(const TCliArgs& args)
{
    try {
        return Run(args);
    } catch (...) {
        ReportFailure(std::current_exception());
        return kExitError;
    }
}
