// A file's lines in a code page read through a bounded buffer and handed out in UTF-8.
#pragma once

#include "documents/LineReader.h"

#include <cstddef>
#include <string>
#include <string_view>

class TCodingConverter;
class TStream;

// The lines TLineReader splits off the stream's bytes, each block or line converted on
// its own with the break after it: no code page read this way has a line break inside a
// character, so these are the lines of the whole text converted at once, byte-order mark
// dropped as there. Not for UTF-16, whose line breaks are not the bytes CR and LF.
//
// Memory stays at a chunk and its conversion unless a single line is longer.
class TDecodingLineReader {
public:
    TDecodingLineReader(TStream& stream, TCodingConverter& converter,
                        std::size_t chunkSize = TLineReader::kDefaultChunkSize);

    // As TLineReader's, in UTF-8: followed in memory by a NUL and padding up to ReadableEnd().
    bool Next(std::string_view& line);
    bool NextBlock(std::string_view& block);
    const char* ReadableEnd() const { return m_text.data() + m_text.size(); }

private:
    std::string_view Convert(std::string_view bytes);

    TLineReader m_reader;
    TCodingConverter& m_converter;
    bool m_textStart = true;
    std::string m_bytes;  // the last bytes read and a break after them
    std::string m_text;   // their conversion, its NUL and padding
};
