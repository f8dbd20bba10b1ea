// How a document window reads its bytes: the choice made for it, the coding shown,
// and the lines as read while the view shows them converted.
#pragma once

#include "coding/CodingChoice.h"
#include "documents/LineList.h"
#include "search/BufferCoord.h"

#include <optional>
#include <string>

class TTextView;

// Windows-1252 and UTF-8 are shown byte for byte. Every other coding is shown
// converted to UTF-8, so caret, selection, copy and find work by character and
// a find never matches inside a character; the lines as read are kept, so that
// another choice needs no reading from disk (UTF-16 aside, which is read again,
// as its line breaks are not single bytes).
class TDocumentCoding {
public:
    TCodingChoice Choice() const { return m_choice; }
    TTextCoding Shown() const { return m_shown; }
    // Automatisch found the shown coding in the bytes; false when it fell back to the default.
    bool Detected() const { return m_detected; }
    bool Converted() const { return !IsReadAsIs(m_shown); }

    // A text was read: decides its coding and gives the view the lines to show.
    // `form`: the lines are a form's text, never read again from the file.
    void Present(TTextView& view, TLineList&& read, const std::string& path, bool form);
    // Another choice for the text the view shows; the caret keeps its line and the
    // view its first row. Raises the open error when UTF-16 cannot be read again.
    void Choose(TTextView& view, TCodingChoice choice, const std::string& path, bool form);
    // The choice without showing anything yet, for a window that is still loading.
    void SetChoice(TCodingChoice choice) { m_choice = choice; }
    // Where a position in the lines as read (1-based line, byte) is in the lines shown.
    TBufferCoord ToShown(const TTextView& view, TBufferCoord read) const;
    // For a window told one coding: the coding its bytes point to instead (a byte-order
    // mark, or what detection finds in the sample it reads), when that is another one.
    // Reads no more than the detection sample from the start of the text.
    std::optional<TTextCoding> Suggestion(const TTextView& view) const;

private:
    TCodingChoice m_choice;
    TTextCoding m_shown = kDefaultCoding;
    bool m_detected = false;
    TLineList m_read; // the lines as read, while converted ones are shown
};
