// Lines split off a stream in its own coding, converted to UTF-8 one block at a time.
#include "coding/DecodingLineReader.h"

#include "coding/CodingConverter.h"
#include "platform/Stream.h"

TDecodingLineReader::TDecodingLineReader(TStream& stream, TCodingConverter& converter, std::size_t chunkSize)
    : m_reader(stream, chunkSize), m_converter(converter), m_size(stream.Size())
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
    m_text = m_converter.ToUtf8(bytes, m_textStart);
    if (m_textStart) {
        m_textStart = false;
        // A first line of nothing but the mark keeps it when converted alone; the whole
        // text, with the break after that line, would drop it.
        if (m_text == "\xEF\xBB\xBF" && static_cast<std::int64_t>(bytes.size()) < m_size) {
            m_text.clear();
        }
    }
    const std::size_t length = m_text.size();
    m_text.append(1 + TLineReader::kReadablePadding, '\0');
    return {m_text.data(), length};
}
