// Every component class: whoever watches its destruction still sees the whole object during the notice.
#include "TestHighlighter.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"
#include "search/TextSearch.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Uses the component through its virtual operations, as a watcher may.
int UseWhole(TCustomHighlighter& highlighter)
{
    highlighter.ResetRangeState();
    highlighter.StartLine("x := 1; { y }", 0);
    highlighter.SkipToLineEnd();
    return highlighter.DefaultAttribute(daComment) != nullptr ? highlighter.AttributeCount() : -1;
}

int UseWhole(TTextSearchCustom& search)
{
    search.AssignPattern("b");
    return search.FindInLine("abcb");
}

template <typename T>
struct TWatcher {
    int seen = -1;
    void Freed(TObject* sender)
    {
        auto* whole = dynamic_cast<T*>(sender);
        seen = whole != nullptr ? UseWhole(*whole) : -2;
    }
};

template <typename T>
class ComponentDestruction : public ::testing::Test {};

using TComponentClasses = ::testing::Types<TPasHighlighter, TDfmHighlighter, TTestHighlighter, TTextSearch>;
TYPED_TEST_SUITE(ComponentDestruction, TComponentClasses);

TYPED_TEST(ComponentDestruction, WatchersSeeTheWholeObjectWhenItsOwnerFreesIt)
{
    // Owners hold components by their own class or by a base class; both must announce in time.
    for (const bool heldByBase : {false, true}) {
        auto component = std::make_unique<TypeParam>();
        const int expected = UseWhole(*component);
        TWatcher<TypeParam> watcher;
        component->FreeNotification(TNotifyEvent::Of<&TWatcher<TypeParam>::Freed>(&watcher));
        if (heldByBase) {
            std::unique_ptr<TComponent> owner(component.release());
            owner.reset();
        } else {
            component.reset();
        }
        EXPECT_EQ(watcher.seen, expected) << "held by base: " << heldByBase;
    }
}

} // namespace
