// Runs of one look as HTML: one pre block, a span per run that is not plain; a standalone page or a fragment.
#pragma once

#include "render/HighlightedOutput.h"

#include <map>
#include <string>

class THtmlEncoder final : public TLookEncoder {
public:
    // A standalone page with this title (UTF-8) around the text, the bytes read in the given coding.
    explicit THtmlEncoder(std::string title, TByteCoding coding = TByteCoding::bcWindows1252)
        : m_title(std::move(title)), m_coding(coding)
    {
    }
    // A fragment for the clipboard: a pre block in the view's colours, control bytes as
    // blanks as the view draws them, the bytes read in the given coding.
    THtmlEncoder(TColor background, TColor font, TByteCoding coding)
        : m_fragment(true), m_background(background), m_font(font), m_coding(coding)
    {
    }

    TUtf8Escape Escape() const override { return m_fragment ? TUtf8Escape::ueHtmlBlanks : TUtf8Escape::ueHtml; }
    TByteCoding Coding() const override { return m_coding; }
    TLookCode LineStart() const override;
    TLookCode Code(const TTokenLook& look, int lookId) override;

    void Begin(TOutputBuffer& out) override;
    void LineNumber(TOutputBuffer& out, int number, int width) override;
    void End(TOutputBuffer& out) override;

    // The CSS declarations for a look; empty for the page's own colours without a style.
    static std::string Css(const TTokenLook& look);
    // #rrggbb of a literal colour; the view's system colours as the page shows them.
    static std::string CssColor(TColor color);

private:
    std::string m_title;
    bool m_fragment = false;
    TColor m_background = clNone;
    TColor m_font = clNone;
    TByteCoding m_coding = TByteCoding::bcWindows1252;
    // Looks that write the same CSS share a state, so nothing is written between them.
    std::map<std::string, int> m_cssStates;
};
