// Buffered writing of the text form: bytes, line ends and indentation.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

class TStream;

// Writes to the stream through one 4096-byte buffer. The destructor writes out
// whatever is still buffered, so the output holds everything produced up to a
// failure; on the normal path call Flush() first so a write error is raised.
class TFormWriter {
public:
    static constexpr std::size_t kBufferSize = 4096;

    explicit TFormWriter(TStream& stream);
    ~TFormWriter();
    TFormWriter(const TFormWriter&) = delete;
    TFormWriter& operator=(const TFormWriter&) = delete;

    void Flush();

    void Write(std::string_view text)
    {
        if (text.size() <= kBufferSize - m_used) {
            std::memcpy(m_buffer.data() + m_used, text.data(), text.size());
            m_used += text.size();
        } else {
            WriteSlow(text);
        }
    }

    void WriteChar(char c)
    {
        if (m_used == kBufferSize) {
            Flush();
        }
        m_buffer[m_used++] = c;
    }

    // Two blanks per nesting level.
    void Indent(int level);
    // CR LF, then the indentation of level.
    void NewLine(int level)
    {
        Write("\r\n");
        Indent(level);
    }

    // Direct access for hot loops: room for at least count (<= kBufferSize) bytes
    // starting at the returned pointer; pass the end of what was filled to Commit.
    char* Reserve(std::size_t count)
    {
        if (kBufferSize - m_used < count) {
            Flush();
        }
        return m_buffer.data() + m_used;
    }
    void Commit(const char* end) { m_used = static_cast<std::size_t>(end - m_buffer.data()); }

private:
    void WriteSlow(std::string_view text);

    TStream& m_stream;
    std::size_t m_used = 0;
    std::array<char, kBufferSize> m_buffer{};
};
