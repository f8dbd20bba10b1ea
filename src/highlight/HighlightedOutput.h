// Highlighted lines as text for a terminal (24-bit ANSI colours) or as a standalone HTML page, in UTF-8.
#pragma once

#include "highlight/ViewColors.h"

#include <functional>
#include <string>
#include <string_view>

class TCustomHighlighter;
class TLineList;

enum class THighlightedFormat { hfAnsi, hfHtml };

struct THighlightedOptions {
    THighlightedFormat format = THighlightedFormat::hfAnsi;
    bool lineNumbers = false;
    std::string title; // the HTML page's title, UTF-8
};

// Receives the output in pieces of some hundred kilobytes.
using THighlightedSink = std::function<void(std::string_view)>;

// Turns runs of one look into one output format. The bytes of a run are
// Windows-1252 text without line breaks; encoders write them as UTF-8.
class TLookEncoder {
public:
    virtual ~TLookEncoder() = default;
    virtual void Begin(std::string& out) = 0;
    virtual void LineNumber(std::string& out, int number, int width) = 0;
    virtual void Run(std::string& out, const TTokenLook& look, std::string_view bytes) = 0;
    virtual void LineEnd(std::string& out) = 0;
    virtual void End(std::string& out) = 0;
};

// Writes every line in the colours and styles a document view draws it in, with
// no caret line. The highlighter, when given, scans the lines from the first
// with its range state carried from line to line; without one the text is plain.
void WriteHighlighted(const TLineList& lines, TCustomHighlighter* highlighter, const THighlightedOptions& options,
                      const THighlightedSink& sink);
