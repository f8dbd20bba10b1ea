// Highlighted lines as text for a terminal (24-bit ANSI colours) or as a standalone HTML page, in UTF-8.
#pragma once

#include "render/OutputBuffer.h"
#include "render/Utf8Text.h"
#include "render/ViewColors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TCustomHighlighter;
class THighlighterAttributes;
class TLineList;
class TPasHighlighter;
class TRunWriter;

enum class THighlightedFormat { hfAnsi, hfHtml };

struct THighlightedOptions {
    THighlightedFormat format = THighlightedFormat::hfAnsi;
    bool lineNumbers = false;
    std::string title; // the HTML page's title, UTF-8
    TByteCoding coding = TByteCoding::bcWindows1252; // how the lines' bytes are read
};

using THighlightedSink = TOutputSink;

// What an output format writes around runs of text of one look. A look's state
// says which looks share their setting: between runs of equal state nothing is
// written, otherwise the old state's leave and the new look's enter.
struct TLookCode {
    int state = 0;
    std::string enter;
    std::string leave;
    std::string lineEnd; // written before the line break while the look's state holds
};

// One output format: its page around the lines, the line numbers, and the codes of
// its looks. Text is written as UTF-8 with the format's escapes.
class TLookEncoder {
public:
    virtual ~TLookEncoder() = default;

    virtual TUtf8Escape Escape() const = 0;
    virtual TByteCoding Coding() const { return TByteCoding::bcWindows1252; }
    // The code every line starts in: no look set.
    virtual TLookCode LineStart() const = 0;
    // Asked once per look; lookIds count up from 0.
    virtual TLookCode Code(const TTokenLook& look, int lookId) = 0;

    virtual void Begin(TOutputBuffer& out) = 0;
    virtual void LineNumber(TOutputBuffer& out, int number, int width) = 0;
    virtual void End(TOutputBuffer& out) = 0;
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

    // text must be followed in memory by a NUL. Memory behind it that may be read too,
    // up to readableEnd, lets short pieces of the line be converted in blocks.
    void WriteLine(std::string_view text) { WriteLine(text, text.data() + text.size() + 1); }
    void WriteLine(std::string_view text, const char* readableEnd);
    // Lines one after another with the breaks between them (CR LF, a lone CR or LF),
    // followed in memory by a NUL and shorter than 2 GB: the same output as WriteLine
    // for each line, but the Pascal highlighter scans them in one go.
    void WriteLines(std::string_view block, const char* readableEnd);
    // Ends the output and hands the rest to the sink.
    void Finish();

private:
    // The look id of a token's attribute, worked out once per attribute.
    int AttributeLookId(const THighlighterAttributes* attribute)
    {
        Slot& slot = m_attributeLooks[SlotOf(attribute)];
        if (slot.attribute != attribute || slot.lookId < 0) [[unlikely]] {
            slot = {attribute, LookId(TokenLook(attribute, m_lineBackground, false, m_fontColor))};
        }
        return slot.lookId;
    }
    int LookId(const TTokenLook& look);
    void WriteRun(int lookId, std::string_view bytes);
    void BeginLine();
    void EndLine();
    void WritePascalLines(std::string_view block);

    struct Slot {
        const THighlighterAttributes* attribute = nullptr;
        int lookId = -1;
    };
    static std::size_t SlotOf(const THighlighterAttributes* attribute)
    {
        // Attributes are separate heap objects, so address bits above the allocator's
        // granularity tell them apart; a clash only costs a lookup again.
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(attribute) >> 5) & 63);
    }
    struct TLookIds;
    template <typename THighlighter>
    static void WriteTokens(THighlightedWriter& writer, std::string_view text);

    TOutputBuffer m_out;
    std::unique_ptr<TLookEncoder> m_encoder;
    std::unique_ptr<TRunWriter> m_runs;
    TCustomHighlighter* m_highlighter;
    const char* m_readableEnd = nullptr; // of the current line
    void (*m_writeTokens)(THighlightedWriter&, std::string_view) = nullptr;
    TPasHighlighter* m_pascal = nullptr; // the highlighter, when it is the Pascal one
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
