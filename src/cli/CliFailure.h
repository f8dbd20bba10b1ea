// The one "error: …" line quellora-cli prints for a failure of any kind.
#pragma once

#include <exception>
#include <string>

// Writes "error: " and a description of the failure, then a line feed, to stderr:
// "CLASS: message" for the platform's exceptions, a fixed text when memory ran
// out, what() for other standard exceptions. Allocates nothing, so it works when
// memory is gone.
void ReportFailure(const std::exception_ptr& failure);
// The same line beginning "warning: ", for a failure a command reports and lives with.
void ReportWarning(const std::exception_ptr& failure);
// The message alone, without the class name.
std::string FailureMessage(const std::exception_ptr& failure);
