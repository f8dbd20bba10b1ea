// Ansicht → Kodierung: a coding for the active window and its file, every code page by
// script, "Für alle Fenster", detection, and what is kept for the next start.
#include "app/CodingMenu.h"
#include "app/Main.h"

#include "app/Application.h"
#include "shell/ChildWin.h"
#include "shell/ViewerSettings.h"
#include "TestFiles.h"
#include "WatchedFind.h"
#include "view/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

namespace {

// Drives the coding menu of a real main form by keyboard and compares what the windows, the status
// field and the settings file then say. Open writes a file into the test's folder and brings it up
// in a window, Choose types the way through the menu, and ShownLine reads the text as displayed.
// The settings file is the state that outlives a form: Stop followed by Start plays a restart of
// the program, and TearDown deletes the file so that no choice reaches the next test.
constexpr TTextCoding kWindows1251{TCodingId::ciWindows1251};

// "Größe" in UTF-8 in a Pascal comment, a Windows-1252 file, and "// ПРИВЕТ мир" in Windows-1251.
const std::string kUtf8Source = "// Gr\xC3\xB6\xC3\x9F" "e\nx := 1;\n";
// The literal is split before the "e" because a hex escape takes in every hex digit that follows
// it.
const std::string kAnsiSource = "// Gr\xF6\xDF" "e\n";
const std::string kCyrillicSource = "// \xCF\xD0\xC8\xC2\xC5\xD2 \xEC\xE8\xF0\nend.\n";
const std::string kCyrillicUtf8 = "// \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\xBC\xD0\xB8\xD1\x80";

// Holds one form at a time and a scratch folder that stays for the whole test, so a file written
// before Stop can be opened again after Start.
class CodingMenu : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, so the translations are installed once per process. The tests depend on them:
        // they compare German texts and type German accelerators.
        static const bool german = InstallGermanTranslations(*QCoreApplication::instance());
        ASSERT_TRUE(german);
    }

    void SetUp() override { Start(); }

    void TearDown() override
    {
        // The form goes first, so nothing it does while closing can leave a settings file behind
        // after the removal.
        Stop();
        // The choices are remembered; the next test starts from the defaults.
        std::remove(TViewerSettings::DefaultFileName().c_str());
    }

    void Start()
    {
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        m_form->activateWindow();
        // The menus are opened with key events, so the window has to be active before a test goes
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void Stop()
    {
        m_form.reset();
        // Delivers the deletions the form put off, so that nothing of it is left when Start builds
        // the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opening a name a second time writes its bytes anew at the same path, which is how the tests
    // come back to a file. The window returned is good only until Stop.
    TMDIChild* Open(const std::string& name, const std::string& bytes)
    {
        m_form->OpenDocuments({QString::fromStdString(m_dir.Write(name, bytes))});
        TMDIChild* child = m_form->ActiveMdiChild();
        child->Editor()->setFocus();
        return child;
    }

    // Opens Ansicht → Kodierung with the keyboard and types the accelerators given.
    void Choose(std::initializer_list<Qt::Key> keys)
    {
        // A failed ASSERT here leaves only this method, not the calling test.
        QTest::keyClick(m_form.get(), Qt::Key_A, Qt::AltModifier);
        QMenu* view = m_form->ViewMenu();
        ASSERT_TRUE(view->isVisible());
        QTest::keyClick(view, Qt::Key_K);
        QMenu* menu = m_form->CodingMenu()->Menu();
        ASSERT_TRUE(menu->isVisible());
        for (const Qt::Key key : keys) {
            // Asked anew for each key, as a key may open a submenu: {K, W} opens Kyrillisch and
            // then picks Windows-1251 in it, while {U} picks UTF-8 at the top.
            QWidget* open = QApplication::activePopupWidget();
            ASSERT_NE(open, nullptr);
            QTest::keyClick(open, key);
        }
        // The last key must pick an entry; one that only opens a submenu would leave a popup here.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    QString StatusCoding() const { return m_form->CodingMenu()->StatusField()->text(); }
    // line counts from 0, unlike the caret's coordinates, which count from 1.
    static std::string ShownLine(const TMDIChild* child, int line) { return std::string(child->Lines().Line(line)); }

    TTempDir m_dir{"codingmenu"};
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(CodingMenu, ListsEveryCodingOnceByScriptWithTheFirstThreeOnTop)
{
    QMenu* menu = m_form->CodingMenu()->Menu();
    ASSERT_EQ(m_form->ViewMenu()->actions().at(3)->menu(), menu);
    const QList<QAction*> entries = menu->actions();
    ASSERT_GE(entries.size(), 7);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&Windows-1252"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&UTF-8"));
    EXPECT_EQ(entries[2]->text(), QStringLiteral("&Automatisch"));
    EXPECT_TRUE(entries[3]->isSeparator());
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_EQ(entries.back(), m_form->CodingMenu()->ForAllWindows());
    EXPECT_EQ(entries.back()->text(), QStringLiteral("Für alle &Fenster"));

    // Each coding has exactly one entry; each submenu holds one script.
    std::set<QAction*> reached;
    QStringList groups;
    std::set<QChar> accelerators;
    for (QAction* entry : entries) {
        if (entry->isSeparator()) {
            continue;
        }
        EXPECT_FALSE(entry->statusTip().isEmpty()) << entry->text().toStdString();
        // Every accelerator of the menu leads to one entry.
        const qsizetype amp = entry->text().indexOf(u'&');
        ASSERT_GE(amp, 0) << entry->text().toStdString();
        // insert reports false in second when the letter is already taken. Lower case is compared
        // because an accelerator works in either case.
        EXPECT_TRUE(accelerators.insert(entry->text().at(amp + 1).toLower()).second) << entry->text().toStdString();
        if (QMenu* group = entry->menu()) {
            groups << entry->text().remove(u'&');
            // A fresh set for each submenu: a letter may come again in another group, as only the
            // open submenu gets the key.
            std::set<QChar> inGroup;
            for (QAction* coding : group->actions()) {
                EXPECT_FALSE(coding->statusTip().isEmpty());
                const qsizetype at = coding->text().indexOf(u'&');
                ASSERT_GE(at, 0) << coding->text().toStdString();
                EXPECT_TRUE(inGroup.insert(coding->text().at(at + 1).toLower()).second) << coding->text().toStdString();
                reached.insert(coding);
            }
        } else if (entry != m_form->CodingMenu()->ForAllWindows()) {
            // The entry for all windows is left out, since it stands for no coding.
            reached.insert(entry);
        }
    }
    EXPECT_EQ(groups, (QStringList{"Unicode", "Westeuropäisch", "Mitteleuropäisch", "Kyrillisch", "Griechisch",
                                   "Türkisch", "Baltisch", "Hebräisch", "Arabisch", "Vietnamesisch", "Thailändisch",
                                   "Chinesisch vereinfacht", "Chinesisch traditionell", "Japanisch", "Koreanisch"}));
    std::set<QAction*> expected{m_form->CodingMenu()->ActionFor(TCodingChoice::Automatic())};
    for (const TTextCoding coding : AllTextCodings()) {
        QAction* action = m_form->CodingMenu()->ActionFor(TCodingChoice::Of(coding));
        ASSERT_NE(action, nullptr) << coding.Name();
        expected.insert(action);
    }
    // Equality works both ways: a coding missing from the menu is left over in expected, a second
    // entry for the same coding in reached.
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(m_form->CodingMenu()->ActionFor(TCodingChoice::Of(kWindows1251))->text(), QStringLiteral("&Windows-1251"));
    // Windows-1252 is the default, checked with no window open.
    EXPECT_TRUE(m_form->CodingMenu()->ActionFor(TCodingChoice::Of(kDefaultCoding))->isChecked());
}

TEST_F(CodingMenu, AChoiceIsForTheActiveWindowAndForAllWindowsOnRequest)
{
    TMDIChild* utf8 = Open("utf8.pas", kUtf8Source);
    TMDIChild* ansi = Open("ansi.pas", kAnsiSource);
    EXPECT_EQ(StatusCoding(), QStringLiteral("Windows-1252"));

    // The bytes F6 DF of ansi.pas are not valid UTF-8, yet the choice holds: a coding picked by
    // hand is not checked against the file.
    Choose({Qt::Key_U});
    EXPECT_EQ(ansi->Coding().Shown(), kUtf8Coding);
    EXPECT_EQ(ansi->Editor()->CellCoding(), TCellCoding::ccUtf8);
    EXPECT_EQ(utf8->Coding().Shown(), kDefaultCoding);
    EXPECT_EQ(StatusCoding(), QStringLiteral("UTF-8"));
    // The menu follows the active window.
    m_form->MdiArea()->setActiveSubWindow(utf8);
    EXPECT_EQ(StatusCoding(), QStringLiteral("Windows-1252"));
    EXPECT_TRUE(m_form->CodingMenu()->ActionFor(TCodingChoice::Of(kDefaultCoding))->isChecked());

    // Automatisch on one window, then for all: each window by its own bytes.
    Choose({Qt::Key_A});
    EXPECT_EQ(utf8->Coding().Shown(), kUtf8Coding);
    EXPECT_EQ(StatusCoding(), QStringLiteral("UTF-8 (erkannt)"));
    // Takes the choice of the active window, here utf8.pas, as the default and hands it to the
    // other windows too.
    Choose({Qt::Key_F});
    EXPECT_EQ(m_form->CodingMenu()->Default(), TCodingChoice::Automatic());
    EXPECT_EQ(ansi->Coding().Choice(), TCodingChoice::Automatic());
    m_form->MdiArea()->setActiveSubWindow(ansi);
    EXPECT_EQ(ansi->Coding().Shown(), kDefaultCoding);
    // The status text tells three cases apart: the bare name for a coding picked by hand,
    // "(erkannt)" for one detected, and "(Vorgabe)" when detection found nothing and the default
    // stands in.
    EXPECT_EQ(StatusCoding(), QStringLiteral("Windows-1252 (Vorgabe)"));
    EXPECT_TRUE(m_form->CodingMenu()->ActionFor(TCodingChoice::Automatic())->isChecked());

    // A window opened later takes the default.
    EXPECT_EQ(Open("later.pas", kUtf8Source)->Coding().Shown(), kUtf8Coding);
}

TEST_F(CodingMenu, ACyrillicFileShowsCopiesAndFindsByCharacter)
{
    TMDIChild* child = Open("ru.pas", kCyrillicSource);
    Choose({Qt::Key_K, Qt::Key_W});
    EXPECT_EQ(child->Coding().Shown(), kWindows1251);
    EXPECT_EQ(StatusCoding(), QStringLiteral("Windows-1251"));
    EXPECT_EQ(ShownLine(child, 0), kCyrillicUtf8);
    // Two lines that end in a line feed, and the empty one after the last.
    EXPECT_EQ(child->LineCount(), 3);

    // Find ignores case by the letters of the code page: "привет" finds "ПРИВЕТ".
    TWatchedFindCommand find;
    ASSERT_TRUE(find.Run(QString::fromUtf8("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), {TFindOption::frDown},
                         child->Editor()));
    child->Editor()->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"));
    // The caret steps by character.
    child->Editor()->SetCaretXY({4, 1});
    QTest::keyClick(child->Editor(), Qt::Key_Right);
    // The letter at column 4 takes two bytes in the shown UTF-8, so one step to the right leads to
    // 6.
    EXPECT_EQ(child->CaretXY().Char, 6);

    // A match from a search in the file's bytes is selected where it stands in the shown text.
    child->SelectMatch({11, 1}, 3);
    EXPECT_EQ(child->Editor()->SelText(), "\xD0\xBC\xD0\xB8\xD1\x80");

    // Back to Windows-1252: the same bytes, one character each.
    Choose({Qt::Key_W});
    // Each cell holds the file's byte unchanged, so the line equals the 13 bytes before the line
    // feed.
    EXPECT_EQ(ShownLine(child, 0), kCyrillicSource.substr(0, 13));
}

TEST_F(CodingMenu, FindNeverMatchesInsideADoubleByteCharacter)
{
    // GBK 0x81 0x41 is one character whose second byte is the letter A.
    TMDIChild* child = Open("zh.pas", "\x81\x41 A\n");
    // Without the right coding a search by bytes would stop at the 0x41 inside the first
    // character.
    Choose({Qt::Key_C, Qt::Key_G});
    EXPECT_EQ(child->Coding().Shown(), TTextCoding(TCodingId::ciGbk));
    EXPECT_EQ(ShownLine(child, 0), "\xE4\xB8\x84 A");
    TWatchedFindCommand find;
    ASSERT_TRUE(find.Run(QStringLiteral("a"), {TFindOption::frDown}, child->Editor()));
    // The first character takes 3 bytes in UTF-8 and the blank is column 4, so the letter is at 5
    // and the caret stands behind it at 6.
    EXPECT_EQ(child->CaretXY(), (TBufferCoord{6, 1}));
}

TEST_F(CodingMenu, AutomatischFindsUtf16AndCodePagesAndSaysSo)
{
    struct Case {
        const char* name;
        // A std::string with a given length, because the UTF-16 case has zero bytes, at which a
        // plain C string would end. Its 10 bytes are the mark FF FE and four characters of two
        // bytes.
        std::string bytes;
        const char* status;
        std::string firstLine;
        int lineCount;
    };
    const Case cases[] = {
        {"utf16.pas", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10), "UTF-16 LE (erkannt, in UTF-8 umgewandelt)", "a", 2},
        {"ascii.pas", "x := 1;\n", "Windows-1252 (Vorgabe)", "x := 1;", 2},
        {"utf8.pas", kUtf8Source, "UTF-8 (erkannt)", "// Gr\xC3\xB6\xC3\x9F" "e", 3},
        {"ru.pas", kCyrillicSource, "Windows-1251 (erkannt)", kCyrillicUtf8, 3},
    };
    Open("first.pas", "a\n");
    Choose({Qt::Key_A});
    // Makes detection the default, so the files opened in the loop need no choice of their own.
    Choose({Qt::Key_F});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMDIChild* child = Open(c.name, c.bytes);
        EXPECT_EQ(StatusCoding(), QString::fromUtf8(c.status));
        EXPECT_EQ(ShownLine(child, 0), c.firstLine);
        EXPECT_EQ(child->LineCount(), c.lineCount);
    }
}

TEST_F(CodingMenu, AFileKeepsItsCodingWhenOpenedAgainAndAfterARestart)
{
    TMDIChild* ru = Open("ru.pas", kCyrillicSource);
    Choose({Qt::Key_K, Qt::Key_W});
    ru->close();
    // Sent now, so the closed window is gone before its file is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Same bytes under another name: the coding is remembered by file, not by content.
    EXPECT_EQ(Open("other.pas", kCyrillicSource)->Coding().Shown(), kDefaultCoding);
    EXPECT_EQ(Open("ru.pas", kCyrillicSource)->Coding().Shown(), kWindows1251);
    EXPECT_TRUE(m_form->CodingMenu()->ActionFor(TCodingChoice::Of(kWindows1251))->isChecked());

    Stop();
    Start();
    // The form is new, so the coding can only have come from what was stored before the restart.
    TMDIChild* again = Open("ru.pas", kCyrillicSource);
    EXPECT_EQ(again->Coding().Shown(), kWindows1251);
    EXPECT_EQ(ShownLine(again, 0), kCyrillicUtf8);
    // "Für alle Fenster" makes the file follow the default again.
    Choose({Qt::Key_W});
    Choose({Qt::Key_F});
    Stop();
    Start();
    EXPECT_EQ(Open("ru.pas", kCyrillicSource)->Coding().Shown(), kDefaultCoding);
}

// Read as forms, a Lazarus form is UTF-8; not read as forms it follows the default.
TEST_F(CodingMenu, ALazarusFormOpensAsUtf8UnlessItsFileHasAChoiceOfItsOwn)
{
    // The option for reading every kind of form is still off, so the name .lfm alone changes
    // nothing.
    EXPECT_EQ(Open("plain.lfm", "object Form1: TForm1\nend\n")->Coding().Shown(), kDefaultCoding);
    // Ansicht → Alle Formulararten als Formular lesen, with the keyboard.
    QTest::keyClick(m_form.get(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(m_form->ViewMenu()->isVisible());
    QTest::keyClick(m_form->ViewMenu(), Qt::Key_A);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(m_form->ViewEveryFormKind()->isChecked());
    const std::string form = "object Form1: TForm1\n  Caption = '\xC3\x9C" "ber'\nend\n";
    const std::string caption = "  Caption = '\xC3\x9C" "ber'";
    TMDIChild* lazarus = Open("main.lfm", form);
    EXPECT_EQ(lazarus->Coding().Shown(), kUtf8Coding);
    EXPECT_EQ(lazarus->Editor()->CellCoding(), TCellCoding::ccUtf8);
    EXPECT_EQ(ShownLine(lazarus, 1), caption);
    EXPECT_EQ(StatusCoding(), QStringLiteral("UTF-8"));
    // A Delphi form follows the default.
    EXPECT_EQ(Open("main.dfm", form)->Coding().Shown(), kDefaultCoding);

    // main.dfm was opened last and is in front; without this the choice would go to it.
    m_form->MdiArea()->setActiveSubWindow(lazarus);
    Choose({Qt::Key_W});
    EXPECT_EQ(lazarus->Coding().Shown(), kDefaultCoding);
    Stop();
    Start();
    EXPECT_TRUE(m_form->ViewEveryFormKind()->isChecked()) << "the option is remembered";
    // Both the option and the file's own choice survive the restart, and the choice wins over
    // UTF-8 for Lazarus forms.
    EXPECT_EQ(Open("main.lfm", form)->Coding().Shown(), kDefaultCoding);
}

TEST_F(CodingMenu, TheDefaultIsKeptByNameAndEarlierNamesStillRead)
{
    struct Case {
        const char* stored;
        // Names are read in any case, "1" and "2" as places in the menu. Whatever fits neither,
        // such as "3", "-1" or "utf8", gives Windows-1252.
        TCodingChoice expected;
    };
    // The first versions wrote the choice's place in the menu.
    const Case cases[] = {
        {"UTF-8", TCodingChoice::Of(kUtf8Coding)},       {"Automatisch", TCodingChoice::Automatic()},
        {"Windows-1252", TCodingChoice::Of(kDefaultCoding)}, {"windows-1251", TCodingChoice::Of(kWindows1251)},
        {"gbk", TCodingChoice::Of(TTextCoding(TCodingId::ciGbk))}, {"1", TCodingChoice::Of(kUtf8Coding)},
        {"2", TCodingChoice::Automatic()},          {"3", TCodingChoice::Of(kDefaultCoding)},
        {"-1", TCodingChoice::Of(kDefaultCoding)},  {"utf8", TCodingChoice::Of(kDefaultCoding)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The running form is closed before the file is changed, so it cannot write over the value
        // under test.
        Stop();
        {
            // The inner block ends the settings object before Start builds a form that reads the
            // file.
            TViewerSettings settings(TViewerSettings::DefaultFileName());
            settings.WriteString("Ansicht", "Kodierung", c.stored);
        }
        Start();
        EXPECT_EQ(m_form->CodingMenu()->Default(), c.expected);
        EXPECT_TRUE(m_form->CodingMenu()->ActionFor(c.expected)->isChecked());
    }

    // A default made now is written by its name.
    Open("a.pas", "a\n");
    Choose({Qt::Key_O, Qt::Key_E});
    Choose({Qt::Key_F});
    // Read while the form is still open, so the default must have reached the file when it was
    // chosen, not on closing.
    const TViewerSettings written(TViewerSettings::DefaultFileName());
    EXPECT_EQ(written.ReadString("Ansicht", "Kodierung", {}), "euc-kr");
}

} // namespace
