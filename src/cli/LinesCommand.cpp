// quellora-cli lines FILE: every line's raw bytes followed by one LF.
#include "cli/CliDocument.h"
#include "cli/Commands.h"

#include <cstdio>
#include <iostream>

int RunLinesCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("lines");
    }
    TLineList lines;
    LoadCliDocument(args[0], lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines.Line(i);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}
