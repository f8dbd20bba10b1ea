// Telling text form files from binary ones, and the resource header in front of a binary form.
#include "documents/FormStream.h"

#include "documents/BinaryFormToText.h"
#include "documents/FormReader.h"
#include "documents/FormValues.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/Stream.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::uint8_t kResourceTypeIsNumber = 0xFF;
constexpr std::uint16_t kRcDataType = 10;

// The characters a text form may start with: o, O, i, I (object, inherited,
// inline in either case), blank, tab, vertical tab and carriage return.
bool IsTextFormStart(std::uint32_t c)
{
    switch (c) {
    case 'o':
    case 'O':
    case 'i':
    case 'I':
    case ' ':
    case '\t':
    case '\v':
    case '\r':
        return true;
    default:
        return false;
    }
}

} // namespace

void FormStreamToText(TStream& input, TStream& output, TFormStreamFormat& format)
{
    const std::int64_t start = input.Position();
    std::uint8_t firstByte = 0;
    const std::uint32_t first = input.Read(&firstByte, 1) == 1 ? firstByte : 0;
    input.SetPosition(start);

    if (first == kResourceTypeIsNumber) {
        format = TFormStreamFormat::fsfBinary;
        ResourceFormToText(input, output);
    } else if (IsTextFormStart(first)) {
        format = TFormStreamFormat::fsfText;
        output.CopyRest(input);
    } else {
        // Neither kind: the header check of the binary path rejects it.
        ResourceFormToText(input, output);
    }
}

void ResourceFormToText(TStream& input, TStream& output)
{
    ReadFormResourceHeader(input);
    BinaryFormToText(input, output);
}

void ReadFormResourceHeader(TStream& input)
{
    // One spare zero byte at the end bounds the name scan below.
    std::array<std::uint8_t, 80> header{};
    const std::size_t got = input.Read(header.data(), header.size() - 1);

    const std::uint16_t type = static_cast<std::uint16_t>(header[1] | (header[2] << 8));
    if (header[0] != kResourceTypeIsNumber || type != kRcDataType) {
        throw EInvalidImage(std::string(Messages::SInvalidImage));
    }
    const std::size_t nameLength = std::strlen(reinterpret_cast<const char*>(header.data() + 3));
    // Type marker, type and name's zero (4 bytes), memory flags (2), data size (4).
    const std::int64_t headerEnd = static_cast<std::int64_t>(nameLength) + 10;
    input.Seek(headerEnd - static_cast<std::int64_t>(got), TSeekOrigin::soCurrent);
}

void CheckFormSignature(TFormReader& reader)
{
    if (reader.ReadUInt32() != kFormSignature) {
        throw EReadError(std::string(Messages::SInvalidImage));
    }
}
