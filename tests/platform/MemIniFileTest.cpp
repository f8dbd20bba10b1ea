// The in-memory INI file: integer rules, the normal form it writes, the file round trip.
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MemIniFile.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using TestFiles::Slurp;
using TestFiles::Spit;

// Checks TMemIniFile on text held in memory and then on real files. The memory tests set a text
// and compare the values read or the text written back. The disk tests work in a folder that the
// fixture creates afresh and removes again; they write keys, then call UpdateFile to bring them to
// disk. The failure tests block the save in several ways, such as a folder in the file's place, a
// missing or read-only folder or a size limit, and expect an EFCreateError that names the settings
// file. Several tests also count folder entries, which would reveal a temporary file left behind.
class MemIniFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        m_dir = fs::temp_directory_path() /
                ("quellora-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left the folder behind, and its files would upset the
        // entry counts. Removing a folder that does not exist is no error.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

// The settings written in every save test; longer than any old file the tests leave in place.
void WriteFormPos(TMemIniFile& ini)
{
    // Seven-digit values make the result long: 86 bytes, against the 26 of the old file in the
    // full disk test.
    for (const char* key : {"State", "Top", "Left", "Width", "Height"}) {
        ini.WriteInteger("FormPos", key, 1234567);
    }
}

// Saves and expects the create error that names the settings file and gives the system's reason.
void ExpectCreateError(TMemIniFile& ini, const fs::path& file)
{
    try {
        ini.UpdateFile();
        // This failure does not end the test, so the caller still restores access rights or limits
        // and checks the old file.
        ADD_FAILURE() << "no error raised";
    } catch (const EFCreateError& error) {
        const std::string expected = "Datei \"" + file.string() + "\" kann nicht erstellt werden. ";
        // Only the beginning is compared, since the wording of the system's reason can vary; the
        // next check asks merely that something follows.
        EXPECT_EQ(error.Message().substr(0, expected.size()), expected);
        EXPECT_GT(error.Message().size(), expected.size()) << "the system's reason is missing";
    }
}

std::size_t EntryCount(const fs::path& folder)
{
    // Counts direct entries only; a subfolder or a link counts as one.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

struct IntegerCase {
    const char* Stored;
    int Expected;
};

TEST(MemIniFileInteger, ReadsDecimalAndBothHexFormsElseTheDefault)
{
    // No valid row expects this number, so getting it back shows that the text was rejected.
    constexpr int kDefault = 4711;
    // Hex may use all 32 bits, so $FFFFFFFF wraps to -1, while $100000000 needs a 33rd bit and
    // gives the default. Decimal ends at the limits of a signed int. The sign goes before the
    // prefix: "-$10" is -16, but "0x-1" is rejected. The smallest int is written as a subtraction
    // because 2147483648 itself does not fit an int.
    const IntegerCase cases[] = {
        {"10", 10},          {"-5", -5},           {"+3", 3},           {"$1F", 31},
        {"0x1f", 31},        {"0X10", 16},         {"-$10", -16},       {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},                {"-2147483648", -2147483647 - 1},
        {"2147483648", kDefault},                  {"$100000000", kDefault},
        {"abc", kDefault},   {"", kDefault},       {"12a", kDefault},   {"1.5", kDefault},
        {"0x", kDefault},    {"$", kDefault},      {"-", kDefault},     {"1 2", kDefault},
        {"x10", kDefault},   {"0x-1", kDefault},
    };
    for (const IntegerCase& c : cases) {
        TMemIniFile ini("");
        ini.SetText(std::string("[S]\r\nK=") + c.Stored + "\r\n");
        EXPECT_EQ(ini.ReadInteger("S", "K", kDefault), c.Expected) << '"' << c.Stored << '"';
    }
}

TEST(MemIniFileInteger, MissingSectionOrKeyGivesTheDefault)
{
    TMemIniFile ini("");
    ini.SetText("[FormPos]\r\nTop=5\r\n");
    EXPECT_EQ(ini.ReadInteger("FormPos", "Left", -7), -7);
    EXPECT_EQ(ini.ReadInteger("Other", "Top", -7), -7);
    // Section and key are both found in a different case from the stored one.
    EXPECT_EQ(ini.ReadInteger("formpos", "TOP", -7), 5);
}

struct TextCase {
    const char* Name;
    const char* Input;
    const char* Written; // after writing FormPos.State=1
};

TEST(MemIniFileText, WritesTheNormalFormAfterAChange)
{
    // The expected texts share one form: comments and blank lines of the input are gone, lines end
    // in CR LF, there are no spaces around the first =, and an empty line follows each section,
    // the last one included.
    const TextCase cases[] = {
        {"empty file", "", "[FormPos]\r\nState=1\r\n\r\n"},
        {"comments, blanks and spaces around = go",
         "; a comment\r\n\r\n[FormPos]\r\n  Top  =  5  \r\n\r\n;x=1\r\n",
         "[FormPos]\r\nTop=5\r\nState=1\r\n\r\n"},
        {"existing key keeps its place, matched in any case",
         "[formpos]\r\nTop=5\r\nSTATE=0\r\nLeft=6\r\n",
         "[formpos]\r\nTop=5\r\nState=1\r\nLeft=6\r\n\r\n"},
        {"new key goes to the end of its own section",
         "[FormPos]\r\nTop=5\r\n[Other]\r\nA=1\r\n",
         "[FormPos]\r\nTop=5\r\nState=1\r\n\r\n[Other]\r\nA=1\r\n\r\n"},
        {"new section goes to the end", "[Other]\r\nA=1\r\n", "[Other]\r\nA=1\r\n\r\n[FormPos]\r\nState=1\r\n\r\n"},
        {"lines before any section are dropped", "stray=1\r\n[FormPos]\r\n", "[FormPos]\r\nState=1\r\n\r\n"},
        {"LF and lone CR line ends", "[Other]\nA=1\rB=2\n", "[Other]\r\nA=1\r\nB=2\r\n\r\n[FormPos]\r\nState=1\r\n\r\n"},
        {"section names are trimmed", "[ FormPos ]\r\n", "[FormPos]\r\nState=1\r\n\r\n"},
        {"a line without = survives as it was", "[Other]\r\njust text\r\n",
         "[Other]\r\njust text\r\n\r\n[FormPos]\r\nState=1\r\n\r\n"},
        {"the value may hold =", "[Other]\r\nA = b=c\r\n", "[Other]\r\nA=b=c\r\n\r\n[FormPos]\r\nState=1\r\n\r\n"},
    };
    for (const TextCase& c : cases) {
        TMemIniFile ini("");
        ini.SetText(c.Input);
        // The same key is written in each row, so the rows differ only in what was there before
        // and where the key ends up.
        ini.WriteInteger("FormPos", "State", 1);
        EXPECT_EQ(ini.Text(), c.Written) << c.Name;
    }
}

TEST(MemIniFileText, ReadsTheFirstOfDuplicateSectionsAndKeys)
{
    TMemIniFile ini("");
    ini.SetText("[S]\r\nK=1\r\nK=2\r\n[s]\r\nK=3\r\n");
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "1");
    // Writing hits the same entry that reading finds. The second K and the second section, equal
    // but for case, stay as they were and are not merged.
    ini.WriteString("S", "K", "9");
    EXPECT_EQ(ini.Text(), "[S]\r\nK=9\r\nK=2\r\n\r\n[s]\r\nK=3\r\n\r\n");
}

TEST_F(MemIniFileOnDisk, MissingFileReadsEmptyAndWritingCreatesIt)
{
    const fs::path file = m_dir / "FormSettings.ini";
    TMemIniFile ini(file.string());
    // A missing file raises nothing on construction; lookups just give their defaults.
    EXPECT_EQ(ini.ReadInteger("FormPos", "Top", -1), -1);
    for (const char* key : {"State", "Top", "Left", "Width", "Height"}) {
        ini.WriteInteger("FormPos", key, 0);
    }
    ini.UpdateFile();
    EXPECT_EQ(Slurp(file), "[FormPos]\r\nState=0\r\nTop=0\r\nLeft=0\r\nWidth=0\r\nHeight=0\r\n\r\n");
    // Nothing but the settings file is left behind in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(MemIniFileOnDisk, OtherSectionSurvivesARoundTripAndTheCommentGoes)
{
    const fs::path file = m_dir / "FormSettings.ini";
    Spit(file, "; mine\r\n[FormPos]\r\nTop=5\r\n\r\n[Extra]\r\nColour = red\r\n");
    {
        // The inner block ends this object's life before the file is checked, so what is read
        // afterwards can come only from disk.
        TMemIniFile ini(file.string());
        ini.WriteInteger("FormPos", "Top", 40);
        ini.WriteInteger("FormPos", "Left", 30);
        ini.UpdateFile();
    }
    // Top is replaced in its place, and Left joins the end of its own section, ahead of [Extra].
    EXPECT_EQ(Slurp(file), "[FormPos]\r\nTop=40\r\nLeft=30\r\n\r\n[Extra]\r\nColour=red\r\n\r\n");
    const TMemIniFile again(file.string());
    EXPECT_EQ(again.ReadString("extra", "colour", ""), "red");
}

TEST_F(MemIniFileOnDisk, UnwritableFileRaisesTheCreateErrorAndKeepsTheOldFile)
{
    // The target is a non-empty folder, which no rename can replace.
    const fs::path file = m_dir / "FormSettings.ini";
    // The folder inside makes the target non-empty; a rename could not replace it, even when run
    // by root.
    fs::create_directories(file / "inside");
    TMemIniFile ini(file.string());
    ini.WriteInteger("FormPos", "State", 0);
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const EFCreateError& error) {
        const std::string expected = "Datei \"" + file.string() + "\" kann nicht erstellt werden. ";
        EXPECT_EQ(error.Message().substr(0, expected.size()), expected);
        EXPECT_GT(error.Message().size(), expected.size()) << "the system's reason is missing";
    }
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    // The one entry expected is the folder that stands in the settings file's place.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(MemIniFileOnDisk, MissingFolderRaisesTheCreateErrorNamingTheSettingsFile)
{
    // The parent folder is never created, so the save has nowhere to put a file.
    const fs::path file = m_dir / "absent" / "FormSettings.ini";
    TMemIniFile ini(file.string());
    ini.WriteInteger("FormPos", "State", 0);
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const EFCreateError& error) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // exactly when the message begins with this text.
        EXPECT_EQ(error.Message().rfind("Datei \"" + file.string() + "\" kann nicht erstellt werden. ", 0), 0u)
            << error.Message();
    }
}

struct LinkCase {
    const char* Name;
    // A leading @ stands for the test folder, whose path is known only at run time.
    const char* Link;   // where the settings file's link points
    const char* Target; // the file that must receive the text, relative to the test folder
};

TEST_F(MemIniFileOnDisk, SavingThroughASymbolicLinkUpdatesItsTargetAndKeepsTheLink)
{
    // Relative links are resolved from the folder that holds the link, here config, not from the
    // working directory. The third row takes two steps, since second.ini is itself a link to its
    // neighbour FormSettings.ini.
    const LinkCase cases[] = {
        {"relative link", "../dotfiles/FormSettings.ini", "dotfiles/FormSettings.ini"},
        {"absolute link", "@/dotfiles/FormSettings.ini", "dotfiles/FormSettings.ini"},
        {"link to a link", "../dotfiles/second.ini", "dotfiles/FormSettings.ini"},
        {"dangling link", "../dotfiles/new.ini", "dotfiles/new.ini"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixture cleans up only between tests. Each row needs a fresh tree, because the row
        // before it has changed the target and left its link in place.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "config");
        fs::create_directories(m_dir / "dotfiles");
        Spit(m_dir / "dotfiles" / "FormSettings.ini", "[Extra]\r\nA=1\r\n");
        fs::create_symlink("FormSettings.ini", m_dir / "dotfiles" / "second.ini");
        // Adding 1 skips the @, so "@/dotfiles/new.ini" would become the test folder's path
        // followed by "/dotfiles/new.ini".
        const std::string link = c.Link[0] == '@' ? (m_dir.string() + (c.Link + 1)) : c.Link;
        const fs::path file = m_dir / "config" / "FormSettings.ini";
        fs::create_symlink(link, file);

        TMemIniFile ini(file.string());
        ini.WriteInteger("FormPos", "State", 2);
        ini.UpdateFile();

        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fs::read_symlink(file).string(), link);
        EXPECT_TRUE(fs::is_symlink(m_dir / "dotfiles" / "second.ini"));
        // The dangling link has no old file to read, so the result lacks [Extra]; the other rows
        // keep it ahead of the new section.
        const std::string expected = std::string(c.Target) == "dotfiles/new.ini"
                                         ? "[FormPos]\r\nState=2\r\n\r\n"
                                         : "[Extra]\r\nA=1\r\n\r\n[FormPos]\r\nState=2\r\n\r\n";
        EXPECT_EQ(Slurp(m_dir / c.Target), expected);
        EXPECT_EQ(EntryCount(m_dir / "config"), 1u) << "temporary file left";
    }
}

TEST_F(MemIniFileOnDisk, SavingKeepsTheAccessRightsOfTheOldFile)
{
    const fs::path file = m_dir / "FormSettings.ini";
    Spit(file, "[FormPos]\r\n");
    // Owner-only rights are narrower than what a new file usually gets, so a save that swapped in
    // a file with default rights would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    TMemIniFile ini(file.string());
    WriteFormPos(ini);
    ini.UpdateFile();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(MemIniFileOnDisk, ReadOnlyFolderRaisesTheCreateErrorAndKeepsTheOldFile)
{
    // Root is not held back by folder permissions, so the save would succeed and no error would
    // come.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const fs::path file = m_dir / "FormSettings.ini";
    const std::string old = "; mine\r\n[FormPos]\r\nTop=5\r\n";
    Spit(file, old);
    TMemIniFile ini(file.string());
    WriteFormPos(ini);
    // Without the write right no entry can be added or renamed in the folder, while the execute
    // right still lets paths through it be resolved. The old file has to be in place before this.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectCreateError(ini, file);
    // The rights must be back before TearDown, which could not delete the folder's contents
    // otherwise.
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(Slurp(file), old);
    EXPECT_EQ(EntryCount(m_dir), 1u) << "temporary file left";
}

// A file-size limit stands in for a full disk: writes fail part way, for root too.
class TFileSizeLimit {
public:
    // By default SIGXFSZ ends the process. With the signal ignored, a write beyond the limit fails
    // with an error that the code under test can report. The initialiser runs before the body, so
    // the signal is already ignored when the limit drops.
    explicit TFileSizeLimit(rlim_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so a process without special
        // rights may raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // The handler comes back only after the limit has been lifted, the reverse of the
        // constructor's order.
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another limit
    // is in force.
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

TEST_F(MemIniFileOnDisk, FullDiskRaisesTheCreateErrorAndKeepsTheOldFile)
{
    const fs::path file = m_dir / "FormSettings.ini";
    const std::string old = "; mine\r\n[FormPos]\r\nTop=5\r\n";
    Spit(file, old);
    TMemIniFile ini(file.string());
    WriteFormPos(ini);
    {
        // The limit equals the old file's 26 bytes, so the 86 bytes to be saved cannot fit. The
        // block ends before the checks below, which run with the normal limit again.
        const TFileSizeLimit limit(old.size());
        ExpectCreateError(ini, file);
    }
    EXPECT_EQ(Slurp(file), old);
    EXPECT_EQ(EntryCount(m_dir), 1u) << "temporary file left";
}

TEST_F(MemIniFileOnDisk, LinkIntoAFolderThatCannotHoldFilesRaisesTheCreateErrorAndKeepsTheLink)
{
    // The link's target lies "inside" a regular file, which fails for root too.
    Spit(m_dir / "plain", "not a folder");
    const fs::path file = m_dir / "FormSettings.ini";
    // The relative target passes through "plain" as if it were a folder, so the system can neither
    // open nor create it.
    fs::create_symlink("plain/FormSettings.ini", file);
    TMemIniFile ini(file.string());
    WriteFormPos(ini);
    ExpectCreateError(ini, file);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Slurp(m_dir / "plain"), "not a folder");
    // The two entries are the regular file and the link.
    EXPECT_EQ(EntryCount(m_dir), 2u) << "temporary file left";
}

} // namespace
