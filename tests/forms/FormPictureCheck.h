// Checks shared by the picture tests: the SVG is well-formed XML, every control stays near its parent.
#pragma once

#include "forms/FormLayout.h"

#include <expat.h>

#include <string>
#include <string_view>

// Empty when text is well-formed XML, else the parser's complaint with its line.
inline std::string XmlProblem(std::string_view text)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    std::string problem;
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
        problem = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                  std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return problem;
}

// The first control that lies outside its parent by more than its own size, or -1.
inline int StrayControl(const TFormLayout& layout)
{
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const TLaidOutControl& c = layout.controls[i];
        if (c.parent < 0) {
            continue;
        }
        const TFormRect& p = layout.controls[static_cast<std::size_t>(c.parent)].bounds;
        const TFormRect& r = c.bounds;
        const bool inside = r.x >= p.x - r.w && r.x <= p.Right() && r.y >= p.y - r.h && r.y <= p.Bottom() && r.w >= 0 &&
                            r.h >= 0;
        if (!inside) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
