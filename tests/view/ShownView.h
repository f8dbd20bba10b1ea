// A shown view of a text under the test highlighter, for comparing a view that prepares
// itself on idle time with one prepared at once.
#pragma once

#include "view/TextView.h"

#include "highlight/TestHighlighter.h"

#include <QImage>
#include <QScrollBar>

#include <memory>
#include <string>

struct TShownView {
    explicit TShownView(const std::string& text, bool wordWrap = false)
    {
        view.resize(500, 300);
        view.show();
        TLineList lines;
        lines.LoadFromBytes(text);
        view.SetDocument(std::move(lines));
        view.SetHighlighter(view.AdoptHighlighter(std::make_unique<TTestHighlighter>()));
        if (wordWrap) {
            view.SetWordWrap(true);
            view.setFocus();
        }
    }
    // The text area scrolled to a line.
    QImage At(int topLine)
    {
        view.SetTopLine(topLine);
        return view.viewport()->grab().toImage();
    }
    // The text area and the gutter, without the scroll bars, whose range is provisional while laying out.
    QImage Picture()
    {
        return view.grab(QRect(0, 0, view.verticalScrollBar()->x(), view.height())).toImage();
    }
    TTextView view;
};
