// Loading form files: reading the bytes, converting binaries, telling the framework, merging ancestors.
#include "forms/FormFile.h"

#include "documents/DocumentKind.h"
#include "documents/FormStream.h"
#include "forms/FormAncestor.h"
#include "forms/FormTextReader.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Messages.h"
#include "platform/MemoryStream.h"
#include "platform/Win1252.h"

namespace {

// Reads blocks of 64 KB until a read returns nothing, so the size need not be known beforehand.
std::string ReadWhole(const std::string& fileName)
{
    TFileStream input(fileName, TFileMode::fmOpenRead);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const std::size_t count = input.Read(buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        // Checked before appending, so the text never grows past the limit; a file of exactly
        // kMaxFormFileBytes is still accepted.
        if (bytes.size() + count > kMaxFormFileBytes) {
            throw EReadError("Formulardatei zu groß");
        }
        bytes.append(buffer, count);
    }
    return bytes;
}

} // namespace

// The extension outranks the content. Otherwise the first telling property in file order decides,
// and a form without one counts as VCL.
TFormDialect DetectDialect(const TFormTree& tree, std::string_view fileName)
{
    const std::string extension = Win1252::LowerCase(ExtractFileExt(fileName));
    if (extension == ".fmx") {
        return TFormDialect::fdFmx;
    }
    if (extension == ".lfm") {
        return TFormDialect::fdLcl;
    }
    for (const TFormObject& object : tree.objects) {
        for (const TFormProperty& property : object.properties) {
            if (SameText(property.name, "Position.X") || SameText(property.name, "Size.Width")) {
                return TFormDialect::fdFmx;
            }
            if (SameText(property.name, "LCLVersion") || property.name.starts_with("BorderSpacing.") ||
                property.name.starts_with("AnchorSide")) {
                return TFormDialect::fdLcl;
            }
        }
    }
    return TFormDialect::fdVcl;
}

bool IsUtf8FormFile(std::string_view fileName) { return Win1252::LowerCase(ExtractFileExt(fileName)) == ".lfm"; }

TFormTree ReadFormTree(std::string_view bytes, bool& binary)
{
    // The test for empty input guards bytes[0]. The cast is needed because a signed char holding
    // this byte is -1 and would never equal 0xFF.
    binary = !bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xFF;
    if (!binary) {
        return ReadFormText(bytes);
    }
    TMemoryStream input(bytes);
    TMemoryStream text;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    FormStreamToText(input, text, format);
    // The converted text takes the same parser as a text form, so both kinds yield their tree in
    // one way.
    return ReadFormText(text.Data());
}

TFormTree LoadFormTree(const std::string& fileName)
{
    bool binary = false;
    return ReadFormTree(ReadWhole(fileName), binary);
}

// The dialect is determined before the ancestor is merged, so it rests on the file's own name and
// properties. The merge works on file.tree and therefore has to follow the parsing.
TFormFile ReadFormFile(std::string_view bytes, const std::string& fileName, int ancestorDepth)
{
    TFormFile file;
    file.tree = ReadFormTree(bytes, file.binary);
    file.dialect = DetectDialect(file.tree, fileName);
    file.ancestorFile = MergeAncestor(file.tree, fileName, ancestorDepth);
    return file;
}

TFormFile LoadFormFile(const std::string& fileName, int ancestorDepth)
{
    return ReadFormFile(ReadWhole(fileName), fileName, ancestorDepth);
}
