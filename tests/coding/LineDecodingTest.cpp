// A document's lines shown in another coding: converted one for one, the mark dropped, and the
// same when read and converted piece by piece, as cat and decode stream them.
#include "coding/LineDecoding.h"

#include "coding/CodingConverter.h"
#include "coding/DecodingLineReader.h"
#include "coding/StreamDecoding.h"
#include "documents/LineList.h"
#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks that text converted to UTF-8 gives the same lines by every route tried here: bytes split
// first and converted line by line, a text converted whole and then split, or a stream taken in
// small pieces. LinesOf copies a line list into plain strings, so that results of different routes
// can be compared. The fixed cases spell out their expected lines. The random ones come from
// RandomTexts and take the whole-text conversion as the expected result, which the line reader and
// the stream decoder must match at each size in kPieceSizes.
std::vector<std::string> LinesOf(const TLineList& lines)
{
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) {
        out.emplace_back(lines.Line(i));
    }
    return out;
}

TEST(LineDecoding, EveryLineIsConvertedAndNoneIsAddedOrLost)
{
    struct Case {
        const char* name;
        TCodingId coding;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A break at the end leaves an empty last line, so "\n\n" is three lines, while empty input is
    // no line at all. In the GBK case the lead byte 0x81 has nothing to pair with before the break
    // and becomes U+FFFD, without swallowing the break.
    const Case cases[] = {
        {"cyrillic", TCodingId::ciWindows1251, "\xCF\xF0\xE8\r\n\xE2\xE5\xF2\n",
         {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\xB2\xD0\xB5\xD1\x82", ""}},
        {"no break at the end", TCodingId::ciWindows1251, "a\r\xCF", {"a", "\xD0\x9F"}},
        {"shift-jis", TCodingId::ciShiftJis, "\x82\xA0\n\x83\x41", {"\xE3\x81\x82", "\xE3\x82\xA2"}},
        {"a lead byte cut by the break", TCodingId::ciGbk, "\x81\nA", {"\xEF\xBF\xBD", "A"}},
        {"utf-8 mark", TCodingId::ciUtf8, "\xEF\xBB\xBFx\ny", {"x", "y"}},
        {"empty", TCodingId::ciWindows1251, "", {}},
        {"empty lines", TCodingId::ciKoi8R, "\n\n", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLineList read;
        // Splits the raw bytes before anything is converted. That works for these codings because
        // 0x0D and 0x0A are never the second byte of a character in them.
        read.LoadFromBytes(c.bytes);
        TCodingConverter converter{TTextCoding(c.coding)};
        EXPECT_EQ(LinesOf(DecodeLines(read, converter)), c.lines);
    }
}

TEST(LineDecoding, Utf16IsSplitAfterConverting)
{
    // "a" CR LF "b" LF "c": the break bytes are followed by NULs, and 0x0A0D is one character.
    const std::string le("\xFF\xFE" "a\0\r\0\n\0b\0\n\0c\0\x0D\x0A", 16);
    TCodingConverter converter{TTextCoding(TCodingId::ciUtf16Le)};
    // The last two bytes, 0x0D 0x0A, are U+0A0D in little-endian order, E0 A8 8D in UTF-8. A split
    // on bytes would have broken the third line there.
    EXPECT_EQ(LinesOf(DecodeText(le, converter)), (std::vector<std::string>{"a", "b", "c\xE0\xA8\x8D"}));
}

// Size 1 cuts every multi-byte character and every CR LF, the odd sizes cut UTF-16 units, and 4096
// holds any of the random texts whole.
constexpr std::size_t kPieceSizes[] = {1, 2, 3, 5, 8, 64, 4096};

// Random texts in the coding: words, every kind of break, bytes that form no character
// (lead bytes alone, before a break or at the end), and sometimes a byte-order mark and
// a first line of nothing but it.
std::vector<std::string> RandomTexts(TTextCoding coding)
{
    TCodingConverter converter{coding};
    std::vector<std::string> pieces;
    for (const char* word : {"begin", " \xD0\x9F\xD1\x80\xD0\xB8", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE3\x81\x82",
                             "\xF0\x9F\x98\x80", "\r\n", "\n", "\r"}) {
        // Words the coding cannot express give no bytes and are left out.
        if (const auto bytes = converter.Encode(word)) {
            pieces.push_back(*bytes);
        }
    }
    const std::vector<std::string> broken = {"\x81", "\xFF", "\x80", std::string("\x00\xD8", 2), "\xE4\xBD"};
    const auto mark = converter.Encode("\xEF\xBB\xBF");
    const auto lineFeed = converter.Encode("\n");
    // The fixed seed and the plain remainders below give the same texts on every run, so a failure
    // can be repeated.
    std::mt19937 random(17);
    std::vector<std::string> texts = {"", *lineFeed};
    for (int t = 0; t < 40; ++t) {
        std::string text;
        // Ten of the 40 texts begin with the mark if the coding has one; five of those (t = 0, 8,
        // 16, 24, 32) have a line feed right after it, so their first line must come out empty,
        // not vanish.
        if (mark && t % 4 == 0) {
            text = *mark + (t % 8 == 0 ? *lineFeed : std::string());
        }
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) {
            text += random() % 6 == 0 ? broken[random() % broken.size()] : pieces[random() % pieces.size()];
        }
        texts.push_back(text);
    }
    return texts;
}

// The reader's lines, block by block or line by line, each checked to end in its NUL.
std::vector<std::string> ReadLines(std::string_view bytes, TTextCoding coding, std::size_t chunkSize, bool inBlocks)
{
    TMemoryStream stream(bytes);
    TCodingConverter converter{coding};
    TDecodingLineReader reader(stream, converter, chunkSize);
    std::vector<std::string> lines;
    std::string_view text;
    while (inBlocks ? reader.NextBlock(text) : reader.Next(text)) {
        EXPECT_EQ(text.data()[text.size()], '\0');
        EXPECT_GE(reader.ReadableEnd(), text.data() + text.size() + 1 + TLineReader::kReadablePadding);
        // An empty block stands for one empty line. It has to be added here, since LoadFromBytes
        // makes no line of empty input.
        if (!inBlocks || text.empty()) {
            lines.emplace_back(text);
            continue;
        }
        TLineList block;
        // A block that kept its last break would gain an empty line here and fail the comparison.
        block.LoadFromBytes(text);
        const std::vector<std::string> blockLines = LinesOf(block);
        lines.insert(lines.end(), blockLines.begin(), blockLines.end());
    }
    return lines;
}

const TCodingId kLineCodings[] = {TCodingId::ciWindows1251, TCodingId::ciGbk, TCodingId::ciGb18030,
                                   TCodingId::ciShiftJis, TCodingId::ciEucJp, TCodingId::ciBig5};

TEST(LineDecoding, LinesReadInChunksAreTheLinesOfTheWholeText)
{
    for (const TCodingId id : kLineCodings) {
        const TTextCoding coding(id);
        SCOPED_TRACE(coding.Name());
        for (const std::string& text : RandomTexts(coding)) {
            TCodingConverter converter{coding};
            // The expected lines come from converting first and splitting afterwards, with no
            // chunks involved.
            const std::vector<std::string> whole = LinesOf(DecodeText(text, converter));
            for (const std::size_t chunkSize : kPieceSizes) {
                SCOPED_TRACE(chunkSize);
                EXPECT_EQ(ReadLines(text, coding, chunkSize, true), whole);
                EXPECT_EQ(ReadLines(text, coding, chunkSize, false), whole);
            }
        }
    }
}

TEST(LineDecoding, TextConvertedInPiecesIsTheWholeTextConverted)
{
    std::vector<TCodingId> codings(std::begin(kLineCodings), std::end(kLineCodings));
    codings.push_back(TCodingId::ciUtf16Le);
    codings.push_back(TCodingId::ciUtf16Be);
    codings.push_back(TCodingId::ciUtf8);
    codings.push_back(TCodingId::ciWindows1252);
    codings.push_back(TCodingId::ciKoi8R);
    for (const TCodingId id : codings) {
        const TTextCoding coding(id);
        SCOPED_TRACE(coding.Name());
        // Taken by value, because the second pass below lengthens the text.
        for (std::string text : RandomTexts(coding)) {
            TCodingConverter converter{coding};
            for (const bool odd : {false, true}) {
                text += odd ? "\x0A" : ""; // UTF-16 with a byte left over at the end
                const std::string whole = converter.ToUtf8(text, true);
                TDecodedText decoded;
                converter.Decode(text, decoded, true);
                EXPECT_EQ(whole, decoded.Utf8); // the text alone, without the maps, is the same
                for (const std::size_t pieceSize : kPieceSizes) {
                    SCOPED_TRACE(pieceSize);
                    TMemoryStream stream(text);
                    std::string streamed;
                    // The same converter serves every piece size and the whole conversions, so a
                    // cut character left over from one run would show up in the next.
                    DecodeStream(stream, converter, [&](std::string_view piece) { streamed += piece; }, pieceSize);
                    EXPECT_EQ(streamed, whole);
                }
            }
        }
    }
}

} // namespace
