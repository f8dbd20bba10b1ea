// The objects of a form, read by the form reader, as outline entries.
#include "code/FormOutline.h"

#include "documents/LineList.h"
#include "forms/FormModel.h"
#include "forms/FormTextReader.h"

#include <algorithm>

namespace {

std::int32_t Column(std::size_t offset) { return static_cast<std::int32_t>(offset); }

} // namespace

TUnitOutline ReadFormOutline(std::string_view textForm)
{
    const TFormTree tree = ReadFormText(textForm);
    TLineList lines;
    lines.LoadFromBytes(textForm);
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
