// A large document paints before its range scan ends, and paints exactly as after a scan at once.
#include "ShownView.h"

#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Comments that open and close over many lines, so that a line drawn from a
// wrong start state comes out in the wrong colour and style.
std::string CommentedDocument()
{
    std::string text;
    for (int i = 0; i < 60000; ++i) {
        if (i % 13 == 0) {
            text += "code {comment starts " + std::to_string(i) + "\n";
        } else if (i % 29 == 0) {
            text += "still comment} code again 42\n";
        } else {
            text += "word " + std::to_string(i) + " + x\n";
        }
    }
    return text;
}

TEST(TextViewScan, PaintsBeforeTheScanEndsAndExactlyAsAfterIt)
{
    const std::string text = CommentedDocument();
    TShownView sliced(text);
    TShownView atOnce(text);
    atOnce.view.FinishScan();
    ASSERT_FALSE(atOnce.view.ScanPending());
    ASSERT_TRUE(sliced.view.ScanPending()) << "binding a large document leaves the scan to idle time";

    for (const int top : {1, 30000}) {
        const QImage expected = atOnce.At(top);
        EXPECT_EQ(sliced.At(top), expected) << "top line " << top;
    }
    EXPECT_TRUE(sliced.view.ScanPending()) << "painting scans only as far as the screen";
    // The end of the document, then back above where the scan has been.
    for (const int top : {59990, 12}) {
        const QImage expected = atOnce.At(top);
        EXPECT_EQ(sliced.At(top), expected) << "top line " << top;
    }
}

TEST(TextViewScan, IdleSlicesFinishTheScanAndReportProgress)
{
    const std::string text = CommentedDocument();
    TShownView sliced(text);
    TShownView atOnce(text);
    atOnce.view.FinishScan();
    QSignalSpy progress(&sliced.view, &TTextView::ScanProgress);
    while (sliced.view.ScanPending()) {
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(progress.isEmpty());
    int last = 0;
    for (const QList<QVariant>& report : progress) {
        EXPECT_GE(report.at(0).toInt(), last);
        EXPECT_EQ(report.at(1).toInt(), 60001);
        last = report.at(0).toInt();
    }
    EXPECT_EQ(last, 60001);
    const TLineList& a = sliced.view.Lines();
    const TLineList& b = atOnce.view.Lines();
    for (int i = 0; i < a.Count(); ++i) {
        ASSERT_EQ(a.RangeState(i), b.RangeState(i)) << "line " << i;
    }
}

TEST(TextViewScan, ClosingTheViewStopsItsScan)
{
    auto view = std::make_unique<TShownView>(CommentedDocument());
    ASSERT_TRUE(view->view.ScanPending());
    QCoreApplication::processEvents();
    view.reset();
    // The scan's timer went with the view: further events find nothing to run.
    QCoreApplication::processEvents();
}

} // namespace
