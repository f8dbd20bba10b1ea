// libFuzzer entry: any bytes as a form file must convert or fail with a filer error.
#include "documents/FormStream.h"
#include "platform/Exceptions.h"
#include "platform/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream input(std::string(reinterpret_cast<const char*>(data), size));
    TMemoryStream output;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    try {
        FormStreamToText(input, output, format);
    } catch (const EFilerError&) {
        // Rejected input is the expected outcome for most mutations.
    }
    // Each input byte yields a bounded amount of text (deepest indentation and a line end).
    if (output.Size() > static_cast<std::int64_t>(size) * 2200 + 64) {
        std::abort();
    }
    return 0;
}
