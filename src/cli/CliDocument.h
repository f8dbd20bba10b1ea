// Loading a file for a CLI command the way a document window does.
#pragma once

#include "documents/DocumentLoader.h"
#include "documents/LineList.h"

#include <exception>
#include <string>

// Raises EFOpenError when a plain file cannot be opened; the CLI reports it and exits 1.
// A missing file is an error for the CLI too, unlike in the viewer. A form file that
// cannot be converted leaves lines empty, as in its window, and prints one line
// "warning: CLASS: message" on stderr so that the empty result does not pass unnoticed.
TLoadOutcome LoadCliDocument(const std::string& fileName, TLineList& lines);
// The same, with a form's conversion failure returned in formFailure instead of printed,
// for commands that read files on several threads and print in order.
TLoadOutcome LoadCliDocument(const std::string& fileName, TLineList& lines, std::exception_ptr& formFailure);

// A form file's text as far as it converts, for output meant for people; the failure
// that stopped the conversion, if any, is returned, not raised. Raises like
// LoadCliDocument for a missing file.
std::exception_ptr LoadCliFormText(const std::string& fileName, TLineList& lines);

// Raises the EFOpenError LoadCliDocument raises for a missing file or a folder.
void RequireCliFile(const std::string& fileName);
