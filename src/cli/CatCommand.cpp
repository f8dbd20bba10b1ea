// quellora-cli cat [--html] [--line-numbers] FILE: the document highlighted as its window shows it, in UTF-8.
#include "cli/CliDocument.h"
#include "cli/Commands.h"

#include "documents/DocumentKind.h"
#include "documents/LineReader.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "render/HighlightedOutput.h"
#include "highlight/PasHighlighter.h"
#include "platform/FileStream.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

void WriteToStdout(std::string_view piece)
{
    std::fwrite(piece.data(), 1, piece.size(), stdout);
}

// A form file may need converting first, so it is loaded whole. One that cannot be converted
// shows what was converted and then fails, so the reader sees where and why it stopped.
void CatFormFile(const std::string& fileName, const THighlightedOptions& options)
{
    TLineList lines;
    const std::exception_ptr failure = LoadCliFormText(fileName, lines);
    TDfmHighlighter highlighter;
    StyleAsDocument(highlighter);
    WriteHighlighted(lines, &highlighter, options, WriteToStdout);
    if (failure) {
        std::fflush(stdout);
        std::rethrow_exception(failure);
    }
}

// A plain source goes from the file to the output line by line, so its size costs no memory.
void CatPlainFile(const std::string& fileName, const THighlightedOptions& options)
{
    RequireCliFile(fileName);
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    // Only the numbers' width needs the count, at the price of reading the file twice.
    const int lineCount = options.lineNumbers ? TLineReader::CountLines(stream) : 0;
    TPasHighlighter highlighter;
    StyleAsDocument(highlighter);
    THighlightedWriter writer(&highlighter, options, lineCount, WriteToStdout);
    TLineReader reader(stream);
    std::string_view lines;
    // Blocks of lines save splitting them; they give the same lines below the line limit.
    if (stream.Size() < TLineReader::kMaxLines) {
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

} // namespace

int RunCatCommand(const TCliArgs& args)
{
    THighlightedOptions options;
    std::string fileName;
    for (const std::string& arg : args) {
        if (arg == "--html") {
            options.format = THighlightedFormat::hfHtml;
        } else if (arg == "--line-numbers") {
            options.lineNumbers = true;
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
    if (DocumentKindOf(fileName) == TDocumentKind::dkFormFile) {
        CatFormFile(fileName, options);
    } else {
        CatPlainFile(fileName, options);
    }
    std::fflush(stdout);
    return 0;
}
