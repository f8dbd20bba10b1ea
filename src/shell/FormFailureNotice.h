// The words a document window finds for a file or a form it cannot show.
#pragma once

#include <QString>

#include <exception>

struct TFormFileText;

// "Formular kann nicht angezeigt werden: REASON (Byte N von M)"; the byte part is left
// out when the file did not open. REASON is the failure's own German message.
QString FormFailureNotice(const TFormFileText& converted);
// Says that the text shown is only the part converted before the failure.
QString PartialFormNotice(const TFormFileText& converted);
// The failure's own German message, for a file that could not be opened or read: the
// open error names the path and the system's reason.
QString OpenFailureNotice(const std::exception_ptr& failure);
