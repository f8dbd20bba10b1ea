// A GNU message catalog (.mo file) read into memory, for looking up translations.
#include "platform/MessageCatalog.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint32_t kMagic = 0x950412deU;
constexpr std::uint32_t kSwappedMagic = 0xde120495U;
// A catalog larger than this is not one we want to hold.
constexpr std::size_t kMaxCatalogSize = std::size_t{16} << 20;

std::uint32_t Swap(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xff00U) | ((value << 8) & 0xff0000U) | (value << 24);
}

} // namespace

TMessageCatalog::TMessageCatalog(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        return;
    }
    std::string bytes;
    char chunk[65536];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
        if (bytes.size() > kMaxCatalogSize) {
            return;
        }
    }
    *this = FromBytes(std::move(bytes));
}

TMessageCatalog TMessageCatalog::FromBytes(std::string bytes)
{
    TMessageCatalog catalog;
    catalog.m_bytes = std::move(bytes);
    if (!catalog.Validate()) {
        catalog.m_bytes.clear();
        catalog.m_count = 0;
    }
    return catalog;
}

std::uint32_t TMessageCatalog::Word(std::size_t offset) const
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(m_bytes[offset + static_cast<std::size_t>(i)]);
    }
    return m_swapped ? Swap(value) : value;
}

// Entry i of a table of (length, offset) pairs; Validate has checked it lies inside the file.
std::string_view TMessageCatalog::Entry(std::uint32_t table, std::uint32_t index) const
{
    const std::size_t at = std::size_t{table} + std::size_t{index} * 8;
    return std::string_view(m_bytes).substr(Word(at + 4), Word(at));
}

bool TMessageCatalog::Validate()
{
    if (m_bytes.size() < 20) {
        return false;
    }
    m_swapped = false;
    const std::uint32_t magic = Word(0);
    if (magic != kMagic && magic != kSwappedMagic) {
        return false;
    }
    m_swapped = magic == kSwappedMagic;
    const std::uint32_t count = Word(8);
    m_originals = Word(12);
    m_translations = Word(16);
    const std::size_t size = m_bytes.size();
    const std::size_t tableBytes = std::size_t{count} * 8;
    if (m_originals > size || tableBytes > size - m_originals || m_translations > size ||
        tableBytes > size - m_translations) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        for (const std::uint32_t table : {m_originals, m_translations}) {
            const std::size_t at = std::size_t{table} + std::size_t{i} * 8;
            const std::size_t length = Word(at);
            const std::size_t offset = Word(at + 4);
            if (offset > size || length > size - offset) {
                return false;
            }
        }
    }
    m_count = count;
    // The header (the translation of "") names the charset; we hand out UTF-8 only.
    const std::string_view header = Lookup("");
    if (header.find("charset=UTF-8") == std::string_view::npos) {
        m_count = 0;
        return false;
    }
    return true;
}

std::string_view TMessageCatalog::Lookup(std::string_view msgid) const
{
    // The originals are sorted by their bytes, so a binary search finds msgid.
    std::uint32_t low = 0;
    std::uint32_t high = m_count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view original = Entry(m_originals, middle);
        const int order = original.compare(msgid);
        if (order == 0) {
            return Entry(m_translations, middle);
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return {};
}
