// The tab strip against plain document windows in a frame: registration, activation both
// ways, the popup commands, moving and dragging tabs, hints, and windows going away.
#include "shell/TMdiTabs_class.h"

#include "platform/Exceptions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets a tab strip above a document area in a shown frame, which owns both. The tests act from
// either side, with mouse events and popup commands on the strip or activation and closing in the
// area, and then check that the current tab and the active window still belong together. Tab names
// read from left to right show the order.
class MdiTabs : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_tabs = new TMdiTabs(m_frame.get());
        m_area = new QMdiArea(m_frame.get());
        layout->addWidget(m_tabs);
        layout->addWidget(m_area);
        m_frame->resize(900, 500);
        m_frame->show();
        m_frame->activateWindow();
        // Lets the pending show, layout and activation events run, so that tab rectangles and the
        // active window are settled before a test uses them.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_frame.reset();
        // Windows closed with WA_DeleteOnClose are freed through a posted event; delivering it
        // here keeps it out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TTabedMdiChild* Open(const QString& name)
    {
        auto* child = new TTabedMdiChild;
        child->setWidget(new QLabel(name));
        child->setAttribute(Qt::WA_DeleteOnClose);
        m_area->addSubWindow(child);
        child->show();
        // Name and hint are set before registration, so no change is announced afterwards and the
        // strip has to read the present values itself when the window is added.
        child->SetTabName(name);
        child->SetHint(QStringLiteral("/docs/") + name);
        m_tabs->AddMdiChild(child);
        return child;
    }

    std::vector<TTabedMdiChild*> OpenFour()
    {
        // The elements of a braced list are evaluated from left to right, so the windows open in
        // this order and window i starts out with tab i. The tests that index the result rely on
        // that.
        return {Open(QStringLiteral("a.pas")), Open(QStringLiteral("bb.pas")), Open(QStringLiteral("ccc.pas")),
                Open(QStringLiteral("dddd.pas"))};
    }

    QStringList TabNames() const
    {
        QStringList names;
        for (int i = 0; i < m_tabs->count(); ++i) {
            names << m_tabs->tabText(i);
        }
        return names;
    }

    TTabedMdiChild* ActiveTabChild() const
    {
        return m_tabs->ActiveTab() != nullptr ? m_tabs->ActiveTab()->MdiChild() : nullptr;
    }

    void Mouse(QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The button argument is the one that changed, the buttons argument the ones held after
        // the event: equal for a press, none held after the release of a single button. A move has
        // no changed button, so the held ones are all that tells a drag from a hover.
        QMouseEvent event(type, QPointF(position), QPointF(m_tabs->mapToGlobal(position)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_tabs, &event);
    }
    void Press(QPoint position, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, position, button, button);
    }
    void MoveHeld(QPoint position) { Mouse(QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton); }
    void Hover(QPoint position) { Mouse(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton); }
    void Release(QPoint position, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonRelease, position, button, Qt::NoButton);
    }
    void RightClick(QPoint position)
    {
        Press(position, Qt::RightButton);
        Release(position, Qt::RightButton);
        // Mouse events sent by hand do not bring about a context menu event as real input does, so
        // it is sent separately, after the button events.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, position, m_tabs->mapToGlobal(position));
        QCoreApplication::sendEvent(m_tabs, &menu);
    }
    QPoint EmptyStripPoint() const
    {
        const QRect last = m_tabs->tabRect(m_tabs->count() - 1);
        // Forty pixels right of the last tab, at its middle height. This needs at least one tab,
        // and tabs narrow enough for the point to lie on free strip.
        return {last.right() + 40, last.center().y()};
    }

    // Triggers the item without opening the popup: 0 closes, 2 moves left and 3 moves right, while
    // 1 is the separator. The commands take no position and work on the active tab.
    void RunPopupCommand(int index) { m_tabs->PopupMenu()->actions().at(index)->trigger(); }

    std::unique_ptr<QWidget> m_frame;
    TMdiTabs* m_tabs = nullptr;
    QMdiArea* m_area = nullptr;
};

TEST_F(MdiTabs, ConstructionGivesFixedHeightAndThePopup)
{
    EXPECT_EQ(m_tabs->height(), 25);
    EXPECT_EQ(m_tabs->minimumHeight(), 25);
    EXPECT_EQ(m_tabs->maximumHeight(), 25);
    EXPECT_TRUE(m_tabs->usesScrollButtons());
    EXPECT_TRUE(m_tabs->UseChildHints());
    EXPECT_TRUE(m_tabs->TabMoving());

    const QList<QAction*> items = m_tabs->PopupMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Seite schließen"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("nach links verschieben"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("nach rechts verschieben"));
}

TEST_F(MdiTabs, EmptyStripPopupCommandsDoNothing)
{
    // The popup opens even with no tab under the pointer, so its commands have to cope with there
    // being no active tab. The loop below leaves out index 1, the separator.
    RightClick(QPoint(30, 12));
    EXPECT_TRUE(m_tabs->PopupMenu()->isVisible());
    m_tabs->PopupMenu()->hide();
    for (int index : {0, 2, 3}) {
        RunPopupCommand(index);
    }
    EXPECT_EQ(m_tabs->count(), 0);
    EXPECT_EQ(m_tabs->ActiveTab(), nullptr);
}

TEST_F(MdiTabs, RegisteringTakesLabelAndHintAndActivatesTheNewTab)
{
    const auto windows = OpenFour();
    EXPECT_EQ(TabNames(), (QStringList{"a.pas", "bb.pas", "ccc.pas", "dddd.pas"}));
    EXPECT_EQ(m_tabs->currentIndex(), 3);
    EXPECT_EQ(ActiveTabChild(), windows[3]);
    EXPECT_EQ(m_area->activeSubWindow(), windows[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_tabs->Tab(i)->MdiChild(), windows[static_cast<std::size_t>(i)]);
        EXPECT_EQ(m_tabs->Tab(i)->Hint(), QStringLiteral("/docs/") + m_tabs->tabText(i));
        // Checks the link in both directions: from the index to the window, and from the window
        // back to the same tab object.
        EXPECT_EQ(m_tabs->FindTab(windows[static_cast<std::size_t>(i)]), m_tabs->Tab(i));
    }
}

TEST_F(MdiTabs, RegisteringTwiceRaisesAndChangesNothing)
{
    TTabedMdiChild* first = Open(QStringLiteral("a.pas"));
    Open(QStringLiteral("b.pas"));
    try {
        m_tabs->AddMdiChild(first);
        FAIL() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Tab already existent.");
    }
    // The error must come before anything changes: no third tab, and the second window's tab still
    // current although the first window was handed in again.
    EXPECT_EQ(TabNames(), (QStringList{"a.pas", "b.pas"}));
    EXPECT_EQ(m_tabs->currentIndex(), 1);
}

TEST_F(MdiTabs, RenamingAndRehintingAfterRegistrationFollowTheWindow)
{
    TTabedMdiChild* child = Open(QStringLiteral("a.pas"));
    child->SetTabName(QStringLiteral("renamed.pas"));
    child->SetHint(QStringLiteral("/elsewhere/renamed.pas"));
    EXPECT_EQ(m_tabs->tabText(0), QStringLiteral("renamed.pas"));
    EXPECT_EQ(m_tabs->Tab(0)->Hint(), QStringLiteral("/elsewhere/renamed.pas"));
}

TEST_F(MdiTabs, ClickingATabBringsItsWindowToTheFront)
{
    const auto windows = OpenFour();
    const QPoint second = m_tabs->tabRect(1).center();
    Press(second);
    Release(second);
    EXPECT_EQ(m_tabs->currentIndex(), 1);
    EXPECT_EQ(m_area->activeSubWindow(), windows[1]);
}

TEST_F(MdiTabs, RightClickOnAnInactiveTabSelectsItAndItsWindow)
{
    const auto windows = OpenFour();
    RightClick(m_tabs->tabRect(0).center());
    EXPECT_EQ(m_tabs->currentIndex(), 0);
    EXPECT_EQ(m_area->activeSubWindow(), windows[0]);
    EXPECT_TRUE(m_tabs->PopupMenu()->isVisible());
    m_tabs->PopupMenu()->hide();

    // The popup then works on that tab.
    RunPopupCommand(3);
    // The right click made tab 0 active, so the move to the right takes a.pas past bb.pas, and its
    // window stays in front.
    EXPECT_EQ(TabNames(), (QStringList{"bb.pas", "a.pas", "ccc.pas", "dddd.pas"}));
    EXPECT_EQ(ActiveTabChild(), windows[0]);
}

TEST_F(MdiTabs, RightClickOnEmptyStripChangesNothing)
{
    const auto windows = OpenFour();
    // Selects a tab that is neither the first nor the last one opened, so a right click that
    // wrongly fell back to either end would be noticed.
    m_tabs->setCurrentIndex(1);
    RightClick(EmptyStripPoint());
    m_tabs->PopupMenu()->hide();
    EXPECT_EQ(m_tabs->currentIndex(), 1);
    EXPECT_EQ(m_area->activeSubWindow(), windows[1]);
}

TEST_F(MdiTabs, MovingStopsAtTheEndsAndKeepsTheTabActive)
{
    struct Case {
        int active;
        int command;  // popup item
        QStringList expected;
    };
    // Command 2 on tab 0 and command 3 on tab 3 have nowhere to go and leave the order as it is.
    // From tab 1, left gives bb, a and right gives ccc, bb. Moving changes the tab's index, not
    // its window, so windows[active] must stay in front in each case.
    const Case cases[] = {
        {0, 2, {"a.pas", "bb.pas", "ccc.pas", "dddd.pas"}},
        {3, 3, {"a.pas", "bb.pas", "ccc.pas", "dddd.pas"}},
        {1, 2, {"bb.pas", "a.pas", "ccc.pas", "dddd.pas"}},
        {1, 3, {"a.pas", "ccc.pas", "bb.pas", "dddd.pas"}},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once; assigning the new frame frees the old one
        // with its children. After the last pass the frame is null, and the framework's own
        // TearDown has nothing left to free.
        SetUp();
        const auto windows = OpenFour();
        m_tabs->setCurrentIndex(c.active);
        RunPopupCommand(c.command);
        EXPECT_EQ(TabNames(), c.expected) << "active " << c.active << ", command " << c.command;
        EXPECT_EQ(ActiveTabChild(), windows[static_cast<std::size_t>(c.active)]);
        EXPECT_EQ(m_area->activeSubWindow(), windows[static_cast<std::size_t>(c.active)]);
        TearDown();
    }
}

TEST_F(MdiTabs, DraggingTheThirdTabOntoTheFirst)
{
    const auto windows = OpenFour();
    const QPoint third = m_tabs->tabRect(2).center();
    const QPoint first = m_tabs->tabRect(0).center();
    Press(third);
    // A first step of four pixels is too short to count as a drag, as the next test shows for
    // nine; the jump to the first tab is long enough. The drop inserts rather than swaps: ccc
    // takes place 0, and a and bb each move one to the right.
    MoveHeld(third + QPoint(-4, 0));
    MoveHeld(first);
    Release(first);
    EXPECT_EQ(TabNames(), (QStringList{"ccc.pas", "a.pas", "bb.pas", "dddd.pas"}));
    EXPECT_EQ(m_tabs->currentIndex(), 0);
    EXPECT_EQ(ActiveTabChild(), windows[2]);
    EXPECT_EQ(m_area->activeSubWindow(), windows[2]);
}

TEST_F(MdiTabs, ShortMovesStayClicksAndDropsOffTabsAreRefused)
{
    OpenFour();
    // Nine pixels across the border into the neighbour: no drag yet.
    const QRect third = m_tabs->tabRect(2);
    // Starts 3 pixels inside the third tab, so nine pixels to the left end 6 pixels beyond its
    // edge, on tab 1. Crossing into a neighbour is thus not enough to move a tab; the distance
    // decides.
    const QPoint start(third.left() + 3, third.center().y());
    const QPoint end(start.x() - 9, start.y());
    ASSERT_EQ(m_tabs->tabAt(end), 1);
    Press(start);
    MoveHeld(end);
    Release(end);
    EXPECT_EQ(TabNames(), (QStringList{"a.pas", "bb.pas", "ccc.pas", "dddd.pas"}));
    EXPECT_EQ(m_tabs->currentIndex(), 2);

    // A real drag that ends over the empty strip.
    Press(third.center());
    // Far enough for a drag, but with no tab under the pointer there is no place to drop to, and
    // the order stays.
    MoveHeld(EmptyStripPoint());
    Release(EmptyStripPoint());
    EXPECT_EQ(TabNames(), (QStringList{"a.pas", "bb.pas", "ccc.pas", "dddd.pas"}));

    // With moving switched off a drag does nothing.
    m_tabs->SetTabMoving(false);
    Press(third.center());
    MoveHeld(m_tabs->tabRect(0).center());
    Release(m_tabs->tabRect(0).center());
    EXPECT_EQ(TabNames(), (QStringList{"a.pas", "bb.pas", "ccc.pas", "dddd.pas"}));
}

TEST_F(MdiTabs, HintFollowsTheTabUnderThePointerButNotTheEmptyStrip)
{
    OpenFour();
    Hover(m_tabs->tabRect(1).center());
    EXPECT_EQ(m_tabs->Hint(), QStringLiteral("/docs/bb.pas"));
    EXPECT_EQ(m_tabs->HotIndex(), 1);
    Hover(EmptyStripPoint());
    // Leaving the tabs resets the hot index to -1, while the hint keeps the last tab's text until
    // the pointer reaches another tab.
    EXPECT_EQ(m_tabs->Hint(), QStringLiteral("/docs/bb.pas"));
    EXPECT_EQ(m_tabs->HotIndex(), -1);
    Hover(m_tabs->tabRect(3).center());
    EXPECT_EQ(m_tabs->Hint(), QStringLiteral("/docs/dddd.pas"));

    m_tabs->SetUseChildHints(false);
    Hover(m_tabs->tabRect(0).center());
    // With child hints off, hovering over tab 0 no longer changes the hint, so the text taken from
    // tab 3 is still there.
    EXPECT_EQ(m_tabs->Hint(), QStringLiteral("/docs/dddd.pas"));
}

TEST_F(MdiTabs, ClosingAWindowRemovesItsTabAndTheNextActiveWindowsTabIsSelected)
{
    const auto windows = OpenFour();
    m_area->setActiveSubWindow(windows[1]);
    windows[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TabNames(), (QStringList{"a.pas", "ccc.pas", "dddd.pas"}));
    ASSERT_NE(m_area->activeSubWindow(), nullptr);
    // Which window comes next is the area's choice, so none is named here; the strip just has to
    // show the same one.
    EXPECT_EQ(ActiveTabChild(), m_area->activeSubWindow());

    // The popup's close works on the active tab.
    RunPopupCommand(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_tabs->count(), 2);
    EXPECT_EQ(ActiveTabChild(), m_area->activeSubWindow());
}

TEST_F(MdiTabs, TheFrameNotTheStripChoosesTheNextWindow)
{
    // Closed (freed later, from the loop) or destroyed at once, as at program end.
    for (const bool destroyAtOnce : {false, true}) {
        SCOPED_TRACE(destroyAtOnce ? "destroyed" : "closed");
        SetUp();
        // A frame that goes back to the window active before, unlike the tab's neighbour.
        m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        const auto windows = OpenFour();
        // Activating 3 and then 1 makes window 3 the one the area returns to when window 1 goes.
        // The neighbours of tab 1 are tabs 0 and 2, so a strip that picked a window by itself
        // would be found out.
        m_area->setActiveSubWindow(windows[3]);
        m_area->setActiveSubWindow(windows[1]);
        if (destroyAtOnce) {
            // Destroying the window directly sends no close event, so the strip has to manage with
            // the destruction alone, at a moment when the window is already being torn down.
            delete windows[1];
        } else {
            windows[1]->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Removing the tab must not show its neighbour instead.
        EXPECT_EQ(m_area->activeSubWindow(), windows[3]);
        EXPECT_EQ(ActiveTabChild(), windows[3]);
        TearDown();
    }
}

TEST_F(MdiTabs, ActivatingWindowsByOtherMeansSelectsTheirTabs)
{
    const auto windows = OpenFour();
    m_area->setActiveSubWindow(windows[0]);
    EXPECT_EQ(m_tabs->currentIndex(), 0);
    m_area->activateNextSubWindow();
    // The area decides what next means, so agreement between tab and window is checked here;
    // stepping back afterwards must lead to the first window again.
    EXPECT_EQ(ActiveTabChild(), m_area->activeSubWindow());
    m_area->activatePreviousSubWindow();
    EXPECT_EQ(ActiveTabChild(), windows[0]);
    m_area->tileSubWindows();
    m_area->cascadeSubWindows();
    EXPECT_EQ(ActiveTabChild(), m_area->activeSubWindow());
}

TEST_F(MdiTabs, TheWindowsActivationEventRunsBeforeTheStripHearsOfIt)
{
    TTabedMdiChild* first = Open(QStringLiteral("a.pas"));
    Open(QStringLiteral("b.pas"));
    // Neither a tab index nor the -1 for no tab, so a handler that did not run cannot pass for one
    // that did.
    int tabWhenActivated = -2;
    QObject::connect(first, &TTabedMdiChild::Activated, [&] { tabWhenActivated = m_tabs->currentIndex(); });
    m_area->setActiveSubWindow(first);
    // When the window's own signal runs, the tab of the second window is still current; the strip
    // has moved to tab 0 by the time the activation returns. A handler on Activated therefore must
    // not expect the strip to have followed yet.
    EXPECT_EQ(tabWhenActivated, 1);
    EXPECT_EQ(m_tabs->currentIndex(), 0);
}

TEST_F(MdiTabs, WindowsOutlivingTheStripDoNotCallIntoIt)
{
    TTabedMdiChild* child = Open(QStringLiteral("a.pas"));
    // The strip goes first while its window lives on. Renaming, deactivating and destroying the
    // window would each reach into freed memory if the window still held a link to it. Deleting a
    // child takes it off its parent's list, so the frame does not free it again.
    delete m_tabs;
    m_tabs = nullptr;
    child->SetTabName(QStringLiteral("still.pas"));
    EXPECT_EQ(child->TabName(), QStringLiteral("still.pas"));
    m_area->setActiveSubWindow(nullptr);
    delete child;
}

// The window's own side: writers notify first and may have their value changed.
class Recorder {
public:
    void Changed(TTabedMdiChild* /*sender*/, const QString& oldValue, QString& newValue)
    {
        // Noted before the value is replaced, so the record shows what was asked for, a->veto, and
        // not what ends up stored. Writing to the reference is how a listener changes that value.
        calls << oldValue + QStringLiteral("->") + newValue;
        if (newValue == QStringLiteral("veto")) {
            newValue = QStringLiteral("changed");
        }
    }
    QStringList calls;
};

TEST(TabedMdiChild, WritersNotifyBeforeStoringAndSkipEqualValues)
{
    TTabedMdiChild child;
    Recorder names;
    Recorder hints;
    // Both sides live in one thread, so the call is direct and finishes before the setter goes on;
    // a queued call could not hand the changed value back through the reference.
    QObject::connect(&child, &TTabedMdiChild::OnTabNameChange, &child,
                     [&names](TTabedMdiChild* sender, const QString& oldName, QString& newName) {
                         names.Changed(sender, oldName, newName);
                     });
    QObject::connect(&child, &TTabedMdiChild::OnHintChange, &child,
                     [&hints](TTabedMdiChild* sender, const QString& oldHint, QString& newHint) {
                         hints.Changed(sender, oldHint, newHint);
                     });

    child.SetTabName(QStringLiteral("a"));
    child.SetTabName(QStringLiteral("a"));
    child.SetTabName(QStringLiteral("veto"));
    // Three writes but two calls: the second a equals the stored name and is passed over. The old
    // value in the second call shows that the listener hears of a change before it is stored.
    EXPECT_EQ(names.calls, (QStringList{"->a", "a->veto"}));
    EXPECT_EQ(child.TabName(), QStringLiteral("changed"));

    child.SetHint(QStringLiteral("/x/a"));
    child.SetHint(QStringLiteral("/x/a"));
    child.SetHint(QStringLiteral("veto"));
    EXPECT_EQ(hints.calls, (QStringList{"->/x/a", "/x/a->veto"}));
    EXPECT_EQ(child.Hint(), QStringLiteral("changed"));
    // The status tip has to take the value the listener left behind, not the one passed to the
    // setter.
    EXPECT_EQ(child.statusTip(), QStringLiteral("changed"));
}

TEST_F(MdiTabs, AnAmpersandInANameIsShownAndGivesNoAccessKey)
{
    TTabedMdiChild* named = Open(QStringLiteral("R&D.pas"));
    TTabedMdiChild* renamed = Open(QStringLiteral("x.pas"));
    renamed->SetTabName(QStringLiteral("A&B.pas"));
    ASSERT_EQ(ActiveTabChild(), renamed);
    // Alt with the letter after an ampersand belongs to the menus, never to a tab.
    QTest::keyClick(m_frame.get(), Qt::Key_D, Qt::AltModifier);
    // With the ampersand taken as a marker, Alt+D would have selected the tab of R&D.pas.
    EXPECT_EQ(ActiveTabChild(), renamed);
    // The other tab has to be active first, since Alt+B on a tab already in front would show no
    // effect. This second key press covers a name given after registration.
    named->Activate();
    QTest::keyClick(m_frame.get(), Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(ActiveTabChild(), named);
    // What the strip paints is the name itself.
    QStyleOptionTab option;
    option.text = m_tabs->tabText(0);
    // Measured with mnemonics, a single ampersand is dropped and a doubled one takes the width of
    // one. The widths therefore match only if the tab's text holds the ampersand doubled; left
    // single, it would measure as narrow as RD.pas.
    EXPECT_EQ(QFontMetrics(m_tabs->font()).size(Qt::TextShowMnemonic, option.text).width(),
              QFontMetrics(m_tabs->font()).horizontalAdvance(QStringLiteral("R&D.pas")));
}

} // namespace
