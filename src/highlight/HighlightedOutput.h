// Highlighted lines as text for a terminal (24-bit ANSI colours) or as a standalone HTML page, in UTF-8.
#pragma once

#include "highlight/OutputBuffer.h"
#include "highlight/ViewColors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCustomHighlighter;
class THighlighterAttributes;
class TLineList;

enum class THighlightedFormat { hfAnsi, hfHtml };

struct THighlightedOptions {
    THighlightedFormat format = THighlightedFormat::hfAnsi;
    bool lineNumbers = false;
    std::string title; // the HTML page's title, UTF-8
};

using THighlightedSink = TOutputSink;

// Turns runs of one look into one output format. The bytes of a run are
// Windows-1252 text without line breaks; encoders write them as UTF-8.
// Looks are named by small ids so that a run costs no comparison of colours.
class TLookEncoder {
public:
    virtual ~TLookEncoder() = default;

    // The id Run takes for the look; equal looks get the same id.
    int LookId(const TTokenLook& look);

    virtual void Begin(TOutputBuffer& out) = 0;
    virtual void LineNumber(TOutputBuffer& out, int number, int width) = 0;
    virtual void Run(TOutputBuffer& out, int lookId, std::string_view bytes) = 0;
    virtual void LineEnd(TOutputBuffer& out) = 0;
    virtual void End(TOutputBuffer& out) = 0;

protected:
    // Prepares what the encoder writes for a new look; its id is the number of looks before it.
    virtual void AddLook(const TTokenLook& look) = 0;

private:
    std::vector<TTokenLook> m_looks;
};

// Writes lines, first to last, in the colours and styles a document view draws
// them in, with no caret line. The highlighter, when given, scans the lines with
// its range state carried from line to line; without one the text is plain. The
// highlighter's attributes must not change while the writer lives.
class THighlightedWriter {
public:
    // lineCount is the number of lines that will come; it sets the width of the line numbers.
    THighlightedWriter(TCustomHighlighter* highlighter, const THighlightedOptions& options, int lineCount,
                       THighlightedSink sink);
    ~THighlightedWriter();
    THighlightedWriter(const THighlightedWriter&) = delete;
    THighlightedWriter& operator=(const THighlightedWriter&) = delete;

    // text must be followed in memory by a NUL.
    void WriteLine(std::string_view text);
    // Ends the output and hands the rest to the sink.
    void Finish();

    // The look id of a token's attribute, worked out once per attribute.
    int AttributeLookId(const THighlighterAttributes* attribute)
    {
        Slot& slot = m_attributeLooks[SlotOf(attribute)];
        if (slot.attribute != attribute || slot.lookId < 0) [[unlikely]] {
            slot = {attribute, m_encoder->LookId(TokenLook(attribute, m_lineBackground, false, m_fontColor))};
        }
        return slot.lookId;
    }

private:
    struct Slot {
        const THighlighterAttributes* attribute = nullptr;
        int lookId = -1;
    };
    static std::size_t SlotOf(const THighlighterAttributes* attribute)
    {
        // Fibonacci hashing of the address; a clash only costs a lookup again.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(attribute) * 0x9E3779B97F4A7C15ull) >> 58);
    }
    template <typename THighlighter>
    static void WriteTokens(THighlightedWriter& writer, std::string_view text);

    TOutputBuffer m_out;
    std::unique_ptr<TLookEncoder> m_encoder;
    TCustomHighlighter* m_highlighter;
    void (*m_writeTokens)(THighlightedWriter&, std::string_view) = nullptr;
    TColor m_lineBackground;
    TColor m_fontColor;
    bool m_lineNumbers;
    int m_numberWidth;
    int m_lineIndex = 0;
    int m_plainLookId = 0;
    int m_commentFillLookId = 0;    // text after a NUL that follows a comment
    int m_whitespaceFillLookId = 0; // text after any other NUL
    const THighlighterAttributes* m_commentAttribute = nullptr;
    std::array<Slot, 64> m_attributeLooks{};
};

// Writes every line of the list with a THighlightedWriter.
void WriteHighlighted(const TLineList& lines, TCustomHighlighter* highlighter, const THighlightedOptions& options,
                      const THighlightedSink& sink);
