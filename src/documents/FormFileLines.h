// Loading a form file's text form into a Line list.
#pragma once

#include "documents/FormStream.h"
#include "platform/MemoryStream.h"

#include <cstdint>
#include <exception>
#include <string>

class TLineList;
class TStream;

// A form file's text form, or as much of it as was converted before a failure.
struct TFormFileText {
    TMemoryStream text;
    TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
    std::exception_ptr failure; // what stopped the conversion (opening included); null on success
    // Where reading stood when it stopped, and the file's size; both 0 when it did not open.
    std::uint64_t stoppedAt = 0;
    std::uint64_t fileSize = 0;
};

// Converts the file into result, which must be fresh. Never raises: every failure,
// running out of memory included, ends up in result.failure.
void ConvertFormFile(const std::string& fileName, TFormFileText& result);
// The same for a stream that is open already, read from its position.
void ConvertFormStream(TStream& input, TFormFileText& result);

// Replaces lines with the text form of the form file. Returns 0 on success; on
// failure lines stay empty and the result is the negative system error code for
// an input/output error, else -1. wasText tells whether the file was text already.
int LoadFormFileLines(const std::string& fileName, TLineList& lines, bool& wasText);
// The same for a caller that needs neither the result nor the flag: a failure leaves lines empty.
void LoadFormFileLines(const std::string& fileName, TLineList& lines);
