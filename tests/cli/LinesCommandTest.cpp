// quellora-cli lines: raw bytes per line, LF after each, errors on stderr.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(LinesCommand, WritesEachLineFollowedByLf)
{
    const TScratchDir dir;
    // The s suffix keeps the NUL and what follows it in the string. CRLF, a lone CR and LF each
    // end a line, and the break at the end leaves a fifth, empty line, hence the two LFs that
    // close the expected output.
    const auto result = RunCli({"lines", dir.Write("a.pas", "a\r\nb\rc\n\0\xFF\r\n"s)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "a\nb\nc\n\0\xFF\n\n"s);
    EXPECT_EQ(result.err, "");
}

TEST(LinesCommand, EmptyFileWritesNothing)
{
    const TScratchDir dir;
    const auto result = RunCli({"lines", dir.Write("empty.pas", "")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
}

TEST(LinesCommand, MissingFileOrFolderFails)
{
    const TScratchDir dir;
    // A folder exists but must fail like a missing file.
    for (const std::string& path : {(dir / "missing.pas").string(), dir.Path().string()}) {
        const auto result = RunCli({"lines", path});
        EXPECT_EQ(result.exitCode, 1) << path;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("kann nicht geöffnet werden"), std::string::npos) << result.err;
    }
}

} // namespace
