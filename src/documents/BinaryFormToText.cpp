// Converting a binary form stream to its text form.
#include "documents/BinaryFormToText.h"

#include "documents/FormFloat.h"
#include "documents/FormReader.h"
#include "documents/FormStream.h"
#include "documents/FormStrings.h"
#include "documents/FormValues.h"
#include "documents/FormWriter.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace {

// Walks a binary form once from front to back and writes each piece as text as soon as it is read.
// BinaryFormToText sets up reader and writer, checks the signature and starts TFormConverter on
// the root object. ConvertObject then handles a header, its properties and its child objects,
// calling itself for the children; WriteValue picks the text form by a type byte and comes back to
// itself through lists and, by way of WriteProperty, through collections. Zero bytes end the
// property, child, list and collection runs, so each loop peeks before it reads. Faults leave as
// exceptions, with the text so far already handed to the writer.
constexpr std::size_t kBinaryChunk = 32;

bool Has(std::uint8_t flags, TFormObjectFlag flag)
{
    return (flags & static_cast<std::uint8_t>(flag)) != 0;
}

// Tests a range of type numbers. ConvertObject raises an error when a child position fails it,
// while WriteCollection takes a failure to mean that the item has no number.
bool IsIntegerType(std::uint8_t type)
{
    return type >= static_cast<std::uint8_t>(TFormValueType::fvInt8) &&
           type <= static_cast<std::uint8_t>(TFormValueType::fvInt32);
}

[[noreturn]] void RaiseInvalidPropertyValue()
{
    throw EReadError(std::string(Messages::SInvalidPropertyValue));
}

// One conversion: the recursion per nesting level over reader and writer.
class TFormConverter {
public:
    TFormConverter(TFormReader& reader, TFormWriter& writer) : m_reader(reader), m_writer(writer) {}

    void ConvertObject(int level);

private:
    // Counts the open objects, lists and collections on the call stack.
    class TNestingGuard {
    public:
        explicit TNestingGuard(int& depth) : m_depth(depth)
        {
            if (++m_depth > kMaxFormNesting) {
                // A constructor that throws gets no destructor call, so the count is taken back by
                // hand. With 256 levels open the next one makes 257, is refused, and leaves 256
                // for the outer guards to count down.
                --m_depth;
                throw EReadError(std::string(Messages::SFormNestingTooDeep));
            }
        }
        ~TNestingGuard() { --m_depth; }
        // A copy would count the same level down twice.
        TNestingGuard(const TNestingGuard&) = delete;
        TNestingGuard& operator=(const TNestingGuard&) = delete;

    private:
        int& m_depth;
    };

    void WriteProperty(int level);
    void WriteValue(int level);
    std::int64_t ReadInteger(std::uint8_t type);
    void WriteInteger(std::int64_t value);
    void WriteBinary(int level);
    void WriteSet();
    void WriteList(int level);
    void WriteCollection(int level);
    void WriteNumber(void (*append)(std::string&, long double), long double value, char suffix);

    TFormReader& m_reader;
    TFormWriter& m_writer;
    // One count for all three kinds of nesting: an object with a collection whose item holds a
    // list stands at 3. Properties and collection items add nothing themselves.
    int m_depth = 0;
    std::string m_objectName;   // for error messages: last header's name, or its class
    std::string m_propertyName; // for error messages: last property name read
    std::string m_number;       // scratch for float texts
};

// Expects the reader at an object's first byte and leaves it just after the zero byte that closes
// the child run. An object with neither properties nor children therefore still ends in two zero
// bytes.
void TFormConverter::ConvertObject(int level)
{
    const TNestingGuard guard(m_depth);
    std::uint8_t flags = 0;
    std::int64_t position = 0;
    // Only peeked at: unless all mask bits are set, this byte already belongs to the class name
    // and must stay unread for ReadShortString.
    if ((m_reader.PeekByte() & kObjectPrefixMask) == kObjectPrefixMask) {
        flags = m_reader.ReadByte() & 0x0F;
        if (Has(flags, TFormObjectFlag::ofChildPos)) {
            const std::uint8_t type = m_reader.ReadByte();
            if (!IsIntegerType(type)) {
                RaiseInvalidPropertyValue();
            }
            // The position precedes the names in the stream but follows them in the text, so it is
            // kept until the header is written.
            position = ReadInteger(type);
        }
    }
    // Copied so that it does not depend on storage the next read may reuse. The object name stays
    // a view and has to be used up before anything more is read.
    const std::string className(m_reader.ReadShortString());
    const std::string_view objectName = m_reader.ReadShortString();

    m_writer.Indent(level);
    // If both flags are set, "inherited" wins.
    if (Has(flags, TFormObjectFlag::ofInherited)) {
        m_writer.Write("inherited ");
    } else if (Has(flags, TFormObjectFlag::ofInline)) {
        m_writer.Write("inline ");
    } else {
        m_writer.Write("object ");
    }
    if (!objectName.empty()) {
        m_writer.Write(objectName);
        m_writer.Write(": ");
    }
    m_writer.Write(className);
    if (Has(flags, TFormObjectFlag::ofChildPos)) {
        m_writer.Write(" [");
        WriteInteger(position);
        m_writer.WriteChar(']');
    }
    m_writer.Write("\r\n");
    // Children overwrite this name, but an object's own properties all come before its children,
    // so an error in a property still names the right object.
    m_objectName = objectName.empty() ? className : std::string(objectName);

    while (m_reader.PeekByte() != 0) {
        WriteProperty(level + 1);
    }
    m_reader.ReadByte();
    while (m_reader.PeekByte() != 0) {
        ConvertObject(level + 1);
    }
    m_reader.ReadByte();
    m_writer.Indent(level);
    m_writer.Write("end\r\n");
}

// The value starts on the line of the name; values that break lines indent their parts from this
// same level. A collection inside the value replaces m_propertyName with the names of its own
// properties.
void TFormConverter::WriteProperty(int level)
{
    m_writer.Indent(level);
    m_propertyName = m_reader.ReadShortString();
    m_writer.Write(m_propertyName);
    m_writer.Write(" = ");
    WriteValue(level);
    m_writer.Write("\r\n");
}

// The type byte must already have been read; only the number itself is taken here.
std::int64_t TFormConverter::ReadInteger(std::uint8_t type)
{
    switch (static_cast<TFormValueType>(type)) {
    case TFormValueType::fvInt8:
        // The cast keeps the sign: byte 0xFF becomes -1, not 255.
        return static_cast<std::int8_t>(m_reader.ReadByte());
    case TFormValueType::fvInt16:
        return m_reader.ReadInt16();
    case TFormValueType::fvInt32:
        return m_reader.ReadInt32();
    // WriteValue gets here with fvInt64; the other two callers test the type with IsIntegerType
    // first.
    default:
        return m_reader.ReadInt64();
    }
}

void TFormConverter::WriteInteger(std::int64_t value)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 are enough and
    // to_chars cannot run out of room.
    char* out = m_writer.Reserve(24);
    m_writer.Commit(std::to_chars(out, out + 24, value).ptr);
}

// A suffix of 0 means none. The text is built in m_number, which is cleared first because the
// append functions add to what is there.
void TFormConverter::WriteNumber(void (*append)(std::string&, long double), long double value, char suffix)
{
    m_number.clear();
    append(m_number, value);
    if (suffix != 0) {
        m_number += suffix;
    }
    m_writer.Write(m_number);
}

void TFormConverter::WriteValue(int level)
{
    const std::uint8_t type = m_reader.ReadByte();
    // Checked before the switch, which has no default branch. The message names object, property
    // and type number, the names passed through Printable because they come from the input.
    if (type > kLastFormValueType) {
        throw EReadError(Messages::Format(Messages::SPropertyException,
                                          {Messages::Printable(m_objectName), ".", Messages::Printable(m_propertyName),
                                           std::to_string(type)}));
    }
    // Neither lambda captures anything, which is what lets them convert to the plain function
    // pointer WriteNumber takes.
    const auto fixed = [](std::string& out, long double v) { AppendFixedFloat(out, v); };
    const auto general15 = [](std::string& out, long double v) { AppendGeneralFloat(out, v, 15); };

    switch (static_cast<TFormValueType>(type)) {
    case TFormValueType::fvNull:
        m_writer.Write("Null");
        break;
    case TFormValueType::fvList:
        WriteList(level);
        break;
    case TFormValueType::fvInt8:
    case TFormValueType::fvInt16:
    case TFormValueType::fvInt32:
    case TFormValueType::fvInt64:
        WriteInteger(ReadInteger(type));
        break;
    case TFormValueType::fvExtended: {
        std::uint8_t bytes[10];
        m_reader.Read(bytes, sizeof bytes);
        WriteNumber(fixed, DecodeExtended(bytes), 0);
        break;
    }
    case TFormValueType::fvDouble: {
        const std::uint64_t bits = m_reader.ReadUInt64();
        double value = 0;
        // Copies the bit pattern; a plain conversion would turn the integer's value into a double
        // instead.
        std::memcpy(&value, &bits, sizeof value);
        WriteNumber(fixed, value, 0);
        break;
    }
    case TFormValueType::fvSingle: {
        const std::uint32_t bits = m_reader.ReadUInt32();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // A single is widened before formatting, so 15 digits show its exact neighbourhood: the
        // float nearest 0.1 is 0.100000001490116 at that length.
        WriteNumber(general15, value, 's');
        break;
    }
    case TFormValueType::fvDate: {
        const std::uint64_t bits = m_reader.ReadUInt64();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        WriteNumber(general15, value, 'd');
        break;
    }
    case TFormValueType::fvCurrency:
        // Goes around WriteNumber, which takes a long double: the stored 64-bit integer is
        // formatted as an integer, with no scaling here.
        m_number.clear();
        AppendGeneralInteger(m_number, m_reader.ReadInt64(), 15);
        m_number += 'c';
        m_writer.Write(m_number);
        break;
    case TFormValueType::fvString:
        // The length is one byte, so this form holds at most 255; the argument is read before
        // WriteAnsiString starts on the text.
        WriteAnsiString(m_reader, m_writer, m_reader.ReadByte(), level);
        break;
    case TFormValueType::fvLongString:
    case TFormValueType::fvWideString:
    case TFormValueType::fvUtf8String: {
        // A negative length reads as empty, like a binary value's count.
        const std::int32_t length = m_reader.ReadInt32();
        const std::uint32_t count = length > 0 ? static_cast<std::uint32_t>(length) : 0;
        if (type == static_cast<std::uint8_t>(TFormValueType::fvLongString)) {
            WriteAnsiString(m_reader, m_writer, count, level);
        } else if (type == static_cast<std::uint8_t>(TFormValueType::fvWideString)) {
            WriteWideString(m_reader, m_writer, count, level);
        } else {
            WriteUtf8String(m_reader, m_writer, count, level);
        }
        break;
    }
    case TFormValueType::fvIdent:
        m_writer.Write(m_reader.ReadShortString());
        break;
    case TFormValueType::fvFalse:
        m_writer.Write("False");
        break;
    case TFormValueType::fvTrue:
        m_writer.Write("True");
        break;
    case TFormValueType::fvBinary:
        WriteBinary(level);
        break;
    case TFormValueType::fvSet:
        WriteSet();
        break;
    case TFormValueType::fvNil:
        m_writer.Write("nil");
        break;
    case TFormValueType::fvCollection:
        WriteCollection(level);
        break;
    }
}

void TFormConverter::WriteBinary(int level)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    m_writer.WriteChar('{');
    const std::int32_t count = m_reader.ReadInt32();
    // From 32 bytes on, the digits go on lines of their own: 40 bytes give one line of 64 digits
    // and one of 16, while 31 bytes stay beside the brace. Comparing as signed numbers keeps a
    // negative count from looking huge; it ends as "{}".
    const bool ownLines = count >= static_cast<std::int32_t>(kBinaryChunk);
    // Pulled chunk by chunk: the announced count may be far beyond the input.
    std::uint32_t remaining = count > 0 ? static_cast<std::uint32_t>(count) : 0;
    std::array<std::uint8_t, kBinaryChunk> chunk{};
    while (remaining > 0) {
        const std::size_t n = remaining < kBinaryChunk ? remaining : kBinaryChunk;
        m_reader.Read(chunk.data(), n);
        remaining -= static_cast<std::uint32_t>(n);
        if (ownLines) {
            m_writer.NewLine(level + 1);
        }
        char* out = m_writer.Reserve(kBinaryChunk * 2);
        for (std::size_t i = 0; i < n; ++i) {
            *out++ = kHex[chunk[i] >> 4];
            *out++ = kHex[chunk[i] & 0x0F];
        }
        // Commits up to where the digits really end, as the last chunk may fill less than the 64
        // characters reserved.
        m_writer.Commit(out);
    }
    m_writer.WriteChar('}');
}

// Reads names until an empty one, which is the end mark, so a set without elements becomes "[]".
void TFormConverter::WriteSet()
{
    m_writer.WriteChar('[');
    bool first = true;
    for (;;) {
        const std::string_view element = m_reader.ReadShortString();
        if (element.empty()) {
            break;
        }
        if (!first) {
            m_writer.Write(", ");
        }
        m_writer.Write(element);
        first = false;
    }
    m_writer.WriteChar(']');
}

// WriteValue does not count depth itself; the guard here is what bounds lists within lists. An
// empty list gives "()".
void TFormConverter::WriteList(int level)
{
    const TNestingGuard guard(m_depth);
    m_writer.WriteChar('(');
    while (m_reader.PeekByte() != 0) {
        m_writer.NewLine(level + 1);
        WriteValue(level + 1);
    }
    m_reader.ReadByte();
    m_writer.WriteChar(')');
}

// Each item is an optional number, an fvList byte, and properties up to a zero byte; another zero
// byte where the next item would start ends the collection. At level 1 the items stand at level 2
// and their properties at level 3.
void TFormConverter::WriteCollection(int level)
{
    const TNestingGuard guard(m_depth);
    const int itemLevel = level + 1;
    m_writer.WriteChar('<');
    while (m_reader.PeekByte() != 0) {
        m_writer.NewLine(itemLevel);
        m_writer.Write("item");
        // The same peeked byte serves both cases: an integer type announces an item number,
        // anything else is left for the fvList check below.
        if (IsIntegerType(m_reader.PeekByte())) {
            const std::uint8_t type = m_reader.ReadByte();
            m_writer.Write(" [");
            WriteInteger(ReadInteger(type));
            m_writer.WriteChar(']');
        }
        m_writer.Write("\r\n");
        if (m_reader.ReadByte() != static_cast<std::uint8_t>(TFormValueType::fvList)) {
            RaiseInvalidPropertyValue();
        }
        while (m_reader.PeekByte() != 0) {
            WriteProperty(itemLevel + 1);
        }
        // Ends this item only; the read after the loop takes the zero byte of the whole
        // collection.
        m_reader.ReadByte();
        // Indenting is enough, since the item line and each property have already ended with CR
        // LF.
        m_writer.Indent(itemLevel);
        m_writer.Write("end");
    }
    m_reader.ReadByte();
    m_writer.WriteChar('>');
}

} // namespace

void BinaryFormToText(TStream& input, TStream& output)
{
    // Declared in this order so the writer is flushed before the reader hands
    // back its read-ahead, on every path.
    TFormReader reader(input);
    TFormWriter writer(output);
    // Has to come first: the converter expects the reader to stand on the root object.
    CheckFormSignature(reader);
    TFormConverter converter(reader, writer);
    // Converts a single root object; what follows it in the input is not converted.
    converter.ConvertObject(0);
    // Flushing here lets a write error reach the caller as an exception from ordinary code, before
    // any destructor runs.
    writer.Flush();
}
