// Loading a file for a CLI command the way a document window does.
#pragma once

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"

#include <string>

// Raises EFOpenError when a plain file cannot be opened; the CLI reports it and exits 1.
// A missing file is an error for the CLI too, unlike in the viewer.
TLoadOutcome LoadCliDocument(const std::string& fileName, TLineList& lines);

// Raises the EFOpenError LoadCliDocument raises for a missing file or a folder.
void RequireCliFile(const std::string& fileName);
