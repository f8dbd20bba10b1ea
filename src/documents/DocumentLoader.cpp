// The file side of loading a document.
#include "documents/DocumentLoader.h"

#include "documents/FormFileLines.h"
#include "documents/LineList.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"

TLoadOutcome LoadDocumentLines(const std::string& fileName, TLineList& lines)
{
    lines.Clear();
    if (!FileSystem::FileExists(fileName)) {
        return TLoadOutcome::loMissing;
    }
    if (DocumentKindOf(fileName) == TDocumentKind::dkFormFile) {
        LoadFormFileLines(fileName, lines);
        return TLoadOutcome::loForm;
    }
    LoadPlainFileLines(fileName, lines);
    return TLoadOutcome::loPlain;
}

void LoadPlainFileLines(const std::string& fileName, TLineList& lines)
{
    TFileStream stream(fileName, TFileMode::fmOpenRead);
    lines.LoadFromStream(stream);
}
