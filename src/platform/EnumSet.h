// A set of the values of a small scoped enumeration, one bit each, like the option sets the program passes around.
#pragma once

#include <cstdint>
#include <initializer_list>

// Stores each enumerator as the bit at the position of its numeric value; the constructor,
// Contains, Include and Exclude all get their mask from Bit. Values must therefore be non-negative
// and smaller than the bit width of TBits. Include and Exclude change the set in place, while +
// and - take it by value and return a changed copy.
template <typename E, typename TBits = std::uint32_t>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<E> values)
    {
        for (E value : values) {
            m_bits |= Bit(value);
        }
    }
    static constexpr TEnumSet FromBits(TBits bits)
    {
        TEnumSet set;
        set.m_bits = bits;
        return set;
    }

    constexpr bool Contains(E value) const { return (m_bits & Bit(value)) != 0; }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr TBits Bits() const { return m_bits; }
    constexpr TEnumSet& Include(E value)
    {
        m_bits |= Bit(value);
        return *this;
    }
    constexpr TEnumSet& Exclude(E value)
    {
        // The complement of a narrow TBits is computed as int, so it is cast back: with 8 bits,
        // excluding value 1 masks with 0xFD.
        m_bits &= static_cast<TBits>(~Bit(value));
        return *this;
    }
    friend constexpr TEnumSet operator+(TEnumSet set, E value) { return set.Include(value); }
    friend constexpr TEnumSet operator-(TEnumSet set, E value) { return set.Exclude(value); }
    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    static constexpr TBits Bit(E value) { return static_cast<TBits>(TBits{1} << static_cast<int>(value)); }
    TBits m_bits = 0;
};
