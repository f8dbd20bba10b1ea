// A document's lines: one byte buffer, the start of each line, and each line's stored range state.
#pragma once

#include "documents/LineStarts.h"
#include "platform/ByteBuffer.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStream;

// The view's mark for a line that no highlighter has scanned yet.
inline constexpr std::int32_t kNotScanned = -1;

// Immutable once loaded. Every line is followed in the buffer by a NUL byte (the
// first byte of its line break is overwritten), so scanners can read a line as a
// NUL-terminated string without copying it. Moves, so that a finished document
// can be handed to the view that shows it, but never copies.
class TLineList {
public:
    // Line numbers are ints, counted from 1: a text with more lines than this ends
    // after the last of them, and Truncated() says so.
    static constexpr int kMaxLines = INT_MAX - 1;

    TLineList() = default;
    TLineList(TLineList&&) noexcept = default;
    TLineList& operator=(TLineList&&) noexcept = default;
    TLineList(const TLineList&) = delete;
    TLineList& operator=(const TLineList&) = delete;

    int Count() const { return static_cast<int>(m_states.size()); }
    bool Empty() const { return m_states.empty(); }

    // Line i without its break; valid until the list is loaded or cleared again.
    std::string_view Line(int i) const;

    std::int32_t RangeState(int i) const { return m_states[static_cast<std::size_t>(i)]; }
    void SetRangeState(int i, std::int32_t state) { m_states[static_cast<std::size_t>(i)] = state; }

    // All lines as one text: line i occupies [LineOffset(i), LineOffset(i + 1)), its
    // bytes followed by what is left of its break (NUL, or NUL LF for CR LF; the last
    // line's NUL is appended). For scans that skip lines by looking at the bytes.
    std::string_view Text() const { return {m_buffer.Data(), m_buffer.Size()}; }
    std::size_t LineOffset(int i) const { return static_cast<std::size_t>(m_starts[static_cast<std::size_t>(i)]); }
    // The line whose stretch of Text() holds `offset`; offset < Text().size().
    int LineAtOffset(std::size_t offset) const;

    // A smaller cap, kept across loads.
    void SetMaxLines(int maxLines) { m_maxLines = std::clamp(maxLines, 1, kMaxLines); }
    // The text went on past the last line that could be counted; that rest is not kept.
    bool Truncated() const { return m_truncated; }

    // The length of the longest line, known from the split.
    std::size_t LongestLine() const { return m_longestLine; }

    // Total bytes of text, line breaks included.
    std::size_t ByteCount() const { return m_buffer.Empty() ? 0 : m_buffer.Size() - 1; }

    void Clear();
    // Splits bytes into lines: CR LF, a lone CR and a lone LF each end a line; a
    // break as the last byte adds an empty last line. Every other byte is kept.
    // Past the last line that can be counted the text ends.
    void LoadFromBytes(std::string_view bytes);
    // Reads the whole stream from position 0 and splits it.
    void LoadFromStream(TStream& stream);

    // Loading in pieces, for a reader that reports progress: BeginLoad makes room
    // for `size` bytes and returns where they go; once bytes [0, n) are written,
    // SplitLoaded(n) splits them as far as it can (n never shrinks); EndLoad(total)
    // ends the text after `total` <= size bytes, the split ends where it ends
    // anyway. The lines are the same as from one LoadFromBytes of the whole text.
    char* BeginLoad(std::size_t size);
    void SplitLoaded(std::size_t available);
    void EndLoad(std::size_t total);
    // While loading in pieces: the lines are complete, the rest of the text is not needed.
    bool Full() const { return m_split.capAt != SIZE_MAX; }

private:
    // Splits bytes [m_split.scanned, to); `to` bytes are written.
    void SplitTo(std::size_t to);

    struct TSplitState {
        std::size_t scanned = 0;           // bytes looked at for breaks
        std::size_t lineStart = 0;         // start of the line under way
        std::size_t pairedLF = SIZE_MAX;   // the LF of a CR LF pair, already taken
        std::size_t capAt = SIZE_MAX;      // the break after the last line there is room for
    };

    TByteBuffer m_buffer;                // the text, breaks turned to NUL, one NUL appended
    TLineStarts m_starts;                // start of each line, plus one past the last
    std::vector<std::int32_t> m_states;  // end state per line, kNotScanned until scanned
    TSplitState m_split;                 // while loading in pieces
    std::size_t m_longestLine = 0;
    int m_maxLines = kMaxLines;
    bool m_truncated = false;
};

// The lines as one text again, each ended by LF: a copy that a reader on another thread
// can keep while the window reloads or closes.
std::string JoinedLines(const TLineList& lines);
