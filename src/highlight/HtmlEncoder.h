// Runs of one look as a standalone HTML page: one pre block, a span per run that is not plain.
#pragma once

#include "highlight/HighlightedOutput.h"

#include <string>
#include <vector>

class THtmlEncoder final : public TLookEncoder {
public:
    explicit THtmlEncoder(std::string title) : m_title(std::move(title)) {}

    void Begin(TOutputBuffer& out) override;
    void LineNumber(TOutputBuffer& out, int number, int width) override;
    void Run(TOutputBuffer& out, int lookId, std::string_view bytes) override;
    void LineEnd(TOutputBuffer& out) override;
    void End(TOutputBuffer& out) override;

    // The CSS declarations for a look; empty for the page's own colours without a style.
    static std::string Css(const TTokenLook& look);
    // #rrggbb of a literal colour; the view's system colours as the page shows them.
    static std::string CssColor(TColor color);

protected:
    void AddLook(const TTokenLook& look) override;

private:
    void CloseSpan(TOutputBuffer& out);

    std::string m_title;
    std::vector<std::string> m_spans; // by look id: the opening tag, empty for a look without one
    int m_current = -1;               // the look id of the text written last on this line, -1 for none
    bool m_spanOpen = false;
};
