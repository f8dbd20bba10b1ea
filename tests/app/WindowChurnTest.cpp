// Many windows opened and closed while the background work of every part runs: loads, the
// „Struktur“ panel's reads and a search in files. Nothing may hang, crash or leak.
#include "app/Main.h"
#include "app/SearchResultsModel.h"
#include "app/SearchResultsPanel.h"
#include "app/StructurePanel.h"
#include "shell/ChildWin.h"
#include "shell/LoadTuning.h"

#include "MainFormFixture.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A unit with nested routines and a class, so that each read has real work to do.
std::string Unit(int number)
{
    const std::string name = "Churn" + std::to_string(number);
    std::string text = "unit " + name + ";\ninterface\ntype\n  T" + name +
                       " = class\n  public\n    procedure Run;\n  end;\nimplementation\n";
    for (int i = 0; i < 40; ++i) {
        text += "procedure Outer" + std::to_string(i) + ";\n  procedure Inner;\n  begin\n    Outer" +
                std::to_string(i) + ";\n  end;\nbegin\n  Inner;\nend;\n";
    }
    text += "procedure T" + name + ".Run;\nbegin\nend;\nend.\n";
    return text;
}

class WindowChurn : public TMainFormFixture {
protected:
    void BeforeCreate() override { UseOwnConfigFolder(); }

    void SearchAgain()
    {
        TFolderGrepOptions options;
        options.query.pattern = "Inner";
        m_form->SearchResultsPanel()->Start(std::move(options), Path("units"), {});
    }
};

TEST_F(WindowChurn, TwoHundredWindowsComeAndGoWhileTheStructureFollowsAndASearchRuns)
{
    constexpr int kWindows = 200;
    std::filesystem::create_directories(m_dir / "units");
    QStringList paths;
    for (int i = 0; i < kWindows; ++i) {
        paths << Write("units/Churn" + std::to_string(i) + ".pas", Unit(i));
    }
    // Every file loads in the background, so closing a window stops a load under way.
    TLoadTuning tuning;
    tuning.backgroundFromBytes = 1;
    m_form->SetLoadTuning(tuning, 0);
    QApplication::setActiveWindow(m_form.get());
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(m_form->StructurePanel()->Dock()->isVisible());

    QSignalSpy outlines(m_form->StructurePanel(), &TStructurePanel::OutlineShown);
    SearchAgain();
    int searches = 1;
    for (int i = 0; i < kWindows; ++i) {
        m_form->OpenDocuments({paths[i]});
        // Let some loads and reads finish and leave others under way.
        if (i % 3 == 0) {
            QApplication::processEvents();
        }
        // Close every other window soon after it opened, the active one or an older one.
        if (i % 2 == 1) {
            const QList<QMdiSubWindow*> windows = m_form->MdiChildren();
            QMdiSubWindow* const victim = i % 4 == 1 ? m_form->MdiArea()->activeSubWindow() : windows.front();
            ASSERT_NE(victim, nullptr);
            victim->close();
        }
        if (!m_form->SearchResultsPanel()->Running()) {
            SearchAgain();
            ++searches;
        }
    }
    EXPECT_EQ(m_form->MdiChildCount(), kWindows / 2);
    EXPECT_GE(searches, 1);
    EXPECT_GT(outlines.count(), 0) << "the panel followed some of the windows";

    m_form->WindowCloseAll()->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(m_form->MdiChildCount(), 0);
    EXPECT_EQ(m_form->ActiveMdiChild(), nullptr);

    // The last search still ends with every file counted.
    SearchAgain();
    while (m_form->SearchResultsPanel()->Running()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(m_form->SearchResultsPanel()->Model()->FileCount(), kWindows) << m_form->SearchResultsPanel()->SummaryLabel()->toolTip().toStdString();
}

} // namespace
