// Walks the lines token by token and hands runs of one look to the chosen encoder.
#include "highlight/HighlightedOutput.h"

#include "documents/LineList.h"
#include "highlight/AnsiEncoder.h"
#include "highlight/DfmHighlighter.h"
#include "highlight/DocumentStyle.h"
#include "highlight/Highlighter.h"
#include "highlight/HtmlEncoder.h"
#include "highlight/PasHighlighter.h"
#include "highlight/RunWriter.h"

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
        return std::make_unique<THtmlEncoder>(options.title);
    }
    return std::make_unique<TAnsiEncoder>();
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

// One line's tokens, with the text after a NUL in the fill colours as the view draws it.
// Neighbouring tokens of one look go to the encoder as one run.
template <typename THighlighter>
void THighlightedWriter::WriteTokens(THighlightedWriter& writer, std::string_view text)
{
    auto& h = static_cast<THighlighter&>(*writer.m_highlighter);
    h.StartLine(text, writer.m_lineIndex);
    const THighlighterAttributes* lastAttribute = nullptr; // of the last token, for the fill
    int runLookId = -1;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    while (!h.AtLineEnd()) {
        const auto start = static_cast<std::size_t>(h.TokenStart());
        const THighlighterAttributes* attribute = h.TokenAttribute();
        h.NextToken();
        const auto end = std::min(static_cast<std::size_t>(h.TokenStart()), text.size());
        lastAttribute = attribute;
        if (end <= start) {
            continue;
        }
        const int lookId = writer.AttributeLookId(attribute);
        if (lookId != runLookId) {
            if (runEnd > runStart) {
                writer.WriteRun(runLookId, text.substr(runStart, runEnd - runStart));
            }
            runStart = start;
            runLookId = lookId;
        }
        runEnd = end;
    }
    if (runEnd > runStart) {
        writer.WriteRun(runLookId, text.substr(runStart, runEnd - runStart));
    }
    const auto eol = static_cast<std::size_t>(h.TokenStart());
    if (eol < text.size()) {
        const bool afterComment = lastAttribute != nullptr && lastAttribute == writer.m_commentAttribute;
        writer.WriteRun(afterComment ? writer.m_commentFillLookId : writer.m_whitespaceFillLookId, text.substr(eol));
    }
}

// The Pascal scanner ends every token at a line break and scans the break as a space
// token of its own, with the range carried as from one line to the next; so the tokens
// of a block scanned in one go are its lines' tokens with a token per break between
// them. A NUL ends the scan as it ends a line, and the scan starts again after its line.
void THighlightedWriter::WritePascalLines(std::string_view block)
{
    TPasHighlighter& h = *m_pascal;
    for (std::size_t from = 0;;) {
        const std::string_view text = block.substr(from);
        BeginLine();
        h.StartLine(text, m_lineIndex);
        const THighlighterAttributes* lastAttribute = nullptr; // of the line's last token, for the fill
        int runLookId = -1;
        std::size_t runStart = 0;
        std::size_t runEnd = 0;
        while (!h.AtLineEnd()) {
            const auto start = static_cast<std::size_t>(h.TokenStart());
            const THighlighterAttributes* attribute = h.TokenAttribute();
            h.NextToken();
            const auto end = std::min(static_cast<std::size_t>(h.TokenStart()), text.size());
            if (end > start && (text[start] == '\r' || text[start] == '\n')) {
                if (runEnd > runStart) {
                    WriteRun(runLookId, text.substr(runStart, runEnd - runStart));
                }
                EndLine();
                BeginLine();
                lastAttribute = nullptr;
                runLookId = -1;
                runStart = runEnd = end;
                continue;
            }
            lastAttribute = attribute;
            if (end <= start) {
                continue;
            }
            const int lookId = AttributeLookId(attribute);
            if (lookId != runLookId) {
                if (runEnd > runStart) {
                    WriteRun(runLookId, text.substr(runStart, runEnd - runStart));
                }
                runStart = start;
                runLookId = lookId;
            }
            runEnd = end;
        }
        if (runEnd > runStart) {
            WriteRun(runLookId, text.substr(runStart, runEnd - runStart));
        }
        const auto eol = static_cast<std::size_t>(h.TokenStart());
        if (eol >= text.size()) {
            EndLine();
            return;
        }
        // A NUL inside a line: the rest of the line in the fill colours, then on with the next line.
        const std::size_t lineEnd = std::min(text.find_first_of("\r\n", eol), text.size());
        const bool afterComment = lastAttribute != nullptr && lastAttribute == m_commentAttribute;
        WriteRun(afterComment ? m_commentFillLookId : m_whitespaceFillLookId, text.substr(eol, lineEnd - eol));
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
