// Highlighted output written from blocks of lines must be the output written line by line.
#include "render/HighlightedOutput.h"

#include "TestFiles.h"
#include "documents/LineList.h"
#include "documents/LineReader.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/PasHighlighter.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace std::string_literals;

// Each call makes a new, styled highlighter that the caller owns, so no state from one text can
// reach the next. With pascal false, the text is read as a form file.
std::unique_ptr<TCustomHighlighter> Highlighter(bool pascal)
{
    if (pascal) {
        auto highlighter = std::make_unique<TPasHighlighter>();
        StyleAsDocument(*highlighter);
        return highlighter;
    }
    auto highlighter = std::make_unique<TDfmHighlighter>();
    StyleAsDocument(*highlighter);
    return highlighter;
}

// Gives the reference output: the whole text is loaded as a list of lines and written in one call.
// The temporary highlighter lives until that call's full expression ends, so passing its raw
// pointer is enough.
std::string LineByLine(const std::string& text, bool pascal, const THighlightedOptions& options)
{
    TLineList lines;
    lines.LoadFromBytes(text);
    std::string out;
    WriteHighlighted(lines, Highlighter(pascal).get(), options, [&out](std::string_view piece) { out += piece; });
    return out;
}

// Feeds the same text through the writer block by block. The writer gets a raw pointer and a
// callback that refers to out, so highlighter and out are declared before it and outlive it.
std::string InBlocks(const std::string& text, bool pascal, const THighlightedOptions& options, std::size_t chunkSize)
{
    TMemoryStream stream(text);
    const int lineCount = TLineReader::CountLines(stream);
    const auto highlighter = Highlighter(pascal);
    std::string out;
    THighlightedWriter writer(highlighter.get(), options, lineCount, [&out](std::string_view piece) { out += piece; });
    TLineReader reader(stream, chunkSize);
    std::string_view block;
    while (reader.NextBlock(block)) {
        // ReadableEnd is asked for again with every block, as the end has to belong to the block
        // just read.
        writer.WriteLines(block, reader.ReadableEnd());
    }
    // Finish has to come before out is returned, as it closes the output that WriteLines began.
    writer.Finish();
    return out;
}

TEST(HighlightedOutput, BlocksOfLinesGiveTheLineByLineOutput)
{
    // Texts with NUL bytes carry the s suffix because a plain literal would end at the first NUL
    // when turned into a string. Each text runs through both highlighters, so form files are also
    // read as Pascal and the other way round.
    const std::string texts[] = {
        "",
        "\r\n",
        "unit A;\r\ninterface\r\n",
        // Ranges that go on over line breaks of every kind.
        "{ open\r\nstill\rstill\n} x (* a\n\r b *) {$R\r\n+} y",
        "asm\n mov ax, 1 { c }\r\n db 'x\nend;\r\nproperty X: Integer\r read FX;\n",
        "s := 'unclosed\r\nt := '';\n// comment\r\n#13#$0A$FF 1.5e3\r",
        // NUL bytes: after one the rest of its line takes the fill colours.
        "a\0b\r\nc { d\0e\nf }\0\r\n\0\n(* \0 *)\n\0"s,
        "x\0\0y\r\0"s,
        "{ c }\r\n\0x\n{ d\n\0y"s,
        "\x80\xE4\x1b\t<&>\"\r\n\x7F",
        TestFiles::Slurp(std::filesystem::path(QUELLORA_FIXTURES) / "pas/unit.pas"),
        TestFiles::Slurp(std::filesystem::path(QUELLORA_FIXTURES) / "pas/unclosed.pas"),
        TestFiles::Slurp(std::filesystem::path(QUELLORA_FIXTURES) / "dfm/form.dfm"),
    };
    for (const bool pascal : {true, false}) {
        for (const THighlightedFormat format : {THighlightedFormat::hfAnsi, THighlightedFormat::hfHtml}) {
            for (const bool lineNumbers : {false, true}) {
                const THighlightedOptions options{format, lineNumbers, "t"};
                for (const std::string& text : texts) {
                    const std::string expected = LineByLine(text, pascal, options);
                    // Cut into threes, "s := 'unclosed\r\n" has its \r at the end of one chunk and
                    // its \n at the start of the next, and tokens are split as well. At 4096 the
                    // short texts fit into one chunk.
                    for (const std::size_t chunkSize : {3u, 4096u}) {
                        EXPECT_EQ(InBlocks(text, pascal, options, chunkSize), expected)
                            << (pascal ? "pascal" : "form") << ", format " << static_cast<int>(format)
                            << ", numbers " << lineNumbers << ", chunk " << chunkSize << ", text starting "
                            << text.substr(0, 16);
                    }
                }
            }
        }
    }
}

} // namespace
