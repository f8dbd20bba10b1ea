// Runs of text of one look, written with the codes their output format puts around them.
#pragma once

#include "render/HighlightedOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Names looks by small ids and keeps their codes in one block of memory, so that
// a run costs an id comparison and, when the look changes, two short copies.
class TRunWriter {
public:
    // Both stay the caller's and must outlive the writer.
    TRunWriter(TOutputBuffer& out, TLookEncoder& encoder);
    TRunWriter(const TRunWriter&) = delete;
    TRunWriter& operator=(const TRunWriter&) = delete;

    // Equal looks get the same id.
    int LookId(const TTokenLook& look);
    // Writes the bytes as UTF-8 in the look; memory behind them may be read up to readableEnd.
    void Run(int lookId, std::string_view bytes, const char* readableEnd)
    {
        if (bytes.empty()) {
            return;
        }
        const TRunCode& code = m_codes[static_cast<std::size_t>(lookId)];
        if (bytes.size() > kShortRun || code.state != m_state) [[unlikely]] {
            RunInNewState(code, bytes, readableEnd);
            return;
        }
        char* at = m_out.Room(Utf8Room(bytes.size()));
        m_out.Commit(m_utf8(at, bytes, readableEnd));
    }
    // Closes the look the line is in and writes the line break.
    void LineEnd()
    {
        char* at = m_out.Room(m_lineEnd.size + kCopyBlock + 1);
        if (m_lineEnd.size != 0) {
            at = Copy(at, m_lineEnd);
        }
        *at++ = '\n';
        m_out.Commit(at);
        SetState(m_lineStart);
    }
    // Puts the output into the look without text, as a run of nothing would if it were written.
    void EnterLook(int lookId)
    {
        const TRunCode& code = m_codes[static_cast<std::size_t>(lookId)];
        if (code.state != m_state) {
            RunInNewState(code, {}, nullptr);
        }
    }
    // Closes the look the line is in, for a last line without a break.
    void CloseLine()
    {
        char* at = m_out.Room(m_lineEnd.size + kCopyBlock);
        m_out.Commit(Copy(at, m_lineEnd));
        SetState(m_lineStart);
    }

private:
    struct TCodeText {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    struct TRunCode {
        int state = 0;
        TCodeText enter;
        TCodeText leave;
        TCodeText lineEnd;
    };

    // Codes up to this size are copied as one fixed block, which the padding behind the
    // last text keeps inside the memory; almost every code is that short.
    static constexpr std::size_t kCopyBlock = 32;
    // Runs up to this size go into the output with their codes in one step; longer ones in pieces.
    static constexpr std::size_t kShortRun = 4096;

    TRunCode Store(const TLookCode& code);
    TCodeText Store(std::string_view text);
    char* Copy(char* at, TCodeText text) const
    {
        const char* from = m_texts.data() + text.offset;
        if (text.size <= kCopyBlock) [[likely]] {
            std::memcpy(at, from, kCopyBlock);
        } else {
            std::memcpy(at, from, text.size);
        }
        return at + text.size;
    }
    void SetState(const TRunCode& code)
    {
        m_state = code.state;
        m_leave = code.leave;
        m_lineEnd = code.lineEnd;
    }
    void RunInNewState(const TRunCode& code, std::string_view bytes, const char* readableEnd);

    TOutputBuffer& m_out;
    TLookEncoder& m_encoder;
    const TUtf8Escape m_escape;
    const TByteCoding m_coding;
    const TUtf8Writer m_utf8;
    std::vector<TTokenLook> m_looks; // by look id
    std::vector<TRunCode> m_codes;   // by look id
    std::vector<char> m_texts;       // the codes' texts one after another, then padding
    TRunCode m_lineStart;
    // The output is in this state; what leaves it before another, and at the line end.
    int m_state = 0;
    TCodeText m_leave;
    TCodeText m_lineEnd;
};
