// quellora-cli: the command-line companion on the viewer's core.
#include "cli/Commands.h"

#include "platform/Exceptions.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

struct TCliCommand {
    const char* name;
    int (*run)(const TCliArgs& args);
    const char* usage;
};

const TCliCommand kCommands[] = {
    {"lines", RunLinesCommand, "lines FILE"},
    {"find", RunFindCommand, "find [--match-case] [--whole-word] [--backwards] [--caret COL:LINE] [--all] PATTERN FILE"},
    {"tokens", RunTokensCommand,
     "tokens [--as pas|dfm] [--version dvDelphi1..dvDelphi2005] [--package-source 0|1] FILE"},
    {"stats", RunStatsCommand, "stats FILE"},
    {"form2text", RunForm2TextCommand, "form2text FILE"},
};

int Usage()
{
    std::cerr << "usage: quellora-cli COMMAND ...\n";
    for (const TCliCommand& command : kCommands) {
        std::cerr << "  quellora-cli " << command.usage << '\n';
    }
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    const TCliArgs args(argv + 2, argv + argc);
    for (const TCliCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            try {
                return command.run(args);
            } catch (const Exception& error) {
                std::cerr << error.Message() << '\n';
                return 1;
            }
        }
    }
    return Usage();
}
