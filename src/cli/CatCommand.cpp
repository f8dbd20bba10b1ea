// quellora-cli cat [--html] [--line-numbers] [--coding NAME|auto] FILE: the document highlighted as its
// window shows it, in UTF-8.
#include "cli/CliCoding.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"

#include "coding/CodingConverter.h"
#include "coding/DecodingLineReader.h"
#include "coding/LineDecoding.h"
#include "documents/DocumentKind.h"
#include "documents/LineReader.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "render/HighlightedOutput.h"
#include "highlight/PasHighlighter.h"
#include "platform/FileStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

namespace {

// A form file may need converting first, so it is loaded whole. One that cannot be converted
// shows what was converted and then fails, so the reader sees where and why it stopped.
void CatFormFile(const std::string& fileName, const THighlightedOptions& options, TCodingConverter* converter)
{
    TLineList lines;
    const std::exception_ptr failure = LoadCliFormText(fileName, lines);
    if (converter != nullptr) {
        lines = DecodeLines(lines, *converter);
    }
    TDfmHighlighter highlighter;
    StyleAsDocument(highlighter);
    WriteHighlighted(lines, &highlighter, options, WriteStdout);
    if (failure) {
        std::fflush(stdout);
        std::rethrow_exception(failure);
    }
}

// UTF-16 cannot be split into lines before it is converted, so it is converted whole first.
void CatWideFile(const std::string& fileName, const THighlightedOptions& options, TCodingConverter& converter)
{
    RequireCliFile(fileName);
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(stream.Size(), 0)), '\0');
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    const TLineList lines = DecodeText(bytes, converter);
    TPasHighlighter highlighter;
    StyleAsDocument(highlighter);
    WriteHighlighted(lines, &highlighter, options, WriteStdout);
}

// The reader's lines to the output as they come. Blocks of lines save splitting them;
// they give the same lines below the line limit.
template <typename TReader>
void CatLines(TReader& reader, bool inBlocks, int lineCount, const THighlightedOptions& options)
{
    TPasHighlighter highlighter;
    StyleAsDocument(highlighter);
    THighlightedWriter writer(&highlighter, options, lineCount, WriteStdout);
    std::string_view lines;
    if (inBlocks) {
        while (reader.NextBlock(lines)) {
            writer.WriteLines(lines, reader.ReadableEnd());
        }
    } else {
        while (reader.Next(lines)) {
            writer.WriteLine(lines, reader.ReadableEnd());
        }
    }
    writer.Finish();
}

// A source goes from the file to the output block by block, converted on the way when
// `converter` is given, so its size costs no memory.
void CatSourceFile(const std::string& fileName, const THighlightedOptions& options, TCodingConverter* converter)
{
    RequireCliFile(fileName);
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    // Only the numbers' width needs the count, at the price of reading the file twice;
    // a code page has as many lines as its UTF-8.
    const int lineCount = options.lineNumbers ? TLineReader::CountLines(stream) : 0;
    const bool inBlocks = stream.Size() < TLineReader::kMaxLines;
    if (converter != nullptr) {
        TDecodingLineReader reader(stream, *converter);
        CatLines(reader, inBlocks, lineCount, options);
    } else {
        TLineReader reader(stream);
        CatLines(reader, inBlocks, lineCount, options);
    }
}

} // namespace

int RunCatCommand(const TCliArgs& args)
{
    THighlightedOptions options;
    std::string fileName;
    std::string codingName;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--html") {
            options.format = THighlightedFormat::hfHtml;
        } else if (arg == "--line-numbers") {
            options.lineNumbers = true;
        } else if (arg == "--coding" && i + 1 < args.size() && codingName.empty()) {
            codingName = args[++i];
        } else if (arg.starts_with("--") || !fileName.empty()) {
            return CommandUsage("cat");
        } else {
            fileName = arg;
        }
    }
    if (fileName.empty()) {
        return CommandUsage("cat");
    }
    options.title = std::filesystem::path(fileName).filename().string();
    const TTextCoding coding = codingName.empty() ? kDefaultCoding : CliCoding(codingName, fileName);
    // Windows-1252 and UTF-8 are read by the output as they are; any other is converted to UTF-8.
    std::unique_ptr<TCodingConverter> converter;
    if (coding != kDefaultCoding) {
        options.coding = TByteCoding::bcUtf8;
        if (coding != kUtf8Coding) {
            converter = std::make_unique<TCodingConverter>(coding);
        }
    }
    if (DocumentKindOf(fileName) == TDocumentKind::dkFormFile) {
        CatFormFile(fileName, options, converter.get());
    } else if (coding.IsWide()) {
        CatWideFile(fileName, options, *converter);
    } else {
        CatSourceFile(fileName, options, converter.get());
    }
    std::fflush(stdout);
    return 0;
}
