// Loading form files into lines: text copied, binary converted, every failure silent and empty.
#include "documents/FormFileLines.h"

#include "FormEncoder.h"
#include "TestFiles.h"
#include "documents/DocumentLoader.h"
#include "documents/LineList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks LoadFormFileLines through its three results: the return code, the lines and the flag
// telling text from binary. Binary input is built with TFormEncoder and wrapped by FormResource,
// then written to a temporary folder. The last test goes through LoadDocumentLines instead, where
// a failed conversion shows up only as an empty document.
class FormFileLines : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return m_dir.Write(name, bytes); }
    TTempDir m_dir{"formlines"};
};

TEST_F(FormFileLines, BinaryFormIsConvertedToLines)
{
    const std::string form =
        TFormEncoder().Object("TForm1", "Form1").Property("Caption").String("Hallo").End().End().Bytes();
    TLineList lines;
    // Starts at the opposite of the expected value, so the check proves that the call sets it.
    bool wasText = true;
    EXPECT_EQ(LoadFormFileLines(Write("Form1.dfm", FormResource(form)), lines, wasText), 0);
    EXPECT_FALSE(wasText);
    // The converted text ends with a line break, which adds the empty fourth line.
    ASSERT_EQ(lines.Count(), 4);
    EXPECT_EQ(lines.Line(0), "object Form1: TForm1");
    EXPECT_EQ(lines.Line(1), "  Caption = 'Hallo'");
    EXPECT_EQ(lines.Line(2), "end");
    EXPECT_EQ(lines.Line(3), "");
}

TEST_F(FormFileLines, TextFormIsSplitUnchanged)
{
    TLineList lines;
    bool wasText = false;
    EXPECT_EQ(LoadFormFileLines(Write("a.nfm", "object A: TA\nend"), lines, wasText), 0);
    EXPECT_TRUE(wasText);
    // No break follows "end" here, so there is no extra empty line.
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Line(1), "end");
}

TEST_F(FormFileLines, FailuresLeaveNoLines)
{
    struct TCase {
        std::string path;
        int result;
    };
    // Stops after the property name, where a value type should follow. The resource size matches
    // the shortened stream, so the header itself is consistent.
    const std::string cut = FormResource(TFormEncoder().Object("TForm1", "Form1").Property("Left").Bytes());
    // The files are written while this array is initialised, so they all exist before the loop
    // starts.
    const TCase cases[] = {
        {Write("garbage.dfm", "\nobject"), -1},
        {Write("empty.dfm", ""), -1},
        {Write("cut.dfm", cut), -1},
        // The header's relative seek runs past the end of the file; the signature read fails.
        {Write("short.dfm", std::string("\xFF\x0A\x00", 3)), -1},
        {(m_dir / "missing.dfm").string(), -1},
        // A folder opens but cannot be read: the system's input/output error code.
        {m_dir.Path().string(), -EISDIR},
    };
    for (const TCase& c : cases) {
        // A new, filled list and a true flag for each case, so no result can be left over from the
        // case before.
        TLineList lines;
        lines.LoadFromBytes("old\r\nlines");
        bool wasText = true;
        // The path is added to the message because all cases fail on the same line.
        EXPECT_EQ(LoadFormFileLines(c.path, lines, wasText), c.result) << c.path;
        EXPECT_TRUE(lines.Empty()) << c.path;
        EXPECT_FALSE(wasText) << c.path;
    }
}

TEST_F(FormFileLines, DocumentLoadingShowsConvertedForms)
{
    const std::string form = TFormEncoder().Object("TX", "").End().End().Bytes();
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("x.FRM", FormResource(form)), lines), TLoadOutcome::loForm);
    ASSERT_EQ(lines.Count(), 3);
    // An object without a name is shown by its class alone, with no colon.
    EXPECT_EQ(lines.Line(0), "object TX");
    // Only a signature with no object after it. The list still holds three lines from the load
    // above, so Empty() also proves they were dropped.
    EXPECT_EQ(LoadDocumentLines(Write("bad.dfm", "TPF0"), lines), TLoadOutcome::loForm);
    EXPECT_TRUE(lines.Empty());
}

} // namespace
