// Sets of 8-bit characters, and the character classes the scanners share.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string_view>

class TCharSet {
public:
    constexpr TCharSet() = default;

    static TCharSet Range(int from, int to)
    {
        TCharSet set;
        for (int c = from; c <= to; ++c) {
            set.m_bits.set(static_cast<std::size_t>(c));
        }
        return set;
    }
    static TCharSet Of(std::string_view chars)
    {
        TCharSet set;
        for (char c : chars) {
            set.m_bits.set(static_cast<std::uint8_t>(c));
        }
        return set;
    }

    bool Contains(std::uint8_t c) const { return m_bits.test(c); }
    bool Contains(char c) const { return Contains(static_cast<std::uint8_t>(c)); }
    void Include(std::uint8_t c) { m_bits.set(c); }
    void Exclude(std::uint8_t c) { m_bits.reset(c); }
    friend bool operator==(const TCharSet& a, const TCharSet& b) = default;

private:
    std::bitset<256> m_bits;
};

// ASCII classes; the scanners know no letters beyond ASCII.
constexpr bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(std::uint8_t c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The NUL after a line and a stray LF or CR inside it end strings, comments and runs.
constexpr bool IsLineEnd(std::uint8_t c) { return c == 0 || c == '\n' || c == '\r'; }
// White space that stays in one token: every control character and the blank, except NUL, LF and CR.
constexpr bool IsSpaceRunChar(std::uint8_t c) { return c >= 1 && c <= 32 && c != '\n' && c != '\r'; }
