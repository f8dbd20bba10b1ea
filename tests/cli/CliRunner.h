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

TCliResult RunCli(const std::vector<std::string>& args);

using TScratchDir = TTempDir;
