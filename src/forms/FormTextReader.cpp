// The text form reader: a small scanner and an iterative object parser.
#include "forms/FormTextReader.h"

#include "platform/Utf8.h"
#include "platform/Messages.h"
#include "platform/Win1252.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// Values nest only a few levels in real forms; the cap keeps recursion and destruction shallow.
constexpr int kMaxValueDepth = 32;

// Run fills the first placeholder with the line number and the second with the reason, which may
// itself have been built from kExpected.
constexpr std::string_view kLineMessage = "Zeile %s: %s";
constexpr std::string_view kExpected = "%s erwartet";
constexpr std::string_view kEndOfFile = "Die Datei endet mitten im Formular";
constexpr std::string_view kNoObject = "Kein Objekt gefunden";
constexpr std::string_view kTooDeep = "Werte zu tief verschachtelt";
constexpr std::string_view kTooMany = "Zu viele Objekte; der Rest wird nicht gelesen";
constexpr std::string_view kBadCharacter = "Unerwartetes Zeichen";

// Bytes from 0x80 up count as letters, so a UTF-8 name passes through whole without being decoded
// here.
bool IsIdentStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

// The dot belongs to the word, so a path such as Font.Name comes out of one Ident call as a single
// property name.
bool IsIdentChar(unsigned char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '.';
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for a non-digit. Peek's 0 at the end of the text gives -1 too, which is what stops
// the digit loops there.
int HexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Raised inside the parser to stop it; carries the line the fault is on.
struct TStop {
    int line;
    std::string why;
};

// Recursive descent straight over the characters, with no token stage. Value picks a reader by the
// first character; List and Collection recurse through Value and Property with a growing depth,
// while nested objects are handled by a stack in Run. A fault anywhere throws TStop, which only
// Run catches.
class TParser {
public:
    // Keeps a view and no copy, so the text must outlive the parser.
    explicit TParser(std::string_view text) : m_text(text) {}

    TFormTree Run();

private:
    // Skips blanks and line ends, counting lines; the notation has no comments.
    void SkipBlanks();
    bool AtEnd() const { return m_at >= m_text.size(); }
    // Gives 0 at the end, so callers can test a character without checking the end first. No
    // branch of the parser accepts 0, so running out of text ends up in the same error paths as a
    // wrong character.
    unsigned char Peek() const { return AtEnd() ? 0 : static_cast<unsigned char>(m_text[m_at]); }
    std::string_view Ident();
    [[noreturn]] void Fail(std::string_view why) const;
    [[noreturn]] void Expected(std::string_view what) const;
    void Expect(char symbol);

    void Header(TFormObjectKind kind, int parent);
    TFormProperty Property(std::string_view name, int depth);
    TFormValue Value(int depth);
    TFormValue String();
    TFormValue Number();
    TFormValue Binary();
    TFormValue Set();
    TFormValue List(int depth);
    TFormValue Collection(int depth);
    std::int64_t IndexInBrackets();

    std::string_view m_text;
    // m_at and m_line belong together: whoever steps back must restore both, or the line ends in
    // between are counted twice.
    std::size_t m_at = 0;
    int m_line = 1;
    // Filled while reading, so that what was complete before a fault can still be handed out.
    TFormTree m_tree;
};

void TParser::SkipBlanks()
{
    while (!AtEnd()) {
        const unsigned char c = Peek();
        if (c == '\n') {
            ++m_line;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
            return;
        }
        ++m_at;
    }
}

// Skips blanks first, then returns a view of the word, or an empty view if none starts here. On an
// empty result only blanks have been consumed, so the caller can still report or examine the
// character.
std::string_view TParser::Ident()
{
    SkipBlanks();
    const std::size_t start = m_at;
    if (!IsIdentStart(Peek())) {
        return {};
    }
    while (!AtEnd() && IsIdentChar(Peek())) {
        ++m_at;
    }
    return m_text.substr(start, m_at - start);
}

void TParser::Fail(std::string_view why) const
{
    throw TStop{m_line, std::string(why)};
}

// At the end of the text the message says that the file stops short, whatever was expected;
// otherwise it names the missing piece.
void TParser::Expected(std::string_view what) const
{
    if (AtEnd()) {
        Fail(kEndOfFile);
    }
    Fail(Messages::Format(kExpected, {what}));
}

// Blanks are skipped before the test, so a failure is reported on the line of the character found,
// which may lie below the line where the symbol was missing.
void TParser::Expect(char symbol)
{
    SkipBlanks();
    if (Peek() != static_cast<unsigned char>(symbol)) {
        const char quoted[] = {'"', symbol, '"', '\0'};
        Expected(quoted);
    }
    ++m_at;
}

// Each round reads one word and decides by it and the character after it: a header opens an
// object, "end" closes the innermost one, and any other word inside an object starts a property.
// An object still open when reading stops keeps its endLine unset, which ObjectAtLine relies on.
TFormTree TParser::Run()
{
    // Holds indexes and not pointers, because m_tree.objects moves its elements as it grows. Using
    // this stack in place of recursion lets objects nest to any depth.
    std::vector<int> open; // the objects whose "end" is still to come, innermost last
    try {
        for (;;) {
            SkipBlanks();
            if (AtEnd()) {
                if (m_tree.objects.empty()) {
                    Fail(kNoObject);
                }
                if (!open.empty()) {
                    Fail(kEndOfFile);
                }
                break;
            }
            // Taken before the blanks after the word are skipped, since that may already move
            // m_line on to a later line.
            const int keywordLine = m_line;
            const std::string_view word = Ident();
            if (word.empty()) {
                Fail(kBadCharacter);
            }
            std::optional<TFormObjectKind> kind;
            if (SameText(word, "object")) {
                kind = TFormObjectKind::okObject;
            } else if (SameText(word, "inherited")) {
                kind = TFormObjectKind::okInherited;
            } else if (SameText(word, "inline")) {
                kind = TFormObjectKind::okInline;
            }
            SkipBlanks();
            // An "=" after the word makes it a property name even if it reads "object" or "end";
            // without this test such a property would open or close an object.
            const bool isProperty = !open.empty() && Peek() == '=';
            if (kind && !isProperty) {
                if (m_tree.objects.size() >= kMaxFormObjects) {
                    Fail(kTooMany);
                }
                if (open.empty() && !m_tree.objects.empty()) {
                    break; // a second root: the file's form ended with the first
                }
                Header(*kind, open.empty() ? -1 : open.back());
                // Header has just appended the object, so it is the last one. If Header throws,
                // nothing was appended and this is not reached.
                m_tree.objects.back().line = keywordLine;
                open.push_back(static_cast<int>(m_tree.objects.size()) - 1);
            } else if (!open.empty() && SameText(word, "end") && !isProperty) {
                m_tree.objects[static_cast<std::size_t>(open.back())].endLine = keywordLine;
                open.pop_back();
                // The root is closed, so reading ends here and whatever follows in the text is
                // ignored.
                if (open.empty()) {
                    break;
                }
            } else if (!open.empty()) {
                // The property is read completely before it is added, so a fault inside its value
                // drops this property but keeps the object and its earlier properties.
                TFormProperty property = Property(word, 0);
                m_tree.objects[static_cast<std::size_t>(open.back())].properties.push_back(std::move(property));
            } else {
                Expected("\"object\"");
            }
        }
    } catch (const TStop& stop) {
        // The one place where a fault turns into a message; the tree built so far is returned
        // along with it.
        m_tree.messages.push_back(Messages::Format(kLineMessage, {std::to_string(stop.line), stop.why}));
    }
    return std::move(m_tree);
}

// Reads "Name: Class" or just "Class", then an optional "[index]". The object goes into the tree
// only once its whole header has been read.
void TParser::Header(TFormObjectKind kind, int parent)
{
    TFormObject object;
    object.kind = kind;
    object.parent = parent;
    const std::string_view first = Ident();
    if (first.empty()) {
        Expected("Name");
    }
    SkipBlanks();
    // Only the colon tells which form it is: in "Button1: TButton" the first word is the name,
    // while in a lone "TButton" it is the class and the name stays empty.
    if (Peek() == ':') {
        ++m_at;
        const std::string_view className = Ident();
        if (className.empty()) {
            Expected("Klassenname");
        }
        object.name = first;
        object.className = className;
    } else {
        object.className = first;
    }
    // The index sits on the header line; a "[" on a later line would be a property's set.
    const std::size_t save = m_at;
    const int saveLine = m_line;
    SkipBlanks();
    if (m_line == saveLine && Peek() == '[') {
        object.hasIndex = true;
        object.index = IndexInBrackets();
    } else {
        m_at = save;
        m_line = saveLine;
    }
    // The object is not appended yet, so the present size is the index it is about to get. With
    // three objects in the tree the parent records 3, and the push_back below puts the object
    // there; swapping the two steps would record 4.
    if (parent >= 0) {
        m_tree.objects[static_cast<std::size_t>(parent)].children.push_back(static_cast<int>(m_tree.objects.size()));
    }
    m_tree.objects.push_back(std::move(object));
}

// Number does not skip blanks itself, hence the call before it. Only the integer part of the
// result is used.
std::int64_t TParser::IndexInBrackets()
{
    Expect('[');
    SkipBlanks();
    const TFormValue number = Number();
    Expect(']');
    return number.integer;
}

TFormProperty TParser::Property(std::string_view name, int depth)
{
    TFormProperty property;
    property.name = name;
    Expect('=');
    property.value = Value(depth);
    return property;
}

// A property's value starts at depth 0 and each list or collection adds one, so depths 0 to 31 are
// read and the next level stops the parser.
TFormValue TParser::Value(int depth)
{
    if (depth >= kMaxValueDepth) {
        Fail(kTooDeep);
    }
    SkipBlanks();
    const unsigned char c = Peek();
    if (c == '\'' || c == '#') {
        return String();
    }
    if (IsDigit(c) || c == '-' || c == '+' || c == '$') {
        return Number();
    }
    if (IsIdentStart(c)) {
        // A bare word such as True or clRed keeps the default kind of TFormValue, and its spelling
        // goes into text.
        TFormValue value;
        value.text = Ident();
        return value;
    }
    switch (c) {
    case '[':
        return Set();
    case '(':
        return List(depth);
    case '{':
        return Binary();
    case '<':
        return Collection(depth);
    default:
        Expected("Wert");
    }
}

// Joins adjoining quoted pieces and #nnn codes into one UTF-8 text: 'a'#13'b' gives three
// characters. Pieces on separate lines are joined only by a "+", so two strings below each other
// in a list stay two elements.
TFormValue TParser::String()
{
    TFormValue value;
    value.kind = TFormValueKind::vkString;
    char32_t highSurrogate = 0; // waiting for its partner from the next #nnn
    // Takes one code from a #nnn. A high surrogate is held back until the next code: #55357#56832
    // is 0xD83D and 0xDE00, so 0x10000 + (0x3D << 10) + 0x200 gives U+1F600. If no low surrogate
    // follows, U+FFFD takes its place and the new code is handled normally.
    const auto put = [&](char32_t cp) {
        if (highSurrogate != 0) {
            if (cp >= 0xDC00 && cp <= 0xDFFF) {
                Utf8::Append(value.text, 0x10000 + ((highSurrogate - 0xD800) << 10) + (cp - 0xDC00));
                highSurrogate = 0;
                return;
            }
            Utf8::Append(value.text, 0xFFFD);
            highSurrogate = 0;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate = cp;
        } else {
            Utf8::Append(value.text, cp);
        }
    };
    for (;;) {
        const unsigned char c = Peek();
        if (c == '\'') {
            ++m_at;
            for (;;) {
                // A quoted piece must end on its own line; otherwise a missing quote would swallow
                // the lines below it.
                if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
                    Fail("Zeichenkette nicht abgeschlossen");
                }
                // A doubled quote stands for one: in 'It''s' the first of the pair is skipped here
                // and the second is appended below. A quote followed by anything else closes the
                // piece.
                if (Peek() == '\'') {
                    ++m_at;
                    if (Peek() != '\'') {
                        break;
                    }
                }
                // A quoted character cannot complete a surrogate pair, so the waiting half becomes
                // U+FFFD before the character is added and the order is kept.
                if (highSurrogate != 0) {
                    Utf8::Append(value.text, 0xFFFD);
                    highSurrogate = 0;
                }
                // The text is UTF-8 already, so quoted bytes go over as they are.
                value.text += m_text[m_at++];
            }
        } else if (c == '#') {
            ++m_at;
            std::uint32_t code = 0;
            bool any = false;
            const bool hex = Peek() == '$';
            m_at += hex ? 1 : 0;
            for (;;) {
                const int digit = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
                if (digit < 0) {
                    break;
                }
                // Stops growing at 0x110000, one past the last Unicode code point, so a long run
                // of digits cannot overflow 32 bits and come out as a valid character.
                code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
                any = true;
                ++m_at;
            }
            if (!any) {
                Expected("Zeichencode");
            }
            // Codes below 256 are Windows-1252 bytes: #128 is the euro sign, the same character as
            // #8364.
            put(code < 256 ? Win1252::ToUnicode(static_cast<std::uint8_t>(code)) : static_cast<char32_t>(code));
        } else {
            // "+" at the end of a line joins the next piece; anything else ends the string.
            const std::size_t save = m_at;
            const int saveLine = m_line;
            SkipBlanks();
            if (Peek() == '+') {
                ++m_at;
                SkipBlanks();
                if (Peek() == '\'' || Peek() == '#') {
                    continue;
                }
                Expected("Zeichenkette");
            }
            // The blanks skipped while looking for "+" are given back, position and line count
            // together, so the caller continues directly behind the string.
            m_at = save;
            m_line = saveLine;
            break;
        }
    }
    if (highSurrogate != 0) {
        Utf8::Append(value.text, 0xFFFD);
    }
    return value;
}

// Starts at the sign, "$" or first digit and expects blanks to be skipped already. The spelling as
// written, with sign and suffix, goes into text; integer and number both receive the value, so a
// reader may use either.
TFormValue TParser::Number()
{
    TFormValue value;
    value.kind = TFormValueKind::vkInteger;
    const std::size_t start = m_at;
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') {
        negative = Peek() == '-';
        ++m_at;
    }
    if (Peek() == '$') {
        ++m_at;
        std::uint64_t magnitude = 0;
        bool any = false;
        while (HexDigit(Peek()) >= 0) {
            const auto digit = static_cast<std::uint64_t>(HexDigit(Peek()));
            // Once another four-bit shift would push bits out at the top, the magnitude sticks at
            // the maximum and does not wrap. Up to 16 hex digits are exact.
            magnitude = magnitude > (std::numeric_limits<std::uint64_t>::max() >> 4) ? std::numeric_limits<std::uint64_t>::max()
                                                                                  : (magnitude << 4) | digit;
            any = true;
            ++m_at;
        }
        if (!any) {
            Expected("Hexadezimalziffer");
        }
        // $FFFFFFFF in a 32-bit property is -1 as the program saw it; keep the bits as written.
        value.integer = static_cast<std::int64_t>(magnitude);
        value.integer = negative ? -value.integer : value.integer;
        value.number = static_cast<double>(value.integer);
        value.text = m_text.substr(start, m_at - start);
        return value;
    }
    const std::size_t digits = m_at;
    while (IsDigit(Peek())) {
        ++m_at;
    }
    bool isFloat = false;
    // The dot counts only with a digit behind it; in "1." just the 1 is read and the dot is left
    // for the caller.
    if (Peek() == '.' && m_at + 1 < m_text.size() && IsDigit(static_cast<unsigned char>(m_text[m_at + 1]))) {
        isFloat = true;
        ++m_at;
        while (IsDigit(Peek())) {
            ++m_at;
        }
    }
    if (m_at == digits) {
        Expected("Ziffer");
    }
    if (Peek() == 'E' || Peek() == 'e') {
        // Looks ahead with its own position, so an "E" without digits behind it is not consumed:
        // "1E+5" is read whole, "1E+" only up to the 1.
        std::size_t at = m_at + 1;
        if (at < m_text.size() && (m_text[at] == '-' || m_text[at] == '+')) {
            ++at;
        }
        if (at < m_text.size() && IsDigit(static_cast<unsigned char>(m_text[at]))) {
            isFloat = true;
            m_at = at;
            while (IsDigit(Peek())) {
                ++m_at;
            }
        }
    }
    // Cut before the suffix is passed, so the conversion functions see the digits alone.
    const std::string literal(m_text.substr(start, m_at - start));
    const unsigned char suffix = Peek();
    // A suffix letter makes the value a float even without a dot or exponent: 15000c gives 1.5.
    if (suffix == 's' || suffix == 'S' || suffix == 'c' || suffix == 'C' || suffix == 'd' || suffix == 'D') {
        isFloat = true;
        ++m_at;
    }
    value.text = m_text.substr(start, m_at - start);
    if (isFloat) {
        value.kind = TFormValueKind::vkFloat;
        value.number = std::strtod(literal.c_str(), nullptr);
        if (suffix == 'c' || suffix == 'C') {
            value.number /= 10000; // currency is stored as the amount times 10000
        }
        // Just below the 64-bit limit of about 9.223e18, because converting a double outside the
        // range is undefined. An infinite number, as from 1e999, gives the integer 0.
        const double limit = 9.2e18;
        value.integer = static_cast<std::int64_t>(std::isfinite(value.number) ? std::clamp(value.number, -limit, limit) : 0.0);
    } else {
        errno = 0;
        value.integer = std::strtoll(literal.c_str(), nullptr, 10); // saturates on overflow
        value.number = static_cast<double>(value.integer);
    }
    return value;
}

// Collects the hex digits as characters and does not turn them into bytes. Blanks and line ends
// between them are dropped, so text is one unbroken run of digits in the case they were written
// in.
TFormValue TParser::Binary()
{
    TFormValue value;
    value.kind = TFormValueKind::vkBinary;
    ++m_at;
    for (;;) {
        SkipBlanks();
        const unsigned char c = Peek();
        if (c == '}') {
            ++m_at;
            break;
        }
        if (HexDigit(c) < 0) {
            Expected("\"}\"");
        }
        value.text += static_cast<char>(c);
        ++m_at;
    }
    return value;
}

// Elements are words or numbers separated by commas. The empty set returns early, since the loop
// demands an element each time round; "[a,]" is therefore an error.
TFormValue TParser::Set()
{
    TFormValue value;
    value.kind = TFormValueKind::vkSet;
    ++m_at;
    SkipBlanks();
    if (Peek() == ']') {
        ++m_at;
        return value;
    }
    for (;;) {
        SkipBlanks();
        TFormValue element;
        if (IsDigit(Peek()) || Peek() == '-' || Peek() == '$') {
            element = Number();
        } else {
            element.text = Ident();
            if (element.text.empty()) {
                Expected("Name");
            }
        }
        value.elements.push_back(std::move(element));
        SkipBlanks();
        if (Peek() == ']') {
            ++m_at;
            return value;
        }
        Expect(',');
    }
}

// Commas are skipped wherever they stand, so (1 2) and (1, 2) give the same two elements. At the
// end of the text it is the call to Value that raises the error and ends the loop.
TFormValue TParser::List(int depth)
{
    TFormValue value;
    value.kind = TFormValueKind::vkList;
    ++m_at;
    for (;;) {
        SkipBlanks();
        if (Peek() == ')') {
            ++m_at;
            return value;
        }
        if (Peek() == ',') {
            ++m_at;
            continue;
        }
        value.elements.push_back(Value(depth + 1));
    }
}

// Reads "item ... end" groups up to the ">". Properties inside an item go one level deeper, which
// brings collections within collections under the same depth cap as lists.
TFormValue TParser::Collection(int depth)
{
    TFormValue value;
    value.kind = TFormValueKind::vkCollection;
    ++m_at;
    for (;;) {
        SkipBlanks();
        if (Peek() == '>') {
            ++m_at;
            return value;
        }
        if (!SameText(Ident(), "item")) {
            Expected("\"item\"");
        }
        TFormItem item;
        const int headerLine = m_line;
        SkipBlanks();
        // As in Header, the index must stand on the line of its keyword.
        if (Peek() == '[' && m_line == headerLine) {
            item.hasIndex = true;
            item.index = IndexInBrackets();
        }
        for (;;) {
            const std::string_view name = Ident();
            if (name.empty()) {
                Expected("\"end\"");
            }
            SkipBlanks();
            // An "end" followed by "=" is a property of that name and does not close the item.
            if (SameText(name, "end") && Peek() != '=') {
                break;
            }
            item.properties.push_back(Property(name, depth + 1));
        }
        value.items.push_back(std::move(item));
    }
}

// The choice covers the whole text: a single invalid byte makes all of it Windows-1252. The
// byte-order mark is removed first, so it never reaches the parser.
std::string DecodeText(std::string_view bytes)
{
    if (Utf8::StartsWithBom(bytes)) {
        bytes.remove_prefix(3);
    }
    return Utf8::IsValid(bytes) ? std::string(bytes) : Win1252::ToUtf8(bytes);
}

} // namespace

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Ignores case for A to Z only. Bit 0x20 separates "A" (0x41) from "a" (0x61), but also
        // "@" (0x40) from the backquote (0x60), so the folded byte must be a letter too. Bytes
        // from 0x80 up have to match exactly.
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) {
            return false;
        }
    }
    return true;
}

// The first property of that name wins if there are several. The pointer leads into properties and
// is good only until that list changes; nullptr means the name is absent.
const TFormValue* TFormObject::Find(std::string_view propertyName) const
{
    for (const TFormProperty& property : properties) {
        if (SameText(property.name, propertyName)) {
            return &property.value;
        }
    }
    return nullptr;
}

TFormTree ReadFormText(std::string_view bytes)
{
    // A named local, because the parser only views the text and it has to live until Run returns.
    const std::string text = DecodeText(bytes);
    return TParser(text).Run();
}

int TFormTree::ObjectAtLine(int line) const
{
    // Children come after their parent, so the last object that holds the line is the innermost.
    for (std::size_t i = objects.size(); i-- > 0;) {
        const TFormObject& object = objects[i];
        if (object.line > 0 && object.line <= line && (object.endLine == 0 || line <= object.endLine)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
