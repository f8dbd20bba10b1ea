// quellora-cli tokens and stats with the form-file highlighter: chosen by --as dfm or by a form file's extension.
#include "cli/CliRunner.h"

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

} // namespace
