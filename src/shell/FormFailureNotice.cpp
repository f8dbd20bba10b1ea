// The words a document window finds for a file or a form it cannot show.
#include "shell/FormFailureNotice.h"

#include "documents/FormFileLines.h"
#include "platform/Exceptions.h"

#include <new>

namespace {

// The reason without the exception's class: readers know the message, not our class names.
QString Reason(const std::exception_ptr& failure, const QString& unknown)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& error) {
        return QString::fromStdString(error.Message());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (...) {
        return unknown;
    }
}

QString Where(const TFormFileText& converted)
{
    if (converted.fileSize == 0) {
        return {};
    }
    // Plain digits: a byte offset is looked up in a hex viewer, not read as an amount.
    return QStringLiteral(" (Byte %1 von %2)").arg(converted.stoppedAt).arg(converted.fileSize);
}

} // namespace

QString FormFailureNotice(const TFormFileText& converted)
{
    return QStringLiteral("Formular kann nicht angezeigt werden: ") + Reason(converted.failure, QStringLiteral("Fehler beim Umwandeln")) + Where(converted);
}

QString PartialFormNotice(const TFormFileText& converted)
{
    return QStringLiteral("Nur der gelesene Teil des Formulars – danach: ") + Reason(converted.failure, QStringLiteral("Fehler beim Umwandeln")) +
           Where(converted);
}

QString OpenFailureNotice(const std::exception_ptr& failure) { return Reason(failure, QStringLiteral("Die Datei kann nicht gelesen werden")); }
