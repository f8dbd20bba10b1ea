// Loading a document from a path: missing paths, folders, unreadable files, form files.
#include "documents/DocumentLoader.h"

#include "documents/LineList.h"
#include "platform/Exceptions.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs LoadDocumentLines against real files in a temporary folder and checks both the returned
// outcome and the lines left behind. Plain files that cannot be opened raise EFOpenError, whereas
// form files in the same state give an empty document. Missing paths and folders are reported as
// an outcome, without an exception.
class DocumentLoader : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return m_dir.Write(name, bytes); }
    TTempDir m_dir{"loader"};
};

TEST_F(DocumentLoader, PlainFileIsSplitIntoLines)
{
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("unit1.pas", "unit Unit1;\r\ninterface\r\n"), lines), TLoadOutcome::loPlain);
    // A break at the very end opens one more, empty line, so two terminated lines count as three.
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Line(1), "interface");
    EXPECT_EQ(lines.Line(2), "");
}

TEST_F(DocumentLoader, EmptyFileHasNoLines)
{
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("empty.pas", ""), lines), TLoadOutcome::loPlain);
    // Zero bytes give no lines at all, not one empty line.
    EXPECT_TRUE(lines.Empty());
}

TEST_F(DocumentLoader, MissingPathsAndFoldersGiveNothing)
{
    TLineList lines;
    // Old content makes the later Empty() check prove that a failed load clears the list.
    lines.LoadFromBytes("old");
    EXPECT_EQ(LoadDocumentLines((m_dir / "nothing.pas").string(), lines), TLoadOutcome::loMissing);
    EXPECT_TRUE(lines.Empty());
    // The folder has a form extension on purpose: being a folder decides the outcome before the
    // extension does.
    fs::create_directories(m_dir / "x.dfm");
    EXPECT_EQ(LoadDocumentLines((m_dir / "x.dfm").string(), lines), TLoadOutcome::loMissing);
    EXPECT_EQ(LoadDocumentLines(m_dir.Path().string(), lines), TLoadOutcome::loMissing);
}

TEST_F(DocumentLoader, NonAsciiPathLoads)
{
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("Übersicht ß.pas", "begin"), lines), TLoadOutcome::loPlain);
    ASSERT_EQ(lines.Count(), 1);
}

TEST_F(DocumentLoader, UnopenablePlainFileRaisesTheOpenError)
{
    // A socket exists as a path but open() refuses it, even for root, so this case needs no
    // permission setup.
    const std::string path = TestFiles::MakeSocket(m_dir / "socket.pas");
    TLineList lines;
    try {
        LoadDocumentLines(path, lines);
        FAIL() << "no error raised";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Datei " + path +
                                       " kann nicht geöffnet werden. Kein passendes Gerät bzw. keine passende Adresse gefunden");
    }
}

TEST_F(DocumentLoader, UnreadablePlainFileRaisesTheOpenError)
{
    const std::string path = Write("locked.pas", "secret");
    fs::permissions(path, fs::perms::none);
    // Permission bits don't stop root, so the load would succeed and the expectation below would
    // fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file; the socket case covers the error path";
    }
    TLineList lines;
    EXPECT_THROW(LoadDocumentLines(path, lines), EFOpenError);
}

TEST_F(DocumentLoader, FifoWithoutWriterDoesNotHang)
{
    const std::string path = (m_dir / "pipe.pas").string();
    // Must succeed first, since without the pipe the load would report loMissing. A blocking open
    // for reading would wait here for a writer; the expected result is an empty plain document.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(path, lines), TLoadOutcome::loPlain);
    EXPECT_TRUE(lines.Empty());
}

TEST_F(DocumentLoader, UnreadableFormFileGivesAnEmptyDocumentSilently)
{
    const std::string path = TestFiles::MakeSocket(m_dir / "Form1.dfm");
    TLineList lines;
    lines.LoadFromBytes("old");
    // Same kind of socket as in the plain case, yet the form extension turns the error into an
    // empty result.
    EXPECT_EQ(LoadDocumentLines(path, lines), TLoadOutcome::loForm);
    EXPECT_TRUE(lines.Empty());
}

} // namespace
