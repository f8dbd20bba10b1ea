// Runs quellora-cli in a child process.
#include "cli/CliRunner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped quote
// and opens it again: a'b becomes 'a'\''b'. An empty argument becomes '' and still reaches the
// child.
std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

TCliResult RunCli(const std::vector<std::string>& args, const std::string& stdoutPath,
                  const std::vector<std::string>& environment)
{
    const TScratchDir capture;
    std::string command = environment.empty() ? "" : "env ";
    for (const std::string& setting : environment) {
        command += Quote(setting) + ' ';
    }
    command += Quote(QUELLORA_CLI);
    for (const std::string& arg : args) {
        command += ' ' + Quote(arg);
    }
    const std::string out = stdoutPath.empty() ? (capture / "out").string() : stdoutPath;
    command += " >" + Quote(out) + " 2>" + Quote((capture / "err").string());
    // The command goes through the shell, which is why every part of it passes through Quote.
    const int status = std::system(command.c_str());
    TCliResult result;
    // -1 stands for no normal exit and matches no exit code a test expects.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = TestFiles::Slurp(capture / "out");
    result.err = TestFiles::Slurp(capture / "err");
    return result;
}
