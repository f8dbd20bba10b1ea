// Runs of one look as a standalone HTML page: one pre block, a span per run that is not plain.
#pragma once

#include "highlight/HighlightedOutput.h"

#include <string>

class THtmlEncoder final : public TLookEncoder {
public:
    explicit THtmlEncoder(std::string title) : m_title(std::move(title)) {}

    TUtf8Escape Escape() const override { return TUtf8Escape::ueHtml; }
    TLookCode LineStart() const override;
    TLookCode Code(const TTokenLook& look, int lookId) const override;

    void Begin(TOutputBuffer& out) override;
    void LineNumber(TOutputBuffer& out, int number, int width) override;
    void End(TOutputBuffer& out) override;

    // The CSS declarations for a look; empty for the page's own colours without a style.
    static std::string Css(const TTokenLook& look);
    // #rrggbb of a literal colour; the view's system colours as the page shows them.
    static std::string CssColor(TColor color);

private:
    std::string m_title;
};
