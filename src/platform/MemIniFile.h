// An INI file held in memory: read whole, changed in memory, written back whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Section and key names match without regard to ASCII letter case. Comment
// lines (";") and empty lines are dropped when the file is read, and spaces
// around "=" are removed, so a file written back is always in the normal form:
// "[Section]", its "Key=Value" lines, one empty line; CR LF after every line.
class TMemIniFile {
public:
    // Reads fileName if a file exists there; a missing file gives an empty
    // INI. A file that exists but cannot be read raises EFOpenError.
    explicit TMemIniFile(std::string fileName);
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::string& FileName() const { return m_fileName; }

    std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
    // Decimal, "$" hexadecimal and "0x"/"0X" hexadecimal, with an optional sign;
    // a missing key or anything else gives defaultValue.
    int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
    bool ValueExists(std::string_view section, std::string_view ident) const;

    // An existing key keeps its place; a new key goes to the end of its
    // section, a new section to the end of the file.
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, int value);

    // Replaces the content by the parsed text / gives the text UpdateFile writes.
    void SetText(std::string_view text);
    std::string Text() const;

    // Writes the whole file. It replaces the old one in one step, so a failed or
    // interrupted write leaves the old file as it was; a symbolic link stays a
    // link and its target gets the text. Failure raises EFCreateError naming FileName.
    void UpdateFile() const;

    // Parses an INI integer as ReadInteger does; false when the text is none.
    static bool TryParseInteger(std::string_view text, int& value);

private:
    struct TEntry {
        std::string Name;
        std::string Value;
        bool HasValue = true; // false for a line without "=", kept as it was
    };
    struct TSection {
        std::string Name;
        std::vector<TEntry> Entries;
    };

    const TSection* FindSection(std::string_view name) const;
    static const TEntry* FindEntry(const TSection& section, std::string_view ident);

    std::string m_fileName;
    std::vector<TSection> m_sections;
};
