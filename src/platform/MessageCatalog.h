// A GNU message catalog (.mo file) read into memory, for looking up translations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Holds one catalog whole. A file that is missing, damaged or not in UTF-8 gives an
// empty catalog: every lookup then finds nothing, and nothing is raised.
class TMessageCatalog {
public:
    TMessageCatalog() = default;
    explicit TMessageCatalog(const std::string& fileName);
    // From the file's bytes; the catalog keeps its own copy.
    static TMessageCatalog FromBytes(std::string bytes);

    bool Empty() const { return m_count == 0; }
    // The translation of msgid, or an empty view when the catalog has none.
    std::string_view Lookup(std::string_view msgid) const;

private:
    bool Validate();
    std::uint32_t Word(std::size_t offset) const;
    std::string_view Entry(std::uint32_t table, std::uint32_t index) const;

    std::string m_bytes;
    bool m_swapped = false;
    std::uint32_t m_count = 0; // 0 unless every table entry lies inside m_bytes
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
};
