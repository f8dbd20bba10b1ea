// quellora-cli tokens and stats with the form-file highlighter: chosen by --as dfm or by a form file's extension.
#include "cli/CliRunner.h"
#include "documents/FormEncoder.h"

#include <gtest/gtest.h>

namespace {

// A brace block over three lines: the middle line's stored state says it is open.
constexpr const char* kTextForm = "object F: TF\r\n  Data = {\r\n    0A0B}\r\nend\r\n";
constexpr const char* kTextFormTokens = "2 0:2 6:5 7:1 8:8 9:5 10:1 12:3\n"
                                        "1 0:5 2:1 6:5 7:7 8:5 9:0 10:3\n"
                                        "2 0:0 9:3\n"
                                        "2 0:2 3:3\n"
                                        "2 0:3\n";

TEST(TokensFormFile, AsDfmScansAnyFileAsAForm)
{
    const TScratchDir dir;
    const auto result = RunCli({"tokens", "--as", "dfm", dir.Write("form.txt", kTextForm)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, kTextFormTokens);
}

TEST(TokensFormFile, FormFilesAreScannedAsFormsByExtension)
{
    const TScratchDir dir;
    for (const char* name : {"a.dfm", "b.nfm", "c.FRM"}) {
        const auto result = RunCli({"tokens", dir.Write(name, kTextForm)});
        EXPECT_EQ(result.exitCode, 0) << name;
        EXPECT_EQ(result.out, kTextFormTokens) << name;
    }
    // --as wins over the extension.
    EXPECT_NE(RunCli({"tokens", "--as", "pas", (dir / "a.dfm").string()}).out, kTextFormTokens);
}

// A binary form is converted first; its 40 bytes of data come out as a brace
// block over two lines of the text form.
TEST(TokensFormFile, BinaryFormIsConvertedThenScanned)
{
    std::string data;
    for (int b = 0; b < 40; ++b) {
        data += static_cast<char>(b);
    }
    TFormEncoder form;
    form.Object("TF", "F").Property("Data").Binary(data).End().End();
    const TScratchDir dir;
    const std::string file = dir.Write("bin.dfm", FormResource(form.Bytes()));

    const auto tokens = RunCli({"tokens", file});
    EXPECT_EQ(tokens.exitCode, 0);
    EXPECT_EQ(tokens.out, "2 0:2 6:5 7:1 8:8 9:5 10:1 12:3\n"
                          "1 0:5 2:1 6:5 7:7 8:5 9:0 10:3\n"
                          "1 0:0 68:3\n"
                          "2 0:0 21:3\n"
                          "2 0:2 3:3\n"
                          "2 0:3\n");
    EXPECT_EQ(RunCli({"stats", file}).out, "lines=6 tokens=15 bytes=124\n");
}

} // namespace
