// Lines split off a stream in its own coding, converted to UTF-8 one block at a time.
#include "coding/DecodingLineReader.h"

#include "coding/CodingConverter.h"
#include "platform/Stream.h"

TDecodingLineReader::TDecodingLineReader(TStream& stream, TCodingConverter& converter, std::size_t chunkSize)
    : m_reader(stream, chunkSize), m_converter(converter)
{
}

bool TDecodingLineReader::Next(std::string_view& line)
{
    std::string_view bytes;
    if (!m_reader.Next(bytes)) {
        return false;
    }
    line = Convert(bytes);
    return true;
}

bool TDecodingLineReader::NextBlock(std::string_view& block)
{
    std::string_view bytes;
    if (!m_reader.NextBlock(bytes)) {
        return false;
    }
    block = Convert(bytes);
    return true;
}

std::string_view TDecodingLineReader::Convert(std::string_view bytes)
{
    // ICU ends a sequence cut short by a break differently from one cut short by the end
    // of the text: the break goes along, as in the whole text, and is taken off after.
    const bool last = m_reader.Finished();
    m_bytes.assign(bytes);
    if (!last) {
        m_bytes += '\n';
    }
    m_text = m_converter.ToUtf8(m_bytes, m_textStart);
    m_textStart = false;
    if (!last && !m_text.empty() && m_text.back() == '\n') {
        m_text.pop_back();
    }
    const std::size_t length = m_text.size();
    m_text.append(1 + TLineReader::kReadablePadding, '\0');
    return {m_text.data(), length};
}
