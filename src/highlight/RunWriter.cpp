// Runs of text of one look, written with the codes their output format puts around them.
#include "highlight/RunWriter.h"

#include <algorithm>
#include <cstring>

namespace {

// Codes up to this size are copied as one fixed block, which the padding behind the
// last text keeps inside the memory; almost every code is that short.
constexpr std::size_t kCopyBlock = 32;
// Runs up to this size go into the output with their codes in one step; longer ones in pieces.
constexpr std::size_t kShortRun = 4096;

} // namespace

TRunWriter::TRunWriter(TOutputBuffer& out, const TLookEncoder& encoder)
    : m_out(out), m_encoder(encoder), m_escape(encoder.Escape()), m_texts(kCopyBlock, '\0')
{
    m_lineStart = Store(encoder.LineStart());
    m_state = m_lineStart.state;
    m_leave = m_lineStart.leave;
    m_lineEnd = m_lineStart.lineEnd;
}

int TRunWriter::LookId(const TTokenLook& look)
{
    const auto found = std::find(m_looks.begin(), m_looks.end(), look);
    if (found != m_looks.end()) {
        return static_cast<int>(found - m_looks.begin());
    }
    const int lookId = static_cast<int>(m_looks.size());
    m_looks.push_back(look);
    m_codes.push_back(Store(m_encoder.Code(look, lookId)));
    return lookId;
}

TRunWriter::TRunCode TRunWriter::Store(const TLookCode& code)
{
    return {code.state, Store(code.enter), Store(code.leave), Store(code.lineEnd)};
}

TRunWriter::TCodeText TRunWriter::Store(std::string_view text)
{
    // The new text goes in front of the padding, which stays last.
    const std::size_t offset = m_texts.size() - kCopyBlock;
    m_texts.insert(m_texts.end() - static_cast<std::ptrdiff_t>(kCopyBlock), text.begin(), text.end());
    return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(text.size())};
}

char* TRunWriter::Copy(char* at, TCodeText text) const
{
    const char* from = m_texts.data() + text.offset;
    if (text.size <= kCopyBlock) {
        std::memcpy(at, from, kCopyBlock);
    } else {
        std::memcpy(at, from, text.size);
    }
    return at + text.size;
}

void TRunWriter::Run(int lookId, std::string_view bytes, const char* readableEnd)
{
    if (bytes.empty()) {
        return;
    }
    const TRunCode& code = m_codes[static_cast<std::size_t>(lookId)];
    const bool change = code.state != m_state;
    if (bytes.size() > kShortRun) [[unlikely]] {
        if (change) {
            char* at = m_out.Room(m_leave.size + code.enter.size + 2 * kCopyBlock);
            m_out.Commit(Copy(Copy(at, m_leave), code.enter));
        }
        AppendUtf8Text(m_out, bytes, m_escape, readableEnd);
    } else {
        char* at = m_out.Room(m_leave.size + code.enter.size + 2 * kCopyBlock + Utf8Room(bytes.size()));
        if (change) {
            at = Copy(Copy(at, m_leave), code.enter);
        }
        m_out.Commit(WriteUtf8Text(at, bytes, m_escape, readableEnd));
    }
    if (change) {
        m_state = code.state;
        m_leave = code.leave;
        m_lineEnd = code.lineEnd;
    }
}

void TRunWriter::LineEnd()
{
    char* at = m_out.Room(m_lineEnd.size + kCopyBlock + 1);
    at = Copy(at, m_lineEnd);
    *at++ = '\n';
    m_out.Commit(at);
    m_state = m_lineStart.state;
    m_leave = m_lineStart.leave;
    m_lineEnd = m_lineStart.lineEnd;
}
