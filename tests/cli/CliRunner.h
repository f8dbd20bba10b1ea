// Runs quellora-cli in a child process and captures its output and exit code.
#pragma once

#include "TestFiles.h"

#include <string>
#include <vector>

struct TCliResult {
    std::string out;
    std::string err;
    int exitCode = -1;
};

// stdoutPath, when given, receives the standard output instead (result.out stays empty).
TCliResult RunCli(const std::vector<std::string>& args, const std::string& stdoutPath = "");

using TScratchDir = TTempDir;
