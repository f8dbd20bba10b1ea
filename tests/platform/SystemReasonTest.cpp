// System reasons are German in any locale; the message catalog reader survives damaged files.
#include "platform/MessageCatalog.h"
#include "platform/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the German texts for system error numbers and the reader for compiled message catalogs.
// The reason tests compare fixed texts under two locales and look at the fallback for an unknown
// number. The catalog tests build their input in memory: Catalog lays out the bytes, FromBytes
// reads them, and Lookup must give the translation or an empty string. Catalogs that are cut,
// overwritten or in another character set must come up empty rather than fail.
TEST(SystemReason, IsGermanWhateverTheLocale)
{
    const struct {
        int error;
        const char* german;
    } cases[] = {
        {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
        {EACCES, "Keine Berechtigung"},
        {EISDIR, "Ist ein Verzeichnis"},
        {ENOTDIR, "Ist kein Verzeichnis"},
        {ELOOP, "Zu viele Ebenen aus symbolischen Links"},
        {ENAMETOOLONG, "Der Dateiname ist zu lang"},
        {EMFILE, "Zu viele offene Dateien"},
        {ENOMEM, "Nicht genügend Hauptspeicher verfügbar"},
        {EIO, "Eingabe-/Ausgabefehler"},
        {ENXIO, "Kein passendes Gerät bzw. keine passende Adresse gefunden"},
        {EPERM, "Die Operation ist nicht erlaubt"},
        {EROFS, "Das Dateisystem ist nur lesbar"},
        {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
        {EFBIG, "Die Datei ist zu groß"},
        {EINVAL, "Das Argument ist ungültig"},
    };
    // Copied into a string, because later setlocale calls may overwrite the text the pointer
    // refers to. The locale is process-wide, so it is put back at the end.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr) {
            continue;
        }
        for (const auto& reason : cases) {
            EXPECT_EQ(SystemReason(reason.error), reason.german) << locale << ' ' << reason.error;
        }
    }
    std::setlocale(LC_ALL, before.c_str());
}

TEST(SystemReason, UnknownErrorKeepsItsNumber)
{
    // rfind with position 0 tests for a prefix, so any text after the number is left open.
    EXPECT_EQ(SystemReason(99999).rfind("Systemfehler 99999", 0), 0u);
}

// A catalog as the GNU tools write it: header, sorted originals, translations.
std::string Catalog(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false)
{
    std::string bytes;
    const auto put = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // For the value 28, big-endian shifts of 24, 16, 8, 0 give 00 00 00 1C; little-endian
            // shifts run the other way and give 1C 00 00 00.
            const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    };
    const auto count = static_cast<std::uint32_t>(entries.size());
    // The strings start after seven 4-byte header words and two tables of 8 bytes per entry: for
    // four entries 28 + 64 = 92.
    std::uint32_t strings = 28 + 16 * count;
    put(0x950412deU);
    put(0);
    put(count);
    put(28);
    put(28 + 8 * count);
    put(0);
    put(strings);
    std::string pool;
    for (int side = 0; side < 2; ++side) {
        for (const auto& entry : entries) {
            const std::string& text = side == 0 ? entry.first : entry.second;
            // The stored length leaves out the closing NUL, and the offset is taken before the
            // text joins the pool, so it points at the text's first byte.
            put(static_cast<std::uint32_t>(text.size()));
            put(strings + static_cast<std::uint32_t>(pool.size()));
            pool += text + '\0';
        }
    }
    return bytes + pool;
}

const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"Is a directory", "Ist ein Verzeichnis"},
    {"No such file or directory", "Datei oder Verzeichnis nicht gefunden"},
    {"Permission denied", "Keine Berechtigung"},
};

TEST(MessageCatalog, FindsEveryEntryInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        const TMessageCatalog catalog = TMessageCatalog::FromBytes(Catalog(kEntries, bigEndian));
        for (const auto& [original, translation] : kEntries) {
            EXPECT_EQ(catalog.Lookup(original), translation) << original;
        }
        // One absent key sorts before the first non-empty original, the other after the last.
        EXPECT_EQ(catalog.Lookup("File exists"), "");
        EXPECT_EQ(catalog.Lookup("Zzz"), "");
    }
}

TEST(MessageCatalog, DamagedOrForeignCatalogsFindNothing)
{
    const std::string whole = Catalog(kEntries);
    std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"header only", whole.substr(0, 20)},
        {"tables cut", whole.substr(0, 40)},
        {"strings cut", whole.substr(0, whole.size() - 5)},
        {"no magic", "xxxx" + whole.substr(4)},
        {"Latin-1", Catalog({{"", "Content-Type: text/plain; charset=ISO-8859-1\n"}, {"Is a directory", "x"}})},
    };
    std::string huge = whole;
    // Bytes 8 to 11 hold the count, low byte first; with three of them set to 0xFF it becomes
    // 16777215.
    huge[8] = '\xff'; // an entry count far beyond the file
    huge[9] = '\xff';
    huge[10] = '\xff';
    damaged.emplace_back("count too large", huge);
    for (const auto& [name, bytes] : damaged) {
        const TMessageCatalog catalog = TMessageCatalog::FromBytes(bytes);
        EXPECT_TRUE(catalog.Empty()) << name;
        EXPECT_EQ(catalog.Lookup("Is a directory"), "") << name;
    }
    EXPECT_TRUE(TMessageCatalog("/nonexistent/libc.mo").Empty());
}

} // namespace
