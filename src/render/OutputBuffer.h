// Output gathered in one buffer and handed on in large pieces.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

// Receives output in pieces of some hundred kilobytes.
using TOutputSink = std::function<void(std::string_view)>;

// Encoders write straight into the buffer: Room gives a position with space behind
// it, Commit says how far was written. The buffer goes to the sink whenever it holds
// the flush size, and on Flush; only a request larger than that grows it.
class TOutputBuffer {
public:
    static constexpr std::size_t kFlushSize = 256 * 1024;

    explicit TOutputBuffer(TOutputSink sink);
    TOutputBuffer(const TOutputBuffer&) = delete;
    TOutputBuffer& operator=(const TOutputBuffer&) = delete;

    // At least `bytes` writable bytes, starting at the end of what was written.
    char* Room(std::size_t bytes)
    {
        if (m_capacity - m_used < bytes) [[unlikely]] {
            MakeRoom(bytes);
        }
        return m_data.get() + m_used;
    }
    // end lies in the space Room gave.
    void Commit(const char* end)
    {
        m_used = static_cast<std::size_t>(end - m_data.get());
        if (m_used >= kFlushSize) [[unlikely]] {
            Flush();
        }
    }
    void Append(std::string_view text)
    {
        char* at = Room(text.size());
        std::memcpy(at, text.data(), text.size());
        Commit(at + text.size());
    }
    void Append(char c)
    {
        char* at = Room(1);
        *at = c;
        Commit(at + 1);
    }
    // Hands everything written so far to the sink.
    void Flush();

private:
    void MakeRoom(std::size_t bytes);

    TOutputSink m_sink;
    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity;
    std::size_t m_used = 0;
};
