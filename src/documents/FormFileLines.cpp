// Loading a form file's text form into a Line list.
#include "documents/FormFileLines.h"

#include "documents/FormStream.h"
#include "documents/LineList.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/MemoryStream.h"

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
        TFileStream input(fileName, TFileMode::fmOpenRead);
        TMemoryStream text;
        TFormStreamFormat format = TFormStreamFormat::fsfUnknown;
        FormStreamToText(input, text, format);
        wasText = format == TFormStreamFormat::fsfText;
        text.SetPosition(0);
        lines.LoadFromStream(text);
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
