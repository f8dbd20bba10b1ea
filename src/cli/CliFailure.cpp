// The "error: …" line for a failed command.
#include "cli/CliFailure.h"

#include "platform/Exceptions.h"

#include <cstdio>
#include <new>
#include <string_view>

namespace {

// Writes one line to stderr for a caught failure. Describe finds the class name and message,
// Report puts them after the prefix, and the text is passed along as views, so no string is built
// on the way.
void Put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

struct TFailureText {
    std::string_view className; // empty for exceptions that are not the platform's
    std::string_view message;   // lives as long as the failure
};

// Rethrows the failure to learn its type, so the pointer must not be null. The handlers run from
// special to general: bad_alloc is itself a std::exception and would lose its fixed text if it
// came later.
TFailureText Describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& error) {
        return {error.ClassName(), error.what()};
    } catch (const std::bad_alloc&) {
        return {"EOutOfMemory", "Zu wenig Arbeitsspeicher"};
    } catch (const std::exception& error) {
        return {{}, error.what()};
    } catch (...) {
        return {{}, "unbekannter Fehler"};
    }
}

void Report(std::string_view prefix, const std::exception_ptr& failure)
{
    const TFailureText text = Describe(failure);
    Put(prefix);
    if (!text.className.empty()) {
        Put(text.className);
        Put(": ");
    }
    Put(text.message);
    Put("\n");
    std::fflush(stderr);
}

} // namespace

void ReportFailure(const std::exception_ptr& failure) { Report("error: ", failure); }

void ReportWarning(const std::exception_ptr& failure) { Report("warning: ", failure); }

// The message is copied into a string, so it may outlive the failure; unlike the two reports, this
// can allocate.
std::string FailureMessage(const std::exception_ptr& failure) { return std::string(Describe(failure).message); }
