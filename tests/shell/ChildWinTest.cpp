// The document window: the view it builds, the highlighter each kind of file binds, and closing.
#include "shell/ChildWin.h"

#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"
#include "view/TextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Puts one shown document window into a shown area for each test. The area owns the window, so
// m_child is a bare pointer that dangles once the area is reset or the closed window is freed. The
// temporary folder belongs to the test object, so files in it outlast a TearDown and SetUp in
// mid-test.
class ChildWin : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_area = std::make_unique<QMdiArea>();
        m_area->resize(600, 400);
        m_area->show();
        m_child = new TMDIChild;
        m_area->addSubWindow(m_child);
        m_child->show();
    }
    void TearDown() override
    {
        m_area.reset();
        // No event loop runs between tests, so deletions posted by deleteLater are delivered by
        // hand and do not leak into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString Write(const std::string& name, const std::string& bytes)
    {
        return QString::fromStdString(m_dir.Write(name, bytes));
    }

    TTempDir m_dir{"child"};
    std::unique_ptr<QMdiArea> m_area;
    TMDIChild* m_child = nullptr;
};

TEST_F(ChildWin, TheViewIsSetUpReadOnlyWithLineNumbersAndNoHighlighter)
{
    TTextView* view = m_child->Editor();
    ASSERT_NE(view, nullptr);
    // The view fills the window while no notice line is shown above it.
    EXPECT_EQ(view->geometry(), m_child->widget()->rect());
    EXPECT_TRUE(m_child->Notice().isEmpty());
    EXPECT_EQ(view->ActiveLineColor(), 0x00E1FFFFu);
    EXPECT_TRUE(view->ShowLineNumbers());
    EXPECT_TRUE(view->GutterGradient());
    // The whole option set is compared, so a further option switched on or off fails here too.
    EXPECT_EQ(view->Options(), TTextView::DefaultOptions() + TViewOption::eoScrollPastEof);
    EXPECT_TRUE(view->WordWrap());
    EXPECT_EQ(view->Lines().Count(), 0);
    EXPECT_EQ(view->Highlighter(), nullptr);
    EXPECT_NE(view->SearchEngine(), nullptr);
    EXPECT_EQ(m_child->windowTitle(), QStringLiteral("Untergeordnetes MDI"));
}

TEST_F(ChildWin, HighlighterColoursAreSet)
{
    const TPasHighlighter* pas = m_child->PasHighlighter();
    ASSERT_NE(pas, nullptr);
    EXPECT_EQ(pas->StringAttri()->Foreground(), clBlue);
    EXPECT_EQ(pas->KeyAttri()->Foreground(), clNavy);
    EXPECT_EQ(pas->CommentAttri()->Foreground(), clGreen);
    EXPECT_EQ(pas->DirectiveAttri()->Foreground(), clTeal);
    EXPECT_TRUE(pas->DirectiveAttri()->Style().Empty());
    EXPECT_EQ(pas->NumberAttri()->Foreground(), clBlue);
    EXPECT_EQ(pas->DelphiVersion(), TDelphiVersion::dvDelphi2005);

    const TDfmHighlighter* dfm = m_child->DfmHighlighter();
    ASSERT_NE(dfm, nullptr);
    EXPECT_EQ(dfm->StringAttri()->Foreground(), clBlue);
    EXPECT_EQ(dfm->KeyAttri()->Foreground(), clNavy);
    EXPECT_EQ(dfm->CommentAttri()->Foreground(), clGreen);
    EXPECT_EQ(dfm->NumberAttri()->Foreground(), clBlue);
}

TEST_F(ChildWin, EachKindOfFileBindsItsHighlighter)
{
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no such file
        int lines;
        int highlighter;    // 0 none, 1 Pascal, 2 form file
    };
    // What counts is the name and whether the file exists, not whether its content can be read:
    // the broken form shows no lines yet still binds the form highlighter, while the missing file
    // binds none. A final line break adds an empty line, so the two-line form counts 3.
    const Case cases[] = {
        {"unit1.pas", "unit Unit1;\r\nend.", 2, 1},
        {"README", "text", 1, 1},
        {"Form1.DFM", "object Form1: TForm1\r\nend\r\n", 3, 2},
        {"broken.dfm", "\xFF\x0A\x00garbage", 0, 2},
        {"gone.pas", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps a highlighter bound by an earlier case from
        // satisfying a later one. The framework's own TearDown then clears up after the last case.
        TearDown();
        SetUp();
        const QString path = c.bytes != nullptr ? Write(c.name, c.bytes)
                                                : QString::fromStdString((m_dir / c.name).string());
        m_child->LoadDocument(TFilePath(path));
        EXPECT_EQ(m_child->Editor()->Lines().Count(), c.lines);
        // Built inside the loop because each pass has a new m_child to ask; the case's number 0 to
        // 2 is the index.
        const TCustomHighlighter* expected[] = {nullptr, m_child->PasHighlighter(), m_child->DfmHighlighter()};
        EXPECT_EQ(m_child->Editor()->Highlighter(), expected[c.highlighter]);
    }
}

TEST_F(ChildWin, BinaryFormShowsItsTextForm)
{
    const std::string fixtures = std::string(QUELLORA_FIXTURES) + "/forms/";
    m_child->LoadDocument(TFilePath::FromNative(fixtures + "AllValues.dfm"));
    TLineList expected;
    // The expected text is split by the same line list type the view hands out, so both sides
    // follow the same rules for line ends.
    expected.LoadFromBytes([&] {
        std::ifstream in(fixtures + "AllValues.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    const TLineList& lines = m_child->Editor()->Lines();
    // A fixture that could not be opened would give an empty text, and two empty lists would
    // agree; the lower bound rules that out.
    ASSERT_GT(expected.Count(), 10);
    ASSERT_EQ(lines.Count(), expected.Count());
    for (int i = 0; i < lines.Count(); ++i) {
        EXPECT_EQ(lines.Line(i), expected.Line(i)) << i;
    }
    EXPECT_EQ(m_child->Editor()->Highlighter(), m_child->DfmHighlighter());
}

TEST_F(ChildWin, TypingChangesNothing)
{
    m_child->LoadDocument(TFilePath(Write("a.pas", "begin")));
    TTextView* view = m_child->Editor();
    for (int key : {Qt::Key_X, Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete}) {
        // The event is sent straight to the view, so no focus is needed. Below, a count of 1 rules
        // out a break from Return, and the unchanged word rules out an inserted x or a removed
        // letter.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_X ? QStringLiteral("x") : QString());
        QCoreApplication::sendEvent(view, &press);
    }
    ASSERT_EQ(view->Lines().Count(), 1);
    EXPECT_EQ(view->Lines().Line(0), "begin");
}

TEST_F(ChildWin, ClosingFreesTheWindowFromTheMessageLoop)
{
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // deletion, when m_child dangles.
    QPointer<TMDIChild> child = m_child;
    EXPECT_TRUE(child->close());
    // close has taken the window off the area's list but only posted its deletion, so code still
    // running in the window's own handlers keeps a valid object until the loop delivers the event.
    EXPECT_FALSE(child.isNull());
    EXPECT_TRUE(m_area->subWindowList().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
}

} // namespace
