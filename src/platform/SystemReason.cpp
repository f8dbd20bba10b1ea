// The operating system's reason for a failure (an errno value) as German text.
#include "platform/SystemReason.h"

#include "platform/MessageCatalog.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// The C library's own German texts, read directly: its translation needs a German locale
// generated on the machine, and many have none.
const char* const kLibcCatalog = "/usr/share/locale/de/LC_MESSAGES/libc.mo";

struct TReason {
    int error;
    std::string_view text;
};

// The errors a viewer meets, worded as the C library's German catalog words them, so
// the text is the same with or without that catalog.
constexpr TReason kReasons[] = {
    {EPERM, "Die Operation ist nicht erlaubt"},
    {ENOENT, "Datei oder Verzeichnis nicht gefunden"},
    {EINTR, "Unterbrechung während des Betriebssystemaufrufs"},
    {EIO, "Eingabe-/Ausgabefehler"},
    {ENXIO, "Kein passendes Gerät bzw. keine passende Adresse gefunden"},
    {EBADF, "Ungültiger Dateideskriptor"},
    {EAGAIN, "Die Ressource ist zur Zeit nicht verfügbar"},
    {ENOMEM, "Nicht genügend Hauptspeicher verfügbar"},
    {EACCES, "Keine Berechtigung"},
    {EBUSY, "Das Gerät oder die Ressource ist belegt"},
    {EEXIST, "Die Datei existiert bereits"},
    {ENODEV, "Kein passendes Gerät gefunden"},
    {ENOTDIR, "Ist kein Verzeichnis"},
    {EISDIR, "Ist ein Verzeichnis"},
    {EINVAL, "Das Argument ist ungültig"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {EMFILE, "Zu viele offene Dateien"},
    {ETXTBSY, "Das Programm kann nicht ausgeführt oder verändert werden (busy)"},
    {EFBIG, "Die Datei ist zu groß"},
    {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    {EROFS, "Das Dateisystem ist nur lesbar"},
    {EPIPE, "Datenübergabe unterbrochen (broken pipe)"},
    {ENAMETOOLONG, "Der Dateiname ist zu lang"},
    {ELOOP, "Zu viele Ebenen aus symbolischen Links"},
    {EOVERFLOW, "Der Wert ist zu groß für den definierten Datentyp"},
    {ENOTSUP, "Die Operation wird nicht unterstützt"},
    {ESTALE, "Veraltete Dateizugriffsnummer (file handle)"},
    {EDQUOT, "Der zugewiesene Plattenplatz (Quota) ist überschritten"},
};

const TMessageCatalog& LibcCatalog()
{
    static const TMessageCatalog catalog(kLibcCatalog);
    return catalog;
}

} // namespace

std::string SystemReason(int error)
{
    // The untranslated text is the catalog's key, whatever the process's locale.
    const char* english = ::strerrordesc_np(error);
    if (english != nullptr) {
        const std::string_view german = LibcCatalog().Lookup(english);
        if (!german.empty()) {
            return std::string(german);
        }
    }
    for (const TReason& reason : kReasons) {
        if (reason.error == error) {
            return std::string(reason.text);
        }
    }
    std::string text = "Systemfehler " + std::to_string(error);
    if (english != nullptr) {
        text += std::string(" (") + english + ")";
    }
    return text;
}
