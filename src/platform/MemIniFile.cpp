// An INI file held in memory, written back whole through a temporary file.
#include "platform/MemIniFile.h"

#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/ReplaceFileContents.h"

#include <cstdint>

namespace {

// Control characters count as blanks, as they do for the rest of the program's trimming.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Only narrows the view, so the result points into the caller's characters and must not outlive
// them. Text of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Bytes outside A to Z pass unchanged, so the locale has no influence and non-ASCII UTF-8 letters
// match only byte for byte.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

int DigitValue(char c, int base)
{
    // 99 lies above both bases used, so a character that is no digit fails the same test as a
    // digit too large for the base: 'a' gives 10 in base 16 but -1 in base 10.
    int digit = 99;
    if (c >= '0' && c <= '9') {
        digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
    }
    return digit < base ? digit : -1;
}

// Reads until nothing more comes instead of asking for the size first, so it also works for a
// pipe, which has none.
std::string ReadWholeFile(const std::string& fileName)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const std::size_t got = stream.Read(chunk, sizeof chunk);
        if (got == 0) {
            break;
        }
        bytes.append(chunk, got);
    }
    return bytes;
}

} // namespace

TMemIniFile::TMemIniFile(std::string fileName) : m_fileName(std::move(fileName))
{
    // Tests the member because the parameter has been moved from. A folder of that name is no
    // file, so it gives an empty INI as a missing file does.
    if (FileSystem::FileExists(m_fileName)) {
        SetText(ReadWholeFile(m_fileName));
    }
}

// Strips a sign, then a base prefix, then accumulates digits, so "-$10" gives -16. Blanks are not
// skipped and make the parse fail; value is written only on success.
bool TMemIniFile::TryParseInteger(std::string_view text, int& value)
{
    std::string_view s = text;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // The prefix needs a digit after it: a bare "0x" stays decimal and fails at the 'x', while
        // a bare "$" or "-" ends up empty and is refused below.
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) {
        return false;
    }
    // Hexadecimal covers the full 32 bits ($FFFFFFFF is -1); decimal must fit a signed int.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (const char c : s) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return false;
        }
        // The magnitude was within the 32-bit limit before this step, so the product stays below
        // 2^36 and 64 bits cannot overflow, however long the text.
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return false;
        }
    }
    // Negating in unsigned arithmetic lets "-2147483648" through: 0x80000000 negated keeps the
    // same low 32 bits, which read as the smallest int. As a signed int, that magnitude could not
    // be held before negating.
    const auto bits = static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude);
    value = static_cast<std::int32_t>(bits);
    return true;
}

// The first match wins, so keys under a repeated header are not found, although Text still writes
// them. The pointer holds only until m_sections changes.
const TMemIniFile::TSection* TMemIniFile::FindSection(std::string_view name) const
{
    for (const TSection& section : m_sections) {
        if (SameText(section.Name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const TMemIniFile::TEntry* TMemIniFile::FindEntry(const TSection& section, std::string_view ident)
{
    for (const TEntry& entry : section.Entries) {
        // A line without "=" is no key, even if its whole text equals ident.
        if (entry.HasValue && SameText(entry.Name, ident)) {
            return &entry;
        }
    }
    return nullptr;
}

// An empty value counts as present: "Key=" returns an empty string, and defaultValue is used only
// when the section or key is missing.
std::string TMemIniFile::ReadString(std::string_view section, std::string_view ident,
                                    std::string_view defaultValue) const
{
    if (const TSection* found = FindSection(section)) {
        if (const TEntry* entry = FindEntry(*found, ident)) {
            return entry->Value;
        }
    }
    return std::string(defaultValue);
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const
{
    int value = 0;
    const TSection* found = FindSection(section);
    const TEntry* entry = found ? FindEntry(*found, ident) : nullptr;
    return entry && TryParseInteger(entry->Value, value) ? value : defaultValue;
}


bool TMemIniFile::ValueExists(std::string_view section, std::string_view ident) const
{
    const TSection* found = FindSection(section);
    return found && FindEntry(*found, ident);
}

// Picks the first matching section and key, just as FindSection and FindEntry do, so a later
// ReadString sees what was written here. Nothing is trimmed, unlike in SetText.
void TMemIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    TSection* target = nullptr;
    for (TSection& candidate : m_sections) {
        if (SameText(candidate.Name, section)) {
            target = &candidate;
            break;
        }
    }
    if (!target) {
        m_sections.push_back(TSection{std::string(section), {}});
        // Taken after push_back, which may move all sections to new storage.
        target = &m_sections.back();
    }
    for (TEntry& entry : target->Entries) {
        if (entry.HasValue && SameText(entry.Name, ident)) {
            // The key takes the spelling it was written with, in its old place.
            entry.Name = ident;
            entry.Value = value;
            return;
        }
    }
    target->Entries.push_back(TEntry{std::string(ident), std::string(value), true});
}

void TMemIniFile::WriteInteger(std::string_view section, std::string_view ident, int value)
{
    // Stores decimal even where the old value was hexadecimal: writing 255 over "$FF" leaves
    // "255".
    WriteString(section, ident, std::to_string(value));
}

void TMemIniFile::SetText(std::string_view text)
{
    m_sections.clear();
    // Points into m_sections and is set again after each push_back, because growth may move the
    // elements.
    TSection* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // CR LF, a lone LF and a lone CR all end a line.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            // CR LF is skipped as one break. Counting it as two would only add an empty line,
            // which is dropped anyway.
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
        }

        // Only a leading semicolon makes a comment, so "Key=a;b" keeps its full value.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // Tested before looking for "=", so "[a=b]" is a section named "a=b" and not a key.
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            m_sections.push_back(TSection{std::string(Trim(line.substr(1, line.size() - 2))), {}});
            current = &m_sections.back();
            continue;
        }
        if (!current) {
            continue; // lines before the first section belong to nothing and are dropped
        }
        // The first "=" splits the line, so "Path=a=b" gives the key "Path" with the value "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            current->Entries.push_back(TEntry{std::string(line), {}, false});
        } else {
            current->Entries.push_back(TEntry{std::string(Trim(line.substr(0, equals))),
                                              std::string(Trim(line.substr(equals + 1))), true});
        }
    }
}

std::string TMemIniFile::Text() const
{
    std::string out;
    for (const TSection& section : m_sections) {
        out += '[';
        out += section.Name;
        out += "]\r\n";
        for (const TEntry& entry : section.Entries) {
            out += entry.Name;
            // Leaving out "=" for such a line makes SetText read it back as the same kind of entry
            // instead of a key with an empty value.
            if (entry.HasValue) {
                out += '=';
                out += entry.Value;
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// The text is complete in memory before the file is touched; with no sections it is empty.
void TMemIniFile::UpdateFile() const { FileSystem::ReplaceFileContents(m_fileName, Text()); }
