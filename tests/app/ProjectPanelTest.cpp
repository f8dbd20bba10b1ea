// The "Projekt" panel: opening a folder or project, filtering, opening files from the tree, F12 between unit and form.
#include "app/CommandLine.h"
#include "app/OpenFolderDialog.h"
#include "app/ProjectPanel.h"
#include "app/ProjectTreeModel.h"
#include "platform/BackgroundJob.h"
#include "platform/Exceptions.h"
#include "shell/ViewerSettings.h"

#include "MainFormFixture.h"
#include "ThreadGate.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

// Drives the project panel through the main form: a test writes sources or project files into the
// fixture's folder, opens a path, waits for the panel's Finished signal, and then reads the tree,
// the status label and the document windows. The helpers ask the tree's own model, so they see the
// rows the filter leaves. Tests about groups and configurations replace the project reader with a
// fake one that answers from a map. Tests about a running walk hold its worker at a gate, which
// must be opened and the workers waited for before the gate is destroyed.
class ProjectPanel : public TMainFormFixture {
protected:
    // Lays out the tree that the expected lists are built from: three files in forms and Main.pas
    // are listed, while notes.txt and the file in the dot folder must stay out. One more Pascal
    // file or form here changes the counts of 4 and the name lists in several tests.
    void BeforeCreate() override
    {
        UseOwnConfigFolder();
        std::filesystem::create_directories(m_dir / "code/forms");
        std::filesystem::create_directories(m_dir / "code/.git");
        m_dir.Write("code/forms/Unit1.pas", "unit Unit1;\ninterface\nimplementation\n{$R *.dfm}\nend.\n");
        m_dir.Write("code/forms/Unit1.dfm", "object Form1: TForm1\nend\n");
        m_dir.Write("code/forms/Lone.dfm", "object Lone: TForm\nend\n");
        m_dir.Write("code/Main.pas", "unit Main;\ninterface\nimplementation\nend.\n");
        m_dir.Write("code/notes.txt", "not Pascal\n");
        m_dir.Write("code/.git/Hidden.pas", "unit Hidden; end.\n");
    }

    TProjectPanel* Panel() const { return m_form->ProjectPanel(); }
    QTreeView* Tree() const { return Panel()->Tree(); }

    // Opens the path the way the command line, a drop and D-Bus do, and waits for the walk.
    void OpenAndWait(const QString& path, bool asProject = false)
    {
        // The spy listens before anything is opened, because a short walk could otherwise send its
        // signal with nobody counting it.
        QSignalSpy finished(Panel(), &TProjectPanel::Finished);
        if (asProject) {
            m_form->OpenProject(path);
        } else {
            m_form->OpenDocuments({path});
        }
        // The count comes first because wait() only succeeds for a signal that arrives during the
        // wait; one already recorded would run into the ten seconds. A failing ASSERT leaves just
        // this helper, so the calling test goes on to its own checks.
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        QApplication::processEvents();
    }

    // The row in the tree (through the filter) whose file name is name.
    QModelIndex Row(const QString& name) const
    {
        // The search starts at the first top row and goes down into the children, since most files
        // sit below a folder. It stops at one hit, so of two rows with the same name the first is
        // returned, and an unknown name gives an invalid index.
        const QModelIndexList found = Tree()->model()->match(Tree()->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                             Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    // The index must be valid and belong to the tree's own model, as Row() returns it; an index of
    // the model beneath the filter would give no place to click.
    void DoubleClick(const QModelIndex& index)
    {
        // scrollTo also expands closed parents. Without it visualRect is empty for a row out of
        // view or inside a closed folder, and the clicks would land on something else.
        Tree()->scrollTo(index);
        const QPoint point = Tree()->visualRect(index).center();
        // The first click of a double click selects, as a real one does.
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, point);
        // QTest's double click ends with the button held; a real one lets it go. Without the
        // release the application believes the button is down for every later test.
        QTest::mouseRelease(Tree()->viewport(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }

    // No active document window gives an empty string, so a comparison with a path fails as an
    // expectation instead of crashing the test.
    QString ActiveFile() const
    {
        const TMDIChild* child = m_form->ActiveMdiChild();
        return child != nullptr ? child->File().Text() : QString();
    }

    void PressF12()
    {
        QApplication::setActiveWindow(m_form.get());
        // The key goes to the widget that would get it from a user. After a document has opened
        // that is usually a widget inside it; with no focus at all the form itself takes the key.
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(focus, Qt::Key_F12);
        QApplication::processEvents();
    }

    QStringList VisibleNames() const
    {
        QStringList names;
        const QAbstractItemModel* model = Tree()->model();
        // Depth first, a parent before its children: forms is followed by its three files and only
        // then by Main.pas. Rows in closed folders are included, because the model is asked and
        // not the view. The std::function lets the lambda call itself.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                names << index.data().toString();
                walk(index);
            }
        };
        walk({});
        return names;
    }
};

TEST_F(ProjectPanel, AFolderListsItsSourcesAndFormsInTheirFoldersAndOpensNoDocument)
{
    OpenAndWait(Path("code"));
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_TRUE(Panel()->Dock()->isVisible());
    EXPECT_EQ(m_form->dockWidgetArea(Panel()->Dock()), Qt::LeftDockWidgetArea);
    // Sub-folders first, names without regard to case; no text file, nothing hidden.
    EXPECT_EQ(VisibleNames(), (QStringList{"forms", "Lone.dfm", "Unit1.dfm", "Unit1.pas", "Main.pas"}));
    // Folders do not count as files: the tree has five rows, but only the three in forms and
    // Main.pas make up the 4.
    EXPECT_EQ(Panel()->StatusLabel()->text(), QStringLiteral("4 Dateien"));
    // Remembered for the next run.
    TViewerSettings settings(TViewerSettings::DefaultFileName());
    EXPECT_EQ(settings.ReadString("Projekt", "Zuletzt", {}), Path("code").toStdString());
}

TEST_F(ProjectPanel, TheFolderCommandTakesTheFolderShownInItsDialog)
{
    QApplication::setActiveWindow(m_form.get());
    bool seen = false;
    // The key click further down does not return until the dialog has closed, so the steps inside
    // the dialog are queued beforehand and run in its event loop. Queued after the click, they
    // would never be reached.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TOpenFolderDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        dialog->setDirectory(Path("code"));
        QTest::mouseClick(dialog->FolderButton(), Qt::LeftButton);
    });
    QSignalSpy finished(Panel(), &TProjectPanel::Finished);
    QTest::keyClick(m_form.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    // A failed ASSERT in the timer's lambda ends only the lambda. This flag is what stops the test
    // when the dialog did not appear or was of another type.
    ASSERT_TRUE(seen);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(Panel()->Root(), Path("code"));
    EXPECT_EQ(Panel()->Model()->FileCount(), 4);
}

TEST_F(ProjectPanel, TypingNarrowsTheTreeAndEnterOpensTheFirstFile)
{
    OpenAndWait(Path("code"));
    QTest::keyClicks(Panel()->FilterEdit(), QStringLiteral("UNIT1"));
    // The capitals show that the filter ignores case, and forms stays as the parent of two hits.
    // QTRY_COMPARE keeps asking while events run, so it does not matter whether the filter works
    // at once or a little later.
    QTRY_COMPARE(VisibleNames(), (QStringList{"forms", "Unit1.dfm", "Unit1.pas"}));
    // Enter skips the folder: the first row is forms, but the first file below it is Unit1.dfm,
    // which sorts before Unit1.pas.
    QTest::keyClick(Panel()->FilterEdit(), Qt::Key_Return);
    EXPECT_EQ(ActiveFile(), Path("code/forms/Unit1.dfm"));

    // A folder's name shows all it holds.
    Panel()->FilterEdit()->clear();
    // Of all the names only "forms" contains "orm", so its three files are shown for the folder's
    // sake alone, and Main.pas goes.
    QTest::keyClicks(Panel()->FilterEdit(), QStringLiteral("orm"));
    QTRY_COMPARE(VisibleNames(), (QStringList{"forms", "Lone.dfm", "Unit1.dfm", "Unit1.pas"}));
    Panel()->FilterEdit()->clear();
    QTRY_COMPARE(VisibleNames().size(), 5);
}

TEST_F(ProjectPanel, DoubleClickAndEnterOpenAFileOnceAndTheActiveFileIsSelected)
{
    OpenAndWait(Path("code"));
    DoubleClick(Row("Main.pas"));
    ASSERT_EQ(m_form->MdiChildCount(), 1);
    EXPECT_EQ(ActiveFile(), Path("code/Main.pas"));

    Tree()->setFocus();
    Tree()->setCurrentIndex(Row("Unit1.pas"));
    QTest::keyClick(Tree(), Qt::Key_Return);
    ASSERT_EQ(m_form->MdiChildCount(), 2);
    EXPECT_EQ(ActiveFile(), Path("code/forms/Unit1.pas"));

    // Again on an open file: its window comes to the front, no second one opens.
    DoubleClick(Row("Main.pas"));
    EXPECT_EQ(m_form->MdiChildCount(), 2);
    EXPECT_EQ(ActiveFile(), Path("code/Main.pas"));

    // The tree follows the active window.
    m_form->MdiArea()->activatePreviousSubWindow();
    QApplication::processEvents();
    // Just two windows are open and Main.pas was in front, so the previous one can only be
    // Unit1.pas.
    EXPECT_EQ(Tree()->currentIndex(), Row("Unit1.pas"));
}

TEST_F(ProjectPanel, F12SwitchesBetweenUnitAndFormAndSaysWhenThereIsNone)
{
    // No folder or project has been opened in the panel, so F12 has to find the counterpart
    // without the help of the tree.
    m_form->OpenDocuments({Path("code/forms/Unit1.pas")});
    PressF12();
    ASSERT_EQ(m_form->MdiChildCount(), 2);
    EXPECT_EQ(ActiveFile(), Path("code/forms/Unit1.dfm"));
    PressF12();
    // The second F12 returns to the window that is already open; a count of 3 would mean the unit
    // was loaded twice.
    EXPECT_EQ(m_form->MdiChildCount(), 2);
    EXPECT_EQ(ActiveFile(), Path("code/forms/Unit1.pas"));

    const struct {
        const char* file;
        const char* message;
    } lonely[] = {
        {"code/Main.pas", "Kein Formular zu dieser Unit gefunden"},
        {"code/forms/Lone.dfm", "Keine Unit zu diesem Formular gefunden"},
    };
    for (const auto& item : lonely) {
        m_form->OpenDocuments({Path(item.file)});
        // Taken after the lone file has opened its own window, so an equal count afterwards means
        // that F12 itself opened nothing.
        const int count = m_form->MdiChildCount();
        PressF12();
        EXPECT_EQ(m_form->MdiChildCount(), count) << item.file;
        EXPECT_EQ(m_form->statusBar()->currentMessage(), QString::fromUtf8(item.message)) << item.file;
    }
}

TEST_F(ProjectPanel, AProjectListsItsUnitsInOrderAndGreysTheMissingOne)
{
    // The paths in the uses clause have backslashes, as such projects write them. The tool tip
    // expected below for lost\Gone.pas has a forward slash, so the panel must convert them and
    // resolve them from the project's folder.
    m_dir.Write("code/Demo.dpr", "program Demo;\nuses\n  Main in 'Main.pas',\n  Unit1 in 'forms\\Unit1.pas' {Form1},\n"
                                 "  Gone in 'lost\\Gone.pas';\nbegin\nend.\n");
    // A .dpr handed over as a file opens as a document, as it always did.
    m_form->OpenDocuments({Path("code/Demo.dpr")});
    EXPECT_EQ(m_form->MdiChildCount(), 1);
    EXPECT_TRUE(Panel()->Root().isEmpty());

    // The same path again, this time through OpenProject: now it fills the panel, and the document
    // opened before stays the only one.
    OpenAndWait(Path("code/Demo.dpr"), true);
    // The project file leads, then the units in the order of the uses clause and not by name.
    // Unit1.dfm is not named there as a file; it is listed right behind its unit because it lies
    // beside it on the disk.
    EXPECT_EQ(VisibleNames(), (QStringList{"Demo.dpr", "Main.pas", "Unit1.pas", "Unit1.dfm", "Gone.pas"}));
    const QModelIndex gone = Row("Gone.pas");
    EXPECT_TRUE(gone.data(TProjectTreeModel::kMissingRole).toBool());
    EXPECT_EQ(gone.data(Qt::ForegroundRole).value<QColor>(),
              QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(gone.data(Qt::ToolTipRole).toString(), "Nicht gefunden: " + Path("code/lost/Gone.pas"));
    EXPECT_FALSE(Row("Main.pas").data(TProjectTreeModel::kMissingRole).toBool());

    DoubleClick(gone);
    // The one window is still Demo.dpr from the start of the test. The double click on the missing
    // unit opens nothing and puts its path in the status label instead.
    EXPECT_EQ(m_form->MdiChildCount(), 1);
    EXPECT_EQ(Panel()->StatusLabel()->text(), "Nicht gefunden: " + Path("code/lost/Gone.pas"));
}

TEST_F(ProjectPanel, LazarusAndMsBuildProjectsOpenInThePanelFromAnyOpenPath)
{
    m_dir.Write("code/Demo.lpi", "<?xml version=\"1.0\"?>\n<CONFIG><ProjectOptions><Units>"
                                 "<Unit0><Filename Value=\"Main.pas\"/></Unit0></Units></ProjectOptions></CONFIG>\n");
    // Goes through OpenDocuments, not OpenProject. In contrast to the .dpr above, an .lpi on this
    // path ends in the panel and makes no document.
    OpenAndWait(Path("code/Demo.lpi"));
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_EQ(VisibleNames(), (QStringList{"Demo.lpi", "Main.pas"}));
}

TEST_F(ProjectPanel, AProjectFileThatCannotBeReadIsNamedInThePanel)
{
    // The file does not exist, yet the panel must still send Finished for the failed read, or this
    // helper would run into its time limit.
    OpenAndWait(Path("code/nowhere.lpi"));
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_EQ(Panel()->Model()->FileCount(), 0);
    EXPECT_FALSE(Panel()->StatusLabel()->text().isEmpty());
    // The wording of the failure is left open here. What counts is that it is not mistaken for a
    // project that was read and has no files.
    EXPECT_NE(Panel()->StatusLabel()->text(), QStringLiteral("0 Dateien"));
}

// A folder of more files than the walk hands over in one batch.
void WriteManyUnits(TTempDir& dir, int count)
{
    std::filesystem::create_directories(dir / "many");
    for (int i = 0; i < count; ++i) {
        dir.Write("many/U" + std::to_string(i) + ".pas", "unit U" + std::to_string(i) + "; end.\n");
    }
}

TEST_F(ProjectPanel, TheStatusCountsTheFilesAsTheWalkBringsThem)
{
    WriteManyUnits(m_dir, 600);
    TThreadGate gate;
    // Runs on every way out, a failed ASSERT included. It is declared after the gate and so is
    // destroyed before it: the gate is opened and the workers are finished while the gate still
    // exists, otherwise a worker could wait on a dead object.
    const auto release = qScopeGuard([&gate] {
        gate.Open();
        TBackgroundJob::WaitForAllWorkers();
    });
    // Set before Open, so that the walk started there already calls it.
    Panel()->SetWorkerHook([&gate] { gate.Wait(); });
    QSignalSpy finished(Panel(), &TProjectPanel::Finished);
    Panel()->Open(Path("many"));
    gate.WaitForWorker(); // held after the first batch
    // The worker being held does not mean that its batch is in the model yet. qWaitFor runs the
    // event loop of this thread, where the files are taken over.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Panel()->Model()->FileCount() > 0; }, 10000));
    // Read once while the worker is held, so the label can be compared with the very number the
    // model has. The number itself is not fixed, only that it lies between 0 and 600.
    const int count = Panel()->Model()->FileCount();
    EXPECT_LT(count, 600);
    EXPECT_TRUE(Panel()->Loading());
    EXPECT_EQ(Panel()->StatusLabel()->text(), QStringLiteral("Wird gelesen… %1 Dateien").arg(count));
    gate.Open();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(Panel()->StatusLabel()->text(), QStringLiteral("600 Dateien"));
}

// Opening another folder and the window going return while the walk is held, and nothing
// of the old walk reaches the panel afterwards.
TEST_F(ProjectPanel, AHeldWalkIsDroppedWithoutWaitingForIt)
{
    WriteManyUnits(m_dir, 600);
    // The order matters: closing the window destroys the form and its panel, so that round has to
    // be the last.
    for (const bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "the window goes" : "another folder");
        TThreadGate gate;
        // Written on the worker's thread and read on this one, hence atomic. It turns true only
        // after the gate lets the worker through, so false proves that the old walk is still held.
        std::atomic<bool> passedGate{false};
        const auto release = qScopeGuard([&gate] {
            gate.Open();
            TBackgroundJob::WaitForAllWorkers();
        });
        Panel()->SetWorkerHook([&gate, &passedGate] {
            gate.Wait();
            passedGate = true;
        });
        Panel()->Open(Path("many"));
        gate.WaitForWorker();
        // The hook is removed for the walk that follows; with it, the walk of the other folder
        // would stop at the same closed gate.
        Panel()->SetWorkerHook({});
        if (closeWindow) {
            m_form.reset();
            // Objects given to deleteLater are destroyed only when their event is handled. Sending
            // these events now completes the closing before the flag is checked, so a destructor
            // that waited for the walk would show up here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(passedGate) << "the window went while the walk is held";
            gate.Open();
            TBackgroundJob::WaitForAllWorkers();
            QApplication::processEvents(); // what the old walk posted finds no panel
            continue;
        }
        QSignalSpy finished(Panel(), &TProjectPanel::Finished);
        Panel()->Open(Path("code"));
        EXPECT_FALSE(passedGate) << "the new walk began while the old one is held";
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        // The old walk goes on only after the new one has finished. Whatever it still posts meets
        // a panel that already shows the other folder, which is the case where old files could mix
        // with new ones.
        gate.Open();
        TBackgroundJob::WaitForAllWorkers();
        QApplication::processEvents();
        // A late Finished of the dropped walk would make this 2.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(Panel()->Root(), Path("code"));
        EXPECT_EQ(Panel()->Model()->FileCount(), 4);
        EXPECT_EQ(Panel()->StatusLabel()->text(), QStringLiteral("4 Dateien"));
    }
}

// A reader handing over what the test wrote down for each file, read in the choice asked
// for: an empty part takes the file's first configuration or platform.
TProjectPanel::TProjectReader FakeReader(std::map<std::string, TProjectFile> files)
{
    // The reader owns the map, so it can be called long after the test's own variables have
    // changed. The keys are compared as plain strings and must be spelled exactly as the panel
    // asks for them.
    return [files = std::move(files)](const std::string& path, const TProjectChoice& choice) {
        const auto found = files.find(path);
        if (found == files.end()) {
            throw EFOpenError("nicht lesbar: " + path);
        }
        // A copy, so that the choice filled in below does not stay in the map and each read starts
        // from what the test wrote down.
        TProjectFile file = found->second;
        // Each part is filled on its own: with Debug and Release to choose from, a choice of no
        // configuration and Win64 becomes Debug and Win64. A file that lists no configurations
        // keeps the empty part.
        file.chosen = choice;
        if (file.chosen.configuration.empty() && !file.configurations.empty()) {
            file.chosen.configuration = file.configurations.front();
        }
        if (file.chosen.platform.empty() && !file.platforms.empty()) {
            file.chosen.platform = file.platforms.front();
        }
        return file;
    };
}

// The rows below parent (of the tree through its filter), by name.
QStringList RowNames(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    // One level only, in contrast to VisibleNames(), so a test can tell which row a file hangs
    // below.
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        names << model.index(row, 0, parent).data().toString();
    }
    return names;
}

TEST_F(ProjectPanel, AGroupShowsEachProjectWithItsFilesAndGreysTheMissingOne)
{
    // The files are empty because the fake reader supplies what they contain. They have to exist
    // all the same, as a project that is not on the disk is shown as missing.
    m_dir.Write("code/All.groupproj", "");
    m_dir.Write("code/Demo.dproj", "");
    m_dir.Write("code/forms/Tool.dproj", "");
    TProjectFile group;
    // The third entry has no file, and the last is the group itself, which must not be read again
    // without end: it gets no row below and is mentioned in the label's tool tip.
    group.groupProjects = {"Demo.dproj", "forms\\Tool.dproj", "lost\\Gone.dproj", "All.groupproj"};
    TProjectFile demo;
    demo.units = {{"Main", "Main.pas", "", false}};
    demo.searchPaths = {"forms", "..\\nowhere"};
    demo.defines = {"DEBUG", "MSWINDOWS"};
    TProjectFile tool;
    tool.units = {{"Unit1", "Unit1.pas", "Form1", true}};
    Panel()->SetProjectReader(FakeReader({{Path("code/All.groupproj").toStdString(), group},
                                          {Path("code/Demo.dproj").toStdString(), demo},
                                          {Path("code/forms/Tool.dproj").toStdString(), tool}}));
    OpenAndWait(Path("code/All.groupproj"));
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    const QAbstractItemModel* model = Tree()->model();
    EXPECT_EQ(RowNames(*model), (QStringList{"All.groupproj", "Demo.dproj", "Tool.dproj", "Gone.dproj"}));
    const QModelIndex demoRow = model->index(1, 0);
    // The units of a search folder are listed as they always were, the folders after them.
    EXPECT_EQ(RowNames(*model, demoRow), (QStringList{"Main.pas", "Unit1.pas", "Unit1.dfm", "Suchpfade"}));
    // Row 3 of the project is "Suchpfade", after Main.pas, Unit1.pas and Unit1.dfm. Its children
    // keep the text of the project file, backslashes included.
    EXPECT_EQ(RowNames(*model, model->index(3, 0, demoRow)), (QStringList{"forms", "..\\nowhere"}));
    // Unit1.pas is resolved from code/forms, the folder of Tool.dproj, and not from that of the
    // group. This project names no search folders, so there is no row for them.
    EXPECT_EQ(RowNames(*model, model->index(2, 0)), (QStringList{"Unit1.pas", "Unit1.dfm"}));
    const QModelIndex gone = model->index(3, 0);
    EXPECT_TRUE(gone.data(TProjectTreeModel::kMissingRole).toBool());
    EXPECT_EQ(gone.data(Qt::ToolTipRole).toString(), "Nicht gefunden: " + Path("code/lost/Gone.dproj"));
    EXPECT_TRUE(demoRow.data(Qt::ToolTipRole).toString().contains("Definiert: DEBUG; MSWINDOWS"));
    EXPECT_TRUE(Panel()->StatusLabel()->toolTip().contains("nennt sich selbst"));

    // A search folder that exists says where it is; a missing one is grey with the path tried.
    const QModelIndex search = model->index(3, 0, demoRow);
    EXPECT_EQ(model->index(0, 0, search).data(Qt::ToolTipRole).toString(), Path("code/forms"));
    const QModelIndex nowhere = model->index(1, 0, search);
    // "..\nowhere" starts in code, the folder of Demo.dproj, and goes one up, which leaves nowhere
    // directly in the test's folder.
    EXPECT_EQ(nowhere.data(Qt::ToolTipRole).toString(), "Nicht gefunden: " + Path("nowhere"));
    EXPECT_EQ(nowhere.data(Qt::ForegroundRole).value<QColor>(),
              QApplication::palette().color(QPalette::Disabled, QPalette::Text));

    // A file of a member opens as a document; a search folder opens nothing.
    DoubleClick(model->index(0, 0, demoRow));
    EXPECT_EQ(ActiveFile(), Path("code/Main.pas"));
    DoubleClick(nowhere);
    EXPECT_EQ(m_form->MdiChildCount(), 1);

    // The filter finds a member's files below their project.
    QTest::keyClicks(Panel()->FilterEdit(), "Unit1");
    Panel()->FilterEdit()->setFocus();
    // Enter follows the typing with no wait for the tree, so the filter text must count even if
    // the rows have not been narrowed yet. Unit1.pas hangs below two projects, but both rows mean
    // the same file.
    QTest::keyClick(Panel()->FilterEdit(), Qt::Key_Return);
    EXPECT_EQ(ActiveFile(), Path("code/forms/Unit1.pas"));
}

TEST_F(ProjectPanel, TheProjectRowsMenuRereadsTheProjectInTheChosenConfigurationAndKeepsIt)
{
    m_dir.Write("code/Demo.dproj", "");
    TProjectFile demo;
    demo.configurations = {"Debug", "Release"};
    demo.platforms = {"Win32", "Win64"};
    const std::string demoPath = Path("code/Demo.dproj").toStdString();
    Panel()->SetProjectReader(FakeReader({{demoPath, demo}}));
    OpenAndWait(Path("code/Demo.dproj"));
    const QModelIndex row = Tree()->model()->index(0, 0);
    EXPECT_TRUE(row.data(Qt::ToolTipRole).toString().contains("Konfiguration: Debug"));

    // A right click on the project's row, then a click on each menu level.
    const auto choose = [&](const QString& submenu, const QString& name, bool expectChecked) {
        // The row is looked up anew at each use, because every choice reads the project again and
        // an index kept from before may no longer be valid.
        Tree()->scrollTo(Tree()->model()->index(0, 0));
        // A right click as the window system gives it: press, the context menu event, release.
        QWidget* viewport = Tree()->viewport();
        const QPoint point = Tree()->visualRect(Tree()->model()->index(0, 0)).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, point);
        QContextMenuEvent context(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &context);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, point);
        QMenu* menu = Panel()->ProjectMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* sub = nullptr;
        for (QAction* action : menu->actions()) {
            // The menu's texts carry an & before the shortcut letter. text() returns a copy, so
            // removing it here leaves the action as it is.
            if (action->text().remove(u'&') == submenu) {
                sub = action;
            }
        }
        ASSERT_NE(sub, nullptr) << submenu.toStdString();
        // The submenu by its letter, the choice by a click.
        QTest::keyClick(menu, static_cast<Qt::Key>(submenu.front().toUpper().unicode()));
        QMenu* choices = sub->menu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(choices));
        QStringList checked;
        QAction* wanted = nullptr;
        for (QAction* action : choices->actions()) {
            if (action->isChecked()) {
                checked << action->text();
            }
            if (action->text() == name) {
                wanted = action;
            }
        }
        ASSERT_NE(wanted, nullptr) << name.toStdString();
        EXPECT_EQ(wanted->isChecked(), expectChecked);
        // Exactly one entry is ticked in each submenu, whichever one the caller is about to
        // choose.
        EXPECT_EQ(checked.size(), 1);
        QSignalSpy finished(Panel(), &TProjectPanel::Finished);
        QTest::mouseClick(choices, Qt::LeftButton, {}, choices->actionGeometry(wanted).center());
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        QApplication::processEvents();
    };
    choose("Konfiguration", "Release", false);
    EXPECT_TRUE(Tree()->model()->index(0, 0).data(Qt::ToolTipRole).toString().contains("Konfiguration: Release"));
    EXPECT_EQ(Tree()->currentIndex(), Tree()->model()->index(0, 0)) << "the project's row stays current";
    choose("Plattform", "Win64", false);
    const QString tip = Tree()->model()->index(0, 0).data(Qt::ToolTipRole).toString();
    // Choosing a platform must pass the configuration along; passed empty, it would be filled with
    // Debug by the fake reader.
    EXPECT_TRUE(tip.contains("Konfiguration: Release")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Plattform: Win64")) << tip.toStdString();
    // Release is ticked by now. Choosing it again still reads the project, as the lambda waits for
    // another Finished.
    choose("Konfiguration", "Release", true);

    // From the keyboard (the menu key) the menu is the current row's.
    Tree()->setFocus();
    Tree()->setCurrentIndex(Tree()->model()->index(0, 0));
    // Kept only to be compared with the menu of the key press; it is not used to reach the old
    // menu.
    const QMenu* mouseMenu = Panel()->ProjectMenu();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, {}, Tree()->mapToGlobal(QPoint()));
    QApplication::sendEvent(Tree(), &key);
    ASSERT_NE(Panel()->ProjectMenu(), mouseMenu);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Panel()->ProjectMenu()));
    // Closes the popup, which would otherwise stay open and take the input of what follows.
    QTest::keyClick(Panel()->ProjectMenu(), Qt::Key_Escape);

    // Kept in the settings, and taken when the project is opened again.
    TViewerSettings settings(TViewerSettings::DefaultFileName());
    // One entry holds configuration, platform and path in this order, separated by bars.
    EXPECT_EQ(settings.ReadString("Projektkonfiguration", "Projekt1", {}), "Release|Win64|" + demoPath);
    // Another folder comes in between, so the project is really opened anew. Without the stored
    // choice the fake reader would answer with Win32, its first platform.
    OpenAndWait(Path("code"));
    OpenAndWait(Path("code/Demo.dproj"));
    EXPECT_TRUE(Tree()->model()->index(0, 0).data(Qt::ToolTipRole).toString().contains("Plattform: Win64"));
}

TEST(ProjectCommandLine, ProjectOptionTakesAPath)
{
    // Both spellings are mixed with a plain file: the word after --project belongs to the option
    // and must not turn up among the files. Relative paths are completed with the directory passed
    // in, not with the one the test runs in.
    const TCommandLine both = ParseCommandLine({"--project", "x.dpr", "a.pas", "--project=y.lpr"}, "/work/dir");
    EXPECT_EQ(both.request, TCommandLine::TRequest::crOpen);
    EXPECT_EQ(both.projects, (QStringList{"/work/dir/x.dpr", "/work/dir/y.lpr"}));
    EXPECT_EQ(both.files, QStringList{"/work/dir/a.pas"});
    // As the last argument the option has no path to take, which is an error and not an empty
    // project.
    EXPECT_EQ(ParseCommandLine({"--project"}, "/work/dir").request, TCommandLine::TRequest::crError);
}

} // namespace
