// quellora-cli coding and decode: the detected coding, the text in UTF-8, errors as elsewhere.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(CodingCommand, NamesTheCodingAndDecodes)
{
    const TScratchDir dir;
    // "Привет, мир! Это комментарий." in Windows-1251, in a Pascal comment.
    const std::string russian = "// \xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xDD\xF2\xEE "
                                "\xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9.\r\nend.\r\n";
    const std::string russianUtf8 = "// Привет, мир! Это комментарий.\r\nend.\r\n";
    TestFiles::Spit(dir.Path() / "ru.pas", russian);
    TestFiles::Spit(dir.Path() / "plain.pas", "begin end.\n");
    // The length is given because the text contains NULs: two bytes of mark and two characters of
    // two bytes make 6. The literal is split so that the a is not read as a hex digit of \xFE.
    TestFiles::Spit(dir.Path() / "u16.pas", std::string("\xFF\xFE" "a\0\n\0", 6));
    const std::string ru = (dir.Path() / "ru.pas").string();
    struct TCase {
        std::vector<std::string> args;
        std::string out;
    };
    // "erkannt" marks a coding found from the bytes, "Vorgabe" the default used when, as in pure
    // ASCII, nothing tells the codings apart. Coding names are accepted in any case, CRLF stays as
    // it is, and the UTF-16 mark is dropped.
    const TCase cases[] = {
        {{"coding", ru}, "windows-1251 erkannt\n"},
        {{"coding", (dir.Path() / "plain.pas").string()}, "windows-1252 Vorgabe\n"},
        {{"coding", (dir.Path() / "u16.pas").string()}, "utf-16le erkannt\n"},
        {{"decode", "--coding", "auto", ru}, russianUtf8},
        {{"decode", "--coding", "Windows-1251", ru}, russianUtf8},
        {{"decode", "--coding", "auto", (dir.Path() / "u16.pas").string()}, "a\n"},
    };
    for (const TCase& c : cases) {
        const TCliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.args[0];
        EXPECT_EQ(result.out, c.out) << c.args[0] << ' ' << c.args.back();
        EXPECT_EQ(result.err, "");
    }
}

// Lines longer than one read and more reads than one still come out whole.
TEST(CodingCommand, DecodesAcrossReads)
{
    const TScratchDir dir;
    // Lines that end in CR alone are cut at their breaks as well, not kept until a line feed.
    for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(lineBreak));
        std::string bytes;
        std::string expected;
        for (int i = 0; i < 60000; ++i) {
            bytes += std::string("x := '\xD6\xD0';") + lineBreak; // 中 in GBK
            expected += std::string("x := '中';") + lineBreak;
        }
        bytes += std::string(300000, 'a') + "\xD6\xD0";
        expected += std::string(300000, 'a') + "中";
        TestFiles::Spit(dir.Path() / "zh.pas", bytes);
        const TCliResult result = RunCli({"decode", "--coding", "gbk", (dir.Path() / "zh.pas").string()});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.out == expected);
    }
}

TEST(CodingCommand, Failures)
{
    const TScratchDir dir;
    TestFiles::Spit(dir.Path() / "a.pas", "begin end.\n");
    const std::string file = (dir.Path() / "a.pas").string();
    EXPECT_EQ(RunCli({"decode", "--coding", "ebcdic", file}).err, "error: Exception: Unbekannte Kodierung: ebcdic\n");
    // decode insists on a --coding option, even if only auto, so leaving it out is a usage error.
    EXPECT_EQ(RunCli({"decode", file}).exitCode, 2);
    EXPECT_EQ(RunCli({"coding"}).exitCode, 2);
    const TCliResult missing = RunCli({"coding", (dir.Path() / "none.pas").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.rfind("error: EFOpenError: ", 0), 0U) << missing.err;
}

} // namespace
