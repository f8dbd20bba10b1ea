// Runs of one look as terminal text with 24-bit colour escapes.
#pragma once

#include "highlight/HighlightedOutput.h"

#include <string>
#include <vector>

// The view's own background and text colours (system colours) are left to the
// terminal, so its default colours take their place; literal colours are sent
// as 24-bit values. Every line ends with the attributes reset.
class TAnsiEncoder final : public TLookEncoder {
public:
    void Begin(TOutputBuffer& out) override;
    void LineNumber(TOutputBuffer& out, int number, int width) override;
    void Run(TOutputBuffer& out, int lookId, std::string_view bytes) override;
    void LineEnd(TOutputBuffer& out) override;
    void End(TOutputBuffer& out) override;

    // The select-graphic-rendition sequence that sets exactly this look.
    static std::string Sgr(const TTokenLook& look);

protected:
    void AddLook(const TTokenLook& look) override;

private:
    static constexpr int kPlainState = -1; // the terminal's own colours, nothing set

    struct TLookCode {
        bool plain = false; // shown in the terminal's own colours without a style
        std::string sgr;
    };
    std::vector<TLookCode> m_codes; // by look id
    int m_state = kPlainState;      // the look id the terminal is in
};
