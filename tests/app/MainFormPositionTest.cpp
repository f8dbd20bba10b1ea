// The main window remembering its place: the check mark, the file's life and the error paths.
#include "app/Application.h"
#include "app/Main.h"
#include "shell/About.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using TestFiles::Slurp;
using TestFiles::Spit;

// Checks how the main window stores its place in an ini file: read while the window is
// constructed, written back or left alone when it is destroyed. Each test puts files into a config
// folder of its own, creates the window, changes something, and destroys it to see what is left on
// disk. Error reports reach one list by two ways, Qt's message handler and the application's
// exception reporter. The handler is a plain function that cannot capture the fixture, so it finds
// the list through this pointer, which is set only while a test runs.
QStringList* g_reports = nullptr;

void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Other message types are dropped while this handler is installed, so they neither show nor
    // count as reports.
    if (g_reports && type == QtWarningMsg) {
        g_reports->append(message);
    }
}

// A fresh config folder per test, and every error report the window makes collected
// instead of shown.
class MainFormPosition : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run side by side out of each other's folders.
        m_root = fs::temp_directory_path() /
                 ("quellora-mainpos-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // The config folder is named but not created, so a test can tell whether the window made
        // it.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((m_root / "config").string()));
        m_oldName = QCoreApplication::applicationName();
        // The application name is part of the settings path, so it has to be set before a window
        // is created.
        QCoreApplication::setApplicationName(QStringLiteral("Quellora"));
        m_folder = m_root / "config" / "Quellora";
        m_file = m_folder / "FormSettings.ini";

        g_reports = &m_reports;
        m_oldHandler = qInstallMessageHandler(CollectWarning);
        // With another kind of application object only the Qt warnings are collected.
        if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
            application->SetExceptionReporter([this](const QString& message) { m_reports.append(message); });
        }
    }
    void TearDown() override
    {
        // The window goes first: its end can write the settings and report errors, and for that it
        // needs the folder, the environment and both collectors still in place.
        m_form.reset();
        qInstallMessageHandler(m_oldHandler);
        g_reports = nullptr;
        if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance())) {
            // The reporter set for the test captures the fixture, so it must be replaced before
            // the fixture is gone.
            application->SetExceptionReporter(&TApplication::ShowException);
        }
        QCoreApplication::setApplicationName(m_oldName);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        fs::remove_all(m_root);
    }

    void WriteSettings(std::string_view text)
    {
        // Call this before creating the window, which reads the file in its constructor.
        fs::create_directories(m_folder);
        Spit(m_file, text);
    }

    fs::path m_root, m_folder, m_file;
    QByteArray m_oldConfig;
    QString m_oldName;
    QtMessageHandler m_oldHandler = nullptr;
    QStringList m_reports;
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(MainFormPosition, WithoutAFileNothingIsRememberedOrWritten)
{
    m_form = std::make_unique<TMainForm>();
    EXPECT_FALSE(m_form->SaveFormPos());
    EXPECT_FALSE(m_form->ViewSaveFormPos()->isChecked());
    m_form.reset();
    // Even the outer config folder must be missing: neither starting nor ending the window may
    // create it.
    EXPECT_FALSE(fs::exists(m_root / "config"));
    EXPECT_TRUE(m_reports.isEmpty()) << m_reports.join('\n').toStdString();
}

// Without a stored place the window is centred at its designed size, or at the share of the
// screen the viewer's settings ask for.
TEST_F(MainFormPosition, WithoutAStoredPlaceTheWindowIsCentredAtItsSizeOrTheShareAskedFor)
{
    m_form = std::make_unique<TMainForm>();
    const QRect whole = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(m_form->size(), QSize(730, 453));
    EXPECT_NEAR(m_form->geometry().center().x(), whole.center().x(), 12);
    // The settings are read during construction, so the second half needs a new window.
    m_form.reset();

    fs::create_directories(m_folder);
    // A file apart from the one for the stored place, so there is still no place to restore. With
    // 75, an available area of 800 by 600 gives a window of 600 by 450.
    Spit(m_folder / "Viewer.ini", "[Fenster]\nStartGroesse=75\n");
    m_form = std::make_unique<TMainForm>();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(m_form->size(), QSize(screen.width() * 3 / 4, screen.height() * 3 / 4));
    m_form->show();
    QApplication::processEvents();
    EXPECT_NEAR(m_form->geometry().center().x(), screen.center().x(), 12);
    EXPECT_NEAR(m_form->geometry().center().y(), screen.center().y(), 12);
    EXPECT_TRUE(screen.contains(m_form->geometry()));
}

TEST_F(MainFormPosition, StoredBoundsApplyBeforeTheFirstShowAndAreWrittenBackAtTheEnd)
{
    // The comment and the foreign section are there for the check at the end: writing back drops
    // the comment, keeps [Keep] and puts an empty line after each section.
    WriteSettings("; mine\r\n[FormPos]\r\nState=0\r\nTop=40\r\nLeft=30\r\nWidth=600\r\nHeight=400\r\n[Keep]\r\nA=1\r\n");
    m_form = std::make_unique<TMainForm>();
    EXPECT_TRUE(m_form->SaveFormPos());
    EXPECT_TRUE(m_form->ViewSaveFormPos()->isChecked());
    EXPECT_FALSE(m_form->isVisible());
    // The stored numbers are the outer bounds with the frame, and they apply before the window is
    // shown.
    EXPECT_EQ(m_form->frameGeometry(), QRect(30, 40, 600, 400));

    m_form->setGeometry(QRect(50, 70, 640, 480));
    // Read before the window is destroyed; the file gets these outer bounds, which can differ from
    // the inner rectangle just set.
    const QRect outer = m_form->frameGeometry();
    m_form.reset();
    EXPECT_EQ(Slurp(m_file), "[FormPos]\r\nState=0\r\nTop=" + std::to_string(outer.top()) +
                                 "\r\nLeft=" + std::to_string(outer.left()) +
                                 "\r\nWidth=" + std::to_string(outer.width()) +
                                 "\r\nHeight=" + std::to_string(outer.height()) + "\r\n\r\n[Keep]\r\nA=1\r\n\r\n");
}

TEST_F(MainFormPosition, StoredMaximisedStateOpensMaximised)
{
    WriteSettings("[FormPos]\r\nState=2\r\nTop=1\r\nLeft=1\r\nWidth=100\r\nHeight=100\r\n");
    m_form = std::make_unique<TMainForm>();
    EXPECT_TRUE(m_form->windowState() & Qt::WindowMaximized);
    // The small stored bounds must not win over the maximised state.
    EXPECT_NE(m_form->frameGeometry(), QRect(1, 1, 100, 100));
    m_form.reset();
    // Searching backwards from position 0 can match only there, so this tests how the file begins.
    EXPECT_EQ(Slurp(m_file).rfind("[FormPos]\r\nState=2\r\n", 0), 0u);
}

TEST_F(MainFormPosition, SwitchingOffDeletesAtOnceAndSwitchingOnWritesOnlyAtTheEnd)
{
    // One key is enough for the place to count as remembered.
    WriteSettings("[FormPos]\r\nTop=5\r\n");
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->SaveFormPos());

    m_form->ViewSaveFormPos()->trigger();
    EXPECT_FALSE(m_form->ViewSaveFormPos()->isChecked());
    EXPECT_FALSE(fs::exists(m_file));
    // The folder goes too, since the settings file was the only thing in it.
    EXPECT_FALSE(fs::exists(m_folder));

    m_form->ViewSaveFormPos()->trigger();
    EXPECT_TRUE(m_form->ViewSaveFormPos()->isChecked());
    // Switching on changes the setting alone; the file is written when the window is destroyed.
    EXPECT_FALSE(fs::exists(m_folder));

    m_form.reset();
    EXPECT_TRUE(fs::exists(m_file));
}

TEST_F(MainFormPosition, SwitchingOffLeavesAFolderThatHoldsOtherFiles)
{
    WriteSettings("[FormPos]\r\nTop=5\r\n");
    Spit(m_folder / "notes.txt", "mine");
    m_form = std::make_unique<TMainForm>();
    m_form->ViewSaveFormPos()->trigger();
    m_form.reset();
    EXPECT_FALSE(fs::exists(m_file));
    EXPECT_TRUE(fs::exists(m_folder / "notes.txt"));
}

TEST_F(MainFormPosition, UnreadableFileIsReportedAndLeavesRememberingOff)
{
    // Reading this process's memory at offset 0 fails even for root.
    fs::create_directories(m_folder);
    // The link can be opened, so it is the reading that fails and not the search for the file.
    fs::create_symlink("/proc/self/mem", m_file);
    m_form = std::make_unique<TMainForm>();
    EXPECT_EQ(m_reports.size(), 1);
    EXPECT_FALSE(m_form->SaveFormPos());
    EXPECT_FALSE(m_form->ViewSaveFormPos()->isChecked());
    EXPECT_EQ(m_form->pos(), QPoint(194, 111)) << "the window keeps its designed place";
    m_form.reset();
    // With remembering off, the end of the window neither writes nor deletes the file and adds no
    // second report.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(m_reports.size(), 1);
}

TEST_F(MainFormPosition, UnwritableFileIsReportedAndTheWindowStillGoes)
{
    WriteSettings("[FormPos]\r\nTop=5\r\n");
    m_form = std::make_unique<TMainForm>();
    ASSERT_TRUE(m_form->SaveFormPos());
    // A non-empty folder where the file should be: nothing can replace it.
    fs::remove(m_file);
    fs::create_directories(m_file / "inside");
    // The write fails while the window is being destroyed, so the error has to end up as a report
    // rather than leave the destructor.
    m_form.reset();
    ASSERT_EQ(m_reports.size(), 1);
    // Only the start is compared, because the reason that follows comes from the system.
    EXPECT_TRUE(m_reports[0].startsWith(QString::fromStdString("Datei \"" + m_file.string() +
                                                               "\" kann nicht erstellt werden. ")))
        << m_reports[0].toStdString();
}

TEST_F(MainFormPosition, HelpAboutOpensAFreshModalBoxOnLizenz)
{
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    for (int run = 0; run < 2; ++run) {
        int page = -1;
        bool modal = false;
        // Triggering the command blocks until the modal box closes. The timer is therefore set
        // beforehand and fires in the box's own event loop, where it can look at the box and close
        // it.
        QTimer::singleShot(0, [&page, &modal] {
            auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            modal = true;
            page = box->PageControl1()->currentIndex();
            // Leaves the box on another page, so the second run finds page 0 only if the box is a
            // new one.
            box->PageControl1()->setCurrentIndex(1);
            box->CloseB()->click();
        });
        m_form->HelpAbout()->trigger();
        EXPECT_TRUE(modal) << "run " << run;
        EXPECT_EQ(page, 0) << "run " << run;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<TAboutBox*>(window), nullptr) << "a box outlived its showing";
    }
}

} // namespace
