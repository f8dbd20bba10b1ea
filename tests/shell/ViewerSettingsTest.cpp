// The viewer's own settings file: recent files, plain values, and how it treats bad files.
#include "shell/ViewerSettings.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using TestFiles::Slurp;
using TestFiles::Spit;

namespace {

// Checks the settings object through the file at m_file, which lies in a temporary folder made
// anew for each test. A test fills or changes one TViewerSettings, then looks at its list in
// memory, at the raw bytes on disk, or at what a second object built on the same path reads back.
// The last view matters most, as it stands for the next run of the viewer. Tests that need a file
// of their own must first create its parent folder.
class ViewerSettings : public ::testing::Test {
protected:
    // Stays above m_file, whose initializer uses it; members are initialized in the order they are
    // declared.
    TTempDir m_dir{"settings"};
    // A folder that does not exist yet, as on a first run.
    std::string m_file = (m_dir / "Quellora" / "Viewer.ini").string();

    // The names are taken as UTF-8. Comparing the result with RecentFiles() checks order and
    // length as well as content.
    static QStringList Paths(std::initializer_list<const char*> names)
    {
        QStringList paths;
        for (const char* name : names) {
            paths << QString::fromUtf8(name);
        }
        return paths;
    }
};

TEST_F(ViewerSettings, NothingChangedNothingWritten)
{
    // Neither opening nor reading may leave a trace: the missing key gives the caller's default,
    // 7, and not even the parent folder appears.
    const TViewerSettings settings(m_file);
    EXPECT_TRUE(settings.RecentFiles().isEmpty());
    EXPECT_EQ(settings.ReadInteger("View", "Zoom", 7), 7);
    EXPECT_FALSE(fs::exists(m_dir / "Quellora"));
}

TEST_F(ViewerSettings, RecentFilesNewestFirstWithoutRepeatsAndAtMostTen)
{
    TViewerSettings settings(m_file);
    settings.AddRecentFile(QStringLiteral("/a.pas"));
    settings.AddRecentFile(QStringLiteral("/b.pas"));
    // Adding a known path moves it to the front, so a, b, a gives a, b.
    settings.AddRecentFile(QStringLiteral("/a.pas"));
    EXPECT_EQ(settings.RecentFiles(), Paths({"/a.pas", "/b.pas"}));

    // With the two paths above, 14 different ones have been added. The ten newest are f11 down to
    // f2, so f1, f0 and both earlier paths drop out.
    for (int i = 0; i < 12; ++i) {
        settings.AddRecentFile(QStringLiteral("/f%1.pas").arg(i));
    }
    const QStringList files = settings.RecentFiles();
    ASSERT_EQ(files.size(), TViewerSettings::kMaxRecentFiles);
    EXPECT_EQ(files.front(), QStringLiteral("/f11.pas"));
    EXPECT_EQ(files.back(), QStringLiteral("/f2.pas"));
}

TEST_F(ViewerSettings, ChangesAreWrittenAtOnceAndReadBackByTheNextRun)
{
    {
        // The block ends this object before the next one opens the file. The raw read inside it
        // happens while the object still lives, so the write can't be left to the destructor.
        TViewerSettings settings(m_file);
        settings.AddRecentFile(QStringLiteral("/home/ä/Größe.pas"));
        // The '=' and ';' have a meaning of their own in INI files, yet the path must come back
        // whole.
        settings.AddRecentFile(QStringLiteral("/x=y;z.dfm"));
        settings.WriteInteger("View", "Zoom", -2);
        settings.WriteString("View", "Encoding", "UTF-8");
        EXPECT_NE(Slurp(m_file).find("Zoom=-2\r\n"), std::string::npos);
    }
    const TViewerSettings again(m_file);
    EXPECT_EQ(again.RecentFiles(), Paths({"/x=y;z.dfm", "/home/ä/Größe.pas"}));
    EXPECT_EQ(again.ReadInteger("View", "Zoom", 0), -2);
    EXPECT_EQ(again.ReadString("View", "Encoding", ""), "UTF-8");
}

TEST_F(ViewerSettings, PathsALineCannotHoldAreNotRemembered)
{
    TViewerSettings settings(m_file);
    // Each of these would be lost or changed in a "key=value" line: nothing at all, outer blanks,
    // or a line break inside. They are refused in memory too, not just on disk.
    for (const char* path : {"", " /lead.pas", "/trail.pas ", "/line\nbreak.pas", "/cr\r.pas"}) {
        settings.AddRecentFile(QString::fromUtf8(path));
        EXPECT_TRUE(settings.RecentFiles().isEmpty()) << path;
    }
    EXPECT_FALSE(fs::exists(m_file));
}

TEST_F(ViewerSettings, HandEditedListDropsEmptyAndRepeatedEntries)
{
    fs::create_directories(m_dir / "Quellora");
    // File11 is left out although the list has room, since only two entries remain. Bare LF line
    // ends are read as well.
    Spit(m_file, "[RecentFiles]\nFile1=/a.pas\nFile2=\nFile3=/a.pas\nFile4=/b.pas\nFile11=/c.pas\n");
    const TViewerSettings settings(m_file);
    EXPECT_EQ(settings.RecentFiles(), Paths({"/a.pas", "/b.pas"}));
}

TEST_F(ViewerSettings, AFileLinkedInStaysALinkAndItsTargetGetsTheChanges)
{
    fs::create_directories(m_dir / "Quellora");
    fs::create_directories(m_dir / "dotfiles");
    Spit(m_dir / "dotfiles" / "Viewer.ini", "[RecentFiles]\r\nFile1=/a.pas\r\n");
    // A relative link target is resolved from the link's own folder, hence the "..".
    fs::create_symlink("../dotfiles/Viewer.ini", m_file);
    // Saving by renaming a new file over m_file would replace the link, so the link and its target
    // are both checked afterwards.
    TViewerSettings(m_file).AddRecentFile(QStringLiteral("/b.pas"));
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(TViewerSettings((m_dir / "dotfiles" / "Viewer.ini").string()).RecentFiles(), Paths({"/b.pas", "/a.pas"}));
}

TEST_F(ViewerSettings, UnreadableFileGivesDefaultsAndUnwritableFileIsIgnored)
{
    fs::create_directories(m_dir / "Quellora");
    // Reading this process's memory at offset 0 fails even for root.
    fs::create_symlink("/proc/self/mem", m_file);
    {
        TViewerSettings settings(m_file);
        EXPECT_TRUE(settings.RecentFiles().isEmpty());
        settings.AddRecentFile(QStringLiteral("/a.pas"));
        EXPECT_EQ(settings.RecentFiles(), Paths({"/a.pas"}));
    }
    EXPECT_EQ(TViewerSettings(m_file).RecentFiles(), Paths({"/a.pas"})) << "the first change replaces the bad file";

    // A non-empty folder where the file should be: nothing can replace it.
    fs::remove(m_file);
    // m_file itself becomes a folder here, with "inside" as its content.
    fs::create_directories(fs::path(m_file) / "inside");
    TViewerSettings blocked(m_file);
    blocked.AddRecentFile(QStringLiteral("/b.pas"));
    // The change still counts for this run even though it can't be stored.
    EXPECT_EQ(blocked.RecentFiles(), Paths({"/b.pas"}));
}

} // namespace
