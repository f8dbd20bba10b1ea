// Finding windows of a long text that fold to the pattern, sixteen offsets at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A fast necessary test for a match across many lines at once: two of the
// pattern's rarest bytes are compared at sixteen offsets per step, and only where
// both agree is the whole window compared through the fold table. Line breaks and
// word boundaries are not looked at, so a window found may still span two lines
// or fail the whole-word test; the per-line search decides. Every match the
// per-line search can report is a window found here.
class TMatchPrefilter {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    // `fold` is the table the engine compares through, `foldedPattern` (not empty)
    // the pattern already passed through it.
    void Prepare(const std::array<std::uint8_t, 256>& fold, std::string_view foldedPattern);

    // Offset of the first window of `text` that folds to the pattern, or npos.
    std::size_t First(std::string_view text) const;
    // Offset of the last such window, or npos.
    std::size_t Last(std::string_view text) const;

private:
    // A pattern position and the (at most two) raw bytes that fold to its byte.
    struct TKey {
        std::size_t Offset = 0;
        std::uint8_t Byte = 0;
        std::uint8_t Other = 0; // equals Byte when only one byte folds to it
    };

    class TKeyProbe;

    bool WindowMatches(const std::uint8_t* at) const;
    std::size_t FirstAvx2(const std::uint8_t* data, std::size_t stop, std::size_t& i) const;

    std::array<std::uint8_t, 256> m_fold{};
    bool m_identity = true; // the fold table changes nothing: plain byte comparison
    std::string m_pattern;  // folded
    std::array<TKey, 2> m_keys{};
    bool m_vector = false; // every key byte has at most two raw bytes folding to it
};
