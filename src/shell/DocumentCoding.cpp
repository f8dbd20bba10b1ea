// Choosing, detecting and converting the coding of a document window's text.
#include "shell/DocumentCoding.h"

#include "coding/CodingConverter.h"
#include "coding/CodingDetector.h"
#include "coding/DecodedText.h"
#include "coding/LineDecoding.h"
#include "project/ProjectFile.h"
#include "view/TextCells.h"
#include "view/TextView.h"

#include <algorithm>

namespace {

// A UTF-16 file is read whole to be converted.
constexpr std::size_t kMaxWideFile = std::size_t{256} << 20;

// The start of the text as detection reads it, the lines joined again.
std::string CodingSample(const TLineList& lines)
{
    std::string sample;
    for (int i = 0; i < lines.Count() && sample.size() < kCodingSampleSize; ++i) {
        // A line may be far longer than the sample: only what fits is copied.
        sample += lines.Line(i).substr(0, kCodingSampleSize - sample.size());
        sample += '\n';
    }
    sample.resize(std::min(sample.size(), kCodingSampleSize));
    return sample;
}

TCodingGuess Detect(const TLineList& lines)
{
    TCodingGuess guess = DetectTextCoding(CodingSample(lines));
    // A start of plain ASCII decides nothing; UTF-8 further on still shows as UTF-8.
    if (!guess.Detected && DetectCoding(lines) == TCellCoding::ccUtf8) {
        guess = {kUtf8Coding, true};
    }
    return guess;
}

} // namespace

void TDocumentCoding::Present(TTextView& view, TLineList&& read, const std::string& path, bool form)
{
    const TCodingGuess guess = m_choice.automatic ? Detect(read) : TCodingGuess{m_choice.coding, false};
    m_shown = guess.Coding;
    m_detected = guess.Detected;
    if (!Converted()) {
        m_read = TLineList();
        view.SetCellCoding(m_shown == kUtf8Coding ? TCellCoding::ccUtf8 : TCellCoding::ccWindows1252);
        view.SetDocument(std::move(read));
        return;
    }
    TCodingConverter converter(m_shown);
    TLineList shown = m_shown.IsWide() && !form && !read.Empty()
                          ? DecodeText(ReadWholeFile(path, kMaxWideFile), converter)
                          : DecodeLines(read, converter);
    m_read = std::move(read);
    view.SetCellCoding(TCellCoding::ccUtf8);
    view.SetDocument(std::move(shown));
}

void TDocumentCoding::Choose(TTextView& view, TCodingChoice choice, const std::string& path, bool form)
{
    if (choice == m_choice) {
        return;
    }
    const TCodingChoice before = m_choice;
    m_choice = choice;
    const TBufferCoord caret = view.CaretXY();
    const int top = view.TopLine();
    TLineList read = Converted() ? std::move(m_read) : view.TakeDocument();
    try {
        Present(view, std::move(read), path, form);
    } catch (...) {
        // The text stays as it was shown.
        m_choice = before;
        Present(view, std::move(read), path, form);
        throw;
    }
    view.SetCaretXY({1, caret.Line});
    view.SetTopLine(top);
}

TBufferCoord TDocumentCoding::ToShown(const TTextView& view, TBufferCoord read) const
{
    if (!Converted() || m_shown.IsWide() || read.Line < 1 || read.Line > m_read.Count() ||
        read.Line > view.Lines().Count()) {
        return read;
    }
    TCodingConverter converter(m_shown);
    TDecodedText decoded;
    converter.Decode(m_read.Line(read.Line - 1), decoded, read.Line == 1);
    const std::size_t byte = static_cast<std::size_t>(std::max(read.Char, 1) - 1);
    const std::size_t character = decoded.CharAtByte(byte);
    return {static_cast<int>(decoded.Utf8Starts[std::min(character, decoded.CharCount())]) + 1, read.Line};
}

std::optional<TTextCoding> TDocumentCoding::Suggestion(const TTextView& view) const
{
    if (m_choice.automatic) {
        return std::nullopt;
    }
    const TCodingGuess guess = DetectTextCoding(CodingSample(Converted() ? m_read : view.Lines()));
    if (!guess.Detected || guess.Coding == m_shown) {
        return std::nullopt;
    }
    return guess.Coding;
}
