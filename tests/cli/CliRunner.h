// Runs quellora-cli in a child process and captures its output and exit code.
#pragma once

#include <string>
#include <vector>

struct TCliResult {
    std::string out;
    std::string err;
    int exitCode = -1;
};

TCliResult RunCli(const std::vector<std::string>& args);

// A scratch folder for the test's files, removed with the object.
class TScratchDir {
public:
    TScratchDir();
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;
    std::string Write(const std::string& name, const std::string& bytes) const;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
