// Automatic choice of a file's coding over a test set written by ICU here.
#include "coding/CodingConverter.h"
#include "coding/CodingDetector.h"
#include "coding/CodingSamples.h"

#include <gtest/gtest.h>

namespace {

using enum TCodingId;

struct TSampleCase {
    std::string_view language;
    TCodingId coding;
};

std::string CaseName(const TSampleCase& c)
{
    std::string name = std::string(c.language) + "_" + std::string(TTextCoding(c.coding).Name());
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

class DetectSample : public testing::TestWithParam<TSampleCase> {};

// Right when the guess shows the same text: Polish saved as ISO-8859-2 without
// the letters in which it differs from Windows-1250 may come back as either.
TEST_P(DetectSample, ShowsTheTextAsWritten)
{
    const TSampleCase& c = GetParam();
    const std::string text = PascalUnitIn(c.language);
    TCodingConverter writer{TTextCoding(c.coding)};
    std::optional<std::string> bytes = writer.Encode(text);
    ASSERT_TRUE(bytes.has_value());
    if (TTextCoding(c.coding).IsWide()) {
        // UTF-16 files are recognised by their byte-order mark alone.
        bytes = (c.coding == ciUtf16Le ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) + *bytes;
    }

    const TCodingGuess guess = DetectTextCoding(*bytes);
    EXPECT_TRUE(guess.Detected);
    TCodingConverter reader{guess.Coding};
    EXPECT_TRUE(reader.ToUtf8(*bytes, true) == text) << "taken as " << guess.Coding.Name();
}

const TSampleCase kSamples[] = {
    {"ru", ciWindows1251}, {"ru", ciKoi8R},       {"ru", ciIso8859_5}, {"uk", ciWindows1251},
    {"pl", ciWindows1250}, {"pl", ciIso8859_2},   {"cs", ciWindows1250}, {"zh", ciGbk},
    {"zh", ciGb18030},     {"zh-tw", ciBig5},     {"ja", ciShiftJis},  {"ja", ciEucJp},
    {"ko", ciEucKr},       {"el", ciWindows1253}, {"tr", ciWindows1254}, {"de", ciWindows1252},
    {"ru", ciUtf8},        {"zh", ciUtf8},        {"ja", ciUtf16Le},   {"pl", ciUtf16Be},
};

INSTANTIATE_TEST_SUITE_P(Codings, DetectSample, testing::ValuesIn(kSamples),
                         [](const testing::TestParamInfo<TSampleCase>& info) { return CaseName(info.param); });

struct TPlainCase {
    const char* name;
    std::string text;
    TCodingGuess expected;
};

// Plain Windows-1252 and UTF-8 files are taken as the viewer always took them.
TEST(DetectTextCoding, PlainFilesAsBefore)
{
    const std::string cutUtf8 = std::string(kCodingSampleSize - 1, 'a') + "\xC3\xA4"; // ä cut by the sample's end
    const std::string lateUtf8 = std::string(kCodingSampleSize, 'a') + "\xFF";        // past the sample: unseen
    const TPlainCase cases[] = {
        {"empty", "", {}},
        {"ascii", "begin\r\n  x := 1;\r\nend.\r\n", {}},
        {"utf8 mark", "\xEF\xBB\xBF" "begin end.", {TTextCoding(ciUtf8), true}},
        {"utf8 mark alone", "\xEF\xBB\xBF", {TTextCoding(ciUtf8), true}},
        {"utf8 umlaut", "// Gr\xC3\xBC\xC3\x9F" "e\nbegin end.", {TTextCoding(ciUtf8), true}},
        {"utf8 cut at sample end", cutUtf8, {TTextCoding(ciUtf8), true}},
        {"bytes past the sample", lateUtf8, {}},
        {"utf16le mark", std::string("\xFF\xFE" "a\0", 4), {TTextCoding(ciUtf16Le), true}},
        {"utf16be mark", std::string("\xFE\xFF\0a", 4), {TTextCoding(ciUtf16Be), true}},
    };
    for (const TPlainCase& c : cases) {
        EXPECT_EQ(DetectTextCoding(c.text), c.expected) << c.name;
    }
}

// Short 8-bit text either is taken as Windows-1252 or as a coding that shows it the same.
TEST(DetectTextCoding, ShortWesternTextShowsTheSame)
{
    const char* const lines[] = {
        "x := 'Gr\xFC\xDF" "e';\r\n",
        "{ \xA9 2004 Fa\xE7" "ade GmbH }\r\n",
        "s := 'Preis: 10 \x80';\r\n",
        "\xE9t\xE9 \xE0 la plage\n",
        "\xFD\xFE\xFF",
    };
    TCodingConverter western{kDefaultCoding};
    for (const char* line : lines) {
        const TCodingGuess guess = DetectTextCoding(line);
        TCodingConverter shown{guess.Coding};
        EXPECT_EQ(shown.ToUtf8(line), western.ToUtf8(line)) << line << " taken as " << guess.Coding.Name();
    }
}

} // namespace
