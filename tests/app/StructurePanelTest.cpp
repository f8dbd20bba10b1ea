// The "Struktur" panel and the jumps: the tree and its filter, jumping from it, declaration and
// body, go to declaration into another unit, back and forward, and what is said when nothing is found.
#include "app/OutlineTreeModel.h"
#include "app/ProjectPanel.h"
#include "app/StructurePanel.h"
#include "code/JumpHistory.h"
#include "platform/BackgroundJob.h"
#include "view/FormPreview.h"
#include "view/TextView.h"

#include "MainFormFixture.h"
#include "ThreadGate.h"

#include <QAbstractItemModel>
#include <QDockWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <atomic>
#include <filesystem>

namespace {

// Drives the main window with keys and mouse as a user would and compares the structure tree, the
// caret and the status bar with what two small units on disk should give. OpenWithPanel opens a
// file and waits for the tree, Rows turns the tree into text, and Where sums up the caret and
// selection after a jump. A background worker reads the outline; THeldRead stops it at a gate, so
// the last tests can act while a read is pending. The tests name lines of this unit by number, so
// an added or removed line shifts their expectations.
const char* const kShapes =
    "unit Shapes;\n"                             // 1
    "interface\n"                                // 2
    "uses Helpers;\n"                            // 3
    "type\n"                                     // 4
    "  TShape = class\n"                         // 5
    "  private\n"                                // 6
    "    FWidth: Integer;\n"                     // 7
    "  public\n"                                 // 8
    "    procedure Draw(Scale: Integer);\n"      // 9
    "    function Area: Integer;\n"              // 10
    "  end;\n"                                   // 11
    "const MaxShapes = 10;\n"                    // 12
    "implementation\n"                           // 13
    "procedure TShape.Draw(Scale: Integer);\n"   // 14
    "begin\n"                                    // 15
    "  FWidth := Scale * Twice(MaxShapes);\n"    // 16
    "end;\n"                                     // 17
    "function TShape.Area: Integer;\n"           // 18
    "begin\n"                                    // 19
    "  Result := FWidth * Nowhere;\n"            // 20
    "end;\n"                                     // 21
    "end.\n";                                    // 22

const char* const kHelpers =
    "unit Helpers;\n"
    "interface\n"
    "function Twice(Value: Integer): Integer;\n"
    "implementation\n"
    "function Twice(Value: Integer): Integer;\n"
    "begin\n"
    "  Result := Value * 2;\n"
    "end;\n"
    "end.\n";

class StructurePanel : public TMainFormFixture {
protected:
    void BeforeCreate() override
    {
        UseOwnConfigFolder();
        // Helpers lies in a sub-folder, so only the opened folder's tree finds it.
        std::filesystem::create_directories(m_dir / "code/lib");
        m_shapes = QString::fromStdString(m_dir.Write("code/Shapes.pas", kShapes));
        m_helpers = QString::fromStdString(m_dir.Write("code/lib/Helpers.pas", kHelpers));
    }

    void SetUp() override
    {
        TMainFormFixture::SetUp();
        // Shortcuts and keyboard focus work only in the active window, and the form has to exist
        // before it can be made active, hence the base SetUp first.
        QApplication::setActiveWindow(m_form.get());
    }

    TStructurePanel* Panel() const { return m_form->StructurePanel(); }
    QTreeView* Tree() const { return Panel()->Tree(); }
    TMDIChild* Active() const { return m_form->ActiveMdiChild(); }
    TTextView* View() const { return Active()->Editor(); }

    // Opens the file and shows the panel with Strg+Alt+S, waiting for the tree.
    void OpenWithPanel(const QString& path)
    {
        m_form->OpenDocuments({path});
        // The spy has to be there before the key is pressed, or an outline shown at once would go
        // uncounted.
        QSignalSpy shown(Panel(), &TStructurePanel::OutlineShown);
        QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(Panel()->Dock()->isVisible());
        WaitForTree(shown);
    }

    void WaitForTree(QSignalSpy& shown)
    {
        // The signal may have come already, and wait() only notices signals that arrive after it
        // is called. Without the look at the count a fast read would end in a timeout.
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
        QApplication::processEvents();
    }

    // Opens the scratch folder as the project, so the resolver knows the units in it.
    void OpenFolder()
    {
        QSignalSpy finished(m_form->ProjectPanel(), &TProjectPanel::Finished);
        m_form->OpenProject(Path("code"));
        // Checks the count first for the same reason as WaitForTree: the scan may be finished
        // before the wait begins.
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        QApplication::processEvents();
    }

    // The tree's rows depth-first, two spaces of indent a level.
    static QStringList Rows(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0)
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            // The text is the display text of column 0. A row at depth 2, such as "uses" under
            // "interface", gets four spaces.
            rows << QString(depth * 2, u' ') + index.data().toString();
            rows << Rows(model, index, depth + 1);
        }
        return rows;
    }

    // Looks through all levels and gives the first row whose whole text equals the label, so
    // "Area: Integer" does not find "TShape.Area: Integer". Without a hit the index is invalid,
    // which Click turns into a failure.
    QModelIndex Row(const QString& label) const
    {
        const QModelIndexList found = Tree()->model()->match(Tree()->model()->index(0, 0), Qt::DisplayRole, label, 1,
                                                             Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    void Click(const QModelIndex& index)
    {
        ASSERT_TRUE(index.isValid());
        // Scrolling also expands the parents of the row. A row that is collapsed or out of view
        // has no usable rectangle to click on.
        Tree()->scrollTo(index);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, Tree()->visualRect(index).center());
        QApplication::processEvents();
    }

    // "file:line selected" of the active window: its file name, the caret's line and the selection.
    std::string Where() const
    {
        const TMDIChild* child = Active();
        if (child == nullptr) {
            return "none";
        }
        return std::filesystem::path(child->File().Text().toStdString()).filename().string() + ":" +
               std::to_string(child->CaretXY().Line) + " " + child->Editor()->SelectionInOneLine().toStdString();
    }

    // Puts the caret on the first character of `word` in the line (1-based), as a click does.
    void CaretOn(int line, const std::string& word) const
    {
        const std::string_view text = Active()->Lines().Line(line - 1);
        const std::size_t column = text.find(word);
        ASSERT_NE(column, std::string_view::npos) << word;
        View()->SetCaretXY(TBufferCoord{static_cast<int>(column) + 1, line});
    }

    // Ctrl+click on the middle of `word`, as the reader does it.
    void ControlClick(int line, const std::string& word) const
    {
        CaretOn(line, word);
        const TBufferCoord at = Active()->CaretXY();
        const QPoint point = View()->CellRect(TBufferCoord{at.Char + 1, at.Line}).center();
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
        QApplication::processEvents();
    }

    QString m_shapes;
    QString m_helpers;
};

TEST_F(StructurePanel, ListsTheUnitInSourceOrderOrByKindAndTheFilterNarrowsIt)
{
    OpenWithPanel(m_shapes);
    EXPECT_EQ(Rows(*Tree()->model()).join(u'\n').toStdString(),
              "Shapes\n"
              "  interface\n"
              "    uses\n"
              "      Helpers\n"
              "    TShape\n"
              "      FWidth: Integer\n"
              "      Draw(Scale: Integer)\n"
              "      Area: Integer\n"
              "    const\n"
              "      MaxShapes\n"
              "  implementation\n"
              "    TShape.Draw(Scale: Integer)\n"
              "    TShape.Area: Integer");

    // The case differs from the source on purpose. Rows without "dra" in their own text, such as
    // "interface" and "TShape", stay only because a row below them matches.
    QTest::keyClicks(Panel()->FilterEdit(), QStringLiteral("dRA"));
    QApplication::processEvents();
    EXPECT_EQ(Rows(*Tree()->model()).join(u'\n').toStdString(),
              "Shapes\n"
              "  interface\n"
              "    TShape\n"
              "      Draw(Scale: Integer)\n"
              "  implementation\n"
              "    TShape.Draw(Scale: Integer)");

    // The filter text is still in the box, so the new grouping is narrowed at once and kinds
    // without a match have no heading.
    QTest::mouseClick(Panel()->GroupButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Rows(*Tree()->model()).join(u'\n').toStdString(),
              "Typen\n"
              "  TShape\n"
              "    Draw(Scale: Integer)\n"
              "Routinen\n"
              "  TShape.Draw(Scale: Integer)");
    Panel()->FilterEdit()->clear();
    QApplication::processEvents();
    // By kind, the routines are sorted by name, Area before Draw, while the members inside TShape
    // keep their source order, Draw before Area.
    EXPECT_EQ(Rows(*Tree()->model()).join(u'\n').toStdString(),
              "Units\n"
              "  Helpers\n"
              "Typen\n"
              "  TShape\n"
              "    FWidth: Integer\n"
              "    Draw(Scale: Integer)\n"
              "    Area: Integer\n"
              "Routinen\n"
              "  TShape.Area: Integer\n"
              "  TShape.Draw(Scale: Integer)\n"
              "Konstanten\n"
              "  MaxShapes");
}

TEST_F(StructurePanel, AClickOrEnterJumpsToTheNameAndTheTreeFollowsTheCaret)
{
    OpenWithPanel(m_shapes);
    Click(Row(QStringLiteral("Area: Integer")));
    EXPECT_EQ(Where(), "Shapes.pas:10 Area");
    EXPECT_TRUE(View()->hasFocus());

    // The jump gave the focus to the editor, so the tree needs it back before it can take the
    // Enter key.
    Tree()->setFocus();
    Tree()->setCurrentIndex(Row(QStringLiteral("TShape.Draw(Scale: Integer)")));
    QTest::keyClick(Tree(), Qt::Key_Return);
    // For a body the selection covers the qualified name, class and dot included.
    EXPECT_EQ(Where(), "Shapes.pas:14 TShape.Draw");

    // Enter in the filter box: the first declaration that matches.
    QTest::keyClicks(Panel()->FilterEdit(), QStringLiteral("max"));
    QTest::keyClick(Panel()->FilterEdit(), Qt::Key_Return);
    EXPECT_EQ(Where(), "Shapes.pas:12 MaxShapes");
    Panel()->FilterEdit()->clear();

    // The row of what the caret stands in.
    CaretOn(20, "Nowhere");
    EXPECT_EQ(Tree()->currentIndex().data().toString(), QStringLiteral("TShape.Area: Integer"));
    CaretOn(7, "Integer");
    // The caret is on the field's type, not its name; the row still is that of the declaration
    // around it.
    EXPECT_EQ(Tree()->currentIndex().data().toString(), QStringLiteral("FWidth: Integer"));
}

TEST_F(StructurePanel, CtrlShiftArrowsGoBetweenAMethodsDeclarationAndItsBody)
{
    m_form->OpenDocuments({m_shapes});
    CaretOn(9, "Draw");
    QTest::keyClick(View(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Where(), "Shapes.pas:14 TShape.Draw");
    CaretOn(16, "Scale"); // inside the body
    QTest::keyClick(View(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Where(), "Shapes.pas:9 Draw");

    CaretOn(12, "MaxShapes");
    QTest::keyClick(View(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    // A constant has no body to go to: the caret stays in its line, nothing is selected and the
    // status bar gives the reason.
    EXPECT_EQ(Where(), "Shapes.pas:12 ");
    EXPECT_EQ(m_form->statusBar()->currentMessage().toStdString(),
              "Am Cursor steht keine Routine mit Deklaration und Rumpf");
}

TEST_F(StructurePanel, CtrlClickOpensTheDeclarationInAnotherUnitAndAltArrowsGoBackAndForth)
{
    // The other unit lies in a sub-folder, so the project has to be scanned before the click can
    // resolve the name.
    OpenFolder();
    m_form->OpenDocuments({m_shapes});
    ControlClick(16, "Twice");
    EXPECT_EQ(Where(), "Helpers.pas:3 Twice");
    ASSERT_EQ(m_form->MdiChildCount(), 2);

    QTest::keyClick(View(), Qt::Key_Left, Qt::AltModifier);
    // Going back restores the caret and not a selection, hence the blank at the end.
    EXPECT_EQ(Where(), "Shapes.pas:16 ");
    EXPECT_EQ(Active()->CaretXY().Char, 22); // where the click put it
    // The click made the only jump, so one step back reaches the start of the history; likewise
    // one step forward reaches its end below.
    EXPECT_FALSE(m_form->GotoBack()->isEnabled());
    QTest::keyClick(View(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Where(), "Helpers.pas:3 ");
    EXPECT_FALSE(m_form->GotoForward()->isEnabled());

    // The mouse's side buttons do the same; a closed window's file opens again.
    Active()->close();
    // close() leaves the window to a deferred delete, which processEvents() does not carry out by
    // itself. Without this line the closed window could still be around when the history looks for
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QTest::mouseClick(View()->viewport(), Qt::BackButton);
    EXPECT_EQ(Where(), "Shapes.pas:16 ");
    QTest::mouseClick(View()->viewport(), Qt::ForwardButton);
    EXPECT_EQ(Where(), "Helpers.pas:3 ");
    // Two windows again: the step forward opened the closed file anew, and the step back used the
    // window that was still there.
    EXPECT_EQ(m_form->MdiChildCount(), 2);
}

TEST_F(StructurePanel, AltUpGoesToTheDeclarationOrSaysThereIsNone)
{
    m_form->OpenDocuments({m_shapes});
    CaretOn(16, "MaxShapes");
    QTest::keyClick(View(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Where(), "Shapes.pas:12 MaxShapes");

    CaretOn(20, "Nowhere");
    QTest::keyClick(View(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Where(), "Shapes.pas:20 ");
    EXPECT_EQ(m_form->statusBar()->currentMessage().toStdString(), "Keine Deklaration von „Nowhere“ gefunden");

    // A blank stands before ":=", so no name touches the caret. This gives another message than a
    // name whose declaration is not found.
    CaretOn(20, ":=");
    QTest::keyClick(View(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(m_form->statusBar()->currentMessage().toStdString(), "Am Cursor steht kein Bezeichner");
}

TEST_F(StructurePanel, AFormShowsItsObjectsAndAClickSelectsOneInTextAndPicture)
{
    OpenWithPanel(m_shapes);
    m_form->OpenDocuments({Write("code/Shapes.dfm", "object Form1: TForm1\n  Left = 1\n  object Panel1: TPanel\n"
                                                    "    Width = 80\n    object OK: TButton\n      Width = 40\n"
                                                    "    end\n  end\n  object Timer1: TTimer\n  end\nend\n")});
    // The new window shows an empty tree before its text is there.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Tree()->model()->rowCount() > 0; }, 10000));
    // In source order the tree nests as the objects do in the form's text: the button below its
    // panel, the timer directly below the form.
    EXPECT_EQ(Rows(*Tree()->model()),
              (QStringList{"Form1: TForm1", "  Panel1: TPanel", "    OK: TButton", "  Timer1: TTimer"}));

    Click(Row("OK: TButton"));
    // The caret goes to the object's name in its opening line, the fifth of the text.
    EXPECT_EQ(Where(), "Shapes.dfm:5 OK");
    // The picture, once shown, has the object of the caret selected.
    QTest::keyClick(View(), Qt::Key_F12, Qt::AltModifier);
    ASSERT_TRUE(Active()->FormPreviewShown());
    // The object was chosen before the picture was shown, so the picture has to take its selection
    // from the caret when it appears.
    EXPECT_TRUE(Active()->FormPreview()->SelectionText().contains(QStringLiteral("TButton OK"))) << Active()->FormPreview()->SelectionText().toStdString();

    // Grouped by kind, a form's objects are one list by name.
    QTest::mouseClick(Panel()->GroupButton(), Qt::LeftButton);
    // The nesting is gone here: the button and its panel stand side by side, sorted by name.
    EXPECT_EQ(Rows(*Tree()->model()),
              (QStringList{"Komponenten", "  Form1: TForm1", "  OK: TButton", "  Panel1: TPanel", "  Timer1: TTimer"}));
}

// Holds the panel's next read in the gate until the test lets it go.
class THeldRead {
public:
    explicit THeldRead(TStructurePanel* panel)
    {
        // The hook runs on the worker's thread and blocks there until the gate opens. It holds a
        // pointer to this object, which therefore must not go away while a worker is still in it.
        panel->SetWorkerHook([this] {
            m_gate.Wait();
            m_passed = true;
        });
    }
    // Opens the gate even when a test ends early on a failed ASSERT, then waits for the worker,
    // which still uses the members. Waiting first would never end, as the worker stands at the
    // closed gate.
    ~THeldRead()
    {
        m_gate.Open();
        TBackgroundJob::WaitForAllWorkers();
    }
    THeldRead(const THeldRead&) = delete;
    THeldRead& operator=(const THeldRead&) = delete;

    void WaitForWorker() { m_gate.WaitForWorker(); }
    bool Passed() const { return m_passed; }
    // Lets the held read end and runs what it posted.
    void Release()
    {
        // The order matters: the gate lets the worker run on, the wait makes sure it has posted
        // its result, and only then do the events deliver that result, if anyone still takes it.
        m_gate.Open();
        TBackgroundJob::WaitForAllWorkers();
        QApplication::processEvents();
    }

private:
    TThreadGate m_gate;
    // Written by the worker and read by the test's thread, hence atomic.
    std::atomic<bool> m_passed{false};
};

// Following another window and closing the followed one return while the read of the old
// text is held, and its result never reaches the tree.
TEST_F(StructurePanel, AHeldReadIsDroppedWithoutWaitingForIt)
{
    for (const bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "the window closes" : "another window");
        m_form->OpenDocuments({m_shapes});
        THeldRead held(Panel());
        QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(Panel()->Dock()->isVisible());
        // From here on the worker is known to stand at the gate. Without this the window could
        // change before the read had begun, and nothing would be held.
        held.WaitForWorker();
        EXPECT_TRUE(Panel()->Reading());
        // Takes the hook away from later reads; otherwise the read of the second file would stop
        // at the gate too and its tree would never come. The read already held is not affected.
        Panel()->SetWorkerHook({});
        QSignalSpy shown(Panel(), &TStructurePanel::OutlineShown);
        if (closeWindow) {
            Active()->close();
            QApplication::processEvents();
        } else {
            m_form->OpenDocuments({m_helpers});
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return Rows(*Tree()->model()).join(u'\n').contains(QStringLiteral("Twice")); }, 10000));
        }
        // The flag is set only behind the gate, so false proves that the window was closed or
        // changed without waiting for the old read.
        EXPECT_FALSE(held.Passed());
        // The second file's own read may have been counted by now, so the number is compared with
        // itself before and after and not with zero.
        const int shownBefore = shown.count();
        held.Release();
        EXPECT_EQ(shown.count(), shownBefore) << "the old read shows nothing";
        EXPECT_FALSE(Panel()->Reading());
        const QString rows = Rows(*Tree()->model()).join(u'\n');
        // With another window the tree holds that file's routine; after closing the only window it
        // holds neither unit.
        EXPECT_EQ(rows.contains(QStringLiteral("Twice")), !closeWindow);
        EXPECT_FALSE(rows.contains(QStringLiteral("TShape")));
        // Sets the stage for the second round: no window is left and the panel is hidden, so the
        // shortcut shows it again and starts a new read.
        m_form->WindowCloseAll()->trigger();
        QApplication::processEvents();
        Panel()->Dock()->hide();
    }
}

// A command that needs the outline now reads it itself rather than waiting for the held
// read, whose result is then dropped.
TEST_F(StructurePanel, ACommandDoesNotWaitForAHeldRead)
{
    m_form->OpenDocuments({m_shapes});
    THeldRead held(Panel());
    QTest::keyClick(View(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    held.WaitForWorker();
    // Made while the worker is held, so the spy counts only what is shown from now on: one
    // outline, read by the command itself.
    QSignalSpy shown(Panel(), &TStructurePanel::OutlineShown);
    CaretOn(9, "Draw");
    QTest::keyClick(View(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Where(), "Shapes.pas:14 TShape.Draw");
    // The jump is done and the worker still stands at the gate, so the answer cannot have come
    // from its read.
    EXPECT_FALSE(held.Passed());
    EXPECT_EQ(shown.count(), 1) << "the tree shows what the command read";
    EXPECT_TRUE(Row(QStringLiteral("TShape.Draw(Scale: Integer)")).isValid());
    held.Release();
    // The released read has posted its result by now; a count that is still 1 shows that the tree
    // did not take it.
    EXPECT_EQ(shown.count(), 1);
}

} // namespace
