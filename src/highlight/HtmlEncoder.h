// Runs of one look as a standalone HTML page: one pre block, a span per run that is not plain.
#pragma once

#include "highlight/HighlightedOutput.h"

class THtmlEncoder final : public TLookEncoder {
public:
    explicit THtmlEncoder(std::string title) : m_title(std::move(title)) {}

    void Begin(std::string& out) override;
    void LineNumber(std::string& out, int number, int width) override;
    void Run(std::string& out, const TTokenLook& look, std::string_view bytes) override;
    void LineEnd(std::string& out) override;
    void End(std::string& out) override;

    // The CSS declarations for a look; empty for the page's own colours without a style.
    static std::string Css(const TTokenLook& look);
    // #rrggbb of a literal colour; the view's system colours as the page shows them.
    static std::string CssColor(TColor color);

private:
    void CloseSpan(std::string& out);

    std::string m_title;
    TTokenLook m_current;
    bool m_lookValid = false; // m_current is the look of the text written last on this line
    bool m_spanOpen = false;
};
