// Binary form to text: layout of objects and values, string lines, failures and hostile input.
#include "FormEncoder.h"
#include "FormTestSupport.h"

#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <limits>
#include <locale>

namespace {

using namespace std::string_literals;
using V = TFormValueType;
using Encode = std::function<void(TFormEncoder&)>;

// Builds binary forms in memory with TFormEncoder, converts them to text and compares the text,
// the error class and the message. Most value tests go through ExpectValues, which wraps one
// encoded value into a form with a single property P and expects the matching text around it.
// Other tests cover object headers, nesting and a stored pair of fixture files. The failure tests
// also check the text written before the error, since output up to that point has to be kept. An
// empty errorClass stands for success throughout.
constexpr unsigned kInherited = static_cast<unsigned>(TFormObjectFlag::ofInherited);
constexpr unsigned kChildPos = static_cast<unsigned>(TFormObjectFlag::ofChildPos);
constexpr unsigned kInline = static_cast<unsigned>(TFormObjectFlag::ofInline);

// An unnamed object TX with the single property P whose value `value` encodes.
std::string OneProperty(const Encode& value)
{
    TFormEncoder form;
    form.Object("TX", "").Property("P");
    value(form);
    // An object is closed twice: the first End finishes its properties, the second its child
    // objects. Leaving one out makes the conversion fail with a read error.
    form.End().End();
    return form.Bytes();
}

std::string OnePropertyText(const std::string& valueText)
{
    // The value is inserted as it stands, so a value that begins on a line of its own has to bring
    // its line break, and the blank after the equals sign stays in front of it.
    return "object TX\r\n  P = " + valueText + "\r\nend\r\n";
}

TEST(BinaryFormToText, ExampleFormByteForByte)
{
    // From the item outwards the End calls close the item, the collection and the properties of
    // Form1; only then may a child object follow. Panel1 ends its list, its properties and its
    // empty child list, and the last End closes the children of Form1.
    TFormEncoder form;
    form.Object("TForm1", "Form1")
        .Property("Left").Int(192)
        .Property("Caption").WideString(u"Info \u00FCber")
        .Property("Font.Style").Set({"fsBold", "fsItalic"})
        .Property("Scale").Extended(1.5L)
        .Property("Columns").Collection()
            .Item().Property("Width").Int(64).End()
        .End()
        .End()
        .Object("TPanel", "Panel1", kInherited | kChildPos, 2)
            .Property("Data").Binary("\x0A\x0B\x0C")
            .Property("Lines").List().String("one").String("it's").End()
            .End()
        .End()
        .End();
    const TConversion result = ConvertFormStream(form.Bytes());
    EXPECT_EQ(result.errorClass, "") << result.message;
    EXPECT_EQ(result.text, "object Form1: TForm1\r\n"
                           "  Left = 192\r\n"
                           "  Caption = 'Info '#252'ber'\r\n"
                           "  Font.Style = [fsBold, fsItalic]\r\n"
                           "  Scale = 1.500000000000000000\r\n"
                           "  Columns = <\r\n"
                           "    item\r\n"
                           "      Width = 64\r\n"
                           "    end>\r\n"
                           "  inherited Panel1: TPanel [2]\r\n"
                           "    Data = {0A0B0C}\r\n"
                           "    Lines = (\r\n"
                           "      'one'\r\n"
                           "      'it'#39's')\r\n"
                           "  end\r\n"
                           "end\r\n");
}

std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps CR LF and the form's bytes unchanged on platforms that would translate
    // them. A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(std::string(QUELLORA_FIXTURES) + "/forms/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(BinaryFormToText, GoldenFormWithEveryValueType)
{
    const std::string expected = ReadFixture("AllValues.txt");
    // Catches a missing fixture here, before an empty expectation could be compared with an empty
    // result.
    ASSERT_FALSE(expected.empty());
    const TConversion result = ConvertFormFile(ReadFixture("AllValues.dfm"));
    EXPECT_EQ(result.errorClass, "") << result.message;
    EXPECT_EQ(result.format, TFormStreamFormat::fsfBinary);
    EXPECT_EQ(result.text, expected);
}

// The position is empty when no index is written. A case with kChildPos has to give one, because
// the reader expects an integer after the prefix and would otherwise run into the class name.
struct THeaderCase {
    unsigned flags;
    std::optional<std::int32_t> position;
    const char* name;
    const char* header;
};

// When inherited and inline are both set, the header says inherited. Flag 8 alone changes nothing
// in the text. An empty object name drops the colon as well, so "inline TX [-70000]" keeps just
// the class and the index.
TEST(BinaryFormToText, ObjectHeaders)
{
    const THeaderCase cases[] = {
        {0, {}, "", "object TX"},
        {0, {}, "A", "object A: TX"},
        {kInherited, {}, "A", "inherited A: TX"},
        {kInline, {}, "A", "inline A: TX"},
        {kInherited | kInline, {}, "A", "inherited A: TX"},
        {kChildPos, 3, "A", "object A: TX [3]"},
        {kChildPos | kInline, -70000, "", "inline TX [-70000]"},
        {8, {}, "A", "object A: TX"},
    };
    for (const THeaderCase& c : cases) {
        TFormEncoder form;
        // Without flags the prefix byte is left out altogether. The other headers are put together
        // by hand in stream order: prefix, index if there is one, class name, object name.
        if (c.flags == 0) {
            form.Object("TX", c.name);
        } else {
            form.Byte(0xF0 | c.flags);
            if (c.position) {
                form.Int(*c.position);
            }
            form.ShortString("TX").ShortString(c.name);
        }
        form.End().End();
        const TConversion result = ConvertFormStream(form.Bytes());
        EXPECT_EQ(result.errorClass, "") << c.header << ": " << result.message;
        EXPECT_EQ(result.text, std::string(c.header) + "\r\nend\r\n");
    }
}

// 0xF0 without any flag bits is still a prefix and has to be consumed, or the class name behind it
// would be read from the wrong place.
TEST(BinaryFormToText, BarePrefixByteHasNoFlags)
{
    const TConversion result = ConvertFormStream(TFormEncoder().Byte(0xF0).Object("TX", "A").End().End().Bytes());
    EXPECT_EQ(result.text, "object A: TX\r\nend\r\n");
}

TEST(BinaryFormToText, NestedObjectsAreIndentedTwoBlanksPerLevel)
{
    TFormEncoder form;
    form.Object("TA", "A").Property("X").Int(1).End();
    // B has no properties, so this single End already opens the way for its children; C is
    // therefore written inside B and not beside it.
    form.Object("TB", "B").End();
    form.Object("TC", "C").Property("Y").Type(V::fvTrue).End().End();
    // Closes the children of B, which makes TD the next child of A.
    form.End();
    form.Object("TD", "").End().End();
    form.End();
    const TConversion result = ConvertFormStream(form.Bytes());
    EXPECT_EQ(result.text, "object A: TA\r\n"
                           "  X = 1\r\n"
                           "  object B: TB\r\n"
                           "    object C: TC\r\n"
                           "      Y = True\r\n"
                           "    end\r\n"
                           "  end\r\n"
                           "  object TD\r\n"
                           "  end\r\n"
                           "end\r\n");
}

// The value is a function that writes the type byte and the data into the encoder; the text is
// what has to follow "P = ", without the final line break.
struct TValueCase {
    const char* what;
    Encode value;
    std::string text;
};

void ExpectValues(const std::vector<TValueCase>& cases)
{
    // Failed expectations do not stop the loop, so one run shows each wrong case by its label.
    for (const TValueCase& c : cases) {
        const TConversion result = ConvertFormStream(OneProperty(c.value));
        EXPECT_EQ(result.errorClass, "") << c.what << ": " << result.message;
        EXPECT_EQ(result.text, OnePropertyText(c.text)) << c.what;
    }
}

// Integers are read as signed, so the byte 0xFF gives -1. The width in the stream does not show: 5
// stored in four bytes is still "5". The binary count 0xFFFFFFFF is -1 as a signed number and
// gives an empty value instead of a read of 4 GB.
TEST(BinaryFormToText, SimpleValues)
{
    ExpectValues({
        {"null", [](TFormEncoder& f) { f.Type(V::fvNull); }, "Null"},
        {"ident", [](TFormEncoder& f) { f.Ident("alClient"); }, "alClient"},
        {"false", [](TFormEncoder& f) { f.Type(V::fvFalse); }, "False"},
        {"true", [](TFormEncoder& f) { f.Type(V::fvTrue); }, "True"},
        {"nil", [](TFormEncoder& f) { f.Type(V::fvNil); }, "nil"},
        {"int8 $FF", [](TFormEncoder& f) { f.Type(V::fvInt8).Byte(0xFF); }, "-1"},
        {"int8 127", [](TFormEncoder& f) { f.Int(127); }, "127"},
        {"int16 min", [](TFormEncoder& f) { f.Int(-32768); }, "-32768"},
        {"int32 min", [](TFormEncoder& f) { f.Int(INT32_MIN); }, "-2147483648"},
        {"int32 stored small", [](TFormEncoder& f) { f.Type(V::fvInt32).LE(5, 4); }, "5"},
        {"int64 min", [](TFormEncoder& f) { f.Int(INT64_MIN); }, "-9223372036854775808"},
        {"int64 max", [](TFormEncoder& f) { f.Int(INT64_MAX); }, "9223372036854775807"},
        {"empty set", [](TFormEncoder& f) { f.Set({}); }, "[]"},
        {"set of one", [](TFormEncoder& f) { f.Set({"akLeft"}); }, "[akLeft]"},
        {"set of three", [](TFormEncoder& f) { f.Set({"a", "b", "c"}); }, "[a, b, c]"},
        {"empty list", [](TFormEncoder& f) { f.List().End(); }, "()"},
        {"empty collection", [](TFormEncoder& f) { f.Collection().End(); }, "<>"},
        {"empty binary", [](TFormEncoder& f) { f.Binary(""); }, "{}"},
        {"negative binary count", [](TFormEncoder& f) { f.Type(V::fvBinary).LE(0xFFFFFFFF, 4); }, "{}"},
    });
}

// Extended and double values are rounded to 16 significant digits and shown with 18 decimals, so
// 1/3 gives sixteen threes and two zeros. Once the rounded value has more than 16 integer digits
// an exponent is used: 9999999999999999.5 rounds up to 17 digits and becomes 1E16. Tiny values are
// rounded at the last decimal: 6e-19 gives a final 1 and 4e-19 gives zero, with no minus sign left
// on -4e-19.
TEST(BinaryFormToText, FloatValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Single, date and currency take the short form with at most 15 digits and a suffix s, d or c.
    // An exponent appears below 0.0001 and from 1E15 on: 2^50 has 16 digits and becomes
    // 1.12589990684262E15s. Currency shows the stored integer, which is the amount times 10000, so
    // 1.5 is written as 15000c. Rounding may carry through all digits, as 9999999999999995 shows
    // with 1E16c.
    ExpectValues({
        {"extended 1.5", [](TFormEncoder& f) { f.Extended(1.5L); }, "1.500000000000000000"},
        {"extended 1E20", [](TFormEncoder& f) { f.Extended(1e20L); }, "1E20"},
        {"extended -0.25", [](TFormEncoder& f) { f.Extended(-0.25L); }, "-0.250000000000000000"},
        {"extended 1/3", [](TFormEncoder& f) { f.Extended(1.0L / 3); }, "0.333333333333333300"},
        {"extended 16 integer digits", [](TFormEncoder& f) { f.Extended(1234567890123456.0L); },
         "1234567890123456.000000000000000000"},
        {"extended 17 integer digits", [](TFormEncoder& f) { f.Extended(12345678901234567.0L); },
         "1.234567890123457E16"},
        {"extended rounds up to 17 digits", [](TFormEncoder& f) { f.Extended(9999999999999999.5L); }, "1E16"},
        {"extended zero", [](TFormEncoder& f) { f.Extended(0.0L); }, "0.000000000000000000"},
        {"extended infinity", [](TFormEncoder& f) { f.Type(V::fvExtended).LE(1ULL << 63, 8).LE(0x7FFF, 2); }, "INF"},
        {"extended -infinity", [](TFormEncoder& f) { f.Type(V::fvExtended).LE(1ULL << 63, 8).LE(0xFFFF, 2); },
         "-INF"},
        {"extended nan", [](TFormEncoder& f) { f.Type(V::fvExtended).LE(3ULL << 62, 8).LE(0x7FFF, 2); }, "NAN"},
        {"extended denormal", [](TFormEncoder& f) { f.Type(V::fvExtended).LE(1, 8).LE(0, 2); },
         "0.000000000000000000"},
        {"double 0.001234", [](TFormEncoder& f) { f.Double(0.001234); }, "0.001234000000000000"},
        {"double 1E-5", [](TFormEncoder& f) { f.Double(1e-5); }, "0.000010000000000000"},
        {"double cut at 18 decimals", [](TFormEncoder& f) { f.Double(1.23456789012345678e-10); },
         "0.000000000123456789"},
        {"double rounds to last decimal", [](TFormEncoder& f) { f.Double(6e-19); }, "0.000000000000000001"},
        {"double rounds to zero", [](TFormEncoder& f) { f.Double(4e-19); }, "0.000000000000000000"},
        {"negative rounds to zero", [](TFormEncoder& f) { f.Double(-4e-19); }, "0.000000000000000000"},
        {"double -123.456", [](TFormEncoder& f) { f.Double(-123.456); }, "-123.456000000000000000"},
        {"double infinity", [inf](TFormEncoder& f) { f.Double(-inf); }, "-INF"},
        {"double nan", [nan](TFormEncoder& f) { f.Double(nan); }, "NAN"},
        {"single 0.1", [](TFormEncoder& f) { f.Single(0.1f); }, "0.100000001490116s"},
        {"single 1.5", [](TFormEncoder& f) { f.Single(1.5f); }, "1.5s"},
        {"single zero", [](TFormEncoder& f) { f.Single(0.0f); }, "0s"},
        {"single 2^50", [](TFormEncoder& f) { f.Single(1125899906842624.0f); }, "1.12589990684262E15s"},
        {"single below 0.0001", [](TFormEncoder& f) { f.Single(0.0001f); }, "9.99999974737875E-5s"},
        {"single infinity", [inf](TFormEncoder& f) { f.Single(static_cast<float>(inf)); }, "INFs"},
        {"date 0.0001", [](TFormEncoder& f) { f.Date(0.0001); }, "0.0001d"},
        {"date 15 digits", [](TFormEncoder& f) { f.Date(999999999999999.0); }, "999999999999999d"},
        {"date 1E15", [](TFormEncoder& f) { f.Date(1e15); }, "1E15d"},
        {"date with fraction", [](TFormEncoder& f) { f.Date(36526.5); }, "36526.5d"},
        {"date small negative", [](TFormEncoder& f) { f.Date(-1.5e-7); }, "-1.5E-7d"},
        {"date 2/3", [](TFormEncoder& f) { f.Date(2.0 / 3); }, "0.666666666666667d"},
        {"currency 1.5", [](TFormEncoder& f) { f.Currency(15000); }, "15000c"},
        {"currency -1", [](TFormEncoder& f) { f.Currency(-1); }, "-1c"},
        {"currency zero", [](TFormEncoder& f) { f.Currency(0); }, "0c"},
        {"currency 15 digits", [](TFormEncoder& f) { f.Currency(999999999999999); }, "999999999999999c"},
        {"currency 16 digits", [](TFormEncoder& f) { f.Currency(1234567890123456); }, "1.23456789012346E15c"},
        {"currency carries", [](TFormEncoder& f) { f.Currency(9999999999999995); }, "1E16c"},
        {"currency min", [](TFormEncoder& f) { f.Currency(INT64_MIN); }, "-9.22337203685478E18c"},
    });
}

TEST(BinaryFormToText, FloatsIgnoreTheGlobalLocale)
{
    // A C++ global locale with a decimal comma must not reach the form text.
    struct TCommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet, so there is no delete. The previous global
    // locale is kept because it has to be put back for the other tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new TCommaPoint));
    const TConversion good = ConvertFormStream(OneProperty([](TFormEncoder& f) { f.Double(2.5); }));
    // The stray byte after the value makes this conversion fail, so the locale is checked after a
    // failure as well as after a success.
    const TConversion bad = ConvertFormStream(OneProperty([](TFormEncoder& f) { f.Single(0.5f).Byte(99); }));
    // Restored before the expectations run. The call returns the locale that was in force until
    // now, which shows whether a conversion changed it and did not put it back.
    const std::locale during = std::locale::global(previous);
    EXPECT_EQ(good.text, OnePropertyText("2.500000000000000000"));
    EXPECT_EQ(bad.errorClass, "EReadError");
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(during).decimal_point(), ',');
}

// In 8-bit strings bytes from 0x80 up stay as they are inside the quotes, while wide and UTF-8
// strings write such characters as decimal codes. Control characters and the apostrophe become
// codes in both kinds, but 0x7F does not. A character beyond 16 bits is written as its two
// surrogates: U+1F600 gives #55357#56832. A UTF-8 string with a broken, cut or four-byte sequence
// is dropped as a whole, so "abc" with a lone C3 behind it gives '' and not 'abc'.
TEST(BinaryFormToText, EightBitAndWideStrings)
{
    ExpectValues({
        {"empty string", [](TFormEncoder& f) { f.String(""); }, "''"},
        {"empty long string", [](TFormEncoder& f) { f.LongString(""); }, "''"},
        {"empty wide string", [](TFormEncoder& f) { f.WideString(u""); }, "''"},
        {"empty utf-8 string", [](TFormEncoder& f) { f.Utf8String(""); }, "''"},
        {"apostrophe", [](TFormEncoder& f) { f.String("it's"); }, "'it'#39's'"},
        {"only codes", [](TFormEncoder& f) { f.String("\r\n"); }, "#13#10"},
        {"nul and tab", [](TFormEncoder& f) { f.String("a\0\tb"s); }, "'a'#0#9'b'"},
        {"8-bit high bytes kept", [](TFormEncoder& f) { f.String("\x80\xFC\xFF\x7F"); }, "'\x80\xFC\xFF\x7F'"},
        {"long string", [](TFormEncoder& f) { f.LongString("abc"); }, "'abc'"},
        {"negative long string length", [](TFormEncoder& f) { f.Type(V::fvLongString).LE(0x80000000, 4); }, "''"},
        {"wide high chars as codes", [](TFormEncoder& f) { f.WideString(u"\u00FCx\u20AC\x7F'"); },
         "#252'x'#8364'\x7F'#39"},
        {"wide surrogates", [](TFormEncoder& f) { f.WideString(u"\U0001F600"); }, "#55357#56832"},
        {"utf-8 two and three bytes", [](TFormEncoder& f) { f.Utf8String("\xC3\xBC" "a\xE2\x82\xAC"); },
         "#252'a'#8364"},
        {"utf-8 ascii", [](TFormEncoder& f) { f.Utf8String("Hallo"); }, "'Hallo'"},
        {"utf-8 cut off", [](TFormEncoder& f) { f.Utf8String("abc\xC3"); }, "''"},
        {"utf-8 cut in three", [](TFormEncoder& f) { f.Utf8String("abc\xE2\x82"); }, "''"},
        {"utf-8 stray continuation", [](TFormEncoder& f) { f.Utf8String("a\x80z"); }, "''"},
        {"utf-8 bad continuation", [](TFormEncoder& f) { f.Utf8String("\xC3(zz"); }, "''"},
        {"utf-8 four bytes", [](TFormEncoder& f) { f.Utf8String("\xF0\x9F\x98\x80"); }, "''"},
    });
}

// The string lines of a property at level 1: own lines at level 2.
const std::string kBreak = "\r\n    ";

// A line takes 64 characters of the string, however long they are in the text: 64 apostrophes fill
// one line with 192 characters of "#39". Up to 64 characters stay on the property's line; with 65
// the whole string moves to lines of its own, joined by " +". Exactly 128 characters give two full
// lines, and no " +" follows the last. For UTF-8 the decoded characters count, so 65 bytes with
// one two-byte character still fit.
TEST(BinaryFormToText, StringLines)
{
    const std::string a63(63, 'a');
    const std::string a64(64, 'a');
    ExpectValues({
        {"64 stays on the property line", [a64](TFormEncoder& f) { f.String(a64); }, "'" + a64 + "'"},
        {"65 starts a line of its own", [a64](TFormEncoder& f) { f.String(a64 + "b"); },
         kBreak + "'" + a64 + "' +" + kBreak + "'b'"},
        {"128 ends at the limit without +", [a64](TFormEncoder& f) { f.LongString(a64 + a64); },
         kBreak + "'" + a64 + "' +" + kBreak + "'" + a64 + "'"},
        {"code as 64th character", [a63](TFormEncoder& f) { f.String(a63 + "\rb"); },
         kBreak + "'" + a63 + "'#13 +" + kBreak + "'b'"},
        {"code as 65th character", [a64](TFormEncoder& f) { f.String(a64 + "\r"); },
         kBreak + "'" + a64 + "' +" + kBreak + "#13"},
        {"run split at the limit", [a63](TFormEncoder& f) { f.String("\t" + a63 + "bc"); },
         kBreak + "#9'" + a63 + "' +" + kBreak + "'bc'"},
        {"codes fill a line", [](TFormEncoder& f) { f.String(std::string(65, '\'')); },
         kBreak + [] {
             std::string codes;
             // 64 codes, the most one line takes; the 65th apostrophe has to go to the next line.
             for (int i = 0; i < 64; ++i) {
                 codes += "#39";
             }
             return codes;
         }() + " +" + kBreak + "#39"},
        {"wide 65", [a64](TFormEncoder& f) { f.WideString(std::u16string(a64.begin(), a64.end()) + u"\u00FC"); },
         kBreak + "'" + a64 + "' +" + kBreak + "#252"},
        {"utf-8 65 characters from 66 bytes", [a64](TFormEncoder& f) { f.Utf8String(a64 + "\xC3\xBC"); },
         kBreak + "'" + a64 + "' +" + kBreak + "#252"},
        {"utf-8 64 characters from 65 bytes", [a63](TFormEncoder& f) { f.Utf8String(a63 + "\xC3\xBC"); },
         "'" + a63 + "'#252"},
    });
}

// The list writes the indent of its element first, and then the string breaks to a line of its
// own, one level deeper. That leaves a line of four blanks, which belongs to the expected text.
TEST(BinaryFormToText, LongStringInAListFollowsAnIndentOnlyLine)
{
    const std::string a65(65, 'a');
    const TConversion result =
        ConvertFormStream(OneProperty([a65](TFormEncoder& f) { f.List().String("x").String(a65).End(); }));
    EXPECT_EQ(result.text, OnePropertyText("(\r\n    'x'\r\n    \r\n      '" + a65.substr(0, 64) + "' +\r\n      'a')"));
}

// Up to 31 bytes stay on one line between the braces. From 32 bytes on, each chunk of 32 starts a
// line of its own, even when there is just one; 64 bytes give two lines, without an empty third.
TEST(BinaryFormToText, BinaryChunks)
{
    const auto bytes = [](std::size_t n) {
        std::string b;
        for (std::size_t i = 0; i < n; ++i) {
            // The step 37 is odd, so the values do not repeat within 256 bytes (5, 42, 79, and 264
            // wraps to 8). A lost, doubled or swapped chunk therefore changes the text.
            b += static_cast<char>(i * 37 + 5);
        }
        return b;
    };
    const auto hex = [](const std::string& b) {
        static const char digits[] = "0123456789ABCDEF";
        std::string h;
        for (const char c : b) {
            // The cast comes before the shift because a plain char may be signed, and 0xAB would
            // then give a negative index. As unsigned it gives 10 and 11, "AB".
            h += digits[static_cast<unsigned char>(c) >> 4];
            h += digits[static_cast<unsigned char>(c) & 15];
        }
        return h;
    };
    const std::string b31 = bytes(31), b32 = bytes(32), b33 = bytes(33), b64 = bytes(64);
    ExpectValues({
        {"31 bytes", [b31](TFormEncoder& f) { f.Binary(b31); }, "{" + hex(b31) + "}"},
        {"32 bytes", [b32](TFormEncoder& f) { f.Binary(b32); }, "{" + kBreak + hex(b32) + "}"},
        {"33 bytes", [b33](TFormEncoder& f) { f.Binary(b33); },
         "{" + kBreak + hex(b33.substr(0, 32)) + kBreak + hex(b33.substr(32)) + "}"},
        {"64 bytes", [b64](TFormEncoder& f) { f.Binary(b64); },
         "{" + kBreak + hex(b64.substr(0, 32)) + kBreak + hex(b64.substr(32)) + "}"},
        {"all digits", [](TFormEncoder& f) { f.Binary("\x01\x23\x45\x67\x89\xAB\xCD\xEF\x00\xFF"s); },
         "{0123456789ABCDEF00FF}"},
    });
}

// The closing bracket follows the last element directly, without a line of its own; an empty list
// inside a list stays "()". An item ends with "end", and the collection's ">" is attached to the
// last one.
TEST(BinaryFormToText, ListsAndCollections)
{
    ExpectValues({
        {"list of values", [](TFormEncoder& f) { f.List().Int(1).Ident("x").Set({"a"}).End(); },
         "(\r\n    1\r\n    x\r\n    [a])"},
        {"nested lists", [](TFormEncoder& f) { f.List().List().Int(1).End().List().End().End(); },
         "(\r\n    (\r\n      1)\r\n    ())"},
        {"binary in a list", [](TFormEncoder& f) { f.List().Binary(std::string(32, '\x11')).End(); },
         "(\r\n    {\r\n      " + std::string(64, '1') + "})"},
        {"items with and without index",
         [](TFormEncoder& f) {
             f.Collection().Item(3).Property("A").Int(1).Property("B").String("b").End();
             f.Item().End();
             f.Item(-40000).End();
             // An item written by hand: an optional integer as its index, then a list that holds
             // the properties. The index 7 is stored in two bytes here, and the width must not
             // matter.
             f.Type(V::fvInt16).LE(7, 2).List().End();
             f.End();
         },
         "<\r\n    item [3]\r\n      A = 1\r\n      B = 'b'\r\n    end\r\n    item\r\n    end"
         "\r\n    item [-40000]\r\n    end\r\n    item [7]\r\n    end>"},
        {"collection in an item",
         [](TFormEncoder& f) {
             // The three End calls close the inner item, the inner collection and the outer item;
             // the outer collection is closed on the next line.
             f.Collection().Item().Property("Sub").Collection().Item().Property("X").Int(0).End().End().End();
             f.End();
         },
         "<\r\n    item\r\n      Sub = <\r\n        item\r\n          X = 0\r\n        end>\r\n    end>"},
    });
}

// The stream is the complete input, usually without closing bytes because reading fails before
// them. textSoFar has to match exactly, including an indent or "P = " already written when the
// error came.
struct TFailureCase {
    const char* what;
    std::string stream;
    const char* message;
    std::string textSoFar;
};

// An unknown type byte is reported with its decimal value and its place, as object and property;
// an unnamed object is called by its class, as in TX.P. Inside a collection the item's own
// property is named, hence Form1.W and not Form1.C. The lengths of 0x7FFFFFFF run out of data
// early: of 100 characters 64 are written as one full line, and the other 36 do not appear. The
// UTF-8 string leaves nothing behind its equals sign.
TEST(BinaryFormToText, Failures)
{
    const std::string head = "object Form1: TForm1\r\n";
    const TFailureCase cases[] = {
        {"type byte 22",
         TFormEncoder().Object("TForm1", "Form1").Property("Left").Byte(22).Bytes(),
         "Fehler beim Lesen von Form1.Left: 22", head + "  Left = "},
        {"type byte 255 in unnamed object",
         TFormEncoder().Object("TX", "").Property("Tag").Int(1).Property("P").Byte(255).Bytes(),
         "Fehler beim Lesen von TX.P: 255", "object TX\r\n  Tag = 1\r\n  P = "},
        {"bad type in a list",
         TFormEncoder().Object("TForm1", "Form1").Property("L").List().Int(1).Byte(30).Bytes(),
         "Fehler beim Lesen von Form1.L: 30", head + "  L = (\r\n    1\r\n    "},
        {"bad type in an item names the item's property",
         TFormEncoder().Object("TForm1", "Form1").Property("C").Collection().Item().Property("W").Byte(40).Bytes(),
         "Fehler beim Lesen von Form1.W: 40", head + "  C = <\r\n    item\r\n      W = "},
        {"item without list",
         TFormEncoder().Object("TForm1", "Form1").Property("C").Collection().Int(1).Ident("x").Bytes(),
         "Ungültiger Eigenschaftswert", head + "  C = <\r\n    item [1]\r\n"},
        {"position index not an integer",
         TFormEncoder().Byte(0xF0 | kChildPos).String("x").Bytes(), "Ungültiger Eigenschaftswert", ""},
        {"input ends in a property", TFormEncoder().Object("TForm1", "Form1").Property("Left").Bytes(),
         "Stream-Lesefehler", head + "  Left = "},
        {"input ends before end of children", TFormEncoder().Object("TForm1", "Form1").End().Bytes(),
         "Stream-Lesefehler", head},
        {"2 GB long string in a small file",
         TFormEncoder().Object("TX", "").Property("S").Type(V::fvLongString).LE(0x7FFFFFFF, 4).Raw(std::string(100, 'a')).Bytes(),
         "Stream-Lesefehler", "object TX\r\n  S = " + kBreak + "'" + std::string(64, 'a') + "' +" + kBreak},
        {"2 GB wide string",
         TFormEncoder().Object("TX", "").Property("S").Type(V::fvWideString).LE(0x7FFFFFFF, 4).Raw("a").Bytes(),
         "Stream-Lesefehler", "object TX\r\n  S = " + kBreak},
        {"2 GB utf-8 string",
         TFormEncoder().Object("TX", "").Property("S").Type(V::fvUtf8String).LE(0x7FFFFFFF, 4).Raw(std::string(5000, 'u')).Bytes(),
         "Stream-Lesefehler", "object TX\r\n  S = "},
        {"2 GB binary",
         TFormEncoder().Object("TX", "").Property("B").Type(V::fvBinary).LE(0x7FFFFFFF, 4).Raw(std::string(40, 'b')).Bytes(),
         "Stream-Lesefehler", "object TX\r\n  B = {" + kBreak + [] {
             std::string hex;
             // 'b' is 0x62. Of the 40 bytes present the first 32 fill a chunk and are written; the
             // other 8 are an incomplete chunk and leave no trace, not even a line break.
             for (int i = 0; i < 32; ++i) {
                 hex += "62";
             }
             return hex;
         }()},
    };
    for (const TFailureCase& c : cases) {
        const TConversion result = ConvertFormStream(c.stream);
        // Each failure has the same class, so it is the message that tells the cases apart.
        EXPECT_EQ(result.errorClass, "EReadError") << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(result.text, c.textSoFar) << c.what;
    }
}

TEST(BinaryFormToText, EveryCutOfAFormFailsWithAPrefixOfItsText)
{
    // Mixes strings that wrap, a binary value of more than one chunk, floats, a list in a
    // collection and a child with an index, so that the cuts fall into many different states of
    // the reader.
    TFormEncoder form;
    form.Object("TForm1", "Form1")
        .Property("Caption").WideString(u"\u00FCber alles")
        .Property("Data").Binary(std::string(40, '\x7F'))
        .Property("Text").LongString(std::string(70, 'z'))
        .Property("U").Utf8String("\xE2\x82\xAC")
        .Property("F").Double(1.25)
        .Property("Items").Collection().Item(0).Property("V").List().Int(300).Single(2).End().End().End()
        .End()
        .Object("TChild", "", kChildPos, 1).End().End()
        .End();
    const std::string bytes = form.Bytes();
    const TConversion whole = ConvertFormStream(bytes);
    // The prefix check below means nothing unless the complete form converts, so the test stops
    // here if it does not.
    ASSERT_EQ(whole.errorClass, "") << whole.message;
    // Runs from the empty stream to one byte short of the whole. Each cut has to give the plain
    // read error: a missing byte must not be taken for a wrong type or for a regular end.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const TConversion result = ConvertFormStream(bytes.substr(0, cut));
        EXPECT_EQ(result.errorClass, "EReadError") << cut;
        EXPECT_EQ(result.message, "Stream-Lesefehler") << cut;
        // The partial text has to be the beginning of the full text, so nothing may be written
        // that complete input would have changed later. An empty partial text passes as well.
        EXPECT_EQ(whole.text.compare(0, result.text.size(), result.text), 0) << cut;
    }
}

// Objects, lists and collections nested `depth` levels deep in total.
std::string NestedForm(int depth, char kind)
{
    TFormEncoder form;
    if (kind == 'o') {
        // The End closes the object's empty property list, so the next object becomes its child.
        // The second loop then closes the child lists from the inside out.
        for (int i = 0; i < depth; ++i) {
            form.Object("T", "").End();
        }
        for (int i = 0; i < depth; ++i) {
            form.End();
        }
        return form.Bytes();
    }
    form.Object("T", "").Property("P");
    // Starts at 1 because the enclosing object is the first level: depth 3 means the object and
    // two lists. An item adds no level of its own beyond its collection.
    for (int i = 1; i < depth; ++i) {
        if (kind == 'l') {
            form.List();
        } else {
            form.Collection().Item().Property("P");
        }
    }
    form.Int(1);
    for (int i = 1; i < depth; ++i) {
        form.End();
        // A collection needs two End calls for each level, one for the item and one for the
        // collection itself; a list needs one.
        if (kind == 'c') {
            form.End();
        }
    }
    return form.End().End().Bytes();
}

// Tries both sides of the bound for each kind of nesting: kMaxFormNesting levels convert, one more
// fails. The reader and NestedForm have to count levels alike, so a change in what counts as a
// level shows up here.
TEST(BinaryFormToText, NestingIsBounded)
{
    for (const char kind : {'o', 'l', 'c'}) {
        const TConversion deepest = ConvertFormStream(NestedForm(kMaxFormNesting, kind));
        EXPECT_EQ(deepest.errorClass, "") << kind << ": " << deepest.message;
        const TConversion tooDeep = ConvertFormStream(NestedForm(kMaxFormNesting + 1, kind));
        EXPECT_EQ(tooDeep.errorClass, "EReadError") << kind;
        EXPECT_EQ(tooDeep.message, "Formular zu tief verschachtelt") << kind;
    }
    // A hostile file that only opens lists stops at the bound, not at the stack's end.
    const TConversion hostile =
        ConvertFormStream(TFormEncoder().Object("T", "").Property("P").Raw(std::string(100000, '\x01')).Bytes());
    // The message tells the bound from the end of the data, which would be reported as
    // "Stream-Lesefehler".
    EXPECT_EQ(hostile.message, "Formular zu tief verschachtelt");
}

TEST(BinaryFormToText, OutputReachesTheStreamPastTheBuffer)
{
    // Far more text than one writer buffer, and a failure at the end: all of it arrives.
    TFormEncoder form;
    form.Object("TX", "");
    // 2000 lines make about 44 KB of text. The object is left without its End calls, so the
    // conversion fails right after the last property.
    for (int i = 0; i < 2000; ++i) {
        form.Property("Property" + std::to_string(i)).Int(i);
    }
    const TConversion result = ConvertFormStream(form.Bytes());
    EXPECT_EQ(result.message, "Stream-Lesefehler");
    // The last property was written just before the failure, so finding it shows that buffered
    // text is passed on even when the conversion ends with an error.
    EXPECT_NE(result.text.find("  Property1999 = 1999\r\n"), std::string::npos);
}

} // namespace
