// The subcommands of quellora-cli; each takes its arguments after the command word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using TCliArgs = std::vector<std::string>;

// Each returns the process exit code.
int RunLinesCommand(const TCliArgs& args);
int RunFindCommand(const TCliArgs& args);
int RunTokensCommand(const TCliArgs& args);
int RunStatsCommand(const TCliArgs& args);
int RunForm2TextCommand(const TCliArgs& args);
int RunCatCommand(const TCliArgs& args);
int RunOutlineCommand(const TCliArgs& args);
int RunDefinitionCommand(const TCliArgs& args);
int RunForm2SvgCommand(const TCliArgs& args);
int RunForm2JsonCommand(const TCliArgs& args);
// Exits with 0 when the forms are equal, 1 when they differ, 2 on a failure, as diff does.
int RunFormDiffCommand(const TCliArgs& args);
int RunProjectCommand(const TCliArgs& args);
int RunPartnerCommand(const TCliArgs& args);
int RunResolveCommand(const TCliArgs& args);
int RunCodingCommand(const TCliArgs& args);
int RunDecodeCommand(const TCliArgs& args);
// Exits with 2, not 1, on a failure: 1 means that nothing matched.
int RunGrepCommand(const TCliArgs& args);

// Prints the usage line of one command to stderr and returns the exit code for a usage error.
int CommandUsage(std::string_view name);
// Writes the bytes to stdout as they are.
void WriteStdout(std::string_view text);
