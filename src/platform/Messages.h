// The platform's German message texts, in one place, and the %s formatter that fills them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Messages {

inline constexpr std::string_view SInvalidImage = "Ungültiges Stream-Format";
inline constexpr std::string_view SReadError = "Stream-Lesefehler";
inline constexpr std::string_view SWriteError = "Stream-Schreibfehler";
inline constexpr std::string_view SFOpenErrorEx = "Datei %s kann nicht geöffnet werden. %s";
inline constexpr std::string_view SFCreateErrorEx = "Datei \"%s\" kann nicht erstellt werden. %s";
inline constexpr std::string_view SDuplicateString = "In der Stringliste sind Duplikate nicht erlaubt";
inline constexpr std::string_view SInvalidPropertyValue = "Ungültiger Eigenschaftswert";
inline constexpr std::string_view SPropertyException = "Fehler beim Lesen von %s%s%s: %s";
inline constexpr std::string_view SFormNestingTooDeep = "Formular zu tief verschachtelt";
inline constexpr std::string_view SPatternEmpty = "Pattern is empty";
inline constexpr std::string_view STabAlreadyExists = "Tab already existent.";
// The view's hint while its vertical scroll thumb is dragged: the line that will be at the top.
inline constexpr std::string_view SScrollHintLine = "Zeile %s";

// Replaces each "%s" in pattern by the next argument, in order; "%%" gives "%".
// Missing arguments leave the rest of the placeholders empty.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

// 8-bit text taken from a file, made fit for a message: UTF-8, and each NUL written as
// the two characters "\0" so that the message is neither cut nor carries raw control bytes.
std::string Printable(std::string_view bytes);

} // namespace Messages
