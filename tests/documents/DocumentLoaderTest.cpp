// Loading a document from a path: missing paths, folders, unreadable files, form files.
#include "documents/DocumentLoader.h"

#include "documents/LineList.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// A path that exists but cannot be opened, even by root: a Unix socket.
std::string MakeSocket(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    return path.string();
}

TEST_F(DocumentLoader, UnopenablePlainFileRaisesTheOpenError)
{
    const std::string path = MakeSocket(m_dir / "socket.pas");
    TLineList lines;
    try {
        LoadDocumentLines(path, lines);
        FAIL() << "no error raised";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Datei " + path + " kann nicht geöffnet werden. No such device or address");
    }
}

TEST_F(DocumentLoader, UnreadablePlainFileRaisesTheOpenError)
{
    const std::string path = Write("locked.pas", "secret");
    fs::permissions(path, fs::perms::none);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file; the socket case covers the error path";
    }
    TLineList lines;
    EXPECT_THROW(LoadDocumentLines(path, lines), EFOpenError);
}

TEST_F(DocumentLoader, FifoWithoutWriterDoesNotHang)
{
    const std::string path = (m_dir / "pipe.pas").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TLineList lines;
    EXPECT_EQ(LoadDocumentLines(path, lines), TLoadOutcome::loPlain);
    EXPECT_TRUE(lines.Empty());
}

TEST_F(DocumentLoader, UnreadableFormFileGivesAnEmptyDocumentSilently)
{
    const std::string path = MakeSocket(m_dir / "Form1.dfm");
    TLineList lines;
    lines.LoadFromBytes("old");
    EXPECT_EQ(LoadDocumentLines(path, lines), TLoadOutcome::loForm);
    EXPECT_TRUE(lines.Empty());
}

} // namespace
