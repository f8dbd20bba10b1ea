// Windows-1252 to printable UTF-8 through one table per escape kind.
#include "render/Utf8Text.h"

#include "render/OutputBuffer.h"
#include "platform/Utf8.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Eight bytes, copied whole: the encoding and its length in the last byte.
struct TEncoded {
    std::array<char, 7> bytes{};
    std::uint8_t length = 0;
};
static_assert(sizeof(TEncoded) == 8);

// The longest encoding ("&quot;"), and the bytes a block or a whole TEncoded may write past it.
constexpr std::size_t kMaxEncodedLength = 6;
constexpr std::size_t kSlack = 16;
static_assert(Utf8Room(1) == kMaxEncodedLength + kSlack);
// Text is converted in pieces of this size so that the room asked for stays bounded.
constexpr std::size_t kPieceSize = 64 * 1024;

using TTable = std::array<TEncoded, 256>;

TEncoded Encode(char32_t cp)
{
    TEncoded e;
    e.length = static_cast<std::uint8_t>(Utf8::Encode(cp, e.bytes.data()) - e.bytes.data());
    return e;
}

TEncoded Entity(std::string_view text)
{
    TEncoded e;
    for (char c : text) {
        e.bytes[e.length++] = c;
    }
    return e;
}

TTable BuildTable(TUtf8Escape escape)
{
    TTable table;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        char32_t cp = Win1252::ToUnicode(byte);
        if (escape == TUtf8Escape::ueHtmlBlanks) {
            if (byte < 0x20 && byte != '\t') {
                cp = U' ';
            }
        } else if (byte < 0x20 && byte != '\t') {
            cp = 0x2400 + byte; // the control pictures block
        } else if (byte == 0x7F) {
            cp = 0x2421;
        }
        const std::string_view entity = escape == TUtf8Escape::ueTerminal ? std::string_view() : HtmlEntity(cp);
        table[byte] = entity.empty() ? Encode(cp) : Entity(entity);
    }
    return table;
}

// Built before main, so that reading them needs no check on the way.
const TTable kTerminalTable = BuildTable(TUtf8Escape::ueTerminal);
const TTable kHtmlTable = BuildTable(TUtf8Escape::ueHtml);
const TTable kHtmlBlanksTable = BuildTable(TUtf8Escape::ueHtmlBlanks);

const TTable& TableFor(TUtf8Escape escape)
{
    switch (escape) {
    case TUtf8Escape::ueHtml: return kHtmlTable;
    case TUtf8Escape::ueHtmlBlanks: return kHtmlBlanksTable;
    case TUtf8Escape::ueTerminal: break;
    }
    return kTerminalTable;
}

char* EncodeByte(char* out, std::uint8_t byte, const TTable& table)
{
    const TEncoded& e = table[byte];
    std::memcpy(out, &e, sizeof e);
    return out + e.length;
}

#if defined(__SSE2__)
// A bit per byte of the block that stands for itself: printable ASCII and tab, and for
// HTML none of the four markup characters.
unsigned SameBytes(__m128i block, TUtf8Escape escape)
{
    // Signed compare: bytes from 0x80 are negative and fall out with the C0 controls.
    __m128i same = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(0x1F)),
                                 _mm_xor_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(0x7F)), _mm_set1_epi8(-1)));
    same = _mm_or_si128(same, _mm_cmpeq_epi8(block, _mm_set1_epi8('\t')));
    if (escape != TUtf8Escape::ueTerminal) {
        const __m128i markup = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('&')), _mm_cmpeq_epi8(block, _mm_set1_epi8('<'))),
            _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('>')), _mm_cmpeq_epi8(block, _mm_set1_epi8('"'))));
        same = _mm_andnot_si128(markup, same);
    }
    return static_cast<unsigned>(_mm_movemask_epi8(same));
}
#endif

// Converts [p, end) to out, which has room for kMaxEncodedLength per byte plus kSlack.
// Bytes up to readableEnd may be read.
template <TUtf8Escape Escape>
char* EncodePiece(char* out, const std::uint8_t* p, const std::uint8_t* end, const std::uint8_t* readableEnd)
{
    const TTable& table = TableFor(Escape);
#if defined(__SSE2__)
    // Sixteen bytes at a time, even for a shorter piece: the block is stored whole and
    // the output advances over the bytes that stand for themselves, up to the piece's end.
    while (p < end && readableEnd - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
        const auto kept = static_cast<std::ptrdiff_t>(__builtin_ctz(~SameBytes(block, Escape))); // at most 16
        if (kept >= end - p) {
            out += end - p;
            return out;
        }
        out += kept;
        p += kept;
        if (kept < 16) {
            out = EncodeByte(out, *p++, table);
        }
    }
#endif
    while (p < end) {
        out = EncodeByte(out, *p++, table);
    }
    return out;
}

template <TUtf8Escape Escape>
char* WriteEscaped(char* out, std::string_view bytes, const char* readableEnd)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return EncodePiece<Escape>(out, p, p + bytes.size(), reinterpret_cast<const std::uint8_t*>(readableEnd));
}

template <TUtf8Escape Escape>
void AppendPieces(TOutputBuffer& out, std::string_view bytes, const char* readableEnd)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t* const end = p + bytes.size();
    const auto* readable = reinterpret_cast<const std::uint8_t*>(readableEnd);
    while (p < end) {
        const auto size = std::min(static_cast<std::size_t>(end - p), kPieceSize);
        out.Commit(EncodePiece<Escape>(out.Room(size * kMaxEncodedLength + kSlack), p, p + size, readable));
        p += size;
    }
}

// UTF-8 text as the view shows it: whole sequences, U+FFFD for an invalid byte. The room
// suffices: a byte becomes at most an entity, a sequence no more than itself.
char* WriteUtf8Blanks(char* out, std::string_view bytes, const char* /*readableEnd*/)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8::TSequence sequence = Utf8::Decode(bytes, i);
        char32_t cp = sequence.length == 0 ? Utf8::kReplacement : sequence.codePoint;
        i += sequence.length == 0 ? 1 : sequence.length;
        if (cp < 0x20 && cp != U'\t') {
            cp = U' ';
        }
        const std::string_view entity = HtmlEntity(cp);
        if (!entity.empty()) {
            out = std::copy(entity.begin(), entity.end(), out);
        } else {
            out = Utf8::Encode(cp, out);
        }
    }
    return out;
}

} // namespace

std::string_view HtmlEntity(char32_t c)
{
    switch (c) {
    case U'&': return "&amp;";
    case U'<': return "&lt;";
    case U'>': return "&gt;";
    case U'"': return "&quot;";
    default: return {};
    }
}

void AppendUtf8Text(TOutputBuffer& out, std::string_view bytes, TUtf8Escape escape, const char* readableEnd)
{
    switch (escape) {
    case TUtf8Escape::ueHtml: AppendPieces<TUtf8Escape::ueHtml>(out, bytes, readableEnd); return;
    case TUtf8Escape::ueHtmlBlanks: AppendPieces<TUtf8Escape::ueHtmlBlanks>(out, bytes, readableEnd); return;
    case TUtf8Escape::ueTerminal: break;
    }
    AppendPieces<TUtf8Escape::ueTerminal>(out, bytes, readableEnd);
}

TUtf8Writer Utf8WriterFor(TUtf8Escape escape, TByteCoding coding)
{
    if (coding == TByteCoding::bcUtf8) {
        return &WriteUtf8Blanks;
    }
    switch (escape) {
    case TUtf8Escape::ueHtml: return &WriteEscaped<TUtf8Escape::ueHtml>;
    case TUtf8Escape::ueHtmlBlanks: return &WriteEscaped<TUtf8Escape::ueHtmlBlanks>;
    case TUtf8Escape::ueTerminal: break;
    }
    return &WriteEscaped<TUtf8Escape::ueTerminal>;
}

std::size_t Utf8PieceEnd(std::string_view text, std::size_t at)
{
    if (at >= text.size()) {
        return at;
    }
    // Only a sequence that starts up to three bytes back can reach over `at`.
    for (std::size_t back = 0; back <= 3 && back < at; ++back) {
        if ((static_cast<unsigned char>(text[at - back]) & 0xC0) != 0x80) {
            return at - back;
        }
    }
    return at;
}

void AppendUtf8Text(TOutputBuffer& out, std::string_view bytes, TUtf8Escape escape)
{
    AppendUtf8Text(out, bytes, escape, bytes.data() + bytes.size());
}
