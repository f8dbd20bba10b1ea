// Inputs for the benchmarks: large Pascal sources built from real files when present.
#pragma once

#include <cstddef>
#include <string>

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
