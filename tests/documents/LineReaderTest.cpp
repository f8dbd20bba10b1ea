// Streamed lines: the same lines as a loaded line list, whatever the chunk size, with a NUL after each.
#include "documents/LineReader.h"

#include "documents/LineList.h"
#include "documents/LoadedLines.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Drains a TLineReader over an in-memory stream and compares what it delivers with LoadedLines,
// which makes TLineList the reference for splitting. The reader is driven line by line here and
// block by block in StreamedInBlocks; both check the NUL behind each view and that the end is
// reported again on a second request. Small chunk sizes force breaks and lines across chunk
// boundaries. Counting is checked against the same reference, while the line limit has its own
// expected values, since there the reader keeps the rest that a line list drops.
std::vector<std::string> Streamed(const std::string& bytes, std::size_t chunkSize, int maxLines = TLineReader::kMaxLines)
{
    TMemoryStream stream(bytes);
    stream.SetPosition(static_cast<std::int64_t>(bytes.size() / 2)); // the reader starts at 0 on its own
    TLineReader reader(stream, chunkSize, maxLines);
    std::vector<std::string> result;
    std::string_view line;
    while (reader.Next(line)) {
        EXPECT_EQ(line.data()[line.size()], '\0') << "line " << result.size();
        result.emplace_back(line);
    }
    EXPECT_FALSE(reader.Next(line)) << "asked again after the end";
    return result;
}

TEST(LineReader, GivesTheLinesOfALoadedListForEveryChunkSize)
{
    std::string longLines;
    for (int i = 0; i < 40; ++i) {
        // Lengths run from 0 to 273 in steps of 7 while the three breaks take turns, so breaks
        // land at shifting places within a chunk. Together the lines exceed 5460 bytes, so even
        // the 4096-byte chunk does not hold them all.
        longLines += std::string(static_cast<std::size_t>(i * 7), 'x') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    }
    const std::string texts[] = {
        "",
        "x",
        "\n",
        "\r",
        "\r\n",
        "a\nb",
        "a\r\nb\r\n",
        "a\rb\r\rc\r",
        "\r\n\r\r\n\n\r",
        "\n\r",
        "a\0b\nc\0"s,
        "unit A;\r\n{ x\r\n y }\r\nend.\r\n",
        "abcdefghijklmnopqrstuvwxyz0123456789\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ\r",
        longLines,
    };
    // Chunk sizes that put a CR LF pair across the boundary, and lines longer than a chunk.
    for (const std::size_t chunkSize : {1u, 2u, 3u, 5u, 16u, 17u, 4096u}) {
        for (const std::string& text : texts) {
            EXPECT_EQ(Streamed(text, chunkSize), LoadedLines(text)) << "chunk " << chunkSize << ", text " << text.size()
                                                               << " bytes starting " << text.substr(0, 12);
        }
    }
}

// The lines of a block: what a line list makes of it, and an empty block is one empty line.
std::vector<std::string> StreamedInBlocks(const std::string& bytes, std::size_t chunkSize)
{
    TMemoryStream stream(bytes);
    TLineReader reader(stream, chunkSize);
    std::vector<std::string> result;
    std::string_view block;
    while (reader.NextBlock(block)) {
        EXPECT_EQ(block.data()[block.size()], '\0') << "block after line " << result.size();
        // LoadedLines returns nothing for an empty string, but an empty block stands for one empty
        // line. Without this case such a line would vanish from the result.
        const std::vector<std::string> lines = block.empty() ? std::vector<std::string>{""} : LoadedLines(std::string(block));
        result.insert(result.end(), lines.begin(), lines.end());
    }
    EXPECT_FALSE(reader.NextBlock(block)) << "asked again after the end";
    return result;
}

TEST(LineReader, BlocksHoldTheLinesOfALoadedList)
{
    const std::string texts[] = {
        "", "x", "\n", "\r", "\r\n", "a\nb", "a\r\nb\r\n", "a\rb\r\rc\r", "\r\n\r\r\n\n\r", "\n\r", "a\0b\nc\0"s,
        "unit A;\r\n{ x\r\n y }\r\nend.\r\n", "abcdefghijklmnopqrstuvwxyz\r\n0123456789\r\r\nABCDEF\r",
    };
    for (const std::size_t chunkSize : {1u, 2u, 3u, 5u, 16u, 4096u}) {
        for (const std::string& text : texts) {
            EXPECT_EQ(StreamedInBlocks(text, chunkSize), LoadedLines(text))
                << "chunk " << chunkSize << ", text " << text.size() << " bytes starting " << text.substr(0, 12);
        }
    }
}

TEST(LineReader, PastTheLastLineTheRestIsOneLineWithItsBreaks)
{
    const std::string text = "a\nb\r\nc\rd\n";
    for (const std::size_t chunkSize : {1u, 3u, 64u}) {
        // With a limit of 1 nothing is split at all, and the breaks come back unchanged inside the
        // single line.
        EXPECT_EQ(Streamed(text, chunkSize, 1), std::vector<std::string>{text});
        EXPECT_EQ(Streamed(text, chunkSize, 2), (std::vector<std::string>{"a", "b\r\nc\rd\n"}));
        // Four breaks make five lines, so a limit of 5 is just enough and nothing is merged.
        EXPECT_EQ(Streamed(text, chunkSize, 5), (std::vector<std::string>{"a", "b", "c", "d", ""}));
    }
}

TEST(LineReader, CountsTheLinesItWouldGive)
{
    std::string breaks; // every pair of CR, LF and x, around the 16-byte blocks a count looks at
    for (int i = 0; i < 200; ++i) {
        // The two indexes run through all nine pairs every 9 rounds, which is 18 bytes. Each
        // repeat therefore sits 2 bytes further on relative to the 16-byte blocks, and pairs meet
        // the block edges in different ways.
        breaks += "\r\nx"[i % 3];
        breaks += "\r\nx"[(i / 3) % 3];
    }
    for (const std::string& text : {""s, "x"s, "a\r\nb\rc\n"s, "a\0b\n\n"s, "\r"s, "\n\r"s, breaks}) {
        for (const std::size_t chunkSize : {1u, 2u, 15u, 16u, 17u, 4096u}) {
            // A new stream for each count, so no run depends on where an earlier one left the
            // position.
            TMemoryStream stream(text);
            EXPECT_EQ(TLineReader::CountLines(stream, chunkSize), static_cast<int>(LoadedLines(text).size()))
                << "chunk " << chunkSize << ", text " << text.size() << " bytes";
        }
        TMemoryStream stream(text);
        // The limit caps the count without raising it: "a\r\nb\rc\n" has four lines and gives 3,
        // "x" still gives 1.
        EXPECT_EQ(TLineReader::CountLines(stream, 7, 3), std::min(3, static_cast<int>(LoadedLines(text).size()))) << text.size();
    }
}

} // namespace
