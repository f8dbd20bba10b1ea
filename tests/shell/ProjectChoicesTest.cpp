// The configuration kept per project in Viewer.ini: read back after a restart, newest first, bounded.
#include "shell/ProjectChoices.h"
#include "shell/ViewerSettings.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Choices are written through one settings object and read back through a second one on the same
// file, so the first test checks what was stored and not what was in memory. It fills the list one
// past its limit and then touches an old entry, which shows that the order follows the last use.
// The second test offers entries that must be refused and looks for them in the full list.
TEST(ProjectChoices, KeptPerProjectNewestFirstAndBounded)
{
    const TTempDir dir("choices");
    const std::string file = (dir / "Viewer.ini").string();
    {
        TViewerSettings settings(file);
        TProjectChoices choices(settings);
        // The bound is inclusive, so this stores one project more than fits and P0 is dropped.
        // Remembering P1 again then moves it to the front without dropping anything, and
        // Lazarus.lpi pushes out P2, by then the oldest.
        for (int i = 0; i <= TProjectChoices::kMaxProjects; ++i) {
            choices.Remember("/p/P" + std::to_string(i) + ".dproj", {"Release", "Win" + std::to_string(i)});
        }
        choices.Remember("/p/P1.dproj", {"Debug", ""}); // again: replaced and newest
        choices.Remember("/p/Lazarus.lpi", {"Mein Modus", ""});
    }
    TViewerSettings settings(file);
    const TProjectChoices choices(settings);
    EXPECT_EQ(choices.All().size(), static_cast<std::size_t>(TProjectChoices::kMaxProjects));
    EXPECT_EQ(choices.All().front().first, "/p/Lazarus.lpi");
    EXPECT_EQ(choices.For("/p/Lazarus.lpi").configuration, "Mein Modus");
    EXPECT_EQ(choices.For("/p/P1.dproj").configuration, "Debug");
    EXPECT_EQ(choices.For("/p/P1.dproj").platform, "");
    EXPECT_EQ(choices.For("/p/P50.dproj").platform, "Win50");
    // The oldest two fell off the end.
    EXPECT_TRUE(choices.For("/p/P0.dproj").configuration.empty());
    EXPECT_TRUE(choices.For("/p/P2.dproj").configuration.empty());
    EXPECT_EQ(choices.For("/p/P3.dproj").configuration, "Release");
}

TEST(ProjectChoices, WhatALineCannotHoldIsNotKept)
{
    const TTempDir dir("choices");
    TViewerSettings settings((dir / "Viewer.ini").string());
    TProjectChoices choices(settings);
    const struct {
        const char* name;
        std::string path;
        TProjectChoice choice;
    } cases[] = {
        {"a line break in the path", "/p/a\nb.dproj", {"Debug", ""}},
        {"a blank at the path's end", "/p/a.dproj ", {"Debug", ""}},
        {"an empty path", "", {"Debug", ""}},
        {"a bar in the configuration", "/p/a.dproj", {"De|bug", ""}},
        {"a line break in the platform", "/p/a.dproj", {"Debug", "Win\n32"}},
    };
    for (const auto& c : cases) {
        // The list is shared by all cases, so an entry wrongly kept would fail the later cases
        // too.
        choices.Remember(c.path, c.choice);
        EXPECT_TRUE(choices.All().empty()) << c.name;
    }
    choices.Remember("/p/a|b.dproj", {"Debug", "Win32"}); // a bar in the path is fine: it comes last
    EXPECT_EQ(choices.For("/p/a|b.dproj").platform, "Win32");
}

} // namespace
