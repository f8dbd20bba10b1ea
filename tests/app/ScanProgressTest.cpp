// The status bar's scan progress: shown while a large document's scan runs, gone when it ends or the view goes.
#include "app/ScanProgress.h"

#include "highlight/TestHighlighter.h"
#include "view/TextView.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Follows the progress display through a scan that runs in slices from the event loop: hidden at
// first, shown after a slice has been reported, hidden when the scan ends or its view is
// destroyed. The tests use 100000 lines so that one pass of the event loop cannot finish the scan,
// and they assert that it is still pending before they look at the display.
std::unique_ptr<TTextView> LargeView()
{
    auto view = std::make_unique<TTextView>();
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "line {" + std::to_string(i) + "}\n";
    }
    TLineList lines;
    lines.LoadFromBytes(text);
    view->SetDocument(std::move(lines));
    view->SetHighlighter(view->AdoptHighlighter(std::make_unique<TTestHighlighter>()));
    return view;
}

TEST(ScanProgress, FollowsTheScanAndHidesWhenItEnds)
{
    QWidget bar;
    // Owned by bar and deleted with it. The delay of 0 lets the display appear with the first
    // report, so the test needs no waiting.
    auto* progress = new TScanProgress(&bar, 0);
    bar.show();
    auto view = LargeView();
    ASSERT_TRUE(view->ScanPending());
    progress->Watch(view.get(), QStringLiteral("big.pas"));
    EXPECT_FALSE(progress->isVisible()) << "nothing shown before the first report";

    QCoreApplication::processEvents();
    ASSERT_TRUE(view->ScanPending()) << "one slice does not finish this document";
    EXPECT_TRUE(progress->isVisible());
    const int value = progress->findChild<QProgressBar*>()->value();
    // Strictly between the ends: the scan has made progress but is not done.
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 1000);

    while (view->ScanPending()) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(progress->isVisible());
}

TEST(ScanProgress, HidesWhenTheViewGoesAndIgnoresFinishedScans)
{
    QWidget bar;
    auto* progress = new TScanProgress(&bar, 0);
    bar.show();
    auto view = LargeView();
    progress->Watch(view.get(), QStringLiteral("big.pas"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(progress->isVisible());
    // The view is destroyed in the middle of its scan, so no end of the scan is ever reported; its
    // going alone has to hide the display.
    view.reset();
    EXPECT_FALSE(progress->isVisible());

    // An empty view has nothing left to scan, so watching it must not bring the display back.
    TTextView small;
    progress->Watch(&small, QStringLiteral("small.pas"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(progress->isVisible());
}

TEST(ScanProgress, ShortScansStayHidden)
{
    QWidget bar;
    auto* progress = new TScanProgress(&bar); // the real delay
    bar.show();
    auto view = LargeView();
    progress->Watch(view.get(), QStringLiteral("big.pas"));
    // Completes the scan before the event loop runs again, and so before the delay can pass.
    view->FinishScan();
    EXPECT_FALSE(progress->isVisible());
}

} // namespace
