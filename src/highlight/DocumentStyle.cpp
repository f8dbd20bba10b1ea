// The colours and settings a document window gives its two highlighters.
#include "highlight/DocumentStyle.h"

#include "highlight/DfmHighlighter.h"
#include "highlight/PasHighlighter.h"

// Recolours a highlighter by changing the attributes it already owns. Both overloads give strings,
// keywords, comments and numbers the same four foregrounds; the Pascal one also sets the directive
// look and the language version. Attributes not named here keep their current look.
void StyleAsDocument(TPasHighlighter& highlighter)
{
    highlighter.DefaultAttribute(daString)->SetForeground(clBlue);
    highlighter.DefaultAttribute(daKeyword)->SetForeground(clNavy);
    highlighter.DefaultAttribute(daComment)->SetForeground(clGreen);
    highlighter.DirectiveAttri()->SetForeground(clTeal);
    // The empty set drops any font style the directive attribute had.
    highlighter.DirectiveAttri()->SetStyle({});
    highlighter.NumberAttri()->SetForeground(clBlue);
    highlighter.SetDelphiVersion(TDelphiVersion::dvDelphi2005);
}

void StyleAsDocument(TDfmHighlighter& highlighter)
{
    highlighter.DefaultAttribute(daString)->SetForeground(clBlue);
    highlighter.DefaultAttribute(daKeyword)->SetForeground(clNavy);
    highlighter.DefaultAttribute(daComment)->SetForeground(clGreen);
    highlighter.NumberAttri()->SetForeground(clBlue);
}
