// Saves a picture of a view with the test highlighter when QUELLORA_SHOTS names a folder; a look for people, not an assertion.
#include "view/TextView.h"

#include "highlight/TestHighlighter.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(ViewShot, GutterActiveLineSelectionWrapAndRightEdge)
{
    const QByteArray folder = qgetenv("QUELLORA_SHOTS");
    // An unset variable and an empty one both read as an empty array, so either skips the test.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set QUELLORA_SHOTS to a folder to save the picture";
    }
    TTextView view;
    view.resize(900, 420);
    view.SetActiveLineColor(0x00E1FFFF);
    view.SetShowLineNumbers(true);
    view.SetGutterGradient(true);
    view.SetReadOnly(true);
    auto text = std::string("program Demo; { a comment\r\n  that spans } lines\r\n\tx := 42 + y1;\r\n"
                            "a very long line that has to wrap because it is longer than the view is wide, with words 1234 5678 and more words "
                            "until it really wraps at least twice over the right edge marker of the view\r\n"
                            "tab\tstops\tat\teight\r\nnul here:");
    // Appended on its own because a string literal added with += ends at its first NUL.
    text.push_back('\0');
    text += "after the nul\r\n\xC4\xD6\xDC \xE4\xF6\xFC \xDF \x80 \xA9\r\nend.\r\n{ open comment\r\n  still open\r\n";
    // The bytes go straight into the view's lines; LinesReplaced follows before the highlighter,
    // the wrap and the positions are set.
    view.Lines().LoadFromBytes(text);
    view.LinesReplaced();
    view.SetHighlighter(view.AdoptHighlighter(std::make_unique<TTestHighlighter>()));
    view.SetWordWrap(true);
    view.SetCaretXY({5, 3});
    view.SetSelection({10, 2}, {8, 3});
    view.show();
    view.grab().save(QString::fromLocal8Bit(folder) + "/view-test-highlighter.png");
}

} // namespace
