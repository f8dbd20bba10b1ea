// The view's behaviour options and the small set type that holds them.
#pragma once

#include <cstdint>
#include <initializer_list>

enum class TViewOption : std::uint8_t {
    eoAutoIndent,
    eoDragDropEditing,
    eoGroupUndo,
    eoSmartTabs,
    eoTabsToSpaces,
    eoScrollPastEof,
    eoScrollPastEol,
    eoEnhanceEndKey,
    eoShowScrollHint,
};

class TViewOptions {
public:
    constexpr TViewOptions() = default;
    constexpr TViewOptions(std::initializer_list<TViewOption> options)
    {
        for (TViewOption option : options) {
            m_bits |= Bit(option);
        }
    }

    constexpr bool Contains(TViewOption option) const { return (m_bits & Bit(option)) != 0; }
    constexpr TViewOptions& Include(TViewOption option)
    {
        m_bits |= Bit(option);
        return *this;
    }
    constexpr TViewOptions& Exclude(TViewOption option)
    {
        m_bits &= static_cast<std::uint16_t>(~Bit(option));
        return *this;
    }
    friend constexpr TViewOptions operator+(TViewOptions a, TViewOption b) { return a.Include(b); }
    friend constexpr TViewOptions operator-(TViewOptions a, TViewOption b) { return a.Exclude(b); }
    friend constexpr bool operator==(TViewOptions, TViewOptions) = default;

private:
    static constexpr std::uint16_t Bit(TViewOption option) { return static_cast<std::uint16_t>(1u << static_cast<int>(option)); }
    std::uint16_t m_bits = 0;
};
