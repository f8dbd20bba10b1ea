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
// environment holds NAME=VALUE settings for the child on top of the test's own.
TCliResult RunCli(const std::vector<std::string>& args, const std::string& stdoutPath = "",
                  const std::vector<std::string>& environment = {});

using TScratchDir = TTempDir;
