// libFuzzer entry: the Pascal highlighter keeps the token rules on any document, and
// its highlighted output is the same whether the lines come one by one or in blocks.
#include "FuzzCheck.h"
#include "TokenProtocol.h"

#include "documents/LineList.h"
#include "documents/LineReader.h"
#include "render/HighlightedOutput.h"
#include "highlight/PasHighlighter.h"
#include "platform/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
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

std::string LineByLine(std::string_view document, TPasHighlighter& highlighter, const THighlightedOptions& options)
{
    TLineList lines;
    lines.LoadFromBytes(document);
    std::string out;
    WriteHighlighted(lines, &highlighter, options, [&out](std::string_view piece) { out += piece; });
    return out;
}

// Small chunks, so that blocks end at every kind of place.
std::string InBlocks(std::string_view document, TPasHighlighter& highlighter, const THighlightedOptions& options)
{
    TMemoryStream stream(document);
    const int lineCount = TLineReader::CountLines(stream);
    std::string out;
    THighlightedWriter writer(&highlighter, options, lineCount, [&out](std::string_view piece) { out += piece; });
    TLineReader reader(stream, 1 + document.size() % 61);
    std::string_view block;
    while (reader.NextBlock(block)) {
        writer.WriteLines(block, reader.ReadableEnd());
    }
    writer.Finish();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPasHighlighter onePass;
    TPasHighlighter perLine;
    ApplySettings(onePass, size);
    ApplySettings(perLine, size);
    const std::string_view document(reinterpret_cast<const char*>(data), size);
    CheckTokenProtocol(onePass, perLine, document);
    const THighlightedOptions options{size % 2 == 0 ? THighlightedFormat::hfAnsi : THighlightedFormat::hfHtml,
                                      size % 3 == 0, "f"};
    FUZZ_CHECK(InBlocks(document, onePass, options) == LineByLine(document, perLine, options));
    return 0;
}
