// Loading a form file's text form into a Line list.
#include "documents/FormFileLines.h"

#include "documents/LineList.h"

int LoadFormFileLines(const std::string& /*fileName*/, TLineList& lines, bool& wasText)
{
    // The form conversion is not in yet: treat every form file as rejected.
    wasText = false;
    lines.Clear();
    return -1;
}
