// libFuzzer entry: the Pascal highlighter keeps the token rules on any document.
#include "TokenProtocol.h"

#include "highlight/PasHighlighter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

constexpr int kVersionCount = static_cast<int>(TDelphiVersion::dvDelphi2005) + 1;

// The language settings come from the input's length, so every version and both
// package modes meet every kind of text without a prefix that would spoil the seeds.
void ApplySettings(TPasHighlighter& highlighter, std::size_t size)
{
    highlighter.SetDelphiVersion(static_cast<TDelphiVersion>(size % kVersionCount));
    highlighter.SetPackageSource((size / kVersionCount) % 2 == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPasHighlighter onePass;
    TPasHighlighter perLine;
    ApplySettings(onePass, size);
    ApplySettings(perLine, size);
    CheckTokenProtocol(onePass, perLine, std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
