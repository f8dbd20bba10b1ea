// A file's lines read one after another through a bounded buffer, for output that streams.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class TStream;

// Gives the lines TLineList::LoadFromStream would hold for the same stream, in order,
// without keeping the whole text: the stream is read from position 0 up to the size
// it has when the reader starts, CR LF, a lone CR and a lone LF each end a line, a
// break as the last byte adds an empty last line, and an empty stream has no lines.
// Past maxLines - 1 lines the rest of the text, breaks and all, is the last line.
//
// Memory stays at the chunk size unless a single line is longer; then the buffer
// grows to hold that line.
class TLineReader {
public:
    static constexpr std::size_t kDefaultChunkSize = 256 * 1024;
    static constexpr int kMaxLines = INT_MAX - 1;

    explicit TLineReader(TStream& stream, std::size_t chunkSize = kDefaultChunkSize, int maxLines = kMaxLines);
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next line without its break, followed in memory by a NUL; valid until the
    // next call. False after the last line.
    bool Next(std::string_view& line);
    // The next lines, one or more, with the breaks between them but without the break
    // after the last, where a NUL follows instead: a block gives the same lines as Next,
    // bar the limit of maxLines, which it does not apply. The empty line after a break
    // at the end of the text comes as an empty block. Valid until the next call; false
    // after the last line.
    bool NextBlock(std::string_view& block);
    // True once the last line has been given, by the same call that gave it.
    bool Finished() const { return m_done; }
    // The memory behind the line or block last given may be read up to here: at least
    // kReadablePadding bytes past its NUL, so that it can be read in blocks.
    const char* ReadableEnd() const { return m_buffer.get() + m_end + 1 + kReadablePadding; }
    static constexpr std::size_t kReadablePadding = 16;

    // How many lines Next gives for the stream, read from position 0; leaves the
    // stream at the end of what it read.
    static int CountLines(TStream& stream, std::size_t chunkSize = kDefaultChunkSize, int maxLines = kMaxLines);

private:
    // Moves the unread text to the front, grows the buffer when it is full, and reads
    // more. False when nothing more comes.
    bool Refill();

    TStream& m_stream;
    std::int64_t m_left;                // bytes still to read
    std::size_t m_capacity;             // text bytes the buffer holds, without the NUL and the padding
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;            // start of the next line
    std::size_t m_scanned = 0;          // no break in [m_begin, m_scanned)
    std::size_t m_end = 0;              // end of the text read
    int m_linesLeft;                    // lines to give before the rest becomes one line
    bool m_readAny = false;
    bool m_done = false;
};
