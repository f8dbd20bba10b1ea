// Search in files from the window: the dialog by keys, the results panel filling, F4, Esc, opening a match selected.
#include "app/CodingMenu.h"
#include "app/FindDialog.h"
#include "app/FindInFilesDialog.h"
#include "app/SearchResultsModel.h"
#include "app/SearchResultsPanel.h"
#include "shell/ChildWin.h"
#include "shell/LoadTuning.h"
#include "shell/TMdiTabs_class.h"
#include "shell/ViewerSettings.h"
#include "view/TextView.h"

#include "MainFormFixture.h"
#include "ThreadGate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class FindInFiles : public TMainFormFixture {
protected:
    void BeforeCreate() override
    {
        UseOwnConfigFolder();
        std::filesystem::create_directories(m_dir / "code/sub");
        m_dir.Write("code/Alpha.pas", "unit Alpha;\ninterface\nprocedure Target;\nimplementation\nprocedure Target;\nbegin\nend;\nend.\n");
        m_dir.Write("code/sub/Beta.pas", "unit Beta;\n{ no target here, in lower case }\nvar\n  X: Integer; // Target\nend.\n");
        m_dir.Write("code/notes.txt", "Target in a text file\n");
    }

    void TearDown() override
    {
        m_gate->Open();
        TMainFormFixture::TearDown();
    }

    TSearchResultsPanel* Panel() const { return m_form->SearchResultsPanel(); }
    TSearchResultsModel* Model() const { return Panel()->Model(); }
    QTreeView* Tree() const { return Panel()->Tree(); }

    // Opens the dialog with Ctrl+Shift+F and hands it to `fill` while it runs.
    void WithDialog(const std::function<void(TFindInFilesDialog&)>& fill)
    {
        QApplication::setActiveWindow(m_form.get());
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFindInFilesDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            fill(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open: " << dialog->ErrorLabel()->text().toStdString();
                dialog->reject();
            }
        });
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(seen);
        // The offscreen platform leaves the closed dialog active; a window manager would not.
        QApplication::setActiveWindow(m_form.get());
    }

    // Types the text, sets the folder and searches with Return.
    void Search(const QString& text, const QString& folder, bool matchCase = true)
    {
        WithDialog([&](TFindInFilesDialog& dialog) {
            dialog.FindEdit()->clear();
            QTest::keyClicks(dialog.FindEdit(), text);
            dialog.FolderBox()->setEditText(folder);
            dialog.MatchCaseBox()->setChecked(matchCase);
            QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
        });
    }

    void WaitForEnd() { QTRY_VERIFY_WITH_TIMEOUT(!Panel()->Running(), 20000); }

    // Starts a search over 400 files. Only the list's timer ends a search, so until the
    // test lets events run, the search is under way whatever the workers have done.
    void StartLongSearch()
    {
        if (!std::filesystem::exists(m_dir / "many")) {
            std::filesystem::create_directories(m_dir / "many");
            for (int i = 0; i < 400; ++i) {
                m_dir.Write("many/u" + std::to_string(i) + ".pas", std::string(4000, ' ') + "Target\n");
            }
        }
        Search(QStringLiteral("Target"), Path("many"));
        ASSERT_TRUE(Panel()->Running());
    }
    bool StoppedEarly() const { return Panel()->SummaryLabel()->text().contains(QStringLiteral(", abgebrochen")); }

    // Holds the background loads of the tests that start one.
    std::shared_ptr<TThreadGate> m_gate = std::make_shared<TThreadGate>();

    QString ActiveFile() const
    {
        const TMDIChild* child = m_form->ActiveMdiChild();
        return child != nullptr ? child->FileName() : QString();
    }

    // The selection of the active view as (line, first column, end column).
    std::tuple<int, int, int> Selection() const
    {
        const TTextView* view = m_form->ActiveMdiChild()->Editor();
        return {view->BlockBegin().Line, view->BlockBegin().Char, view->BlockEnd().Char};
    }

    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(m_form.get());
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(focus, key, modifiers);
        QApplication::processEvents();
    }

    QStringList FileRows() const
    {
        QStringList rows;
        for (int row = 0; row < Model()->rowCount(); ++row) {
            rows << Model()->index(row, 0).data().toString();
        }
        return rows;
    }
};

TEST_F(FindInFiles, TheDialogTakesTheSelectionAndTheFileFolderAndTheResultsFillByFile)
{
    m_form->OpenDocuments({Path("code/Alpha.pas")});
    // "Target" selected in line 3, as a double click would.
    m_form->ActiveMdiChild()->Editor()->SetSelection({11, 3}, {17, 3});
    WithDialog([&](TFindInFilesDialog& dialog) {
        EXPECT_EQ(dialog.FindEdit()->text(), QStringLiteral("Target"));
        EXPECT_EQ(dialog.FolderBox()->currentText(), Path("code"));
        EXPECT_EQ(dialog.PatternsEdit()->text().split(u';').size(), 12);
        QTest::keyClick(dialog.MatchCaseBox(), Qt::Key_Space);
        QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
    });
    WaitForEnd();
    EXPECT_TRUE(Panel()->Dock()->isVisible());
    EXPECT_EQ(m_form->dockWidgetArea(Panel()->Dock()), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(m_form->ViewMenu()->actions().contains(Panel()->Dock()->toggleViewAction()));
    // Relative paths with their counts; the text file is no Pascal file.
    EXPECT_EQ(FileRows(), (QStringList{"sub/Beta.pas (1)", "Alpha.pas (2)"}));
    EXPECT_EQ(Model()->index(0, 0, Model()->index(1, 0)).data().toString(), QStringLiteral("3: procedure Target;"));
    // Each line comes with the state it starts in, for the list to colour it as the document does.
    for (int row = 0; row < Model()->rowCount(); ++row) {
        const TGrepFileResult* file = Model()->FileAt(Model()->index(row, 0));
        EXPECT_EQ(file->lineStates.size(), file->lines.size()) << file->path;
        EXPECT_TRUE(Panel()->Tree()->isExpanded(Model()->index(row, 0))) << file->path;
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^3 Treffer in 2 Dateien \\(\\d+,\\d s\\)$"))
                    .match(Panel()->SummaryLabel()->text())
                    .hasMatch())
        << Panel()->SummaryLabel()->text().toStdString();
    // The folder is remembered for the next run.
    TViewerSettings settings(TViewerSettings::DefaultFileName());
    EXPECT_EQ(settings.ReadString("Dateisuche", "Ordner1", {}), Path("code").toStdString());
}

TEST_F(FindInFiles, F4WalksTheMatchesSelectingEachAsFindWould)
{
    Search(QStringLiteral("Target"), Path("code"));
    WaitForEnd();
    ASSERT_TRUE(m_form->SearchNextResult()->isEnabled());
    const struct {
        Qt::KeyboardModifiers modifiers;
        const char* file;
        int line;
    } steps[] = {
        {Qt::NoModifier, "code/sub/Beta.pas", 4},
        {Qt::NoModifier, "code/Alpha.pas", 3},
        {Qt::NoModifier, "code/Alpha.pas", 5},
        {Qt::ShiftModifier, "code/Alpha.pas", 3},
        {Qt::ShiftModifier, "code/sub/Beta.pas", 4},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.file << ":" << step.line);
        PressKey(Qt::Key_F4, step.modifiers);
        ASSERT_EQ(ActiveFile(), Path(step.file));
        const auto [line, begin, end] = Selection();
        EXPECT_EQ(line, step.line);
        EXPECT_EQ(m_form->ActiveMdiChild()->Editor()->SelText(), "Target");
        // The find command, from the start of that line, picks the very same selection.
        TTextView* view = m_form->ActiveMdiChild()->Editor();
        view->SetCaretXY({1, line});
        ASSERT_TRUE(view->FindAndSelect("Target", {TTextSearchOption::tsoMatchCase}));
        EXPECT_EQ(Selection(), std::make_tuple(line, begin, end));
    }
    // Nothing before the first: the list stays, the status bar says so.
    PressKey(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(ActiveFile(), Path("code/sub/Beta.pas"));
    EXPECT_EQ(m_form->statusBar()->currentMessage(), QStringLiteral("Kein vorheriger Treffer"));
    EXPECT_EQ(m_form->MdiChildCount(), 2);
}

TEST_F(FindInFiles, EnterAndDoubleClickOpenTheMatchSelectedWithTheFocusInTheView)
{
    Search(QStringLiteral("Target"), Path("code"));
    WaitForEnd();
    const QModelIndex second = Model()->index(1, 0, Model()->index(1, 0));
    Tree()->scrollTo(second);
    const QPoint point = Tree()->visualRect(second).center();
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(Tree()->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
    EXPECT_EQ(ActiveFile(), Path("code/Alpha.pas"));
    EXPECT_EQ(Selection(), std::make_tuple(5, 11, 17));
    EXPECT_EQ(QApplication::focusWidget(), m_form->ActiveMdiChild()->Editor());

    // Enter on a file row opens its first match.
    Tree()->setFocus();
    Tree()->setCurrentIndex(Model()->index(0, 0));
    QTest::keyClick(Tree(), Qt::Key_Return);
    EXPECT_EQ(ActiveFile(), Path("code/sub/Beta.pas"));
    EXPECT_EQ(Selection(), std::make_tuple(4, 18, 24));
}

TEST_F(FindInFiles, ACodePageForAllWindowsIsTheCodingFilesAreSearchedIn)
{
    // GBK 0x81 0x41 is one character ending in the letter A; 0xD6 0xD0 is the character for "middle".
    std::filesystem::create_directories(m_dir / "gbk");
    m_dir.Write("gbk/zh.pas", "// \x81\x41 A \xD6\xD0\n");
    m_form->CodingMenu()->SetDefault(TCodingChoice::Of(TTextCoding(TCodingId::ciGbk)));
    Search(QStringLiteral("A"), Path("gbk"));
    WaitForEnd();
    // Only the letter standing alone: the one inside the character is no match.
    ASSERT_EQ(Model()->MatchCount(), 1);
    const QModelIndex match = Model()->index(0, 0, Model()->index(0, 0));
    EXPECT_EQ(match.data().toString(), QString::fromUtf8("1: // \xE4\xB8\x84 A \xE4\xB8\xAD"));
    // Opened, the window shows the file in GBK and selects the match where it stands there.
    Tree()->setFocus();
    Tree()->setCurrentIndex(match);
    QTest::keyClick(Tree(), Qt::Key_Return);
    EXPECT_EQ(m_form->ActiveMdiChild()->ShownCoding(), TTextCoding(TCodingId::ciGbk));
    EXPECT_EQ(m_form->ActiveMdiChild()->Editor()->SelText(), "A");

    WithDialog([&](TFindInFilesDialog& dialog) {
        dialog.FindEdit()->setText(QString::fromUtf8("\xE4\xB8\xAD"));
        QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
    });
    WaitForEnd();
    EXPECT_EQ(Model()->MatchCount(), 1);
    // A character GBK does not have is named in the dialog.
    WithDialog([&](TFindInFilesDialog& dialog) {
        dialog.FindEdit()->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ErrorLabel()->text(), QStringLiteral("Der Suchbegriff enthält Zeichen, die es in GBK nicht gibt."));
        dialog.reject();
    });
}

TEST_F(FindInFiles, EveryFileOfALongSearchIsShownExpanded)
{
    StartLongSearch();
    WaitForEnd();
    ASSERT_EQ(Model()->rowCount(), 400);
    for (int row = 0; row < Model()->rowCount(); ++row) {
        EXPECT_TRUE(Panel()->Tree()->isExpanded(Model()->index(row, 0))) << row;
    }
}

TEST_F(FindInFiles, EscInTheListStopsARunningSearch)
{
    StartLongSearch();
    EXPECT_EQ(QApplication::focusWidget(), Tree());
    EXPECT_TRUE(Panel()->CancelButton()->isEnabled());
    QTest::keyClick(Tree(), Qt::Key_Escape);
    WaitForEnd();
    EXPECT_TRUE(StoppedEarly()) << Panel()->SummaryLabel()->text().toStdString();
    EXPECT_FALSE(Panel()->CancelButton()->isEnabled());
}

TEST_F(FindInFiles, EscStopsTheSearchWhereverTheFocusIsInTheWindow)
{
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> places = {
        {"document view", [this]() -> QWidget* { return m_form->ActiveMdiChild()->Editor(); }},
        {"tab strip", [this]() -> QWidget* { return m_form->MdiTabs(); }},
    };
    m_form->OpenDocuments({Path("code/Alpha.pas")});
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        StartLongSearch();
        QWidget* focus = place();
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        EXPECT_EQ(m_form->FileCancelLoad()->text(), QStringLiteral("Suche &abbrechen"));
        QTest::keyClick(focus, Qt::Key_Escape);
        WaitForEnd();
        EXPECT_TRUE(StoppedEarly()) << Panel()->SummaryLabel()->text().toStdString();
        // Nothing else went: the document stays open, the command is idle again.
        EXPECT_EQ(m_form->MdiChildCount(), 1);
        EXPECT_FALSE(m_form->FileCancelLoad()->isEnabled());
        EXPECT_EQ(m_form->FileCancelLoad()->text(), QStringLiteral("Laden &abbrechen"));
    }
}

TEST_F(FindInFiles, EscCancelsALoadInTheActiveWindowBeforeItStopsTheSearch)
{
    // Files from 1 KB on load in the background, held after their first chunk.
    TLoadTuning tuning;
    tuning.backgroundFromBytes = 1024;
    tuning.reading.chunkBytes = 4096;
    tuning.reading.onChunkRead = [gate = m_gate](std::uint64_t) { gate->Wait(); };
    m_form->SetLoadTuning(tuning, 0);
    m_form->OpenDocuments({Write("big.pas", std::string(100'000, 'x'))});
    TMDIChild* child = m_form->ActiveMdiChild();
    ASSERT_TRUE(child->Loading());

    StartLongSearch();
    child->Editor()->setFocus();
    EXPECT_EQ(m_form->FileCancelLoad()->text(), QStringLiteral("Laden &abbrechen"));
    // Cancelling waits for the reader, so it may not be held; its report cannot come
    // before the key, as no events run in between.
    m_gate->Open();
    QTest::keyClick(child->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(child->Loading());
    EXPECT_EQ(child->Notice(), QStringLiteral("Laden abgebrochen – F5 lädt neu"));
    EXPECT_TRUE(Panel()->Running()) << "the first Esc was the load's";

    QTest::keyClick(child->Editor(), Qt::Key_Escape);
    WaitForEnd();
    EXPECT_TRUE(StoppedEarly()) << Panel()->SummaryLabel()->text().toStdString();
}

TEST_F(FindInFiles, EscInADialogOnlyClosesTheDialog)
{
    m_form->OpenDocuments({Path("code/Alpha.pas")});
    StartLongSearch();
    QApplication::setActiveWindow(m_form.get());
    m_form->ActiveMdiChild()->Editor()->setFocus();
    QTest::keyClick(m_form->ActiveMdiChild()->Editor(), Qt::Key_F, Qt::ControlModifier);
    TFindDialog* dialog = m_form->FindDialog1();
    ASSERT_TRUE(dialog->isVisible());
    // The offscreen platform does not activate a window as it shows; a window manager would.
    QApplication::setActiveWindow(dialog);
    dialog->FindEdit()->setFocus();
    QTest::keyClick(dialog->FindEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Panel()->Running());
    Panel()->Cancel();
    WaitForEnd();
}

TEST_F(FindInFiles, ABadExpressionIsNamedInTheDialogWhichStaysOpen)
{
    bool accepted = false;
    WithDialog([&](TFindInFilesDialog& dialog) {
        dialog.FindEdit()->clear();
        QTest::keyClicks(dialog.FindEdit(), QStringLiteral("Target("));
        dialog.FolderBox()->setEditText(Path("code"));
        QTest::keyClick(dialog.RegexBox(), Qt::Key_Space);
        ASSERT_TRUE(dialog.RegexBox()->isChecked());
        QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.ErrorLabel()->isVisible());
        EXPECT_EQ(dialog.ErrorLabel()->text(),
                  QStringLiteral("Der reguläre Ausdruck ist fehlerhaft (Stelle 8): schließende Klammer „)“ fehlt"));

        // Mended, it searches.
        QTest::keyClick(dialog.FindEdit(), Qt::Key_Backspace);
        EXPECT_FALSE(dialog.ErrorLabel()->isVisible());
        QTest::keyClicks(dialog.FindEdit(), QStringLiteral("\\b"));
        QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
        accepted = !dialog.isVisible();
    });
    EXPECT_TRUE(accepted);
    WaitForEnd();
    // Case is ignored unless asked for: the comment's "target" counts too.
    EXPECT_EQ(Model()->MatchCount(), 4);
}

TEST_F(FindInFiles, FormsAreSearchedAsTheirTextAndBrokenOnesAreListed)
{
    std::filesystem::create_directories(m_dir / "forms");
    std::filesystem::copy_file(std::filesystem::path(QUELLORA_FIXTURES) / "forms/AllValues.dfm", m_dir / "forms/Bin.dfm");
    m_dir.Write("forms/Broken.dfm", std::string("\xFF\x0A\x00TFORM1\x00\x30\x10", 12));
    Search(QStringLiteral("Info"), Path("forms"));
    WaitForEnd();
    EXPECT_EQ(FileRows(), (QStringList{"Bin.dfm (1)", "Broken.dfm – Formular nicht lesbar"}));
    PressKey(Qt::Key_F4);
    ASSERT_EQ(ActiveFile(), Path("forms/Bin.dfm"));
    // The line of the converted text the document window shows.
    EXPECT_EQ(std::get<0>(Selection()), 5);
    EXPECT_EQ(m_form->ActiveMdiChild()->Editor()->SelText(), "Info");
}

} // namespace
