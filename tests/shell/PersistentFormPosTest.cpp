// Window position persistence: which keys apply when, and the settings file's life on disk.
#include "platform/Exceptions.h"
#include "platform/MemIniFile.h"
#include "shell/TPersistentFormPos_class.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Records every change so the order and the skipped keys show.
class FakeForm final : public TFormPlacement {
public:
    // The state and the bounds are open to the tests, which preset them. Their starting values
    // come back in the expected logs wherever the settings hold no usable number: 111, 194, 738
    // and 480.
    TWindowState State = TWindowState::wsNormal;
    int TopValue = 111, LeftValue = 194, WidthValue = 738, HeightValue = 480;
    std::string Log;

    TWindowState WindowState() const override { return State; }
    // The value is stored and logged in one expression, so the log holds what the getter returns
    // from then on. A setter that is not called leaves no entry, which is how skipped keys show.
    void SetWindowState(TWindowState s) override { Note("State", static_cast<int>(State = s)); }
    int Top() const override { return TopValue; }
    void SetTop(int v) override { Note("Top", TopValue = v); }
    int Left() const override { return LeftValue; }
    void SetLeft(int v) override { Note("Left", LeftValue = v); }
    int Width() const override { return WidthValue; }
    void SetWidth(int v) override { Note("Width", WidthValue = v); }
    int Height() const override { return HeightValue; }
    void SetHeight(int v) override { Note("Height", HeightValue = v); }

private:
    // The blank goes in front of every entry but the first, so logs compare exactly, without a
    // trailing space.
    void Note(const char* key, int value) { Log += std::string(Log.empty() ? "" : " ") + key + "=" + std::to_string(value); }
};

struct ApplyCase {
    const char* Name;
    const char* File;
    const char* Log;
};

TEST(ApplyFormPos, StateFirstThenEachBoundWithTheCurrentValueAsDefault)
{
    // In the case with only Top, State is absent, so the current 0 is set again; Top becomes 5,
    // and the other three are set to the values they already had. A missing key thus still leads
    // to a setter call. $10 is read as hexadecimal 16, 12px is no integer and falls back to 194,
    // and 7 names no state and becomes 0.
    const ApplyCase cases[] = {
        {"all keys", "[FormPos]\r\nState=0\r\nTop=1\r\nLeft=2\r\nWidth=300\r\nHeight=400\r\n",
         "State=0 Top=1 Left=2 Width=300 Height=400"},
        {"maximised skips the bounds", "[FormPos]\r\nState=2\r\nTop=1\r\nLeft=2\r\nWidth=300\r\nHeight=400\r\n",
         "State=2"},
        {"minimised still takes its bounds", "[FormPos]\r\nState=1\r\nTop=1\r\nLeft=2\r\nWidth=300\r\nHeight=400\r\n",
         "State=1 Top=1 Left=2 Width=300 Height=400"},
        {"only Top", "[FormPos]\r\nTop=5\r\n", "State=0 Top=5 Left=194 Width=738 Height=480"},
        {"keys in another order and case", "[formpos]\r\nheight=9\r\nTOP=$10\r\n",
         "State=0 Top=16 Left=194 Width=738 Height=9"},
        {"values that are no integers keep the current ones", "[FormPos]\r\nState=x\r\nLeft=12px\r\n",
         "State=0 Top=111 Left=194 Width=738 Height=480"},
        {"an unknown state opens normal", "[FormPos]\r\nState=7\r\nTop=3\r\n",
         "State=0 Top=3 Left=194 Width=738 Height=480"},
        {"no FormPos section", "[Other]\r\nTop=3\r\n", "State=0 Top=111 Left=194 Width=738 Height=480"},
    };
    for (const ApplyCase& c : cases) {
        // A new ini and a new form for each case, since applying changes the form and those
        // changes would become the next case's defaults.
        TMemIniFile ini("");
        ini.SetText(c.File);
        FakeForm form;
        ApplyFormPos(ini, form);
        EXPECT_EQ(form.Log, c.Log) << c.Name;
    }
}

TEST(ApplyFormPos, MissingStateKeepsTheCurrentState)
{
    TMemIniFile ini("");
    ini.SetText("[FormPos]\r\nTop=5\r\n");
    FakeForm form;
    form.State = TWindowState::wsMaximized;
    ApplyFormPos(ini, form);
    // The missing State falls back to the form's own maximised state, 2, and that state then skips
    // the bounds, so Top=5 is not applied. This works because the state is settled before any
    // bound is looked at.
    EXPECT_EQ(form.Log, "State=2");
}

TEST(StoreFormPos, WritesTheFiveKeysInOrder)
{
    TMemIniFile ini("");
    FakeForm form;
    form.State = TWindowState::wsMaximized;
    StoreFormPos(ini, form);
    // The bounds are written for a maximised window too, although ApplyFormPos passes over them
    // when it reads State=2. A blank line ends the section.
    EXPECT_EQ(ini.Text(), "[FormPos]\r\nState=2\r\nTop=111\r\nLeft=194\r\nWidth=738\r\nHeight=480\r\n\r\n");
}

using TestFiles::Slurp;
using TestFiles::Spit;

// Points the config folder at a fresh temporary one; the real one is never touched.
class PersistentFormPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep runs side by side out of each other's folder;
        // the removal below clears what an earlier run with the same id may have left.
        m_root = fs::temp_directory_path() /
                 ("quellora-formpos-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        m_config = m_root / "config";
        // Just the root is created. The config folder stays missing, so the tests can see whether
        // saving creates it and loading or deleting leaves it alone.
        fs::create_directories(m_root);
        // The value is copied because the pointer from getenv may not outlast the setenv below. An
        // empty optional means the variable was not set, and TearDown then unsets it instead of
        // leaving it empty.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            m_oldConfig = old;
        }
        ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        m_oldName = QCoreApplication::applicationName();
        // The application name becomes a folder in the settings path, so it is fixed before any
        // keeper works out its file name.
        QCoreApplication::setApplicationName(QStringLiteral("Quellora"));
        m_folder = m_config / "Quellora";
        m_file = m_folder / "FormSettings.ini";
        // The designed position: the client area, without a frame. Tests in which nothing may be
        // applied compare against exactly these numbers.
        m_form.setGeometry(194, 111, 730, 453);
    }
    void TearDown() override
    {
        if (m_oldConfig) {
            ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        QCoreApplication::setApplicationName(m_oldName);
        fs::remove_all(m_root);
    }

    fs::path m_root, m_config, m_folder, m_file;
    std::optional<std::string> m_oldConfig;
    QString m_oldName;
    QWidget m_form;
};

TEST_F(PersistentFormPos, BuildsThePathFromTheConfigFolderAndTheTitle)
{
    EXPECT_EQ(TPersistentFormPos::GetAppDataPath(), m_config.string() + "/");
    const TPersistentFormPos keeper(&m_form);
    EXPECT_EQ(keeper.FileName(), m_file.string());
    EXPECT_EQ(keeper.Form(), &m_form);
}

TEST_F(PersistentFormPos, AConfigFolderNameThatIsNoUtf8IsUsedAsItIs)
{
    // E4 on its own is not valid UTF-8, so a folder name passed through an ordinary text
    // conversion would come out changed and the file would land elsewhere. Both the name and the
    // file on disk are therefore checked.
    const fs::path config = m_root / "conf\xE4";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    TPersistentFormPos keeper(&m_form);
    EXPECT_EQ(keeper.FileName(), (config / "Quellora" / "FormSettings.ini").string());
    keeper.SavePosition();
    EXPECT_TRUE(fs::is_regular_file(config / "Quellora" / "FormSettings.ini"));
}

TEST_F(PersistentFormPos, WithoutAFileNothingAppliesAndNothingIsCreated)
{
    TPersistentFormPos keeper(&m_form);
    EXPECT_FALSE(keeper.LoadPosition());
    // Deleting where nothing was saved must neither raise an error nor create the config folder on
    // the way.
    keeper.DeleteSettings();
    EXPECT_EQ(m_form.geometry(), QRect(194, 111, 730, 453));
    EXPECT_FALSE(fs::exists(m_config));
}

TEST_F(PersistentFormPos, SaveCreatesTheFoldersAndAnotherWindowReopensThere)
{
    m_form.setGeometry(40, 60, 500, 300);
    {
        // The keeper is gone before the file is read, so the second window below depends on
        // nothing but what is on disk.
        TPersistentFormPos keeper(&m_form);
        keeper.SavePosition();
    }
    // The file holds the outer bounds. This window has not been shown and has no known frame yet,
    // so the test with shown windows is the one that tells outer from client bounds.
    const QRect outer = m_form.frameGeometry();
    EXPECT_EQ(Slurp(m_file), "[FormPos]\r\nState=0\r\nTop=" + std::to_string(outer.top()) +
                                 "\r\nLeft=" + std::to_string(outer.left()) +
                                 "\r\nWidth=" + std::to_string(outer.width()) +
                                 "\r\nHeight=" + std::to_string(outer.height()) + "\r\n\r\n");

    QWidget next;
    next.setGeometry(194, 111, 730, 453);
    TPersistentFormPos keeper(&next);
    EXPECT_TRUE(keeper.LoadPosition());
    EXPECT_EQ(next.frameGeometry(), outer);
}

TEST_F(PersistentFormPos, ShownWindowsKeepTheirOuterBoundsFrameIncluded)
{
    // The offscreen platform frames windows, so client and outer bounds differ here.
    m_form.setGeometry(100, 120, 300, 200);
    m_form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_form));
    const QRect outer = m_form.frameGeometry();
    ASSERT_NE(outer, m_form.geometry()) << "the platform gives no frame; this test shows nothing";
    TPersistentFormPos(&m_form).SavePosition();

    // The next window learns its frame only when shown, after the position was applied.
    QWidget next;
    next.setGeometry(194, 111, 730, 453);
    TPersistentFormPos keeper(&next);
    ASSERT_TRUE(keeper.LoadPosition());
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    // Equal outer bounds mean the frame was taken into account after showing; using the saved size
    // as the client size would make the window larger by its frame at each reopening.
    EXPECT_EQ(next.frameGeometry(), outer);
}

TEST_F(PersistentFormPos, AMissingSizeKeepsTheDesignedOuterSize)
{
    // The outer size a window of the designed size has once it is framed.
    QWidget designed;
    designed.setGeometry(194, 111, 730, 453);
    designed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designed));
    const QSize designedOuter = designed.frameGeometry().size();
    ASSERT_NE(designedOuter, designed.size()) << "the platform gives no frame; this test shows nothing";

    struct Case {
        const char* file;
        QSize outer;
    };
    // A missing key falls back to the designed outer size, not to the client size. With just
    // Width=600 in the file, the framed window is 600 wide and as high as the designed window with
    // its frame, which is more than 453 if the frame adds height.
    const Case cases[] = {
        {"[FormPos]\r\nTop=5\r\nLeft=6\r\nWidth=600\r\n", QSize(600, designedOuter.height())},
        {"[FormPos]\r\nTop=5\r\nLeft=6\r\nHeight=300\r\n", QSize(designedOuter.width(), 300)},
        {"[FormPos]\r\nTop=5\r\n", designedOuter},
    };
    for (const Case& c : cases) {
        fs::create_directories(m_folder);
        Spit(m_file, c.file);
        QWidget next;
        next.setGeometry(194, 111, 730, 453);
        TPersistentFormPos keeper(&next);
        ASSERT_TRUE(keeper.LoadPosition());
        next.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
        EXPECT_EQ(next.frameGeometry().size(), c.outer) << c.file;
    }
}

TEST_F(PersistentFormPos, MaximisedStateOpensMaximisedWithTheDesignedBounds)
{
    fs::create_directories(m_folder);
    Spit(m_file, "[FormPos]\r\nState=2\r\nTop=1\r\nLeft=2\r\nWidth=300\r\nHeight=200\r\n");
    TPersistentFormPos keeper(&m_form);
    EXPECT_TRUE(keeper.LoadPosition());
    EXPECT_TRUE(m_form.windowState() & Qt::WindowMaximized);
    // State 2 skips the bounds in the file, and the window has not been shown, so its geometry is
    // still the designed one although it is already marked maximised.
    EXPECT_EQ(m_form.geometry(), QRect(194, 111, 730, 453));
}

TEST_F(PersistentFormPos, SectionHoldingOnlyTopMovesOnlyTheTop)
{
    fs::create_directories(m_folder);
    Spit(m_file, "[FormPos]\r\nTop=5\r\n");
    TPersistentFormPos keeper(&m_form);
    EXPECT_TRUE(keeper.LoadPosition());
    EXPECT_EQ(m_form.windowState(), Qt::WindowNoState);
    // Left, Width and Height are missing and fall back to the window's present values, so applying
    // them changes nothing.
    EXPECT_EQ(m_form.geometry(), QRect(194, 5, 730, 453));
}

TEST_F(PersistentFormPos, SaveKeepsOtherSectionsAndDropsComments)
{
    fs::create_directories(m_folder);
    Spit(m_file, "; written by hand\r\n[Mine]\r\nKey = value\r\n[FormPos]\r\nTop=5\r\n");
    TPersistentFormPos keeper(&m_form);
    keeper.SavePosition();
    const std::string text = Slurp(m_file);
    // Searching backwards from position 0 can match at the very start only, so this is a
    // starts-with check. The file is written anew from its sections and keys: Key = value comes
    // back as Key=value, the section order stays, and the comment line is lost.
    EXPECT_EQ(text.rfind("[Mine]\r\nKey=value\r\n\r\n[FormPos]\r\nTop=", 0), 0u) << text;
    EXPECT_EQ(text.find(';'), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nHeight="), std::string::npos) << text;
}

TEST_F(PersistentFormPos, SaveThroughASymbolicLinkWritesItsTarget)
{
    // Settings kept elsewhere (a dotfiles folder) and linked in.
    fs::create_directories(m_folder);
    fs::create_directories(m_root / "dotfiles");
    Spit(m_root / "dotfiles" / "FormSettings.ini", "[FormPos]\r\nTop=5\r\n");
    fs::create_symlink(m_root / "dotfiles" / "FormSettings.ini", m_file);
    m_form.setGeometry(40, 60, 500, 300);
    TPersistentFormPos keeper(&m_form);
    keeper.SavePosition();
    // A save that writes a new file and renames it over the old name would replace the link with a
    // plain file and leave the target at Top=5. The link must still be one, and the target must
    // hold the new values.
    EXPECT_TRUE(fs::is_symlink(m_file));
    const std::string text = Slurp(m_root / "dotfiles" / "FormSettings.ini");
    EXPECT_EQ(text.rfind("[FormPos]\r\nTop=" + std::to_string(m_form.frameGeometry().top()) + "\r\n", 0), 0u) << text;
}

TEST_F(PersistentFormPos, DeleteRemovesTheFolderOnlyWhenEmpty)
{
    TPersistentFormPos keeper(&m_form);
    keeper.SavePosition();
    keeper.DeleteSettings();
    EXPECT_FALSE(fs::exists(m_folder));
    // Just the application's own folder goes; the config folder above it is shared with other
    // programs and stays even when empty.
    EXPECT_TRUE(fs::exists(m_config));

    keeper.SavePosition();
    // A file the keeper did not write must keep the folder alive, while the settings file itself
    // is still removed.
    Spit(m_folder / "other.txt", "keep me");
    keeper.DeleteSettings();
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_TRUE(fs::exists(m_folder / "other.txt"));
}

TEST_F(PersistentFormPos, UnreadableFileRaisesOutOfLoad)
{
    // Reading this process's memory at offset 0 fails even for root.
    fs::create_directories(m_folder);
    fs::create_symlink("/proc/self/mem", m_file);
    TPersistentFormPos keeper(&m_form);
    // A file that exists but cannot be read must not pass for a missing one, for which
    // LoadPosition returns false. The geometry checked next shows that the error comes before
    // anything is applied to the window.
    EXPECT_THROW(keeper.LoadPosition(), Exception);
    EXPECT_EQ(m_form.geometry(), QRect(194, 111, 730, 453));
}

TEST_F(PersistentFormPos, UnwritableFolderRaisesTheCreateError)
{
    // A plain file in place of the config folder makes it impossible to create a folder below it,
    // even for root, whom withdrawn write permission would not stop.
    Spit(m_config, "a file where the config folder should be");
    TPersistentFormPos keeper(&m_form);
    try {
        keeper.SavePosition();
        FAIL() << "no error raised";
    } catch (const EFCreateError& error) {
        // Just the fixed beginning of the message with the file name is compared; the text after
        // it is left open.
        EXPECT_EQ(error.Message().rfind("Datei \"" + m_file.string() + "\" kann nicht erstellt werden. ", 0), 0u)
            << error.Message();
    }
}

} // namespace
