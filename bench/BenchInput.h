// Inputs for the benchmarks: large Pascal sources built from real files when present.
#pragma once

#include <cstddef>
#include <string>

namespace benchmark {
class State;
}

// About `bytes` of Pascal source: the Free Pascal sources under /usr/share/fpcsrc
// concatenated when present, otherwise synthetic source. Built once per process.
const std::string& PascalSource(std::size_t bytes);

// Writes bytes to a file under the temporary folder once and returns its path.
std::string BenchFile(const std::string& name, const std::string& bytes);

// The process's peak and current resident memory in bytes; the peak can be reset
// to the current value so that one step's peak can be measured.
std::size_t PeakResidentBytes();
std::size_t ResidentBytes();
void ResetPeakResident();

// Runs a shell command with its output dropped; true when it exits with 0.
bool RunQuietly(const std::string& command);
// Runs the command once and books its CPU time (a child's, so other work on a
// shared machine does not skew it) as the iteration's manual time.
bool TimedChildRun(benchmark::State& state, const std::string& command);
