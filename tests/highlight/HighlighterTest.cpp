// The highlighter framework: attribute list, attribute writers, hook chain, Enabled, destruction.
#include "highlight/Highlighter.h"

#include "TestHighlighter.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A highlighter whose attributes are given by the test, to exercise the list.
class TListHighlighter : public TTestHighlighter {
public:
    // The list takes ownership and the caller gets a plain pointer. A name already in the list
    // makes this throw.
    THighlighterAttributes* Add(const std::string& name)
    {
        return AddAttribute(std::make_unique<THighlighterAttributes>(name));
    }
    void Bind() { BindAttributeChanges(); }
};

// Records every call it receives, with its own tag, into a shared log.
struct TRecorder {
    // Recorders in a test share one log, so the entries show the order of calls across receivers.
    // The log must outlive them.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    bool throws = false;
    void Handle(TObject* sender)
    {
        // The entry is written before the throw, so a failing handler still shows up in the log.
        log->push_back(tag + (sender == nullptr ? ":none" : ":set"));
        if (throws) {
            throw std::runtime_error("handler failed");
        }
    }
    // Binds the address of this recorder, which must therefore stay in place while it is hooked.
    // Two calls on one recorder give equal events, so a later call can unhook what an earlier one
    // hooked.
    TNotifyEvent Event() { return TNotifyEvent::Of<&TRecorder::Handle>(this); }
};

std::vector<std::string> Names(const TCustomHighlighter& highlighter)
{
    std::vector<std::string> names;
    for (int i = 0; i < highlighter.AttributeCount(); ++i) {
        names.push_back(highlighter.AttributeAt(i)->DisplayName());
    }
    return names;
}

TEST(HighlighterAttributes, ListIsSortedByNameWithoutRegardToCase)
{
    TListHighlighter highlighter; // starts with Comment, Identifier, Number, Space, Symbol
    highlighter.Add("zeta");
    highlighter.Add("Alpha");
    highlighter.Add("beta");
    // A plain byte comparison would put "beta" after "Symbol", because capitals sort before small
    // letters. Ignoring case puts it between "Alpha" and "Comment".
    EXPECT_EQ(Names(highlighter), (std::vector<std::string>{"Alpha", "beta", "Comment", "Identifier", "Number",
                                                            "Space", "Symbol", "zeta"}));
}

TEST(HighlighterAttributes, DuplicateNameIsRefusedAndNotAdded)
{
    for (const std::string name : {"Number", "number", "NUMBER"}) {
        // A fresh highlighter for each spelling, so one attempt cannot influence the next.
        TListHighlighter highlighter;
        const int before = highlighter.AttributeCount();
        try {
            highlighter.Add(name);
            // Reached only if Add did not throw. FAIL leaves the test by returning, so the catch
            // below cannot swallow it.
            FAIL() << name << " was accepted";
        } catch (const EStringListError& error) {
            EXPECT_STREQ(error.what(), "In der Stringliste sind Duplikate nicht erlaubt");
        }
        // The refused attribute must leave no trace: the list is as long as before the exception.
        EXPECT_EQ(highlighter.AttributeCount(), before) << name;
    }
}

TEST(HighlighterAttributes, AttributeAtOutsideTheListIsNone)
{
    TTestHighlighter highlighter;
    const int count = highlighter.AttributeCount();
    // An assertion that stops the test, since the indexes below are chosen around this count: 0 to
    // 4 are valid, while -1 and 5 lie just outside.
    ASSERT_EQ(count, 5);
    for (const int index : {-1000, -1, count, count + 1}) {
        EXPECT_EQ(highlighter.AttributeAt(index), nullptr) << index;
    }
    EXPECT_NE(highlighter.AttributeAt(0), nullptr);
    EXPECT_NE(highlighter.AttributeAt(count - 1), nullptr);
}

TEST(HighlighterAttributes, NewAttributeHasNoColoursAndNoStyle)
{
    THighlighterAttributes attribute("Plain");
    EXPECT_EQ(attribute.DisplayName(), "Plain");
    EXPECT_EQ(attribute.Background(), clNone);
    EXPECT_EQ(attribute.Foreground(), clNone);
    EXPECT_TRUE(attribute.Style().Empty());
}

TEST(HighlighterAttributes, WritersNotifyOnlyWhenTheValueChanges)
{
    std::vector<std::string> log;
    TRecorder recorder{&log, "attr"};
    THighlighterAttributes attribute("A");
    // The handler is set directly on an attribute that belongs to no highlighter, so this tests
    // the writers without the hook chain.
    attribute.OnChange = recorder.Event();

    struct Step {
        const char* what;
        void (*write)(THighlighterAttributes&);
        bool notifies;
    };
    // The order of the rows matters, because one attribute passes through all of them. Each
    // "again" row repeats the value in place: the starting value or the one written by the row
    // before it. Only the four rows that store something new may notify.
    const Step steps[] = {
        {"background none again", [](THighlighterAttributes& a) { a.SetBackground(clNone); }, false},
        {"background blue", [](THighlighterAttributes& a) { a.SetBackground(clBlue); }, true},
        {"background blue again", [](THighlighterAttributes& a) { a.SetBackground(clBlue); }, false},
        {"foreground none again", [](THighlighterAttributes& a) { a.SetForeground(clNone); }, false},
        {"foreground navy", [](THighlighterAttributes& a) { a.SetForeground(clNavy); }, true},
        {"foreground navy again", [](THighlighterAttributes& a) { a.SetForeground(clNavy); }, false},
        {"style empty again", [](THighlighterAttributes& a) { a.SetStyle({}); }, false},
        {"style bold", [](THighlighterAttributes& a) { a.SetStyle({TFontStyle::fsBold}); }, true},
        {"style bold again", [](THighlighterAttributes& a) { a.SetStyle({TFontStyle::fsBold}); }, false},
        {"style bold italic", [](THighlighterAttributes& a) { a.SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic}); }, true},
    };
    for (const Step& step : steps) {
        // Cleared before each write, so the size afterwards is the number of calls made by this
        // step alone.
        log.clear();
        step.write(attribute);
        EXPECT_EQ(log.size(), step.notifies ? 1u : 0u) << step.what;
    }
    EXPECT_EQ(attribute.Background(), clBlue);
    EXPECT_EQ(attribute.Foreground(), clNavy);
    EXPECT_EQ(attribute.Style(), (TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic}));
}

TEST(HighlighterAttributes, WriterWithoutHandlerJustStores)
{
    // OnChange is left empty here, so a writer has to check it before calling.
    THighlighterAttributes attribute("A");
    attribute.SetForeground(clTeal);
    EXPECT_EQ(attribute.Foreground(), clTeal);
}

TEST(HighlighterDefaults, WordBreakCharsIdentifierCharsAndTexts)
{
    TTestHighlighter highlighter;
    const std::string breaks = "!\"'()*+,-./:;=?[\\]^{|}";
    for (int c = 0; c < 256; ++c) {
        // Bytes from 128 up match nothing in the list, and neither does 0, because the string does
        // not contain its terminator.
        const bool expected = breaks.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(highlighter.WordBreakChars().Contains(static_cast<std::uint8_t>(c)), expected) << c;
        // Everything above the space counts as an identifier character, punctuation too. The two
        // sets therefore overlap: '!' is 33 and belongs to both.
        EXPECT_EQ(highlighter.IdentifierChars().Contains(static_cast<std::uint8_t>(c)), c >= 33) << c;
    }
    EXPECT_EQ(TCustomHighlighter::LanguageName(), "<Unknown>");
    EXPECT_EQ(highlighter.DefaultFilter(), "");
    EXPECT_TRUE(highlighter.Enabled());
    // The test highlighter offers no keyword attribute, so callers must be ready for null here as
    // well as for the numbers below.
    EXPECT_EQ(highlighter.DefaultAttribute(daKeyword), nullptr);
    EXPECT_EQ(highlighter.DefaultAttribute(6), nullptr);
    EXPECT_EQ(highlighter.DefaultAttribute(-1), nullptr);
}

// Two receivers of one handler, each hooked once; the log names the receiver and the sender.
class HookPairs : public ::testing::Test {
protected:
    // The body runs after all members are built, so the recorders and the highlighter declared
    // further down are ready to use.
    HookPairs()
    {
        highlighter.HookAttributeChange(a.Event());
        highlighter.HookAttributeChange(b.Event());
    }

    // Declared first because both recorders store its address. The highlighter comes last and so
    // is destroyed while the hooked recorders still exist.
    std::vector<std::string> log;
    TRecorder a{&log, "a"};
    TRecorder b{&log, "b"};
    TTestHighlighter highlighter;
};

TEST_F(HookPairs, CallsPairsInHookOrderWithDuplicatesAndUnhooksEveryCopy)
{
    // The chain is now a, b, a: hooking a pair again adds a second entry instead of being ignored.
    highlighter.HookAttributeChange(a.Event());

    highlighter.HighlightChanged(&highlighter);
    EXPECT_EQ(log, (std::vector<std::string>{"a:set", "b:set", "a:set"}));

    log.clear();
    // One call removes both entries of a, leaving only b. Hooks are not counted, so hooking twice
    // does not need unhooking twice.
    highlighter.UnhookAttributeChange(a.Event());
    highlighter.HighlightChanged(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:none"}));

    log.clear();
    highlighter.UnhookAttributeChange(a.Event()); // not hooked any more: nothing happens
    highlighter.UnhookAttributeChange(b.Event());
    highlighter.HighlightChanged(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(HookPairs, SameHandlerWithAnotherReceiverIsAnotherPair)
{
    // Both recorders use the same method, so the receiver must be part of the comparison;
    // otherwise this would remove b as well.
    highlighter.UnhookAttributeChange(a.Event());
    highlighter.HighlightChanged(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:none"}));
}

TEST(HookChain, AttributeChangeReachesHooksWithTheAttributeAsSender)
{
    TTestHighlighter highlighter;
    std::vector<TObject*> senders;
    struct TSenderLog {
        std::vector<TObject*>* senders;
        void Handle(TObject* sender) { senders->push_back(sender); }
    } sink{&senders};
    highlighter.HookAttributeChange(TNotifyEvent::Of<&TSenderLog::Handle>(&sink));

    // The change travels from the attribute to its highlighter and on to the hooks, with the
    // attribute still as sender.
    highlighter.NumberAttri()->SetForeground(clRed);
    highlighter.NumberAttri()->SetForeground(clRed); // unchanged: no call
    // This counts as a change because the comment attribute of the test highlighter starts with a
    // style that is not empty.
    highlighter.CommentAttri()->SetStyle({});
    EXPECT_EQ(senders, (std::vector<TObject*>{highlighter.NumberAttri(), highlighter.CommentAttri()}));
}

TEST(HookChain, ThrowingHandlerStopsTheRestAndTheValueStaysStored)
{
    std::vector<std::string> log;
    TRecorder first{&log, "first"};
    TRecorder thrower{&log, "thrower", true};
    TRecorder last{&log, "last"};
    TTestHighlighter highlighter;
    highlighter.HookAttributeChange(first.Event());
    highlighter.HookAttributeChange(thrower.Event());
    highlighter.HookAttributeChange(last.Event());

    // The exception passes through the chain and the writer up to the caller. The value was stored
    // before the hooks ran, so it stays, and writing the same colour again would notify nobody.
    EXPECT_THROW(highlighter.NumberAttri()->SetBackground(clSilver), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"first:set", "thrower:set"}));
    EXPECT_EQ(highlighter.NumberAttri()->Background(), clSilver);

    log.clear();
    // The earlier exception left the chain intact: the same two handlers are called again, and
    // last is still not reached.
    EXPECT_THROW(highlighter.SetEnabled(false), std::runtime_error);
    EXPECT_FALSE(highlighter.Enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"first:none", "thrower:none"}));
}

TEST(HookChain, EnabledNotifiesWithoutSenderOnlyOnChange)
{
    std::vector<std::string> log;
    TRecorder recorder{&log, "r"};
    TTestHighlighter highlighter;
    highlighter.HookAttributeChange(recorder.Event());
    // A new highlighter is already enabled, so this changes nothing. Of the four writes only the
    // first false and the final true are reported.
    highlighter.SetEnabled(true);
    EXPECT_TRUE(log.empty());
    highlighter.SetEnabled(false);
    highlighter.SetEnabled(false);
    highlighter.SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r:none", "r:none"}));
}

TEST(HookChain, HandlerMayUnhookItselfWhileTheChainRuns)
{
    TTestHighlighter highlighter;
    struct TOneShot {
        TCustomHighlighter* highlighter;
        int calls = 0;
        void Handle(TObject*)
        {
            ++calls;
            // The event is built anew here, yet it matches the hooked one because it has the same
            // method and receiver. The chain must cope with losing the entry it is just running.
            highlighter->UnhookAttributeChange(TNotifyEvent::Of<&TOneShot::Handle>(this));
        }
    } oneShot{&highlighter};
    highlighter.HookAttributeChange(TNotifyEvent::Of<&TOneShot::Handle>(&oneShot));
    highlighter.HighlightChanged(nullptr);
    highlighter.HighlightChanged(nullptr);
    EXPECT_EQ(oneShot.calls, 1);
}

// Handlers a, b, c, d; while the chain runs, b unhooks some of them (or hooks e).
TEST(HookChain, UnhookingDuringDeliveryNeitherSkipsNorRepeatsTheOthers)
{
    // The first round is the one in which b acts, the second shows the chain it left behind. When
    // b unhooks c, c has not run yet and drops out at once, giving a, b, d. When b unhooks a, a
    // has already run, and c must not be skipped although the entries move up. A newly hooked e
    // waits for the second round.
    struct TCase {
        std::vector<std::string> unhookedByB;
        bool bHooksE;
        std::vector<std::string> firstRound;
        std::vector<std::string> secondRound;
    };
    const TCase cases[] = {
        {{"b"}, false, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {{"a"}, false, {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {{"c"}, false, {"a", "b", "d"}, {"a", "b", "d"}},
        {{"a", "b"}, false, {"a", "b", "c", "d"}, {"c", "d"}},
        {{"b", "d"}, false, {"a", "b", "c"}, {"a", "c"}},
        {{}, true, {"a", "b", "c", "d"}, {"a", "b", "c", "d", "e"}},
    };
    struct TActor {
        std::vector<std::string>* log = nullptr;
        std::string tag;
        // Set for b only. The others have nothing to hook or unhook, so they do not use this null
        // pointer.
        TCustomHighlighter* highlighter = nullptr;
        std::vector<TNotifyEvent> toUnhook;
        TNotifyEvent toHook;
        void Handle(TObject*)
        {
            log->push_back(tag);
            // Emptying the member before the loop makes the unhooking happen once, so in the
            // second round b only logs.
            for (const TNotifyEvent& event : std::exchange(toUnhook, {})) {
                highlighter->UnhookAttributeChange(event);
            }
            // An empty event tests as false, meaning that there is nothing to hook.
            if (toHook) {
                highlighter->HookAttributeChange(toHook);
            }
        }
        TNotifyEvent Event() { return TNotifyEvent::Of<&TActor::Handle>(this); }
    };
    for (const TCase& c : cases) {
        std::vector<std::string> log;
        TTestHighlighter highlighter;
        // Five actors for a to e, but only the first four are hooked below; e joins only in the
        // case where b hooks it.
        TActor actors[5];
        for (int i = 0; i < 5; ++i) {
            actors[i].log = &log;
            actors[i].tag = std::string(1, static_cast<char>('a' + i));
        }
        for (int i = 0; i < 4; ++i) {
            highlighter.HookAttributeChange(actors[i].Event());
        }
        TActor& b = actors[1];
        b.highlighter = &highlighter;
        for (const std::string& tag : c.unhookedByB) {
            // Turns a tag back into an index: "c" gives 2, which is the actor that was given the
            // tag c above.
            b.toUnhook.push_back(actors[tag[0] - 'a'].Event());
        }
        if (c.bHooksE) {
            b.toHook = actors[4].Event();
        }

        highlighter.HighlightChanged(nullptr);
        // The loop variable refers into the array, so the pointer difference is the index of the
        // case.
        EXPECT_EQ(log, c.firstRound) << "case " << (&c - cases);
        log.clear();
        // Without this b would hook e once more during the second round.
        b.toHook = {};
        highlighter.HighlightChanged(nullptr);
        EXPECT_EQ(log, c.secondRound) << "case " << (&c - cases);
    }
}

TEST(HighlighterDestruction, ToldWatchersFirstWhileTheAttributesStillExist)
{
    auto highlighter = std::make_unique<TTestHighlighter>();
    struct TWatcher {
        // Stays -1 if the watcher is not called, which differs from a highlighter seen with an
        // empty list.
        int attributesSeen = -1;
        void Freed(TObject* sender)
        {
            // The cast succeeds only while the highlighter part of the object still exists. A
            // notification sent later, from the destructor of a base class, would give null here
            // and the next line would crash.
            const auto* dying = dynamic_cast<TCustomHighlighter*>(sender);
            attributesSeen = dying->AttributeCount();
        }
    } watcher;
    highlighter->FreeNotification(TNotifyEvent::Of<&TWatcher::Freed>(&watcher));
    highlighter.reset();
    EXPECT_EQ(watcher.attributesSeen, 5);
}

} // namespace
