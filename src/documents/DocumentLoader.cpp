// The file side of loading a document.
#include "documents/DocumentLoader.h"

#include "documents/FormFileLines.h"
#include "documents/LineList.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"

// Loads in two steps: opening picks an outcome from the path and creates a stream only for plain
// files, then reading fills the lines according to that outcome.
TLoadOutcome LoadDocumentLines(const std::string& fileName, TLineList& lines)
{
    // Cleared before opening, so an exception there leaves no earlier lines behind.
    lines.Clear();
    TOpenedDocument opened = OpenDocumentFile(fileName);
    ReadOpenedDocument(opened, fileName, lines);
    return opened.outcome;
}

TOpenedDocument OpenDocumentFile(const std::string& fileName, TFormNames formNames)
{
    switch (FileSystem::KindOf(fileName)) {
    case FileSystem::TPathKind::pkNone:
        return {};
    case FileSystem::TPathKind::pkFolder:
        // A folder takes the missing outcome, so reading it just empties the lines.
        return {TLoadOutcome::loMissing, nullptr, true};
    case FileSystem::TPathKind::pkFile:
        break;
    }
    if (DocumentKindOf(fileName, formNames) == TDocumentKind::dkFormFile) {
        return {TLoadOutcome::loForm, nullptr};
    }
    return {TLoadOutcome::loPlain, std::make_unique<TFileStream>(fileName, TFileMode::fmOpenRead)};
}

void ReadOpenedDocument(TOpenedDocument& opened, const std::string& fileName, TLineList& lines)
{
    switch (opened.outcome) {
    case TLoadOutcome::loMissing:
        lines.Clear();
        break;
    case TLoadOutcome::loForm:
        // Read by name, since opened.stream is null for a form; fileName must be the one that was
        // opened.
        LoadFormFileLines(fileName, lines);
        break;
    case TLoadOutcome::loPlain:
        lines.LoadFromStream(*opened.stream);
        break;
    }
}

// Skips the kind check, so a form's bytes are split as they stand.
void LoadPlainFileLines(const std::string& fileName, TLineList& lines)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    lines.LoadFromStream(stream);
}
