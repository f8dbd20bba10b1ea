// quellora-cli formdiff: exit codes as diff has them, text and binary forms in any mix, JSON, noise on request.
#include "cli/CliRunner.h"
#include "documents/FormEncoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the command on small forms written to a scratch folder and checks exit code, standard
// output and standard error together. This text and what Binary("a") builds describe the same
// form, so a text file and a binary one must compare equal; the tests get their differences by
// changing Edit1's Text, adding ExplicitLeft or swapping components. Each test writes its inputs
// through the fixture's File and passes the returned paths to RunCli. Changing a name or value
// here means changing Binary and the expected outputs too.
const std::string kText = "object Form1: TForm1\n"
                          "  Caption = 'Hi'\n"
                          "  object Edit1: TEdit\n"
                          "    Text = 'a'\n"
                          "  end\n"
                          "end\n";

// Caption's End closes Form1's property list, so Edit1 follows as a child. The last three End
// calls close Edit1's properties, Edit1's children and Form1's children, in that order.
std::string Binary(const std::string& editText, bool explicitLeft = false)
{
    TFormEncoder form;
    form.Object("TForm1", "Form1").Property("Caption").String("Hi").End();
    form.Object("TEdit", "Edit1").Property("Text").String(editText);
    if (explicitLeft) {
        form.Property("ExplicitLeft").Int(3);
    }
    return FormResource(form.End().End().End().Bytes());
}

class FormDiffCommand : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& bytes) const
    {
        TestFiles::Spit(m_dir.Path() / name, bytes);
        return (m_dir.Path() / name).string();
    }

    TScratchDir m_dir;
};

TEST_F(FormDiffCommand, TextAndBinaryInAnyMix)
{
    const std::string text = File("text.dfm", kText);
    const std::string same = File("same.dfm", Binary("a"));
    const std::string changed = File("changed.fmx", Binary("b", true));

    const TCliResult equal = RunCli({"formdiff", text, same});
    EXPECT_EQ(equal.exitCode, 0);
    EXPECT_EQ(equal.out, "");
    EXPECT_EQ(equal.err, "");

    // ExplicitLeft differs here as well, but without --all neither the output nor the exit code
    // may come from it.
    const TCliResult different = RunCli({"formdiff", same, changed});
    EXPECT_EQ(different.exitCode, 1);
    EXPECT_EQ(different.out, "~ Form1.Edit1.Text: 'a' → 'b'\n");

    // With the files swapped, the old value is still on the left, and a property absent from the
    // new file shows as (none).
    const TCliResult all = RunCli({"formdiff", "--all", changed, text});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_EQ(all.out, "~ Form1.Edit1.Text: 'b' → 'a'\n~ Form1.Edit1.ExplicitLeft: 3 → (none)\n");

    // Only noise differs: equal unless it is asked for.
    const std::string noisy = File("noisy.dfm", Binary("a", true));
    EXPECT_EQ(RunCli({"formdiff", text, noisy}).exitCode, 0);
    EXPECT_EQ(RunCli({"formdiff", text, noisy, "--all"}).exitCode, 1);
}

TEST_F(FormDiffCommand, Json)
{
    const std::string before = File("a.dfm", kText);
    const std::string after = File("b.dfm", "object Form1: TForm1\n  Caption = 'Hi'\n  object Edit2: TEdit\n  end\nend\n");
    const TCliResult result = RunCli({"formdiff", "--json", before, after});
    EXPECT_EQ(result.exitCode, 1);
    // Components are matched by name: Edit1 and Edit2 share a class yet count as one removal and
    // one addition, and Edit1's lost Text gets no entry of its own.
    EXPECT_EQ(result.out, "{\"equal\":false,\"changes\":["
                          "{\"change\":\"removed\",\"path\":\"Form1.Edit1\",\"class\":\"TEdit\"},"
                          "{\"change\":\"added\",\"path\":\"Form1.Edit2\",\"class\":\"TEdit\"}]}\n");
    EXPECT_EQ(RunCli({"formdiff", "--json", before, before}).out, "{\"equal\":true,\"changes\":[]}\n");
}

TEST_F(FormDiffCommand, FailuresExitWithTwo)
{
    const std::string form = File("a.dfm", kText);
    const std::string words = File("words.dfm", "no form in here\n");
    // The bytes stop after the property name Left, with neither a value nor a closing End.
    const std::string cut = File("cut.dfm", FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Bytes()));
    struct TCase {
        const char* name;
        std::vector<std::string> args;
        const char* err;
    };
    const TCase cases[] = {
        {"NoSecondFile", {"formdiff", form}, "usage: quellora-cli formdiff [--json] [--all] OLD NEW\n"},
        {"UnknownOption", {"formdiff", "--brief", form, form}, "usage: quellora-cli formdiff [--json] [--all] OLD NEW\n"},
        {"Missing", {"formdiff", form, (m_dir.Path() / "gone.dfm").string()}, "error: EFOpenError: "},
        {"NotAForm", {"formdiff", words, form}, "error: "},
        {"DamagedBinary", {"formdiff", form, cut}, "error: "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TCliResult result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can match only at the start, so err is a required prefix and the
        // rest of the message is free.
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
    }
    // The table checks just "error: " for this case, so the message itself is checked here.
    EXPECT_NE(RunCli({"formdiff", words, form}).err.find("Die Datei enthält kein Formular."), std::string::npos);

    // Changes that cannot be written are a failure too, not "different".
    if (std::filesystem::exists("/dev/full")) {
        // The forms must differ: equal ones print nothing, so no write could fail.
        const std::string other = File("b.dfm", "object Form1: TForm1\nend\n");
        const TCliResult full = RunCli({"formdiff", form, other}, "/dev/full");
        EXPECT_EQ(full.exitCode, 2);
        EXPECT_EQ(full.err, "error: EStreamError: Stream-Schreibfehler\n");
    }
}

} // namespace
