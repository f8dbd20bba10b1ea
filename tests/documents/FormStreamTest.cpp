// Telling text form files from binary ones, the resource header and the signature.
#include "FormEncoder.h"
#include "FormTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The smallest complete form: one object without properties or children.
std::string TinyForm()
{
    return TFormEncoder().Object("TForm1", "Form1").End().End().Bytes();
}

// The exact output for TinyForm, CR LF after both lines; the tests below compare it byte for byte,
// so it must change whenever TinyForm does.
const std::string kTinyFormText = "object Form1: TForm1\r\nend\r\n";

TEST(FormStreamToText, TextFormsAreCopiedUnchanged)
{
    // The first byte alone decides: "\vx" and "iX" pass as text although no keyword follows. The
    // last entry needs the s suffix, or the string would stop at its NUL.
    const std::string starts[] = {"object", "OBJECT", "inherited", "Inline", "  object", "\tobject",
                                  "\vx",    "\r\nobject", "iX\x00\xFF\n\r"s};
    for (const std::string& start : starts) {
        // A non-ASCII byte, mixed LF and CR LF breaks and a closing 0x1A make any recoding, break
        // conversion or early stop show up in the comparison.
        const std::string bytes = start + " Form1: TForm1\n  Caption = '\xE4'\r\nend\n\x1A";
        const TConversion result = ConvertFormFile(bytes);
        EXPECT_EQ(result.errorClass, "") << result.message;
        EXPECT_EQ(result.format, TFormStreamFormat::fsfText);
        EXPECT_EQ(result.text, bytes);
    }
}

TEST(FormStreamToText, CopyStartsAtTheInputPosition)
{
    // The two literals join into one string, and 4 is the length of "junk", so those bytes must be
    // missing from the output.
    const TConversion result = ConvertFormFile("junk" "object A: TA\r\nend\r\n", 4);
    EXPECT_EQ(result.format, TFormStreamFormat::fsfText);
    EXPECT_EQ(result.text, "object A: TA\r\nend\r\n");
}

TEST(FormStreamToText, OtherFirstBytesAreRejectedAsInvalidImage)
{
    // TinyForm() stands here without its resource header: a bare signature is refused by
    // FormStreamToText, though ConvertFormStream takes such bytes. A leading LF is refused too,
    // unlike the leading CR accepted above.
    const std::string files[] = {"", "\nobject A: TA\r\nend\r\n", "\xEF\xBB\xBFobject A: TA", TinyForm(),
                                 "x", "\0object"s, "end"};
    for (const std::string& file : files) {
        const TConversion result = ConvertFormFile(file);
        EXPECT_EQ(result.errorClass, "EInvalidImage") << file;
        EXPECT_EQ(result.message, "Ungültiges Stream-Format");
        EXPECT_EQ(result.format, TFormStreamFormat::fsfUnknown);
        EXPECT_EQ(result.text, "");
    }
}

TEST(FormStreamToText, BinaryFormBehindResourceHeaderIsConverted)
{
    const TConversion result = ConvertFormFile(FormResource(TinyForm()));
    EXPECT_EQ(result.errorClass, "") << result.message;
    EXPECT_EQ(result.format, TFormStreamFormat::fsfBinary);
    EXPECT_EQ(result.text, kTinyFormText);
}

TEST(FormStreamToText, BinaryFormStartsAtTheInputPosition)
{
    // The added text is 26 bytes long, the number subtracted in the position check below; change
    // both together.
    const std::string file = FormResource(TinyForm()) + "trailing bytes are ignored";
    const TConversion result = ConvertFormFile("ab" + file, 2);
    EXPECT_EQ(result.errorClass, "") << result.message;
    EXPECT_EQ(result.text, kTinyFormText);
    // The read-ahead is given back: the input stands right after the root object.
    EXPECT_EQ(result.inputPosition, static_cast<std::int64_t>(2 + file.size() - 26));
}

struct TStreamHeaderCase {
    const char* what;
    std::string file;
    const char* errorClass; // "" for success
    const char* message;
};

TEST(ReadFormResourceHeader, Cases)
{
    const std::string form = TinyForm();
    const std::string signatureOnly = "TPF0";
    // A missing or wrong type after the marker gives EInvalidImage, and whatever fails later gives
    // EReadError. There the message separates input that ends early from content that is wrong.
    // The substr offsets replace leading bytes: 2 drops the marker and the low type byte, 3 the
    // high type byte as well.
    const TStreamHeaderCase cases[] = {
        {"empty name", FormResource(form, ""), "", ""},
        {"76-character name", FormResource(form, std::string(76, 'N')), "", ""},
        {"77-character name", FormResource(form, std::string(77, 'N')), "EReadError", "Ungültiges Stream-Format"},
        {"type 11", "\xFF\x0B"s + FormResource(form).substr(2), "EInvalidImage", "Ungültiges Stream-Format"},
        {"type 10 in high byte", "\xFF\x00\x0A"s + FormResource(form).substr(3), "EInvalidImage",
         "Ungültiges Stream-Format"},
        {"only type", "\xFF\x0A\x00"s, "EReadError", "Stream-Lesefehler"},
        {"only marker", "\xFF", "EInvalidImage", "Ungültiges Stream-Format"},
        {"cut in size field", FormResource(form).substr(0, 12), "EReadError", "Stream-Lesefehler"},
        {"wrong signature", FormResource("TPF1" + form.substr(4)), "EReadError", "Ungültiges Stream-Format"},
        {"cut in signature", FormResource("TPF"), "EReadError", "Stream-Lesefehler"},
        {"no form after signature", FormResource(signatureOnly), "EReadError", "Stream-Lesefehler"},
    };
    for (const TStreamHeaderCase& c : cases) {
        const TConversion result = ConvertFormFile(c.file);
        // Holds for the failing cases too: the format is set before the header is read, so it
        // survives the exception.
        EXPECT_EQ(result.format, TFormStreamFormat::fsfBinary) << c.what;
        EXPECT_EQ(result.errorClass, c.errorClass) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        // The dereference tests for an empty C string, meaning success; a failed conversion must
        // leave no output behind.
        EXPECT_EQ(result.text, *c.errorClass == 0 ? kTinyFormText : "") << c.what;
    }
}

} // namespace
