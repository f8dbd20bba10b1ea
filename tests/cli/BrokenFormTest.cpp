// A form that cannot be converted: cat shows the part before the failure and fails, the
// commands that mirror the document window keep its empty result and warn.
#include "cli/CliRunner.h"
#include "documents/FormEncoder.h"

#include <gtest/gtest.h>

namespace {

// A binary form cut off inside a property value.
std::string CutForm()
{
    return FormResource(
        TFormEncoder().Object("TForm1", "Form1").Property("Left").Type(TFormValueType::fvInt32).Bytes());
}

TEST(BrokenForm, CatShowsThePartReadThenFails)
{
    const TScratchDir dir;
    const auto result = RunCli({"cat", dir.Write("f.dfm", CutForm())});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("Form1: TForm1"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "error: EReadError: Stream-Lesefehler\n");
}

TEST(BrokenForm, WindowLikeCommandsWarnAndKeepTheirResult)
{
    const TScratchDir dir;
    const std::string cut = dir.Write("cut.dfm", CutForm());
    const std::string empty = dir.Write("empty.dfm", "");
    const std::string good = dir.Write("good.dfm", "object A: TA\nend\n");
    const struct {
        const char* command;
        std::string file;
        std::string err;
    } cases[] = {
        {"lines", cut, "warning: EReadError: Stream-Lesefehler\n"},
        {"tokens", cut, "warning: EReadError: Stream-Lesefehler\n"},
        {"stats", cut, "warning: EReadError: Stream-Lesefehler\n"},
        {"lines", empty, "warning: EInvalidImage: Ungültiges Stream-Format\n"},
        {"stats", good, ""},
    };
    for (const auto& c : cases) {
        const auto result = RunCli({c.command, c.file});
        EXPECT_EQ(result.exitCode, 0) << c.command << ' ' << c.file;
        EXPECT_EQ(result.err, c.err) << c.command << ' ' << c.file;
    }
    // The window shows nothing of a form it cannot convert, and neither does lines.
    EXPECT_EQ(RunCli({"lines", cut}).out, "");
}

} // namespace
