// Loading a document from a path: missing paths, folders, unreadable files, form files.
#include "documents/DocumentLoader.h"

#include "documents/LineList.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class DocumentLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quellora-loader-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(m_dir, fs::perms::owner_all, ignored);
        fs::remove_all(m_dir, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    fs::path m_dir;
};

TEST_F(DocumentLoader, PlainFileIsSplitIntoLines)
{
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("unit1.pas", "unit Unit1;\r\ninterface\r\n"), lines), TLoadOutcome::loPlain);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Line(1), "interface");
    EXPECT_EQ(lines.Line(2), "");
}

TEST_F(DocumentLoader, EmptyFileHasNoLines)
{
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("empty.pas", ""), lines), TLoadOutcome::loPlain);
    EXPECT_TRUE(lines.Empty());
}

TEST_F(DocumentLoader, MissingPathsAndFoldersGiveNothing)
{
    TLineList lines;
    lines.LoadFromBytes("old");
    EXPECT_EQ(LoadDocumentLines((m_dir / "nothing.pas").string(), lines), TLoadOutcome::loMissing);
    EXPECT_TRUE(lines.Empty());
    fs::create_directories(m_dir / "x.dfm");
    EXPECT_EQ(LoadDocumentLines((m_dir / "x.dfm").string(), lines), TLoadOutcome::loMissing);
    EXPECT_EQ(LoadDocumentLines(m_dir.string(), lines), TLoadOutcome::loMissing);
}

TEST_F(DocumentLoader, NonAsciiPathLoads)
{
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(Write("Übersicht ß.pas", "begin"), lines), TLoadOutcome::loPlain);
    ASSERT_EQ(lines.Count(), 1);
}

TEST_F(DocumentLoader, UnreadablePlainFileRaisesTheOpenError)
{
    const std::string path = Write("locked.pas", "secret");
    fs::permissions(path, fs::perms::none);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    TLineList lines;
    try {
        LoadDocumentLines(path, lines);
        FAIL() << "no error raised";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Datei " + path + " kann nicht geöffnet werden. Permission denied");
    }
}

TEST_F(DocumentLoader, UnreadableFormFileGivesAnEmptyDocumentSilently)
{
    const std::string path = Write("Form1.dfm", "object Form1: TForm1\r\nend\r\n");
    fs::permissions(path, fs::perms::none);
    TLineList lines;
    lines.LoadFromBytes("old");
    if (::geteuid() != 0) {
        EXPECT_EQ(LoadDocumentLines(path, lines), TLoadOutcome::loForm);
        EXPECT_TRUE(lines.Empty());
    }
}

} // namespace
