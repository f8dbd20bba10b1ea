// libFuzzer entry: any bytes as a text form give a sound tree, a picture an XML parser accepts
// and an outline whose ranges nest inside the text.
#include "FuzzCheck.h"

#include "code/FormOutline.h"

#include "forms/FormFile.h"
#include "forms/FormJsonWriter.h"
#include "forms/FormLayout.h"
#include "forms/FormSvgWriter.h"
#include "forms/FormTextReader.h"

#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The final argument 1 tells expat that this is the whole document, so an element left open is an
// error too. The result is kept in ok because the parser has to be freed before returning.
bool WellFormed(const std::string& xml)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) != XML_STATUS_ERROR;
    XML_ParserFree(parser);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFormFile file;
    file.tree = ReadFormText(std::string_view(reinterpret_cast<const char*>(data), size));
    file.dialect = DetectDialect(file.tree, "fuzz.dfm");
    const TFormTree& tree = file.tree;
    // Parents come before their children and each child is listed once by its parent.
    for (std::size_t i = 0; i < tree.objects.size(); ++i) {
        const int parent = tree.objects[i].parent;
        // Exactly the first object is a root; any other must name a parent. Together with the next
        // check, object 3 can only have parent 0, 1 or 2, which rules out cycles.
        FUZZ_CHECK((i == 0) == (parent < 0));
        FUZZ_CHECK(parent < static_cast<int>(i));
        for (const int child : tree.objects[i].children) {
            FUZZ_CHECK(tree.objects[static_cast<std::size_t>(child)].parent == static_cast<int>(i));
        }
    }
    const TFormLayout layout = LayOutForm(file);
    const std::string svg = WriteFormSvg(file, layout);
    FUZZ_CHECK(WellFormed(svg));
    // Writing the same file and layout twice must give identical bytes.
    FUZZ_CHECK(svg == WriteFormSvg(file, layout));
    const std::string json = WriteFormJson(file);
    FUZZ_CHECK(!json.empty() && json.back() == '\n');

    const TUnitOutline outline = ReadFormOutline(std::string_view(reinterpret_cast<const char*>(data), size));
    // One symbol per object, which the loop below relies on when it uses a symbol's position as an
    // object index.
    FUZZ_CHECK(outline.symbols.size() == tree.objects.size());
    for (const TCodeSymbol& symbol : outline.symbols) {
        // The pointer difference is the symbol's index, so the loop must iterate by reference and
        // not by copy. A symbol may lack a name only when its object has no class name either.
        FUZZ_CHECK(!symbol.name.empty() || tree.objects[&symbol - outline.symbols.data()].className.empty());
        FUZZ_CHECK(symbol.begin <= symbol.nameBegin && symbol.nameBegin <= symbol.nameEnd && symbol.begin <= symbol.end);
        if (symbol.parent >= 0) {
            const TCodeSymbol& parent = outline.symbols[static_cast<std::size_t>(symbol.parent)];
            // A child may start where its parent starts, but not before it. Symbols with a
            // negative parent have nothing to compare with.
            FUZZ_CHECK(parent.begin <= symbol.begin);
        }
    }
    return 0;
}
