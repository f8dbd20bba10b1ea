// Side panels: placed by the main window, shown and hidden from "Ansicht", their state kept for the next run.
#include "app/Main.h"
#include "app/PanelDocks.h"
#include "shell/ViewerSettings.h"

#include "MainFormFixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PanelDocks : public TMainFormFixture {
protected:
    void BeforeCreate() override { UseOwnConfigFolder(); }

    QDockWidget* AddProbe()
    {
        auto* panel = new QDockWidget(QStringLiteral("Probe"), m_form.get());
        panel->setObjectName(QStringLiteral("ProbePanel"));
        m_form->PanelDocks()->AddPanel(panel, Qt::RightDockWidgetArea);
        return panel;
    }

    void Restart()
    {
        m_form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form = std::make_unique<TMainForm>();
        m_form->show();
        QApplication::processEvents();
    }
};

TEST_F(PanelDocks, APanelIsDockedAndItsEntryEndsTheViewMenu)
{
    QDockWidget* panel = AddProbe();
    EXPECT_EQ(m_form->dockWidgetArea(panel), Qt::RightDockWidgetArea);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(m_form->ViewMenu()->actions().constLast(), panel->toggleViewAction());

    // The last entry, reached from the first one upwards.
    QApplication::setActiveWindow(m_form.get());
    QTest::keyClick(m_form.get(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_EQ(menu, m_form->ViewMenu());
    QTest::keyClick(menu, Qt::Key_Up);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PanelDocks, AHiddenPanelStaysHiddenInTheNextRun)
{
    AddProbe()->toggleViewAction()->trigger();
    Restart();
    QDockWidget* panel = AddProbe();
    EXPECT_FALSE(panel->isVisible());
    panel->toggleViewAction()->trigger();
    Restart();
    EXPECT_TRUE(AddProbe()->isVisible());
}

// The main window always has a panel now, so the seam is checked on a bare window.
TEST_F(PanelDocks, WithoutPanelsNothingIsWritten)
{
    const std::string fileName = (m_dir / "Bare.ini").string();
    QMainWindow window;
    QMenu viewMenu;
    TViewerSettings settings(fileName);
    TPanelDocks docks(&window, &viewMenu);
    docks.Restore(&settings);
    docks.Save();
    EXPECT_FALSE(std::filesystem::exists(fileName));
}

} // namespace
