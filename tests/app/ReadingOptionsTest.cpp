// Zoom of every document view, driven by keys, the menu and the mouse wheel, and finding in a view's coding.
#include "app/Main.h"

#include "app/Application.h"
#include "app/ReadingOptions.h"
#include "shell/ChildWin.h"
#include "shell/ViewerSettings.h"
#include "TestFiles.h"
#include "WatchedFind.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// "Größe" in UTF-8 in a Pascal comment, and a plain Windows-1252 file.
const std::string kUtf8Source = "// Gr\xC3\xB6\xC3\x9F" "e\nx := 1;\n";
// The same word in both codings: ö and ß are the single bytes F6 and DF here, but two bytes each
// in the UTF-8 text above.
const std::string kAnsiSource = "// Gr\xF6\xDF" "e\n";

// Gives each test a newly built main window and an empty scratch folder. Tests act on the window
// as a user would, with keys and wheel events, and read the result back from its views, actions
// and menus.
class ReadingOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static makes the installation run once per process, however often the suite is set
        // up. The tests compare German captions and key names, so nothing here can pass without
        // it.
        static const bool german = InstallGermanTranslations(*QCoreApplication::instance());
        ASSERT_TRUE(german);
    }

    void SetUp() override
    {
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        m_form->activateWindow();
        // Window shortcuts fire only in the active window, so a test that sent its keys earlier
        // could lose them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        m_form.reset();
        // Objects given to deleteLater would otherwise live on until an event loop runs, possibly
        // into the next test. Flushing them before the settings file is removed also means that
        // anything they store on their way out is removed with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Coding and zoom are remembered; the next test starts from the defaults.
        std::remove(TViewerSettings::DefaultFileName().c_str());
    }

    // Writes the bytes unchanged to a file in the scratch folder, opens it through the main window
    // and relies on the new document becoming the active child. The returned view belongs to that
    // child window, so the pointer must not be used once the window has gone.
    TTextView* Open(const std::string& name, const std::string& bytes)
    {
        m_form->OpenDocuments({QString::fromStdString(m_dir.Write(name, bytes))});
        TTextView* view = m_form->ActiveMdiChild()->Editor();
        view->setFocus();
        return view;
    }

    QList<TTextView*> Views() const
    {
        QList<TTextView*> views;
        for (QMdiSubWindow* window : m_form->MdiChildren()) {
            views << qobject_cast<TMDIChild*>(window)->Editor();
        }
        return views;
    }

    TTempDir m_dir{"reading"};
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(ReadingOptions, TheViewMenuHasCodingAndZoomThenTheFormPicture)
{
    QMenu* view = m_form->ViewMenu();
    const QList<QAction*> entries = view->actions();
    // The highest index read below is 9. A shorter menu has to stop the test here, because reading
    // past the end of a QList is not a test failure but undefined behaviour.
    ASSERT_GE(entries.size(), 10);
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3]->text(), QStringLiteral("&Kodierung"));
    struct Row {
        QAction* action;
        const char* caption;
        const char* shortcut;
    };
    const TReadingOptions& options = *m_form->ReadingOptions();
    const Row rows[] = {{options.ZoomIn(), "&Vergrößern", "Strg++"},
                        {options.ZoomOut(), "Ver&kleinern", "Strg+-"},
                        {options.ZoomReset(), "&Normalgröße", "Strg+0"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The three zoom rows land on entries 4, 5 and 6, right behind the coding submenu at 3 and
        // before the separator at 7.
        EXPECT_EQ(entries[static_cast<qsizetype>(i) + 4], rows[i].action);
        EXPECT_EQ(rows[i].action->text(), QString::fromUtf8(rows[i].caption));
        // NativeText yields the translated key names, "Strg" instead of "Ctrl", so this too
        // depends on the translations loaded for the suite.
        EXPECT_EQ(rows[i].action->shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(rows[i].shortcut));
        EXPECT_FALSE(rows[i].action->statusTip().isEmpty());
    }
    // After them, apart, the switches between a form's picture, its text and its unit.
    EXPECT_TRUE(entries[7]->isSeparator());
    EXPECT_EQ(entries[8], m_form->ViewFormPreview());
    EXPECT_EQ(entries[9], m_form->ViewFormPartner());
}

TEST_F(ReadingOptions, FindTextIsEncodedLikeTheViewShowsIt)
{
    TTextView* view = Open("utf8.pas", kUtf8Source);
    TWatchedFindCommand find;
    const TFindOptions kDown{TFindOption::frDown};
    const QString word = QString::fromUtf8("Gr\u00F6\u00DFe");
    m_form->ActiveMdiChild()->SetCodingChoice(TCodingChoice::Of(kUtf8Coding));
    ASSERT_TRUE(find.Run(word, kDown, view));
    // SelText gives the document's own bytes, not decoded text: the five letters are seven bytes
    // here and five in the Windows-1252 file below.
    EXPECT_EQ(view->SelText(), "Gr\xC3\xB6\xC3\x9F" "e");
    TTextView* ansi = Open("ansi.pas", kAnsiSource);
    ASSERT_TRUE(find.Run(word, kDown, ansi));
    EXPECT_EQ(ansi->SelText(), "Gr\xF6\xDF" "e");
    // The UTF-8 bytes of the word are not in the Windows-1252 file.
    m_form->ActiveMdiChild()->SetCodingChoice(TCodingChoice::Of(kUtf8Coding));
    // The hit above left the caret at the word. A downward search from there could miss it in
    // either coding, so only a search from the start shows that the coding is the reason.
    ansi->SetCaretXY({1, 1});
    EXPECT_FALSE(find.Run(word, kDown, ansi));
    EXPECT_FALSE(find.messages.isEmpty());
}

TEST_F(ReadingOptions, KeysAndTheWheelZoomEveryViewWithinBounds)
{
    TTextView* first = Open("a.pas", "a\n");
    TTextView* second = Open("b.pas", "b\n");
    // The sizes before any zoom; the expectations below are steps relative to them, so the test
    // does not depend on the default font size.
    const int normal = first->FontSize();
    const int normalHeight = first->Style().LineHeight();
    const int normalGutter = first->GutterWidth();
    // Opening b.pas gave the focus to the second view. The keys go to the first one, and reading
    // the second shows that the zoom is common to both.
    first->setFocus();

    QTest::keyClick(first, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Plus, Qt::ControlModifier);
    for (TTextView* view : {first, second}) {
        EXPECT_EQ(view->FontSize(), normal + 2);
    }
    EXPECT_GT(first->Style().LineHeight(), normalHeight);
    EXPECT_GT(first->GutterWidth(), normalGutter); // the gutter's numbers grow too
    QTest::keyClick(first, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 1);

    // Ctrl+wheel: one step per notch, a plain wheel scrolls instead.
    const QPoint centre = first->viewport()->rect().center();
    // The angle is in Qt's eighths of a degree, so 120 is one notch of a usual wheel. sendEvent
    // delivers before it returns, which lets the event live on the stack and the size be checked
    // right away.
    const auto wheel = [&](int angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(centre, first->viewport()->mapToGlobal(centre), {}, {0, angle}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(first->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 2);
    // Half a notch is kept, not rounded: after the first -60 the size is still normal + 2, and the
    // second one completes -120 and takes a single step down to normal + 1.
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 2);
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 1);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(second->FontSize(), normal + 1);

    QTest::keyClick(first, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(first->FontSize(), normal);
    EXPECT_EQ(first->Style().LineHeight(), normalHeight);

    // Far more presses than there are sizes, so the last ones arrive at the lower bound and must
    // leave the size there.
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(first, Qt::Key_Minus, Qt::ControlModifier);
    }
    EXPECT_EQ(second->FontSize(), TReadingOptions::kMinFontSize);
    // At the bound only the direction that leads further out is disabled; zooming in has to stay
    // possible.
    EXPECT_FALSE(m_form->ReadingOptions()->ZoomOut()->isEnabled());
    EXPECT_TRUE(m_form->ReadingOptions()->ZoomIn()->isEnabled());
}

TEST_F(ReadingOptions, ZoomIsRememberedForTheNextStart)
{
    TTextView* first = Open("a.pas", "a\n");
    // Copied now because the view is destroyed with the window below, before the comparison.
    const int normal = first->FontSize();
    QTest::keyClick(first, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Plus, Qt::ControlModifier);

    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    // A different file from the one that was zoomed, so the size can only come from the remembered
    // setting and not from anything kept for a.pas.
    TTextView* reopened = Open("b.pas", kAnsiSource);
    EXPECT_EQ(reopened->FontSize(), normal + 2);
}

} // namespace
