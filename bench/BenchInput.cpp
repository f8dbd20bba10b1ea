// Inputs for the benchmarks.
#include "BenchInput.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/time.h>

namespace {

namespace fs = std::filesystem;

// Appends whole files until out holds at least bytes, so the last file can carry it past that;
// with no source folder, out stays as it was.
void AppendRealSources(std::string& out, std::size_t bytes)
{
    const fs::path root = "/usr/share/fpcsrc";
    std::error_code error;
    if (!fs::exists(root, error)) {
        return;
    }
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (error || out.size() >= bytes) {
            return;
        }
        const auto extension = it->path().extension();
        if (it->is_regular_file(error) && (extension == ".pas" || extension == ".pp" || extension == ".inc")) {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out += text.str();
        }
    }
}

void AppendSyntheticSource(std::string& out, std::size_t bytes)
{
    static const char* const kUnit =
        "unit Generated;\r\n\r\n{$mode delphi}\r\ninterface\r\n\r\nuses SysUtils, Classes;\r\n\r\n"
        "type\r\n  TThing = class(TObject)\r\n  private\r\n    FName: string; // the name\r\n"
        "    FCount: Integer;\r\n  public\r\n    property Name: string read FName write FName;\r\n"
        "    function Sum(const A, B: Integer): Int64;\r\n  end;\r\n\r\nimplementation\r\n\r\n"
        "(* a comment\r\n   over two lines *)\r\nfunction TThing.Sum(const A, B: Integer): Int64;\r\n"
        "begin\r\n  Result := A + B + $FF + 1.5e3; { braces }\r\n  WriteLn('text ''quoted''', #13#10);\r\n"
        "  asm\r\n    mov eax, 1\r\n  end;\r\nend;\r\n\r\nend.\r\n";
    while (out.size() < bytes) {
        out += kUnit;
    }
}

} // namespace

const std::string& PascalSource(std::size_t bytes)
{
    static std::map<std::size_t, std::string> cache;
    // A map never moves its entries, so the reference handed out for one size stays valid when
    // another size is added later.
    std::string& text = cache[bytes];
    if (text.empty()) {
        text.reserve(bytes + 65536);
        AppendRealSources(text, bytes);
        // Too few real sources are repeated: 10 MB found for 32 MB asked grows to 20, 30 and 40,
        // then is cut to 32. An empty seed would never grow, hence the test for it.
        const std::string seed = text;
        while (!seed.empty() && text.size() < bytes) {
            text += seed;
        }
        // Adds nothing once real sources have filled the text, and does the whole job when none
        // were found.
        AppendSyntheticSource(text, bytes);
        text.resize(bytes);
    }
    return text;
}

std::string BenchFile(const std::string& name, const std::string& bytes)
{
    const fs::path path = fs::temp_directory_path() / ("quellora-bench-" + name);
    std::error_code error;
    // A missing file or one of another length is written afresh; the temporary stream closes at
    // the end of the statement, so the data is written out before the path is returned.
    if (!fs::exists(path, error) || fs::file_size(path, error) != bytes.size()) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    return path.string();
}

namespace {

std::size_t StatusKilobytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon makes the key match a whole field name; stoul then skips the blanks and stops
        // at the unit, so "VmRSS:   2048 kB" gives 2048.
        if (line.rfind(key + ":", 0) == 0) {
            return std::stoul(line.substr(key.size() + 1));
        }
    }
    return 0;
}

} // namespace

std::size_t PeakResidentBytes() { return StatusKilobytes("VmHWM") * 1024; }

std::size_t ResidentBytes() { return StatusKilobytes("VmRSS") * 1024; }

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

namespace {

double ChildrenCpuSeconds()
{
    // Counts only children that have ended and been waited for, which std::system does before it
    // returns.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

bool RunQuietly(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

bool TimedChildRun(benchmark::State& state, const std::string& command)
{
    const double before = ChildrenCpuSeconds();
    const bool ok = RunQuietly(command);
    // The totals cover every child so far, so the difference is this run's share; it takes effect
    // in benchmarks registered with UseManualTime.
    state.SetIterationTime(ChildrenCpuSeconds() - before);
    return ok;
}
