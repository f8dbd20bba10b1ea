// libFuzzer entry: the form-file highlighter keeps the token rules on any document.
#include "TokenProtocol.h"

#include "highlight/DfmHighlighter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TDfmHighlighter onePass;
    TDfmHighlighter perLine;
    CheckTokenProtocol(onePass, perLine, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
