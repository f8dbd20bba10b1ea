// The words a document window finds for a form file it cannot show.
#pragma once

#include <QString>

struct TFormFileText;

// "Formular kann nicht angezeigt werden: REASON (Byte N von M)"; the byte part is left
// out when the file did not open. REASON is the failure's own German message.
QString FormFailureNotice(const TFormFileText& converted);
// Says that the text shown is only the part converted before the failure.
QString PartialFormNotice(const TFormFileText& converted);
