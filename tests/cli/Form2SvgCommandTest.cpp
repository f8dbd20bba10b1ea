// quellora-cli form2svg and form2json: text and binary forms alike, warnings for damage, errors as elsewhere.
#include "cli/CliRunner.h"
#include "documents/FormEncoder.h"

#include <gtest/gtest.h>

namespace {

TEST(Form2SvgCommand, TextAndBinaryFormsDrawAlike)
{
    const TScratchDir dir;
    // This is the same form as the text version below, property for property and in the same
    // order. A change to one has to be made in the other, or the drawings differ.
    const std::string binary = FormResource(TFormEncoder()
                                                .Object("TForm1", "Form1")
                                                .Property("Caption").String("Hi")
                                                .Property("ClientWidth").Int(100)
                                                .Property("ClientHeight").Int(50)
                                                .End()
                                                .End()
                                                .Bytes());
    TestFiles::Spit(dir.Path() / "b.dfm", binary);
    TestFiles::Spit(dir.Path() / "t.dfm", "object Form1: TForm1\n  Caption = 'Hi'\n  ClientWidth = 100\n"
                                          "  ClientHeight = 50\nend\n");
    const TCliResult fromBinary = RunCli({"form2svg", (dir.Path() / "b.dfm").string()});
    const TCliResult fromText = RunCli({"form2svg", (dir.Path() / "t.dfm").string()});
    EXPECT_EQ(fromBinary.exitCode, 0);
    EXPECT_EQ(fromBinary.err, "");
    // Since both outputs must be equal, looking into one of them is enough. The check for the
    // Form1 group also rules out that they agree only because both are empty.
    EXPECT_EQ(fromBinary.out, fromText.out);
    EXPECT_NE(fromText.out.find("<g id=\"Form1\" data-class=\"TForm1\" data-kind=\"form\">\n<rect "), std::string::npos);

    // Unlike the drawing, the JSON does tell which kind of file the form came from.
    const TCliResult json = RunCli({"form2json", (dir.Path() / "b.dfm").string()});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(json.out.find("\"binary\":true"), std::string::npos);
    EXPECT_NE(json.out.find("{\"name\":\"Caption\",\"type\":\"string\",\"value\":\"Hi\"}"), std::string::npos);
}

TEST(Form2SvgCommand, Failures)
{
    const TScratchDir dir;
    TestFiles::Spit(dir.Path() / "cut.dfm", "object A: TA\n  Left = 1\n");
    // The data stops right after the value type, so reading the 32-bit value itself runs into the
    // end of the stream.
    TestFiles::Spit(dir.Path() / "cutbin.dfm",
                    FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Type(TFormValueType::fvInt32).Bytes()));
    struct TCase {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // The two kinds of damage end differently: a text form cut short still gives a drawing, with a
    // warning and exit code 0, while a binary form that cannot be converted is an error with exit
    // code 1.
    const TCase cases[] = {
        {"damaged text draws what was read", {"form2svg", (dir.Path() / "cut.dfm").string()}, 0,
         "warning: Zeile 3: Die Datei endet mitten im Formular\n"},
        {"damaged binary", {"form2svg", (dir.Path() / "cutbin.dfm").string()}, 1, "error: EReadError: Stream-Lesefehler\n"},
        {"usage", {"form2json"}, 2, "usage: quellora-cli form2json FILE\n"},
    };
    for (const TCase& c : cases) {
        const TCliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
    }
    const TCliResult missing = RunCli({"form2svg", (dir.Path() / "none.dfm").string()});
    EXPECT_EQ(missing.exitCode, 1);
    // Only the start is compared, because the rest of the message depends on the file.
    EXPECT_EQ(missing.err.rfind("error: EFOpenError: ", 0), 0u) << missing.err;
}

} // namespace
