// Loading a file for a CLI command.
#include "cli/CliDocument.h"

#include "cli/CliFailure.h"
#include "documents/FormFileLines.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/SystemReason.h"

#include <cerrno>

// The path is checked before any loading; then a form file goes through conversion and any other
// file to the document loader. A form's conversion failure travels beside the lines as an
// exception_ptr, so the caller decides what to do with it.
void RequireCliFile(const std::string& fileName)
{
    if (!FileSystem::FileExists(fileName)) {
        // A folder is no plain file either and fails here too, but with the reason for EISDIR.
        const std::string reason = SystemReason(FileSystem::DirectoryExists(fileName) ? EISDIR : ENOENT);
        throw EFOpenError(Messages::Format(Messages::SFOpenErrorEx, {fileName, reason}));
    }
}

std::exception_ptr LoadCliFormText(const std::string& fileName, TLineList& lines)
{
    RequireCliFile(fileName);
    TFormFileText converted;
    ConvertFormFile(fileName, converted);
    lines.LoadFromBytes(converted.text.Data());
    return converted.failure;
}

TLoadOutcome LoadCliDocument(const std::string& fileName, TLineList& lines, std::exception_ptr& formFailure)
{
    RequireCliFile(fileName);
    if (DocumentKindOf(fileName) != TDocumentKind::dkFormFile) {
        return LoadDocumentLines(fileName, lines);
    }
    formFailure = LoadCliFormText(fileName, lines);
    if (formFailure) {
        // LoadCliFormText leaves the part converted before the failure in lines; it is dropped
        // here.
        lines.Clear();
    }
    return TLoadOutcome::loForm;
}

TLoadOutcome LoadCliDocument(const std::string& fileName, TLineList& lines)
{
    std::exception_ptr formFailure;
    const TLoadOutcome outcome = LoadCliDocument(fileName, lines, formFailure);
    if (formFailure) {
        ReportWarning(formFailure);
    }
    return outcome;
}
