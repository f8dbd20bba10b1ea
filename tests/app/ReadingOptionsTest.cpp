// Coding and zoom of every document view, driven by keys, the menu and the mouse wheel.
#include "app/Main.h"

#include "app/Application.h"
#include "app/FindCommand.h"
#include "app/ReadingOptions.h"
#include "shell/ChildWin.h"
#include "shell/ViewerSettings.h"
#include "TestFiles.h"
#include "view/TextView.h"

#include <QApplication>
#include <QLabel>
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
const std::string kAnsiSource = "// Gr\xF6\xDF" "e\n";

// Reports a miss instead of showing a message box.
class TQuietFind : public TFindCommand {
public:
    QString missed;

protected:
    void Beep() override {}
    void ShowNotFound(const QString& message) override { missed = message; }
};

class ReadingOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool german = InstallGermanTranslations(*QCoreApplication::instance());
        ASSERT_TRUE(german);
    }

    void SetUp() override
    {
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void TearDown() override
    {
        m_form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Coding and zoom are remembered; the next test starts from the defaults.
        std::remove(TViewerSettings::DefaultFileName().c_str());
    }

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

    // Opens Ansicht → Kodierung with the keyboard and picks the entry by its accelerator.
    void ChooseCoding(Qt::Key accelerator)
    {
        QTest::keyClick(m_form.get(), Qt::Key_A, Qt::AltModifier);
        QMenu* view = m_form->ViewMenu();
        ASSERT_TRUE(view->isVisible());
        QTest::keyClick(view, Qt::Key_K);
        QMenu* coding = view->actions().at(3)->menu();
        ASSERT_NE(coding, nullptr);
        ASSERT_TRUE(coding->isVisible());
        QTest::keyClick(coding, accelerator);
    }

    QString StatusCoding() const { return m_form->ReadingOptions()->StatusField()->text(); }

    TTempDir m_dir{"reading"};
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(ReadingOptions, TheViewMenuHasCodingAndZoomThenTheFormPicture)
{
    QMenu* view = m_form->ViewMenu();
    const QList<QAction*> entries = view->actions();
    ASSERT_GE(entries.size(), 10);
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_EQ(entries[3]->text(), QStringLiteral("&Kodierung"));
    QStringList codings;
    for (QAction* action : entries[3]->menu()->actions()) {
        codings << action->text();
        EXPECT_FALSE(action->statusTip().isEmpty());
    }
    EXPECT_EQ(codings, (QStringList{"&Windows-1252", "&UTF-8", "&Automatisch"}));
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
        EXPECT_EQ(entries[static_cast<qsizetype>(i) + 4], rows[i].action);
        EXPECT_EQ(rows[i].action->text(), QString::fromUtf8(rows[i].caption));
        EXPECT_EQ(rows[i].action->shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(rows[i].shortcut));
        EXPECT_FALSE(rows[i].action->statusTip().isEmpty());
    }
    // The default is the byte-per-character coding.
    EXPECT_TRUE(options.EncodingAction(TEncodingChoice::ecWindows1252)->isChecked());
    // After them, apart, the switches between a form's picture, its text and its unit.
    EXPECT_TRUE(entries[7]->isSeparator());
    EXPECT_EQ(entries[8], m_form->ViewFormPreview());
    EXPECT_EQ(entries[9], m_form->ViewFormPartner());
}

TEST_F(ReadingOptions, CodingFromTheMenuReachesEveryViewAndTheStatusBar)
{
    TTextView* utf8 = Open("utf8.pas", kUtf8Source);
    TTextView* ansi = Open("ansi.pas", kAnsiSource);
    EXPECT_EQ(StatusCoding(), QStringLiteral("Windows-1252"));
    for (TTextView* view : {utf8, ansi}) {
        EXPECT_EQ(view->CellCoding(), TCellCoding::ccWindows1252);
    }

    ChooseCoding(Qt::Key_U);
    EXPECT_EQ(m_form->ReadingOptions()->Encoding(), TEncodingChoice::ecUtf8);
    for (TTextView* view : {utf8, ansi}) {
        EXPECT_EQ(view->CellCoding(), TCellCoding::ccUtf8);
    }
    EXPECT_EQ(StatusCoding(), QStringLiteral("UTF-8"));

    // Automatic: each view by its own bytes; the status bar follows the active one.
    ChooseCoding(Qt::Key_A);
    EXPECT_EQ(utf8->CellCoding(), TCellCoding::ccUtf8);
    EXPECT_EQ(ansi->CellCoding(), TCellCoding::ccWindows1252);
    EXPECT_EQ(StatusCoding(), QStringLiteral("Windows-1252 (erkannt)"));
    m_form->MdiArea()->setActiveSubWindow(m_form->MdiChildren().first());
    EXPECT_EQ(StatusCoding(), QStringLiteral("UTF-8 (erkannt)"));

    // A window opened later takes the setting too.
    ChooseCoding(Qt::Key_U);
    EXPECT_EQ(Open("later.pas", kAnsiSource)->CellCoding(), TCellCoding::ccUtf8);
    ChooseCoding(Qt::Key_W);
    for (TTextView* view : Views()) {
        EXPECT_EQ(view->CellCoding(), TCellCoding::ccWindows1252);
    }
}

TEST_F(ReadingOptions, FindTextIsEncodedLikeTheViewShowsIt)
{
    TTextView* view = Open("utf8.pas", kUtf8Source);
    TQuietFind find;
    const TFindOptions kDown{TFindOption::frDown};
    const QString word = QString::fromUtf8("Gr\u00F6\u00DFe");
    m_form->ReadingOptions()->SetEncoding(TEncodingChoice::ecUtf8);
    ASSERT_TRUE(find.Run(word, kDown, view));
    EXPECT_EQ(view->SelText(), "Gr\xC3\xB6\xC3\x9F" "e");
    TTextView* ansi = Open("ansi.pas", kAnsiSource);
    m_form->ReadingOptions()->SetEncoding(TEncodingChoice::ecWindows1252);
    ASSERT_TRUE(find.Run(word, kDown, ansi));
    EXPECT_EQ(ansi->SelText(), "Gr\xF6\xDF" "e");
    // The UTF-8 bytes of the word are not in the Windows-1252 file.
    m_form->ReadingOptions()->SetEncoding(TEncodingChoice::ecUtf8);
    ansi->SetCaretXY({1, 1});
    EXPECT_FALSE(find.Run(word, kDown, ansi));
    EXPECT_FALSE(find.missed.isEmpty());
}

TEST_F(ReadingOptions, KeysAndTheWheelZoomEveryViewWithinBounds)
{
    TTextView* first = Open("a.pas", "a\n");
    TTextView* second = Open("b.pas", "b\n");
    const int normal = first->FontSize();
    const int normalHeight = first->Style().LineHeight();
    const int normalGutter = first->GutterWidth();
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
    const auto wheel = [&](int angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(centre, first->viewport()->mapToGlobal(centre), {}, {0, angle}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(first->viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 2);
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 2);
    wheel(-60, Qt::ControlModifier);
    EXPECT_EQ(second->FontSize(), normal + 1);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(second->FontSize(), normal + 1);

    QTest::keyClick(first, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(first->FontSize(), normal);
    EXPECT_EQ(first->Style().LineHeight(), normalHeight);

    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(first, Qt::Key_Minus, Qt::ControlModifier);
    }
    EXPECT_EQ(second->FontSize(), TReadingOptions::kMinFontSize);
    EXPECT_FALSE(m_form->ReadingOptions()->ZoomOut()->isEnabled());
    EXPECT_TRUE(m_form->ReadingOptions()->ZoomIn()->isEnabled());
}

TEST_F(ReadingOptions, CodingAndZoomAreRememberedForTheNextStart)
{
    TTextView* first = Open("a.pas", "a\n");
    const int normal = first->FontSize();
    ChooseCoding(Qt::Key_U);
    QTest::keyClick(first, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Plus, Qt::ControlModifier);

    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    EXPECT_EQ(m_form->ReadingOptions()->Encoding(), TEncodingChoice::ecUtf8);
    EXPECT_TRUE(m_form->ReadingOptions()->EncodingAction(TEncodingChoice::ecUtf8)->isChecked());
    TTextView* reopened = Open("b.pas", kAnsiSource);
    EXPECT_EQ(reopened->FontSize(), normal + 2);
    EXPECT_EQ(reopened->CellCoding(), TCellCoding::ccUtf8);
}

TEST_F(ReadingOptions, TheCodingIsKeptByNameAndEarlierNumbersStillRead)
{
    struct Case {
        const char* stored;
        TEncodingChoice expected;
    };
    // Earlier versions wrote the choice's place in the menu.
    const Case cases[] = {
        {"UTF-8", TEncodingChoice::ecUtf8},         {"Automatisch", TEncodingChoice::ecAutomatic},
        {"Windows-1252", TEncodingChoice::ecWindows1252}, {"1", TEncodingChoice::ecUtf8},
        {"2", TEncodingChoice::ecAutomatic},        {"3", TEncodingChoice::ecWindows1252},
        {"-1", TEncodingChoice::ecWindows1252},     {"utf8", TEncodingChoice::ecWindows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m_form.reset();
        {
            TViewerSettings settings(TViewerSettings::DefaultFileName());
            settings.WriteString("Ansicht", "Kodierung", c.stored);
        }
        m_form = std::make_unique<TMainForm>();
        EXPECT_EQ(m_form->ReadingOptions()->Encoding(), c.expected);
    }

    // A choice made now is written by its name.
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    Open("a.pas", "a\n");
    ChooseCoding(Qt::Key_A);
    const TViewerSettings written(TViewerSettings::DefaultFileName());
    EXPECT_EQ(written.ReadString("Ansicht", "Kodierung", {}), "Automatisch");
}

} // namespace
