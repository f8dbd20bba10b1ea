// The prefilter finds exactly the first and the last window that folds to the pattern.
#include "search/MatchPrefilter.h"

#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace {

using TFold = std::array<std::uint8_t, 256>;

TFold Identity()
{
    TFold fold{};
    for (int c = 0; c < 256; ++c) {
        fold[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
    }
    return fold;
}

TFold LowerCase()
{
    TFold fold = Identity();
    for (std::uint8_t& c : fold) {
        c = Win1252::ToLower(c);
    }
    return fold;
}

// Three bytes fold to 'a': more than the vector comparison can test per key, so
// the prefilter has to key on other bytes or fall back to plain comparison.
TFold ThreeWay()
{
    TFold fold = LowerCase();
    fold['b'] = 'a';
    return fold;
}

std::string Folded(const TFold& fold, std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        c = static_cast<char>(fold[static_cast<std::uint8_t>(c)]);
    }
    return folded;
}

struct TNaive {
    std::size_t first = std::string_view::npos;
    std::size_t last = std::string_view::npos;
};

TNaive NaiveWindows(const TFold& fold, std::string_view text, std::string_view foldedPattern)
{
    const std::string folded = Folded(fold, text);
    return {folded.find(foldedPattern), folded.rfind(foldedPattern)};
}

class TRandom {
public:
    unsigned Next(unsigned bound)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return ((m_seed >> 16) & 0x7FFF) % bound;
    }

private:
    unsigned m_seed = 4711;
};

TEST(MatchPrefilter, FindsTheFirstAndLastFoldedWindowOnRandomText)
{
    // Letters in both cases, a letter with a diacritic in both cases, NUL and LF as
    // what is left of line breaks; texts long enough to cross the 16- and 64-byte blocks.
    const std::string alphabet("aAbBc\xC4\xE4 \0\n", 10);
    struct TFoldCase {
        const char* name;
        TFold fold;
    };
    const TFoldCase folds[] = {{"match case", Identity()}, {"ignore case", LowerCase()}, {"three-way", ThreeWay()}};
    TRandom random;
    for (const TFoldCase& f : folds) {
        for (int round = 0; round < 3000; ++round) {
            std::string pattern(1 + random.Next(5), 'a');
            for (char& c : pattern) {
                c = alphabet[random.Next(static_cast<unsigned>(alphabet.size()))];
            }
            // Mostly the first letters, so that windows often agree on some bytes only.
            std::string text(random.Next(300), 'a');
            for (char& c : text) {
                c = alphabet[random.Next(random.Next(4) == 0 ? static_cast<unsigned>(alphabet.size()) : 3)];
            }
            const std::string foldedPattern = Folded(f.fold, pattern);
            TMatchPrefilter prefilter;
            prefilter.Prepare(f.fold, foldedPattern);
            // A heap block of the text's exact size: the sanitizer build catches a
            // load past its end.
            const auto block = std::make_unique<char[]>(text.size() + 1);
            text.copy(block.get(), text.size());
            const std::string_view view(block.get(), text.size());
            const TNaive expected = NaiveWindows(f.fold, text, foldedPattern);
            ASSERT_EQ(prefilter.First(view), expected.first) << f.name << ": " << pattern << " in " << text;
            ASSERT_EQ(prefilter.Last(view), expected.last) << f.name << ": " << pattern << " in " << text;
        }
    }
}

TEST(MatchPrefilter, ShortTextsAndBlockEdges)
{
    const TFold fold = LowerCase();
    TMatchPrefilter prefilter;
    prefilter.Prepare(fold, "xy");
    struct TCase {
        std::string text;
        std::size_t first, last;
    };
    const std::size_t none = TMatchPrefilter::npos;
    const TCase cases[] = {
        {"", none, none},
        {"x", none, none},
        {"XY", 0, 0},
        {std::string(15, '.') + "xY", 15, 15},           // straddles the first 16-byte block
        {std::string(63, '.') + "xy" + std::string(70, '.'), 63, 63}, // straddles the first 64-byte block
        {"xy" + std::string(200, '.') + "Xy", 0, 202},
        {std::string(64, 'x') + "y", 63, 63},
        {std::string(128, '.') + "xy", 128, 128},         // in the scalar tail after full blocks
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(prefilter.First(c.text), c.first) << c.text;
        EXPECT_EQ(prefilter.Last(c.text), c.last) << c.text;
    }
}

} // namespace
