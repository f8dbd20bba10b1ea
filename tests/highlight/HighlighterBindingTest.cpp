// Binding a highlighter to lines: scans, hooks, unbinding and destruction while bound.
#include "highlight/HighlighterBinding.h"

#include "TestHighlighter.h"
#include "documents/LineList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// StartLine runs once for each line a scan visits, so starts tells how many lines were scanned,
// and resetting it to 0 measures a single later step.
class TCountingHighlighter : public TTestHighlighter {
public:
    void StartLine(std::string_view line, int lineIndex) override
    {
        ++starts;
        TTestHighlighter::StartLine(line, lineIndex);
    }
    // A setting that changes how lines scan, reported with the highlighter as sender.
    void ScanningSettingChanged() { HighlightChanged(this); }
    int starts = 0;
};

// Stands in for the view: records the senders of the change handler.
struct TFakeView {
    // The senders are kept in call order and compared only as pointers, so an entry may outlive
    // the object it names.
    std::vector<TObject*> senders;
    void Changed(TObject* sender) { senders.push_back(sender); }
    // The event holds the address of this view, so the view must outlive the binding that gets it.
    TNotifyEvent Event() { return TNotifyEvent::Of<&TFakeView::Changed>(this); }
};

// Member order matters: binding is built from lines and view, so it comes last and is destroyed
// first. A highlighter made inside a test body dies earlier still, while the binding is alive.
class Binding : public ::testing::Test {
protected:
    Binding() { lines.LoadFromBytes("a\n{b\nc}\nd"); }
    TLineList lines;
    TFakeView view;
    THighlighterBinding binding{lines, view.Event()};
};

TEST_F(Binding, BindingScansEveryLineAndReportsTheHighlighter)
{
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    EXPECT_EQ(binding.Highlighter(), &h);
    EXPECT_EQ(h.starts, 4);
    EXPECT_EQ(lines.RangeState(1), 1);
    EXPECT_EQ(lines.RangeState(3), 0);
    // The view hears once for the whole bind, not once for each scanned line.
    EXPECT_EQ(view.senders, (std::vector<TObject*>{&h}));
}

TEST_F(Binding, BindingTheBoundHighlighterAgainDoesNothing)
{
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    binding.SetHighlighter(&h);
    EXPECT_EQ(h.starts, 4);
    EXPECT_EQ(view.senders.size(), 1u);
}

// Binding with zero lines still reports the highlighter to the view, although there is nothing to
// scan.
TEST_F(Binding, BindingToNoLinesScansNothing)
{
    TLineList empty;
    TFakeView emptyView;
    THighlighterBinding emptyBinding(empty, emptyView.Event());
    TCountingHighlighter h;
    emptyBinding.SetHighlighter(&h);
    EXPECT_EQ(h.starts, 0);
    EXPECT_EQ(emptyView.senders, (std::vector<TObject*>{&h}));
}

TEST_F(Binding, ColourStyleAndEnabledChangesRepaintWithoutScan)
{
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    h.starts = 0;
    view.senders.clear();
    lines.SetRangeState(2, 42); // would be repaired by any scan

    h.NumberAttri()->SetBackground(clSilver);
    h.NumberAttri()->SetBackground(clSilver); // unchanged: nothing at all
    h.SetEnabled(false);
    h.SetEnabled(true);
    EXPECT_EQ(h.starts, 0);
    EXPECT_EQ(lines.RangeState(2), 42);
    // Four writes give three entries: the attribute for the one real colour change, then a null
    // sender for each flip of Enabled. Neither kind of sender starts a scan; the next test sends
    // the highlighter itself, which does.
    EXPECT_EQ(view.senders, (std::vector<TObject*>{h.NumberAttri(), nullptr, nullptr}));
}

TEST_F(Binding, ScanningSettingChangeRescansEverything)
{
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    h.starts = 0;
    lines.SetRangeState(2, 42);
    h.ScanningSettingChanged();
    EXPECT_EQ(h.starts, 4);
    EXPECT_EQ(lines.RangeState(2), 0);
}

TEST_F(Binding, SwitchingHighlightersUnhooksTheOldOne)
{
    TCountingHighlighter first;
    TCountingHighlighter second;
    binding.SetHighlighter(&first);
    binding.SetHighlighter(&second);
    // Drops the two entries made by binding, so that what follows comes from the Enabled changes
    // alone.
    view.senders.clear();
    first.SetEnabled(false);
    EXPECT_TRUE(view.senders.empty());
    second.SetEnabled(false);
    EXPECT_EQ(view.senders.size(), 1u);
}

TEST_F(Binding, UnbindingReportsNoSenderAndStopsListening)
{
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    binding.SetHighlighter(nullptr);
    EXPECT_EQ(binding.Highlighter(), nullptr);
    // The first entry comes from binding and the null one from unbinding. The count staying at 2
    // below shows that h is no longer hooked.
    EXPECT_EQ(view.senders, (std::vector<TObject*>{&h, nullptr}));
    h.SetEnabled(false);
    EXPECT_EQ(view.senders.size(), 2u);
}

TEST_F(Binding, DestroyingTheBoundHighlighterUnbindsIt)
{
    auto h = std::make_unique<TCountingHighlighter>();
    binding.SetHighlighter(h.get());
    // The binding must drop its pointer during this call. The view then gets a null sender, just
    // as after an explicit unbind.
    h.reset();
    EXPECT_EQ(binding.Highlighter(), nullptr);
    EXPECT_EQ(view.senders.back(), nullptr);
    binding.RescanAll(); // nothing bound: must not touch the freed highlighter
    // With no highlighter bound the result is -1 instead of a line index.
    EXPECT_EQ(binding.RescanFrom(0), -1);
}

TEST_F(Binding, DestroyingAnUnboundHighlighterLeavesTheBindingAlone)
{
    TCountingHighlighter bound;
    binding.SetHighlighter(&bound);
    {
        // This one was bound for a while and then replaced, so its destruction at the end of the
        // block must not clear the pointer to the current highlighter.
        TCountingHighlighter other;
        binding.SetHighlighter(&other);
        binding.SetHighlighter(&bound);
    }
    EXPECT_EQ(binding.Highlighter(), &bound);
}

TEST_F(Binding, GoingAwayUnbindsSilentlyAndFreesWhatItAdopted)
{
    struct TFreeWatch {
        int freed = 0;
        void Freed(TObject* /*sender*/) { ++freed; }
    };
    // First the adopted highlighter is the bound one, then it is merely owned while outside is
    // bound. The binding must free it once in both cases.
    for (const bool bindAdopted : {true, false}) {
        TCountingHighlighter outside;
        TFreeWatch watch;
        TFakeView dyingView;
        {
            THighlighterBinding dying(lines, dyingView.Event());
            // Ownership moves to the binding; the returned pointer is good only until dying is
            // destroyed at the end of the block.
            TCountingHighlighter* adopted = dying.Adopt(std::make_unique<TCountingHighlighter>());
            adopted->FreeNotification(TNotifyEvent::Of<&TFreeWatch::Freed>(&watch));
            dying.SetHighlighter(bindAdopted ? adopted : &outside);
        }
        EXPECT_EQ(watch.freed, 1) << bindAdopted;
        // The single entry is from SetHighlighter. Unlike an explicit unbind, destroying the
        // binding adds no null sender.
        EXPECT_EQ(dyingView.senders.size(), 1u) << "only the binding itself reached the view";
        outside.SetEnabled(false); // the binding is gone and must not be called
    }
}

TEST_F(Binding, RescanFromRepairsOnlyWhatChanged)
{
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    h.starts = 0;
    EXPECT_EQ(binding.RescanFrom(2), 2);
    EXPECT_EQ(h.starts, 1);
}

} // namespace

namespace {

// Enough lines that the binding leaves the scan to slices, with ranges that span
// lines so that a state taken from the wrong line shows.
std::string LargeDocument()
{
    std::string text;
    for (int i = 0; i < 30000; ++i) {
        text += (i % 7 == 0) ? "{open\n" : (i % 11 == 0) ? "close}\n" : "x\n";
    }
    return text;
}

std::vector<std::int32_t> StatesOf(const TLineList& lines)
{
    std::vector<std::int32_t> states;
    for (int i = 0; i < lines.Count(); ++i) {
        states.push_back(lines.RangeState(i));
    }
    return states;
}

// The reference result: slices are not switched on here, so even a large document is scanned
// completely inside SetHighlighter. The states are copied out before the locals are destroyed.
std::vector<std::int32_t> FullScan(const std::string& text)
{
    TLineList lines;
    lines.LoadFromBytes(text);
    TFakeView view;
    THighlighterBinding binding(lines, view.Event());
    TTestHighlighter h;
    binding.SetHighlighter(&h);
    EXPECT_FALSE(binding.ScanPending());
    return StatesOf(lines);
}

TEST(BindingInSlices, OnDemandAndIdleSlicesGiveTheFullScansStates)
{
    const std::string text = LargeDocument();
    TLineList lines;
    lines.LoadFromBytes(text);
    TFakeView view;
    THighlighterBinding binding(lines, view.Event());
    // Must come before SetHighlighter, because binding is what either scans or leaves the work to
    // slices.
    binding.SetScanInSlices(true);
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    EXPECT_EQ(h.starts, 0) << "binding only starts the scan";
    EXPECT_TRUE(binding.ScanPending());
    EXPECT_EQ(view.senders, (std::vector<TObject*>{&h}));

    // Drawing far down first: the scan runs up to there, no further.
    binding.ScanThrough(20000);
    EXPECT_EQ(binding.ScannedLines(), 20001);
    EXPECT_EQ(lines.RangeState(20001), kNotScanned);
    // The deadline has already passed at each call, so the loop ends only if a call makes progress
    // even without time left. True means that no scan work remains.
    while (!binding.ScanUntil(TIncrementalRangeScan::TClock::now())) {
    }
    EXPECT_EQ(binding.ScannedLines(), lines.Count());
    EXPECT_EQ(h.starts, lines.Count()) << "every line scanned exactly once";
    EXPECT_EQ(StatesOf(lines), FullScan(text));
}

TEST(BindingInSlices, ScanningChangeRestartsAndUnbindingStops)
{
    TLineList lines;
    lines.LoadFromBytes(LargeDocument());
    TFakeView view;
    THighlighterBinding binding(lines, view.Event());
    binding.SetScanInSlices(true);
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    binding.ScanThrough(5000);
    h.ScanningSettingChanged();
    // The 5001 lines already done no longer count, since the setting may change the state of each
    // of them.
    EXPECT_EQ(binding.ScannedLines(), 0);
    EXPECT_TRUE(binding.ScanPending());

    binding.SetHighlighter(nullptr);
    EXPECT_FALSE(binding.ScanPending());
    const int starts = h.starts;
    binding.ScanThrough(lines.Count() - 1);
    // With nothing bound there is no work left, so the answer is true at once and a caller's idle
    // loop would end.
    EXPECT_TRUE(binding.ScanUntil(TIncrementalRangeScan::TClock::now()));
    EXPECT_EQ(h.starts, starts) << "an unbound highlighter is not asked to scan";
}

TEST(BindingInSlices, SmallDocumentsAreScannedAtOnce)
{
    TLineList lines;
    lines.LoadFromBytes("a\n{b\nc}\nd");
    TFakeView view;
    THighlighterBinding binding(lines, view.Event());
    binding.SetScanInSlices(true);
    TCountingHighlighter h;
    binding.SetHighlighter(&h);
    // Four lines are too few to be left to slices, so the scan is complete when SetHighlighter
    // returns, even in slice mode.
    EXPECT_FALSE(binding.ScanPending());
    EXPECT_EQ(h.starts, 4);
    EXPECT_EQ(lines.RangeState(1), 1);
}

} // namespace
