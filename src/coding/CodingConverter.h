// Converting a line or block in one coding to UTF-8 and back, through ICU.
#pragma once

#include "coding/DecodedText.h"
#include "coding/TextCoding.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UConverter;

// One converter per coding and thread: it keeps ICU's converter and scratch
// buffers between calls, so converting many lines allocates little. Each call
// converts a whole line or block with as few ICU calls as its size allows; a
// single-byte coding converts through a byte table read from ICU once.
class TCodingConverter {
public:
    // Raises Exception when ICU has no converter for the coding.
    explicit TCodingConverter(TTextCoding coding);
    ~TCodingConverter();
    TCodingConverter(const TCodingConverter&) = delete;
    TCodingConverter& operator=(const TCodingConverter&) = delete;

    TTextCoding Coding() const { return m_coding; }

    // Decodes `bytes` into `out` (replacing what it held). Bytes that form no
    // character become one U+FFFD per sequence ICU rejects, which never shifts
    // the map of the characters after it. `textStart`: the bytes begin a file,
    // so a byte-order mark there is dropped when anything follows it.
    void Decode(std::string_view bytes, TDecodedText& out, bool textStart = false);
    std::string ToUtf8(std::string_view bytes, bool textStart = false);

    // The bytes of UTF-8 text in this coding, or none when the text is no valid
    // UTF-8 or holds a character the coding cannot show. Find encodes its
    // pattern this way.
    std::optional<std::string> Encode(std::string_view utf8);

    // Sets starts[i] to 1 where a character begins at byte i and 0 inside one;
    // `starts` gets the size of `bytes`. Agrees with Decode's map; faster than it
    // for the double-byte code pages, where it walks a lead-byte table.
    void CharStarts(std::string_view bytes, std::vector<std::uint8_t>& starts);

private:
    struct TIcuClose {
        void operator()(UConverter* converter) const;
    };

    void ReadByteTables();
    void DecodeSingleByte(std::string_view bytes, TDecodedText& out) const;
    void DecodeWithIcu(std::string_view bytes, TDecodedText& out);
    void AppendUtf16(std::size_t count, std::size_t callStart, std::size_t pendingStart, TDecodedText& out);
    void ReadLeadTable();
    struct TProbe {
        std::size_t units = 0;
        bool allAtStart = true; // every unit came from the probe's first byte
        std::int32_t pending = 0;
    };
    TProbe Probe(std::string_view bytes);

    TTextCoding m_coding;
    std::unique_ptr<UConverter, TIcuClose> m_converter;
    // Single-byte codings: the code point of every byte.
    bool m_singleByte = false;
    std::array<char32_t, 256> m_byteChars{};
    // Code pages whose characters take one or two bytes: which bytes lead a pair,
    // and which bytes may follow each lead; read from ICU on first use.
    bool m_leadTableRead = false;
    bool m_leadTable = false;
    std::array<bool, 256> m_lead{};
    std::vector<std::array<std::uint64_t, 4>> m_trails; // per byte, its valid trail bytes as a bit set
    // Scratch for ICU's UTF-16 output and its source offsets.
    std::vector<char16_t> m_utf16;
    std::vector<std::int32_t> m_offsets;
    TDecodedText m_scratch;
};
