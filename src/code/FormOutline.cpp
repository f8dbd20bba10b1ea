// The objects of a form, read by the form reader, as outline entries.
#include "code/FormOutline.h"

#include "forms/FormModel.h"
#include "forms/FormTextReader.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Where each line starts, and the text of one line without its break.
class TLines {
public:
    explicit TLines(std::string_view text) : m_text(text)
    {
        m_starts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                m_starts.push_back(i + 1);
            }
        }
    }
    int Count() const { return static_cast<int>(m_starts.size()); }
    std::string_view Line(int index) const
    {
        const auto at = static_cast<std::size_t>(std::clamp(index, 0, Count() - 1));
        const std::size_t begin = m_starts[at];
        std::size_t end = at + 1 < m_starts.size() ? m_starts[at + 1] - 1 : m_text.size();
        if (end > begin && m_text[end - 1] == '\r') {
            --end;
        }
        return m_text.substr(begin, end - begin);
    }

private:
    std::string_view m_text;
    std::vector<std::size_t> m_starts;
};

std::int32_t Column(std::size_t offset) { return static_cast<std::int32_t>(offset); }

} // namespace

TUnitOutline ReadFormOutline(std::string_view textForm)
{
    const TFormTree tree = ReadFormText(textForm);
    const TLines lines(textForm);
    TUnitOutline outline;
    outline.symbols.reserve(tree.objects.size());
    for (const TFormObject& object : tree.objects) {
        TCodeSymbol symbol;
        symbol.kind = TCodeSymbolKind::skComponent;
        symbol.name = object.name.empty() ? object.className : object.name;
        symbol.result = object.className;
        // Objects are stored parents first, so the indices carry over as they are.
        symbol.parent = object.parent;
        symbol.depth = object.parent < 0 ? 0 : outline.symbols[static_cast<std::size_t>(object.parent)].depth + 1;
        const int headerLine = std::clamp(object.line - 1, 0, lines.Count() - 1);
        const std::string_view header = lines.Line(headerLine);
        const std::size_t indent = std::min(header.find_first_not_of(" \t"), header.size());
        symbol.begin = {headerLine, Column(indent)};
        // The name stands after the keyword; an unnamed object selects its class.
        const std::size_t keywordEnd = std::min(header.find_first_of(" \t", indent), header.size());
        std::size_t name = header.find(symbol.name, keywordEnd);
        if (name == std::string_view::npos) {
            name = indent;
        }
        symbol.nameBegin = {headerLine, Column(name)};
        symbol.nameEnd = {headerLine, Column(std::min(name + symbol.name.size(), header.size()))};
        const int lastLine = object.endLine > 0 ? std::clamp(object.endLine - 1, headerLine, lines.Count() - 1)
                                                : lines.Count() - 1;
        symbol.end = {lastLine, Column(lines.Line(lastLine).size())};
        outline.symbols.push_back(std::move(symbol));
    }
    return outline;
}
