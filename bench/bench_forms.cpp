// Converting a large generated binary form to text: throughput and memory.
#include "BenchInput.h"

#include "documents/BinaryFormToText.h"
#include "documents/FormFileLines.h"
#include "documents/FormStream.h"
#include "documents/FormValues.h"
#include "documents/LineList.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

namespace {

// A lower bound: objects are added whole until it is reached, so the form ends up somewhat larger.
constexpr std::size_t kMinSize = 64u << 20;

// Writes binary form values; just enough to build the benchmark's input.
class TFormBuilder {
public:
    using V = TFormValueType;
    std::string& Bytes() { return m_bytes; }
    TFormBuilder& Byte(unsigned b)
    {
        m_bytes += static_cast<char>(b);
        return *this;
    }
    // Writes the low size bytes of value, lowest first: LE(0x1030, 2) gives 30 10 in hexadecimal.
    TFormBuilder& LE(std::uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i) {
            Byte(static_cast<unsigned>((value >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    // The length goes into a single byte, so s may hold at most 255 bytes; longer text needs a
    // type with a four-byte length.
    TFormBuilder& Short(std::string_view s)
    {
        Byte(static_cast<unsigned>(s.size()));
        m_bytes += s;
        return *this;
    }
    TFormBuilder& Prop(std::string_view name) { return Short(name); }
    TFormBuilder& Type(V type) { return Byte(static_cast<unsigned>(type)); }
    // One zero byte closes whatever is open: a property list, a set, a list, a collection or the
    // children of an object. Each of these needs its own End, innermost first.
    TFormBuilder& End() { return Byte(0); }

private:
    std::string m_bytes;
};

// A resource file holding one form with many objects, each with short and long
// strings, wide text, numbers, a set, a list, a collection and binary data.
const std::string& GeneratedForm()
{
    static const std::string file = [] {
        using V = TFormValueType;
        TFormBuilder f;
        // Resource header: numeric type RCDATA, zero-terminated name, flags, data size.
        f.Byte(0xFF).LE(10, 2);
        f.Bytes() += "TBIGFORM";
        f.Byte(0).LE(0x1030, 2).LE(0, 4);
        f.Bytes() += "TPF0";
        // The form's class name comes before its own name, then its properties; End closes those,
        // and the panels that follow are its children.
        f.Short("TBigForm").Short("BigForm").Prop("Caption").Type(V::fvString).Short("Big form").End();
        std::string text;
        // Each pass adds 34 bytes, so 21 passes give 714, too long for a one-byte length. The text
        // mixes apostrophes, carriage returns and bytes above 127 with plain words.
        for (int i = 0; text.size() < 700; ++i) {
            text += "Lorem ipsum dolor sit amet, it's ";
            text += static_cast<char>(i % 3 == 0 ? '\r' : '\xE4');
        }
        std::string data(3000, '\0');
        for (std::size_t i = 0; i < data.size(); ++i) {
            // An odd factor runs through all 256 byte values before repeating, so the binary data
            // is not one repeated byte.
            data[i] = static_cast<char>(i * 131 + 7);
        }
        std::u16string wide = u"Schlie\u00DFen und \u00FCbernehmen, 'quoted' text ";
        wide += wide;
        for (int n = 0; f.Bytes().size() < kMinSize; ++n) {
            const std::string name = "Panel" + std::to_string(n);
            // The remainder keeps the number within a signed 16-bit value however many objects are
            // written: 30001 becomes 1.
            f.Byte(0xF2).Type(V::fvInt16).LE(static_cast<std::uint64_t>(n % 30000), 2).Short("TPanel").Short(name);
            f.Prop("Left").Type(V::fvInt16).LE(static_cast<std::uint64_t>(n % 2000), 2);
            f.Prop("Top").Type(V::fvInt32).LE(static_cast<std::uint64_t>(n * 7), 4);
            f.Prop("Caption").Type(V::fvString).Short(name + " caption");
            f.Prop("Hint").Type(V::fvLongString).LE(text.size(), 4);
            f.Bytes() += text;
            // The length counts 16-bit units, not bytes; each unit then takes two bytes.
            f.Prop("Title").Type(V::fvWideString).LE(wide.size(), 4);
            for (const char16_t c : wide) {
                f.LE(c, 2);
            }
            // Adding n to the bit pattern changes only the low bits, so each object gets a
            // slightly different double.
            f.Prop("Scale").Type(V::fvDouble).LE(0x3FF8000000000000ULL + static_cast<std::uint64_t>(n), 8);
            f.Prop("Font.Style").Type(V::fvSet).Short("fsBold").Short("fsItalic").End();
            f.Prop("Lines.Strings").Type(V::fvList);
            for (int k = 0; k < 8; ++k) {
                f.Type(V::fvString).Short("Line " + std::to_string(k) + " of the list");
            }
            f.End();
            f.Prop("Columns").Type(V::fvCollection);
            for (int k = 0; k < 3; ++k) {
                // An item is its index, then a list mark, its properties and an End of its own;
                // the End after the loop closes the collection.
                f.Type(V::fvInt8).Byte(static_cast<unsigned>(k)).Type(V::fvList);
                f.Prop("Width").Type(V::fvInt8).Byte(64).Prop("Title.Caption").Type(V::fvString).Short("Column");
                f.End();
            }
            f.End();
            f.Prop("Picture.Data").Type(V::fvBinary).LE(data.size(), 4);
            f.Bytes() += data;
            f.End(); // properties
            // The first End closes the button's properties, the second its empty list of children;
            // the next statement closes the panel's children.
            f.Short("TButton").Short("Button").Prop("Enabled").Type(V::fvTrue).End().End();
            f.End(); // children
        }
        f.End().End();
        return f.Bytes();
    }();
    return file;
}

// Counts what is written and keeps nothing, so only the converter's own memory shows.
class TSinkStream : public TStream {
public:
    std::size_t Read(void*, std::size_t) override { return 0; }
    std::size_t Write(const void*, std::size_t count) override
    {
        m_size += static_cast<std::int64_t>(count);
        return count;
    }
    // Nothing is kept that could be moved to, so any request is answered with the count of bytes
    // written so far.
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return m_size; }

private:
    std::int64_t m_size = 0;
};

void Report(benchmark::State& state, std::size_t peakGrowth)
{
    // The rate is based on the size of the binary input, not on the text produced.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * GeneratedForm().size()));
    state.counters["input_MB"] = static_cast<double>(GeneratedForm().size()) / (1 << 20);
    // Growth of resident memory during one conversion.
    state.counters["peak_MB"] = static_cast<double>(peakGrowth) / (1 << 20);
}

void ReportOutput(benchmark::State& state, std::int64_t outputSize)
{
    state.counters["output_MB"] = static_cast<double>(outputSize) / (1 << 20);
}

// File in, text discarded: the converter's memory must not grow with the input.
void BM_FormFileToSink(benchmark::State& state)
{
    const std::string path = BenchFile("big.dfm", GeneratedForm());
    std::size_t peakGrowth = 0;
    std::int64_t outputSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The level is taken just before the reset, so the later peak less this level is the
        // growth of this iteration. Without the reset an earlier, higher peak would still stand.
        // Both steps go through files under /proc, so they run while the timer is paused.
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        TFileStream input(path, TFileMode::fmOpenRead);
        TSinkStream output;
        TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
        FormStreamToText(input, output, format);
        outputSize = output.Position();
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
    }
    Report(state, peakGrowth);
    ReportOutput(state, outputSize);
}
BENCHMARK(BM_FormFileToSink)->Unit(benchmark::kMillisecond);

// Memory to memory, as a document load does it before splitting lines.
void BM_FormMemoryToMemory(benchmark::State& state)
{
    const std::string& form = GeneratedForm();
    std::size_t peakGrowth = 0;
    std::int64_t outputSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Created before the level is taken, so its memory belongs to the baseline; the growth
        // then covers the output text and what the converter itself needs.
        TMemoryStream input(form);
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        TMemoryStream output;
        TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
        FormStreamToText(input, output, format);
        outputSize = output.Size();
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
    }
    Report(state, peakGrowth);
    ReportOutput(state, outputSize);
}
BENCHMARK(BM_FormMemoryToMemory)->Unit(benchmark::kMillisecond);

// The whole form-file load of a document window: file, conversion, lines.
void BM_LoadFormFileLines(benchmark::State& state)
{
    const std::string path = BenchFile("big.dfm", GeneratedForm());
    std::size_t peakGrowth = 0;
    int lineCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        {
            // The block ends the life of lines inside the timed part, so freeing them is timed
            // too. The peak read after it still includes them, since it is a high-water mark.
            TLineList lines;
            bool wasText = false;
            LoadFormFileLines(path, lines, wasText);
            lineCount = lines.Count();
        }
        peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
    }
    Report(state, peakGrowth);
    state.counters["lines"] = lineCount;
}
BENCHMARK(BM_LoadFormFileLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
