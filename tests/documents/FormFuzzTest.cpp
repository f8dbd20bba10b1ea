// Hostile input for the form conversion: mutated valid forms and random bytes must end
// in a converted text or a filer error, with output and allocations bounded by the input.
#include "FormCorpus.h"
#include "FormEncoder.h"
#include "FormTestSupport.h"

#include "documents/BinaryFormToText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

namespace {

// The largest single allocation while tracking is on.
std::atomic<bool> g_tracking{false};
std::atomic<std::size_t> g_largestAllocation{0};

} // namespace

// Replaced for the whole test program; malloc and free pair up underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (g_tracking.load(std::memory_order_relaxed) && size > g_largestAllocation.load(std::memory_order_relaxed)) {
        g_largestAllocation.store(size, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class TMutator {
public:
    explicit TMutator(std::uint32_t seed) : m_random(seed) {}

    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

    char InterestingByte()
    {
        static const unsigned char kBytes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 14, 18, 19, 20, 21, 22,
                                               0x7F, 0x80, 0xC3, 0xE2, 0xF0, 0xF2, 0xFF, '\''};
        return static_cast<char>(kBytes[Below(sizeof kBytes)]);
    }

    std::string RandomBytes(std::size_t count)
    {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i) {
            bytes += Below(4) == 0 ? InterestingByte() : static_cast<char>(Below(256));
        }
        return bytes;
    }

    void Mutate(std::string& bytes)
    {
        const std::size_t rounds = 1 + Below(4);
        for (std::size_t r = 0; r < rounds && !bytes.empty(); ++r) {
            const std::size_t at = Below(bytes.size());
            switch (Below(7)) {
            case 0:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(8)));
                break;
            case 1:
                bytes[at] = InterestingByte();
                break;
            case 2:
                bytes.insert(at, RandomBytes(1 + Below(8)));
                break;
            case 3:
                bytes.erase(at, 1 + Below(16));
                break;
            case 4:
                bytes.insert(at, bytes.substr(Below(bytes.size()), 1 + Below(32)));
                break;
            case 5:
                bytes.resize(at);
                break;
            default: {
                // A huge length or count where a length may stand.
                const std::string huge[] = {"\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80", "\xFF\xFF\xFF\xFF", "\x00\x10\x00\x00"};
                bytes.replace(at, 4, huge[Below(4)]);
                break;
            }
            }
        }
    }

private:
    std::mt19937 m_random;
};

// Each input byte yields a bounded amount of text: the deepest indentation plus a
// line end and a few characters (an empty item at the deepest level is the worst).
constexpr std::size_t kTextPerInputByte = 2 * (4 * kMaxFormNesting + 16);

void CheckOne(const std::string& file, bool withHeader)
{
    g_largestAllocation = 0;
    g_tracking = true;
    const TConversion result = withHeader ? ConvertFormFile(file) : ConvertFormStream(file);
    g_tracking = false;
    if (!result.errorClass.empty()) {
        EXPECT_TRUE(result.errorClass == "EReadError" || result.errorClass == "EInvalidImage") << result.errorClass;
    }
    EXPECT_LE(result.text.size(), file.size() * kTextPerInputByte + 64);
    // No allocation follows an announced length: only the input and the text itself.
    EXPECT_LE(g_largestAllocation.load(), 4 * (file.size() + result.text.size()) + 65536);
}

TEST(FormFuzz, MutatedFormsAndRandomBytesFailCleanly)
{
    TMutator mutator(20261214);
    const std::vector<std::string> corpus = ValidFormStreams();
    for (const std::string& form : corpus) {
        CheckOne(form, false);
        EXPECT_GT(g_largestAllocation.load(), 0u) << "allocations are not tracked";
        EXPECT_EQ(ConvertFormStream(form).errorClass, "");
    }
    for (int i = 0; i < 10000; ++i) {
        std::string bytes = corpus[mutator.Below(corpus.size())];
        mutator.Mutate(bytes);
        const bool withHeader = i % 2 == 0;
        CheckOne(withHeader ? FormResource(bytes) : bytes, withHeader);
        if (::testing::Test::HasFailure()) {
            FAIL() << "iteration " << i;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const std::string bytes = "TPF0" + mutator.RandomBytes(mutator.Below(300));
        CheckOne(bytes, false);
        CheckOne(FormResource(bytes), true);
        if (::testing::Test::HasFailure()) {
            FAIL() << "random " << i;
        }
    }
}

} // namespace
