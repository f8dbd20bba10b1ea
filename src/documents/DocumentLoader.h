// The file side of loading a document: a path in, the document's lines and kind out.
#pragma once

#include "documents/DocumentKind.h"
#include "platform/Stream.h"

#include <memory>
#include <string>

class TLineList;

enum class TLoadOutcome {
    loMissing,   // no file under that path (a folder counts as missing): no lines, no highlighter
    loPlain,     // plain source: bind the Pascal highlighter
    loForm       // form file, converted or not: bind the form-file highlighter
};

// Fills lines from the file. A plain file that exists but cannot be opened raises
// EFOpenError "Datei %s kann nicht geöffnet werden. %s"; a form file never raises,
// and any failure to read or convert it leaves lines empty.
TLoadOutcome LoadDocumentLines(const std::string& fileName, TLineList& lines);

// The part of loading that can fail: the kind, and for a plain file the file opened
// for reading (which raises as LoadDocumentLines does). A form file is opened by
// its conversion, which never raises.
struct TOpenedDocument {
    TLoadOutcome outcome = TLoadOutcome::loMissing;
    std::unique_ptr<TStream> stream; // plain files only
    bool isFolder = false;           // missing because the path names a folder
};
TOpenedDocument OpenDocumentFile(const std::string& fileName, TFormNames formNames = TFormNames::fnClassic);
// The rest: fills lines from what OpenDocumentFile gave.
void ReadOpenedDocument(TOpenedDocument& opened, const std::string& fileName, TLineList& lines);

// Reads a plain file whole and splits it into lines.
void LoadPlainFileLines(const std::string& fileName, TLineList& lines);
