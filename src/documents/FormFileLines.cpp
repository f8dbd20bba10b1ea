// Loading a form file's text form into a Line list.
#include "documents/FormFileLines.h"

#include "documents/LineList.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

#include <algorithm>

void ConvertFormFile(const std::string& fileName, TFormFileText& result)
{
    try {
        TFileStream input(fileName, TFileMode::fmOpenRead);
        ConvertFormStream(input, result);
    } catch (...) {
        result.failure = std::current_exception();
    }
}

void ConvertFormStream(TStream& input, TFormFileText& result)
{
    try {
        result.fileSize = static_cast<std::uint64_t>(input.Size());
        try {
            FormStreamToText(input, result.text, result.format);
        } catch (...) {
            // A header skip may seek past the end; the reader never got further than that.
            result.stoppedAt = std::min(static_cast<std::uint64_t>(input.Position()), result.fileSize);
            throw;
        }
    } catch (...) {
        result.failure = std::current_exception();
    }
}

void LoadFormFileLines(const std::string& fileName, TLineList& lines)
{
    bool wasText = false;
    LoadFormFileLines(fileName, lines, wasText);
}

int LoadFormFileLines(const std::string& fileName, TLineList& lines, bool& wasText)
{
    wasText = false;
    lines.Clear();
    try {
        TFormFileText converted;
        ConvertFormFile(fileName, converted);
        if (converted.failure) {
            std::rethrow_exception(converted.failure);
        }
        wasText = converted.format == TFormStreamFormat::fsfText;
        lines.LoadFromBytes(converted.text.Data());
        return 0;
    } catch (const EInOutError& error) {
        lines.Clear();
        return -error.ErrorCode();
    } catch (...) {
        // Every other failure, running out of memory included, leaves the document empty.
        lines.Clear();
        return -1;
    }
}
