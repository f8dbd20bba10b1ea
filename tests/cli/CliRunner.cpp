// Runs quellora-cli in a child process.
#include "cli/CliRunner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

TCliResult RunCli(const std::vector<std::string>& args)
{
    const TScratchDir capture;
    std::string command = Quote(QUELLORA_CLI);
    for (const std::string& arg : args) {
        command += ' ' + Quote(arg);
    }
    command += " >" + Quote(capture.Path() + "/out") + " 2>" + Quote(capture.Path() + "/err");
    const int status = std::system(command.c_str());
    TCliResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(capture.Path() + "/out");
    result.err = Slurp(capture.Path() + "/err");
    return result;
}

TScratchDir::TScratchDir()
{
    static int counter = 0;
    m_path = (std::filesystem::temp_directory_path() /
              ("quellora-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                 .string();
    std::filesystem::create_directories(m_path);
}

TScratchDir::~TScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TScratchDir::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = m_path + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}
