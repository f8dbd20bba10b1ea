// quellora-cli: the command-line companion on the viewer's core.
#include "cli/CliFailure.h"
#include "cli/Commands.h"

#include "platform/Messages.h"

#include "Version.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>

namespace {

// Looks up the first argument in a static table, runs the matching handler with the remaining
// arguments and turns the outcome into the exit code. main does the lookup, and Run wraps the
// handler so that exceptions and failed output both end in the row's failure code. The handlers
// call back into WriteStdout and CommandUsage, which therefore stand outside the anonymous
// namespace. Both usage texts come from the same table as the dispatch.
struct TCliCommand {
    const char* name;
    int (*run)(const TCliArgs& args);
    const char* usage;
    // What a failure exits with; 2 where 1 is a result (the files differ).
    int failureExit = 1;
};

// Only formdiff fills the last member; the other rows keep the default of 1.
const TCliCommand kCommands[] = {
    {"lines", RunLinesCommand, "lines FILE"},
    {"find", RunFindCommand, "find [--match-case] [--whole-word] [--backwards] [--caret COL:LINE] [--all] [--coding NAME|auto] PATTERN FILE"},
    {"tokens", RunTokensCommand,
     "tokens [--as pas|dfm] [--version dvDelphi1..dvDelphi2005] [--package-source 0|1] FILE"},
    {"stats", RunStatsCommand, "stats FILE"},
    {"form2text", RunForm2TextCommand, "form2text [--utf8|--textconv] FILE"},
    {"cat", RunCatCommand, "cat [--html] [--line-numbers] [--coding NAME|auto] FILE"},
    {"outline", RunOutlineCommand, "outline [--json] [--locals] [--threads N] PATH..."},
    {"definition", RunDefinitionCommand, "definition [--project FOLDER|PROJECTFILE] FILE LINE COL"},
    {"form2svg", RunForm2SvgCommand, "form2svg FILE"},
    {"form2json", RunForm2JsonCommand, "form2json FILE"},
    {"formdiff", RunFormDiffCommand, "formdiff [--json] [--all] OLD NEW", 2},
    {"project", RunProjectCommand, "project [--config NAME] [--platform NAME] [--json] FOLDER|PROJECTFILE"},
    {"partner", RunPartnerCommand, "partner FILE"},
    {"resolve", RunResolveCommand, "resolve [--from FILE] [--project FOLDER|PROJECTFILE] UNIT"},
    {"coding", RunCodingCommand, "coding FILE"},
    {"decode", RunDecodeCommand, "decode --coding NAME|auto FILE"},
    {"grep", RunGrepCommand, "grep [-i] [-w] [-F|-E] [--utf8] [--json] [--no-ignore] [--files GLOBS] [-e PATTERN | PATTERN] [PATH...]"},
};

// Writes to stderr, so a pipe reading stdout gets nothing from a mistyped call.
int Usage()
{
    std::cerr << "usage: quellora-cli COMMAND ...\n";
    for (const TCliCommand& command : kCommands) {
        std::cerr << "  quellora-cli " << command.usage << '\n';
    }
    return 2;
}

// Any failure, running out of memory included, ends in one "error:" line and the command's failure exit code.
int Run(const TCliCommand& command, const TCliArgs& args)
{
    try {
        const int exitCode = command.run(args);
        // Output that could not be written, to a full disk say, is a failure too.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            std::cerr << "error: EStreamError: " << Messages::SWriteError << '\n';
            return command.failureExit;
        }
        return exitCode;
    } catch (...) {
        // current_exception has to be taken inside the handler; after it there is no exception
        // left to report.
        ReportFailure(std::current_exception());
        return command.failureExit;
    }
}

} // namespace

void WriteStdout(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The name must match a table row exactly; otherwise nothing is printed, though the result is
// still 2.
int CommandUsage(std::string_view name)
{
    for (const TCliCommand& command : kCommands) {
        if (name == command.name) {
            std::cerr << "usage: quellora-cli " << command.usage << '\n';
        }
    }
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "quellora-cli " << kQuelloraVersion << '\n';
        return 0;
    }
    for (const TCliCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            // With argc 2 both pointers are equal and the handler gets an empty list.
            return Run(command, TCliArgs(argv + 2, argv + argc));
        }
    }
    return Usage();
}
