// Runs of text of one look, written with the codes their output format puts around them.
#include "render/RunWriter.h"

#include <algorithm>

TRunWriter::TRunWriter(TOutputBuffer& out, TLookEncoder& encoder)
    : m_out(out), m_encoder(encoder), m_escape(encoder.Escape()), m_coding(encoder.Coding()),
      m_utf8(Utf8WriterFor(m_escape, m_coding)), m_texts(kCopyBlock, '\0')
{
    m_lineStart = Store(encoder.LineStart());
    SetState(m_lineStart);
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

// A change of look, or a run long enough to go in pieces.
void TRunWriter::RunInNewState(const TRunCode& code, std::string_view bytes, const char* readableEnd)
{
    const bool change = code.state != m_state;
    if (change) {
        char* at = m_out.Room(m_leave.size + code.enter.size + 2 * kCopyBlock);
        m_out.Commit(Copy(Copy(at, m_leave), code.enter));
        SetState(code);
    }
    if (bytes.size() > kShortRun && m_coding == TByteCoding::bcUtf8) {
        // In pieces that keep every sequence whole, so the room asked for stays bounded.
        while (!bytes.empty()) {
            const std::size_t size = bytes.size() > kShortRun ? Utf8PieceEnd(bytes, kShortRun) : bytes.size();
            char* at = m_out.Room(Utf8Room(size));
            m_out.Commit(m_utf8(at, bytes.substr(0, size), readableEnd));
            bytes.remove_prefix(size);
        }
    } else if (bytes.size() > kShortRun) {
        AppendUtf8Text(m_out, bytes, m_escape, readableEnd);
    } else {
        char* at = m_out.Room(Utf8Room(bytes.size()));
        m_out.Commit(m_utf8(at, bytes, readableEnd));
    }
}
