// The search engine's view of character starts in a multi-byte code page.
#pragma once

#include "coding/CodingConverter.h"
#include "search/TextSearch.h"

// For a window shown in a double-byte code page: set on its engine with
// TTextSearch::SetCharStarts, and encode the find text with Encode() first.
// UTF-8 and UTF-16 windows search UTF-8 text with tsoUtf8 instead.
class TCodingCharStarts final : public TCharStartSource {
public:
    explicit TCodingCharStarts(TTextCoding coding) : m_converter(coding) {}

    void CharStarts(std::string_view line, std::vector<std::uint8_t>& starts) override
    {
        m_converter.CharStarts(line, starts);
    }
    // The find text (UTF-8) in the window's coding, or none when it cannot hold it.
    std::optional<std::string> Encode(std::string_view utf8) { return m_converter.Encode(utf8); }

private:
    TCodingConverter m_converter;
};

// True for the code pages whose find needs character starts: those with
// characters of several bytes, read line by line on their own bytes.
inline bool NeedsCharStarts(TTextCoding coding)
{
    return coding.IsMultiByte() && !coding.IsWide() && coding != kUtf8Coding;
}
