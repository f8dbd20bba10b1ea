// What the folder search asks of a pattern: where a match may start in a long text, and the matches in one line.
#pragma once

#include "platform/Exceptions.h"
#include "search/TextSearch.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The pattern is bytes in the coding of the text searched (Windows-1252 unless utf8).
struct TGrepQuery {
    std::string pattern;
    bool matchCase = true;
    bool wholeWord = false;
    bool regex = false;
    bool utf8 = false;
    // For text in a double-byte code page: where its characters begin, so that a literal
    // never matches inside one (each worker makes its own).
    std::function<std::unique_ptr<TCharStartSource>()> charStarts = {};
};

// One match inside a line: 0-based byte offset and length.
struct TLineHit {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// A pattern the engine rejects, or an empty literal; the message is for the user.
class EGrepPattern : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EGrepPattern"; }
};

// A regular expression that ran into the match limits on some line: it is too
// costly, not absent. The search of that file stops there.
class EGrepLimit : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EGrepLimit"; }
};

// One per worker thread: matchers keep scratch state between calls.
class TLineMatcher {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    TLineMatcher() = default;
    TLineMatcher(const TLineMatcher&) = delete;
    TLineMatcher& operator=(const TLineMatcher&) = delete;
    virtual ~TLineMatcher() = default;

    // Offset of the first place in text, a stretch of whole lines, where a match
    // could start, or npos when no line in it can match. Every match FindInLine
    // reports in one of its lines starts at or after this offset.
    virtual std::size_t FirstCandidate(std::string_view text) = 0;
    // Replaces hits with the matches of one line (no line break in it), left to right,
    // never overlapping. Raises EGrepLimit when an expression exceeds its limits.
    virtual void FindInLine(std::string_view line, std::vector<TLineHit>& hits) = 0;
};

// Raises EGrepPattern for an empty literal or a malformed expression.
std::unique_ptr<TLineMatcher> MakeLineMatcher(const TGrepQuery& query);
