// The highlighter's state at the start of each stored line of a file search.
#include "grep/MatchLineStates.h"

#include "documents/LineReader.h"
#include "highlight/DocumentHighlighter.h"
#include "highlight/RangeScan.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <algorithm>

TMatchLineStates::TMatchLineStates() = default;

TMatchLineStates::~TMatchLineStates() = default;

TCustomHighlighter& TMatchLineStates::HighlighterFor(TDocumentKind kind)
{
    std::unique_ptr<TCustomHighlighter>& h = m_highlighters[kind == TDocumentKind::dkFormFile ? 1 : 0];
    if (h == nullptr) {
        h = CreateHighlighterFor(kind);
    }
    return *h;
}

void TMatchLineStates::Fill(TStream& text, TDocumentKind kind, TGrepFileResult& result)
{
    result.lineStates.clear();
    if (result.lines.empty()) {
        return;
    }
    // The stored lines, from 0, in order: a match refers to its line by index, and
    // matches come in line order.
    m_lines.clear();
    for (const TGrepMatch& match : result.matches) {
        if (match.text == m_lines.size()) {
            m_lines.push_back(match.line - 1);
        }
    }
    try {
        if (text.Size() > kMaxText || m_lines.size() != result.lines.size()) {
            return;
        }
        // A short text needs no more buffer than itself.
        const auto chunk = static_cast<std::size_t>(
            std::clamp<std::int64_t>(text.Size(), 1, static_cast<std::int64_t>(TLineReader::kDefaultChunkSize)));
        TLineReader reader(text, chunk);
        ScanLineStartStates(HighlighterFor(kind), reader, m_lines, result.lineStates);
    } catch (const Exception&) {
        // Read again, the file failed: its lines are shown as if alone.
        result.lineStates.clear();
    }
}
