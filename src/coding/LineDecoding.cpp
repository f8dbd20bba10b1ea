// Converting a document's lines to UTF-8.
#include "coding/LineDecoding.h"

#include "coding/CodingConverter.h"
#include "documents/LineList.h"

#include <string>

TLineList DecodeLines(const TLineList& lines, TCodingConverter& converter)
{
    std::string joined = JoinedLines(lines);
    if (!joined.empty()) {
        joined.pop_back(); // the last line has no break of its own
    }
    return DecodeText(joined, converter);
}

TLineList DecodeText(std::string_view bytes, TCodingConverter& converter)
{
    TLineList lines;
    lines.LoadFromBytes(converter.ToUtf8(bytes, true));
    return lines;
}
