// ICU's converters behind TCodingConverter, with byte tables for the simple code pages.
#include "coding/CodingConverter.h"

#include "platform/Exceptions.h"
#include "platform/Utf8.h"
#include "platform/Win1252.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>

namespace {

// Source bytes per ICU call: bounds the scratch buffers for any line length.
constexpr std::size_t kChunk = 64 * 1024;
// Room for every UTF-16 unit a chunk can give: at most two per byte (a
// supplementary character takes four bytes in every coding, but a few double-byte
// forms map to two code points), plus what a sequence cut at the last chunk held.
constexpr std::size_t kUtf16Room = 2 * kChunk + 16;

constexpr char16_t kReplacement = 0xFFFD;

// Every byte ICU rejects becomes U+FFFD, whatever the coding's own substitute is
// (ICU would give U+001A for some single-byte code pages).
void ToUnicodeReplace(const void* /*context*/, UConverterToUnicodeArgs* args, const char* /*bytes*/,
                      int32_t /*length*/, UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason > UCNV_IRREGULAR) {
        return; // reset, close, clone: nothing to write
    }
    *error = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, reinterpret_cast<const UChar*>(&kReplacement), 1, 0, error);
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Bytes a UTF-8 sequence takes by its first byte; 1 for a byte that cannot begin a longer one.
std::size_t Utf8SequenceLength(char first)
{
    const auto byte = static_cast<unsigned char>(first);
    return byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 && byte <= 0xEF ? 3 : byte >= 0xC2 && byte <= 0xDF ? 2 : 1;
}

// Where to end an ICU call on UTF-8 input so that no sequence is left waiting for the next
// call: ICU counts the offsets of a call that completes one from where it began, not from
// the call's start. The cut moves back before the last sequence while that one is too
// short; when the four bytes before a cut are all continuation bytes, nothing waits.
const char* Utf8CallEnd(const char* source, const char* chunkEnd)
{
    const auto continuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    const char* cut = chunkEnd;
    while (cut > source) {
        const char* first = cut - 1;
        while (first > source && cut - first < 4 && continuation(*first)) {
            --first;
        }
        if (continuation(*first) || static_cast<std::size_t>(cut - first) >= Utf8SequenceLength(*first)) {
            return cut;
        }
        cut = first;
    }
    return chunkEnd; // a chunk of nothing but unfinished sequences: as before
}

void DropByteOrderMark(TDecodedText& text)
{
    if (text.CharCount() < 2 || text.Utf8.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        return;
    }
    text.Utf8.erase(0, 3);
    text.ByteStarts.erase(text.ByteStarts.begin());
    text.ByteStarts.front() = 0;
    text.Utf8Starts.erase(text.Utf8Starts.begin());
    for (std::uint32_t& start : text.Utf8Starts) {
        start -= 3;
    }
}

} // namespace

void TCodingConverter::TIcuClose::operator()(UConverter* converter) const { ucnv_close(converter); }

TCodingConverter::TCodingConverter(TTextCoding coding) : m_coding(coding)
{
    const std::string name(coding.IcuName());
    UErrorCode error = U_ZERO_ERROR;
    m_converter.reset(ucnv_open(name.c_str(), &error));
    if (U_FAILURE(error) || !m_converter) {
        throw Exception("Die Kodierung " + std::string(coding.ShortName()) + " ist nicht verfügbar (ICU: " +
                        u_errorName(error) + ")");
    }
    ucnv_setToUCallBack(m_converter.get(), ToUnicodeReplace, nullptr, nullptr, nullptr, &error);
    ucnv_setFromUCallBack(m_converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    m_utf16.resize(512);
    m_offsets.resize(512);
    ReadByteTables();
}

TCodingConverter::~TCodingConverter() = default;

void TCodingConverter::ReadByteTables()
{
    if (m_coding.IsMultiByte()) {
        return;
    }
    // All 256 bytes in one call: a single-byte coding gives one unit per byte.
    char bytes[256];
    for (int b = 0; b < 256; ++b) {
        bytes[b] = static_cast<char>(b);
    }
    UErrorCode error = U_ZERO_ERROR;
    ucnv_resetToUnicode(m_converter.get());
    UChar* target = reinterpret_cast<UChar*>(m_utf16.data());
    const char* source = bytes;
    ucnv_toUnicode(m_converter.get(), &target, target + 512, &source, bytes + 256, m_offsets.data(), true, &error);
    const auto count = target - reinterpret_cast<UChar*>(m_utf16.data());
    if (U_FAILURE(error) || count != 256) {
        return;
    }
    for (int b = 0; b < 256; ++b) {
        const char16_t unit = m_utf16[static_cast<std::size_t>(b)];
        if (m_offsets[static_cast<std::size_t>(b)] != b || IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            return;
        }
        m_byteChars[static_cast<std::size_t>(b)] = unit;
    }
    if (m_coding == kDefaultCoding) {
        // The viewer's own table, so text shown as Windows-1252 looks as it always has.
        for (int b = 0; b < 256; ++b) {
            m_byteChars[static_cast<std::size_t>(b)] = Win1252::ToUnicode(static_cast<std::uint8_t>(b));
        }
    }
    m_singleByte = true;
}

void TCodingConverter::Decode(std::string_view bytes, TDecodedText& out, bool textStart)
{
    out.Clear();
    if (bytes.size() > UINT32_MAX - 1) {
        bytes = bytes.substr(0, UINT32_MAX - 1); // the maps hold 32-bit offsets
    }
    out.Utf8.reserve(bytes.size() + bytes.size() / 2);
    out.ByteStarts.reserve(bytes.size() + 1);
    out.Utf8Starts.reserve(bytes.size() + 1);
    if (m_singleByte) {
        DecodeSingleByte(bytes, out);
    } else {
        DecodeWithIcu(bytes, out);
    }
    if (out.CharCount() > 0) {
        out.ByteStarts.front() = 0; // bytes before the first character (a mark ICU dropped) are its own
    }
    out.ByteStarts.back() = static_cast<std::uint32_t>(bytes.size());
    if (textStart) {
        DropByteOrderMark(out);
    }
}

std::string TCodingConverter::ToUtf8(std::string_view bytes, bool textStart)
{
    if (m_singleByte) {
        // No map is asked for: the table alone, a byte for a character, as Decode would give.
        std::string utf8;
        utf8.reserve(bytes.size() + bytes.size() / 2);
        for (const char byte : bytes) {
            Utf8::Append(utf8, m_byteChars[static_cast<std::uint8_t>(byte)]);
        }
        if (textStart && bytes.size() >= 2 && utf8.starts_with("\xEF\xBB\xBF")) {
            utf8.erase(0, 3);
        }
        return utf8;
    }
    Decode(bytes, m_scratch, textStart);
    return std::move(m_scratch.Utf8);
}

void TCodingConverter::DecodeSingleByte(std::string_view bytes, TDecodedText& out) const
{
    out.ByteStarts.pop_back();
    out.Utf8Starts.pop_back();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.ByteStarts.push_back(static_cast<std::uint32_t>(i));
        out.Utf8Starts.push_back(static_cast<std::uint32_t>(out.Utf8.size()));
        Utf8::Append(out.Utf8, m_byteChars[static_cast<std::uint8_t>(bytes[i])]);
    }
    out.ByteStarts.push_back(static_cast<std::uint32_t>(bytes.size()));
    out.Utf8Starts.push_back(static_cast<std::uint32_t>(out.Utf8.size()));
}

void TCodingConverter::DecodeWithIcu(std::string_view bytes, TDecodedText& out)
{
    out.ByteStarts.pop_back();
    out.Utf8Starts.pop_back();
    UConverter* const converter = m_converter.get();
    ucnv_resetToUnicode(converter);
    // Scratch grows to what the longest input needs, up to one call's worth.
    const std::size_t room = std::min(kUtf16Room, 2 * bytes.size() + 16);
    if (m_utf16.size() < room) {
        m_utf16.resize(room);
        m_offsets.resize(room);
    }
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* source = begin;
    do {
        const char* chunkEnd = source + std::min<std::size_t>(kChunk, static_cast<std::size_t>(end - source));
        if (m_coding == kUtf8Coding && chunkEnd != end) {
            chunkEnd = Utf8CallEnd(source, chunkEnd);
        }
        const bool flush = chunkEnd == end;
        // Each call reports offsets from its own source start; units of a sequence
        // begun in an earlier call report -1 and belong where that sequence began.
        UErrorCode error = U_ZERO_ERROR;
        const std::int32_t pending = std::max(0, ucnv_toUCountPending(converter, &error));
        error = U_ZERO_ERROR;
        const auto callStart = static_cast<std::size_t>(source - begin);
        UChar* const first = reinterpret_cast<UChar*>(m_utf16.data());
        UChar* target = first;
        ucnv_toUnicode(converter, &target, first + m_utf16.size(), &source, chunkEnd, m_offsets.data(), flush, &error);
        AppendUtf16(static_cast<std::size_t>(target - first), callStart,
                    callStart - std::min<std::size_t>(callStart, static_cast<std::size_t>(pending)), out);
        if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) {
            break; // ICU's own failure: keep what was converted
        }
        if (flush && error != U_BUFFER_OVERFLOW_ERROR) {
            break;
        }
    } while (true);
    out.ByteStarts.push_back(static_cast<std::uint32_t>(bytes.size()));
    out.Utf8Starts.push_back(static_cast<std::uint32_t>(out.Utf8.size()));
}

void TCodingConverter::AppendUtf16(std::size_t count, std::size_t callStart, std::size_t pendingStart,
                                   TDecodedText& out)
{
    std::uint32_t previous = out.ByteStarts.empty() ? 0 : out.ByteStarts.back();
    for (std::size_t i = 0; i < count; ++i) {
        char32_t cp = m_utf16[i];
        const std::int32_t offset = m_offsets[i];
        if (IsHighSurrogate(m_utf16[i]) && i + 1 < count && IsLowSurrogate(m_utf16[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (m_utf16[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(m_utf16[i]) || IsLowSurrogate(m_utf16[i])) {
            cp = kReplacement;
        }
        const std::size_t start = offset < 0 ? pendingStart : callStart + static_cast<std::size_t>(offset);
        // Offsets never go back; should ICU report one that does, the map stays monotonic.
        previous = std::max(previous, static_cast<std::uint32_t>(start));
        out.ByteStarts.push_back(previous);
        out.Utf8Starts.push_back(static_cast<std::uint32_t>(out.Utf8.size()));
        Utf8::Append(out.Utf8, cp);
    }
}

std::optional<std::string> TCodingConverter::Encode(std::string_view utf8)
{
    if (utf8.size() > INT32_MAX / 4) {
        return std::nullopt;
    }
    UErrorCode error = U_ZERO_ERROR;
    std::u16string wide(utf8.size() + 1, u'\0');
    std::int32_t wideLength = 0;
    u_strFromUTF8(reinterpret_cast<UChar*>(wide.data()), static_cast<std::int32_t>(wide.size()), &wideLength,
                  utf8.data(), static_cast<std::int32_t>(utf8.size()), &error);
    if (U_FAILURE(error)) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(wideLength) * 4 + 8, '\0');
    ucnv_resetFromUnicode(m_converter.get());
    const std::int32_t length =
        ucnv_fromUChars(m_converter.get(), bytes.data(), static_cast<std::int32_t>(bytes.size()),
                        reinterpret_cast<const UChar*>(wide.data()), wideLength, &error);
    if (U_FAILURE(error)) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

TCodingConverter::TProbe TCodingConverter::Probe(std::string_view bytes)
{
    UConverter* const converter = m_converter.get();
    ucnv_resetToUnicode(converter);
    UErrorCode error = U_ZERO_ERROR;
    UChar* const first = reinterpret_cast<UChar*>(m_utf16.data());
    UChar* target = first;
    const char* source = bytes.data();
    ucnv_toUnicode(converter, &target, first + 8, &source, source + bytes.size(), m_offsets.data(), false, &error);
    TProbe probe;
    probe.units = static_cast<std::size_t>(target - first);
    for (std::size_t i = 0; i < probe.units; ++i) {
        probe.allAtStart = probe.allAtStart && m_offsets[i] == 0;
    }
    probe.pending = std::max(0, ucnv_toUCountPending(converter, &error));
    return probe;
}

void TCodingConverter::ReadLeadTable()
{
    m_leadTableRead = true;
    if (!m_coding.IsMultiByte() || m_coding.IsWide() || m_coding == kUtf8Coding) {
        return;
    }
    // A byte that leaves ICU waiting leads a pair; a byte after it is a valid trail
    // when the two give characters from the lead alone. A pair that still leaves ICU
    // waiting belongs to a longer form (GB18030, EUC-JP): those codings decode instead.
    m_trails.assign(256, {});
    for (int b = 0; b < 256; ++b) {
        const char lead = static_cast<char>(b);
        const TProbe alone = Probe(std::string_view(&lead, 1));
        m_lead[static_cast<std::size_t>(b)] = alone.units == 0 && alone.pending > 0;
        if (!m_lead[static_cast<std::size_t>(b)]) {
            continue;
        }
        for (int t = 0; t < 256; ++t) {
            const char pair[2] = {lead, static_cast<char>(t)};
            const TProbe probe = Probe(std::string_view(pair, 2));
            if (probe.units == 0) {
                m_trails.clear();
                return;
            }
            if (probe.allAtStart && probe.pending == 0) {
                m_trails[static_cast<std::size_t>(b)][static_cast<std::size_t>(t) / 64] |= std::uint64_t{1} << (t % 64);
            }
        }
    }
    m_leadTable = true;
}

void TCodingConverter::CharStarts(std::string_view bytes, std::vector<std::uint8_t>& starts)
{
    if (!m_leadTableRead) {
        ReadLeadTable();
    }
    if (m_singleByte) {
        starts.assign(bytes.size(), 1);
        return;
    }
    starts.assign(bytes.size(), 0);
    if (m_leadTable) {
        const auto* const text = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const std::size_t n = bytes.size();
        // A lead followed by one of its trail bytes is a pair; a lead without one
        // stands alone (as U+FFFD) and the byte after it starts afresh, as in ICU.
        for (std::size_t i = 0; i < n;) {
            starts[i] = 1;
            const std::uint8_t b = text[i];
            if (m_lead[b] && i + 1 < n && ((m_trails[b][text[i + 1] / 64] >> (text[i + 1] % 64)) & 1) != 0) {
                i += 2;
            } else {
                ++i;
            }
        }
        return;
    }
    Decode(bytes, m_scratch);
    for (std::size_t c = 0; c < m_scratch.CharCount(); ++c) {
        const std::uint32_t start = m_scratch.ByteStarts[c];
        if (start < starts.size()) {
            starts[start] = 1;
        }
    }
}
