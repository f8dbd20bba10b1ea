// The in-memory INI file: integer rules, the normal form it writes, the file round trip.
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MemIniFile.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using TestFiles::Slurp;
using TestFiles::Spit;

class MemIniFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("quellora-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

struct IntegerCase {
    const char* Stored;
    int Expected;
};

TEST(MemIniFileInteger, ReadsDecimalAndBothHexFormsElseTheDefault)
{
    constexpr int kDefault = 4711;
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
    EXPECT_EQ(ini.ReadInteger("formpos", "TOP", -7), 5);
}

struct TextCase {
    const char* Name;
    const char* Input;
    const char* Written; // after writing FormPos.State=1
};

TEST(MemIniFileText, WritesTheNormalFormAfterAChange)
{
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
        ini.WriteInteger("FormPos", "State", 1);
        EXPECT_EQ(ini.Text(), c.Written) << c.Name;
    }
}

TEST(MemIniFileText, ReadsTheFirstOfDuplicateSectionsAndKeys)
{
    TMemIniFile ini("");
    ini.SetText("[S]\r\nK=1\r\nK=2\r\n[s]\r\nK=3\r\n");
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "1");
    ini.WriteString("S", "K", "9");
    EXPECT_EQ(ini.Text(), "[S]\r\nK=9\r\nK=2\r\n\r\n[s]\r\nK=3\r\n\r\n");
}

TEST_F(MemIniFileOnDisk, MissingFileReadsEmptyAndWritingCreatesIt)
{
    const fs::path file = m_dir / "FormSettings.ini";
    TMemIniFile ini(file.string());
    EXPECT_FALSE(ini.SectionExists("FormPos"));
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
        TMemIniFile ini(file.string());
        ini.WriteInteger("FormPos", "Top", 40);
        ini.WriteInteger("FormPos", "Left", 30);
        ini.UpdateFile();
    }
    EXPECT_EQ(Slurp(file), "[FormPos]\r\nTop=40\r\nLeft=30\r\n\r\n[Extra]\r\nColour=red\r\n\r\n");
    const TMemIniFile again(file.string());
    EXPECT_EQ(again.ReadString("extra", "colour", ""), "red");
}

TEST_F(MemIniFileOnDisk, UnwritableFileRaisesTheCreateErrorAndKeepsTheOldFile)
{
    // The target is a non-empty folder, which no rename can replace.
    const fs::path file = m_dir / "FormSettings.ini";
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
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1) << "temporary file left";
}

TEST_F(MemIniFileOnDisk, MissingFolderRaisesTheCreateErrorNamingTheSettingsFile)
{
    const fs::path file = m_dir / "absent" / "FormSettings.ini";
    TMemIniFile ini(file.string());
    ini.WriteInteger("FormPos", "State", 0);
    try {
        ini.UpdateFile();
        FAIL() << "no error raised";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message().rfind("Datei \"" + file.string() + "\" kann nicht erstellt werden. ", 0), 0u)
            << error.Message();
    }
}

} // namespace
