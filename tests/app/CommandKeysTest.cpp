// The commands' keys: each bound once in the main window, and working from a focused
// document view or the tab strip, also after a menu or the strip's popup was open.
#include "shell/ChildWin.h"
#include "shell/TMdiTabs_class.h"
#include "view/TextView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "MainFormFixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// Qt's message handler is a plain function without user data, so it reaches the running test's
// list through this pointer. It is null outside a test.
QStringList* g_shortcutWarnings = nullptr;

// Qt warns about an ambiguous shortcut when a key is bound more than once in the same reach. Those
// warnings are collected; other messages are dropped while this handler is installed.
void CollectShortcutWarning(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    // The offscreen platform's own complaints (no raise, no grab) are not what this is about.
    if (g_shortcutWarnings != nullptr && type == QtWarningMsg &&
        message.contains(QStringLiteral("shortcut"), Qt::CaseInsensitive)) {
        g_shortcutWarnings->append(message);
    }
}

// Adds to the main window fixture a watch on Qt's shortcut warnings, and helpers that open and
// close menus the way a user would.
class CommandKeys : public TMainFormFixture {
protected:
    void SetUp() override
    {
        TMainFormFixture::SetUp();
        QApplication::setActiveWindow(m_form.get());
        // Set before the handler is installed. TearDown goes the other way and restores the old
        // handler first, so messages from closing the main window reach it again.
        g_shortcutWarnings = &m_warnings;
        m_oldHandler = qInstallMessageHandler(CollectShortcutWarning);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_oldHandler);
        g_shortcutWarnings = nullptr;
        TMainFormFixture::TearDown();
    }

    static void Settle()
    {
        QApplication::processEvents();
        // processEvents does not by itself carry out deferred deletes here, so they are sent
        // explicitly. The rounds of events before and after deliver what led to them and what they
        // post in turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Opens a menu of the menu bar with its Alt key and closes it with Esc.
    void OpenAndCloseMenu(Qt::Key key)
    {
        QTest::keyClick(m_form.get(), key, Qt::AltModifier);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        // Without this check a wrong Alt key would open nothing, and the case would quietly become
        // the one without a menu.
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Escape);
        QApplication::processEvents();
        // The first Esc leaves the bar in its keyboard mode; the second ends it.
        QTest::keyClick(m_form->menuBar(), Qt::Key_Escape);
        QApplication::processEvents();
    }

    void OpenAndCloseTabPopup()
    {
        TMdiTabs* strip = m_form->MdiTabs();
        const QPoint point = strip->tabRect(strip->currentIndex()).center();
        // QTest sends only the mouse events, so the context menu event is sent by hand between
        // press and release.
        QTest::mousePress(strip, Qt::RightButton, Qt::NoModifier, point);
        QContextMenuEvent context(QContextMenuEvent::Mouse, point, strip->mapToGlobal(point));
        // The call has to come back with the popup still open, so the popup must be shown without
        // blocking; otherwise the Esc below would never be sent.
        QApplication::sendEvent(strip, &context);
        QTest::mouseRelease(strip, Qt::RightButton, Qt::NoModifier, point);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Escape);
        QApplication::processEvents();
    }

    QStringList m_warnings;
    QtMessageHandler m_oldHandler = nullptr;
};

TEST_F(CommandKeys, CloseKeysCloseTheActiveWindowAfterEveryMenuAndFromEveryFocus)
{
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"no menu", [] {}},
        {"Datei", [this] { OpenAndCloseMenu(Qt::Key_D); }},
        {"Bearbeiten", [this] { OpenAndCloseMenu(Qt::Key_B); }},
        {"Suchen", [this] { OpenAndCloseMenu(Qt::Key_S); }},
        {"Ansicht", [this] { OpenAndCloseMenu(Qt::Key_A); }},
        {"Fenster", [this] { OpenAndCloseMenu(Qt::Key_F); }},
        {"Hilfe", [this] { OpenAndCloseMenu(Qt::Key_H); }},
        {"tab popup", [this] { OpenAndCloseTabPopup(); }},
    };
    // Functions rather than pointers, because each round opens new windows and the widget has to
    // be looked up at that moment.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> focusPlaces = {
        {"view", [this]() -> QWidget* { return m_form->ActiveMdiChild()->Editor(); }},
        {"strip", [this]() -> QWidget* { return m_form->MdiTabs(); }},
    };
    // Two keys, eight openers and two places for the focus make 32 rounds.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4}) {
        for (const auto& [opener, open] : openers) {
            for (const auto& [place, target] : focusPlaces) {
                SCOPED_TRACE(testing::Message() << QKeySequence(key).toString().toStdString() << " after " << opener
                                                << ", focus in " << place);
                // The file opened last is the active one, so c.pas is what the key should close.
                m_form->OpenDocuments({Write("a.pas", "a"), Write("b.pas", "b"), Write("c.pas", "c")});
                open();
                // Looked up after the menu was opened and closed, so the focus is set last and the
                // key starts from the intended widget.
                QWidget* focus = target();
                focus->setFocus();
                QTest::keyClick(focus, key.key(), key.keyboardModifiers());
                Settle();
                // Two tabs left means the key worked exactly once. With no effect there would be
                // three, and with a double effect only a.pas.
                EXPECT_EQ(TabNames(), (QStringList{"a.pas", "b.pas"}));
                EXPECT_EQ(m_warnings.join(u'\n').toStdString(), "");
                m_warnings.clear();
                // Each round starts without documents, so the tabs counted belong to that round
                // alone.
                m_form->WindowCloseAll()->trigger();
                Settle();
            }
        }
    }
}

TEST_F(CommandKeys, EveryKeyIsBoundOnceWhileDocumentWindowsAreOpen)
{
    // Two documents of different kinds are open, so a key that every document window binds for
    // itself would turn up twice.
    m_form->OpenDocuments({Write("a.pas", "a"), Write("b.dfm", "object A: TA\nend")});
    m_form->ActiveMdiChild()->Editor()->setFocus();
    // Bindings that a key can reach in the window; a menu entry bound to its own widget only shows its key.
    QMap<QKeySequence, QStringList> bindings;
    // The search goes through all levels, so actions owned by the document windows are included.
    for (QAction* action : m_form->findChildren<QAction*>()) {
        if (action->shortcutContext() == Qt::WidgetShortcut) {
            continue;
        }
        // An action can have several keys, and all of them count, not just the one its menu entry
        // shows.
        for (const QKeySequence& key : action->shortcuts()) {
            bindings[key].append(action->text());
        }
    }
    // With no bindings found, the loop below would pass without checking anything.
    EXPECT_FALSE(bindings.isEmpty());
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it) {
        EXPECT_EQ(it.value().size(), 1) << it.key().toString().toStdString() << ": "
                                        << it.value().join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
