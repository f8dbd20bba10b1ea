// Walks the lines token by token and hands runs of one look to the chosen encoder.
#include "render/HighlightedOutput.h"

#include "documents/LineList.h"
#include "render/AnsiEncoder.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/Highlighter.h"
#include "render/HtmlEncoder.h"
#include "render/LineRuns.h"
#include "highlight/PasHighlighter.h"
#include "render/RunWriter.h"

#include <algorithm>
#include <utility>

namespace {

int DigitCount(int value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

std::unique_ptr<TLookEncoder> CreateEncoder(const THighlightedOptions& options)
{
    if (options.format == THighlightedFormat::hfHtml) {
        return std::make_unique<THtmlEncoder>(options.title, options.coding);
    }
    return std::make_unique<TAnsiEncoder>(options.coding);
}

} // namespace

THighlightedWriter::THighlightedWriter(TCustomHighlighter* highlighter, const THighlightedOptions& options,
                                       int lineCount, THighlightedSink sink)
    : m_out(std::move(sink)),
      m_encoder(CreateEncoder(options)),
      m_runs(std::make_unique<TRunWriter>(m_out, *m_encoder)),
      m_highlighter((highlighter != nullptr && highlighter->Enabled()) ? highlighter : nullptr),
      m_fontColor(kDocumentFontColor),
      m_lineNumbers(options.lineNumbers),
      m_numberWidth(DigitCount(lineCount))
{
    TCustomHighlighter* const h = m_highlighter;
    const THighlighterAttributes* whitespace = h != nullptr ? h->DefaultAttribute(daWhitespace) : nullptr;
    m_lineBackground = LineBackground(false, clNone, whitespace, kDocumentColor);
    m_plainLookId = LookId(TokenLook(nullptr, m_lineBackground, false, m_fontColor));
    if (h != nullptr) {
        // Text after a NUL takes the fill colours the view paints there, without a style.
        m_commentAttribute = h->DefaultAttribute(daComment);
        const auto fillLookId = [this](const THighlighterAttributes* attribute) {
            TTokenLook look = TokenLook(attribute, m_lineBackground, false, m_fontColor);
            look.style = {};
            return LookId(look);
        };
        m_commentFillLookId = fillLookId(FillAttribute(m_commentAttribute, m_commentAttribute, whitespace));
        m_whitespaceFillLookId = fillLookId(whitespace);
        // The two highlighters a document uses are final: their token loop calls them directly.
        m_pascal = dynamic_cast<TPasHighlighter*>(h);
        if (m_pascal != nullptr) {
            m_writeTokens = &WriteTokens<TPasHighlighter>;
        } else if (dynamic_cast<TDfmHighlighter*>(h) != nullptr) {
            m_writeTokens = &WriteTokens<TDfmHighlighter>;
        } else {
            m_writeTokens = &WriteTokens<TCustomHighlighter>;
        }
        h->ResetRangeState();
    }
    m_encoder->Begin(m_out);
}

THighlightedWriter::~THighlightedWriter() = default;

int THighlightedWriter::LookId(const TTokenLook& look)
{
    return m_runs->LookId(look);
}

inline void THighlightedWriter::WriteRun(int lookId, std::string_view bytes)
{
    m_runs->Run(lookId, bytes, m_readableEnd);
}

void THighlightedWriter::WriteLine(std::string_view text, const char* readableEnd)
{
    m_readableEnd = readableEnd;
    BeginLine();
    if (m_writeTokens == nullptr) {
        WriteRun(m_plainLookId, text);
    } else {
        // The end state of the line above is still in the highlighter.
        m_writeTokens(*this, text);
    }
    EndLine();
}

void THighlightedWriter::WriteLines(std::string_view block, const char* readableEnd)
{
    if (m_pascal != nullptr) {
        m_readableEnd = readableEnd;
        WritePascalLines(block);
        return;
    }
    // Other highlighters see each line on its own, NUL after it.
    std::string line;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(block.find_first_of("\r\n", start), block.size());
        line.assign(block.substr(start, end - start));
        WriteLine(line);
        if (end == block.size()) {
            return;
        }
        start = end + ((block[end] == '\r' && end + 1 < block.size() && block[end + 1] == '\n') ? 2 : 1);
    }
}

void THighlightedWriter::BeginLine()
{
    if (m_lineNumbers) {
        m_encoder->LineNumber(m_out, m_lineIndex + 1, m_numberWidth);
    }
}

void THighlightedWriter::EndLine()
{
    m_runs->LineEnd();
    ++m_lineIndex;
}

void THighlightedWriter::Finish()
{
    m_encoder->End(m_out);
    m_out.Flush();
}

// The look ids of the writer's looks, for the run walk.
struct THighlightedWriter::TLookIds {
    THighlightedWriter& writer;
    int Token(const THighlighterAttributes* attribute) const
    {
        return attribute == nullptr ? writer.m_plainLookId : writer.AttributeLookId(attribute);
    }
    int Fill(const THighlighterAttributes* lastToken) const
    {
        const bool afterComment = lastToken != nullptr && lastToken == writer.m_commentAttribute;
        return afterComment ? writer.m_commentFillLookId : writer.m_whitespaceFillLookId;
    }
};

// One line's runs, the text after a NUL in the fill colours as the view draws it.
template <typename THighlighter>
void THighlightedWriter::WriteTokens(THighlightedWriter& writer, std::string_view text)
{
    TLookIds looks{writer};
    LineRuns(static_cast<THighlighter*>(writer.m_highlighter), text, writer.m_lineIndex, looks,
             [&writer, text](std::size_t begin, std::size_t end, int lookId) {
                 writer.WriteRun(lookId, text.substr(begin, end - begin));
             });
}

// The Pascal scanner ends every token at a line break and scans the break as a space
// token of its own, with the range carried as from one line to the next; so the tokens
// of a block scanned in one go are its lines' tokens with a token per break between
// them. A NUL ends the scan as it ends a line, and the scan starts again after its line.
void THighlightedWriter::WritePascalLines(std::string_view block)
{
    TPasHighlighter& h = *m_pascal;
    TLookIds looks{*this};
    for (std::size_t from = 0;;) {
        const std::string_view text = block.substr(from);
        const auto writeRun = [this, text](std::size_t begin, std::size_t end, int lookId) {
            WriteRun(lookId, text.substr(begin, end - begin));
        };
        BeginLine();
        h.StartLine(text, m_lineIndex);
        TTokenRunsEnd end = TokenRuns<true>(h, text, looks, writeRun);
        while (end.lineBreak) {
            EndLine();
            BeginLine();
            end = TokenRuns<true>(h, text, looks, writeRun);
        }
        if (end.end >= text.size()) {
            EndLine();
            return;
        }
        // A NUL inside a line: the rest of the line in the fill colours, then on with the next line.
        const std::size_t lineEnd = std::min(text.find_first_of("\r\n", end.end), text.size());
        writeRun(end.end, lineEnd, looks.Fill(end.lastToken));
        EndLine();
        if (lineEnd == text.size()) {
            return;
        }
        const bool crLf = text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
        from += lineEnd + (crLf ? 2 : 1);
    }
}

void WriteHighlighted(const TLineList& lines, TCustomHighlighter* highlighter, const THighlightedOptions& options,
                      const THighlightedSink& sink)
{
    THighlightedWriter writer(highlighter, options, lines.Count(), sink);
    const std::string_view all = lines.Text();
    for (int i = 0; i < lines.Count(); ++i) {
        writer.WriteLine(lines.Line(i), all.data() + all.size());
    }
    writer.Finish();
}
