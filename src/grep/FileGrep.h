// Searching one file: read in chunks, lines split as the document splits them, binary forms as their text.
#pragma once

#include "documents/DocumentKind.h"
#include "grep/LineMatcher.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

class TMatchLineStates;
class TMemoryBudget;
class TStream;

// gfsBinary: a NUL in the first 8 KB and no form; skipped, as ripgrep skips it.
// gfsUnreadable: could not be opened or read ("nicht lesbar").
// gfsBrokenForm: a binary form that does not convert ("Formular nicht lesbar").
// gfsNotRegular: a FIFO, socket or device, never opened; or gone since the walk.
// gfsTooCostly: a regular expression hit its limits; the matches before stay.
// gfsTooLarge: a binary form whose bytes and text would not fit its share of the memory
// budget ("zu groß").
// gfsOutOfMemory: the search of the file ran out of memory ("Speicher erschöpft").
// A file whose search failed for gfsOutOfMemory, or for an unexpected reason (then
// gfsUnreadable), keeps no matches: what it had found may be cut off anywhere.
enum class TGrepFileStatus : std::uint8_t {
    gfsSearched,
    gfsBinary,
    gfsUnreadable,
    gfsBrokenForm,
    gfsNotRegular,
    gfsTooCostly,
    gfsTooLarge,
    gfsOutOfMemory,
};

// One match: line and column count from 1, column and length in bytes of the line
// as searched (for a binary form, of its text form).
struct TGrepMatch {
    std::int64_t line = 0;
    std::int64_t column = 0;
    std::int64_t length = 0;
    std::size_t text = 0; // index into TGrepFileResult::lines
};

struct TGrepFileResult {
    std::string path;
    TGrepFileStatus status = TGrepFileStatus::gfsSearched;
    std::string reason;         // for the statuses other than gfsSearched: what went wrong, in German
    bool convertedForm = false; // a binary form, searched as its text form
    std::int64_t matchCount = 0;          // exact, also beyond the stored ones
    std::vector<std::string> lines;       // the text of each line with a stored match
    std::vector<TGrepMatch> matches;      // the first ones, up to the cap
    // When the search was asked for them: the highlighter's range state at the start
    // of each of lines, as the document window has it; else, or when the file could not
    // be scanned for them, empty.
    std::vector<std::int32_t> lineStates;
};

// German names of the statuses, for lists and the CLI; empty for gfsSearched.
std::string_view GrepFileStatusText(TGrepFileStatus status);

// Reads with read(2) in chunks, so a file of any size costs one buffer; a line longer
// than kMaxLine is searched in pieces of that size (its columns still count from its
// start). Lines end at CR, LF or CR LF, as in the document. A file that shrinks or
// grows while it is read is searched as far as it is read. A binary form is converted
// whole: its bytes and a limit for its text come out of a memory budget first, shared
// with the other workers. One per worker thread.
class TFileGrep {
public:
    static constexpr std::size_t kMaxLine = 64u << 20;

    // matcher must outlive this; at most maxStored matches are stored per file. With
    // lineStates, a file with stored lines is scanned again for their start states
    // (TMatchLineStates), with the highlighter its name calls for.
    TFileGrep(TLineMatcher& matcher, std::size_t maxStored, bool lineStates = false);
    ~TFileGrep();
    TFileGrep(const TFileGrep&) = delete;
    TFileGrep& operator=(const TFileGrep&) = delete;

    // The budget forms are converted in (TMemoryBudget::Shared() unless set) and the stop
    // that ends a wait for it; budget must outlive this.
    void SetMemoryBudget(TMemoryBudget& budget, std::stop_token stop);

    // Never raises: every failure, running out of memory too, is the file's status.
    void Search(const std::string& path, TGrepFileResult& result);
    // Searches text held in memory as a whole file of the given kind (for tests).
    void SearchText(std::string_view text, TGrepFileResult& result, TDocumentKind kind = TDocumentKind::dkPlainSource);

private:
    void Begin(TGrepFileResult& result);
    void SearchFile(const std::string& path, TGrepFileResult& result);
    // head: what was read of the file so far; size: its size when opened.
    void SearchForm(int fd, std::uint64_t size, std::string_view head, TGrepFileResult& result);
    // The start states of the stored lines, when asked for; text is what was searched.
    void AddLineStates(TStream& text, TDocumentKind kind, TGrepFileResult& result);
    // text is whole lines, except that the last line continues in the next call when
    // lineContinues. Counts its breaks into m_line.
    void ScanRegion(std::string_view text, bool lineContinues);
    void MatchLine(std::string_view line, std::int64_t columnBase);

    TLineMatcher& m_matcher;
    std::size_t m_maxStored;
    std::unique_ptr<TMatchLineStates> m_lineStates; // none when not asked for
    TMemoryBudget* m_budget;
    std::stop_token m_stop;
    std::vector<char> m_buffer;
    std::vector<TLineHit> m_hits;
    TGrepFileResult* m_result = nullptr;
    std::int64_t m_line = 1;       // the line the next byte of the region is on
    std::int64_t m_columnBase = 0; // bytes of the current line searched in earlier pieces
    bool m_atEnd = true;           // the region being scanned is the file's last
};
