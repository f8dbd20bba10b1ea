// Back and forward through go-to jumps: what a jump drops, where coming back lands, closed files.
#include "code/JumpHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TJumpPlace At(const std::string& path, int line, int column = 0) { return {path, TCodePos{line, column}}; }

// "path:line" for each place, the reader's one in brackets.
std::string Shown(const TJumpHistory& history)
{
    std::string text;
    for (std::size_t i = 0; i < history.Places().size(); ++i) {
        const TJumpPlace& p = history.Places()[i];
        const std::string place = p.path + ":" + std::to_string(p.pos.line);
        text += (text.empty() ? "" : " ") + (i == history.Current() ? "[" + place + "]" : place);
    }
    return text;
}

TEST(JumpHistory, BackAndForwardWalkTheJumpsAndKeepWhereTheReaderLeft)
{
    TJumpHistory history;
    EXPECT_FALSE(history.Back(At("a", 1)));
    history.Record(At("a", 1), At("b", 5));
    history.Record(At("b", 7), At("c", 2)); // moved from b:5 to b:7 before jumping on
    EXPECT_EQ(Shown(history), "a:1 b:7 [c:2]");

    EXPECT_EQ(history.Back(At("c", 9)), At("b", 7));
    EXPECT_EQ(history.Back(At("b", 8)), At("a", 1));
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.Back(At("a", 1)));
    EXPECT_EQ(history.Forward(At("a", 3)), At("b", 8));
    EXPECT_EQ(history.Forward(At("b", 8)), At("c", 9));
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(Shown(history), "a:3 b:8 [c:9]");
}

TEST(JumpHistory, AJumpDropsWhatLayAhead)
{
    TJumpHistory history;
    history.Record(At("a", 1), At("b", 5));
    history.Record(At("b", 5), At("c", 2));
    ASSERT_TRUE(history.Back(At("c", 2)));
    history.Record(At("b", 6), At("d", 4));
    EXPECT_EQ(Shown(history), "a:1 b:6 [d:4]");
    EXPECT_FALSE(history.CanGoForward());
}

TEST(JumpHistory, AJumpFromAnotherFileKeepsTheLastPlace)
{
    // The reader went to window e by hand after the first jump.
    TJumpHistory history;
    history.Record(At("a", 1), At("b", 5));
    history.Record(At("e", 3), At("a", 9));
    EXPECT_EQ(Shown(history), "a:1 b:5 e:3 [a:9]");
}

TEST(JumpHistory, AJumpInPlaceAddsNothing)
{
    TJumpHistory history;
    history.Record(At("a", 1), At("a", 1));
    EXPECT_EQ(Shown(history), "[a:1]");
    EXPECT_FALSE(history.CanGoBack());
}

TEST(JumpHistory, TheOldestPlacesGoPastTheCapacity)
{
    TJumpHistory history(3);
    history.Record(At("a", 1), At("b", 1));
    history.Record(At("b", 1), At("c", 1));
    history.Record(At("c", 1), At("d", 1));
    EXPECT_EQ(Shown(history), "b:1 c:1 [d:1]");
}

TEST(JumpHistory, PlacesThatCannotBeShownAreSkippedAndTakenOut)
{
    // x is a file that was closed and removed from disk.
    const auto usable = [](const TJumpPlace& place) { return place.path != "x"; };
    struct TCase {
        const char* name;
        bool back;
        int steps;        // walked with nothing turned down first
        const char* want; // the history after one more step that meets x
        const char* landed;
    };
    const std::vector<TCase> cases = {
        {"back over one", true, 0, "x:1 a:1 [b:1] c:1", "b"},
        {"back over the first, to nothing", true, 3, "[a:1] b:1 x:2 c:1", "none"},
        {"forward over one", false, 2, "x:1 a:1 b:1 [c:1]", "c"},
    };
    for (const TCase& c : cases) {
        TJumpHistory history;
        history.Record(At("x", 1), At("a", 1));
        history.Record(At("a", 1), At("b", 1));
        history.Record(At("b", 1), At("x", 2));
        history.Record(At("x", 2), At("c", 1));
        // x:1 a:1 b:1 x:2 [c:1]
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(history.Back(history.Places()[history.Current()])) << c.name;
        }
        const TJumpPlace here = history.Places()[history.Current()];
        const auto landed = c.back ? history.Back(here, usable) : history.Forward(here, usable);
        EXPECT_EQ(landed ? landed->path : "none", c.landed) << c.name;
        EXPECT_EQ(Shown(history), c.want) << c.name;
    }
}

} // namespace
