// A document's lines shown in another coding: converted one for one, the mark dropped.
#include "coding/LineDecoding.h"

#include "coding/CodingConverter.h"
#include "documents/LineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that text in another coding ends up as the right UTF-8 lines. For byte-oriented codings
// the raw bytes are split first and DecodeLines converts line by line; for UTF-16 DecodeText
// converts first and splits afterwards. LinesOf copies either result into a vector so that it can
// be compared in one step.
std::vector<std::string> LinesOf(const TLineList& lines)
{
    std::vector<std::string> out;
    for (int i = 0; i < lines.Count(); ++i) {
        out.emplace_back(lines.Line(i));
    }
    return out;
}

// Breaks separate lines, so "\n\n" gives three empty lines, while empty input gives none. In the
// GBK case the lead byte 81 has lost its partner to the break: it becomes U+FFFD, and the "A" on
// the next line is not drawn into it.
TEST(LineDecoding, EveryLineIsConvertedAndNoneIsAddedOrLost)
{
    struct Case {
        const char* name;
        TCodingId coding;
        std::string bytes;
        std::vector<std::string> lines;
    };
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
    // The last two bytes, 0D 0A, form the single character U+0A0D, in UTF-8 E0 A8 8D, and must not
    // end a line.
    EXPECT_EQ(LinesOf(DecodeText(le, converter)), (std::vector<std::string>{"a", "b", "c\xE0\xA8\x8D"}));
}

} // namespace
