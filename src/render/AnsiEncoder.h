// Runs of one look as terminal text with 24-bit colour escapes.
#pragma once

#include "render/HighlightedOutput.h"

#include <string>

// The view's own background and text colours (system colours) are left to the
// terminal, so its default colours take their place; literal colours are sent
// as 24-bit values. Every line ends with the attributes reset.
class TAnsiEncoder final : public TLookEncoder {
public:
    explicit TAnsiEncoder(TByteCoding coding = TByteCoding::bcWindows1252) : m_coding(coding) {}

    TUtf8Escape Escape() const override { return TUtf8Escape::ueTerminal; }
    TByteCoding Coding() const override { return m_coding; }
    TLookCode LineStart() const override;
    TLookCode Code(const TTokenLook& look, int lookId) override;

    void Begin(TOutputBuffer& out) override;
    void LineNumber(TOutputBuffer& out, int number, int width) override;
    void End(TOutputBuffer& out) override;

    // The select-graphic-rendition sequence that sets exactly this look.
    static std::string Sgr(const TTokenLook& look);

private:
    TByteCoding m_coding;
};
