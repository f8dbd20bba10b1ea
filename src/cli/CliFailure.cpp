// The "error: …" line for a failed command.
#include "cli/CliFailure.h"

#include "platform/Exceptions.h"

#include <cstdio>
#include <new>
#include <string_view>

namespace {

void Put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

} // namespace

void ReportFailure(const std::exception_ptr& failure)
{
    Put("error: ");
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& error) {
        Put(error.ClassName());
        Put(": ");
        Put(error.what());
    } catch (const std::bad_alloc&) {
        Put("EOutOfMemory: Zu wenig Arbeitsspeicher");
    } catch (const std::exception& error) {
        Put(error.what());
    } catch (...) {
        Put("unbekannter Fehler");
    }
    Put("\n");
    std::fflush(stderr);
}
